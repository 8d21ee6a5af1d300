// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/file_transfer.h"

#include "core/transfer/modem_block.h"
#include "core/transfer/transfer_files.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <exception>
#include <limits>
#include <unistd.h>

namespace {

// Runs a file transfer over the session's port in one of three ways: a sender or receiver machine
// in this process, a child program relayed through its pipes, or a raw write that may be paced.
// send() and receive() check the request, then begin() takes the claim and sets m_running. From
// there arriving chunks, two timers, the child's signals and the session's failure drive the run,
// the machines through follow(). Short of destruction, a run finishes in end(), which clears
// m_running first, so that a late or nested event finds it down and returns.
QString protocolLabel(TransferProtocol protocol) {
    return protocol == TransferProtocol::Raw ? QCoreApplication::translate("FileTransfer", "原样")
                                             : transferProtocolName(protocol).toUpper();
}

} // namespace

FileTransfer::FileTransfer(Session& session, QObject* parent)
    : Exchange(session, Reads::Bytes, parent) {
    // Single-shot, because follow() arms it anew from the machine's own deadline. m_pace keeps
    // repeating until end() stops it.
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_pace.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        const qint64 now = m_nowMs();
        if (m_sending)
            m_sender.tick(now);
        else
            m_receiver.tick(now);
        follow();
    });
    connect(&m_pace, &QTimer::timeout, this, &FileTransfer::paceRaw);
    connect(&session, &Session::failed, this, &FileTransfer::onSessionFailed);
}

FileTransfer::~FileTransfer() {
    // A cancel still waiting for the other side's answer goes out as the transfer goes.
    if (m_running && m_sending && m_sender.cancelling()) {
        // The largest possible time lies past whatever deadline the sender set, so its wait is
        // over without real time passing.
        m_sender.tick(std::numeric_limits<qint64>::max());
        try {
            // Sent by the session itself, not by write(), so that no bytesSent() is raised from an
            // object being destroyed. An exception must stay inside, since one that leaves a
            // destructor ends the program.
            session().write(m_sender.takeOutput());
        } catch (const std::exception&) {
        }
    }
    if (m_child) {
        // Disconnected first, so that the kill cannot call onChildFinished() while the object is
        // torn down.
        m_child->disconnect(this);
        m_child->kill();
        m_child->waitForFinished(1000);
    }
}

// The claim comes after the reset and before m_running: a refusal leaves no run to end, but one
// for a busy input has already cleared the previous run's savedFiles(). started() goes out before
// the caller sets its machine or child going.
bool FileTransfer::begin(const TransferOptions& options, bool sending) {
    if (m_running)
        return refuse(tr("已有一项传输正在进行"));
    if (!session().isOpen())
        return refuse(tr("串口没有打开"));
    m_options = options;
    m_sending = sending;
    m_saved.clear();
    m_saveError.clear();
    m_progress = {};
    m_cancelled = false;
    // A tail left by an earlier child would turn up in this run's failure message.
    m_childLog.clear();
    // A raw send leaves what arrives to the display.
    if (options.protocol != TransferProtocol::Raw && !claim())
        return refuse(tr("串口的输入正被另一项操作占用"));
    m_running = true;
    m_startedAt = m_nowMs();
    emit started();
    return true;
}

// Raises finished() by itself, because end() does nothing when no run began and would break off
// the one in progress when there is one.
bool FileTransfer::refuse(const QString& message) {
    emit finished(false, message);
    return false;
}

