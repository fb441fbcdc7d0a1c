// Z9K System Check - the printable report of a network: the network drawn from the model,
// the results of the check and the tables of every figure, on A4 pages. One renderer for
// the PDF file, the printer and the command-line tool.
#pragma once

#include "model/CableCatalog.h"
#include "model/CheckDetails.h"
#include "model/CheckOutcome.h"
#include "model/ExactCheck.h"
#include "model/Network.h"
#include "model/SystemCheck.h"
#include "plan/CableSizing.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

class QPagedPaintDevice;

namespace z9k::report {

// A report that cannot be written: the message names the file and the reason.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportInput {
    Z9KModel model;      // the network as the window shows it
    QString projectFile; // the project file's path; empty when the network has none
    QDate date;          // the date in the footer
    // Empty when the check has not been run (or stopped with checkError).
    std::optional<CheckOutcome> results;
    QString checkError; // the check stopped with this error
    // The decimal separator of the figures: the window's, or "." where there is none.
    std::string decimalSeparator = ".";
    // The catalogue the bill of materials names the cable types from: the built-in
    // families, and the user's own types where the program has them.
    CableCatalog catalog = CableCatalog();
    // Judges the schedule's longest lengths; empty: the exact headroom under the project's
    // worst-case conditions. (Tests count the solves with it.)
    HeadroomEvaluator scheduleHeadroom = {};
};

// The report of a network with the check run on a copy of it (the eight passes and the
// exact point with its headroom), where no window has run it. A check that stops with an
// arithmetic error gives a report that says so.
ReportInput CheckedReport(const Z9KModel& model, const QString& projectFile, QDate date);

// A4 portrait with margins of 15 mm: what every report device is set to before painting.
void SetReportPageLayout(QPagedPaintDevice& device);

// Paints every page onto a device set to its page layout (QPdfWriter, QPrinter). Throws
// ReportError when the device cannot be painted on.
void PaintReport(QPagedPaintDevice& device, const ReportInput& input);

// Writes the report as a PDF file; the file is replaced only once the whole report is
// written. Throws ReportError naming the file.
void WriteReportPdf(const QString& path, const ReportInput& input);

// The text the footer and the first page name the network by: the project file's name
// without its folder, or "Network not saved".
QString ReportNetworkName(const QString& projectFile);

} // namespace z9k::report
