// The main window: showing the model and the results.
#include "gui/Pictures.h"
#include "app/F_Main.h"
#include "gui/GridControls.h"
#include "gui/Locale.h"
#include "gui/Controls.h"
#include "model/NumberFormat.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace z9k::gui {
namespace {

void SetText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

} // namespace

void TForm1::HideResults() {
    m_label1->hide();
    for (const SlotView& v : m_slots) {
        v.label_Uin->hide();
    }
}

void TForm1::ShowCell(int i) {
    const TLeitung& cell = m_model.cell(i);
    const CellView& v = m_cells[std::size_t(i)];
    v.ICON->setPixmap(TilePicture(cell.typ, devicePixelRatioF()));
    if (cell.typ == Leitung_Horizontal) {
        v.label_laenge->setText(QString::fromStdString(LengthLabelText(cell.laenge)));
        v.label_laenge->show();
    } else {
        v.label_laenge->hide();
    }
}

void TForm1::ShowSpeaker(int k) {
    const TKR_XX& slot = m_model.slot(k);
    const SlotView& v = m_slots[std::size_t(k)];
    SetText(v.label_typ, QString::fromStdString(slot.ls_name));
    if (slot.typ != 0) {
        SetText(v.label_gain, QString::fromStdString(GainText(slot.gain, DecimalSeparator())));
        v.label_gain->show();
    } else {
        v.label_gain->hide();
    }
}

void TForm1::ShowContentTypeButton() {
    const int selected = m_model.ContentTypeButton;
    for (int tag = 0; tag < 3; ++tag) {
        QSignalBlocker block(m_contentButtons[std::size_t(tag)]);
        m_contentButtons[std::size_t(tag)]->setChecked(tag == selected);
    }
}

void TForm1::ClearScreen() {
    const bool sinusWasSelected = m_model.ContentTypeButton == Sinus;
    m_model.ClearScreen();
    for (int i = 0; i < kCellCount; ++i) {
        ShowCell(i);
        // The hidden length labels of rows 1 to 5 read "0 m" again as well.
        m_cells[std::size_t(i)].label_laenge->setText(QString::fromStdString(LengthLabelText(0.0)));
    }
    for (int k = 0; k < kSlotCount; ++k) {
        ShowSpeaker(k);
    }
    HideResults();
    if (!sinusWasSelected) {
        ShowContentTypeButton();
    }
}

void TForm1::applyResult(const CheckResult& result) {
    const std::string sep = DecimalSeparator();
    SetText(m_label1, QString::fromStdString(ImaxText(result.imax, sep)));
    SetTextColour(m_label1, result.imaxOk ? Qt::black : Qt::red);
    m_label1->show();
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotResult& r = result.slots[std::size_t(k)];
        if (!r.shown) {
            continue;
        }
        QLabel* label = m_slots[std::size_t(k)].label_Uin;
        SetText(label, QString::fromStdString(UinText(r.voltage, sep)));
        SetTextColour(label, r.ok ? Qt::black : Qt::red);
        label->show();
    }
}

} // namespace z9k::gui
