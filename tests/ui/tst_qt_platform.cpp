// SPDX-License-Identifier: GPL-3.0-or-later
// The real platform: a web page that no browser opens is reported, whether the desktop has no
// opener at all or its xdg-open finds no browser; the box with a text to copy lets the user
// select it.
#include "ui/platform/qt_platform.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestQtPlatform : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void pageThatNoBrowserOpensIsReported_data();
    void pageThatNoBrowserOpensIsReported();
    void copyableTextCanBeSelected();
    void dismissClosesTheExceptionDisplayWithThatMessage();

  private:
    QByteArray m_path;
    QByteArray m_browser;
};

void TestQtPlatform::init() {
    m_path = qgetenv("PATH");
    m_browser = qgetenv("BROWSER");
}

void TestQtPlatform::cleanup() {
    qputenv("PATH", m_path);
    if (m_browser.isEmpty())
        qunsetenv("BROWSER");
    else
        qputenv("BROWSER", m_browser);
}

void TestQtPlatform::pageThatNoBrowserOpensIsReported_data() {
    QTest::addColumn<bool>("xdgOpen");
    QTest::newRow("xdg-open that finds no browser") << true;
    QTest::newRow("no opener at all") << false;
}

void TestQtPlatform::pageThatNoBrowserOpensIsReported() {
    QFETCH(bool, xdgOpen);
    QTemporaryDir bin;
    const QString asked = bin.filePath("asked");
    if (xdgOpen) {
        // As xdg-open ends where it finds no way to open the page: status 3.
        QFile script(bin.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf %s \"$1\" > '%1'\nexit 3\n")
                         .arg(asked)
                         .toLocal8Bit());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    if (!xdgOpen && QFile::exists("/usr/bin/xdg-open"))
        QSKIP("xdg-open is installed here");
    qunsetenv("BROWSER");

    const QUrl page("https://example.org/releases?a=1&b=2");
    QtPlatform platform;
    int failures = 0;
    platform.openUrl(page, [&] { ++failures; });
    QCOMPARE(failures, 0); // reported from the event loop, never inside the call
    QTRY_COMPARE(failures, 1);
    if (xdgOpen) {
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), page.toEncoded());
    }
}

void TestQtPlatform::copyableTextCanBeSelected() {
    QtPlatform platform;
    QString shown;
    Qt::TextInteractionFlags flags;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->windowTitle() + '|' + box->text() + '|' + box->informativeText();
        flags = box->textInteractionFlags();
        box->accept();
    });
    platform.showCopyableText("Copy this:", "Update", "https://example.org/releases");
    QCOMPARE(shown, "Update|Copy this:|https://example.org/releases");
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
}

// A box that is up closes when its message no longer holds, and only then; the one below it
// stays.
void TestQtPlatform::dismissClosesTheExceptionDisplayWithThatMessage() {
    QtPlatform platform;
    QStringList events;
    const auto upNow = [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box ? box->text() : QString("none");
    };
    QTimer::singleShot(0, this, [&] {
        // Over the first box, a second one.
        QTimer::singleShot(0, this, [&] {
            platform.dismissException("something else");
            events << "after another dismissal: " + upNow();
            platform.dismissException("COM1: gone");
            events << "after its own dismissal: " + upNow();
            // What the test leaves up, it closes itself: a box left would hang it.
            if (auto* box = QApplication::activeModalWidget(); box && upNow() == "COM1: gone")
                box->close();
        });
        platform.showException("COM1: gone");
        events << "inner returned: " + upNow();
        if (upNow() == "COM1: first")
            QApplication::activeModalWidget()->close();
    });
    platform.showException("COM1: first");
    QCOMPARE(events,
             QStringList({"after another dismissal: COM1: gone",
                          "after its own dismissal: COM1: first", "inner returned: COM1: first"}));
}

QTEST_MAIN(TestQtPlatform)
#include "tst_qt_platform.moc"
