#pragma once

#include <QByteArray>
#include <QString>

// Conversion between the program's byte texts (code page 936) and Unicode for display.
QByteArray toCp936(const QString& text);
QString fromCp936(const QByteArray& bytes);
