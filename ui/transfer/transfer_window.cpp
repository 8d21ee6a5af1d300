// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/transfer/transfer_window.h"

#include "core/transfer/transfer_presets.h"
#include "session/file_transfer.h"
#include "session/session.h"
#include "ui/platform/guard.h"
#include "ui/platform/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The protocols in the order the box lists them.
constexpr TransferProtocol kProtocols[] = {TransferProtocol::Xmodem, TransferProtocol::Xmodem1k,
                                           TransferProtocol::Ymodem, TransferProtocol::Zmodem,
                                           TransferProtocol::Kermit, TransferProtocol::Raw};
// The position of an entry here is also its index in the check box: retranslate() captions the
// entries 0 to 2 in this order and chosenOptions() reads the choice back by index, so the three
// must change together.
constexpr ModemCheck kChecks[] = {ModemCheck::Auto, ModemCheck::Crc, ModemCheck::Sum};
constexpr int kLogLines = 200;

// Hands back the pointer it was given, with its own type, so a widget can be made, named and
// stored in one expression.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// No widget is made here, only the transfer and its connections. The slots that write to the
// widgets rely on start() being reached through the built window or after the offer's
// ensureBuilt().
TransferWindow::TransferWindow(Session& session, Platform& platform, QWidget* parent)
    : QDialog(parent), m_session(session), m_platform(platform),
      m_transfer(new FileTransfer(session, this)) {
    setObjectName("TransferWindow");
    connect(m_transfer, &FileTransfer::progressed, this, &TransferWindow::onProgress);
    connect(m_transfer, &FileTransfer::finished, this, &TransferWindow::onFinished);
    connect(m_transfer, &FileTransfer::bytesSent, this, &TransferWindow::bytesSent);
    connect(
        m_transfer, &FileTransfer::logged, this,
        [this](const QString& line) { m_log->appendPlainText(line); });
    // Listens from construction on, so a board's request is noticed even when the window has never
    // been opened.
    connect(&m_session, &Session::received, this,
            [this](const ReceivedChunk& chunk) { watchForZmodemStart(chunk.bytes); });
}

