// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/send_panel.h"

#include "core/send/hex_text.h"
#include "core/send/line_breaks.h"
#include "core/send/line_ending.h"
#include "core/send/line_pacer.h"
#include "core/send/period_field.h"
#include "core/send/send_area_text.h"
#include "core/send/send_mark.h"
#include "core/steady_clock.h"
#include "session/session.h"
#include "ui/controls/check_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/widget_factory.h"
#include "ui/platform/guard.h"
#include "ui/send/send_line_by_line.h"
#include "ui/send/send_menu.h"
#include "ui/window/colors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <stdexcept>

namespace {

// Timer2's period whenever no auto-send or file send sets another one.
constexpr int kResetPeriodMs = 1000;
// A file send takes one position per millisecond.
constexpr int kFileStepMs = 1;
// A running file send tells its progress this often at most: a few times a second.
constexpr qint64 kProgressEveryMs = 250;

[[noreturn]] void throwNotAnInteger(const QString& text) {
    throw std::runtime_error(notAnIntegerMessage(text).toStdString());
}

// The most a file send takes: at one byte a millisecond, 1 MiB is about 17 minutes of sending.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

[[noreturn]] void throwCannotOpen(const QString& name, const QString& why = QString()) {
    const QString message =
        QCoreApplication::translate("SendPanel", "Cannot open file %1").arg(name);
    throw std::runtime_error(
        (why.isEmpty() ? message : message + QStringLiteral(": ") + why).toStdString());
}

// The whole content of a file, or the file error when it cannot be opened or read. Only a
// regular file is read: a FIFO would block the window until a writer comes, and a device such
// as /dev/zero never ends. A file larger than a send can take is refused before it is read.
QByteArray readWholeFile(const QString& name) {
    const QFileInfo info(name);
    if (info.exists() && !info.isFile())
        throwCannotOpen(name, QCoreApplication::translate("SendPanel", "not a regular file"));
    const QString tooLarge =
        QCoreApplication::translate("SendPanel", "larger than %1 bytes, the most a file send takes")
            .arg(kMaxFileBytes);
    if (info.size() > kMaxFileBytes)
        throwCannotOpen(name, tooLarge);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throwCannotOpen(name);
    // Read one byte past the limit: a file that grows meanwhile, or one whose size the system
    // does not tell, is refused all the same.
    QByteArray content = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throwCannotOpen(name);
    if (content.size() > kMaxFileBytes)
        throwCannotOpen(name, tooLarge);
    return content;
}

} // namespace

SendPanel::SendPanel(Session& session, Platform& platform, QWidget* parent)
    : QWidget(parent), m_session(session), m_platform(platform), m_menu(new SendMenu(this)),
      m_timer(kResetPeriodMs, false, this), m_nowMs(steadyClock()) {
    setObjectName("SendArea");
    m_timer.setObjectName("Timer2");
    m_openDialog.filter = "Text Files(*.txt)|*.txt";
    buildControls();
    connectEvents();
}

SendPanel::~SendPanel() = default;

void SendPanel::buildControls() {
    auto* panel6 = placeWidget(new Panel(Colors::kSkyBlue, Panel::Bevel::Raised, this), "Panel6", 1,
                               1, 168, 75);
    m_clear = makeButton(panel6, "S_Clear", {}, 8, 5, 73, 25);
    m_caption = makeCaptionPlate(panel6, "Panel8", "Label7", {}, 117, 3);
    m_autoSend = placeWidget(new CheckBox({}, panel6), "Auto_Send", 8, 33, 81, 17);
    m_periodLabel = makeLabel(panel6, "Label8", {}, 6, 57);
    m_period = placeWidget(new LineEdit(panel6), "AutoSend_Time", 35, 52, 46, 21);
    m_period->setText("AutoSend_Time");
    m_unitLabel = makeLabel(panel6, "Label9", {}, 84, 57);
    m_sendButton = makeButton(panel6, "Send_Button", {}, 117, 31, 49, 41);
    m_sendBox = placeWidget(new Memo(this), "Send_Box", 169, 1, 517, 75);
    m_sendBox->setPlainText("Send_Box");
    m_sendBox->setContextMenuPolicy(Qt::CustomContextMenu);
    m_sendButton->setContextMenuPolicy(Qt::CustomContextMenu);
    retranslate();
}

