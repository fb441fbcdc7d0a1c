// The main window's view of the network: building its controls, showing cells, slots and
// the results of the eight passes.
#include "app/GridView.h"

#include "gui/Controls.h"
#include "gui/GridCursor.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"
#include "model/NumberFormat.h"

#include <QLabel>

namespace z9k::gui {

// Creation order is the stacking order among the area's children: the cells come after the speaker
// pictures so column 8 lies over them, then the slot labels, then the cursor last. createCursor
// also names the slots through ShowSpeaker, which needs the slot labels, so createSlotLabels must
// come before it.
GridView::GridView(const Z9KModel& model, QWidget* area, CellPicture::Acceptance accepts)
    : QObject(area), m_model(model), m_area(area) {
    createResultLabel();
    createSpeakerPictures();
    createCells(accepts);
    createSlotLabels();
    createExactMarkers();
    createCursor();
}

void GridView::createResultLabel() {
    m_label1 =
        MakeLabel(m_area, "Label1", QStringLiteral("I(max) = 0,000 A"), {16, 171}, m_area->font());
    m_label1->setToolTip(tr("This is the maximum current at a CCU output. "));
    // Hidden until a check's results arrive; showEightPasses replaces the placeholder text before
    // it shows the label.
    m_label1->hide();
}

void GridView::createSpeakerPictures() {
    for (int k = 0; k < kSlotCount; ++k) {
        auto* speaker = new TagPicture(k, m_area);
        // Names count from 2: slot 0 is Image2.
        speaker->setObjectName(QStringLiteral("Image%1").arg(k + 2));
        // Slots step downward by 80 pixels, the height of a grid row, so slot k lines up with row
        // k; slot 2 starts at y = 111 + 160 = 271.
        speaker->setGeometry(546, 111 + 80 * k, 70, 80);
        speaker->setPixmap(Picture(QStringLiteral("speaker"), m_area->devicePixelRatioF()));
        speaker->setToolTip(tr("Setup your device"));
        connect(speaker, &TagPicture::clicked, this, &GridView::slotClicked);
        m_slots[std::size_t(k)].picture = speaker;
    }
}

// The 54 cell pictures with their length labels, created after the speaker pictures so
// that they lie on top (column 8 covers the left edge of the speaker pictures).
void GridView::createCells(const CellPicture::Acceptance& accepts) {
    for (int i = 0; i < kCellCount; ++i) {
        const int row = CellRow(i);
        const int column = CellColumn(i);
        auto* picture = new CellPicture(i, accepts, m_area);
        picture->setObjectName(QStringLiteral("Cell%1").arg(i));
        // Cells are 50 by 80 pixels from (108, 111); a cell in row 1, column 2 sits at (208, 191).
        picture->setGeometry(108 + 50 * column, 111 + 80 * row, 50, 80);
        connect(picture, &CellPicture::clicked, this, &GridView::cellClicked);
        connect(picture, &CellPicture::dropped, this, &GridView::cellDropped);

        auto* length = new QLabel(QStringLiteral("0 m"), m_area);
        length->setObjectName(QStringLiteral("Laenge%1").arg(i));
        // Placed 7 pixels below the cell's top, as tall as its text needs.
        length->setGeometry(108 + 50 * column, 118 + 80 * row, 50, length->sizeHint().height());
        length->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The label covers the top of its cell picture and, like every label, takes no
        // drop and no click: neither reaches the cell through it.

        m_cells[std::size_t(i)] = CellView{picture, length};
        ShowCell(i);
    }
}

void GridView::createSlotLabels() {
    const QFont font = m_area->font();
    QFont bold = font;
    bold.setBold(true);
    for (int k = 0; k < kSlotCount; ++k) {
        SlotView& v = m_slots[std::size_t(k)];
        // Each slot's three labels stack 20 pixels apart beside its picture. The type label starts
        // with the no-speaker text and stays visible, while U(in,min) and the gain start hidden.
        v.label_typ = MakeLabel(m_area, "", QString::fromStdString(WithoutSpeakerText()),
                                {608, 116 + 80 * k}, bold);
        v.label_typ->setObjectName(QStringLiteral("label_typ%1").arg(k));
        v.label_Uin =
            MakeLabel(m_area, "", QStringLiteral("U(in,min) = 40,0 V"), {608, 136 + 80 * k}, font);
        v.label_Uin->setObjectName(QStringLiteral("label_Uin%1").arg(k));
        v.label_Uin->hide();
        v.label_gain =
            MakeLabel(m_area, "", QStringLiteral("a(audio) = 0,0 dB"), {608, 156 + 80 * k}, font);
        v.label_gain->setObjectName(QStringLiteral("label_gain%1").arg(k));
        v.label_gain->hide();
    }
}

// The gain labels are left alone: they belong to the slot's speaker, not to a check.
void GridView::HideResults() {
    m_label1->hide();
    for (const SlotView& v : m_slots) {
        v.label_Uin->hide();
    }
    hideExact();
}

void GridView::ShowCell(int index) {
    const TLeitung& cell = m_model.cell(index);
    const CellView& v = m_cells[std::size_t(index)];
    // The picture is drawn at the area's device pixel ratio so it stays sharp on high-density
    // screens.
    v.ICON->setPixmap(TilePicture(cell.typ, m_area->devicePixelRatioF()));
    if (cell.typ == Leitung_Horizontal) {
        v.label_laenge->setText(QString::fromStdString(LengthLabelText(cell.laenge)));
        v.label_laenge->show();
    } else {
        v.label_laenge->hide();
    }
    nameCell(index);
}

void GridView::ShowSpeaker(int slot) {
    const TKR_XX& record = m_model.slot(slot);
    const SlotView& v = m_slots[std::size_t(slot)];
    SetLabelText(v.label_typ, QString::fromStdString(SlotModelName(record)));
    // A typ of 0 is a slot without a speaker, which shows no gain.
    if (record.typ != 0) {
        SetLabelText(v.label_gain,
                     QString::fromStdString(GainText(record.gain, DecimalSeparator())));
        v.label_gain->show();
    } else {
        v.label_gain->hide();
    }
    nameSlot(slot);
}

void GridView::showResults(const CheckOutcome& outcome) {
    showEightPasses(outcome.check);
    showExact(outcome);
}

void GridView::showEightPasses(const CheckResult& result) {
    // The decimal separator is read once for every label of this pass.
    const std::string sep = DecimalSeparator();
    SetLabelText(m_label1, QString::fromStdString(ImaxText(result.imax, sep)));
    SetTextColour(m_label1, result.imaxOk ? Qt::black : Qt::red);
    m_label1->show();
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotResult& r = result.slots[std::size_t(k)];
        // A slot not marked shown keeps its label as it is, so that label stays hidden only when
        // HideResults ran before.
        if (!r.shown) {
            continue;
        }
        QLabel* label = m_slots[std::size_t(k)].label_Uin;
        SetLabelText(label, QString::fromStdString(UinText(r.voltage, sep)));
        SetTextColour(label, r.ok ? Qt::black : Qt::red);
        label->show();
    }
}

} // namespace z9k::gui
