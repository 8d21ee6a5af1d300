// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "core/receive/chunk_timing.h"
#include "core/receive/received_chunk.h"
#include "core/received_text.h"
#include "serial/serial_port.h"
#include "session/port_reader.h"
#include "session/receive_buffer.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>

// One serial port and everything that belongs to it below the window: the port, whether the
// user wants it open, reconnecting once a device that went away is back, the port number and
// line settings in use, the text encoding, and the reading. Each of these has its one owner
// here; the window's areas and the exchanges (session/exchange.h) ask it.
//
// Receiving. A reader on a thread of its own takes what arrives at the open port into a
// bounded buffer (kBufferBytes), each chunk timed as it is taken, so that a window that is
// busy for a while neither loses bytes nor holds the sender back. When the buffer is full the
// reader stops taking until there is room (the device is then held back, or drops, as without
// the buffer) and bufferFilled() is raised, once for each open of the port (a buffer that
// fills once will fill again while the flood lasts). On the window's thread the session hands the
// chunks to its listeners:
//
//  - rawReceived(chunk): every byte once, in order, with its arrival (time, frame start after
//    silence), raised on the window's thread, in passes of a few milliseconds so the window
//    stays responsive. The chunk's bytes are shared between listeners, not copied. A slot
//    must not throw (catch and show what fails) and must not block for long. The listeners
//    that keep the raw bytes (the capture) hear this one.
//  - received(chunk): the same chunks, unless a claim holds the input (below): what the
//    display and every other reader of the conversation hear.
//  - textReceived(text): each chunk of received() read as text in the session's encoding,
//    decoded once for every reader, and only while a reader asks for it
//    (setTextReader(reader, true)). A character split between chunks is read whole.
//  - A claim: an exchange that needs the input alone for a while (a file transfer's
//    handshake) claims it; until it releases it, each chunk goes to the claimant instead of
//    received() and textReceived(). rawReceived() and announced() go on as before. A chunk
//    is handed to exactly one side, in order: a claim or release made while a chunk is being
//    handed on holds from the next chunk. A claim counts as demand.
//  - Chunks are handed on only while at least one listener needs them: a listener says so
//    with setDemand(listener, true) and withdraws with setDemand(listener, false) (or by
//    being destroyed). With no demand the bytes wait in the buffer, bounded, and are handed
//    on, oldest first, once a listener needs them again. A listener that only watches (a
//    plot that is closed, a sequence that waits for nothing) asks nothing and still hears
//    every chunk that others made the session hand on.
//  - announced(): one for every chunk the reader took, however many bytes it holds, also
//    while nothing is handed on (the receive counter counts these).
//  - inputWaiting(): a pass found bytes waiting, before it hands any on.
//  - readFailed(error): a read failed and may work again; in order with the chunks.
//  - waitForBytes(ms): for a listener that needs the next bytes now (the partner of a lead
//    byte): waits up to ms for more, longer while the port already holds bytes the reader is
//    about to take.
//
// Closing the port (and the reopen of a stopped display) discards what the listeners have not
// taken, as closing a port discards what it received.
class Session : public QObject {
    Q_OBJECT
  public:
    static constexpr qsizetype kBufferBytes = 16 * 1024 * 1024;

    explicit Session(SerialPort& port, QObject* parent = nullptr);
    ~Session() override;

    // The port.
    [[nodiscard]] int portNumber() const { return m_portNumber; }
    void setPortNumber(int port) { m_portNumber = port; }
    // The line settings last accepted, which every open uses.
    [[nodiscard]] const LineSettings& lineSettings() const { return m_settings; }
    void setLineSettings(const LineSettings& settings);
    // Whether the device of the port number keeps these settings; throws naming the refusal.
    void checkSettings(const LineSettings& settings);
    // Opens the port with the settings in use and starts reading; throws when it cannot.
    void open();
    // Stops reading and closes the port.
    void close();
    // Closes and opens the same device with the same settings again.
    void reopen();
    [[nodiscard]] bool isOpen() const { return m_port.isOpen(); }
    // Writes to the port; sent() tells what was written.
    void write(QByteArrayView bytes);
    void setLineControls(const LineControls& controls) { m_port.setLineControls(controls); }
    [[nodiscard]] LineControls lineControls() const { return m_port.lineControls(); }
    void sendBreak() { m_port.sendBreak(); }
    [[nodiscard]] ModemLines modemLines() { return m_port.modemLines(); }

    // Whether the user wants the port open.
    [[nodiscard]] bool wanted() const { return m_wanted; }
    void setWanted(bool wanted);
    // Whether a device that went away is reopened once it is back.
    [[nodiscard]] bool reconnects() const { return m_reconnect; }
    void setReconnect(bool on);
    // Ends a wait for a device that went away (the user chose a port or opened it).
    void stopWaiting();

    // The encoding received bytes are read in and text is sent in, GB unless changed: one
    // for the port, whichever area or exchange reads or writes its text.
    [[nodiscard]] TextEncoding textEncoding() const { return m_encoding; }
    void setTextEncoding(TextEncoding encoding);

