// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// Two pseudo-terminal pairs joined at their masters, as two machines on one cable: a program
// on slave A talks to a program on slave B, each with a tty of its own. A thread per direction
// copies the bytes. Paced, each direction passes bytesPerSecond bytes a second as a UART does:
// a byte leaves only once its time on the line has passed, the line's time is not saved up
// while it is idle, and the relay holds at most kFifo bytes, so the rest waits in the kernel
// and pushes the writer back. With a mark, the relay notes when that byte sequence first
// went through in each direction.
class PtyRelay {
  public:
    enum Direction { AToB, BToA };
    static constexpr int kFifo = 16;

    explicit PtyRelay(int bytesPerSecond = 0, QByteArray mark = {})
        : m_byteNs(bytesPerSecond ? 1e9 / bytesPerSecond : 0), m_mark(std::move(mark)) {
        for (End& end : m_ends) {
            char name[256] = {};
            if (::openpty(&end.master, &end.slave, name, nullptr, nullptr) != 0)
                qFatal("openpty failed");
            // The relay keeps each slave open, so that the master never reads a hang-up
            // between the programs that use it; the line starts raw, as a serial port's.
            termios raw{};
            ::tcgetattr(end.slave, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(end.slave, TCSANOW, &raw);
            ::fcntl(end.master, F_SETFL, ::fcntl(end.master, F_GETFL) | O_NONBLOCK);
            ::fcntl(end.master, F_SETFD, FD_CLOEXEC);
            ::fcntl(end.slave, F_SETFD, FD_CLOEXEC);
            end.path = QString::fromLocal8Bit(name);
        }
        m_threads[AToB] = std::thread([this] { pump(AToB); });
        m_threads[BToA] = std::thread([this] { pump(BToA); });
    }
    ~PtyRelay() {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
        for (End& end : m_ends) {
            ::close(end.master);
            ::close(end.slave);
        }
    }
    PtyRelay(const PtyRelay&) = delete;
    PtyRelay& operator=(const PtyRelay&) = delete;

    [[nodiscard]] QString pathA() const { return m_ends[0].path; }
    [[nodiscard]] QString pathB() const { return m_ends[1].path; }
    // A slave's descriptor, to read its line settings: a program sets them up when it starts.
    [[nodiscard]] int slaveA() const { return m_ends[0].slave; }
    [[nodiscard]] int slaveB() const { return m_ends[1].slave; }
    // When the first byte in that direction was delivered (nowNs()), or -1.
    [[nodiscard]] qint64 firstNs(Direction direction) const { return m_first[direction]; }
    // When the mark was first delivered in that direction, or -1.
    [[nodiscard]] qint64 markNs(Direction direction) const { return m_marked[direction]; }

    static qint64 nowNs() {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

  private:
    struct End {
        int master = -1;
        int slave = -1;
        QString path;
    };
    struct Held {
        char byte;
        qint64 dueNs; // the end of its time on the line
    };

    void pump(Direction direction) {
        const int from = m_ends[direction == AToB ? 0 : 1].master;
        const int to = m_ends[direction == AToB ? 1 : 0].master;
        if (m_byteNs == 0)
            copy(direction, from, to);
        else
            pace(direction, from, to);
    }

    void copy(Direction direction, int from, int to) {
        char buffer[65536];
        while (!m_stop) {
            pollfd readable{from, POLLIN, 0};
            if (::poll(&readable, 1, 50) <= 0)
                continue;
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            if (got > 0)
                deliver(direction, to, buffer, got);
        }
    }

    void pace(Direction direction, int from, int to) {
        std::deque<Held> held;
        qint64 lineFreeNs = 0;
        char buffer[kFifo];
        while (!m_stop) {
            qint64 now = nowNs();
            qsizetype due = 0;
            while (due < qsizetype(held.size()) && held[size_t(due)].dueNs <= now)
                buffer[due] = held[size_t(due)].byte, ++due;
            if (due > 0) {
                deliver(direction, to, buffer, due);
                held.erase(held.begin(), held.begin() + due);
            }
            if (held.size() < size_t(kFifo)) {
                const ssize_t got = ::read(from, buffer, size_t(kFifo) - held.size());
                now = nowNs();
                for (ssize_t i = 0; i < got; ++i) {
                    lineFreeNs = std::max(lineFreeNs, now) + m_byteNs;
                    held.push_back({buffer[i], lineFreeNs});
                }
            }
            if (held.empty()) {
                pollfd readable{from, POLLIN, 0};
                ::poll(&readable, 1, 50);
                continue;
            }
            const qint64 wake = held.front().dueNs;
            const timespec until{time_t(wake / 1'000'000'000), long(wake % 1'000'000'000)};
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        }
    }

    // Every byte, waiting while the other side's queue is full.
    void deliver(Direction direction, int to, const char* bytes, qsizetype size) {
        qint64 expected = -1;
        m_first[direction].compare_exchange_strong(expected, nowNs());
        if (!m_mark.isEmpty() && m_marked[direction] < 0) {
            // The end of what went before, so that a mark split between two reads is seen.
            QByteArray& seen = m_seen[direction];
            seen.append(bytes, size);
            if (seen.contains(m_mark))
                m_marked[direction] = nowNs();
            seen = seen.right(m_mark.size() - 1);
        }
        qsizetype done = 0;
        while (done < size && !m_stop) {
            const ssize_t put = ::write(to, bytes + done, size_t(size - done));
            if (put > 0) {
                done += put;
            } else if (put < 0 && errno == EAGAIN) {
                pollfd writable{to, POLLOUT, 0};
                ::poll(&writable, 1, 50);
            } else {
                return;
            }
        }
    }

    const qint64 m_byteNs;
    const QByteArray m_mark;
    QByteArray m_seen[2];
    std::atomic<qint64> m_marked[2]{-1, -1};
    End m_ends[2];
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_first[2]{-1, -1};
    std::thread m_threads[2];
};
