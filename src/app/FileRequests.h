// Z9K System Check - what the main window's file dialogs ask for: the project file of
// "Save" and "Load", and the files an export writes.
#pragma once

#include "gui/Prompter.h"
#include "model/Network.h"

namespace z9k::gui {

// "Save": the network's project file, or the default name in the documents folder while
// the network has none.
FileRequest SaveProjectRequest(const Z9KModel& model);
// "Load": a project file, starting in the documents folder.
FileRequest LoadProjectRequest();
// The save dialogs of the exports (the screenshot, the report as PDF): named after the
// project file (in its folder), or the default name in the documents folder while the
// network has no file.
FileRequest ScreenshotRequest(const Z9KModel& model);
FileRequest ReportPdfRequest(const Z9KModel& model);
// The PDF file that "Export Report as PDF" proposes, whole: the one the print dialog
// proposes for printing to a file.
QString ReportPdfPath(const Z9KModel& model);

FileRequest ScheduleCsvRequest(const Z9KModel& model);

} // namespace z9k::gui
