// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/send_menu.h"

#include "ui/choices/save_choice.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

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
    : QObject(parent), m_choices(SendChoices::load()), m_endings(new QActionGroup(this)),
      m_hex(new QAction(this)) {
    m_endings->setExclusive(true);
    for (const LineEnding& ending : lineEndings()) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("lineEnding_%1").arg(QLatin1StringView(ending.key)));
        action->setCheckable(true);
        action->setChecked(&ending == m_choices.lineEnding);
        m_endings->addAction(action);
        connect(action, &QAction::toggled, this, [this, &ending](bool on) {
            if (!on)
                return;
            m_choices.lineEnding = &ending;
            saveChoice(m_choices, &SendChoices::lineEnding);
            emit sendFormChanged();
        });
    }
    m_hex->setObjectName("hexSend");
    m_hex->setCheckable(true);
    m_hex->setChecked(m_choices.hexSend);
    connect(m_hex, &QAction::toggled, this, [this](bool on) {
        m_choices.hexSend = on;
        saveChoice(m_choices, &SendChoices::hexSend);
        emit sendFormChanged();
    });
}

void SendMenu::chooseLineEnding(QStringView key) {
    const std::span<const LineEnding> endings = lineEndings();
    for (size_t i = 0; i < endings.size(); ++i)
        if (key == QLatin1StringView(endings[i].key))
            m_endings->actions().at(qsizetype(i))->setChecked(true);
}

const LineEnding& SendMenu::lineEnding() const {
    return *m_choices.lineEnding;
}

bool SendMenu::hexSend() const {
    return m_choices.hexSend;
}

void SendMenu::setChecksum(const ChecksumSetting& setting) {
    m_choices.checksum = setting;
    saveChoice(m_choices, &SendChoices::checksum);
    emit checksumChanged(setting);
    emit sendFormChanged();
}

void SendMenu::addToHistory(const QString& text) {
    const QStringList before = m_choices.history.texts();
    m_choices.history.add(text);
    if (m_choices.history.texts() != before)
        saveChoice(m_choices, &SendChoices::history);
}

void SendMenu::fill(QMenu& menu, bool fileSending) {
    QMenu* endings = menu.addMenu(tr("行尾"));
    // The endings' actions are in the order of lineEndings(); named as the menu opens too.
    const QList<QAction*> endingActions = m_endings->actions();
    for (qsizetype i = 0; i < endingActions.size(); ++i)
        endingActions[i]->setText(QCoreApplication::translate("LineEnding", lineEndings()[i].name));
    endings->addActions(endingActions);
    endings->setEnabled(!fileSending && !m_choices.hexSend);
    // Beside the line ending, which ends each line it sends; hex send holds no lines.
    QAction* lineByLine = menu.addAction(tr("逐行发送…"));
    lineByLine->setObjectName("lineByLine");
    lineByLine->setCheckable(true);
    lineByLine->setChecked(m_lineByLine);
    lineByLine->setEnabled(!fileSending && !m_choices.hexSend);
    connect(lineByLine, &QAction::triggered, this, [this] { emit lineByLineRequested(); });
    // Named as the menu opens, so that it follows a switch of the program's language.
    m_hex->setText(tr("十六进制发送"));
    m_hex->setEnabled(!fileSending);
    menu.addAction(m_hex);
    addChecksumMenu(
        menu, tr("校验"), m_choices.checksum,
        [this](const ChecksumSetting& setting) { setChecksum(setting); },
        [this] { emit moreChecksumsRequested(); })
        ->setEnabled(!fileSending);
    addHistoryMenu(menu);
    connect(menu.addAction(tr("快捷发送...")), &QAction::triggered, this,
            &SendMenu::quickSendRequested);
    QAction* script = menu.addAction(m_scriptRunning ? tr("停止脚本") : tr("运行脚本…"));
    script->setObjectName(QStringLiteral("runScript"));
    connect(script, &QAction::triggered, this, &SendMenu::scriptRequested);
    QAction* transfer = menu.addAction(tr("传输文件…"));
    transfer->setObjectName(QStringLiteral("transferFile"));
    connect(transfer, &QAction::triggered, this, &SendMenu::transferRequested);
}

void SendMenu::addHistoryMenu(QMenu& menu) {
    QMenu* entries = menu.addMenu(tr("历史记录"));
    if (m_choices.history.texts().isEmpty()) {
        entries->addAction(tr("(无)"))->setEnabled(false);
        return;
    }
    for (const QString& text : m_choices.history.texts()) {
        connect(
            entries->addAction(historyLabel(text)), &QAction::triggered, this,
            [this, text] { emit historyChosen(text); });
    }
    entries->addSeparator();
    connect(entries->addAction(tr("清除历史记录")), &QAction::triggered, this, [this] {
        m_choices.history.clear();
        saveChoice(m_choices, &SendChoices::history);
    });
}
