// Z9K System Check - where the user manual lies: installed with the program, or in the
// build tree the program was built in.
#pragma once

#include "language/Language.h"

#include <QString>
#include <QStringList>

namespace z9k::gui {

// The folders that may hold the manual (each with en/ and de/), the first that has it
// wins: the installed one, <prefix>/share/doc/z9k-system-check/manual beside the
// program's bin/ folder, then the build tree's manual/ (the program and the GUI tests both
// lie two folders below the build tree's root).
QStringList UserManualFolders();

// The manual's index.html in `language` in the first of `folders` that has one; empty
// when none has.
QString FindUserManual(const QStringList& folders, Language language);

} // namespace z9k::gui
