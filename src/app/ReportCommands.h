// Z9K System Check - File -> Export Report as PDF… and Print Report…: the report of a
// network to a file the user chooses, or on paper.
#pragma once

#include "model/Network.h"
#include "report/Report.h"

#include <functional>

class QPrinter;
class QWidget;

namespace z9k::gui {

class Prompter;

// Writes the report to the PDF file chosen in the save dialog (which proposes a name beside
// the project file); nothing when the dialog is cancelled.
void ExportReport(QWidget& parent, Prompter& prompter, const Z9KModel& model,
                  const report::ReportInput& input);

// Prints the report once the print dialog (`printDialog`, or Qt's own where it is empty) is
// accepted. Printing to a file proposes the file "Export Report as PDF" proposes.
void PrintReport(QWidget& parent, const std::function<bool(QPrinter&)>& printDialog,
                 const Z9KModel& model, const report::ReportInput& input);

} // namespace z9k::gui
