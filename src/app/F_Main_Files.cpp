// The main window: "Save", "Load" (and a file opened by name or from File -> Open
// Recent) and "Screenshot to File".
#include "app/F_Main.h"
#include "app/FileRequests.h"
#include "app/RecentFiles.h"
#include "files/ProjectFile.h"
#include "files/Screenshot.h"

#include <QDir>
#include <QFileInfo>

namespace z9k::gui {
namespace {

// What the reader shows while it reads: the window's own display operations.
class WindowView : public ProjectFileView {
public:
    explicit WindowView(TForm1& form) : m_form(form) {}
    void ShowCell(int index) override { m_form.ShowCell(index); }
    void ShowSpeaker(int slot) override { m_form.ShowSpeaker(slot); }
    void HideResults() override { m_form.HideResults(); }
    void ShowContentTypeButton(int) override { m_form.ShowContentTypeButton(); }

private:
    TForm1& m_form;
};

} // namespace

void TForm1::setProjectCaption(const QString& path) {
    setWindowTitle(kApplicationTitle + QStringLiteral("   [ ") + QFileInfo(path).fileName() +
                   QStringLiteral(" ]"));
}

bool TForm1::save() {
    const QString path = m_prompter.chooseFile(this, SaveProjectRequest(m_model));
    if (path.isEmpty()) {
        return false;
    }
    m_model.ProjektDatei = path.toStdString();
    SaveProjectFile(m_model, PathFromUtf8(m_model.ProjektDatei));
    setProjectCaption(path);
    AddRecentFile(path);
    // The file holds the network as it is now; what the undo steps lead to does not.
    m_undo.markSaved();
    return true;
}

void TForm1::open() {
    if (!askLoad()) {
        return;
    }
    const QString path = m_prompter.chooseFile(this, LoadProjectRequest());
    if (path.isEmpty()) {
        return;
    }
    loadAsStep(path);
}

bool TForm1::askLoad() {
    return askDiscard(
        QStringLiteral("Question"),
        QStringLiteral("Do you want to load the data? This will delete the current data!"));
}

void TForm1::loadAsStep(const QString& path) {
    bool loaded = false;
    step(QStringLiteral("Load"), [&] { loaded = loadProjectFile(path); });
    if (loaded) {
        m_undo.markSaved();
    }
}

// True when the whole file was read; the network then is the file's.
bool TForm1::loadProjectFile(const QString& path) {
    ClearScreen();
    m_model.ProjektDatei = path.toStdString();
    WindowView view(*this);
    if (!LoadProjectFile(m_model, PathFromUtf8(m_model.ProjektDatei), &view)) {
        return false;
    }
    setProjectCaption(path);
    AddRecentFile(path);
    return true;
}

void TForm1::openProjectFile(const QString& path) {
    command([&] {
        bool loaded = false;
        step(QStringLiteral("Load"), [&] {
            try {
                // Absolute, so that "Save" later proposes the same file whatever folder
                // its dialog starts in.
                loaded = loadProjectFile(QFileInfo(path).absoluteFilePath());
            } catch (...) {
                // Nothing of the file stays: not the entries read before the error, not
                // its content type, not its name.
                m_model = Z9KModel();
                ClearScreen();
                ShowContentTypeButton();
                setWindowTitle(kApplicationTitle);
                throw;
            }
        });
        if (loaded) {
            m_undo.markSaved();
        }
    });
}

void TForm1::openRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // The menu shows the shorter list the next time it opens.
        ForgetRecentFile(path);
        m_prompter.error(this, QStringLiteral("Error!"),
                         QStringLiteral("The project file \"%1\" no longer exists. It has been "
                                        "removed from the list of recent files.")
                             .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (askLoad()) {
        loadAsStep(path);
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
