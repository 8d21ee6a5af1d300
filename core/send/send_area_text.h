#pragma once

#include <QByteArray>
#include <QString>

// The send area's text as the program sends it: code page 936 bytes with CR LF between lines,
// whatever line breaks the widget's text uses.
[[nodiscard]] QByteArray sendAreaBytes(const QString& shownText);

// How bytes loaded into the send area are shown: their code page 936 reading with one line
// break for each CR LF.
[[nodiscard]] QString shownSendAreaText(const QByteArray& bytes);
