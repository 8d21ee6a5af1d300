#pragma once

#include "fake_serial_control.h"
#include "test_platform.h"
#include "ui/form1.h"
#include "ui/form2.h"

#include <memory>

// A main window on the test platform and the scripted serial control, with FormCreate run.
// With contactWindow, the hidden contact window is created after FormCreate, as at start-up.
struct WindowFixture {
    TestPlatform platform;
    FakeSerialControl serial;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> contact;

    explicit WindowFixture(bool create = true, bool contactWindow = false) {
        form = std::make_unique<TForm1>(platform, serial);
        if (create)
            form->FormCreate();
        if (contactWindow) {
            contact = std::make_unique<TForm2>(platform);
            form->Form2 = contact.get();
        }
    }
};
