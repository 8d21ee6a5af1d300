// SPDX-License-Identifier: GPL-3.0-or-later
// Every right-click menu of the window tells screen readers and UI automation exactly the
// entries it draws, submenus included, at every opening and in both languages.
#include "ui/language/language.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The offscreen platform warns on every popup that it cannot raise it or grab the keyboard;
// those notes are dropped, every other message goes on.
QtMessageHandler g_nextHandler = nullptr;
void dropPopupNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_nextHandler(type, context, message);
}

// An entry's caption as read out: a single & marks the shortcut letter, && is an ampersand.
QString withoutMnemonics(const QString& text) {
    QString read;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                read += text[++i];
            continue;
        }
        read += text[i];
    }
    return read;
}

// What the menu draws against what its accessible interface reports, for the menu and every
// submenu, as one line per menu that differs. An accessible item counts as reported only when
// it is valid and names this menu as its parent: an item that does not is left out by the
// desktop's accessibility bridge, or placed in another menu.
QStringList differences(QMenu& menu, const QString& path) {
    QStringList drawn;
    QList<QMenu*> drawnSubmenus;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        drawn << withoutMnemonics(action->text());
        if (action->menu())
            drawnSubmenus << action->menu();
    }
    QStringList reported;
    QList<QMenu*> reportedSubmenus;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&menu);
    for (int i = 0; accessible && i < accessible->childCount(); ++i) {
        QAccessibleInterface* item = accessible->child(i);
        if (!item || !item->isValid() || item->role() == QAccessible::Separator)
            continue;
        const QAccessibleInterface* parent = item->parent();
        const auto* action = qobject_cast<QAction*>(item->object());
        if (!parent || parent->object() != &menu || (action && !action->isVisible()))
            continue;
        reported << item->text(QAccessible::Name);
        if (item->childCount() == 1) {
            if (auto* submenu = qobject_cast<QMenu*>(item->child(0)->object()))
                reportedSubmenus << submenu;
        }
    }
    QStringList found;
    if (drawn != reported) {
        found << QStringLiteral("%1: drawn [%2], reported [%3]")
                     .arg(path, drawn.join(u'|'), reported.join(u'|'));
    }
    if (drawnSubmenus != reportedSubmenus)
        found << QStringLiteral("%1: a submenu is not reported as its entry's child").arg(path);
    for (QMenu* submenu : drawnSubmenus)
        found << differences(*submenu, path + u'/' + withoutMnemonics(submenu->title()));
    return found;
}

// Right-clicks the control as the user does and gives the differences of the menu that opens
// (read while it is open, whether it runs an event loop of its own or not); the menu is then
// closed and, when made for this opening, deleted.
QStringList differencesOfMenuOf(QWidget& control) {
    bool read = false;
    QStringList found;
    QTimer::singleShot(0, &control, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        found = menu ? differences(*menu, QStringLiteral("menu")) : QStringList{"no menu opened"};
        if (menu)
            menu->close();
        read = true;
    });
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    QWidget* target = area ? area->viewport() : &control;
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4),
                            target->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(target, &click);
    if (!QTest::qWaitFor([&] { return read; }, 30000))
        return {QStringLiteral("the menu was never read")};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return found;
}

} // namespace

class TestMenuAccessibility : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { g_nextHandler = qInstallMessageHandler(dropPopupNotes); }
    void cleanup() { applyLanguage(QStringLiteral("zh")); }
    void everyOpeningReportsTheEntriesDrawn_data();
    void everyOpeningReportsTheEntriesDrawn();
};

void TestMenuAccessibility::everyOpeningReportsTheEntriesDrawn_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "zh";
    QTest::newRow("English") << "en";
}

// Each menu is opened three times, the menus in turn, so that a menu opened after another
// that shares its entries (the send area's and the send button's) is checked too.
void TestMenuAccessibility::everyOpeningReportsTheEntriesDrawn() {
    QFETCH(QString, language);
    QVERIFY(applyLanguage(language));
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // A text sent by hand gives the send menus' history an entry.
    f.find<QWidget>("Send_Box")->setProperty("plainText", QStringLiteral("AT&T"));
    f.find<QAbstractButton>("Send_Button")->click();
    const std::pair<const char*, const char*> menus[] = {{"send area", "Send_Box"},
                                                         {"send button", "Send_Button"},
                                                         {"receive area", "DISPLAY"},
                                                         {"port column", "Label1"},
                                                         {"status strip", "PANEL7"}};
    for (int opening = 1; opening <= 3; ++opening) {
        for (const auto& [area, control] : menus) {
            const QStringList found = differencesOfMenuOf(*f.find(control));
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1, opening %2: %3")
                                                     .arg(area)
                                                     .arg(opening)
                                                     .arg(found.join("; "))));
        }
    }
}

QTEST_MAIN(TestMenuAccessibility)
#include "tst_menu_accessibility.moc"
