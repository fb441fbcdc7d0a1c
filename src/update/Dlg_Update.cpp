/*
 * Sets the update dialog's object name, its window title and a fixed size of 452 by 165.
 */
#include "update/Dlg_Update.h"

namespace z9k::gui {

TDlg_Update_Fenster::TDlg_Update_Fenster(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("TDlg_Update_Fenster"));
    setWindowTitle(QStringLiteral("Z9K_RovezaRudud Update Dialog"));
    setFixedSize(452, 165);
}

} // namespace z9k::gui
