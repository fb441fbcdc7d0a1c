// The main window: the commands of its buttons, its grid and its menus, and the
// questions that would discard unsaved changes.
#include "app/F_Main.h"
#include "app/HelpMenu.h"
#include "base/ProgramInfo.h"
#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"
#include "dialogs/F_Info_Pro.h"
#include "dialogs/SystemDetailsWindow.h"
#include "gui/GridCursor.h"
#include "gui/Locale.h"
#include "updategui/StartInstaller.h"

#include <QCloseEvent>

namespace z9k::gui {

void TForm1::RadioGroup1Click(int tag) {
    step(tr("Content Type"), [&] {
        HideResults();
        m_model.SelectContentTypeButton(tag);
    });
}

// "Start Z9K System Check": the calculation may throw an arithmetic error, which the
// error report shows; no result is shown then.
// The system details window shows the figures of a network that does not settle as well:
// the exact point may exist where the eight passes only warn.
void TForm1::startCheck() {
    m_results.show(RunCheck(m_model));
    if (!m_results.outcome()->check.settled) {
        m_prompter.warning(this, tr("Warning!"), QString::fromStdString(UnstableWarningText()));
        return;
    }
    m_grid->showResults(*m_results.outcome());
}

void TForm1::showSystemDetails() {
    m_results.showDetailsWindow();
}

void TForm1::changeRuns(const QString& text, const std::vector<std::pair<int, TLeitung>>& runs) {
    step(text, [&] {
        HideResults();
        for (const auto& [cell, run] : runs) {
            m_model.cell(cell) = run;
            ShowCell(cell);
        }
    });
}

void TForm1::showUserManual() {
    OpenUserManual(*this, m_prompter, m_options.manualFolders, m_options.openUrl);
}

void TForm1::chooseLanguage(Language language) {
    ChooseLanguage(*this, m_prompter, language);
}

void TForm1::showAbout() {
    if (TAboutBox* about = m_dialogs.aboutBox) {
        about->Pro_Version = ToQString(kVersionText);
        about->execAbout();
    }
}

void TForm1::Button5Click() {
    if (!askDiscard(tr("Question"), tr("Do you want to delete all data?"))) {
        return;
    }
    step(tr("Delete all Settings"), [this] {
        ClearScreen();
        m_caption.setCaption(kApplicationTitle + QLatin1Char(' '));
    });
}

void TForm1::Image9Click() {
    m_options.openUrl(QUrl(ToQString(kWebsiteUrl)));
}

void TForm1::Button7Click() {
    m_options.openUrl(QUrl(ToQString(kHelpUrl)));
}

bool TForm1::Image1DragOver(int cell, std::int32_t kind) {
    return KindAllowedInCell(cell, kind);
}

void TForm1::Image1DragDrop(int cell, std::int32_t kind) {
    // Counted from 1, as in every text a person reads.
    const QString text = tr("Place %1 at row %2, column %3")
                             .arg(QString::fromStdString(ElementName(kind)))
                             .arg(CellRow(cell) + 1)
                             .arg(CellColumn(cell) + 1);
    step(text, [&] {
        m_model.cell(cell).typ = kind;
        HideResults();
        ShowCell(cell);
    });
}

// A cell click edits a copy of the cell in the cable data dialog; only OK writes it back.
void TForm1::Image1Click(int cell) {
    TForm2& dialog = *m_dialogs.form2;
    dialog.Datenfeld = m_model.cell(cell);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    step(tr("Cable Data"), [&] {
        HideResults();
        m_model.cell(cell) = dialog.Datenfeld;
        ShowCell(cell);
    });
}

// A speaker click edits a copy of the slot in the speaker model dialog.
void TForm1::Image2Click(int slot) {
    TForm3& dialog = *m_dialogs.form3;
    dialog.Lautsprecher = m_model.slot(slot);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    step(tr("Speaker Model"), [&] {
        m_model.slot(slot) = dialog.Lautsprecher;
        HideResults();
        ShowSpeaker(slot);
    });
}

// The close question; false keeps the window open.
bool TForm1::FormClose() {
    if (m_update.F_Update) {
        return m_update.startAtClose(
            m_prompter, this,
            m_options.startInstaller
                ? m_options.startInstaller
                : std::function<std::string(const VerifiedFile&)>(StartInstaller));
    }
    return askDiscard(tr("Question!"),
                      tr("Do you want to exit the program? All settings will be lost! "));
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool close = false;
    command([&] { close = FormClose(); });
    if (close) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::GridKeyPlace(int row, int column, std::int32_t kind) {
    if (column >= kColumns || !Image1DragOver(CellIndex(row, column), kind)) {
        m_options.beep();
        return;
    }
    Image1DragDrop(CellIndex(row, column), kind);
}

void TForm1::GridKeyActivate(int row, int column) {
    if (column >= kColumns) {
        Image2Click(row);
    } else {
        Image1Click(CellIndex(row, column));
    }
    // Back on the grid once the dialog has closed, whichever control it ended on.
    gridCursor()->setFocus(Qt::OtherFocusReason);
}

bool TForm1::askDiscard(const QString& title, const QString& text) {
    if (!hasUnsavedChanges()) {
        return m_prompter.question(this, title, text);
    }
    switch (m_prompter.questionWithSave(this, title, text,
                                        tr("The network has changes that are not saved."))) {
    case DiscardAnswer::Yes:
        return true;
    case DiscardAnswer::No:
        return false;
    case DiscardAnswer::Save:
        // As the "Save" button: the dialog, proposing the project file. A failed save
        // throws and ends the command; a cancelled one goes nowhere.
        return saveAs();
    }
    return false;
}

} // namespace z9k::gui
