/*
 * Finds the folder that file dialogs start in, renders a widget into an image, saves an image as
 * PNG and proposes a picture name from a project path. WritePng encodes into an in-memory buffer
 * before it touches the disk, so an encoding failure throws before the file is written. Both
 * encoding and writing failures reach the caller as std::runtime_error, with a translated message
 * that names the file.
 */
#include "gui/Screenshot.h"

#include "base/FileAccess.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>
#include <QWidget>

#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace z9k::gui {

namespace {

QString DocumentsFolder() {
#ifdef _WIN32
    wchar_t buffer[262] = {};
    // A failing shell call yields an empty string, which GetSpecialFolder treats like a missing
    // folder and answers with the home folder.
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, SHGFP_TYPE_CURRENT,
                                   buffer))) {
        return QString::fromWCharArray(buffer);
    }
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

} // namespace

QString GetSpecialFolder() {
    const QString documents = DocumentsFolder();
    // A folder that does not exist would leave the dialog wherever the last one was.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

QImage RenderClientArea(QWidget& window) {
    QImage picture(window.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is painted with the window's background colour
    // first; anything render leaves unpainted shows that colour.
    picture.fill(window.palette().color(window.backgroundRole()));
    window.render(&picture, QPoint(), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

void WritePng(const QImage& picture, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("png"));
    // Converting to RGB888 drops any alpha channel before encoding.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        throw std::runtime_error(QCoreApplication::translate(
                                     "z9k::Screenshot", "Cannot encode the picture for \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(path), writer.errorString())
                                     .toStdString());
    }
    try {
        WriteFileReplacing(PathFromUtf8(path.toStdString()),
                           std::string_view(png.constData(), std::size_t(png.size())));
    } catch (const std::system_error& e) {
        throw std::runtime_error(
            QCoreApplication::translate("z9k::Screenshot", "Cannot write the picture \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(e.code().message()))
                .toStdString());
    }
}

QString PathWithoutExtension(const QString& path) {
    const qsizetype separator =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Both separator kinds count, and a missing one gives -1. For "dir/plan.z9k" the separator is
    // at 3 and the dot at 8, giving "dir/plan". For "a.b/plan" the dot at 1 lies before the
    // separator at 3, so the path stays whole.
    return dot > separator ? path.left(dot) : path;
}

} // namespace z9k::gui
