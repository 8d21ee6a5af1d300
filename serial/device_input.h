// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/port_input.h"

#include <QString>
#include <array>
#include <atomic>

// The input of a port on a real device: a descriptor of its own, opened for reading before
// the port itself (which then takes the device for itself alone), waited on with poll()
// beside a wake-up descriptor that interrupt() signals.
class DeviceInput : public PortInput {
  public:
    // Opens the device at path for reading; throws the open failure (label names the port).
    DeviceInput(const QString& label, const QString& path);
    ~DeviceInput() override;
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    QByteArray read(qint64 maxBytes) override;
    [[nodiscard]] qint64 pending() override;
    void interrupt() override;

    // The descriptor it reads, for the port to set the line up for receiving.
    [[nodiscard]] int descriptor() const { return m_device; }

  private:
    QString m_label;
    int m_device = -1;
    int m_wake = -1;
    std::atomic<bool> m_interrupted{false};
    // Where a read lands before it is copied into an array of its own size: a chunk never
    // holds more memory than its bytes.
    std::array<char, 65536> m_landing{};
};
