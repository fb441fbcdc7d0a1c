// The report of the network as a PDF file and on paper.
#include "app/ReportCommands.h"

#include "app/FileRequests.h"
#include "gui/Locale.h"
#include "gui/Prompter.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace z9k::gui {

void ExportReport(QWidget& parent, Prompter& prompter, const Z9KModel& model,
                  const report::ReportInput& input) {
    const QString path = prompter.chooseFile(&parent, ReportPdfRequest(model));
    if (path.isEmpty()) {
        return;
    }
    report::WriteReportPdf(path, input);
}

void PrintReport(QWidget& parent, const std::function<bool(QPrinter&)>& printDialog,
                 const Z9KModel& model, const report::ReportInput& input) {
    QPrinter printer(QPrinter::HighResolution);
    report::SetReportPageLayout(printer);
    // The context of the main window, which printed it first.
    printer.setDocName(
        QCoreApplication::translate("z9k::gui::TForm1", "Z9K System Check report: ") +
        report::ReportNetworkName(ToQString(model.ProjektDatei)));
    // Printing to a file proposes the file "Export Report as PDF" proposes, not a name
    // made from the title above in the current folder.
    printer.setOutputFileName(ReportPdfPath(model));
    bool accepted = false;
    if (printDialog) {
        accepted = printDialog(printer);
    } else {
        QPrintDialog dialog(&printer, &parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) {
        return;
    }
    report::PaintReport(printer, input);
}

} // namespace z9k::gui
