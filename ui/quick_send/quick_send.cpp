// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/quick_send.h"

#include "core/quick_send/command_file.h"
#include "session/session.h"
#include "ui/guard.h"
#include "ui/quick_send/command_editor.h"
#include "ui/quick_send/quick_send_choices.h"
#include "ui/quick_send/quick_send_window.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTimer>

namespace {

// How many commands have a key of their own: Ctrl+1 to Ctrl+9.
constexpr int kKeyedCommands = 9;

// The returned function holds a copy of the started timer and gives the milliseconds since this
// call. It does not follow changes of the system's date and time, so waits are not stretched or
// cut short by them.
std::function<qint64()> steadyClock() {
    QElapsedTimer clock;
    clock.start();
    return [clock] { return clock.elapsed(); };
}

} // namespace

// A command's run: its runner, the timer of the wait under way, and the timer that repeats it.
// Both timers are precise: a 500 ms period is kept as the auto-send keeps its own.
struct QuickSend::Run {
    // Both functions refer to the owner, so a run must not outlive its QuickSend. The clock is
    // looked up in the owner at each call, so setClock also reaches runs made before it.
    explicit Run(QuickSend& owner)
        : runner([&owner](const QByteArray& bytes) { owner.sendBytes(bytes); },
                 [&owner] { return owner.m_nowMs(); }) {
        // One tick per wait: followRun starts the timer anew for the next deadline.
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        repeat.setTimerType(Qt::PreciseTimer);
    }

    // The run at an index of m_runs belongs to the command at the same index of m_list, and
    // whatever adds, moves or removes a command must do the same to its run. A run keeps its
    // address when its row changes, which is why the timer handlers hold a reference to the run
    // and look its row up.
    SequenceRunner runner;
    QTimer deadline;
    QTimer repeat;
};

QuickSend::QuickSend(Session& session, Platform& platform, QWidget& keyWindow, QObject* parent)
    : QObject(parent), m_session(session), m_platform(platform), m_keyWindow(keyWindow),
      m_nowMs(steadyClock()) {
    m_importDialog.filter = QStringLiteral("JSON(*.json)|*.json");
    m_exportDialog.filter = m_importDialog.filter;
    m_exportDialog.defaultExtension = QStringLiteral("json");
    load();
    // A key belongs to a position, not to a command: Ctrl+1 has i = 0 and runs the first row,
    // whatever command has been moved there.
    for (int i = 0; i < kKeyedCommands; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), &keyWindow);
        shortcut->setObjectName(QStringLiteral("quickSendKey%1").arg(i + 1));
        // Makes the keys work in the application's other windows too, not just in keyWindow.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] {
            if (i < m_list.size())
                sendOrStop(i);
        });
    }
}

// Defined here because deleting the runs needs the complete Run type, which only this file has.
QuickSend::~QuickSend() = default;

QuickSendWindow* QuickSend::window() const {
    return m_window;
}

void QuickSend::setClock(std::function<qint64()> nowMs) {
    m_nowMs = std::move(nowMs);
}

// A missing file is no error and leaves the list as it is. The outcome of a faulty file is kept in
// m_loadError until showWindow can show it.
void QuickSend::load() {
    const QString path = QuickSendChoices::commandListPath();
    if (!QFile::exists(path))
        return;
    const CommandFile::Reading reading = CommandFile::read(path);
    if (reading.ok()) {
        m_list = QuickCommandList(reading.commands);
        for (qsizetype i = 0; i < m_list.size(); ++i)
            m_runs.push_back(std::make_unique<Run>(*this));
        return;
    }
    // The list is not lost to the next save: the file is kept under a name of its own.
    const QString kept = path +
                         QDateTime::currentDateTime().toString(QStringLiteral(".yyyyMMdd-HHmmss")) +
                         QStringLiteral(".bad");
    QFile::rename(path, kept);
    m_loadError = tr("快捷发送的命令文件有误, 已改名为 %1 保留。\n%2").arg(kept, reading.error);
}

