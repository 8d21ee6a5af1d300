// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "core/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SerialPort;

// A script run without a window, for CI: what it is given.
struct HeadlessOptions {
    QString scriptPath;
    int comPort = 1;
    LineSettings settings;
    bool quiet = false;
    QString junitPath;
    int timeoutSeconds = 0; // 0: no limit
    int memoryMb = 64;
    QByteArray lineEnding = "\r";
    TextEncoding encoding = TextEncoding::Gb;
    QStringList arguments;
};

// Opens the port, runs the script, closes the port and gives the exit code: 0 every check
// passed, 1 a check failed, 2 the script file, the port's opening or the port itself failed,
// 3 a script error, 124 the timeout ran out (the first of 124, 3, 2, 1 that applies); 130 and
// 143 when SIGINT or SIGTERM ended the run. Received bytes go to standard output as they
// arrive, unless quiet; the log, the messages and the verdict to standard error. Needs a
// QCoreApplication and no display; reads none of the window's remembered choices.
[[nodiscard]] int runHeadless(const HeadlessOptions& options, SerialPort& port);
