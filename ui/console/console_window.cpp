// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_window.h"

#include "core/receive/received_text_file.h"
#include "session/session.h"
#include "ui/choices/save_choice.h"
#include "ui/console/console_view.h"
#include "ui/platform/guard.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Wires a session to a terminal, its keyboard and its view in one window. Bytes received go to the
// terminal, which the view draws. Typed and pasted bytes pass through typed(), which holds them
// back during a transfer and may echo them, while the terminal's own answers go straight to
// send(), the one place here that writes to the port. A choice made in the menu is applied and
// saved at once, and the destructor saves them together with the window's geometry.
QString localEchoText(TextEncoding encoding, const QByteArray& bytes) {
    QString text = decodeText(encoding, bytes);
    // Every line end becomes CR LF, since LF alone moves a terminal down without going back to the
    // first column. The order matters: were CR replaced before CR LF, "a\r\n" would give two line
    // ends. As it is, "a\r" and "a\r\n" both come out as "a\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

} // namespace

// The members are ready before the view, which keeps references to the terminal and the keyboard.
// They are also destroyed before it: the view is a child that QWidget's destructor deletes after
// them, so its own destructor must not use either.
ConsoleWindow::ConsoleWindow(Session& session, Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_platform(platform),
      m_choices(ConsoleChoices::load()), m_saveDialog{QStringLiteral("Text File(*.txt)|*.txt"),
                                                      QStringLiteral("txt"), m_choices.saveFile} {
    setObjectName("consoleWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends when its main window closes, whether the console is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_view = new ConsoleView(m_terminal, m_keyboard, this);
    auto* layout = new QVBoxLayout(this);
    // The margins are those resize() above allows for.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    // Comes before the window is sized, because sizeFor() below needs the cell size of the chosen
    // font.
    applyChoices();
    retranslate();
    setMinimumSize(160, 80);
    // Without a saved geometry, or with one Qt cannot restore, the window gets room for 24 rows of
    // 80 columns.
    if (m_choices.geometry.isEmpty() || !restoreGeometry(m_choices.geometry))
        resize(m_view->sizeFor(24, 80) + QSize(2, 2));

    // The bytes are decoded with the engine, off this thread, in the port's encoding.
    m_keyboard.setEncoding(session.textEncoding());
    m_terminal.setEncoding(session.textEncoding());
    // Both change together, or typed and received text would be in different encodings.
    connect(
        &session, &Session::textEncodingChanged, this,
        [this](TextEncoding encoding) {
            m_keyboard.setEncoding(encoding);
            m_terminal.setEncoding(encoding);
        });
    connect(&session, &Session::received, this, [this](const ReceivedChunk& chunk) {
        m_terminal.take(chunk.bytes, m_session.bytesWaiting() > 0);
    });
    connect(&session, &Session::wantedChanged, this, &ConsoleWindow::retranslate);
    session.setDemand(this, true);
    // These go to send() and not typed(), so they are neither echoed nor held back during a
    // transfer.
    connect(&m_terminal, &ConsoleTerminal::answer, this,
            [this](const QByteArray& bytes) { runGuarded(m_platform, [&] { send(bytes); }); });
    connect(&m_terminal, &ConsoleTerminal::bell, m_view, &ConsoleView::flash);
    connect(m_view, &ConsoleView::typed, this,
            [this](const QByteArray& bytes) { runGuarded(m_platform, [&] { typed(bytes); }); });
    connectGuarded(m_platform, m_view, &ConsoleView::copyRequested, this,
                   &ConsoleWindow::copySelection);
    connectGuarded(m_platform, m_view, &ConsoleView::pasteRequested, this, &ConsoleWindow::paste);
}

// Closed, or ended with the main window: its place and size are remembered either way.
ConsoleWindow::~ConsoleWindow() {
    m_choices.geometry = saveGeometry();
    saveChoices();
}

void ConsoleWindow::applyChoices() {
    m_view->setFontSize(m_choices.fontSize);
    m_keyboard.setEnterKey(m_choices.enterKey);
    m_keyboard.setBackspaceKey(m_choices.backspaceKey);
}

void ConsoleWindow::saveChoices() {
    // The dialog state holds the last file name, so it is copied into the choices before they are
    // written.
    m_choices.saveFile = m_saveDialog.fileName;
    m_choices.save();
}

void ConsoleWindow::changeEvent(QEvent* event) {
    // The menu needs nothing here, as its texts are translated at each opening.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ConsoleWindow::showEvent(QShowEvent* event) {
    retranslate();
    QWidget::showEvent(event);
}

void ConsoleWindow::retranslate() {
    setWindowTitle(tr("COM%1 终端").arg(m_session.portNumber()));
    m_view->setAccessibleName(windowTitle());
}

void ConsoleWindow::send(const QByteArray& bytes) {
    // Bytes for a closed port are dropped, not kept for later, and are not counted.
    if (bytes.isEmpty() || !m_session.isOpen())
        return;
    m_session.write(bytes);
    emit bytesSent(bytes.size());
}

void ConsoleWindow::setTransferRunning(bool running) {
    m_transferRunning = running;
}

void ConsoleWindow::typed(const QByteArray& bytes) {
    // The bytes are dropped, not queued, and the flash tells the user so. Pastes come this way
    // too.
    if (m_transferRunning) {
        m_view->flash();
        return;
    }
    send(bytes);
    if (m_choices.localEcho)
        m_terminal.feed(localEchoText(m_session.textEncoding(), bytes));
}

void ConsoleWindow::copySelection() {
    if (m_view->hasSelection())
        QGuiApplication::clipboard()->setText(m_view->selectedText());
}

// A long paste (a file's worth, by mistake) is asked about first.
void ConsoleWindow::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QByteArray bytes = m_keyboard.paste(text);
    // The size is that of the bytes to be sent, not of the characters: 4096 go out at once, 4097
    // ask first. An answer other than the first button sends nothing.
    if (bytes.size() > kPasteAskBytes &&
        m_platform.askChoice(tr("要粘贴的文字有 %1 字节,确定都发送到设备吗?").arg(bytes.size()),
                             tr("粘贴"), {tr("粘贴"), tr("取消")}) != 0)
        return;
    typed(bytes);
}

// The scrollback and the screen, in the port's encoding, CR LF between lines.
void ConsoleWindow::saveText() {
    // Set again at each call so that it follows a change of language.
    m_saveDialog.filter = tr("Text File(*.txt)|*.txt");
    if (!m_platform.executeSaveDialog(m_saveDialog))
        return;
    m_choices.saveFile = m_saveDialog.fileName;
    saveChoice(m_choices, &ConsoleChoices::saveFile);
    QString text = m_terminal.allText();
    // Blank lines at the end are cut and one line end is put back: "a\nb\n\n" becomes
    // "a\r\nb\r\n". An empty text gives a single line end.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    writeReceivedText(m_saveDialog.fileName,
                      encodeText(m_session.textEncoding(), text + QLatin1String("\r\n")));
}

