// The Help menu's own commands.
#include "app/HelpMenu.h"

#include "app/UserManual.h"
#include "gui/Prompter.h"
#include "gui/Settings.h"

#include <QCoreApplication>
#include <QDir>

namespace z9k::gui {

// The texts keep the context of the main window, which showed them first.
void OpenUserManual(QWidget& parent, Prompter& prompter, const QStringList& folders,
                    const std::function<bool(const QUrl&)>& openUrl) {
    // An empty list means the standard folders. The error below names the first folder searched;
    // value(0) gives an empty name rather than failing if even that list is empty.
    const QStringList searched = folders.isEmpty() ? UserManualFolders() : folders;
    const QString index = FindUserManual(searched, CurrentLanguage());
    if (index.isEmpty()) {
        prompter.error(&parent, QCoreApplication::translate("z9k::gui::TForm1", "Error!"),
                       QCoreApplication::translate(
                           "z9k::gui::TForm1",
                           "The user manual was not found. It belongs in the folder \"%1\"; "
                           "installing the program again puts it there.")
                           .arg(QDir::toNativeSeparators(searched.value(0))));
        return;
    }
    // Finding the file and opening it fail separately: here the manual exists, so the warning
    // gives its path for opening by hand.
    if (!openUrl(QUrl::fromLocalFile(index))) {
        prompter.warning(&parent, QCoreApplication::translate("z9k::gui::TForm1", "User Manual"),
                         QCoreApplication::translate("z9k::gui::TForm1",
                                                     "No browser could be started to show the "
                                                     "user manual. Open this file in a browser: "
                                                     "\"%1\"")
                             .arg(QDir::toNativeSeparators(index)));
    }
}

void ChooseLanguage(QWidget& parent, Prompter& prompter, Language language) {
    // Choosing the language already stored does nothing, so the message appears only when the
    // stored value changes.
    if (language == StoredLanguage()) {
        return;
    }
    StoreLanguage(language);
    // The running program keeps its language; only the stored value changed.
    prompter.information(
        &parent, QCoreApplication::translate("z9k::gui::TForm1", "Language"),
        QCoreApplication::translate(
            "z9k::gui::TForm1", "The program will use the language you chose at its next start."));
}

} // namespace z9k::gui