bool SendPanel::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QWidget::event(event);
}

void SendPanel::retranslate() {
    m_clear->setText(tr("清空发送区"));
    m_caption->setText(tr("发送区:"));
    m_autoSend->setText(tr("自动发送"));
    // The period field covers the label's trailing spaces.
    m_periodLabel->setText(tr("周期:         "));
    m_periodLabel->adjustSize();
    m_period->setAccessibleName(tr("周期 毫秒"));
    m_unitLabel->setText(tr("毫秒   "));
    m_unitLabel->adjustSize();
    m_sendButton->setText(tr("发送"));
    m_sendButton->setToolTip(tr("在发送区按 Ctrl+Enter 同样发送 (Enter 换行)\n"
                                "Ctrl+↑ / Ctrl+↓: 调出历史记录\n"
                                "右键菜单: 行尾、十六进制发送、校验、历史记录、快捷发送"));
    m_sendBox->setAccessibleName(tr("发送区"));
    showSendMark();
}

void SendPanel::showSendMark() {
    const SendMark mark = sendMark(m_menu->hexSend(), m_menu->checksum(), m_menu->lineEnding());
    QString tip = tr("右键菜单: 行尾、十六进制发送、校验、历史记录、快捷发送") + u'\n' +
                  tr("Ctrl+Enter 发送, Ctrl+↑ / Ctrl+↓ 历史记录");
    if (!mark.words.isEmpty())
        tip += QStringLiteral("\n\n") + mark.words;
    m_sendBox->setToolTip(tip);
    emit sendMarkChanged(mark.mark, mark.words);
}

void SendPanel::connectEvents() {
    connectGuarded(m_platform, m_sendButton, &QPushButton::clicked, this,
                   &SendPanel::onSendClicked);
    connectGuarded(m_platform, m_autoSend, &CheckBox::clickEvent, this,
                   &SendPanel::onAutoSendClicked);
    connectGuarded(m_platform, m_period, &LineEdit::changed, this, &SendPanel::onPeriodChanged);
    connectGuarded(m_platform, &m_timer, &Timer::tick, this, &SendPanel::onTimerTick);
    connectGuarded(m_platform, m_sendBox, &Memo::changed, this, &SendPanel::onSendAreaChanged);
    connectGuarded(m_platform, m_clear, &QPushButton::clicked, this, &SendPanel::onClearClicked);
    m_sendBox->installEventFilter(this);
    // The area's menu keeps the edit entries (cut, copy, paste) and adds the send entries; the
    // area reports positions in its viewport.
    connect(
        m_sendBox, &Memo::customContextMenuRequested, this,
        [this](const QPoint& pos) {
            showMenu(m_sendBox->createStandardContextMenu(),
                     m_sendBox->viewport()->mapToGlobal(pos));
        });
    connect(m_sendButton, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                showMenu(new QMenu(m_sendButton), m_sendButton->mapToGlobal(pos));
            });
    connect(m_menu, &SendMenu::quickSendRequested, this, &SendPanel::quickSendRequested);
    connect(m_menu, &SendMenu::scriptRequested, this, &SendPanel::scriptRequested);
    connect(m_menu, &SendMenu::transferRequested, this, &SendPanel::transferRequested);
    connect(m_menu, &SendMenu::checksumChanged, this, &SendPanel::checksumChanged);
    connect(m_menu, &SendMenu::sendFormChanged, this, &SendPanel::showSendMark);
    connect(
        m_menu, &SendMenu::moreChecksumsRequested, this,
        [this] {
            runGuarded(
                m_platform,
                [this] {
                    const ChecksumSetting& current = m_menu->checksum();
                    if (std::optional<Checksum> chosen =
                            askForChecksum(m_platform, current.checksum))
                        m_menu->setChecksum({*chosen, current.turnedRound});
                });
        });
    connect(m_menu, &SendMenu::historyChosen, this,
            [this](const QString& text) { runGuarded(m_platform, [&] { putBack(text); }); });
    m_lineByLine = new SendLineByLine(m_session, m_platform, *this, this);
    m_menu->setLineByLine(m_lineByLine->isOn());
    connect(m_lineByLine, &SendLineByLine::changed, m_menu, &SendMenu::setLineByLine);
    connect(m_lineByLine, &SendLineByLine::bytesSent, this, &SendPanel::bytesSent);
    connectGuarded(m_platform, m_menu, &SendMenu::lineByLineRequested, m_lineByLine,
                   &SendLineByLine::edit);
    connect(&m_lineByLine->run(), &LineSend::progressed, this, [this] {
        if (!m_lineByLine->run().isRunning())
            m_fileLineByLine = false;
        showFileState();
    });
}

