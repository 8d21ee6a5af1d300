// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"
#include "ui/console/console_key_encoder.h"

#include <QByteArray>
#include <QString>
#include <Qt>

// What Enter and Backspace send: CR and DEL as xterm does, or the other forms some boards want.
enum class EnterKey { Cr, Lf, CrLf };
enum class BackspaceKey { Del, Bs };

// The bytes a typed key sends, as xterm sends them: printable text in the port's encoding,
// Ctrl+letter as its control byte, Ctrl+Space as NUL, Alt+key as ESC before the key's bytes,
// and the cursor, editing and function keys through the engine's own encoder, which follows
// the board's cursor-key mode.
class ConsoleKeyboard {
  public:
    explicit ConsoleKeyboard(ConsoleKeyEncoder& engine) : m_engine(engine) {}

    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }
    void setEnterKey(EnterKey key) { m_enter = key; }
    void setBackspaceKey(BackspaceKey key) { m_backspace = key; }
    [[nodiscard]] EnterKey enterKey() const { return m_enter; }
    [[nodiscard]] BackspaceKey backspaceKey() const { return m_backspace; }

    // Empty for a key that sends nothing (a modifier alone, a key xterm does not send).
    [[nodiscard]] QByteArray bytes(int key, Qt::KeyboardModifiers modifiers,
                                   const QString& text) const;
    // Pasted text: line breaks as CR, as xterm pastes, between the bracketing sequences when
    // the board asked for them.
    [[nodiscard]] QByteArray paste(const QString& text) const;

  private:
    [[nodiscard]] QByteArray enterBytes() const;

    ConsoleKeyEncoder& m_engine;
    TextEncoding m_encoding = TextEncoding::Gb;
    EnterKey m_enter = EnterKey::Cr;
    BackspaceKey m_backspace = BackspaceKey::Del;
};
