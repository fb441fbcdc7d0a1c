/*
 * Helpers for saving a window's picture as a PNG file: a documents folder to offer, the window
 * rendered into an image, and that image written in one go. RenderClientArea's image goes to
 * WritePng, which either replaces the target completely or throws a std::runtime_error naming the
 * file, leaving an existing file as it was.
 */
#include "files/Bildexport.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <stdexcept>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace z9k::gui {

// On Windows, the documents folder shared by all users, or an empty string when the shell call
// fails; elsewhere the user's documents location, which Qt also gives as empty when it cannot
// determine one.
QString GetSpecialFolder() {
#ifdef _WIN32
    wchar_t buffer[262] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, SHGFP_TYPE_CURRENT,
                                   buffer))) {
        return QString::fromWCharArray(buffer);
    }
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

QImage RenderClientArea(QWidget& window) {
    QImage picture(window.size(), QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, so the background colour is filled first; anything
    // render leaves unpainted then shows the window's background.
    picture.fill(window.palette().color(window.backgroundRole()));
    window.render(&picture, QPoint(), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

void WritePng(const QImage& picture, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(QStringLiteral("Cannot create the file \"%1\": %2")
                                     .arg(shown, file.errorString())
                                     .toStdString());
    }
    QImageWriter writer(&file, QByteArrayLiteral("png"));
    // The image is converted to three bytes a pixel before encoding. On failure, cancelWriting
    // keeps the later destruction of the QSaveFile from replacing the target.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        throw std::runtime_error(QStringLiteral("Cannot write the picture \"%1\": %2")
                                     .arg(shown, writer.errorString())
                                     .toStdString());
    }
    // Only commit puts the written text in place of the target.
    if (!file.commit()) {
        throw std::runtime_error(QStringLiteral("Cannot write the file \"%1\": %2")
                                     .arg(shown, file.errorString())
                                     .toStdString());
    }
}

QString PathWithoutExtension(const QString& path) {
    const qsizetype separator =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last slash or backslash starts an extension: "C:\plans\net.png" gives
    // "C:\plans\net", while "C:\v1.2\net" stays unchanged because its dot lies before the
    // separator.
    return dot > separator ? path.left(dot) : path;
}

} // namespace z9k::gui
