// SPDX-License-Identifier: GPL-3.0-or-later
// Screen readers and UI automation name every control by what it shows at that moment.
#include "accessible_name.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every button, check box, label and captioned panel of the window whose accessible name is
// not its caption, as "objectName: name ≠ caption".
QStringList namesNotFollowingCaptions(QWidget& window) {
    QStringList wrong;
    const auto check = [&wrong](QWidget* widget, const QString& caption) {
        const QString name = accessibleNameOf(widget);
        if (name != caption)
            wrong << QStringLiteral("%1: %2 ≠ %3").arg(widget->objectName(), name, caption);
    };
    for (auto* button : window.findChildren<QAbstractButton*>())
        check(button, button->text());
    for (auto* label : window.findChildren<QLabel*>())
        if (!qobject_cast<Panel*>(label->parentWidget()))
            check(label, label->text());
    for (auto* panel : window.findChildren<Panel*>())
        if (!panel->caption().isEmpty())
            check(panel, panel->caption());
    return wrong;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
  private slots:
    void namesFollowEveryCaptionChange();
};

void TestAccessibleNames::namesFollowEveryCaptionChange() {
    WindowFixture f(true, true);
    QTemporaryDir dir;
    const auto namesFollow = [&](const char* step) {
        const QStringList wrong =
            namesNotFollowingCaptions(*f.window) + namesNotFollowingCaptions(*f.contact);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1: %2").arg(step, wrong.join("; "))));
    };
    namesFollow("at start");

    auto* stop = f.find<QPushButton>("T_Stop");
    stop->click();
    QCOMPARE(stop->text(), "继续显示");
    namesFollow("display stopped");
    stop->click();
    namesFollow("display resumed");

    auto* open = f.find<QPushButton>("U_OPEN");
    open->click();
    QCOMPARE(open->text(), "打开串口");
    namesFollow("port closed");
    open->click();
    namesFollow("port opened");

    const QString path = dir.filePath("file.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100000, 'f'));
    file.close();
    f.platform.openAnswers.push_back(path);
    f.find<QPushButton>("Open_Filse")->click();
    auto* sendFile = f.find<QPushButton>("Send_Files");
    sendFile->click();
    QCOMPARE(sendFile->text(), "终止发送");
    namesFollow("file sending");
    sendFile->click();
    QCOMPARE(sendFile->text(), "发送文件");
    namesFollow("file send stopped");

    f.find<QPushButton>("S_Clear")->click();
    f.find<Memo>("Send_Box")->setText("abc");
    f.find<QPushButton>("Send_Button")->click();
    QCOMPARE(f.find<Panel>("TXCount")->caption(), "TX:3");
    f.port.receive("x");
    QTRY_COMPARE(f.find<Panel>("RXCount")->caption(), "RX:1");
    namesFollow("counters");

    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    QCOMPARE(f.find<Panel>("FrontShow")->caption(), "OFF");
    namesFollow("kept on top");

    QTest::mouseClick(f.find<QLabel>("Label12"), Qt::LeftButton);
    QVERIFY(f.contact->isVisible());
    namesFollow("contact window opened");
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
