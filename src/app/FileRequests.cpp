// What the main window's file dialogs ask for.
#include "app/FileRequests.h"

#include "files/ProjectFile.h"
#include "gui/Screenshot.h"

#include <QCoreApplication>
#include <QDir>

namespace z9k::gui {
namespace {

QString AllFiles() {
    return QCoreApplication::translate("FileRequests", "all Files (*)");
}

QStringList ProjectFilters() {
    return {QCoreApplication::translate("FileRequests", "Z9K System Check Data (*.z9k)"),
            AllFiles()};
}

// Shared by the export dialogs. With a project file, the proposed name is that file's path as
// PathWithoutExtension gives it, and no directory is set, so the dialog starts beside the project.
// Without one, it starts in GetSpecialFolder with DefaultFileName. The caller's filters and suffix
// are kept as given.
FileRequest ExportRequest(const Z9KModel& model, const QStringList& filters,
                          const QString& defaultSuffix) {
    FileRequest request;
    request.save = true;
    request.filters = filters;
    request.defaultSuffix = defaultSuffix;
    if (!model.ProjektDatei.empty()) {
        request.proposedName = PathWithoutExtension(QString::fromStdString(model.ProjektDatei));
    } else {
        request.directory = GetSpecialFolder();
        request.proposedName = QString::fromStdString(DefaultFileName());
    }
    return request;
}

} // namespace

// Unlike the exports, a project that has a file proposes that file's whole path, extension
// included, so Save starts on the current file.
FileRequest SaveProjectRequest(const Z9KModel& model) {
    FileRequest request;
    request.save = true;
    request.filters = ProjectFilters();
    request.defaultSuffix = QStringLiteral("z9k");
    if (model.ProjektDatei.empty()) {
        request.directory = GetSpecialFolder();
        request.proposedName = QString::fromStdString(DefaultFileName());
    } else {
        request.proposedName = QString::fromStdString(model.ProjektDatei);
    }
    return request;
}

// Loading needs no model and always starts in GetSpecialFolder; it is the only request here with
// save set to false.
FileRequest LoadProjectRequest() {
    FileRequest request;
    request.save = false;
    request.title = QCoreApplication::translate("FileRequests", "Load Z9K System Check Data");
    request.directory = GetSpecialFolder();
    request.filters = ProjectFilters();
    request.defaultSuffix = QStringLiteral("z9k");
    return request;
}

FileRequest ScreenshotRequest(const Z9KModel& model) {
    return ExportRequest(
        model, {QCoreApplication::translate("FileRequests", "PNG Files (*.png)"), AllFiles()},
        QStringLiteral("png"));
}

FileRequest ReportPdfRequest(const Z9KModel& model) {
    FileRequest request = ExportRequest(
        model, {QCoreApplication::translate("FileRequests", "PDF Files (*.pdf)"), AllFiles()},
        QStringLiteral("pdf"));
    // Only the PDF export gets a title; the screenshot and CSV requests keep whatever title
    // FileRequest starts with.
    request.title = QCoreApplication::translate("FileRequests", "Export Report as PDF");
    return request;
}

QString ReportPdfPath(const Z9KModel& model) {
    const FileRequest request = ReportPdfRequest(model);
    // Joins the folder only when ExportRequest set one, then adds the extension itself. For a
    // project whose path comes back as /plans/hall, the result is /plans/hall.pdf.
    const QString name = request.directory.isEmpty()
                             ? request.proposedName
                             : QDir(request.directory).filePath(request.proposedName);
    return name + QStringLiteral(".pdf");
}

FileRequest ScheduleCsvRequest(const Z9KModel& model) {
    return ExportRequest(
        model, {QCoreApplication::translate("FileRequests", "CSV Files (*.csv)"), AllFiles()},
        QStringLiteral("csv"));
}

} // namespace z9k::gui
