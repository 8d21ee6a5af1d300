// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_keyboard.h"

#include <optional>
#include <vterm.h>

namespace {

// The keys the engine's encoder sends; Shift+Tab arrives from Qt as its own key.
std::optional<VTermKey> engineKey(int key) {
    switch (key) {
    case Qt::Key_Up:
        return VTERM_KEY_UP;
    case Qt::Key_Down:
        return VTERM_KEY_DOWN;
    case Qt::Key_Left:
        return VTERM_KEY_LEFT;
    case Qt::Key_Right:
        return VTERM_KEY_RIGHT;
    case Qt::Key_Home:
        return VTERM_KEY_HOME;
    case Qt::Key_End:
        return VTERM_KEY_END;
    case Qt::Key_PageUp:
        return VTERM_KEY_PAGEUP;
    case Qt::Key_PageDown:
        return VTERM_KEY_PAGEDOWN;
    case Qt::Key_Insert:
        return VTERM_KEY_INS;
    case Qt::Key_Delete:
        return VTERM_KEY_DEL;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VTERM_KEY_TAB;
    case Qt::Key_Escape:
        return VTERM_KEY_ESCAPE;
    default:
        break;
    }
    // Qt numbers the function keys in sequence, so Key_F5 gives VTERM_KEY_FUNCTION(5).
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VTermKey(VTERM_KEY_FUNCTION(key - Qt::Key_F1 + 1));
    return std::nullopt;
}

// The control byte xterm sends for Ctrl and this key, if it has one.
std::optional<char> controlByte(int key) {
    // Key_A gives 1 and Key_Z gives 26; Qt's code for a letter is the same with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return char(key - Qt::Key_A + 1);
    // The digits 2 to 8 are second ways to control codes that have no letter here, so Ctrl+3 sends
    // the same ESC as Ctrl+[.
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_At:
    case Qt::Key_2:
        return '\0';
    case Qt::Key_BracketLeft:
    case Qt::Key_3:
        return '\x1b';
    case Qt::Key_Backslash:
    case Qt::Key_4:
        return '\x1c';
    case Qt::Key_BracketRight:
    case Qt::Key_5:
        return '\x1d';
    case Qt::Key_AsciiCircum:
    case Qt::Key_6:
        return '\x1e';
    case Qt::Key_Underscore:
    case Qt::Key_Minus:
    case Qt::Key_7:
        return '\x1f';
    case Qt::Key_Question:
    case Qt::Key_8:
        return '\x7f';
    default:
        return std::nullopt;
    }
}

// Only Shift, Alt and Ctrl are carried over; other Qt modifiers, such as the keypad's, are left
// out.
int engineModifiers(Qt::KeyboardModifiers modifiers) {
    int mods = VTERM_MOD_NONE;
    if (modifiers & Qt::ShiftModifier)
        mods |= VTERM_MOD_SHIFT;
    if (modifiers & Qt::AltModifier)
        mods |= VTERM_MOD_ALT;
    if (modifiers & Qt::ControlModifier)
        mods |= VTERM_MOD_CTRL;
    return mods;
}

} // namespace

QByteArray ConsoleKeyboard::enterBytes() const {
    switch (m_enter) {
    case EnterKey::Lf:
        return "\n";
    case EnterKey::CrLf:
        return "\r\n";
    case EnterKey::Cr:
        break;
    }
    return "\r";
}

// The order decides which rule wins. Enter and Backspace come first because their bytes are the
// user's choice and not the engine's; then come the engine's keys, the control bytes and last the
// plain text.
QByteArray ConsoleKeyboard::bytes(int key, Qt::KeyboardModifiers modifiers,
                                  const QString& text) const {
    const bool alt = modifiers & Qt::AltModifier;
    // This prefix is for the bytes built here. The engine's keys return without it, because the
    // engine gets Alt as a modifier and encodes it itself.
    const QByteArray escape = alt ? QByteArray("\x1b") : QByteArray();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return escape + enterBytes();
    if (key == Qt::Key_Backspace)
        return escape + (m_backspace == BackspaceKey::Del ? QByteArray("\x7f") : QByteArray("\b"));
    if (const std::optional<VTermKey> engine = engineKey(key)) {
        int mods = engineModifiers(modifiers);
        // engineKey() maps Backtab to the same code as Tab, so Shift has to be set for the engine
        // to tell the two apart.
        if (key == Qt::Key_Backtab)
            mods |= VTERM_MOD_SHIFT;
        return m_engine.keyBytes(*engine, mods);
    }
    // A key without a control byte goes on to the text below: Ctrl+1 with the text "1" sends "1".
    if (modifiers & Qt::ControlModifier) {
        if (const std::optional<char> control = controlByte(key))
            return escape + QByteArray(1, *control);
    }
    // Printable text; what Qt gives as a control character was handled above by its key.
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7f)
        return {};
    return escape + encodeText(m_encoding, text);
}

QByteArray ConsoleKeyboard::paste(const QString& text) const {
    QString lines = text;
    // Pairs go first: "a\r\nb" becomes "a\rb", while replacing the single \n first would leave two
    // CRs. The Enter key's setting plays no part in a paste.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    lines.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return m_engine.pasteStart() + encodeText(m_encoding, lines) + m_engine.pasteEnd();
}
