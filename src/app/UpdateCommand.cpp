// "Update?" of the main window.
#include "app/UpdateCommand.h"

#include "gui/Prompter.h"
#include "updategui/Dlg_Update.h"
#include "updategui/U_CheckInternet.h"

#include <QCoreApplication>

namespace z9k::gui {

// The texts keep the context of the main window, which asked them first.
void RunUpdateCommand(QWidget& parent, Prompter& prompter,
                      const std::function<bool(std::uint32_t&)>& internetConnected,
                      TDlg_Update_Fenster& dialog) {
    // A No returns before the connection is tested at all.
    if (!prompter.question(&parent, QCoreApplication::translate("z9k::gui::TForm1", "Question"),
                           QCoreApplication::translate(
                               "z9k::gui::TForm1", "Do you want to update the program? This will "
                                                   "delete the current settings!"))) {
        return;
    }
    // The flags go in by reference and whatever the test writes back is ignored.
    std::uint32_t flags = 7; // what comes back is not needed
    // A test's replacement is used when one is set; otherwise the system's InternetConnected.
    const bool online = internetConnected ? internetConnected(flags) : InternetConnected(flags);
    if (!online) {
        prompter.error(&parent, QCoreApplication::translate("z9k::gui::TForm1", "Error!"),
                       QCoreApplication::translate("z9k::gui::TForm1",
                                                   "A search for a new update is not possible "
                                                   "because there is no internet connection."));
        return;
    }
    // Reset on every run, so the dialog opens with its check not done, whatever an earlier opening
    // left.
    dialog.UpdateCheckDone = false;
    dialog.exec();
}

} // namespace z9k::gui
