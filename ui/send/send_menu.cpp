// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/send_menu.h"

#include "ui/settings_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

namespace {

// The longest history entry shown whole in the menu, in characters.
constexpr qsizetype kLabelLength = 40;

// A history entry as one menu line: line breaks shown as ↵, long texts cut short, and an
// ampersand kept from becoming a shortcut mark.
QString historyLabel(const QString& text) {
    QString label = text;
    label.replace(u'\n', u'↵');
    if (label.size() > kLabelLength)
        label = label.left(kLabelLength - 1) + u'…';
    label.replace(u'&', QStringLiteral("&&"));
    return label;
}

} // namespace

SendMenu::SendMenu(QObject* parent)
    : QObject(parent), m_endings(new QActionGroup(this)), m_hex(new QAction(this)),
      m_history(QSettings().value(SettingsKeys::Send::History).toStringList()),
      m_checksum(loadChecksumSetting(SettingsKeys::Send::Checksum,
                                     SettingsKeys::Send::ChecksumTurnedRound)) {
    QSettings settings;
    const LineEnding& chosen =
        lineEndingByKey(settings.value(SettingsKeys::Send::LineEnding).toString());
    m_endings->setExclusive(true);
    for (const LineEnding& ending : lineEndings()) {
        auto* action = new QAction(QCoreApplication::translate("LineEnding", ending.name), this);
        action->setObjectName(QStringLiteral("lineEnding_%1").arg(QLatin1StringView(ending.key)));
        action->setCheckable(true);
        action->setChecked(&ending == &chosen);
        action->setData(QLatin1StringView(ending.key));
        m_endings->addAction(action);
        connect(action, &QAction::triggered, this, [key = ending.key] {
            QSettings().setValue(SettingsKeys::Send::LineEnding, QLatin1StringView(key));
        });
    }
    m_hex->setObjectName("hexSend");
    m_hex->setCheckable(true);
    m_hex->setChecked(settings.value(SettingsKeys::Send::HexSend, false).toBool());
    connect(m_hex, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(SettingsKeys::Send::HexSend, on); });
}

const LineEnding& SendMenu::lineEnding() const {
    const QAction* checked = m_endings->checkedAction();
    return lineEndingByKey(checked ? checked->data().toString() : QString());
}

bool SendMenu::hexSend() const {
    return m_hex->isChecked();
}

void SendMenu::setChecksum(const ChecksumSetting& setting) {
    m_checksum = setting;
    saveChecksumSetting(setting, SettingsKeys::Send::Checksum,
                        SettingsKeys::Send::ChecksumTurnedRound);
    emit checksumChanged(setting);
}

void SendMenu::addToHistory(const QString& text) {
    const QStringList before = m_history.texts();
    m_history.add(text);
    if (m_history.texts() != before)
        saveHistory();
}

void SendMenu::fill(QMenu& menu, bool fileSending) {
    QMenu* endings = menu.addMenu(tr("行尾"));
    endings->addActions(m_endings->actions());
    endings->setEnabled(!fileSending && !m_hex->isChecked());
    // Named as the menu opens, so that it follows a switch of the program's language.
    m_hex->setText(tr("十六进制发送"));
    m_hex->setEnabled(!fileSending);
    menu.addAction(m_hex);
    addChecksumMenu(
        menu, tr("校验"), m_checksum,
        [this](const ChecksumSetting& setting) { setChecksum(setting); },
        [this] { emit moreChecksumsRequested(); })
        ->setEnabled(!fileSending);
    addHistoryMenu(menu);
    connect(menu.addAction(tr("快捷发送...")), &QAction::triggered, this,
            &SendMenu::quickSendRequested);
}

void SendMenu::addHistoryMenu(QMenu& menu) {
    QMenu* entries = menu.addMenu(tr("历史记录"));
    if (m_history.texts().isEmpty()) {
        entries->addAction(tr("(无)"))->setEnabled(false);
        return;
    }
    for (const QString& text : m_history.texts()) {
        connect(entries->addAction(historyLabel(text)), &QAction::triggered, this,
                [this, text] { emit historyChosen(text); });
    }
    entries->addSeparator();
    connect(entries->addAction(tr("清除历史记录")), &QAction::triggered, this, [this] {
        m_history.clear();
        saveHistory();
    });
}

void SendMenu::saveHistory() const {
    QSettings().setValue(SettingsKeys::Send::History, m_history.texts());
}