// Writes the whole list, making its folder first. A failure is reported, and the list in memory
// keeps the change.
void QuickSend::save() {
    QDir().mkpath(QFileInfo(QuickSendChoices::commandListPath()).path());
    const QString error =
        CommandFile::write(QuickSendChoices::commandListPath(), m_list.commands());
    if (!error.isEmpty())
        m_platform.messageBox(error, tr("快捷发送"));
}

void QuickSend::showWindow() {
    if (!m_window) {
        m_window = new QuickSendWindow(&m_keyWindow);
        // Needs no guard here: sendOrStop guards the start itself, for the shortcuts as well.
        connect(m_window, &QuickSendWindow::sendClicked, this, &QuickSend::sendOrStop);
        // Wraps a member function in runGuarded. The open argument list lets one wrapper serve
        // handlers that take nothing, a row, or two rows.
        const auto guarded = [this](auto handler) {
            return [this, handler](auto... args) {
                runGuarded(m_platform, [&] { (this->*handler)(args...); });
            };
        };
        connect(m_window, &QuickSendWindow::addRequested, this,
                [this] { openEditor(QuickCommand{}, -1); });
        connect(m_window, &QuickSendWindow::editRequested, this, guarded(&QuickSend::edit));
        connect(m_window, &QuickSendWindow::duplicateRequested, this,
                guarded(&QuickSend::duplicate));
        connect(m_window, &QuickSendWindow::moveRequested, this, guarded(&QuickSend::move));
        connect(m_window, &QuickSendWindow::removeRequested, this, guarded(&QuickSend::remove));
        connect(m_window, &QuickSendWindow::importRequested, this, guarded(&QuickSend::importFile));
        connect(m_window, &QuickSendWindow::exportRequested, this, guarded(&QuickSend::exportFile));
        m_window->setSendingAllowed(sendingAllowed());
        showList(0);
        if (m_onTop)
            m_platform.setStayOnTop(*m_window, true);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // The exchange empties the text as it is read, so the message appears once and not on each
    // opening.
    if (!m_loadError.isEmpty())
        m_platform.messageBox(std::exchange(m_loadError, QString()), tr("快捷发送"));
}

// Reads the run of every listed command, so call it only after both m_list and m_runs have been
// changed.
void QuickSend::showList(int selectRow) {
    if (!m_window)
        return;
    m_window->showCommands(m_list.commands());
    for (int row = 0; row < m_list.size(); ++row)
        m_window->showRun(row, runStatus(row), isRunning(row));
    m_window->selectRow(selectRow);
}

// A repeating command counts as running between two sends as well, so a click in that pause stops
// it and does not start it again.
bool QuickSend::isRunning(int row) const {
    const Run& run = *m_runs.at(row);
    return run.runner.isRunning() || run.repeat.isActive();
}

bool QuickSend::sendingAllowed() const {
    return !m_fileLoaded;
}

void QuickSend::sendOrStop(int row) {
    if (row < 0 || row >= m_list.size())
        return;
    if (isRunning(row)) {
        stop(row);
        return;
    }
    runGuarded(m_platform, [&] { start(row); });
}

// As the send button: nothing goes out while the port is not wanted open or a file is loaded.
void QuickSend::start(int row) {
    if (!sendingAllowed() || !m_portWanted)
        return;
    Run& run = *m_runs.at(row);
    const QuickCommand& command = m_list.at(row);
    // A new start by the user shows a failure again, even one already shown before.
    m_failures.forget();
    if (command.repeatMs > 0) {
        // The timer is used again for each start; without this the old connection would stay and
        // one tick would run the command twice.
        run.repeat.disconnect();
        connect(&run.repeat, &QTimer::timeout, this, [this, &run] {
            // A run still under way when the period comes round is not started again.
            if (!run.runner.isRunning() && m_portWanted) {
                for (int r = 0; r < int(m_runs.size()); ++r) {
                    if (m_runs[r].get() == &run)
                        runCommand(r);
                }
            }
        });
        // Started before the first run, because followRun shows the repeat in the status and stops
        // this timer on a timeout. With 500 the command runs at once and is then due every 500 ms.
        run.repeat.start(command.repeatMs);
    }
    runCommand(row);
}

// Starts the runner and sets up what carries it on: when the deadline timer fires, poll() lets the
// runner act on the time, and followRun then deals with its new state.
void QuickSend::runCommand(int row) {
    Run& run = *m_runs.at(row);
    run.deadline.disconnect();
    connect(&run.deadline, &QTimer::timeout, this, [this, &run] {
        run.runner.poll();
        for (int r = 0; r < int(m_runs.size()); ++r) {
            if (m_runs[r].get() == &run)
                followRun(r);
        }
    });
    run.runner.start(m_list.at(row), m_encoding, m_sendAreaChecksum);
    followRun(row);
}

void QuickSend::sendBytes(const QByteArray& bytes) {
    m_session.write(bytes);
    emit bytesSent(bytes.size());
}

// Brings the timers, messages, window and session demand into line with the runner's state. To be
// called after anything that may have moved the runner on: a start, a poll or received text.
void QuickSend::followRun(int row) {
    Run& run = *m_runs.at(row);
    const QString name = m_list.at(row).name;
    switch (run.runner.state()) {
    case SequenceRunner::State::Running:
        // The deadline is a point on the m_nowMs clock, while the timer wants a span: deadline
        // 1500 at time 1200 gives 300 ms. One already past gives 0 and fires from the next turn of
        // the event loop.
        if (const std::optional<qint64> deadline = run.runner.deadline())
            run.deadline.start(int(std::max<qint64>(0, *deadline - m_nowMs())));
        break;
    case SequenceRunner::State::TimedOut: {
        // A timeout ends the repetition too, unlike a failed send, which leaves the repeat timer
        // running.
        run.repeat.stop();
        const QString message = tr("命令 \"%1\" 已停止: %2").arg(name, run.runner.message());
        // Shown from the event loop: this may run inside the pump's hand-over of a chunk.
        QMetaObject::invokeMethod(
            this, [this, message] { m_platform.messageBox(message, tr("快捷发送")); },
            Qt::QueuedConnection);
        break;
    }
    case SequenceRunner::State::Failed: {
        // A repeating command goes on as the auto-send does; its failure is shown once.
        const QString message = run.runner.message();
        if (m_failures.shouldShow(message))
            QMetaObject::invokeMethod(
                this, [this, message] { m_platform.showException(message); }, Qt::QueuedConnection);
        break;
    }
    case SequenceRunner::State::Done:
        // After a run that went well, the same failure counts as new and is shown again.
        m_failures.forget();
        break;
    case SequenceRunner::State::Idle:
    case SequenceRunner::State::Stopped:
        break;
    }
    if (m_window)
        m_window->showRun(row, runStatus(row), isRunning(row));
    followDemand();
}

// A sequence under way waits for the board's answer: the session hands on what arrives even
// while the display is stopped and nothing else listens.
void QuickSend::followDemand() {
    bool running = false;
    // Looks at all runs, so a command that ends does not withdraw the demand while another is
    // still under way.
    for (const auto& run : m_runs)
        running = running || run->runner.isRunning();
    m_session.setDemand(this, running);
}

// The first case that fits wins: the step of a sequence under way, then the repetition, then how
// the last run ended. A repeating command whose last send failed therefore shows as repeating.
QString QuickSend::runStatus(int row) const {
    const Run& run = *m_runs.at(row);
    const int period = m_list.at(row).repeatMs;
    if (run.runner.isRunning() && m_list.at(row).isSequence())
        return tr("第 %1 步: %2")
            .arg(run.runner.stepIndex() + 1)
            .arg(describeStep(run.runner.currentStep()));
    if (run.repeat.isActive())
        return tr("重复中, 每 %1 毫秒").arg(period);
    switch (run.runner.state()) {
    case SequenceRunner::State::TimedOut:
        return tr("超时, 已停止");
    case SequenceRunner::State::Failed:
        return tr("发送失败");
    default:
        return period ? tr("每 %1 毫秒").arg(period) : QString();
    }
}

// Ends the repetition as well as the current run. The status is read after the stops, so it shows
// the command at rest.
void QuickSend::stop(int row) {
    Run& run = *m_runs.at(row);
    run.repeat.stop();
    run.deadline.stop();
    run.runner.stop();
    if (m_window)
        m_window->showRun(row, runStatus(row), false);
    followDemand();
}

void QuickSend::stopAll() {
    for (int row = 0; row < int(m_runs.size()); ++row)
        stop(row);
}

// Unlike stop(), this leaves the repeat timers ticking; their handler checks m_portWanted, so the
// commands go on by themselves when the port is wanted again.
void QuickSend::setPortWanted(bool wanted) {
    m_portWanted = wanted;
    if (wanted)
        return;
    // A sequence under way can get no answer now; a repeating command ticks on and sends
    // nothing, as the auto-send does.
    for (int row = 0; row < int(m_runs.size()); ++row) {
        if (m_runs[row]->runner.isRunning()) {
            m_runs[row]->deadline.stop();
            m_runs[row]->runner.stop();
            if (m_window)
                m_window->showRun(row, runStatus(row), isRunning(row));
        }
    }
    followDemand();
}

// Loading a file stops every command, as it stops the auto-send.
void QuickSend::setFileState(FileSender::State state) {
    // Every state but Idle counts as a loaded file, not just a transfer under way.
    m_fileLoaded = state != FileSender::State::Idle;
    if (m_fileLoaded)
        stopAll();
    if (m_window)
        m_window->setSendingAllowed(sendingAllowed());
}

void QuickSend::setSendAreaChecksum(const ChecksumSetting& setting) {
    m_sendAreaChecksum = setting;
}

// Sets both directions: m_encoding is handed to the runner at the next start, and m_received
// decodes what arrives.
void QuickSend::setTextEncoding(TextEncoding encoding) {
    m_encoding = encoding;
    m_received.setEncoding(encoding);
}

void QuickSend::setStayOnTop(bool onTop) {
    // Remembered even without a window; showWindow applies it when it makes one.
    m_onTop = onTop;
    if (m_window)
        m_platform.setStayOnTop(*m_window, onTop);
}

void QuickSend::onReceived(const ReceivedChunk& chunk) {
    bool waiting = false;
    for (const auto& run : m_runs)
        waiting = waiting || run->runner.isRunning();
    if (!waiting)
        return; // nothing to decode for
    // Decoded once per chunk, and the same text goes to each running command.
    const QString text = m_received.decode(chunk.bytes);
    runGuarded(m_platform, [&] {
        for (int row = 0; row < int(m_runs.size()); ++row) {
            SequenceRunner& runner = m_runs[row]->runner;
            if (!runner.isRunning())
                continue;
            const qsizetype step = runner.stepIndex();
            runner.receive(text);
            // followRun is needed only when the text moved the run to another step or ended it;
            // otherwise the timer set for the current wait simply runs on.
            if (runner.stepIndex() != step || !runner.isRunning())
                followRun(row);
        }
    });
}

void QuickSend::edit(int row) {
    if (row >= 0 && row < m_list.size())
        openEditor(m_list.at(row), row);
}

// A negative row means a new command, which gets a name by its place: with 4 commands in the list
// it is number 5.
void QuickSend::openEditor(const QuickCommand& command, int row) {
    QuickCommand shown = command;
    if (row < 0)
        shown.name = tr("命令 %1").arg(m_list.size() + 1);
    auto* editor = new CommandEditor(shown, m_platform, m_window);
    // The row is found again when the box is confirmed: it holds the command it was opened on.
    connect(editor, &CommandEditor::commandAccepted, this,
            [this, row, original = command](const QuickCommand& edited) {
                if (row < 0) {
                    if (!m_list.append(edited)) {
                        m_platform.messageBox(
                            tr("最多 %1 条命令。").arg(QuickCommandList::kCapacity),
                            tr("快捷发送"));
                        return;
                    }
                    m_runs.push_back(std::make_unique<Run>(*this));
                    showList(int(m_list.size()) - 1);
                } else {
                    // The list can change while the box is open. If the row is gone or holds
                    // another command by now, the edit is dropped and does not overwrite that one.
                    if (row >= m_list.size() || m_list.at(row) != original)
                        return;
                    // The run and its repeat period belong to the old command, so they end before
                    // it is replaced.
                    stop(row);
                    m_list.replace(row, edited);
                    showList(row);
                }
                save();
            });
    // Returns at once; the handler above does the rest when the box is confirmed.
    editor->open();
}

void QuickSend::duplicate(int row) {
    if (!m_list.duplicate(row))
        return;
    // The copy gets a fresh run right behind the original's, so it is idle even while the original
    // runs.
    m_runs.insert(m_runs.begin() + row + 1, std::make_unique<Run>(*this));
    showList(row + 1);
    save();
}

void QuickSend::move(int from, int to) {
    if (!m_list.move(from, to))
        return;
    // The run moves along with its command and is not interrupted. The target counts after the
    // removal: moving 0 to 2 in A, B, C first leaves B, C, then gives B, C, A.
    auto run = std::move(m_runs[from]);
    m_runs.erase(m_runs.begin() + from);
    m_runs.insert(m_runs.begin() + to, std::move(run));
    showList(to);
    save();
}

void QuickSend::remove(int row) {
    if (row < 0 || row >= m_list.size())
        return;
    const int answer = m_platform.askChoice(tr("删除命令 \"%1\"?").arg(m_list.at(row).name),
                                            tr("快捷发送"), {tr("删除"), tr("取消")});
    // Only answer 0 deletes; cancel and Escape give 1. The row is checked again because events run
    // while the question is open.
    if (answer != 0 || row >= m_list.size())
        return;
    // Stopped while the run still exists, so that followDemand no longer counts it.
    stop(row);
    m_list.remove(row);
    m_runs.erase(m_runs.begin() + row);
    showList(row);
    save();
}

// The commands of a file are added after those in the list; a refused file adds none.
void QuickSend::importFile() {
    if (!m_platform.executeOpenDialog(m_importDialog))
        return;
    const CommandFile::Reading reading = CommandFile::read(m_importDialog.fileName);
    if (!reading.ok()) {
        m_platform.messageBox(reading.error, tr("导入失败"));
        return;
    }
    if (!m_list.appendAll(reading.commands)) {
        m_platform.messageBox(
            tr("导入后将超过 %1 条命令, 未导入。").arg(QuickCommandList::kCapacity),
            tr("导入失败"));
        return;
    }
    // Taken before the new runs are added, so it is the row of the first imported command: with 4
    // in the list and 3 imported, they get rows 4 to 6 and row 4 is selected.
    const int first = int(m_runs.size());
    for (qsizetype i = 0; i < reading.commands.size(); ++i)
        m_runs.push_back(std::make_unique<Run>(*this));
    showList(first);
    save();
}

void QuickSend::exportFile() {
    if (!m_platform.executeSaveDialog(m_exportDialog))
        return;
    const QString error = CommandFile::write(m_exportDialog.fileName, m_list.commands());
    if (!error.isEmpty())
        m_platform.messageBox(error, tr("导出失败"));
}