// The controls are made when the window is first shown, or asked for the ZMODEM offer: most
// runs never transfer a file, and the window's widgets would take their memory all the same.
void TransferWindow::setVisible(bool visible) {
    // The widgets must exist before the base call, so that the dialog is first laid out with them.
    // Hiding builds nothing.
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TransferWindow::ensureBuilt() {
    // m_send doubles as the mark that the window is built, since build() makes it first; event()
    // tests it the same way.
    if (m_send)
        return;
    build();
    retranslate();
    followProtocol();
    m_cancel->setEnabled(false);
}

// The widgets are made without a parent. They become the dialog's children when the nested layouts
// join the top-level layout set on it, and are deleted with it.
void TransferWindow::build() {
    m_send = named(new QRadioButton, "transferSend");
    m_receive = named(new QRadioButton, "transferReceive");
    m_send->setChecked(true);
    m_preset = named(new QComboBox, "transferPreset");
    m_protocol = named(new QComboBox, "transferProtocol");
    m_check = named(new QComboBox, "transferCheck");
    m_retries = named(new QSpinBox, "transferRetries");
    m_retries->setRange(0, 100);
    // Retries and timeout start from a default-constructed TransferOptions, so the defaults are
    // kept in one place.
    m_retries->setValue(TransferOptions{}.retries);
    m_timeout = named(new QSpinBox, "transferTimeout");
    m_timeout->setRange(1000, 120000);
    m_timeout->setSingleStep(1000);
    m_timeout->setValue(TransferOptions{}.timeoutMs);
    m_delay = named(new QSpinBox, "transferDelay");
    m_delay->setRange(0, 10000);
    m_pace = named(new QSpinBox, "transferPaceBytes");
    m_pace->setRange(1, 65536);
    m_trim = named(new QCheckBox, "transferTrim");
    m_replace = named(new QCheckBox, "transferReplace");
    m_path = named(new QLineEdit, "transferPath");
    m_browse = named(new QPushButton, "transferBrowse");
    m_file = named(new QLabel, "transferFile");
    m_bytes = named(new QLabel, "transferBytes");
    m_rate = named(new QLabel, "transferRate");
    m_left = named(new QLabel, "transferTimeLeft");
    m_retriesDone = named(new QLabel, "transferRetriesDone");
    m_bar = named(new QProgressBar, "transferProgress");
    m_log = named(new QPlainTextEdit, "transferLog");
    m_log->setReadOnly(true);
    // Once the log holds 200 lines, each further line drops the oldest one, which bounds its
    // memory in a long transfer.
    m_log->setMaximumBlockCount(kLogLines);
    m_start = named(new QPushButton, "transferStart");
    m_cancel = named(new QPushButton, "transferCancel");
    m_close = named(new QPushButton, "transferClose");
    m_start->setDefault(true);
    m_presetLabel = new QLabel;
    m_protocolLabel = new QLabel;
    m_checkLabel = new QLabel;
    m_retriesLabel = new QLabel;
    m_timeoutLabel = new QLabel;
    m_delayLabel = new QLabel;
    m_paceLabel = new QLabel;
    m_pathLabel = new QLabel;

    auto* direction = new QHBoxLayout;
    direction->addWidget(m_send);
    direction->addWidget(m_receive);
    direction->addStretch();
    auto* path = new QHBoxLayout;
    path->addWidget(m_path, 1);
    path->addWidget(m_browse);
    auto* form = new QFormLayout;
    form->addRow(direction);
    form->addRow(m_presetLabel, m_preset);
    form->addRow(m_protocolLabel, m_protocol);
    form->addRow(m_checkLabel, m_check);
    form->addRow(m_retriesLabel, m_retries);
    form->addRow(m_timeoutLabel, m_timeout);
    form->addRow(m_delayLabel, m_delay);
    form->addRow(m_paceLabel, m_pace);
    form->addRow(m_trim);
    form->addRow(m_replace);
    form->addRow(m_pathLabel, path);
    auto* progress = new QFormLayout;
    progress->addRow(m_file);
    progress->addRow(m_bar);
    progress->addRow(m_bytes);
    auto* figures = new QHBoxLayout;
    figures->addWidget(m_rate);
    figures->addWidget(m_left);
    figures->addWidget(m_retriesDone);
    progress->addRow(figures);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(progress);
    layout->addWidget(m_log, 1);
    layout->addLayout(buttons);
    resize(520, 640);

    for (int i = 0; i < int(std::size(kProtocols)) + 1; ++i)
        m_protocol->addItem({});
    for (int i = 0; i < int(std::size(kChecks)); ++i)
        m_check->addItem({});
    // Entry 0 stands for no preset, so preset i sits at entry i + 1. The entries go in empty and
    // retranslate() sets their texts by index, which leaves the selection alone on a switch of
    // language.
    m_preset->addItem({});
    for (std::size_t i = 0; i < transferPresets().size(); ++i)
        m_preset->addItem({});
    m_protocol->removeItem(int(std::size(kProtocols)));

    // The connections come after the boxes are filled and the direction is set, so building the
    // window triggers none of these slots. The preset box uses activated, which reports a choice
    // by the user and not a change made by code.
    connect(m_preset, &QComboBox::activated, this, &TransferWindow::applyPreset);
    connect(m_protocol, &QComboBox::currentIndexChanged, this, &TransferWindow::followProtocol);
    connect(
        m_send, &QRadioButton::toggled, this,
        [this] {
            // The two buttons exclude each other, so this one signal covers both directions. A
            // file to send is no folder to receive into, hence the clearing; it has to come before
            // followProtocol(), which fills in the home folder only when the path is empty.
            m_path->clear();
            followProtocol();
        });
    connect(
        m_browse, &QPushButton::clicked, this,
        [this] {
            runGuarded(
                m_platform, [this] { browse(); });
        });
    connect(m_start, &QPushButton::clicked, this,
            [this] { runGuarded(m_platform, [this] { start(); }); });
    // Cancelling goes straight to the transfer. The controls change back when its finished signal
    // reaches onFinished(), not at the click.
    connect(m_cancel, &QPushButton::clicked, m_transfer, &FileTransfer::cancel);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void TransferWindow::retranslate() {
    setWindowTitle(tr("传输文件"));
    m_send->setText(tr("发送"));
    m_receive->setText(tr("接收"));
    m_presetLabel->setText(tr("预设"));
    m_protocolLabel->setText(tr("协议"));
    m_checkLabel->setText(tr("校验"));
    m_retriesLabel->setText(tr("重试次数"));
    m_timeoutLabel->setText(tr("超时 (毫秒)"));
    m_delayLabel->setText(tr("原样发送间隔 (毫秒)"));
    m_paceLabel->setText(tr("每次发送字节数"));
    m_trim->setText(tr("去掉 XMODEM 文件末尾的 0x1A 填充"));
    m_replace->setText(tr("替换同名文件"));
    m_pathLabel->setText(m_send->isChecked() ? tr("文件") : tr("保存到文件夹"));
    m_browse->setText(tr("浏览…"));
    m_start->setText(tr("开始"));
    m_cancel->setText(tr("取消"));
    m_close->setText(tr("关闭"));
    m_preset->setItemText(0, tr("(无)"));
    // The preset labels come from the core list, so they are looked up under that list's own
    // translation context instead of this class's.
    for (std::size_t i = 0; i < transferPresets().size(); ++i)
        m_preset->setItemText(
            int(i) + 1, QCoreApplication::translate("TransferPresets", transferPresets()[i].label));
    for (int i = 0; i < int(std::size(kProtocols)); ++i)
        m_protocol->setItemText(i, kProtocols[i] == TransferProtocol::Raw
                                       ? tr("原样 (文件的每个字节)")
                                       : transferProtocolName(kProtocols[i]).toUpper());
    m_check->setItemText(0, tr("自动 (由接收方选择)"));
    m_check->setItemText(1, tr("CRC"));
    m_check->setItemText(2, tr("累加和"));
    // The progress texts hold both words and figures, so they are rebuilt from the last progress
    // kept. Right after build() that is an empty one, which shows zeros and dashes.
    onProgress(m_shown);
}

bool TransferWindow::event(QEvent* event) {
    // Before the window is built there are no captions to set; ensureBuilt() will set them in the
    // language then in force.
    if (event->type() == QEvent::LanguageChange && m_send)
        retranslate();
    return QDialog::event(event);
}

void TransferWindow::showWindow() {
    show();
    raise();
    activateWindow();
}

void TransferWindow::watchForZmodemStart(const QByteArray& bytes) {
    // The bytes are fed first, whatever the other conditions say, so the watch follows the whole
    // stream and can match a request split over several chunks.
    if (!m_zmodemStart.feed(bytes) || m_transfer->isRunning() || m_offering)
        return;
    // Asked once the chunk's listeners are done: the box runs an event loop of its own.
    m_offering = true;
    QMetaObject::invokeMethod(
        this, [this] { runGuarded(m_platform, [this] { offerZmodemReceive(); }); },
        Qt::QueuedConnection);
}

void TransferWindow::offerZmodemReceive() {
    m_offering = false;
    m_zmodemStart.reset();
    // Checked again because this call was queued: a transfer may have started since the request
    // was seen.
    if (m_transfer->isRunning())
        return;
    ensureBuilt();
    // The path is offered only if receiving is chosen and it names an existing folder. With
    // sending chosen and a file in the path, the home folder is offered instead.
    const QString folder = m_receive->isChecked() && QFileInfo(m_path->text()).isDir()
                               ? m_path->text()
                               : QDir::homePath();
    // The answer is the index of the button chosen, so 0 is the first, to receive; anything else
    // leaves the window as it was.
    if (m_platform.askChoice(tr("设备要用 ZMODEM 发送文件。接收到 %1 吗?").arg(folder),
                             tr("ZMODEM"), {tr("接收"), tr("不接收")}) != 0)
        return;
    // The direction must be set before the path: switching from send to receive clears the path
    // and puts the home folder in, which would overwrite the folder just agreed to.
    m_receive->setChecked(true);
    m_path->setText(folder);
    m_protocol->setCurrentIndex(
        int(std::find(std::begin(kProtocols), std::end(kProtocols), TransferProtocol::Zmodem) -
            std::begin(kProtocols)));
    showWindow();
    start();
}

// Takes the box's index, so entry 2 is transferPresets()[1], and entry 0 changes nothing. Only the
// protocol and the check are set; retries, timeout and the rest keep their values.
void TransferWindow::applyPreset(int index) {
    if (index <= 0)
        return;
    const TransferPreset& preset = transferPresets()[std::size_t(index - 1)];
    m_protocol->setCurrentIndex(
        int(std::find(std::begin(kProtocols), std::end(kProtocols), preset.protocol) -
            std::begin(kProtocols)));
    m_check->setCurrentIndex(
        int(std::find(std::begin(kChecks), std::end(kChecks), preset.check) - std::begin(kChecks)));
}

// Only the options the chosen protocol and direction use can be changed.
void TransferWindow::followProtocol() {
    // A box without a selection gives -1, which is taken as the first protocol so that the array
    // is never read before its start.
    const TransferProtocol protocol = kProtocols[std::max(0, m_protocol->currentIndex())];
    const bool modem = isModemProtocol(protocol);
    const bool raw = protocol == TransferProtocol::Raw;
    const bool idle = !m_transfer->isRunning();
    m_check->setEnabled(idle && modem && protocol != TransferProtocol::Ymodem);
    m_retries->setEnabled(idle && modem);
    m_timeout->setEnabled(idle && modem);
    m_delay->setEnabled(idle && raw && m_send->isChecked());
    m_pace->setEnabled(idle && raw && m_send->isChecked());
    m_trim->setEnabled(idle && modem && protocol != TransferProtocol::Ymodem &&
                       m_receive->isChecked());
    m_replace->setEnabled(idle && m_receive->isChecked());
    m_pathLabel->setText(m_send->isChecked() ? tr("文件") : tr("保存到文件夹"));
    // Only an empty path is filled in, so a folder the user typed survives a change of protocol.
    if (m_receive->isChecked() && m_path->text().isEmpty())
        m_path->setText(QDir::homePath());
}

void TransferWindow::browse() {
    FileDialogState dialog;
    dialog.filter = tr("所有文件(*.*)|*.*");
    dialog.fileName = m_path->text();
    const bool chosen = m_send->isChecked() ? m_platform.executeOpenDialog(dialog)
                                            : m_platform.executeSaveDialog(dialog);
    if (!chosen)
        return;
    // A receive goes into the folder of the name chosen, or to that file for XMODEM.
    const TransferProtocol protocol = kProtocols[std::max(0, m_protocol->currentIndex())];
    const bool toFile =
        m_receive->isChecked() && isModemProtocol(protocol) && protocol != TransferProtocol::Ymodem;
    // Receiving with a protocol that brings its own file names, a choice of /data/in/x.bin leaves
    // /data/in in the path; for XMODEM the whole name stays.
    m_path->setText(m_send->isChecked() || toFile ? dialog.fileName
                                                  : QFileInfo(dialog.fileName).absolutePath());
}

// Reads the controls whether enabled or not, so options that the protocol does not use are passed
// along with whatever value they hold.
TransferOptions TransferWindow::chosenOptions() const {
    TransferOptions options;
    options.protocol = kProtocols[std::max(0, m_protocol->currentIndex())];
    options.check = kChecks[std::max(0, m_check->currentIndex())];
    options.retries = m_retries->value();
    options.timeoutMs = m_timeout->value();
    options.delayMs = m_delay->value();
    options.paceBytes = m_pace->value();
    options.trim = m_trim->isChecked();
    options.replace = m_replace->isChecked();
    return options;
}

void TransferWindow::start() {
    m_log->clear();
    m_shown = {};
    onProgress(m_shown);
    const TransferOptions options = chosenOptions();
    // Several files to send are separated by ";".
    const QString path = m_path->text().trimmed();
    QStringList paths;
    for (const QString& part : path.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        paths << part.trimmed();
    showRunning(true);
    // Only a send uses the split list. A receive gets the path whole, so a folder with ";" in its
    // name stays in one piece.
    const bool started =
        m_send->isChecked() ? m_transfer->send(paths, options) : m_transfer->receive(path, options);
    // A refused start takes the running state back, so listeners to runningChanged get a false
    // after the true.
    if (!started)
        showRunning(false);
}

void TransferWindow::onProgress(const TransferProgress& progress) {
    // The argument may be m_shown itself, as from retranslate() and start(); the copy then changes
    // nothing.
    m_shown = progress;
    m_file->setText(tr("文件: %1 (%2/%3)")
                        .arg(progress.fileName.isEmpty() ? tr("-") : progress.fileName)
                        .arg(progress.fileCount ? progress.fileIndex + 1 : 0)
                        .arg(progress.fileCount));
    // An unknown size counts as 0, which keeps the bar empty, avoids a division by zero and leaves
    // the time left as a dash.
    const qint64 size = progress.fileSize.value_or(0);
    m_bytes->setText(progress.fileSize ? tr("%1 / %2 字节").arg(progress.fileBytes).arg(size)
                                       : tr("%1 字节").arg(progress.fileBytes));
    m_bar->setRange(0, 1000);
    // The bar counts in thousandths, so file sizes beyond the range of int still fit: 3,000,000 of
    // 4,000,000 bytes gives 750.
    m_bar->setValue(size > 0 ? int(progress.fileBytes * 1000 / size) : 0);
    const qint64 elapsed = m_transfer->isRunning() ? m_transfer->elapsedMs() : 0;
    // The rate is the average over the whole transfer, while the time left is for the current
    // file. With 50,000 bytes in 2,000 ms the rate is 25,000 a second, and 150,000 bytes still to
    // go show as 6 seconds.
    const double rate = elapsed > 0 ? progress.totalBytes * 1000.0 / elapsed : 0.0;
    m_rate->setText(tr("速率: %1 字节/秒").arg(qRound64(rate)));
    m_left->setText(rate > 0 && size > progress.fileBytes
                        ? tr("剩余: %1 秒").arg(qRound64((size - progress.fileBytes) / rate))
                        : tr("剩余: -"));
    m_retriesDone->setText(tr("重试: %1").arg(progress.retries));
}

// The success flag is not used; the message alone tells the outcome. runningChanged(false) goes
// out before finishedLine.
void TransferWindow::onFinished(bool, const QString& message) {
    m_log->appendPlainText(message);
    showRunning(false);
    emit finishedLine(message);
}

void TransferWindow::showRunning(bool running) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_send, m_receive, m_preset, m_protocol,
                                                      m_path, m_browse, m_start})
        w->setEnabled(!running);
    m_cancel->setEnabled(running);
    followProtocol();
    if (running)
        m_check->setEnabled(false);
    emit runningChanged(running);
}
