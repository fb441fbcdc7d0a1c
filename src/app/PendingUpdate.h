// Z9K System Check - the hand-off of a verified update installer: the update dialog gives
// it to the main window, which starts it when it closes.
#pragma once

#include "gui/Prompter.h"
#include "update/VerifiedFile.h"

#include <QString>

#include <functional>
#include <memory>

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
    // The close with the installer waiting: starts it through `startInstaller`, but only
    // when its name still leads to the file that was verified (held open since then) with
    // the content that was verified, and tells that the window may close. When it has gone meanwhile, says so
    // through `prompter` and keeps the window open; when it is another file now, throws
    // FileError. Either way the update is dropped, so that the program can still be ended.
    bool startAtClose(Prompter& prompter, QWidget* window,
                      const std::function<void(const QString&)>& startInstaller);
};

} // namespace z9k::gui
