// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_keyboard.h"
#include "ui/console/console_screen.h"

#include <QTest>

// Each key and modifier to the bytes xterm sends for it, with the board's cursor keys in
// normal and in application mode; Enter and Backspace in each form offered; text in each
// encoding; pastes plain and bracketed.
class TestConsoleKeys : public QObject {
    Q_OBJECT
  private slots:
    void keyBytes_data();
    void keyBytes();
    void enterAndBackspaceChoices_data();
    void enterAndBackspaceChoices();
    void textInPortEncoding_data();
    void textInPortEncoding();
    void paste_data();
    void paste();
};

namespace {

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;

} // namespace

void TestConsoleKeys::keyBytes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // What the key event would carry as its text; empty where the bytes have to follow from the
    // key and modifiers alone.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("normal");      // cursor keys in normal mode
    QTest::addColumn<QByteArray>("application"); // after the board's ESC [ ? 1 h

    // The typed parameters turn the literals into QString and QByteArray. A bare literal streamed
    // into a row would be stored as a QString and would not match a QByteArray column.
    const auto row = [](const char* name, int key, Qt::KeyboardModifiers modifiers,
                        const QString& text, const QByteArray& normal,
                        const QByteArray& application) {
        QTest::newRow(name) << key << modifiers << text << normal << application;
    };
    // Application mode changes the lead-in of an unmodified cursor key from ESC [ to ESC O and
    // keeps the final letter; Home and End follow the same rule.
    row("Up", Qt::Key_Up, None, {}, "\x1b[A", "\x1bOA");
    row("Down", Qt::Key_Down, None, {}, "\x1b[B", "\x1bOB");
    row("Right", Qt::Key_Right, None, {}, "\x1b[C", "\x1bOC");
    row("Left", Qt::Key_Left, None, {}, "\x1b[D", "\x1bOD");
    row("Home", Qt::Key_Home, None, {}, "\x1b[H", "\x1bOH");
    row("End", Qt::Key_End, None, {}, "\x1b[F", "\x1bOF");
    // The second number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so Ctrl+Shift gives 1 + 4
    // + 1 = 6. With a modifier the ESC [ form is sent in both cursor modes.
    row("Shift+Up", Qt::Key_Up, Shift, {}, "\x1b[1;2A", "\x1b[1;2A");
    row("Alt+Left", Qt::Key_Left, Alt, {}, "\x1b[1;3D", "\x1b[1;3D");
    row("Ctrl+Right", Qt::Key_Right, Ctrl, {}, "\x1b[1;5C", "\x1b[1;5C");
    row("Ctrl+Shift+Down", Qt::Key_Down, Ctrl | Shift, {}, "\x1b[1;6B", "\x1b[1;6B");
    row("Ctrl+Home", Qt::Key_Home, Ctrl, {}, "\x1b[1;5H", "\x1b[1;5H");
    row("Shift+End", Qt::Key_End, Shift, {}, "\x1b[1;2F", "\x1b[1;2F");
    // These keys are told apart by a number before the tilde, and a modifier follows it after a
    // semicolon: Ctrl+Delete is 3;5. The cursor mode has no effect on them.
    row("Insert", Qt::Key_Insert, None, {}, "\x1b[2~", "\x1b[2~");
    row("Delete", Qt::Key_Delete, None, {}, "\x1b[3~", "\x1b[3~");
    row("Ctrl+Delete", Qt::Key_Delete, Ctrl, {}, "\x1b[3;5~", "\x1b[3;5~");
    row("PgUp", Qt::Key_PageUp, None, {}, "\x1b[5~", "\x1b[5~");
    row("PgDn", Qt::Key_PageDown, None, {}, "\x1b[6~", "\x1b[6~");
    row("Ctrl+PgDn", Qt::Key_PageDown, Ctrl, {}, "\x1b[6;5~", "\x1b[6;5~");
    // F1 to F4 use ESC O in both modes, not just in application mode.
    row("F1", Qt::Key_F1, None, {}, "\x1bOP", "\x1bOP");
    row("F2", Qt::Key_F2, None, {}, "\x1bOQ", "\x1bOQ");
    row("F3", Qt::Key_F3, None, {}, "\x1bOR", "\x1bOR");
    row("F4", Qt::Key_F4, None, {}, "\x1bOS", "\x1bOS");
    // The numbers are not consecutive: 16 is skipped between F5 and F6, and 22 between F10 and
    // F11, so they cannot be computed by adding to F5's.
    row("F5", Qt::Key_F5, None, {}, "\x1b[15~", "\x1b[15~");
    row("F6", Qt::Key_F6, None, {}, "\x1b[17~", "\x1b[17~");
    row("F7", Qt::Key_F7, None, {}, "\x1b[18~", "\x1b[18~");
    row("F8", Qt::Key_F8, None, {}, "\x1b[19~", "\x1b[19~");
    row("F9", Qt::Key_F9, None, {}, "\x1b[20~", "\x1b[20~");
    row("F10", Qt::Key_F10, None, {}, "\x1b[21~", "\x1b[21~");
    row("F11", Qt::Key_F11, None, {}, "\x1b[23~", "\x1b[23~");
    row("F12", Qt::Key_F12, None, {}, "\x1b[24~", "\x1b[24~");
    // With a modifier F1 leaves its ESC O form and takes the cursor keys' pattern, while F5 keeps
    // its own number and adds the modifier after it.
    row("Shift+F1", Qt::Key_F1, Shift, {}, "\x1b[1;2P", "\x1b[1;2P");
    row("Ctrl+F5", Qt::Key_F5, Ctrl, {}, "\x1b[15;5~", "\x1b[15;5~");
    row("Tab", Qt::Key_Tab, None, "\t", "\t", "\t");
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so it needs separate handling from
    // Tab.
    row("Shift+Tab", Qt::Key_Backtab, Shift, {}, "\x1b[Z", "\x1b[Z");
    row("Escape", Qt::Key_Escape, None, "\x1b", "\x1b", "\x1b");
    row("Enter", Qt::Key_Return, None, "\r", "\r", "\r");
    row("keypad Enter", Qt::Key_Enter, None, "\r", "\r", "\r");
    // Alt puts an ESC before whatever the key sends without it; the same holds for Backspace,
    // letters, digits and Ctrl combinations below.
    row("Alt+Enter", Qt::Key_Return, Alt, "\r", "\x1b\r", "\x1b\r");
    // The event's text is a backspace character but DEL is expected: the keyboard's setting
    // decides here, not the text.
    row("Backspace", Qt::Key_Backspace, None, "\b", "\x7f", "\x7f");
    row("Alt+Backspace", Qt::Key_Backspace, Alt, {}, "\x1b\x7f", "\x1b\x7f");
    // Ctrl with a letter keeps the low five bits of its code: A is 0x41 and gives 0x01, Z is 0x5A
    // and gives 0x1A. Shift makes no difference, as Ctrl+Shift+D shows.
    row("Ctrl+A", Qt::Key_A, Ctrl, "\x01", "\x01", "\x01");
    row("Ctrl+C", Qt::Key_C, Ctrl, "\x03", "\x03", "\x03");
    row("Ctrl+Shift+D", Qt::Key_D, Ctrl | Shift, "\x04", "\x04", "\x04");
    row("Ctrl+I", Qt::Key_I, Ctrl, "\t", "\t", "\t");
    row("Ctrl+M", Qt::Key_M, Ctrl, "\r", "\r", "\r");
    row("Ctrl+Z", Qt::Key_Z, Ctrl, "\x1a", "\x1a", "\x1a");
    // The length is given explicitly because a QByteArray made from the literal "\0" would be
    // empty. The event's text is a space, which must not be sent.
    row("Ctrl+Space", Qt::Key_Space, Ctrl, " ", QByteArray(1, '\0'), QByteArray(1, '\0'));
    row("Ctrl+@", Qt::Key_At, Ctrl, {}, QByteArray(1, '\0'), QByteArray(1, '\0'));
    // The five-bit rule also covers these signs: [ is 0x5B and gives 0x1B. Ctrl+? is the
    // exception, since the rule would give 0x1F and DEL is expected.
    row("Ctrl+[", Qt::Key_BracketLeft, Ctrl, {}, "\x1b", "\x1b");
    row("Ctrl+\\", Qt::Key_Backslash, Ctrl, {}, "\x1c", "\x1c");
    row("Ctrl+]", Qt::Key_BracketRight, Ctrl, {}, "\x1d", "\x1d");
    row("Ctrl+^", Qt::Key_AsciiCircum, Ctrl, {}, "\x1e", "\x1e");
    row("Ctrl+_", Qt::Key_Underscore, Ctrl, {}, "\x1f", "\x1f");
    row("Ctrl+?", Qt::Key_Question, Ctrl, {}, "\x7f", "\x7f");
    row("Ctrl+Alt+C", Qt::Key_C, Ctrl | Alt, {}, "\x1b\x03", "\x1b\x03");
    row("letter", Qt::Key_A, None, "a", "a", "a");
    row("Shift+letter", Qt::Key_A, Shift, "A", "A", "A");
    row("Alt+letter", Qt::Key_X, Alt, "x", "\x1bx", "\x1bx");
    // The literal is split because B is a hex digit and would be read as part of the \x1b escape;
    // the digit 1 below needs the same. The x of Alt+letter is no hex digit, so that literal can
    // stay whole.
    row("Alt+Shift+letter", Qt::Key_B, Alt | Shift, "B",
        "\x1b"
        "B",
        "\x1b"
        "B");
    row("Alt+digit", Qt::Key_1, Alt, "1",
        "\x1b"
        "1",
        "\x1b"
        "1");
    row("space", Qt::Key_Space, None, " ", " ", " ");
    row("punctuation", Qt::Key_AsciiTilde, Shift, "~", "~", "~");
    // An empty result means that nothing goes to the port for the key.
    row("Shift alone", Qt::Key_Shift, Shift, {}, {}, {});
    row("Ctrl alone", Qt::Key_Control, Ctrl, {}, {}, {});
    row("a key xterm does not send", Qt::Key_Print, None, {}, {}, {});
}

