// What the main window's file dialogs ask for.
#include "app/FileRequests.h"

#include "files/ProjectFile.h"
#include "files/Screenshot.h"

#include <QDir>

namespace z9k::gui {
namespace {

const QStringList kProjectFilters = {QStringLiteral("Z9K System Check Data (*.z9k)"),
                                     QStringLiteral("all Files (*)")};
const QStringList kPictureFilters = {QStringLiteral("PNG Files (*.png)"),
                                     QStringLiteral("all Files (*)")};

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

FileRequest SaveProjectRequest(const Z9KModel& model) {
    FileRequest request;
    request.save = true;
    request.filters = kProjectFilters;
    request.defaultSuffix = QStringLiteral("z9k");
    if (model.ProjektDatei.empty()) {
        request.directory = GetSpecialFolder();
        request.proposedName = QString::fromStdString(DefaultFileName());
    } else {
        request.proposedName = QString::fromStdString(model.ProjektDatei);
    }
    return request;
}

FileRequest LoadProjectRequest() {
    FileRequest request;
    request.save = false;
    request.title = QStringLiteral("Load Z9K System Check Data");
    request.directory = GetSpecialFolder();
    request.filters = kProjectFilters;
    request.defaultSuffix = QStringLiteral("z9k");
    return request;
}

FileRequest ScreenshotRequest(const Z9KModel& model) {
    return ExportRequest(model, kPictureFilters, QStringLiteral("png"));
}

FileRequest ReportPdfRequest(const Z9KModel& model) {
    FileRequest request =
        ExportRequest(model, {QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("all Files (*)")},
                      QStringLiteral("pdf"));
    request.title = QStringLiteral("Export Report as PDF");
    return request;
}

QString ReportPdfPath(const Z9KModel& model) {
    const FileRequest request = ReportPdfRequest(model);
    const QString name = request.directory.isEmpty()
                             ? request.proposedName
                             : QDir(request.directory).filePath(request.proposedName);
    return name + QStringLiteral(".pdf");
}

FileRequest ScheduleCsvRequest(const Z9KModel& model) {
    return ExportRequest(model,
                         {QStringLiteral("CSV Files (*.csv)"), QStringLiteral("all Files (*)")},
                         QStringLiteral("csv"));
}

} // namespace z9k::gui
