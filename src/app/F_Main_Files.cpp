// The main window: "Save", "Load" (and a file opened by name) and "Screenshot to File".
#include "app/F_Main.h"
#include "files/ProjectFile.h"
#include "files/Screenshot.h"

#include <QFileInfo>
#include <QUndoStack>

namespace z9k::gui {
namespace {

const QStringList kProjectFilters = {QStringLiteral("Z9K System Check Data (*.z9k)"),
                                     QStringLiteral("all Files (*)")};
const QStringList kPictureFilters = {QStringLiteral("PNG Files (*.png)"),
                                     QStringLiteral("all Files (*)")};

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

void TForm1::Button2Click() {
    saveProject();
}

bool TForm1::saveProject() {
    FileRequest request;
    request.save = true;
    request.filters = kProjectFilters;
    request.defaultSuffix = QStringLiteral("z9k");
    if (m_model.ProjektDatei.empty()) {
        request.directory = GetSpecialFolder();
        request.proposedName = QString::fromStdString(DefaultFileName());
    } else {
        request.proposedName = QString::fromStdString(m_model.ProjektDatei);
    }
    const QString path = m_prompter.chooseFile(this, request);
    if (path.isEmpty()) {
        return false;
    }
    m_model.ProjektDatei = path.toStdString();
    SaveProjectFile(m_model, PathFromUtf8(m_model.ProjektDatei));
    setProjectCaption(path);
    addRecentFile(path);
    // The file holds the network as it is now; what the undo steps lead to does not.
    m_undo->setClean();
    return true;
}

void TForm1::Button3Click() {
    if (!askLoad()) {
        return;
    }
    FileRequest request;
    request.save = false;
    request.title = QStringLiteral("Load Z9K System Check Data");
    request.directory = GetSpecialFolder();
    request.filters = kProjectFilters;
    request.defaultSuffix = QStringLiteral("z9k");
    const QString path = m_prompter.chooseFile(this, request);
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
        m_undo->setClean();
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
    addRecentFile(path);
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
            m_undo->setClean();
        }
    });
}

void TForm1::openStartFile() {
    if (m_options.startFile.isEmpty()) {
        return;
    }
    // Posted, so that the window is on the screen behind an error report.
    QMetaObject::invokeMethod(
        this, [this] { openProjectFile(m_options.startFile); }, Qt::QueuedConnection);
}

FileRequest TForm1::exportRequest(const QStringList& filters, const QString& defaultSuffix) const {
    FileRequest request;
    request.save = true;
    request.filters = filters;
    request.defaultSuffix = defaultSuffix;
    if (!m_model.ProjektDatei.empty()) {
        request.proposedName = PathWithoutExtension(QString::fromStdString(m_model.ProjektDatei));
    } else {
        request.directory = GetSpecialFolder();
        request.proposedName = QString::fromStdString(DefaultFileName());
    }
    return request;
}

void TForm1::Button4Click() {
    const QString path =
        m_prompter.chooseFile(this, exportRequest(kPictureFilters, QStringLiteral("png")));
    if (path.isEmpty()) {
        return;
    }
    WritePng(RenderClientArea(*m_client), path);
}

} // namespace z9k::gui
