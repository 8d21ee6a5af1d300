// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/serial_failure_text.h"

#include <QCoreApplication>

namespace {

// Puts a SerialError into one line for the user: the error code picks a translated sentence, and
// the device name goes in front of it. Other, and a code without a case here, leaves the switch
// and yields the error's own reason, untranslated.
QString whatWentWrong(const SerialError& error) {
    switch (error.code()) {
    case SerialErrorCode::NoDevice:
        return QCoreApplication::translate("SerialFailure", "设备不存在");
    case SerialErrorCode::PermissionDenied:
        return QCoreApplication::translate("SerialFailure", "没有打开设备的权限");
    case SerialErrorCode::Busy:
        return QCoreApplication::translate("SerialFailure", "另一个程序正占用设备");
    case SerialErrorCode::DeviceGone:
        return QCoreApplication::translate("SerialFailure", "设备已断开");
    case SerialErrorCode::NotOpen:
        return QCoreApplication::translate("SerialFailure", "串口没有打开");
    case SerialErrorCode::Refused:
        return QCoreApplication::translate("SerialFailure", "设备不接受这项操作 (%1)")
            .arg(error.reason());
    case SerialErrorCode::Other:
        break;
    }
    return error.reason();
}

} // namespace

QString serialFailureText(const SerialError& error) {
    const QString text = whatWentWrong(error);
    // Without a device name the text stands alone, so that it does not begin with a bare ": ".
    return error.device().isEmpty() ? text : error.device() + QStringLiteral(": ") + text;
}
