// Z9K System Check - the picture of the main window, and the folders the file dialogs
// start in.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace z9k::gui {

// The folder the file dialogs start in: the public documents folder shared by all users
// (the shell's common documents folder on Windows; elsewhere the user's documents
// folder) when it exists, else the user's home folder. Asked afresh at every call, so
// every dialog starts there, whatever folder the last one was left in.
QString GetSpecialFolder();

// The client area of a window as the window shows it: the background, then every
// visible control in stacking order. Rendered, not copied from the screen, so windows
// lying over it and hidden controls do not appear.
QImage RenderClientArea(QWidget& window);

// Writes a picture as a truecolour PNG (8 bits per channel, no alpha, not interlaced),
// whatever the file's extension. The file is replaced only once the picture is
// complete; a failure throws an error that names the file and the reason and leaves an
// existing file as it was.
void WritePng(const QImage& picture, const QString& path);

// The picture name proposed for a project file path: the path without its extension
// (the part from the last dot after the last folder separator).
QString PathWithoutExtension(const QString& path);

} // namespace z9k::gui