// The order is binding: setting the period field runs its change handler; emptying the area
// raises no change event.
void SendPanel::start() {
    emit fileStateChanged(m_sender.state());
    showSendMark();
    m_sendBox->clearSilently();
    m_period->setText(QString::number(1000));
}

void SendPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sendBox->setGeometry(169, 1, width() - 170, 75);
}

// Enter alone adds a line as in any edit; with Ctrl it never does.
bool SendPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_sendBox || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // As a click: nothing while the button is off (a file is loaded).
        if (m_sendButton->isEnabled())
            m_sendButton->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        runGuarded(m_platform, [this, older = key->key() == Qt::Key_Up] { recall(older); });
        return true;
    default:
        return false;
    }
}

void SendPanel::setClock(SteadyClock nowMs) {
    m_nowMs = std::move(nowMs);
}

// Called by the status strip's buttons, outside the guards of this panel's own events.
void SendPanel::openFile() {
    runGuarded(
        m_platform, [this] { loadChosenFile(); });
}

void SendPanel::startOrStopFileSend() {
    runGuarded(
        m_platform, [this] { toggleFileSend(); });
}

void SendPanel::setTransferRunning(bool running) {
    m_transferRunning = running;
    const bool fileMode = m_sender.state() != FileSender::State::Idle;
    m_sendButton->setEnabled(!running && !fileMode);
    m_autoSend->setEnabled(!running && !fileMode);
}

qsizetype SendPanel::sendWholeArea() {
    if (!m_session.wanted() || m_transferRunning)
        return 0;
    // Hex send writes its line breaks itself: no line ending follows the checksum.
    const QByteArrayView ending = m_menu->hexSend() ? QByteArrayView() : m_menu->lineEnding().bytes;
    std::optional<QByteArray> bytes =
        m_menu->hexSend()
            ? hexBytes()
            : withLineEnding(sendAreaBytes(m_sendBox->text(), m_session.textEncoding()), ending);
    if (bytes)
        bytes = withChosenChecksum(*bytes, ending);
    if (!bytes || bytes->isEmpty())
        return 0;
    m_session.write(*bytes);
    emit bytesSent(bytes->size());
    return bytes->size();
}

bool SendPanel::sendLineByLine(const QString& text) {
    if (!m_session.wanted())
        return false;
    const QByteArrayView ending = m_menu->lineEnding().bytes;
    QList<LinePacer::Line> lines = pacedLines(text, m_session.textEncoding(), ending);
    if (lines.isEmpty())
        return false;
    // Each line is a send of its own: the checksum goes before its ending.
    for (LinePacer::Line& line : lines)
        line.bytes = withChosenChecksum(line.bytes, ending);
    m_lineByLine->start(std::move(lines));
    return true;
}

const ChecksumSetting& SendPanel::checksum() const {
    return m_menu->checksum();
}

QByteArray SendPanel::withChosenChecksum(const QByteArray& sendBytes,
                                         QByteArrayView lineEnding) const {
    const ChecksumSetting& chosen = m_menu->checksum();
    return withChecksum(sendBytes, lineEnding, chosen.checksum, chosen.turnedRound);
}

std::optional<QByteArray> SendPanel::hexBytes() {
    const HexVerdict verdict = parseHexText(m_sendBox->text());
    if (verdict.valid)
        return verdict.bytes;
    m_autoSend->setChecked(false); // runs onAutoSendClicked, which stops Timer2
    m_platform.messageBox(hexErrorMessage(verdict), hexErrorCaption());
    return std::nullopt;
}

void SendPanel::onSendClicked() {
    const QString text = m_sendBox->text();
    const bool sent =
        m_lineByLine->isOn() && !m_menu->hexSend() ? sendLineByLine(text) : sendWholeArea() > 0;
    if (sent) {
        m_menu->addToHistory(text);
        m_recall.reset();
    }
}

