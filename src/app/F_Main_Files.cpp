// The main window: "Save", "Load" (and a file opened by name or from File -> Open
// Recent) and "Screenshot to File".
#include "app/F_Main.h"
#include "app/FileRequests.h"
#include "app/RecentFiles.h"
#include "files/ProjectFile.h"
#include "gui/Screenshot.h"

#include <QDir>
#include <QFileInfo>

namespace z9k::gui {
bool TForm1::save() {
    if (currentFile().isEmpty()) {
        return saveAs();
    }
    writeProject(currentFile());
    return true;
}

bool TForm1::saveAs() {
    const QString path = m_prompter.chooseFile(this, SaveProjectRequest(m_model));
    if (path.isEmpty()) {
        return false;
    }
    writeProject(path);
    return true;
}

void TForm1::writeProject(const QString& path) {
    m_model.ProjektDatei = path.toStdString();
    SaveProjectFile(m_model, PathFromUtf8(m_model.ProjektDatei));
    setProjectCaption(path);
    AddRecentFile(path);
    // The file holds the network as it is now; what the undo steps lead to does not.
    m_undo.markSaved();
}

void TForm1::open() {
    if (!askLoad()) {
        return;
    }
    const QString path = m_prompter.chooseFile(this, LoadProjectRequest());
    if (path.isEmpty()) {
        return;
    }
    m_loading.loadAsStep(path);
}

bool TForm1::askLoad() {
    return askDiscard(tr("Question"),
                      tr("Do you want to load the data? This will delete the current data!"));
}

void TForm1::openProjectFile(const QString& path) {
    command([&] { m_loading.openNamed(path); });
}

void TForm1::openRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // The menu shows the shorter list the next time it opens.
        ForgetRecentFile(path);
        m_prompter.error(this, tr("Error!"),
                         tr("The project file \"%1\" no longer exists. It has been "
                            "removed from the list of recent files.")
                             .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (askLoad()) {
        m_loading.loadAsStep(path);
    }
}

void TForm1::openStartFile() {
    if (m_options.startFile.isEmpty()) {
        return;
    }
    // Posted, so that the window is on the screen behind an error report.
    QMetaObject::invokeMethod(
        this, [this] { openProjectFile(m_options.startFile); }, Qt::QueuedConnection);
}

void TForm1::Button4Click() {
    const QString path = m_prompter.chooseFile(this, ScreenshotRequest(m_model));
    if (path.isEmpty()) {
        return;
    }
    WritePng(RenderClientArea(*m_client), path);
}

} // namespace z9k::gui
