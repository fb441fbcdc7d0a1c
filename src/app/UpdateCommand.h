// Z9K System Check - "Update?": the question, the test of the Internet connection, then the
// update dialog, which checks for a newer version when it opens.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace z9k::gui {

class Prompter;
class TDlg_Update_Fenster;

// Returns when the dialog has closed, or at once when the question is answered No or
// there is no connection (`internetConnected`, or the system's test where it is empty).
void RunUpdateCommand(QWidget& parent, Prompter& prompter,
                      const std::function<bool(std::uint32_t&)>& internetConnected,
                      TDlg_Update_Fenster& dialog);

} // namespace z9k::gui