void SendPanel::onAutoSendClicked() {
    if (!m_autoSend->isChecked()) {
        m_timer.setEnabled(false);
        return;
    }
    m_tickFailures.forget();
    // The timer starts before the period is read: a field the conversion refuses leaves it
    // running at its previous period.
    m_timer.setEnabled(true);
    const QString text = m_period->text();
    const std::optional<int32_t> period = toInt32(text);
    if (!period)
        throwNotAnInteger(text);
    m_timer.setInterval(*period);
}

void SendPanel::onPeriodChanged() {
    const QString text = m_period->text();
    const PeriodCheck check = checkPeriodText(text);
    switch (check.verdict) {
    case PeriodVerdict::NotADigit:
        m_platform.messageBox(tr("请输入数字!"), tr("输入错误"));
        m_period->setText(QString::number(kResetPeriodMs)); // runs this handler again
        return;
    case PeriodVerdict::OutOfRange:
        m_platform.messageBox(tr("定时范围:1~65535(ms)"), tr("数据溢出"));
        m_period->setText(QString::number(kResetPeriodMs));
        return;
    case PeriodVerdict::NotAnInteger:
        throwNotAnInteger(text); // the field keeps its text, the period stays
    case PeriodVerdict::Accepted:
        m_timer.setInterval(check.period);
        if (m_sender.state() == FileSender::State::Sending) {
            m_sender.restartPace(m_nowMs(), check.period);
            showFileProgress(true); // the time left follows the new pace
        }
        return;
    }
}

void SendPanel::onTimerTick() {
    const bool fileSending = m_sender.state() == FileSender::State::Sending;
    if (fileSending && !m_session.wanted()) {
        // A paused file send owes nothing for the time it waits for the port.
        m_sender.restartPace(m_nowMs(), m_timer.interval());
    }
    try {
        const bool handedOver =
            fileSending && m_session.wanted() ? takeOwedFileSteps() : sendWholeArea() > 0;
        if (handedOver)
            m_tickFailures.forget(); // sending works again: the next failure is news
    } catch (const SerialError& e) {
        // A failure that repeats on every tick is shown once; the timer ticks on. The positions
        // it kept from being taken are not owed later in one burst.
        if (m_sender.state() == FileSender::State::Sending)
            m_sender.restartPace(m_nowMs(), m_timer.interval());
        if (m_tickFailures.shouldShow(QString::fromUtf8(e.what())))
            throw;
    }
}

bool SendPanel::takeOwedFileSteps() {
    bool handedOver = false;
    for (qint64 owed = m_sender.owed(m_nowMs());
         owed > 0 && m_sender.state() == FileSender::State::Sending; --owed) {
        const FileSender::Step step = m_sender.takeStep();
        switch (step.kind) {
        case FileSender::Step::Kind::Send:
            m_session.write(QByteArrayView(&step.byte, 1));
            emit bytesSent(1);
            handedOver = true;
            break;
        case FileSender::Step::Kind::Skip:
            break; // a line break uses up its tick and is never sent
        case FileSender::Step::Kind::End:
            // The send is over; the file stays loaded and the next start begins at 1.
            m_timer.setEnabled(false);
            m_timer.setInterval(kResetPeriodMs);
            showFileState();
            break;
        }
    }
    showFileProgress(false);
    return handedOver;
}

void SendPanel::loadChosenFile() {
    if (!m_platform.executeOpenDialog(m_openDialog))
        return;
    // Read before anything changes: a file that cannot be read leaves every control as it was.
    const QByteArray bytes = withCrLfLineBreaks(readWholeFile(m_openDialog.fileName));
    // Out of file mode first, so the change event of the new text finds no file to cancel; the
    // file is held only once the controls are set for it.
    m_sender.cancel();
    showFileState();
    m_sendBox->setText(shownSendAreaText(bytes, m_session.textEncoding()));
    m_sendButton->setEnabled(false);
    m_autoSend->setChecked(false); // runs onAutoSendClicked when it was checked
    m_autoSend->setEnabled(false);
    m_timer.setEnabled(false);
    m_timer.setInterval(kResetPeriodMs);
    m_sender.load(bytes);
    showFileState();
}