void TestConsoleKeys::keyBytes() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QByteArray, normal);
    QFETCH(QByteArray, application);
    ConsoleScreen screen(24, 80);
    ConsoleKeyboard keyboard(screen);
    // One keyboard is asked three times while only the screen is fed, which shows that it looks up
    // the cursor mode at each key. The last call checks that the mode can be switched off again.
    QCOMPARE(keyboard.bytes(key, modifiers, text), normal);
    screen.feedUtf8("\x1b[?1h");
    QCOMPARE(keyboard.bytes(key, modifiers, text), application);
    screen.feedUtf8("\x1b[?1l");
    QCOMPARE(keyboard.bytes(key, modifiers, text), normal);
}

void TestConsoleKeys::enterAndBackspaceChoices_data() {
    QTest::addColumn<EnterKey>("enter");
    QTest::addColumn<BackspaceKey>("backspace");
    QTest::addColumn<QByteArray>("enterBytes");
    QTest::addColumn<QByteArray>("backspaceBytes");
    QTest::newRow("CR, DEL") << EnterKey::Cr << BackspaceKey::Del << QByteArray("\r")
                             << QByteArray("\x7f");
    QTest::newRow("LF, BS") << EnterKey::Lf << BackspaceKey::Bs << QByteArray("\n")
                            << QByteArray("\b");
    QTest::newRow("CR LF, DEL") << EnterKey::CrLf << BackspaceKey::Del << QByteArray("\r\n")
                                << QByteArray("\x7f");
}

