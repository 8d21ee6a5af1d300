// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_terminal.h"

#include <algorithm>

// Turns received input into a drawn screen, on two threads. Bytes, decoded text and encoding
// changes become Input steps that submit() either draws at once or queues for runEngine(); both
// paths end in apply(), which decodes and feeds the screen slice by slice. What the screen raises
// meanwhile is gathered in members under m_screenLock, and deliver() hands it out on the
// terminal's thread. m_queueLock guards the queue, its byte count and m_busy; the two locks are
// never held together.
ConsoleTerminal::ConsoleTerminal(int rows, int columns, QObject* parent)
    : QObject(parent), m_screen(rows, columns) {
    // Raised under m_screenLock, on whichever thread draws.
    connect(
        &m_screen, &ConsoleScreen::changed, this, [this] { m_changed = true; },
        Qt::DirectConnection);
    // An automatic connection would queue these calls when the engine's thread draws, so they
    // would run later and outside the lock; direct ones are recorded before the slice ends.
    connect(
        &m_screen, &ConsoleScreen::bell, this, [this] { m_rang = true; }, Qt::DirectConnection);
    connect(
        &m_screen, &ConsoleScreen::answer, this,
        [this](const QByteArray& bytes) { m_answers += bytes; }, Qt::DirectConnection);
    // Started last, because runEngine() uses the queue, the screen and the connections made above.
    m_engine = std::thread([this] { runEngine(); });
}

