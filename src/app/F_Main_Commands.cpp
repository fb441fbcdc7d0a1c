// The main window: its commands.
#include "app/Application.h"
#include "app/F_Main.h"
#include "base/ProgramInfo.h"
#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"
#include "dialogs/F_Details.h"
#include "dialogs/F_Info_Pro.h"
#include "gui/Locale.h"

#include <QCloseEvent>
#include <QPaintEvent>

namespace z9k::gui {

void TForm1::RadioGroup1Click(int tag) {
    step(QStringLiteral("Content Type"), [&] {
        HideResults();
        m_model.SelectContentTypeButton(tag);
    });
}

// "Start Z9K System Check": the calculation may throw an arithmetic error, which the
// error report shows; no result is shown then.
// The system details window shows the figures of a network that does not settle as well:
// the exact point may exist where the eight passes only warn.
void TForm1::Button1Click() {
    const CheckResult result = RunSystemCheck(m_model);
    const ExactResult exact = RunExactCheck(m_model);
    setShownDetails(DescribeCheck(m_model, result, exact));
    if (!result.settled) {
        m_prompter.warning(this, QStringLiteral("Warning!"),
                           QString::fromLatin1(kUnstableWarning.data()));
        return;
    }
    applyResult(result);
    applyExact(result, exact);
}

void TForm1::QuitClick() {
    close();
}

void TForm1::SystemDetailsClick() {
    if (!m_detailsWindow) {
        m_detailsWindow = new TSystemDetails(this);
        setShownDetails(m_shownDetails);
    }
    m_detailsWindow->show();
    m_detailsWindow->raise();
    m_detailsWindow->activateWindow();
}

void TForm1::setShownDetails(std::optional<CheckDetails> details) {
    m_shownDetails = std::move(details);
    if (!m_detailsWindow) {
        return;
    }
    if (m_shownDetails) {
        m_detailsWindow->showDetails(*m_shownDetails);
    } else {
        m_detailsWindow->showNoResults();
    }
}

void TForm1::AboutClick() {
    if (TAboutBox* about = m_dialogs.aboutBox) {
        about->Pro_Version = ToQString(kVersionText);
        about->execAbout();
    }
}

void TForm1::Button5Click() {
    if (!askDiscard(QStringLiteral("Question"),
                    QStringLiteral("Do you want to delete all data?"))) {
        return;
    }
    step(QStringLiteral("Delete all Settings"), [this] {
        ClearScreen();
        setWindowTitle(kApplicationTitle + QLatin1Char(' '));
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
    const QString text = QStringLiteral("Place %1 at row %2, column %3")
                             .arg(QString::fromLatin1(ElementName(kind).data()))
                             .arg(CellRow(cell))
                             .arg(CellColumn(cell));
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
    step(QStringLiteral("Cable Data"), [&] {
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
    step(QStringLiteral("Speaker Model"), [&] {
        m_model.slot(slot) = dialog.Lautsprecher;
        HideResults();
        ShowSpeaker(slot);
    });
}

// The close question; false keeps the window open.
bool TForm1::FormClose() {
    if (F_Update) {
        return FormCloseUpdate();
    }
    return askDiscard(
        QStringLiteral("Question!"),
        QStringLiteral("Do you want to exit the program? All settings will be lost! "));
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

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    command([this] { FormPaint(); });
}

// The splash runs once, after the first paint: the flag is set at once so that paints
// arriving while the splash is up do nothing; the splash itself is posted, since a
// modal loop must not run inside a paint.
void TForm1::FormPaint() {
    if (m_firstPaint) {
        return;
    }
    m_firstPaint = true;
    if (m_options.splash) {
        QMetaObject::invokeMethod(
            this, [this] { command([this] { RunSplash(); }); }, Qt::QueuedConnection);
    } else {
        openStartFile();
    }
}

void TForm1::RunSplash() {
    hide();
    if (m_dialogs.aboutBox) {
        TAboutBox* about = m_dialogs.aboutBox;
        about->Pro_Version = ToQString(kVersionText);
        CentreOnScreen(*about);
        about->exec();
    }
    m_fadeLevel = 0;
    setWindowOpacity(0.0);
    show();
    repaint();
    m_timer1.start();
    openStartFile();
}

// Fade-in: opacities 0, 4, ..., 252, then opaque.
void TForm1::Timer1Timer() {
    setWindowOpacity(m_fadeLevel / 255.0);
    repaint();
    m_fadeLevel += 4;
    if (m_fadeLevel >= 256) {
        m_timer1.stop();
        setWindowOpacity(1.0);
    }
}

} // namespace z9k::gui
