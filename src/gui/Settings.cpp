/*
 * Each call builds a fresh QSettings in the native format and user scope. The language is stored
 * as its code under one key and read back through LanguageFromCode, with English for anything
 * unknown.
 */
#include "gui/Settings.h"

#include "gui/Prompter.h"

namespace z9k::gui {
namespace {

const QString kLanguageKey = QStringLiteral("language");

} // namespace

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Rovezarudud"),
                     kApplicationTitle);
}

Language StoredLanguage() {
    return LanguageFromCode(ProgramSettings().value(kLanguageKey).toString())
        .value_or(Language::English);
}

void StoreLanguage(Language language) {
    QSettings settings = ProgramSettings();
    settings.setValue(kLanguageKey, LanguageCode(language));
}

} // namespace z9k::gui