    // Receiving (see above).
    void setDemand(QObject* listener, bool needed);
    [[nodiscard]] bool demanded() const { return !m_demand.isEmpty() || m_claimant; }
    void setTextReader(QObject* reader, bool reads);
    // Takes the input for the claimant, whose take() hears each chunk from now on; false
    // while another holds it. The claimant's end releases it.
    [[nodiscard]] bool claim(QObject* claimant, std::function<void(const ReceivedChunk&)> take);
    void release(QObject* claimant);
    [[nodiscard]] bool isClaimed() const { return m_claimant != nullptr; }
    [[nodiscard]] bool waitForBytes(int ms);
    // Bytes taken from the port that no listener has taken yet.
    [[nodiscard]] qsizetype bytesWaiting() const { return m_buffer.bytes(); }
    // The silence that starts a new frame, in milliseconds; 0 turns frames off.
    void setFrameGapMs(int ms) { m_frameGapMs.store(ms); }
    // The clock that times chunks (milliseconds since the epoch); called on the reader's thread.
    void setClock(ChunkTiming::Clock clock);
    // The same in microseconds since the epoch.
    void setMicrosecondClock(ChunkTiming::Clock clock);
    // How many bytes the buffer holds at most (kBufferBytes unless changed).
    void setBufferBytes(qsizetype bytes) { m_buffer.setCapacity(bytes); }
    // What hands the memory a flood freed back to the system (the allocator's trim unless
    // changed): called once a megabyte or more has passed and the input went quiet, or at once
    // when the buffer drains after holding that much.
    void setGiveBack(std::function<void()> giveBack) { m_giveBack = std::move(giveBack); }

  public slots:
    // A pass: hands what waits on to the listeners for a few milliseconds. It runs by itself
    // while bytes wait; tests call it to take one step.
    void pass();

  signals:
    // Bytes written to the port, whoever wrote them (the send area, a file send, an exchange).
    void sent(const QByteArray& bytes);
    void rawReceived(const ReceivedChunk& chunk);
    void received(const ReceivedChunk& chunk);
    void textReceived(const QString& text);
    void textEncodingChanged(TextEncoding encoding);
    void announced();
    void inputWaiting();
    void readFailed(const SerialError& error);
    void bufferFilled();
    // Once after bufferFilled(): the buffer has emptied (the listeners took what it held, or a
    // close dropped it), and reading goes on.
    void bufferDrained();
    // The port failed on its own (the device went away) and was closed; raised once.
    void failed(const SerialError& error);
    // A device on another host did not take a setting; the port stays open.
    void settingNotTaken(const SerialError& error);
    void wantedChanged(bool wanted);
    // Other line settings were accepted; the next open uses them.
    void lineSettingsChanged(const LineSettings& settings);
    // Waiting for a device that went away began or ended.
    void deviceWaitChanged(bool waiting);
    // The device that went away is back and the port open again.
    void reconnected();
    // The port was opened (also again with other settings, or on reconnecting), or closed
    // (also on its own failure, before failed()).
    void opened();
    void closed();

  private:
    void startReading();
    void stopReading();
    // On the window's thread: the reader took chunks.
    void onArrived();
    void onPortFailed(const SerialError& error);
    void tryReconnect();
    // Forgets a listener once it is destroyed.
    void watch(QObject* listener);
    // Hands a chunk to the claimant, or to the listeners of received() and textReceived().
    void handOn(const ReceivedChunk& chunk);
    void giveBackMemory();

    SerialPort& m_port;
    int m_portNumber = 1;
    LineSettings m_settings;
    bool m_wanted = true;
    bool m_reconnect = false;
    QTimer m_reconnectCheck; // runs only while waiting for the device

    ReceiveBuffer m_buffer{kBufferBytes};
    PortReader m_reader;
    // Reader's chunks not announced yet; the reader posts one call when this leaves 0.
    std::atomic<int> m_unannounced{0};
    // Counts readings started and stopped, so that news from a stopped reader is ignored.
    std::atomic<int> m_generation{0};
    std::mutex m_timingLock;
    ChunkTiming m_timing;
    std::atomic<int> m_frameGapMs{0};
    // The listeners that need chunks now, those that read text, and those whose end is
    // watched.
    QSet<QObject*> m_demand;
    QSet<QObject*> m_textReaders;
    QSet<QObject*> m_watched;
    TextEncoding m_encoding = TextEncoding::Gb;
    ReceivedText m_text;
    QPointer<QObject> m_claimant;
    std::function<void(const ReceivedChunk&)> m_claimTake;
    // bufferFilled() was raised for this open of the port.
    std::atomic<bool> m_fullNoticed{false};
    // bufferFilled() was raised on the window's thread and bufferDrained() has not followed.
    bool m_fullTold = false;
    QTimer m_tick{this};   // a pass every millisecond while bytes wait ("Timer1")
    QTimer m_prompt{this}; // a pass at once after the reader took bytes
    // Bytes handed on since memory was last given back, and the wait for the input's quiet
    // after a flood.
    qsizetype m_passedBytes = 0;
    QTimer m_floodOver{this};
    std::function<void()> m_giveBack;
};
