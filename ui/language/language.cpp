// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language/language.h"

#include "core/english_catalogue.h"
#include "ui/language/language_choice.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>

namespace {

constexpr QLatin1StringView kChinese{"zh"};
constexpr QLatin1StringView kEnglish{"en"};

// Qt's own texts (the text areas' standard menu entries, the buttons of dialogs and message
// boxes) in Chinese, from the catalogue shipped with Qt; installed while the window is in
// Chinese. Without it they show in English.
QTranslator* qtChineseTranslator() {
    static QTranslator* translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral("qtbase_zh_CN"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            qWarning("Qt's Chinese translation (qtbase_zh_CN.qm) is not installed");
        return t;
    }();
    return translator;
}

// Empty until a language is first applied: the window's own texts are Chinese then, and Qt's
// own texts still English.
QString g_current;

} // namespace

bool applyLanguage(const QString& code) {
    if (code != kChinese && code != kEnglish)
        return false;
    if (code == g_current)
        return true;
    QTranslator* qtChinese = qtChineseTranslator();
    if (code == kEnglish) {
        // Unpacked from the resources the first time English is chosen: a window that stays
        // in Chinese never needs it.
        QTranslator* english = englishCatalogue();
        if (english->isEmpty() || !QCoreApplication::installTranslator(english))
            return false;
        QCoreApplication::removeTranslator(qtChinese);
    } else {
        if (g_current == kEnglish)
            QCoreApplication::removeTranslator(englishCatalogue());
        if (!qtChinese->isEmpty())
            QCoreApplication::installTranslator(qtChinese);
    }
    g_current = code;
    // The windows learn of the change from posted events: deliver them now, so that the
    // window is in the new language when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return true;
}

QString currentLanguage() {
    return g_current.isEmpty() ? QString(kChinese) : g_current;
}

void applyRememberedLanguage() {
    if (!applyLanguage(LanguageChoice::load().code))
        applyLanguage(kChinese);
}

void addLanguageMenu(QMenu& menu) {
    // The submenu's title names itself in both languages, so that a reader of either finds it.
    QMenu* languages = menu.addMenu(QCoreApplication::translate("Language", "语言 (Language)"));
    auto* group = new QActionGroup(languages);
    // Each language is named in its own words.
    const std::pair<QLatin1StringView, QString> choices[] = {{kChinese, QStringLiteral("中文")},
                                                             {kEnglish, QStringLiteral("English")}};
    for (const auto& [code, name] : choices) {
        QAction* action = languages->addAction(name);
        action->setCheckable(true);
        action->setChecked(code == currentLanguage());
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, languages, [code = QString(code)] {
            if (applyLanguage(code))
                LanguageChoice{code}.save();
        });
    }
}
