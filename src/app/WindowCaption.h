// Z9K System Check - the main window's caption and the file File -> Save writes to: the
// caption reads exactly as specified while nothing is unsaved, and the title bar adds the
// mark of unsaved changes otherwise.
#pragma once

#include <QString>

class QUndoStack;
class QWidget;

namespace z9k::gui {

class WindowCaption {
public:
    // The title bar of `window` shows the caption; its mark follows whether `undo` is at
    // the state last saved or loaded.
    WindowCaption(QWidget& window, QUndoStack& undo);

    // The caption after a complete save or load: the project file's name without its
    // folder; that file becomes the one File -> Save writes to. The program's own title
    // for none.
    void setProjectCaption(const QString& path);
    // Any other caption; File -> Save then asks for a file (`currentFile` empty) or writes
    // to `currentFile`.
    void setCaption(const QString& caption, const QString& currentFile = {});
    // The network is no longer that of the file in the caption (a load has begun): the
    // caption stays, File -> Save asks again.
    void forgetFile() { setCaption(m_caption); }

    // The caption as specified, without the mark of unsaved changes.
    const QString& caption() const { return m_caption; }
    // The file File -> Save writes to: the one last saved or completely loaded and named in
    // the caption; empty while there is none.
    const QString& currentFile() const { return m_currentFile; }

private:
    QWidget& m_window;
    QString m_caption;
    QString m_currentFile;
};

} // namespace z9k::gui
