// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The texts last sent by hand, newest first, each at most once. A text longer than a command
// (a pasted block, a loaded page) is not kept: twenty of them would swell the settings file
// that every start reads.
class SendHistory {
  public:
    static constexpr qsizetype kCapacity = 20;
    static constexpr qsizetype kMaxTextLength = 4096;

    // Starts from remembered texts, dropping those it would not keep, repeats and those past
    // the capacity.
    explicit SendHistory(const QStringList& texts = {});

    // Puts the text first; an earlier entry of the same text goes, and the oldest goes when the
    // history is full. An empty text or one longer than kMaxTextLength is not kept.
    void add(const QString& text);
    void clear() { m_texts.clear(); }
    [[nodiscard]] const QStringList& texts() const { return m_texts; }

  private:
    QStringList m_texts;
};
