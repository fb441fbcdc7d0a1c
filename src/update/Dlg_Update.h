// Z9K System Check - the update dialog.
#pragma once

#include "app/Prompter.h"

#include <QDialog>

namespace z9k::gui {

class TDlg_Update_Fenster : public QDialog {
    Q_OBJECT
public:
    explicit TDlg_Update_Fenster(Prompter& prompter, QWidget* parent = nullptr);

private:
    Prompter& m_prompter;
};

} // namespace z9k::gui
