// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The receiving side of one open port, for a reader on a thread of its own: the window's
// thread opens, writes and closes the port, the reader only takes what arrives. Each open of
// the port has an input of its own; closing the port interrupts it for good.
class PortInput {
  public:
    virtual ~PortInput() = default;

    // Waits until bytes arrive and takes up to maxBytes of them, oldest first. Gives an empty
    // array once the input was interrupted (the port closed). Throws a SerialError when the
    // device fails: with the code DeviceGone when it went away and nothing more can come,
    // otherwise a failure that may pass. For one reader thread at a time.
    virtual QByteArray read(qint64 maxBytes) = 0;
    // Bytes that arrived at the device and were not taken yet; from any thread.
    [[nodiscard]] virtual qint64 pending() = 0;
    // Ends read() now and every later one, from any thread.
    virtual void interrupt() = 0;
};