bool FileTransfer::send(const QStringList& paths, const TransferOptions& options) {
    if (paths.isEmpty())
        return refuse(tr("没有选择要发送的文件"));
    const bool batch = options.protocol == TransferProtocol::Ymodem ||
                       options.protocol == TransferProtocol::Zmodem ||
                       options.protocol == TransferProtocol::Kermit;
    if (paths.size() > 1 && !batch)
        return refuse(tr("%1 一次只能发送一个文件").arg(protocolLabel(options.protocol)));
    QList<ModemFile> files;
    // Every file is read before begin(), so that one bad file refuses the batch before anything is
    // claimed or sent. For ZMODEM and Kermit the reading serves as a check alone: the child gets
    // the paths and opens the files itself.
    for (const QString& path : paths) {
        FileToSend file = readFileToSend(path);
        if (!file.error.isEmpty())
            return refuse(file.error);
        files.append({QFileInfo(path).fileName(), std::move(file.data), file.mtime});
    }
    if (!begin(options, true))
        return false;
    // Has to follow begin(), which resets m_progress. summary() uses this count for raw and child
    // sends; in a machine send follow() puts the sender's own progress in its place.
    m_progress.fileCount = int(files.size());
    if (options.protocol == TransferProtocol::Raw)
        startRawSend(files.front().data, files.front().name);
    else if (isModemProtocol(options.protocol))
        startModemSend(std::move(files));
    else
        return startChild(paths, {});
    return true;
}

// A folder suits every protocol but raw. A file path needs a protocol run by the machines, an
// existing parent folder and, if the file is there already, the replace option. All of this is
// settled before begin(), so a refusal here leaves the last run's results alone.
bool FileTransfer::receive(const QString& target, const TransferOptions& options) {
    if (options.protocol == TransferProtocol::Raw)
        return refuse(tr("原样传输只能发送"));
    const QFileInfo info(target);
    const bool folder = info.isDir();
    if (!folder && !isModemProtocol(options.protocol))
        return refuse(tr("请选择接收文件的文件夹"));
    if (!folder && !info.absoluteDir().exists())
        return refuse(tr("文件夹 %1 不存在").arg(info.absolutePath()));
    if (!folder && info.exists() && !options.replace)
        return refuse(tr("文件 %1 已存在, 没有替换").arg(target));
    if (!begin(options, false))
        return false;
    m_target = target;
    if (!isModemProtocol(options.protocol))
        return startChild({}, target);
    m_receiver.start(options, m_nowMs());
    // The first call sends what start() queued and arms the deadline; without it nothing would
    // move until the other side spoke.
    follow();
    return true;
}

void FileTransfer::startModemSend(QList<ModemFile> files) {
    m_sender.start(std::move(files), m_options, m_nowMs());
    follow();
}

// Without a delay the file goes out in one write and finished() is raised before this returns.
// With one, paceRaw() is called by hand after the timer starts, so that the first piece does not
// wait a whole delay. The test for a positive delay also keeps paceRaw() from dividing by zero.
void FileTransfer::startRawSend(QByteArray data, const QString& name) {
    m_raw = std::move(data);
    m_rawDone = 0;
    m_progress.fileName = name;
    m_progress.fileSize = m_raw.size();
    if (m_options.delayMs <= 0) {
        m_rawDone = m_raw.size();
        try {
            write(m_raw);
        } catch (const std::exception& e) {
            end(false, tr("发送失败: %1").arg(QString::fromLocal8Bit(e.what())));
            return;
        }
        m_progress.fileBytes = m_progress.totalBytes = m_raw.size();
        emit progressed(m_progress);
        end(true, summary());
        return;
    }
    m_pace.start(m_options.delayMs);
    paceRaw();
}

// Writes the pieces the clock says are owed by now, so that a timer that ticks late does not
// slow the pace.
void FileTransfer::paceRaw() {
    const qsizetype piece = std::max(1, m_options.paceBytes);
    // Whole delays elapsed, plus one for the piece due at the start. With a delay of 10 ms and
    // pieces of 4 bytes, 35 ms after the start gives (3 + 1) * 4 = 16 bytes in all, however many
    // ticks came.
    const qint64 due = ((m_nowMs() - m_startedAt) / m_options.delayMs + 1) * piece;
    const qsizetype until = std::min<qsizetype>(m_raw.size(), due);
    if (until > m_rawDone) {
        try {
            write(QByteArrayView(m_raw).sliced(m_rawDone, until - m_rawDone));
        } catch (const std::exception& e) {
            // m_rawDone moves only after a successful write, so the count leaves out the piece
            // that failed.
            end(false, tr("发送失败 (已发送 %1 字节): %2")
                           .arg(m_rawDone)
                           .arg(QString::fromLocal8Bit(e.what())));
            return;
        }
        m_rawDone = until;
        m_progress.fileBytes = m_progress.totalBytes = m_rawDone;
        emit progressed(m_progress);
    }
    // An empty file gets here on the first call, as 0 >= 0, and ends as a success.
    if (m_rawDone >= m_raw.size())
        end(true, summary());
}

