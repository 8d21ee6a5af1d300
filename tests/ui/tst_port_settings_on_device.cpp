// SPDX-License-Identifier: GPL-3.0-or-later
// The port column's boxes typed into and picked from as the user does, with COM1 on a real
// pseudo-terminal: the rate the device ends up with is read back from its tty driver.
#include "device_window.h"
#include "ui/controls/combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

namespace {

const QString SettingsRefused = "系统错误|设置不正确!请检查...";

// The rate the device's line runs at now; 0 when it cannot be read.
unsigned deviceRate(const DeviceWindow& w) {
    const std::optional<TtyLine> line = w.pty.line();
    return line ? line->outputSpeed : 0;
}

// Replaces the box's text by typing, one key at a time, into the box that has the focus.
void typeInto(ComboBox& box, const QString& keys) {
    box.setFocus();
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, keys);
}

} // namespace

class TestPortSettingsOnDevice : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void rateTypedKeyByKeyReachesTheDeviceOnEnter_data();
    void rateTypedKeyByKeyReachesTheDeviceOnEnter();
    void rateTypedReachesTheDeviceWhenTheBoxIsLeft();
    void wrongRateIsRefusedOnceOnEnterAndTheRateKept();
    void typedTextNamingNoItemWaitsInEveryBox_data();
    void typedTextNamingNoItemWaitsInEveryBox();
    void itemPickedFromTheListIsAppliedAtOnce();

  private:
    std::unique_ptr<DeviceWindow> w;
    ComboBox* m_rate = nullptr;
};

void TestPortSettingsOnDevice::init() {
    w = std::make_unique<DeviceWindow>();
    w->window->show();
    QVERIFY(QTest::qWaitForWindowActive(w->window.get()));
    QCOMPARE(deviceRate(*w), 9600u);
    m_rate = w->find<ComboBox>("U_Bond");
}

void TestPortSettingsOnDevice::cleanup() {
    w.reset();
}

// Each key completes to an item (applied at once) or leaves text that names none (waiting):
// "2" completes to 2400, "4" to 4800; from the next key on, nothing names an item.
void TestPortSettingsOnDevice::rateTypedKeyByKeyReachesTheDeviceOnEnter_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<unsigned>("completedRate"); // what the first key completed to
    QTest::newRow("250000") << "250000" << 2400u;
    QTest::newRow("the highest, 4000000") << "4000000" << 4800u;
}

void TestPortSettingsOnDevice::rateTypedKeyByKeyReachesTheDeviceOnEnter() {
    QFETCH(QString, keys);
    QFETCH(unsigned, completedRate);
    typeInto(*m_rate, keys);
    QCOMPARE(m_rate->currentText(), keys);
    QCOMPARE(w->platform.messages, QStringList());
    QCOMPARE(deviceRate(*w), completedRate);
    QTest::keyClick(m_rate, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(deviceRate(*w), keys.toUInt(), 30000);
    QCOMPARE(w->platform.messages, QStringList());
    QCOMPARE(w->platform.exceptions, QStringList());
}

void TestPortSettingsOnDevice::rateTypedReachesTheDeviceWhenTheBoxIsLeft() {
    typeInto(*m_rate, "250000");
    QCOMPARE(deviceRate(*w), 2400u);
    w->find<ComboBox>("U_Check")->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(deviceRate(*w), 250000u, 30000);
    QCOMPARE(w->platform.messages, QStringList());
}

// "2" completes to 2400, which is applied; "25" names no item and nothing else happens until
// Enter, which shows the settings message once; the device keeps 2400, and leaving the box
// afterwards shows nothing more.
void TestPortSettingsOnDevice::wrongRateIsRefusedOnceOnEnterAndTheRateKept() {
    typeInto(*m_rate, "25");
    QCOMPARE(w->platform.messages, QStringList());
    QCOMPARE(deviceRate(*w), 2400u);
    QTest::keyClick(m_rate, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w->platform.messages, QStringList{SettingsRefused}, 30000);
    QCOMPARE(deviceRate(*w), 2400u);
    w->find<ComboBox>("U_Check")->setFocus();
    QCOMPARE(w->platform.messages, QStringList{SettingsRefused});
    QCOMPARE(deviceRate(*w), 2400u);
}

// Every editable box of the column follows the same rule: text naming no item shows nothing
// while typed, and is refused once on Enter.
void TestPortSettingsOnDevice::typedTextNamingNoItemWaitsInEveryBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("messages");   // shown on Enter
    QTest::addColumn<QStringList>("exceptions"); // shown on Enter
    QTest::newRow("port") << "U_Port"
                          << "COM17" << QStringList() << QStringList{"Invalid port number"};
    QTest::newRow("parity") << "U_Check"
                            << "NONE2" << QStringList{SettingsRefused} << QStringList();
    QTest::newRow("data bits") << "U_Data"
                               << "9" << QStringList{SettingsRefused} << QStringList();
    QTest::newRow("stop bits") << "U_Stop"
                               << "3" << QStringList{SettingsRefused} << QStringList();
}

void TestPortSettingsOnDevice::typedTextNamingNoItemWaitsInEveryBox() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, exceptions);
    auto* combo = w->find<ComboBox>(qPrintable(box));
    typeInto(*combo, keys);
    QCOMPARE(combo->currentText(), keys);
    QCOMPARE(w->platform.messages, QStringList());
    QCOMPARE(w->platform.exceptions, QStringList());
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w->platform.messages, messages, 30000);
    QCOMPARE(w->platform.exceptions, exceptions);
}

// Opening the list after typing text that names no item is not leaving the box: nothing is
// refused, and the item picked is applied at once.
void TestPortSettingsOnDevice::itemPickedFromTheListIsAppliedAtOnce() {
    typeInto(*m_rate, "25");
    QTest::keyClick(m_rate, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = m_rate->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 30000);
    QCOMPARE(w->platform.messages, QStringList());
    // The last item, 115200, chosen with the keys of the open list.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(deviceRate(*w), 115200u, 30000);
    QCOMPARE(m_rate->currentText(), "115200");
    QCOMPARE(w->platform.messages, QStringList());
}

QTEST_MAIN(TestPortSettingsOnDevice)
#include "tst_port_settings_on_device.moc"
