// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a script run is given: its text and name, and the choices it runs with.
struct ScriptOptions {
    static constexpr qsizetype kDefaultMemoryBytes = 64 * 1024 * 1024;

    QByteArray source;
    QString fileName;             // the script's file name, without its folder
    QStringList arguments;        // arg[1], arg[2]...
    QByteArray lineEnding = "\r"; // after port.sendline's text; CR where none is chosen
    TextEncoding encoding = TextEncoding::Gb;
    qsizetype memoryBytes = kDefaultMemoryBytes;
};