void TestConsoleKeys::enterAndBackspaceChoices() {
    QFETCH(EnterKey, enter);
    QFETCH(BackspaceKey, backspace);
    QFETCH(QByteArray, enterBytes);
    QFETCH(QByteArray, backspaceBytes);
    ConsoleScreen screen(24, 80);
    ConsoleKeyboard keyboard(screen);
    keyboard.setEnterKey(enter);
    keyboard.setBackspaceKey(backspace);
    QCOMPARE(keyboard.bytes(Qt::Key_Return, None, "\r"), enterBytes);
    // Qt marks the keypad's Enter with KeypadModifier, which must not change the bytes as Shift,
    // Alt or Ctrl might.
    QCOMPARE(keyboard.bytes(Qt::Key_Enter, Qt::KeypadModifier, "\r"), enterBytes);
    QCOMPARE(keyboard.bytes(Qt::Key_Backspace, None, "\b"), backspaceBytes);
    // The board's newline mode does not override the choice.
    screen.feedUtf8("\x1b[20h");
    QCOMPARE(keyboard.bytes(Qt::Key_Return, None, "\r"), enterBytes);
}

void TestConsoleKeys::textInPortEncoding_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The same character takes two bytes in GB and three in UTF-8, so a mixed-up encoding cannot
    // pass.
    QTest::newRow("GB") << TextEncoding::Gb << QStringLiteral("中") << QByteArray("\xd6\xd0");
    QTest::newRow("UTF-8") << TextEncoding::Utf8 << QStringLiteral("中")
                           << QByteArray("\xe4\xb8\xad");
    QTest::newRow("Latin-1") << TextEncoding::Latin1 << QStringLiteral("é") << QByteArray("\xe9");
    QTest::newRow("GB, ASCII") << TextEncoding::Gb << QStringLiteral("ls") << QByteArray("ls");
}

void TestConsoleKeys::textInPortEncoding() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ConsoleScreen screen(24, 80);
    ConsoleKeyboard keyboard(screen);
    keyboard.setEncoding(encoding);
    // Key 0 stands for no particular key, so the bytes can come from the text alone.
    QCOMPARE(keyboard.bytes(0, None, text), bytes);
    // The ESC for Alt is a single byte in front of the encoded text, whatever the encoding.
    QCOMPARE(keyboard.bytes(0, Alt, text), "\x1b" + bytes);
}

void TestConsoleKeys::paste_data() {
    QTest::addColumn<bool>("bracketed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Both a lone LF and a CR LF pair become one CR, so the pair does not count as two Enters.
    QTest::newRow("plain") << false << QStringLiteral("a\nb\r\nc") << QByteArray("a\rb\rc");
    // The line end is converted inside the brackets too, and the markers go around the whole text.
    QTest::newRow("bracketed") << true << QStringLiteral("ls -l\n")
                               << QByteArray("\x1b[200~ls -l\r\x1b[201~");
    // No encoding is set in this test, so the row also fixes GB as the one a new keyboard starts
    // with: two characters, four bytes.
    QTest::newRow("GB text") << false << QStringLiteral("发送") << QByteArray("\xb7\xa2\xcb\xcd");
}

void TestConsoleKeys::paste() {
    QFETCH(bool, bracketed);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ConsoleScreen screen(24, 80);
    ConsoleKeyboard keyboard(screen);
    // Bracketing is the board's choice: the keyboard adds the markers once the screen has received
    // this sequence.
    if (bracketed)
        screen.feedUtf8("\x1b[?2004h");
    QCOMPARE(keyboard.paste(text), bytes);
}

QTEST_GUILESS_MAIN(TestConsoleKeys)
#include "tst_console_keys.moc"
