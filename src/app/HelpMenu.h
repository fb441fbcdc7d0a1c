// Z9K System Check - the Help menu's own commands: the user manual and the language of the
// program.
#pragma once

#include "language/Language.h"

#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace z9k::gui {

class Prompter;

// Help -> User Manual: the manual's first page in the program's language, from the first of
// `folders` that has it (UserManualFolders where none are given), handed to `openUrl`; an
// error naming the folder when the manual is not there, and the manual's path when no
// browser starts (`openUrl` gives false).
void OpenUserManual(QWidget& parent, Prompter& prompter, const QStringList& folders,
                    const std::function<bool(const QUrl&)>& openUrl);

// Help -> Language: stores the choice for the next start and says so once when it changes
// the stored language.
void ChooseLanguage(QWidget& parent, Prompter& prompter, Language language);

} // namespace z9k::gui