// Runs after begin(), so failures go through end(), which gives the claim back, and not through
// refuse(). True means that the start was asked for; a program that does not start is reported
// through errorOccurred.
bool FileTransfer::startChild(const QStringList& paths, const QString& target) {
    const bool zmodem = m_options.protocol == TransferProtocol::Zmodem;
    const QString name = zmodem ? (m_sending ? "sz" : "rz") : "gkermit";
    // With no folder set, PATH is searched; otherwise that folder alone.
    const QString program = m_programFolder.isEmpty()
                                ? QStandardPaths::findExecutable(name)
                                : QStandardPaths::findExecutable(name, {m_programFolder});
    if (program.isEmpty()) {
        end(false, tr("找不到程序 %1 (请安装 %2)").arg(name, zmodem ? "lrzsz" : "gkermit"));
        return false;
    }
    QStringList arguments;
    // lrzsz's -v writes a line for each file and each retry ("Retry 0: Bad CRC") into the
    // transfer's log, and no progress of its own.
    if (zmodem)
        arguments << "--binary"
                  << "-v";
    else
        arguments << "-i";
    m_child = std::make_unique<QProcess>();
    // A session of its own: the child has no controlling terminal, so that it can never
    // reach the device through /dev/tty (the port may be this program's controlling
    // terminal) and only ever talks through its pipes.
    m_child->setChildProcessModifier([] { ::setsid(); });
    if (m_sending) {
        if (!zmodem)
            arguments << "-s";
        for (const QString& path : paths)
            arguments << QFileInfo(path).absoluteFilePath();
    } else {
        // The child writes into a folder of its own beside the target; each file it completes
        // is renamed into the target at the end, so a broken-off file never has the real name.
        m_childFolder = std::make_unique<QTemporaryDir>(QDir(target).filePath(".velmora-XXXXXX"));
        if (!m_childFolder->isValid()) {
            end(false, tr("无法在 %1 中创建临时文件夹").arg(target));
            return false;
        }
        m_child->setWorkingDirectory(m_childFolder->path());
        if (!zmodem)
            arguments << "-r";
    }
    m_childInputOpen = true;
    // The watches outlive a run: what an earlier child's stream left in them must not count
    // towards a match in this one.
    m_childFinish.reset();
    m_peerCancel.reset();
    m_peerCancelled = false;
    connect(m_child.get(), &QProcess::readyReadStandardOutput, this, [this] {
        const QByteArray bytes = m_child->readAllStandardOutput();
        if (m_sending)
            m_progress.totalBytes += bytes.size();
        // rz's ZFIN answers the sender's: the file is written, and all rz waits for is the
        // sender's "OO", which may never come (a sender closing its end at once flushes it
        // away, and it is optional). Its input is closed, so that it ends now rather than
        // after three ten-second waits for it.
        if (m_options.protocol == TransferProtocol::Zmodem && !m_sending &&
            m_childFinish.feed(bytes)) {
            m_child->closeWriteChannel();
            // Keeps receive() from writing to the closed channel.
            m_childInputOpen = false;
        }
        try {
            write(bytes);
        } catch (const std::exception& e) {
            end(false, tr("写入串口失败: %1").arg(QString::fromLocal8Bit(e.what())));
        }
    });
    connect(m_child.get(), &QProcess::readyReadStandardError, this, [this] {
        m_childLog += m_child->readAllStandardError();
        // lrzsz ends some lines with CR alone.
        m_childLog.replace('\r', '\n');
        qsizetype line;
        // Only whole lines are logged; the rest waits for the next read, or goes into the failure
        // message if the child exits. From "a\rb\nc", a and b are logged and c stays. CR LF makes
        // an empty line, which is dropped.
        while ((line = m_childLog.indexOf('\n')) >= 0) {
            const QString text = QString::fromLocal8Bit(m_childLog.first(line)).trimmed();
            m_childLog.remove(0, line + 1);
            if (!text.isEmpty())
                emit logged(text);
        }
    });
    connect(m_child.get(), &QProcess::finished, this, &FileTransfer::onChildFinished);
    connect(m_child.get(), &QProcess::errorOccurred, this,
            [this, program](QProcess::ProcessError e) {
                // QProcess raises no finished() for a failed start, so without this the run would
                // never end. A crash does raise it and is left to onChildFinished().
                if (e == QProcess::FailedToStart)
                    end(false, tr("无法启动 %1").arg(program));
            });
    m_child->start(program, arguments);
    return true;
}

