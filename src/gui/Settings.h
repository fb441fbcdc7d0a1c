// Z9K System Check - the user's settings of the program (the recent files, the language),
// kept by QSettings under the maker's name (~/.config/Rovezarudud/ on Linux).
#pragma once

#include "language/Language.h"

#include <QSettings>

namespace z9k::gui {

// The program's settings; every window reads and writes them through this one place.
QSettings ProgramSettings();

// The language the user chose in Help -> Language; English when none is stored or the
// stored one is not a language the program has.
Language StoredLanguage();
void StoreLanguage(Language language);

} // namespace z9k::gui
