// Reading a project file into the main window.
#include "app/ProjectLoading.h"

#include "app/F_Main.h"
#include "app/RecentFiles.h"
#include "app/UndoSteps.h"
#include "files/ProjectFile.h"

#include <QCoreApplication>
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

bool ProjectLoading::load(const QString& path) {
    m_window.ClearScreen();
    m_window.clearSizingLocks();
    // The caption stays until the load is complete, but the network is no longer that of
    // its file: File -> Save must not write this one over it.
    m_window.setCaption(m_window.caption());
    Z9KModel& model = m_window.model();
    model.ProjektDatei = path.toStdString();
    WindowView view(m_window);
    if (!LoadProjectFile(model, PathFromUtf8(model.ProjektDatei), &view)) {
        return false;
    }
    m_window.setProjectCaption(path);
    AddRecentFile(path);
    return true;
}

void ProjectLoading::loadAsStep(const QString& path) {
    bool loaded = false;
    m_undo.step(QCoreApplication::translate("ProjectLoading", "Load"),
                [&] { loaded = load(path); });
    if (loaded) {
        m_undo.markSaved();
    }
}

void ProjectLoading::openNamed(const QString& path) {
    bool loaded = false;
    m_undo.step(QCoreApplication::translate("ProjectLoading", "Load"), [&] {
        try {
            // Absolute, so that "Save" later proposes the same file whatever folder its
            // dialog starts in.
            loaded = load(QFileInfo(path).absoluteFilePath());
        } catch (...) {
            m_window.model() = Z9KModel();
            m_window.ClearScreen();
            m_window.ShowContentTypeButton();
            m_window.setCaption(kApplicationTitle);
            throw;
        }
    });
    if (loaded) {
        m_undo.markSaved();
    }
}

} // namespace z9k::gui
