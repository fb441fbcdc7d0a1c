// The main window: the report of the network as a PDF file and on paper.
#include "app/F_Main.h"
#include "app/FileRequests.h"
#include "dialogs/CableTypesWindow.h"
#include "files/CableTypesFile.h"
#include "gui/Locale.h"
#include "report/Report.h"

#include <QDate>
#include <QPrintDialog>
#include <QPrinter>

namespace z9k::gui {

// The report of what the window shows: the results only while it shows those of a check,
// which is while the network is the one they were worked out for (every change hides
// them). The report shows the outcome of that check; it does not run the check again.
report::ReportInput TForm1::reportInput() const {
    report::ReportInput input;
    input.model = m_model;
    input.projectFile = ToQString(m_model.ProjektDatei);
    input.date = QDate::currentDate();
    input.results = m_checkResult;
    input.decimalSeparator = DecimalSeparator(); // the figures as the window shows them
    // The bill of materials names the user's own cable types as the schedule does.
    input.catalog = LoadCableCatalog(CableTypesFilePath()).catalog;
    return input;
}

void TForm1::exportReport() {
    const QString path = m_prompter.chooseFile(this, ReportPdfRequest(m_model));
    if (path.isEmpty()) {
        return;
    }
    report::WriteReportPdf(path, reportInput());
}

void TForm1::printReport() {
    QPrinter printer(QPrinter::HighResolution);
    report::SetReportPageLayout(printer);
    printer.setDocName(tr("Z9K System Check report: ") +
                       report::ReportNetworkName(ToQString(m_model.ProjektDatei)));
    // Printing to a file proposes the file "Export Report as PDF" proposes, not a name
    // made from the title above in the current folder.
    printer.setOutputFileName(ReportPdfPath(m_model));
    bool accepted = false;
    if (m_options.printDialog) {
        accepted = m_options.printDialog(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) {
        return;
    }
    report::PaintReport(printer, reportInput());
}

} // namespace z9k::gui
