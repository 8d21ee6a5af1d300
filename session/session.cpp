// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session.h"

#include <QElapsedTimer>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A pass hands the window back to the event loop after this long, however fast bytes come.
constexpr qint64 kPassBudgetMs = 4;
// While bytes wait, a pass every millisecond.
constexpr int kTickMs = 1;
// How long a wait for bytes the port already holds may take the reader to bring them.
constexpr int kCatchUpMs = 1000;
// How often a device that went away is looked for.
constexpr int kReconnectCheckMs = 500;
// Once this much has passed, the memory its chunks took goes back to the system: when the
// buffer drains after holding it, or once the input stayed quiet for kFloodOverMs.
constexpr qsizetype kGiveBackBytes = 1024 * 1024;
constexpr int kFloodOverMs = 200;

// The allocator keeps what was freed for later allocations, and the reader's chunks come from
// an arena of its own thread: after a backlog of megabytes the process would keep them.
void giveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

Session::Session(SerialPort& port, QObject* parent)
    : QObject(parent), m_port(port),
      m_reader(m_buffer, {[this](bool backlog) {
                              const std::lock_guard lock(m_timingLock);
                              m_timing.setFrameGapMs(m_frameGapMs.load());
                              return m_timing.arrive(backlog);
                          },
                          [this] {
                              if (m_unannounced.fetch_add(1) == 0)
                                  QMetaObject::invokeMethod(this, &Session::onArrived,
                                                            Qt::QueuedConnection);
                          },
                          [this] {
                              if (!m_fullNoticed.exchange(true))
                                  QMetaObject::invokeMethod(
                                      this,
                                      [this] {
                                          m_fullTold = true;
                                          emit bufferFilled();
                                      },
                                      Qt::QueuedConnection);
                          },
                          [this](const SerialError& error) {
                              QMetaObject::invokeMethod(
                                  this,
                                  [this, error, generation = m_generation.load()] {
                                      if (generation == m_generation.load())
                                          onPortFailed(error);
                                  },
                                  Qt::QueuedConnection);
                          }}) {
    m_tick.setObjectName(QStringLiteral("Timer1"));
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(kTickMs);
    m_prompt.setSingleShot(true);
    m_prompt.setInterval(0);
    m_reconnectCheck.setInterval(kReconnectCheckMs);
    m_giveBack = giveBackFreedMemory;
    m_floodOver.setSingleShot(true);
    m_floodOver.setInterval(kFloodOverMs);
    // Bytes still waiting: their pass drains the buffer and starts the wait again.
    connect(&m_floodOver, &QTimer::timeout, this, [this] {
        if (m_buffer.isEmpty())
            giveBackMemory();
    });
    connect(&m_tick, &QTimer::timeout, this, [this] {
        // A pass the reader asked for is on its way: it takes the bytes, and the window gets
        // its turn between two passes.
        if (!m_prompt.isActive())
            pass();
    });
    connect(&m_prompt, &QTimer::timeout, this, &Session::pass);
    connect(&m_reconnectCheck, &QTimer::timeout, this, &Session::tryReconnect);
    connect(&m_port, &SerialPort::failed, this, &Session::onPortFailed);
    connect(&m_port, &SerialPort::settingNotTaken, this, &Session::settingNotTaken);
    // Passes run from the start until one finds nothing waiting.
    m_tick.start();
}

Session::~Session() {
    stopReading();
}

void Session::write(QByteArrayView bytes) {
    m_port.write(bytes);
    emit sent(bytes.toByteArray());
}

void Session::checkSettings(const LineSettings& settings) {
    m_port.checkSettings(m_portNumber, settings);
}

void Session::open() {
    m_port.open(m_portNumber, m_settings);
    if (!m_reader.isRunning())
        startReading();
    emit opened();
}

void Session::close() {
    stopReading();
    m_buffer.clear();
    m_port.close();
    emit closed();
}

void Session::reopen() {
    stopReading();
    m_buffer.clear();
    m_port.reopen();
    startReading();
    emit opened();
}

void Session::startReading() {
    ++m_generation;
    m_fullNoticed.store(false);
    {
        const std::lock_guard lock(m_timingLock);
        m_timing.markOpened();
    }
    m_reader.start(m_port.input());
}

// A report the reader queued before it stopped belongs to a reading that is over: the port may
// already have failed on its own, or been closed or opened again.
void Session::stopReading() {
    m_reader.stop();
    ++m_generation;
}

void Session::setWanted(bool wanted) {
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    emit wantedChanged(wanted);
}

void Session::setReconnect(bool on) {
    m_reconnect = on;
    if (!on)
        stopWaiting();
}

void Session::stopWaiting() {
    if (!m_reconnectCheck.isActive())
        return;
    m_reconnectCheck.stop();
    emit deviceWaitChanged(false);
}

// The port failed on its own, or its reader found the device gone: the port is closed, no
// longer wanted open, and the failure raised once.
void Session::onPortFailed(const SerialError& error) {
    stopReading();
    m_buffer.clear();
    m_port.close();
    emit closed();
    setWanted(false);
    if (m_reconnect) {
        m_reconnectCheck.start();
        emit deviceWaitChanged(true);
    }
    emit failed(error);
}