void ConsoleWindow::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setObjectName("consoleMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu);
    menu->popup(event->globalPos());
}

void ConsoleWindow::fillMenu(QMenu* menu) {
    // Wraps a handler in runGuarded(). The handler is captured by value because it runs after
    // fillMenu() has returned.
    const auto guarded = [this](auto handler) {
        return [this, handler] {
            runGuarded(
                m_platform, [&] { handler(); });
        };
    };
    QAction* copy = menu->addAction(tr("复制"), this, guarded([this] { copySelection(); }));
    copy->setObjectName("consoleCopy");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->setEnabled(m_view->hasSelection());
    QAction* paste = menu->addAction(tr("粘贴"), this, guarded([this] { this->paste(); }));
    paste->setObjectName("consolePaste");
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    QAction* copyScreen = menu->addAction(
        tr("复制整屏"), this,
        guarded([this] { QGuiApplication::clipboard()->setText(m_terminal.screenText()); }));
    copyScreen->setObjectName("consoleCopyScreen");
    QAction* save = menu->addAction(tr("另存为文本…"), this, guarded([this] { saveText(); }));
    save->setObjectName("consoleSaveText");
    menu->addSeparator();

    QAction* echo = menu->addAction(tr("本地回显"));
    echo->setObjectName("consoleLocalEcho");
    echo->setCheckable(true);
    echo->setChecked(m_choices.localEcho);
    // Connected after setChecked(), so that showing the present state is not taken for a change
    // and saved.
    connect(echo, &QAction::toggled, this, [this](bool on) {
        m_choices.localEcho = on;
        saveChoice(m_choices, &ConsoleChoices::localEcho);
    });

    QMenu* enter = menu->addMenu(tr("回车键发送"));
    enter->setObjectName("consoleEnterKey");
    // The group allows one checked entry at a time, and as a child of the submenu it is deleted
    // with it.
    auto* enterGroup = new QActionGroup(enter);
    const std::array<std::pair<EnterKey, QString>, 3> enters{
        {{EnterKey::Cr, QStringLiteral("CR")},
         {EnterKey::Lf, QStringLiteral("LF")},
         {EnterKey::CrLf, QStringLiteral("CR LF")}}};
    for (const auto& [key, name] : enters) {
        QAction* choice = enter->addAction(name, this, [this, key] {
            m_choices.enterKey = key;
            m_keyboard.setEnterKey(key);
            saveChoice(m_choices, &ConsoleChoices::enterKey);
        });
        choice->setCheckable(true);
        choice->setChecked(m_choices.enterKey == key);
        enterGroup->addAction(choice);
    }

    QMenu* backspace = menu->addMenu(tr("退格键发送"));
    backspace->setObjectName("consoleBackspaceKey");
    auto* backspaceGroup = new QActionGroup(backspace);
    const std::array<std::pair<BackspaceKey, QString>, 2> backspaces{
        {{BackspaceKey::Del, QStringLiteral("DEL (0x7F)")},
         {BackspaceKey::Bs, QStringLiteral("BS (0x08)")}}};
    for (const auto& [key, name] : backspaces) {
        QAction* choice = backspace->addAction(name, this, [this, key] {
            m_choices.backspaceKey = key;
            m_keyboard.setBackspaceKey(key);
            saveChoice(m_choices, &ConsoleChoices::backspaceKey);
        });
        choice->setCheckable(true);
        choice->setChecked(m_choices.backspaceKey == key);
        backspaceGroup->addAction(choice);
    }

    QMenu* sizes = menu->addMenu(tr("字号"));
    sizes->setObjectName("consoleFontSize");
    auto* sizeGroup = new QActionGroup(sizes);
    for (const int size : ConsoleChoices::kFontSizes) {
        // The window keeps its size; the grid is fitted to the new cells, so the number of rows
        // and columns changes instead.
        QAction* choice = sizes->addAction(QString::number(size), this, [this, size] {
            m_choices.fontSize = size;
            m_view->setFontSize(size);
            saveChoice(m_choices, &ConsoleChoices::fontSize);
        });
        choice->setCheckable(true);
        choice->setChecked(m_choices.fontSize == size);
        sizeGroup->addAction(choice);
    }
    menu->addSeparator();

    // The selection goes first, as its line numbers point at text that is about to go.
    QAction* clear = menu->addAction(tr("清屏"), this, guarded([this] {
                                         m_view->clearSelection();
                                         m_terminal.clear();
                                     }));
    clear->setObjectName("consoleClear");
    QAction* reset = menu->addAction(tr("重置"), this, guarded([this] {
                                         m_view->clearSelection();
                                         m_terminal.reset();
                                     }));
    reset->setObjectName("consoleReset");
}
