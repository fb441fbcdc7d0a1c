// The hand-off of a verified update installer and its start at close.
#include "app/PendingUpdate.h"

#include "base/Errors.h"
#include "update/UpdateFolder.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace z9k::gui {
namespace {

std::filesystem::path NativePath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

} // namespace

void PendingUpdate::hold(const QString& file, const FileDigest& digest) {
    F_Update = true;
    F_UpdateFile = file;
    F_UpdateDigest = digest;
}

void PendingUpdate::drop() {
    const std::filesystem::path installer = NativePath(F_UpdateFile);
    F_Update = false;
    F_UpdateFile.clear();
    F_UpdateDigest = {};
    RemoveUpdateFolder(installer.parent_path());
}

bool PendingUpdate::startAtClose(Prompter& prompter, QWidget* window,
                                 const std::function<void(const QString&)>& startInstaller) {
    if (!QFileInfo::exists(F_UpdateFile)) {
        prompter.error(window, QStringLiteral("Error!"),
                       QStringLiteral("The update file was not found! "));
        drop();
        return false;
    }
    const std::filesystem::path installer = NativePath(F_UpdateFile);
    std::string changed;
    try {
        if (DigestOfFile(installer) != F_UpdateDigest) {
            changed = "its content has changed";
        }
    } catch (const FileError& e) {
        changed = e.what();
    }
    if (!changed.empty()) {
        drop();
        throw FileError(installer, "The update \"" + DisplayPath(installer) +
                                       "\" is not started: it is not the file that was verified (" +
                                       changed + ")");
    }
    startInstaller(F_UpdateFile);
    return true;
}

} // namespace z9k::gui
