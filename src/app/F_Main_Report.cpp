// The main window: the report of the network and of the results it shows.
#include "app/F_Main.h"
#include "app/ReportCommands.h"
#include "gui/Locale.h"

#include <QDate>

namespace z9k::gui {

// The report of what the window shows: the results only while it shows those of a check,
// which is while the network is the one they were worked out for (every change hides
// them). The report shows the outcome of that check; it does not run the check again.
report::ReportInput TForm1::reportInput() {
    report::ReportInput input;
    input.model = m_model;
    input.projectFile = ToQString(m_model.ProjektDatei);
    input.date = QDate::currentDate();
    input.results = m_results.outcome();
    input.decimalSeparator = DecimalSeparator(); // the figures as the window shows them
    // The bill of materials names the user's own cable types as the schedule does.
    input.catalog = m_plan.catalog();
    return input;
}

void TForm1::exportReport() {
    ExportReport(*this, m_prompter, m_model, reportInput());
}

void TForm1::printReport() {
    PrintReport(*this, m_options.printDialog, m_model, reportInput());
}

} // namespace z9k::gui
