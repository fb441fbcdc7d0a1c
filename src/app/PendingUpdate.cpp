// The hand-off of a verified update installer and its start at close.
#include "app/PendingUpdate.h"

#include "base/Errors.h"
#include "update/UpdateFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace z9k::gui {
namespace {

// On Windows the path is built from the wide string, so names outside the local code page survive;
// elsewhere QFile::encodeName gives the bytes the file system expects. The result is compared with
// the verified file's path below, so both sides must name the file the same way.
std::filesystem::path NativePath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

} // namespace

void PendingUpdate::hold(const QString& file, std::shared_ptr<VerifiedFile> verified) {
    F_Update = true;
    F_UpdateFile = file;
    F_UpdateVerified = std::move(verified);
}

void PendingUpdate::drop() {
    // The path is taken before F_UpdateFile is cleared, because the folder to remove is the
    // installer's parent and cannot be found afterwards.
    const std::filesystem::path installer = NativePath(F_UpdateFile);
    F_Update = false;
    F_UpdateFile.clear();
    F_UpdateVerified.reset(); // closed before its folder goes
    RemoveUpdateFolder(installer.parent_path());
}

bool PendingUpdate::startAtClose(
    Prompter& prompter, QWidget* window,
    const std::function<std::string(const VerifiedFile&)>& startInstaller) {
    // A vanished file is not an error to throw: the user is told, the update is forgotten, and
    // false keeps the window open.
    if (!QFileInfo::exists(F_UpdateFile)) {
        prompter.error(
            window, QCoreApplication::translate("PendingUpdate", "Error!"),
            QCoreApplication::translate("PendingUpdate", "The update file was not found! "));
        drop();
        return false;
    }
    const std::filesystem::path installer = NativePath(F_UpdateFile);
    // The reason starts out non-empty, so a missing verified file, or one held for another path,
    // counts as changed; only a matching held file can clear it through changedSince.
    std::string changed =
        QCoreApplication::translate("PendingUpdate", "it was never verified").toStdString();
    if (F_UpdateVerified && F_UpdateVerified->path() == installer) {
        F_UpdateVerified->makeExecutable();
        changed = F_UpdateVerified->changedSince();
    }
    // The update is dropped before the throw, so the next close no longer tries the installer and
    // the program can end.
    if (!changed.empty()) {
        drop();
        throw FileError(installer, QCoreApplication::translate(
                                       "PendingUpdate", "The update \"%1\" is not started: it is "
                                                        "not the file that was verified (%2)")
                                       .arg(QString::fromStdString(DisplayPath(installer)),
                                            QString::fromStdString(changed))
                                       .toStdString());
    }
    // F_UpdateVerified is not null here, because `changed` can only be empty after the branch
    // above ran.
    const std::string failed = startInstaller(*F_UpdateVerified);
    if (!failed.empty()) {
        drop();
        throw FileError(
            installer,
            QCoreApplication::translate("PendingUpdate", "The update \"%1\" could not be "
                                                         "started: %2")
                .arg(QString::fromStdString(DisplayPath(installer)), QString::fromStdString(failed))
                .toStdString());
    }
    // The installer's process exists now, started from the held file; until here nobody
    // could replace the file on Windows.
    F_UpdateVerified->release();
    // True tells the caller that the window may close now that the installer runs.
    return true;
}

} // namespace z9k::gui
