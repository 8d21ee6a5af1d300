#pragma once

#include "ui/controls/check_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "window_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

// The main window with helpers to load files into the send area and to drive Timer2's ticks
// one at a time. The file send's clock is the fixture's: each tick comes one period later.
struct SendFixture : WindowFixture {
    QTemporaryDir dir;
    int files = 0;
    qint64 nowMs = 0;

    SendFixture() {
        form->Send.nowMs = [this] { return nowMs; };
    }

    // Writes the bytes to a new file and returns its path.
    QString writeFile(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Chooses a file with these bytes in the open dialog of "打开文件".
    void load(const QByteArray& bytes) {
        platform.openAnswers.push_back(writeFile(bytes));
        form->Open_Filse->click();
    }
    void tick() {
        nowMs += form->Timer2.interval();
        emit form->Timer2.tick();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    [[nodiscard]] QString txLabel() const { return form->TXCount->caption(); }
};
