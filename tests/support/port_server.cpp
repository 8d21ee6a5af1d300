// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/port_server.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Whether something listens on the TCP port of 127.0.0.1 (or any address), as the kernel
// lists its sockets; no connection is made, which ser2net would count as a client.
bool listening(quint16 port) {
    // The kernel writes ports as four upper-case hex digits, so 8080 becomes ":1F90 ". The colon
    // and the space pin both ends, so only the whole port number matches.
    const QString hexPort = QStringLiteral(":%1 ").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Collapsing runs of spaces keeps the column numbers fixed. The heading line has
            // enough fields but no port in its second, and the empty last line has too few.
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl local_address rem_address st: listening is state 0A.
            if (fields.size() > 3 && (fields[1] + ' ').endsWith(hexPort.toLatin1()) &&
                fields[3] == "0A")
                return true;
        }
    }
    return false;
}

} // namespace

QString PortServer::ser2netProgram() {
    for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net"})
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    return QString();
}

QString PortServer::loopServerScript() {
    const QString script =
        QStringLiteral("/usr/share/doc/python3-serial/examples/rfc2217_server.py");
    return QFileInfo::exists(script) ? script : QString();
}

quint16 PortServer::freePort() {
    // Port 0 lets the system choose. The probe stops listening on return, which frees the port for
    // the server but does not reserve it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The modifier runs in the child between fork and exec, so it must stay a bare system call. The
// kernel ties the signal to the thread that started the child: start the server from a thread that
// outlives it.
PortServer::PortServer() {
    // A test that is aborted takes its server with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Ends the server before the members go, so its configuration folder is not removed under a
// running process.
PortServer::~PortServer() {
    kill();
}

PortServer::Ser2netPorts PortServer::freeSer2netPorts() {
    // Held while the others are picked, so that the three differ.
    QTcpServer raw;
    QTcpServer telnet;
    QTcpServer control;
    for (QTcpServer* server : {&raw, &telnet, &control})
        server->listen(QHostAddress::LocalHost, 0);
    return {raw.serverPort(), telnet.serverPort(), control.serverPort()};
}

bool PortServer::startSer2net(const QString& device, const Ser2netPorts& ports,
                              const QStringList& options) {
    const QString config = m_dir.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // YAML nests by indentation: "chardelay: false" becomes a four-space line under the two-space
    // "options:" key. With no options the text stays empty and the key is left out altogether.
    QString optionLines;
    for (const QString& option : options)
        optionLines += QStringLiteral("    %1\n").arg(option);
    if (!optionLines.isEmpty())
        optionLines.prepend(QStringLiteral("  options:\n"));
    // Each arg() fills every place of the lowest number left, so the calls must follow the order
    // %1 to %5; the device and the options land in all three connections.
    file.write(QStringLiteral("connection: &raw\n"
                              "  accepter: tcp,127.0.0.1,%2\n"
                              "  connector: serialdev,%1,9600n81,local\n%5"
                              "connection: &telnet\n"
                              "  accepter: telnet,tcp,127.0.0.1,%3\n"
                              "  connector: serialdev,%1,9600n81,local\n%5"
                              "connection: &control\n"
                              "  accepter: telnet(rfc2217),tcp,127.0.0.1,%4\n"
                              "  connector: serialdev,%1,9600n81,local\n%5")
                   .arg(device)
                   .arg(ports.raw)
                   .arg(ports.telnet)
                   .arg(ports.control)
                   .arg(optionLines)
                   .toUtf8());
    // Flushes the text to disk before ser2net reads it.
    file.close();
    // With -n ser2net stays in the foreground, so m_process is the server itself and kill()
    // reaches it.
    m_process.start(ser2netProgram(),
                    {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), config,
                     QStringLiteral("-P"), m_dir.filePath(QStringLiteral("ser2net.pid"))});
    return waitListening({ports.raw, ports.telnet, ports.control});
}

bool PortServer::startLoopServer(quint16 port) {
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {loopServerScript(), QStringLiteral("-p"), QString::number(port),
                     QStringLiteral("loop://")});
    return waitListening({port});
}

bool PortServer::waitListening(const QList<quint16>& ports) {
    // A started process does not listen yet, hence the second wait below.
    if (!m_process.waitForStarted(10000))
        return false;
    const bool up = QTest::qWaitFor(
        [&] {
            // Checking the process too keeps another program on the same port from passing for
            // this server.
            return m_process.state() == QProcess::Running &&
                   std::all_of(ports.begin(), ports.end(), listening);
        },
        20000);
    if (!up)
        m_errors = QString::fromLocal8Bit(m_process.readAllStandardError());
    return up;
}

void PortServer::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits until the process is gone, so its ports are closed on return and a later call finds
    // nothing to do.
    m_process.waitForFinished(10000);
}
