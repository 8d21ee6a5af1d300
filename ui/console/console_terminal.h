// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/received_text.h"
#include "ui/console/console_frame.h"
#include "ui/console/console_key_encoder.h"
#include "ui/console/console_screen.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

// The console's screen with its engine on a thread of its own: received bytes are decoded and
// fed to libvterm there, so that a flood draws beside the window's own work instead of taking
// turns with it. The screen and the engine are only touched under one lock, held for a slice
// of input at a time; the view draws from a ConsoleFrame taken under it. A short read taken
// while the engine is idle and nothing more waits (a shell's echo, a prompt, a query) is drawn
// at once on the caller's thread, so that it needs no hop between threads; the engine's answers
// reach the board in the order it gave them either way. The backlog of the engine's thread is
// bounded: take() waits for room once kBacklogBytes are queued, which holds the session back
// as a console on the window's thread would.
//
// The reads below first wait until everything taken so far is on the screen, so that what
// they give is what was received (a selection's text, the text saved, tests). They and every
// other call are for the thread the terminal lives on; the signals are raised there too.
class ConsoleTerminal : public QObject, public ConsoleKeyEncoder {
    Q_OBJECT
  public:
    static constexpr qsizetype kBacklogBytes = 256 * 1024;
    static constexpr qsizetype kSliceBytes = 16 * 1024;
    // The most bytes drawn at once on the caller's thread.
    static constexpr qsizetype kAtOnceBytes = 4096;

    explicit ConsoleTerminal(int rows = 24, int columns = 80, QObject* parent = nullptr);
    ~ConsoleTerminal() override;

    // Received bytes, read in the encoding last set; moreWaiting: more bytes are about to
    // follow (the session still holds some), so the engine's thread takes these.
    void take(const QByteArray& bytes, bool moreWaiting);
    void setEncoding(TextEncoding encoding);
    // Text already decoded (what local echo shows), in order with the bytes taken.
    void feed(const QString& text);
    // Returns once everything taken so far is on the screen.
    void settle() const;
    // Bytes taken and not yet drawn by the engine's thread.
    [[nodiscard]] qsizetype backlogBytes() const;

    [[nodiscard]] int rows() const;
    [[nodiscard]] int columns() const;
    [[nodiscard]] int scrollbackLines() const;
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] qint64 droppedLines() const;
    [[nodiscard]] QVector<ConsoleCell> line(int number) const;
    [[nodiscard]] ConsoleCell cell(int row, int column) const;
    [[nodiscard]] QString lineText(int number) const;
    [[nodiscard]] QString rowText(int row) const;
    [[nodiscard]] QString text(QPoint from, QPoint to) const;
    [[nodiscard]] QString screenText() const;
    [[nodiscard]] QString allText() const;
    [[nodiscard]] QPoint cursor() const;
    [[nodiscard]] bool cursorVisible() const;
    [[nodiscard]] bool altScreen() const;

    // At once, between two slices of what the engine's thread is drawing.
    void resize(int rows, int columns);
    void reset();
    void clear();
    [[nodiscard]] QByteArray keyBytes(int vtermKey, int vtermModifiers) override;
    [[nodiscard]] QByteArray pasteStart() override;
    [[nodiscard]] QByteArray pasteEnd() override;

    // The screen as it stands, without waiting for the engine, for a view scrolled back by
    // scrollBack lines when linesSeen lines had been numbered: a view scrolled away keeps the
    // same lines in view while the scrollback holds them.
    [[nodiscard]] ConsoleFrame frame(qint64 linesSeen, int scrollBack) const;

  signals:
    // As ConsoleScreen's, raised on the terminal's thread after the input that caused them.
    void changed();
    void bell();
    void answer(const QByteArray& bytes);

  private:
    // One step of input, in order: bytes to decode, decoded text, or a change of encoding.
    struct Input {
        QByteArray bytes;
        QString text;
        std::optional<TextEncoding> encoding;
    };

    void submit(Input input, bool moreWaiting);
    // Decodes and draws; only the one who set m_busy calls it.
    void apply(const Input& input);
    void runEngine();
    // On the terminal's thread: raises what the engine did since the last time.
    void deliver();
    void postDelivery();
    template <typename Read> auto read(Read reading) const {
        settle();
        const std::lock_guard hold(m_screenLock);
        return reading(m_screen);
    }

    mutable std::mutex m_screenLock;
    ConsoleScreen m_screen;
    // Under m_screenLock: what the screen raised, for deliver().
    QByteArray m_answers;
    bool m_rang = false;
    bool m_changed = false;
    // Used by whoever holds m_busy.
    ReceivedText m_decoder;

    mutable std::mutex m_queueLock;
    mutable std::condition_variable m_queueChanged;
    std::deque<Input> m_queue;
    qsizetype m_queuedBytes = 0;
    // The input is being drawn (by the engine's thread, or at once by take()).
    bool m_busy = false;
    bool m_stopping = false;
    std::atomic<bool> m_deliveryPosted{false};
    std::thread m_engine;
};
