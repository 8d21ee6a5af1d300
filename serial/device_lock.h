// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/open_failure.h"

// Holds a serial device for this program alone: an open descriptor of the device with
// flock(LOCK_EX), refused while another program holds the device's flock or exclusive mode. Taken
// before QSerialPort opens the device, it keeps a second opener, this program or another tool, from
// reconfiguring and flushing a line that someone else holds. (QSerialPort's own lock file and
// TIOCEXCL do not stop root reaching it through a symlink.)
class DeviceLock {
  public:
    DeviceLock() = default;
    ~DeviceLock() { release(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the device at path; gives why it cannot (no failure when taken).
    [[nodiscard]] OpenFailure acquire(const QString& path);
    void release();
    [[nodiscard]] bool held() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};
