// Reading a project file into the main window.
#include "app/ProjectLoading.h"

#include "app/RecentFiles.h"
#include "app/UndoSteps.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace z9k::gui {
bool ProjectLoading::load(const QString& path) {
    m_window.ClearScreen();
    m_window.anotherProject();
    Z9KModel& model = m_window.model();
    model.ProjektDatei = path.toStdString();
    if (!LoadProjectFile(model, PathFromUtf8(model.ProjektDatei), &m_window)) {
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
            m_window.ShowContentTypeButton(m_window.model().ContentTypeButton);
            m_window.setProjectCaption(QString());
            throw;
        }
    });
    if (loaded) {
        m_undo.markSaved();
    }
}

} // namespace z9k::gui
