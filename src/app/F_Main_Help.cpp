// The main window's Help menu: the user manual and the language of the program.
#include "app/F_Main.h"
#include "app/UserManual.h"
#include "gui/Settings.h"

#include <QDir>
#include <QUrl>

namespace z9k::gui {

// Folders set in the options replace the default search list entirely; they are not added to it.
void TForm1::showUserManual() {
    const QStringList folders =
        m_options.manualFolders.isEmpty() ? UserManualFolders() : m_options.manualFolders;
    const QString index = FindUserManual(folders, CurrentLanguage());
    // An empty path means no manual was found in any folder; the message names only the first
    // folder, and value(0) gives an empty string if the list itself is empty.
    if (index.isEmpty()) {
        m_prompter.error(this, tr("Error!"),
                         tr("The user manual was not found. It belongs in the folder \"%1\"; "
                            "installing the program again puts it there.")
                             .arg(QDir::toNativeSeparators(folders.value(0))));
        return;
    }
    // A browser that cannot be started is only a warning, and the message gives the file's path so
    // that the user can open it by hand.
    if (!m_options.openUrl(QUrl::fromLocalFile(index))) {
        m_prompter.warning(this, tr("User Manual"),
                           tr("No browser could be started to show the user manual. Open this "
                              "file in a browser: \"%1\"")
                               .arg(QDir::toNativeSeparators(index)));
    }
}

void TForm1::chooseLanguage(Language language) {
    // Choosing the language already stored does nothing and shows no message; any other choice is
    // stored and takes effect only at the next start.
    if (language == StoredLanguage()) {
        return;
    }
    StoreLanguage(language);
    m_prompter.information(this, tr("Language"),
                           tr("The program will use the language you chose at its next start."));
}

} // namespace z9k::gui
