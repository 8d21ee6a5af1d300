// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/capture_writer.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemMessage(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

CaptureWriter::CaptureWriter(QObject* parent) : QObject(parent) {
    m_flush.setSingleShot(true);
    connect(&m_flush, &QTimer::timeout, this, &CaptureWriter::flush);
}

CaptureWriter::~CaptureWriter() {
    // Leaving: what waits still goes to the file, but nobody is left to hear of a failure.
    blockSignals(true);
    stop();
}

QString CaptureWriter::start(const QString& path, Mode mode) {
    stop();
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking only while opening: a FIFO with no reader fails at once instead of
    // hanging the window.
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0)
        return tr("无法打开文件 %1:%2").arg(path, systemMessage(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_path = path;
    m_written = 0;
    return QString();
}

void CaptureWriter::stop() {
    if (!isRunning())
        return;
    if (flush())
        closeFile();
}

void CaptureWriter::write(QByteArrayView bytes) {
    if (!isRunning() || bytes.isEmpty())
        return;
    m_waiting.append(bytes);
    if (m_waiting.size() >= kFlushBytes)
        m_flush.start(0);
    else if (!m_flush.isActive())
        m_flush.start(kFlushMs);
}

bool CaptureWriter::flush() {
    m_flush.stop();
    if (!isRunning())
        return true;
    const QString failure = writeFailure();
    if (failure.isEmpty()) {
        if (!m_waiting.isEmpty()) {
            // Emptied, its storage kept for the next bytes: no new pages at every flush.
            m_waiting.resize(0);
            emit progressed(m_written);
        }
        return true;
    }
    closeFile();
    emit failed(tr("写入文件 %1 失败:%2").arg(m_path, failure));
    return false;
}

// Writes what waits; gives the cause when it fails, empty when all went out.
QString CaptureWriter::writeFailure() {
    // A file removed since the capture started would swallow every byte unseen.
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0)
        return tr("文件已被删除");
    qsizetype done = 0;
    while (done < m_waiting.size()) {
        const ssize_t n =
            ::write(m_fd, m_waiting.constData() + done, size_t(m_waiting.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            m_written += done;
            m_waiting.remove(0, done);
            return systemMessage(error);
        }
        done += n;
    }
    m_written += done;
    return QString();
}

void CaptureWriter::closeFile() {
    m_flush.stop();
    m_waiting.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
