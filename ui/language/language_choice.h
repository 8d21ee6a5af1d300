// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The window's language as remembered between runs, loaded and saved in one place.
struct LanguageChoice {
    QString code = QStringLiteral("zh"); // as applyLanguage takes it

    [[nodiscard]] static LanguageChoice load();
    void save() const;
};
