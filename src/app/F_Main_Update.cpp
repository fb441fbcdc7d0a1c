// The main window: the update command and the hand-off of a verified installer.
#include "app/F_Main.h"
#include "app/UpdateCommand.h"

namespace z9k::gui {

// "Update?": the update dialog runs its check when it opens.
void TForm1::Button6Click() {
    RunUpdateCommand(*this, m_prompter, m_options.internetConnected, *m_dialogs.update);
}

// A verified installer: remember it and close, which starts it (PendingUpdate).
void TForm1::Start_Update(const QString& FileName, std::shared_ptr<VerifiedFile> Verified) {
    m_update.hold(FileName, std::move(Verified));
    close();
}

} // namespace z9k::gui