// The same device, with the same settings, once it is back; until then the attempt fails.
void Session::tryReconnect() {
    try {
        m_port.reopen();
    } catch (const SerialError&) {
        return;
    }
    m_reconnectCheck.stop();
    startReading();
    emit opened();
    setWanted(true);
    emit reconnected();
}

void Session::watch(QObject* listener) {
    if (m_watched.contains(listener))
        return;
    m_watched.insert(listener);
    connect(listener, &QObject::destroyed, this, [this, listener] {
        m_demand.remove(listener);
        m_textReaders.remove(listener);
        m_watched.remove(listener);
        // A claimant that ends releases its claim.
        if (!m_claimant && m_claimTake) {
            m_claimTake = nullptr;
            m_text.setEncoding(m_encoding);
        }
    });
}

void Session::setDemand(QObject* listener, bool needed) {
    if (!needed) {
        m_demand.remove(listener);
        return;
    }
    watch(listener);
    m_demand.insert(listener);
    if (!m_buffer.isEmpty() && !m_prompt.isActive())
        m_prompt.start();
}

void Session::setTextEncoding(TextEncoding encoding) {
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    m_text.setEncoding(encoding);
    emit textEncodingChanged(encoding);
}

// The first reader starts afresh: a character begun long before, for nobody, is not read.
void Session::setTextReader(QObject* reader, bool reads) {
    if (!reads) {
        m_textReaders.remove(reader);
        return;
    }
    watch(reader);
    if (m_textReaders.isEmpty())
        m_text.setEncoding(m_encoding);
    m_textReaders.insert(reader);
}

bool Session::claim(QObject* claimant, std::function<void(const ReceivedChunk&)> take) {
    if (m_claimant && m_claimant != claimant)
        return false;
    watch(claimant);
    m_claimant = claimant;
    m_claimTake = std::move(take);
    if (!m_buffer.isEmpty() && !m_prompt.isActive())
        m_prompt.start();
    return true;
}

// The text after the claim does not continue a character begun before it.
void Session::release(QObject* claimant) {
    if (!m_claimant || m_claimant != claimant)
        return;
    m_claimant = nullptr;
    m_claimTake = nullptr;
    m_text.setEncoding(m_encoding);
}

bool Session::waitForBytes(int ms) {
    if (!m_buffer.isEmpty())
        return true;
    if (!m_reader.isRunning())
        return false;
    const std::shared_ptr<PortInput> input = m_port.input();
    if (input && input->pending() > 0)
        return m_buffer.waitForEntry(kCatchUpMs);
    return m_buffer.waitForEntry(ms);
}

void Session::setLineSettings(const LineSettings& settings) {
    m_settings = settings;
    emit lineSettingsChanged(settings);
}

void Session::setClock(ChunkTiming::Clock clock) {
    const std::lock_guard lock(m_timingLock);
    m_timing = ChunkTiming(std::move(clock));
}

void Session::setMicrosecondClock(ChunkTiming::Clock clock) {
    const std::lock_guard lock(m_timingLock);
    m_timing = ChunkTiming::fromMicroseconds(std::move(clock));
}

void Session::onArrived() {
    for (int n = m_unannounced.exchange(0); n > 0; --n)
        emit announced();
    if (!m_tick.isActive())
        m_tick.start();
    if (!m_prompt.isActive())
        m_prompt.start();
}

void Session::pass() {
    if (m_buffer.isEmpty()) {
        // Nothing waits: rest until the reader takes bytes.
        m_tick.stop();
        if (m_buffer.takeMostHeld() >= kGiveBackBytes)
            giveBackMemory();
        else if (m_passedBytes >= kGiveBackBytes)
            m_floodOver.start(); // again at every drain while bytes keep coming
        if (m_fullTold) {
            m_fullTold = false;
            emit bufferDrained();
        }
        return;
    }
    if (!m_tick.isActive())
        m_tick.start();
    emit inputWaiting();
    QElapsedTimer spent;
    spent.start();
    while (demanded() && !spent.hasExpired(kPassBudgetMs)) {
        std::optional<ReceiveBuffer::Entry> entry = m_buffer.take();
        if (!entry)
            break;
        if (!entry->failure) {
            m_passedBytes += entry->chunk.bytes.size();
            handOn(entry->chunk);
        } else {
            emit readFailed(*entry->failure);
        }
    }
}

void Session::giveBackMemory() {
    m_floodOver.stop();
    m_passedBytes = 0;
    m_giveBack();
}

// The side is chosen before anyone hears the chunk, so that a claim or release made by a
// listener holds from the next one.
void Session::handOn(const ReceivedChunk& chunk) {
    // A copy: the claimant may release the claim while it takes the chunk.
    const std::function<void(const ReceivedChunk&)> take =
        m_claimant ? m_claimTake : std::function<void(const ReceivedChunk&)>();
    emit rawReceived(chunk);
    if (take) {
        take(chunk);
        return;
    }
    emit received(chunk);
    if (!m_textReaders.isEmpty())
        emit textReceived(m_text.decode(chunk.bytes));
}
