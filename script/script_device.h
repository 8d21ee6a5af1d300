// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/transfer_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// A file transfer a script asks for: the files to send, or the folder or file to receive
// into, with the protocol and its options.
struct ScriptTransfer {
    bool sending = true;
    QStringList paths;
    QString target;
    TransferOptions options;
};

// What a script does to its port, each run on the session's thread. Each gives the reason it
// could not be done, empty when it was.
class ScriptDevice {
  public:
    // What becomes of an output line.
    enum class LineChange { Keep, High, Low, Toggle };

    virtual ~ScriptDevice() = default;

    virtual QString send(const QByteArray& bytes) = 0;
    virtual QString changeLines(LineChange dataTerminalReady, LineChange requestToSend) = 0;
    virtual QString sendBreak() = 0;
    // Line settings as the settings box reads them ("115200,N,8,1").
    virtual QString applySettings(const QString& settings) = 0;
    // Starts the transfer and calls done when it has ended, with the line the window shows
    // for a failure, empty for a success. A stop of the script cancels it on both sides.
    virtual void transfer(const ScriptTransfer& request,
                          std::function<void(const QString&)> done) = 0;
};
