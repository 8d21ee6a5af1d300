// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/english_catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

// Loads the translation once and returns the same object ever after; a failed load is logged, not
// retried.
QTranslator* englishCatalogue() {
    static QTranslator* translator = [] {
        // The application object must exist by now to become the parent.
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral(":/velmora/translations/velmora_en.qm")))
            qWarning("The English translation is missing from the program's resources");
        return t;
    }();
    return translator;
}
