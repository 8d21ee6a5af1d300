// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Stepping through the texts last sent by hand from the send area, as a shell steps through its
// commands: older goes back one entry, newer forward, and forward past the newest brings back
// the text the user had before the first step. An edit of the area or a send starts again from
// the user's own text.
class HistoryRecall {
  public:
    // The entry one older than the one shown, with the history newest first; nullopt when
    // there is none. shown is the area's text, kept when the stepping starts.
    [[nodiscard]] std::optional<QString> older(const QStringList& history, const QString& shown);
    // The entry one newer, or the user's own text past the newest; nullopt when the user's own
    // text is shown already.
    [[nodiscard]] std::optional<QString> newer(const QStringList& history);
    // Back to the user's own text: the area was edited, or a text sent.
    void reset() { m_index = -1; }

  private:
    qsizetype m_index = -1; // the entry shown; -1: the user's own text
    QString m_ownText;
};
