// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/auto_log_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

// Writes the bytes of one port opening to log files through m_file, and moves on to another file
// when the day or the size asks for it. start() fixes the settings and opens the first file;
// write() stamps the text if wanted and hands it to put(), which cuts it to what the rotation
// takes and calls next() for more room. m_fileBytes, m_midLine and m_fileDay describe the current
// file and are set afresh by open(). A failure in m_file is passed on as failed().
AutoLogWriter::AutoLogWriter(QObject* parent) : QObject(parent) {
    connect(&m_file, &CaptureWriter::failed, this, &AutoLogWriter::failed);
}

bool AutoLogWriter::start(const QString& portName, const QDateTime& time) {
    stop();
    // Copied only here, so the files a rotation opens keep the settings the log started with.
    m_inUse = m_settings;
    m_portName = portName;
    m_stamped.restart();
    return open(time);
}

void AutoLogWriter::stop() {
    if (!isRunning())
        return;
    m_file.stop();
    // An open that brought nothing leaves no empty file behind (a settings change opens the
    // port again at once).
    if (!isRunning() && m_fileBytes == 0)
        QFile::remove(m_file.path());
}

bool AutoLogWriter::open(const QDateTime& time) {
    const QString problem = logTemplateProblem(m_inUse.pattern);
    QDir folder(m_inUse.folder);
    QString failure;
    if (!problem.isEmpty())
        failure = problem;
    else if (m_inUse.folder.isEmpty() || !folder.mkpath(QStringLiteral(".")))
        failure = tr("无法创建文件夹 %1").arg(m_inUse.folder);
    if (failure.isEmpty()) {
        const QString name =
            uniqueLogFileName(logFileName(m_inUse.pattern, m_portName, time),
                              [&](const QString& candidate) { return folder.exists(candidate); });
        failure = m_file.start(folder.filePath(name), CaptureWriter::Mode::Replace);
    }
    if (!failure.isEmpty()) {
        emit failed(failure);
        return false;
    }
    m_fileDay = time.date();
    m_fileBytes = 0;
    m_midLine = false;
    emit fileStarted(m_file.path());
    return true;
}

bool AutoLogWriter::next(const QDateTime& time) {
    // Flushed apart from stop(), which gives no result: a failed write has already ended and
    // reported the log, and no further file may be opened.
    if (!m_file.flush())
        return false;
    m_file.stop();
    return open(time);
}

void AutoLogWriter::write(QByteArrayView bytes, qint64 msecs) {
    if (!isRunning() || bytes.isEmpty())
        return;
    const QDateTime arrival = QDateTime::fromMSecsSinceEpoch(msecs);
    const bool dayEnded = m_fileBytes > 0 && m_inUse.rotation.dayEnded(m_fileDay, arrival);
    if (m_inUse.form == Form::Bytes) {
        if (!dayEnded || next(arrival))
            put(bytes, LogRotation::Cut::Anywhere, arrival);
        return;
    }
    // Text goes on to the next day's file where its first line starts.
    const bool lineStarts = m_stamped.atLineStart();
    const QByteArray stamped = m_stamped.take(bytes, msecs);
    // The length of what finishes a line already begun: 3 when the text is "ab", a line feed and
    // then a new line. Without a line feed indexOf() gives -1, so this is 0 and the change of day
    // waits for a later write.
    const qsizetype ends = lineStarts ? 0 : stamped.indexOf('\n') + 1;
    QByteArrayView rest(stamped);
    if (dayEnded && ends < stamped.size() && (lineStarts || ends > 0)) {
        if (!put(rest.first(ends), LogRotation::Cut::AtLineEnds, arrival) || !next(arrival))
            return;
        rest = rest.sliced(ends);
    }
    put(rest, LogRotation::Cut::AtLineEnds, arrival);
}

bool AutoLogWriter::put(QByteArrayView bytes, LogRotation::Cut cut, const QDateTime& arrival) {
    while (!bytes.isEmpty()) {
        // After next() the file is empty, so takes() must give more than 0 for an empty file, or
        // the loop would open files without end.
        const qsizetype taken = m_inUse.rotation.takes(bytes, m_fileBytes, cut, m_midLine);
        if (taken > 0) {
            // A file that holds bytes counts among those kept; one left empty goes.
            if (m_fileBytes == 0)
                removeOldFiles();
            m_file.write(bytes.first(taken));
            m_fileBytes += taken;
            m_midLine = bytes[taken - 1] != '\n';
            bytes = bytes.sliced(taken);
        }
        if (!bytes.isEmpty() && !next(arrival))
            return false;
    }
    return isRunning();
}

// Called before a file's first bytes are written, when that file is already in the folder and so
// is listed with the others.
void AutoLogWriter::removeOldFiles() {
    if (m_inUse.keep <= 0)
        return;
    QDir folder(m_inUse.folder);
    const QString current = QFileInfo(m_file.path()).fileName();
    QList<LogFileEntry> files;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!isLogFileName(file.fileName(), m_inUse.pattern, m_portName))
            continue;
        // The file being written is the newest, whatever the clock of the folder says.
        files.append({file.fileName(),
                      file.fileName() == current
                          ? QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 2)
                          : file.lastModified()});
    }
    for (const QString& name : logFilesToRemove(files, m_inUse.keep))
        folder.remove(name);
}
