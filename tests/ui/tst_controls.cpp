// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/timer.h"

#include <QSignalSpy>
#include <QTest>

// The controls raise their events as the handlers expect: programmatic changes like the
// user's, same-value writes nothing.
class ControlsTest : public QObject {
    Q_OBJECT
  private slots:
    void checkBoxClickRunsOnEveryChangeOfState() {
        CheckBox box("x");
        QSignalSpy clicks(&box, &CheckBox::clickEvent);
        box.setChecked(true);
        box.setChecked(true);
        QCOMPARE(clicks.size(), 1);
        box.click(); // the user unchecks it
        QCOMPARE(clicks.size(), 2);
        QVERIFY(!box.isChecked());
    }

    void radioClickRunsWhenCheckedAfterTheOtherIsUnchecked() {
        QWidget group;
        auto* hex = new RadioButton("Hex", &group);
        auto* dec = new RadioButton("Dec", &group);
        QList<bool> hexCheckedWhenDecClicked;
        QSignalSpy hexClicks(hex, &RadioButton::clickEvent);
        QObject::connect(dec, &RadioButton::clickEvent,
                         [&] { hexCheckedWhenDecClicked << hex->isChecked(); });
        hex->setChecked(true); // by the program
        QCOMPARE(hexClicks.size(), 1);
        dec->click(); // by the user
        QCOMPARE(hexCheckedWhenDecClicked, QList<bool>{false});
        QCOMPARE(hexClicks.size(), 1); // becoming unchecked runs nothing
        dec->click();                  // already checked: nothing
        QCOMPARE(hexCheckedWhenDecClicked.size(), 1);
        dec->setEnabled(false);
        hex->setChecked(true);
        QCOMPARE(hexClicks.size(), 2);
    }

    void lineEditChangeRunsOnlyWhenTheTextDiffers() {
        LineEdit edit;
        QSignalSpy changes(&edit, &LineEdit::changed);
        edit.setText("1000");
        edit.setText("1000");
        QCOMPARE(changes.size(), 1);
        // A handler that sets the text again runs nested, and the outer run sees the result.
        QStringList seen;
        QObject::connect(&edit, &LineEdit::changed, [&] {
            seen << edit.text();
            if (edit.text() == "x")
                edit.setText("1000");
        });
        edit.setText("x");
        QCOMPARE(seen, (QStringList{"x", "1000"}));
    }

    void memoClearRaisesNothingAndSetTextOnlyWhenDifferent() {
        Memo memo;
        QSignalSpy changes(&memo, &Memo::changed);
        memo.setText("abc");
        QCOMPARE(changes.size(), 1);
        memo.setText("abc");
        QCOMPARE(changes.size(), 1);
        memo.clearSilently();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(memo.text(), QString());
        memo.show();
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_A);
        QCOMPARE(changes.size(), 2);
    }

    void timerIgnoresSameValueWrites() {
        Timer timer(1000, false);
        timer.setEnabled(true);
        QVERIFY(timer.enabled());
        QSignalSpy ticks(&timer, &Timer::tick);
        timer.setInterval(30);
        QVERIFY(timer.enabled());
        QVERIFY(ticks.wait(2000));
        timer.setEnabled(false);
        timer.setInterval(30);
        QVERIFY(!timer.enabled()); // a same-interval write does not start it
        QCOMPARE(timer.interval(), 30);
    }

    void comboSelectedIndexFollowsTheShownText() {
        ComboBox box;
        box.addItems({"NONE", "ODD", "EVEN"});
        box.setCurrentIndex(-1);
        box.setEditText("EVEN");
        QCOMPARE(box.selectedIndex(), 2);
        box.setEditText("EVE");
        QCOMPARE(box.selectedIndex(), -1);
        QCOMPARE(box.itemTextOrEmpty(-1), QString());
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
