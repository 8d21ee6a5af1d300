#pragma once

#include "app/form1.h"
#include "fake_serial_control.h"
#include "test_platform.h"

#include <memory>

// A main window on the test platform and the scripted serial control, with FormCreate run.
struct WindowFixture {
    TestPlatform platform;
    FakeSerialControl serial;
    std::unique_ptr<TForm1> form;

    explicit WindowFixture(bool create = true) {
        form = std::make_unique<TForm1>(platform, serial);
        if (create)
            form->FormCreate();
    }
};