// A batch the engine's thread has already picked up is drawn to its end before m_stopping is seen;
// steps still in the queue are dropped. The join has to come before the members go, since that
// thread uses them.
ConsoleTerminal::~ConsoleTerminal() {
    {
        const std::lock_guard hold(m_queueLock);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_engine.join();
}

void ConsoleTerminal::take(const QByteArray& bytes, bool moreWaiting) {
    if (!bytes.isEmpty())
        submit({bytes, {}, {}}, moreWaiting);
}

void ConsoleTerminal::setEncoding(TextEncoding encoding) {
    // Goes through the queue like the bytes, so bytes taken earlier are still decoded in the old
    // encoding.
    submit({{}, {}, encoding}, false);
}

void ConsoleTerminal::feed(const QString& text) {
    if (!text.isEmpty())
        submit({{}, text, {}}, false);
}

void ConsoleTerminal::submit(Input input, bool moreWaiting) {
    {
        std::unique_lock hold(m_queueLock);
        // An empty queue and a clear m_busy mean nothing earlier is undrawn, so order holds. 4096
        // bytes pass, 4097 are queued; decoded text counts as 0 bytes here. The engine's thread
        // wakes on the queue alone and doesn't check m_busy, so this path relies on submit() being
        // called from one thread.
        if (!moreWaiting && input.bytes.size() <= kAtOnceBytes && !m_busy && m_queue.empty()) {
            m_busy = true;
            hold.unlock();
            apply(input);
            hold.lock();
            m_busy = false;
            hold.unlock();
            m_queueChanged.notify_all();
            // Called with no lock held and m_busy cleared, so a slot may call the reads, which
            // settle first.
            deliver();
            return;
        }
        // The test looks at what is queued before this step, so the total can pass the limit:
        // 262143 queued bytes still admit a read of any size.
        m_queueChanged.wait(hold, [this] { return m_queuedBytes < kBacklogBytes; });
        m_queuedBytes += input.bytes.size();
        m_queue.push_back(std::move(input));
    }
    m_queueChanged.notify_all();
}

void ConsoleTerminal::settle() const {
    std::unique_lock hold(m_queueLock);
    // An empty queue isn't enough: runEngine() takes the whole batch out before drawing it.
    m_queueChanged.wait(hold, [this] { return m_queue.empty() && !m_busy; });
}

qsizetype ConsoleTerminal::backlogBytes() const {
    const std::lock_guard hold(m_queueLock);
    return m_queuedBytes;
}

void ConsoleTerminal::runEngine() {
    for (;;) {
        std::deque<Input> batch;
        {
            std::unique_lock hold(m_queueLock);
            m_queueChanged.wait(hold, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            // Emptying the queue and setting m_busy under one lock leaves no moment when settle()
            // could take undrawn input for done. m_queuedBytes stays as it is, so the batch counts
            // as backlog until each step is drawn.
            batch.swap(m_queue);
            m_busy = true;
        }
        for (const Input& input : batch) {
            apply(input);
            {
                const std::lock_guard hold(m_queueLock);
                m_queuedBytes -= input.bytes.size();
            }
            m_queueChanged.notify_all();
            postDelivery();
        }
        {
            const std::lock_guard hold(m_queueLock);
            m_busy = false;
        }
        m_queueChanged.notify_all();
    }
}

void ConsoleTerminal::apply(const Input& input) {
    if (input.encoding) {
        m_decoder.setEncoding(*input.encoding);
        return;
    }
    // Null text marks a step of bytes; feed() passes only non-empty text, which skips the decoder.
    const QByteArray utf8 =
        (input.text.isNull() ? m_decoder.decode(input.bytes) : input.text).toUtf8();
    const QByteArrayView all(utf8);
    // The lock is released between slices to let frame() or resize() in: 40000 bytes go as 16384,
    // 16384 and 7232. A cut can fall inside a character or control sequence, so the engine must
    // carry its state across calls.
    for (qsizetype at = 0; at < all.size(); at += kSliceBytes) {
        const std::lock_guard hold(m_screenLock);
        m_screen.feedUtf8(all.sliced(at, std::min(kSliceBytes, all.size() - at)));
    }
}

void ConsoleTerminal::postDelivery() {
    // Steps drawn before the terminal's thread gets round to deliver() share one posted call.
    if (!m_deliveryPosted.exchange(true))
        QMetaObject::invokeMethod(this, &ConsoleTerminal::deliver, Qt::QueuedConnection);
}

// Answers first, in the order given, then the bell and the change.
void ConsoleTerminal::deliver() {
    // Cleared before the results are taken: cleared afterwards, it could hide a result that
    // arrived in between, with no delivery posted for it.
    m_deliveryPosted = false;
    QByteArray answers;
    bool rang = false;
    bool changed = false;
    {
        const std::lock_guard hold(m_screenLock);
        // Taken under the lock but emitted after it, as slots that read the screen lock the same
        // non-recursive mutex.
        answers = std::exchange(m_answers, QByteArray());
        rang = std::exchange(m_rang, false);
        changed = std::exchange(m_changed, false);
    }
    if (!answers.isEmpty())
        emit answer(answers);
    if (rang)
        emit bell();
    if (changed)
        emit this->changed();
}

int ConsoleTerminal::rows() const {
    return read([](const ConsoleScreen& screen) { return screen.rows(); });
}

int ConsoleTerminal::columns() const {
    return read([](const ConsoleScreen& screen) { return screen.columns(); });
}

int ConsoleTerminal::scrollbackLines() const {
    return read([](const ConsoleScreen& screen) { return screen.scrollbackLines(); });
}

int ConsoleTerminal::lineCount() const {
    return read([](const ConsoleScreen& screen) { return screen.lineCount(); });
}

qint64 ConsoleTerminal::droppedLines() const {
    return read([](const ConsoleScreen& screen) { return screen.droppedLines(); });
}

QVector<ConsoleCell> ConsoleTerminal::line(int number) const {
    return read([number](const ConsoleScreen& screen) { return screen.line(number); });
}

ConsoleCell ConsoleTerminal::cell(int row, int column) const {
    return read([row, column](const ConsoleScreen& screen) { return screen.cell(row, column); });
}

QString ConsoleTerminal::lineText(int number) const {
    return read([number](const ConsoleScreen& screen) { return screen.lineText(number); });
}

QString ConsoleTerminal::rowText(int row) const {
    return read([row](const ConsoleScreen& screen) { return screen.rowText(row); });
}

QString ConsoleTerminal::text(QPoint from, QPoint to) const {
    return read([from, to](const ConsoleScreen& screen) { return screen.text(from, to); });
}

QString ConsoleTerminal::screenText() const {
    return read([](const ConsoleScreen& screen) { return screen.screenText(); });
}

QString ConsoleTerminal::allText() const {
    return read([](const ConsoleScreen& screen) { return screen.allText(); });
}

QPoint ConsoleTerminal::cursor() const {
    return read([](const ConsoleScreen& screen) { return screen.cursor(); });
}

bool ConsoleTerminal::cursorVisible() const {
    return read([](const ConsoleScreen& screen) { return screen.cursorVisible(); });
}

bool ConsoleTerminal::altScreen() const {
    return read([](const ConsoleScreen& screen) { return screen.altScreen(); });
}

void ConsoleTerminal::resize(int rows, int columns) {
    {
        const std::lock_guard hold(m_screenLock);
        // Doesn't settle first, so input still queued is drawn at the new size.
        m_screen.resize(rows, columns);
    }
    deliver();
}

void ConsoleTerminal::reset() {
    {
        const std::lock_guard hold(m_screenLock);
        m_screen.reset();
    }
    deliver();
}

void ConsoleTerminal::clear() {
    {
        const std::lock_guard hold(m_screenLock);
        m_screen.clear();
    }
    deliver();
}

QByteArray ConsoleTerminal::keyBytes(int vtermKey, int vtermModifiers) {
    const std::lock_guard hold(m_screenLock);
    return m_screen.keyBytes(vtermKey, vtermModifiers);
}

QByteArray ConsoleTerminal::pasteStart() {
    const std::lock_guard hold(m_screenLock);
    return m_screen.pasteStart();
}

QByteArray ConsoleTerminal::pasteEnd() {
    const std::lock_guard hold(m_screenLock);
    return m_screen.pasteEnd();
}

ConsoleFrame ConsoleTerminal::frame(qint64 linesSeen, int scrollBack) const {
    // One lock for the whole frame keeps its counts, cursor and cells from the same moment.
    const std::lock_guard hold(m_screenLock);
    ConsoleFrame frame;
    frame.rows = m_screen.rows();
    frame.columns = m_screen.columns();
    frame.scrollbackLines = m_screen.scrollbackLines();
    frame.droppedLines = m_screen.droppedLines();
    // If linesSeen was 500 and is now 520, a view 30 lines back moves to 50 and shows the same
    // text. A view at 0 stays at the bottom. The clamp covers lines since dropped or cleared.
    if (scrollBack > 0)
        scrollBack += int(frame.linesSeen() - linesSeen);
    frame.scrollBack = std::clamp(scrollBack, 0, frame.scrollbackLines);
    frame.cursor = m_screen.cursor();
    frame.cursorVisible = m_screen.cursorVisible();
    frame.screen.reserve(frame.rows);
    for (int row = 0; row < frame.rows; ++row)
        frame.screen.append(m_screen.line(frame.scrollbackLines + row));
    if (frame.scrollBack == 0) {
        frame.shown = frame.screen;
    } else {
        frame.shown.reserve(frame.rows);
        for (int row = 0; row < frame.rows; ++row)
            frame.shown.append(m_screen.line(frame.firstShown() + row));
    }
    return frame;
}