void SendPanel::toggleFileSend() {
    switch (m_sender.state()) {
    case FileSender::State::Idle:
        return; // no file: the button is disabled
    case FileSender::State::Sending:
        m_timer.setInterval(kResetPeriodMs);
        m_timer.setEnabled(false);
        m_sender.stop();
        break;
    case FileSender::State::Loaded:
        // Line by line, the loaded text goes out as the send area's would; pressed again while
        // it runs, the button ends it.
        if (m_lineByLine->isOn() && !m_menu->hexSend()) {
            if (m_fileLineByLine) {
                m_lineByLine->run().stop();
                return;
            }
            m_fileLineByLine =
                sendLineByLine(shownSendAreaText(m_sender.bytes(), m_session.textEncoding()));
            showFileState();
            return;
        }
        // With an ending or hex chosen, every byte of that form of the text is sent; without,
        // the loaded text's line breaks use up their positions unsent.
        if (m_menu->hexSend()) {
            const std::optional<QByteArray> bytes = hexBytes();
            if (!bytes)
                return;
            m_sender.startAs(m_nowMs(), kFileStepMs, *bytes);
        } else if (const QByteArrayView ending = m_menu->lineEnding().bytes; !ending.isEmpty()) {
            m_sender.startAs(m_nowMs(), kFileStepMs, withLineEnding(m_sender.bytes(), ending));
        } else {
            m_sender.start(m_nowMs(), kFileStepMs);
        }
        m_tickFailures.forget();
        m_timer.setInterval(kFileStepMs);
        m_timer.setEnabled(true);
        break;
    }
    showFileState();
    showFileProgress(true);
}

void SendPanel::onSendAreaChanged() {
    if (!m_recalling)
        m_recall.reset();
    cancelFileMode();
}

void SendPanel::onClearClicked() {
    cancelFileMode();
    m_sendBox->clearSilently();
}

void SendPanel::cancelFileMode() {
    if (m_sender.state() == FileSender::State::Idle)
        return; // no file loaded
    m_sendButton->setEnabled(true);
    m_autoSend->setEnabled(true);
    m_timer.setInterval(kResetPeriodMs);
    m_timer.setEnabled(false);
    m_sender.cancel();
    if (m_fileLineByLine)
        m_lineByLine->run().stop();
    showFileState();
    m_sendBox->clearSilently();
}

FileSender::State SendPanel::fileState() const {
    // A file sent line by line is sending while its run lasts.
    if (m_fileLineByLine && m_lineByLine->run().isRunning())
        return FileSender::State::Sending;
    return m_sender.state();
}

void SendPanel::showFileState() {
    if (fileState() == m_shownFileState)
        return;
    m_shownFileState = fileState();
    emit fileStateChanged(m_shownFileState);
}

void SendPanel::showFileProgress(bool now) {
    if (m_sender.state() != FileSender::State::Sending)
        return;
    const qint64 nowMs = m_nowMs();
    if (!now && nowMs - m_progressShownMs < kProgressEveryMs)
        return;
    m_progressShownMs = nowMs;
    emit fileProgressChanged(m_sender.progress());
}

void SendPanel::setScriptRunning(bool running) {
    m_menu->setScriptRunning(running);
}

void SendPanel::chooseLineEnding(QStringView key) {
    m_menu->chooseLineEnding(key);
}

const LineEnding& SendPanel::lineEnding() const {
    return m_menu->lineEnding();
}

void SendPanel::showMenu(QMenu* menu, const QPoint& globalPos) {
    if (!menu->isEmpty())
        menu->addSeparator();
    m_menu->fill(*menu, fileState() == FileSender::State::Sending);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void SendPanel::putBack(const QString& text) {
    cancelFileMode(); // the file goes as it would for any change of the area
    m_sendBox->setText(text);
    m_sendBox->moveCursor(QTextCursor::End);
    m_sendBox->setFocus();
}

void SendPanel::recall(bool older) {
    const QStringList& history = m_menu->history();
    const std::optional<QString> text =
        older ? m_recall.older(history, m_sendBox->text()) : m_recall.newer(history);
    if (!text)
        return;
    const QScopedValueRollback recalling(m_recalling, true);
    putBack(*text);
}
