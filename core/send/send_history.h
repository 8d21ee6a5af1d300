#pragma once

#include <QString>
#include <QStringList>

// The texts last sent by hand, newest first, each at most once.
class SendHistory {
  public:
    static constexpr qsizetype kCapacity = 20;

    // Starts from remembered texts, dropping empty ones, repeats and those past the capacity.
    explicit SendHistory(const QStringList& texts = {});

    // Puts the text first; an earlier entry of the same text goes, and the oldest goes when the
    // history is full. An empty text is not kept.
    void add(const QString& text);
    void clear() { m_texts.clear(); }
    [[nodiscard]] const QStringList& texts() const { return m_texts; }

  private:
    QStringList m_texts;
};