// A raw send neither claims nor listens, so these chunks belong to a child or a machine.
void FileTransfer::receive(const ReceivedChunk& chunk) {
    if (!m_running)
        return;
    if (m_child) {
        if (!m_sending)
            m_progress.totalBytes += chunk.bytes.size();
        // Only noted here: the child still gets the bytes, and onChildFinished() chooses the
        // message once it has exited.
        if (m_options.protocol == TransferProtocol::Zmodem && m_peerCancel.feed(chunk.bytes))
            m_peerCancelled = true;
        if (m_childInputOpen)
            m_child->write(chunk.bytes);
        return;
    }
    if (m_sending)
        m_sender.receive(chunk.bytes, m_nowMs());
    else
        m_receiver.receive(chunk.bytes, m_nowMs());
    follow();
}

// The order matters. Output is written before the state is looked at, so that a last answer or a
// cancel leaves before end(); files are saved before Done is handled, so that summary() can name
// them.
void FileTransfer::follow() {
    if (!m_running)
        return;
    const QByteArray output = m_sending ? m_sender.takeOutput() : m_receiver.takeOutput();
    if (!output.isEmpty()) {
        try {
            write(output);
        } catch (const std::exception& e) {
            end(false, tr("写入串口失败: %1").arg(QString::fromLocal8Bit(e.what())));
            return;
        }
    }
    for (const QString& line : m_sending ? m_sender.takeEvents() : m_receiver.takeEvents())
        emit logged(line);
    if (!m_sending)
        saveFiles(m_receiver.takeFiles());
    // saveFiles() ends the run when a file cannot be saved, and a slot on logged() may have
    // cancelled it.
    if (!m_running)
        return;
    m_progress = m_sending ? m_sender.progress() : m_receiver.progress();
    emit progressed(m_progress);
    const TransferState state = m_sending ? m_sender.state() : m_receiver.state();
    const std::optional<qint64> deadline = m_sending ? m_sender.deadline() : m_receiver.deadline();
    switch (state) {
    case TransferState::Running:
        // A deadline already past becomes 0 and fires on the next turn of the event loop.
        if (deadline)
            m_deadline.start(int(std::max<qint64>(0, *deadline - m_nowMs())));
        break;
    case TransferState::Done:
        end(true, summary());
        break;
    case TransferState::Idle:
    case TransferState::Failed:
    case TransferState::Cancelled: {
        const QString& why = m_sending ? m_sender.message() : m_receiver.message();
        end(false, (m_sending ? tr("%1 发送失败: %2") : tr("%1 接收失败: %2"))
                       .arg(protocolLabel(m_options.protocol), why));
        break;
    }
    }
}

void FileTransfer::saveFiles(QList<ReceivedModemFile> files) {
    for (const ReceivedModemFile& file : files) {
        const QString path = receivedFilePath(m_target, file.name, QDateTime::currentDateTime());
        const std::optional<QString> error =
            path.isEmpty() ? std::optional<QString>(tr("收到的文件名 \"%1\" 不可用").arg(file.name))
                           : saveReceivedFile(path, file.data, m_options.replace, file.mtime);
        if (error) {
            // The sender is told to stop: the rest of the batch would go nowhere.
            m_receiver.cancel();
            try {
                // Written here because follow() would report the receiver's own message in place
                // of the reason the file was not saved.
                write(m_receiver.takeOutput());
            } catch (const std::exception&) {
            }
            end(false, *error);
            return;
        }
        m_saved << path;
        emit logged(tr("已保存 %1").arg(path));
    }
}

