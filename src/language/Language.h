// Z9K System Check - the language of the program's texts: English (the texts as written
// in the sources) or German (compiled Qt Linguist translations, embedded in the program).
#pragma once

#include <QString>

#include <optional>

namespace z9k::gui {

enum class Language { English, German };

// "en" and "de"; nothing for any other code.
std::optional<Language> LanguageFromCode(const QString& code);
QString LanguageCode(Language language);

// Installs the language's translators in the application - the program's own texts and
// Qt's for its standard dialogs and buttons - in place of the earlier language's, and hands
// the core its translator. English installs none. Needs the application object. Returns
// false, and leaves the program in English, when the program's own translation cannot be
// loaded; Qt's translations are optional (the standard dialogs then stay English).
bool UseLanguage(Language language);

// The language UseLanguage last installed; English at the start.
Language CurrentLanguage();

} // namespace z9k::gui
