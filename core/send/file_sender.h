// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/file_pace.h"
#include "core/send/file_progress.h"

#include <QByteArray>

// A file loaded into the send area and sent one position per period. A position is one of the
// loaded bytes (line breaks made CR LF beforehand); CR and LF use up their position and are
// never sent. A send may instead take its positions from another form of the text (with a line
// ending, or read as hex), every byte of which is sent. The position is kept across a stop, a new
// load and a cancel, so a send goes on where the last one was left; only reaching the end sets it
// back to the first byte.
class FileSender {
  public:
    enum class State {
        Idle,    // no file: the send button is off
        Loaded,  // a file waits to be sent
        Sending, // positions are taken at the pace
    };

    // One position taken.
    struct Step {
        enum class Kind {
            Send, // byte is to be sent
            Skip, // a line break: nothing is sent
            End,  // past the end: the send is over, the position is back at the first byte
        };
        Kind kind = Kind::End;
        char byte = 0;
    };

    [[nodiscard]] State state() const { return m_state; }
    // Holds the bytes and is Loaded, from any state; the position stays.
    void load(const QByteArray& bytes);
    // Loaded to Sending: positions are owed one per period from nowMs.
    void start(qint64 nowMs, int periodMs);
    // As start, with the positions taken from these bytes, line breaks included.
    void startAs(qint64 nowMs, int periodMs, const QByteArray& outgoing);
    // Sending to Loaded; the position stays.
    void stop();
    // To Idle: the bytes are dropped, the position stays.
    void cancel();

    // Counts the pace afresh from nowMs, at a period that may be new: nothing is owed for the
    // time before (a pause, a failure, a new period).
    void restartPace(qint64 nowMs, int periodMs) { m_pace.restart(nowMs, periodMs); }
    // Positions owed at nowMs while Sending.
    [[nodiscard]] qint64 owed(qint64 nowMs) const;
    // Takes the position while Sending; an End leaves the sender Loaded.
    Step takeStep();

    // How far the running (or stopped) send has come through its positions, and the time the
    // rest takes at its pace.
    [[nodiscard]] FileProgress progress() const;

    // The 1-based position of the next byte to take.
    [[nodiscard]] qint64 position() const { return m_position; }
    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }

  private:
    void begin(qint64 nowMs, int periodMs, const QByteArray& outgoing, bool passesOverLineBreaks);

    State m_state = State::Idle;
    QByteArray m_bytes;
    // What the running send takes its positions from, and whether CR and LF are passed over.
    QByteArray m_outgoing;
    bool m_passesOverLineBreaks = true;
    qint64 m_position = 1;
    FilePace m_pace;
};
