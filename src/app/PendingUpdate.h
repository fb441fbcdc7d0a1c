// Z9K System Check - the hand-off of a verified update installer: the update dialog gives
// it to the main window, which starts it when it closes.
#pragma once

#include "gui/Prompter.h"
#include "update/VerifiedFile.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace z9k::gui {

// An installer waiting to be started at close, still held open as it was read for its
// verification.
struct PendingUpdate {
    bool F_Update = false;
    QString F_UpdateFile;
    std::shared_ptr<VerifiedFile> F_UpdateVerified;

    void hold(const QString& file, std::shared_ptr<VerifiedFile> verified);
    // Forgets the installer (the next close is an ordinary one) and removes its folder
    // (only when it is an update folder of ours).
    void drop();
    // The close with the installer waiting: starts the file held open since its
    // verification through `startInstaller` (which returns why it could not, empty when
    // it runs), but only when its name still leads to that file with the content that was
    // verified, and tells that the window may close. When it has gone meanwhile, says so
    // through `prompter` and keeps the window open; when it is another file now, or it
    // cannot be started, throws FileError. Either way the update is dropped, so that the
    // program can still be ended.
    bool startAtClose(Prompter& prompter, QWidget* window,
                      const std::function<std::string(const VerifiedFile&)>& startInstaller);
};

} // namespace z9k::gui
