// The main window: the update command and the hand-off of a verified installer.
#include "app/F_Main.h"
#include "updategui/Dlg_Update.h"
#include "updategui/U_CheckInternet.h"

namespace z9k::gui {

// "Update?": after the question and the connectivity test the update dialog runs its
// check when it opens; this returns when the dialog has closed.
void TForm1::Button6Click() {
    if (!m_prompter.question(
            this, tr("Question"),
            tr("Do you want to update the program? This will delete the current settings!"))) {
        return;
    }
    std::uint32_t flags = 7; // what comes back is not needed
    const bool online =
        m_options.internetConnected ? m_options.internetConnected(flags) : InternetConnected(flags);
    if (!online) {
        m_prompter.error(this, tr("Error!"),
                         tr("A search for a new update is not possible because "
                            "there is no internet connection."));
        return;
    }
    TDlg_Update_Fenster& dialog = *m_dialogs.update;
    dialog.UpdateCheckDone = false;
    dialog.exec();
}

// A verified installer: remember it and close, which starts it (PendingUpdate).
void TForm1::Start_Update(const QString& FileName, std::shared_ptr<VerifiedFile> Verified) {
    m_update.hold(FileName, std::move(Verified));
    close();
}

} // namespace z9k::gui
