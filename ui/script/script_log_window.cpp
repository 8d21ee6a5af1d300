// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/script/script_log_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The log keeps this many lines; older ones go.
constexpr int kLogLines = 10'000;

} // namespace

// Qt::Window makes this a separate top-level window even with a parent, which still owns it and
// deletes it.
ScriptLogWindow::ScriptLogWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_log(new QPlainTextEdit(this)), m_verdict(new QLabel(this)),
      m_runOrStop(new QPushButton(this)) {
    setObjectName(QStringLiteral("scriptWindow"));
    m_log->setObjectName(QStringLiteral("scriptLog"));
    m_log->setReadOnly(true);
    // Each appended line is one block, so this limit counts lines and drops them from the top.
    m_log->setMaximumBlockCount(kLogLines);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_verdict->setObjectName(QStringLiteral("scriptVerdict"));
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_runOrStop->setObjectName(QStringLiteral("scriptRunOrStop"));
    connect(m_runOrStop, &QPushButton::clicked, this, &ScriptLogWindow::runOrStopClicked);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_verdict, 1);
    bottom->addWidget(m_runOrStop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_log, 1);
    layout->addLayout(bottom);
    resize(560, 360);
    retranslate();
}

// Empties the log and the verdict of the previous run. The name is stored first because
// retranslate() builds the title from it.
void ScriptLogWindow::begin(const QString& fileName) {
    m_fileName = fileName;
    m_log->clear();
    showVerdict(QString(), false);
    retranslate();
}

void ScriptLogWindow::addLine(const QString& line) {
    m_log->appendPlainText(line);
}

// An empty verdict also clears the style, and passed then has no effect.
void ScriptLogWindow::showVerdict(const QString& verdict, bool passed) {
    m_verdict->setText(verdict);
    m_verdict->setStyleSheet(verdict.isEmpty() ? QString()
                             : passed          ? QStringLiteral("color: #1a7f37; font-weight: bold")
                                      : QStringLiteral("color: #c62828; font-weight: bold"));
}

// Changes only the flag and the captions; the button emits the same signal either way, and the
// receiver decides between stopping and running.
void ScriptLogWindow::setRunning(bool running) {
    m_running = running;
    retranslate();
}

bool ScriptLogWindow::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QWidget::event(event);
}

// Derives the title and button caption from the stored name and running flag, so a language switch
// in mid-run keeps both correct. Log lines and the verdict stay in the language they arrived in.
void ScriptLogWindow::retranslate() {
    setWindowTitle(m_fileName.isEmpty() ? tr("脚本") : tr("脚本 - %1").arg(m_fileName));
    m_runOrStop->setText(m_running ? tr("停止脚本") : tr("运行脚本…"));
}
