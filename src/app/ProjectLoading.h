// Z9K System Check - reading a project file into the main window: "Load", a file of
// File -> Open Recent and the file named on the command line.
#pragma once

#include "files/ProjectFile.h"
#include "model/Network.h"

#include <QString>

namespace z9k::gui {

class UndoSteps;

// What loading needs of the main window: its network, its display operations (the
// reader's view) and its caption.
class ProjectWindow : public ProjectFileView {
public:
    virtual Z9KModel& model() = 0;
    virtual void ClearScreen() = 0;
    // Another project comes in: what belonged to the one before goes (the kept runs).
    virtual void anotherProject() = 0;
    // The caption of the project file `path`; the program's own title for none.
    virtual void setProjectCaption(const QString& path) = 0;
};

// Reads a file with the reader's view of the window (its display operations), as one undo
// step; a file read whole leaves nothing unsaved and goes to the recent files.
class ProjectLoading {
public:
    ProjectLoading(ProjectWindow& window, UndoSteps& undo) : m_window(window), m_undo(undo) {}

    // "Load" once its question and file dialog are answered: the reset, then the reader.
    // What the reader took before an error stays (the error goes on to the error report).
    void loadAsStep(const QString& path);
    // The file named on the command line: nothing of a file that cannot be read stays,
    // not the entries read before the error, not its content type, not its name.
    void openNamed(const QString& path);

private:
    // True when the whole file was read; the network then is the file's.
    bool load(const QString& path);

    ProjectWindow& m_window;
    UndoSteps& m_undo;
};

} // namespace z9k::gui
