// The main window: the update command and the start of a downloaded installer at close.
#include "app/F_Main.h"
#include "base/Errors.h"
#include "update/Dlg_Update.h"
#include "update/StartInstaller.h"
#include "update/U_CheckInternet.h"
#include "update/UpdateFolder.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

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
void TForm1::Start_Update(const QString& FileName, std::shared_ptr<VerifiedFile> Verified) {
    F_Update = true;
    F_UpdateFile = FileName;
    F_UpdateVerified = std::move(Verified);
    close();
}

namespace {

std::filesystem::path NativePath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

} // namespace

// The pending update is over: the next close is an ordinary one, and the installer's
// folder goes (only when it is an update folder of ours).
void TForm1::DropUpdate() {
    const std::filesystem::path installer = NativePath(F_UpdateFile);
    F_Update = false;
    F_UpdateFile.clear();
    F_UpdateVerified.reset(); // closed before its folder goes
    RemoveUpdateFolder(installer.parent_path());
}

// The close with an installer waiting: start it, but only when its name still leads to
// the file that was verified (held open since then) with the content that was verified,
// and let the window close. When it has gone meanwhile, say so; when it is another file
// now, the error report says so. Either way the update is dropped, so that the program
// can still be ended.
bool TForm1::FormCloseUpdate() {
    if (!QFileInfo::exists(F_UpdateFile)) {
        m_prompter.error(this, QStringLiteral("Error!"),
                         QStringLiteral("The update file was not found! "));
        DropUpdate();
        return false;
    }
    const std::filesystem::path installer = NativePath(F_UpdateFile);
    std::string changed = "it was never verified";
    if (F_UpdateVerified && F_UpdateVerified->path() == installer) {
        F_UpdateVerified->makeExecutable();
        changed = F_UpdateVerified->changedSince();
    }
    if (!changed.empty()) {
        DropUpdate();
        throw FileError(installer, "The update \"" + DisplayPath(installer) +
                                       "\" is not started: it is not the file that was verified (" +
                                       changed + ")");
    }
    if (m_options.startInstaller) {
        m_options.startInstaller(F_UpdateFile);
    } else {
        StartInstaller(F_UpdateFile);
    }
    // The installer's process exists now; until here nobody could replace the file on
    // Windows.
    F_UpdateVerified->release();
    return true;
}

} // namespace z9k::gui
