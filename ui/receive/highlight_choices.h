// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/highlight_rules.h"

#include <QList>

class QSettings;

// The receive area's highlight rules as remembered between runs, in order, loaded and saved in
// one place; a profile may carry them in its own settings file.
struct HighlightChoices {
    QList<HighlightRule> rules;

    // A colour stored in a form not known reads as the default.
    [[nodiscard]] static HighlightChoices load();
    [[nodiscard]] static HighlightChoices load(QSettings& settings);
    void save() const;
    void save(QSettings& settings) const;

    friend bool operator==(const HighlightChoices&, const HighlightChoices&) = default;
};
