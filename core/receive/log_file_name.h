// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <functional>

// The names of automatic log files, made from a template such as "%p_%Y%m%d-%H%M%S.log":
// %p is the port's name, %Y %y %m %d %H %M %S %j the strftime fields of the local time the
// file was started (year, two-digit year, month, day, hour, minute, second, day of the year),
// %% a percent sign. A template names a file in the log folder only: it holds no slash, and
// a port's name is made safe for a file name (logPortName) before it stands in one.

inline constexpr QStringView kDefaultLogTemplate = u"%p_%Y%m%d-%H%M%S.log";

// Why the template cannot name log files, empty when it can: it is empty, holds a slash,
// ends in a lone %, or has a field other than those above.
[[nodiscard]] QString logTemplateProblem(QStringView pattern);

// The file name the template gives for the port at the time. The template must be one that
// logTemplateProblem() accepts.
[[nodiscard]] QString logFileName(QStringView pattern, const QString& portName,
                                  const QDateTime& time);

// The port's name as it stands in a file name: the device's own name without its folder
// ("ttyUSB0" for /dev/ttyUSB0), an address with every character other than a letter, a
// digit, '-' and '.' turned into '_' ("rfc2217_lab-pi_2001").
[[nodiscard]] QString logPortName(const QString& device);

// The name, or when a file of that name exists, the same with "-2", "-3"... before its
// extension, the first that does not exist.
[[nodiscard]] QString uniqueLogFileName(const QString& name,
                                        const std::function<bool(const QString&)>& exists);

// Whether a file's name is one the template gives for the port at some time (with or without
// the number uniqueLogFileName() adds), so that keeping the newest files never touches a
// file the log did not write.
[[nodiscard]] bool isLogFileName(const QString& name, QStringView pattern, const QString& portName);
