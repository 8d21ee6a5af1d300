// Screen readers and UI automation name every control by what it shows at that moment.
#include "send_fixture.h"
#include "support/accessible_name.h"
#include "ui/controls/panel.h"
#include "ui/form1.h"
#include "ui/form2.h"

#include <QAbstractButton>
#include <QLabel>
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
    for (auto* label : window.findChildren<QLabel*>()) {
        if (!qobject_cast<Panel*>(label->parentWidget()))
            check(label, label->text());
    }
    for (auto* panel : window.findChildren<Panel*>()) {
        if (!panel->caption().isEmpty())
            check(panel, panel->caption());
    }
    return wrong;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
  private slots:
    void namesFollowEveryCaptionChange();
};

void TestAccessibleNames::namesFollowEveryCaptionChange() {
    SendFixture f;
    TForm2 contact(f.platform);
    f.form->Form2 = &contact;
    const auto namesFollow = [&](const char* step) {
        const QStringList wrong =
            namesNotFollowingCaptions(*f.form) + namesNotFollowingCaptions(contact);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1: %2").arg(step, wrong.join("; "))));
    };
    namesFollow("at start");

    f.form->T_Stop->click();
    QCOMPARE(f.form->T_Stop->text(), "继续显示");
    namesFollow("display stopped");
    f.form->T_Stop->click();
    namesFollow("display resumed");

    f.form->U_OPEN->click();
    QCOMPARE(f.form->U_OPEN->text(), "打开串口");
    namesFollow("port closed");
    f.form->U_OPEN->click();
    namesFollow("port opened");

    f.load("AB");
    f.form->Send_Files->click();
    QCOMPARE(f.form->Send_Files->text(), "终止发送");
    namesFollow("file sending");
    f.tick();
    f.form->Send_Files->click();
    QCOMPARE(f.form->Send_Files->text(), "发送文件");
    namesFollow("file send stopped");

    f.serial.receive("x");
    QCOMPARE(f.form->RXCount->caption(), "RX:1");
    QCOMPARE(f.form->TXCount->caption(), "TX:1");
    namesFollow("counters");

    QTest::mouseClick(f.form->FrontShow, Qt::LeftButton);
    QCOMPARE(f.form->FrontShow->caption(), "OFF");
    namesFollow("kept on top");

    f.form->Label12Click();
    namesFollow("contact window opened");
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
