#pragma once

#include "pty_pair.h"
#include "serial/qt_serial_control.h"
#include "test_platform.h"
#include "ui/form1.h"

#include <memory>

// A main window on the real serial control with COM1 on a fresh pseudo-terminal pair, and
// FormCreate run. Destroyed window first, device last.
struct DeviceWindow {
    PtyPair pty;
    TestPlatform platform;
    std::unique_ptr<QtSerialControl> serial;
    std::unique_ptr<TForm1> form;

    DeviceWindow() {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        serial = std::make_unique<QtSerialControl>();
        form = std::make_unique<TForm1>(platform, *serial);
        form->FormCreate();
    }
};
