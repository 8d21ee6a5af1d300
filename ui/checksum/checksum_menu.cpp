// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/checksum/checksum_menu.h"

#include "ui/platform/platform.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

// Keeps a checksum choice in the settings and lets the user change it through a submenu or a text
// box. The setting is stored as a key text and a flag, and parseChecksum turns text back into a
// checksum for stored keys, listed choices and typed answers alike. The submenu works on a copy of
// the current setting and hands each change to the caller's callback, saving nothing itself. The
// text box is a separate call that returns its result.
ChecksumSetting loadChecksumSetting(const QSettings& settings, QLatin1StringView checksumKey,
                                    QLatin1StringView turnedRoundKey) {
    const ChecksumVerdict verdict = parseChecksum(settings.value(checksumKey).toString());
    return {verdict.checksum.value_or(Checksum()), settings.value(turnedRoundKey, false).toBool()};
}

void saveChecksumSetting(QSettings& settings, const ChecksumSetting& setting,
                         QLatin1StringView checksumKey, QLatin1StringView turnedRoundKey) {
    settings.setValue(checksumKey, setting.checksum.key());
    settings.setValue(turnedRoundKey, setting.turnedRound);
}

QMenu* addChecksumMenu(QMenu& menu, const QString& title, const ChecksumSetting& current,
                       const std::function<void(const ChecksumSetting&)>& chosen,
                       const std::function<void()>& more) {
    QMenu* sub = menu.addMenu(title);
    auto* group = new QActionGroup(sub);
    // Each entry replaces the checksum and keeps the byte order. The lambda holds copies, because
    // it runs after this function has returned.
    const auto addChoice = [&](const QString& label, const Checksum& checksum) {
        QAction* action = sub->addAction(label);
        action->setCheckable(true);
        action->setChecked(checksum == current.checksum);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, sub, [chosen, checksum, current] {
            chosen({checksum, current.turnedRound});
        });
    };
    bool listed = false;
    for (const ChecksumChoice& choice : checksumChoices()) {
        // value() throws on an empty optional, so every key in checksumChoices() has to be one
        // parseChecksum accepts.
        const Checksum checksum = parseChecksum(QString::fromLatin1(choice.key)).checksum.value();
        listed = listed || checksum == current.checksum;
        addChoice(QCoreApplication::translate("Checksum", choice.label), checksum);
    }
    if (!listed)
        addChoice(current.checksum.key(), current.checksum);
    sub->addSeparator();
    QAction* turn = sub->addAction(QCoreApplication::translate("ChecksumMenu", "高低字节互换"));
    turn->setCheckable(true);
    turn->setChecked(current.turnedRound);
    // A checksum of one byte has no order to turn round.
    turn->setEnabled(current.checksum.size() > 1);
    // Connected only after setChecked(), which emits toggled itself: the other way round, building
    // the menu with the flag set would already call chosen.
    QObject::connect(turn, &QAction::toggled, sub, [chosen, current](bool on) {
        chosen({current.checksum, on});
    });
    QObject::connect(sub->addAction(QCoreApplication::translate("ChecksumMenu", "更多…")),
                     &QAction::triggered, sub, more);
    return sub;
}

std::optional<Checksum> askForChecksum(Platform& platform, const Checksum& current) {
    // With no checksum chosen the box starts empty instead of showing the key for none.
    QString text = current.kind() == Checksum::Kind::None ? QString() : current.key();
    for (;;) {
        const std::optional<QString> answer = platform.askText(
            QCoreApplication::translate(
                "ChecksumMenu",
                "CRC 算法的名称（如 CRC-16/MODBUS、CRC-32/ISCSI），或它的参数：\n"
                "width=16 poly=0x8005 init=0xffff refin=true refout=true xorout=0x0000"),
            QCoreApplication::translate("ChecksumMenu", "校验"), text);
        if (!answer)
            return std::nullopt;
        const ChecksumVerdict verdict = parseChecksum(*answer);
        if (verdict.checksum)
            return verdict.checksum;
        platform.messageBox(verdict.error, QCoreApplication::translate("ChecksumMenu", "校验"));
        // The next round offers the refused text again, not the current checksum.
        text = *answer;
    }
}
