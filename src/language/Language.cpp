/*
 * Swaps the application's translators for a chosen language. The installed translators are owned
 * by a global vector, so they outlive their installation. UseLanguage first removes them and
 * resets to English. It then loads every program translation into a local vector before installing
 * any, so a missing one leaves the program in English with nothing installed. Qt's own
 * translations are added only when found.
 */
#include "language/Language.h"

#include "base/Wording.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace z9k::gui {
namespace {

// The program's translations, compiled at build time: one per part of the sources.
constexpr const char* kProgramTranslations[] = {"z9k_core", "z9k_update", "z9k_program"};
// Qt's own texts (standard buttons and dialogs), from the system's Qt.
constexpr const char* kQtTranslations[] = {"qtbase"};

Language g_language = Language::English;
std::vector<std::unique_ptr<QTranslator>> g_installed;

std::string TranslateWithQt(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

void RemoveTranslators() {
    for (const auto& translator : g_installed) {
        QCoreApplication::removeTranslator(translator.get());
    }
    g_installed.clear();
    // The core's text translator is withdrawn together with Qt's translators.
    SetTextTranslator(nullptr);
}

} // namespace

std::optional<Language> LanguageFromCode(const QString& code) {
    if (code == QLatin1String("en")) {
        return Language::English;
    }
    if (code == QLatin1String("de")) {
        return Language::German;
    }
    return std::nullopt;
}

QString LanguageCode(Language language) {
    return language == Language::German ? QStringLiteral("de") : QStringLiteral("en");
}

bool UseLanguage(Language language) {
    RemoveTranslators();
    g_language = Language::English;
    if (language == Language::English) {
        return true;
    }
    const QString code = LanguageCode(language);
    std::vector<std::unique_ptr<QTranslator>> loaded;
    for (const char* name : kProgramTranslations) {
        auto translator = std::make_unique<QTranslator>();
        // Looks for, for example, "z9k_core_de" in the embedded :/translations resources.
        if (!translator->load(QString::fromLatin1(name) + QLatin1Char('_') + code,
                              QStringLiteral(":/translations"))) {
            // Nothing is installed yet. The translators loaded so far are destroyed with the local
            // vector, and g_language is already English.
            return false;
        }
        loaded.push_back(std::move(translator));
    }
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : kQtTranslations) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QString::fromLatin1(name) + QLatin1Char('_') + code, qtFolder)) {
            loaded.push_back(std::move(translator));
        }
    }
    for (auto& translator : loaded) {
        QCoreApplication::installTranslator(translator.get());
        g_installed.push_back(std::move(translator));
    }
    // The core is handed a function that routes its texts through the translators just installed
    // in Qt.
    SetTextTranslator(&TranslateWithQt);
    g_language = language;
    return true;
}

Language CurrentLanguage() {
    return g_language;
}

} // namespace z9k::gui
