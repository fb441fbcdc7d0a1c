// The main window: the report of the network as a PDF file and on paper.
#include "app/F_Main.h"
#include "gui/Locale.h"
#include "report/Report.h"

#include <QAction>
#include <QDate>
#include <QKeySequence>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace z9k::gui {

void TForm1::addReportActions(QMenu* menu) {
    auto* exportPdf = menu->addAction(QStringLiteral("&Export Report as PDF\u2026"));
    exportPdf->setObjectName(QStringLiteral("actionExportReport"));
    exportPdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportPdf, &QAction::triggered, this, [this] { command([this] { exportReport(); }); });

    auto* print = menu->addAction(QStringLiteral("&Print Report\u2026"));
    print->setObjectName(QStringLiteral("actionPrintReport"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, [this] { command([this] { printReport(); }); });
}

// The report of what the window shows: the results only while it shows those of a check,
// which is while the network is the one they were worked out for (every change hides
// them). The check runs again on the same network for the report's figures.
report::ReportInput TForm1::reportInput() const {
    const QString file = ToQString(m_model.ProjektDatei);
    const QDate today = QDate::currentDate();
    report::ReportInput input;
    if (!m_shownDetails) {
        input.model = m_model;
        input.projectFile = file;
        input.date = today;
    } else {
        input = report::CheckedReport(m_model, file, today);
    }
    input.decimalSeparator = DecimalSeparator(); // the figures as the window shows them
    return input;
}

void TForm1::exportReport() {
    FileRequest request =
        exportRequest({QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("all Files (*)")},
                      QStringLiteral("pdf"));
    request.title = QStringLiteral("Export Report as PDF");
    const QString path = m_prompter.chooseFile(this, request);
    if (path.isEmpty()) {
        return;
    }
    report::WriteReportPdf(path, reportInput());
}

void TForm1::printReport() {
    QPrinter printer(QPrinter::HighResolution);
    report::SetReportPageLayout(printer);
    printer.setDocName(QStringLiteral("Z9K System Check report: ") +
                       report::ReportNetworkName(ToQString(m_model.ProjektDatei)));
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
