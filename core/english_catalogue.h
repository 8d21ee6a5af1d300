// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

// The program's English translation, from its resources, loaded at the first call; owned by
// the application object. Empty (isEmpty()) when the resources lack it.
[[nodiscard]] QTranslator* englishCatalogue();