void FileTransfer::onChildFinished(int exitCode, QProcess::ExitStatus status) {
    if (!m_running)
        return;
    // A cancelled run fails even if the child exited with 0 before the kill reached it.
    const bool ok = status == QProcess::NormalExit && exitCode == 0 && !m_cancelled;
    if (ok && !m_sending) {
        const QDir folder(m_childFolder->path());
        // Hidden files are listed too; a received name that starts with a dot would otherwise be
        // deleted with the temporary folder.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = QDir(m_target).filePath(name);
            // QFile::rename() does not overwrite, so a replacement needs the old file removed
            // first. A folder of the same name is left alone and makes the rename fail.
            if (QFileInfo::exists(path) && m_options.replace && QFileInfo(path).isFile())
                QFile::remove(path);
            if (!QFile::rename(folder.filePath(name), path)) {
                end(false, tr("文件 %1 已存在, 没有替换").arg(path));
                return;
            }
            m_saved << path;
        }
    }
    if (ok) {
        end(true, summary());
        return;
    }
    const QString protocol = protocolLabel(m_options.protocol);
    if (m_cancelled)
        end(false, tr("%1 传输已取消").arg(protocol));
    else if (m_peerCancelled)
        end(false,
            tr("对方取消了 %1 传输 (已传输 %2 字节)").arg(protocol).arg(m_progress.totalBytes));
    else
        end(false, tr("%1 传输失败 (退出码 %2) %3")
                       .arg(protocol)
                       .arg(exitCode)
                       .arg(QString::fromLocal8Bit(m_childLog).trimmed()));
}

// A raw send ends at once. A child's run ends when its exit is reported, and a sending machine may
// first wait for the other side's answer, so finished() can come after this returns.
void FileTransfer::cancel() {
    if (!m_running)
        return;
    if (m_child) {
        // Set before the kill, so that the exit is reported as a cancel and not as a failure with
        // an exit code.
        m_cancelled = true;
        m_child->kill();
        try {
            // The killed child can no longer tell the other side, so the cancel goes out from
            // here.
            write(modemCancelBytes());
        } catch (const std::exception&) {
        }
        return;
    }
    if (m_options.protocol == TransferProtocol::Raw) {
        end(false, tr("原样发送已取消 (已发送 %1 字节)").arg(m_rawDone));
        return;
    }
    if (m_sending)
        m_sender.cancel(m_nowMs());
    else
        m_receiver.cancel();
    follow();
}

void FileTransfer::onSessionFailed() {
    if (!m_running)
        return;
    // A child's blocks are its own: what it has passed over the line is what is known.
    if (m_child)
        end(false, tr("设备断开了, 传输中止 (已传输 %1 字节)").arg(m_progress.totalBytes));
    else
        end(false, tr("设备断开了, 传输中止 (第 %1 块, 已完成 %2 字节)")
                       .arg(m_progress.block)
                       .arg(m_progress.fileBytes));
}

// finished() comes last, when the claim, the child and the folder are gone, so that a slot may
// start the next transfer straight away.
void FileTransfer::end(bool ok, const QString& message) {
    if (!m_running)
        return;
    m_running = false;
    m_deadline.stop();
    m_pace.stop();
    release();
    if (m_child) {
        m_child->disconnect(this);
        if (m_child->state() != QProcess::NotRunning) {
            m_child->kill();
            m_child->waitForFinished(1000);
        }
        // This may run inside one of the child's own signals, where deleting it at once would
        // destroy the object still emitting. m_child is null afterwards, which is how receive()
        // and cancel() know a later machine run.
        m_child.release()->deleteLater();
    }
    m_childFolder.reset();
    emit finished(ok, message);
}

QString FileTransfer::summary() const {
    const QString protocol = protocolLabel(m_options.protocol);
    if (m_sending)
        return tr("已用 %1 发送 %2 个文件, %3 字节")
            .arg(protocol)
            .arg(m_progress.fileCount)
            .arg(m_progress.totalBytes);
    QStringList names;
    for (const QString& path : m_saved)
        names << QFileInfo(path).fileName();
    return tr("已用 %1 接收 %2").arg(protocol, names.join(QStringLiteral(", ")));
}
