// The main window's caption and its file.
#include "app/WindowCaption.h"

#include "gui/Prompter.h"

#include <QFileInfo>
#include <QUndoStack>
#include <QWidget>

namespace z9k::gui {
namespace {

const QString kModifiedMark = QStringLiteral("[*]");

} // namespace

WindowCaption::WindowCaption(QWidget& window, QUndoStack& undo) : m_window(window) {
    QObject::connect(&undo, &QUndoStack::cleanChanged, &window,
                     [&window](bool clean) { window.setWindowModified(!clean); });
    window.setWindowModified(!undo.isClean());
}

void WindowCaption::setProjectCaption(const QString& path) {
    if (path.isEmpty()) {
        setCaption(kApplicationTitle);
        return;
    }
    setCaption(kApplicationTitle + QStringLiteral("   [ ") + QFileInfo(path).fileName() +
                   QStringLiteral(" ]"),
               path);
}

// The title bar shows the caption exactly while nothing is unsaved, and a "*" after it
// while something is. Qt reads "[*]" as the place of the mark; a "[*]" of the caption
// itself (in a file's name) is doubled, which Qt shows as it is.
void WindowCaption::setCaption(const QString& caption, const QString& currentFile) {
    m_caption = caption;
    m_currentFile = currentFile;
    QString title = caption;
    title.replace(kModifiedMark, kModifiedMark + kModifiedMark);
    m_window.setWindowTitle(title + kModifiedMark);
}

} // namespace z9k::gui
