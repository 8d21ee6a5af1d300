// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMenu;

// The window's language: "zh", the window as designed and the default in every locale (the
// system's locale is never followed), or "en". A switch takes effect at once: every area sets
// its captions, hints and accessible names again when it receives QEvent::LanguageChange. Qt's
// own texts (standard menu entries, dialog buttons) follow: Chinese with the window in Chinese,
// English in English.

// Switches the running program to the language of code. Returns false, and changes nothing,
// for a code there is no translation for.
bool applyLanguage(const QString& code);
// The code of the language the window is in now.
[[nodiscard]] QString currentLanguage();
// The language chosen in the language menu in an earlier run; Chinese when none was chosen.
void applyRememberedLanguage();
// Adds the language submenu to a right-click menu: a choice there switches the window and is
// remembered for the next runs.
void addLanguageMenu(QMenu& menu);
