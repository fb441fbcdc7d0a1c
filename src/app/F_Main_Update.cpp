// The main window: the update command and the start of a downloaded installer at close.
#include "app/F_Main.h"
#include "update/Dlg_Update.h"
#include "update/StartInstaller.h"
#include "update/U_CheckInternet.h"

#include <QFileInfo>

namespace z9k::gui {

// "Update?": after the question and the connectivity test the update dialog runs its
// check when it opens; this returns when the dialog has closed.
void TForm1::Button6Click() {
    if (!m_prompter.question(
            this, QStringLiteral("Question"),
            QStringLiteral(
                "Do you want to update the program? This will delete the current settings!"))) {
        return;
    }
    std::uint32_t flags = 7; // what comes back is not needed
    const bool online =
        m_options.internetConnected ? m_options.internetConnected(flags) : InternetConnected(flags);
    if (!online) {
        m_prompter.error(this, QStringLiteral("Error!"),
                         QStringLiteral("A search for a new update is not possible because "
                                        "there is no internet connection."));
        return;
    }
    TDlg_Update_Fenster& dialog = *m_dialogs.update;
    dialog.UpdateCheckDone = false;
    dialog.exec();
}

// A verified installer: remember it and close, which starts it (FormCloseUpdate).
void TForm1::Start_Update(const QString& FileName) {
    F_Update = true;
    F_UpdateFile = FileName;
    close();
}

// The close with an installer waiting: start it and let the window close. When it has
// gone meanwhile, say so and drop the update, so that the next close is an ordinary one
// and the program can still be ended.
bool TForm1::FormCloseUpdate() {
    if (QFileInfo::exists(F_UpdateFile)) {
        if (m_options.startInstaller) {
            m_options.startInstaller(F_UpdateFile);
        } else {
            StartInstaller(F_UpdateFile);
        }
        return true;
    }
    m_prompter.error(this, QStringLiteral("Error!"),
                     QStringLiteral("The update file was not found! "));
    F_Update = false;
    F_UpdateFile.clear();
    return false;
}

} // namespace z9k::gui
