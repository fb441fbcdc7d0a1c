// The main window: showing the model and the results.
#include "app/F_Main.h"
#include "gui/Controls.h"
#include "gui/GridControls.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"
#include "model/NumberFormat.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace z9k::gui {
namespace {

// adjustSize fits the label to its new text, so a longer value is not cut off at the old width.
void SetText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// "Row 2, column 5: straight line, 100 m"; the length only where the kind has one.
QString CellAccessibleName(int i, const TLeitung& cell) {
    // The element name is lower-cased so that it reads as part of the sentence; only the
    // horizontal line kind gets its length added.
    QString name = QStringLiteral("Row %1, column %2: %3")
                       .arg(CellRow(i))
                       .arg(CellColumn(i))
                       .arg(QString::fromLatin1(ElementName(cell.typ).data()).toLower());
    if (cell.typ == Leitung_Horizontal) {
        name += QStringLiteral(", ") + QString::fromStdString(LengthLabelText(cell.laenge));
    }
    return name;
}

// "Slot 2: Telvar 10, −3.0 dB" (a minus sign that screen readers say as "minus"); the gain
// only where a speaker is placed.
QString SlotAccessibleName(int k, const TKR_XX& slot) {
    // The slot number is k itself, not shifted by one.
    QString name = QStringLiteral("Slot %1: %2").arg(k).arg(QString::fromStdString(slot.ls_name));
    if (slot.typ != 0) {
        QString gain = QString::fromStdString(GainValueText(slot.gain, DecimalSeparator()));
        // Only a leading ASCII hyphen is swapped for the minus sign U+2212, so a text such as -3.0
        // dB becomes −3.0 dB; a gain without a sign is left as it is.
        if (gain.startsWith(QLatin1Char('-'))) {
            gain.replace(0, 1, QChar(0x2212));
        }
        name += QStringLiteral(", ") + gain;
    }
    return name;
}

} // namespace

// Hides every figure of the last check: I(max), each slot's input voltage, the exact markers and
// their tooltips. It also clears the shown details, so that no result stays on screen for a
// changed network.
void TForm1::HideResults() {
    m_label1->hide();
    for (const SlotView& v : m_slots) {
        v.label_Uin->hide();
    }
    hideExact();
    setShownDetails(std::nullopt);
}

// Refreshes one cell's picture, length label and accessible name from the model, then the cursor's
// name in case the cursor stands on this cell.
void TForm1::ShowCell(int i) {
    const TLeitung& cell = m_model.cell(i);
    const CellView& v = m_cells[std::size_t(i)];
    // The picture is drawn for the current device pixel ratio, so that it stays sharp on
    // high-density screens.
    v.ICON->setPixmap(TilePicture(cell.typ, devicePixelRatioF()));
    if (cell.typ == Leitung_Horizontal) {
        v.label_laenge->setText(QString::fromStdString(LengthLabelText(cell.laenge)));
        v.label_laenge->show();
    } else {
        v.label_laenge->hide();
    }
    v.ICON->setAccessibleName(CellAccessibleName(i, cell));
    updateCursorName();
}

// A slot whose typ is zero gets no gain label, in the same way as its accessible name gets no
// gain.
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
    v.picture->setAccessibleName(SlotAccessibleName(k, slot));
    updateCursorName();
}

// Only the button whose index equals ContentTypeButton is checked; a value outside 0 to 2 leaves
// all three unchecked. The blockers keep the buttons' signals from firing for a change that comes
// from the model.
void TForm1::ShowContentTypeButton() {
    const int selected = m_model.ContentTypeButton;
    for (int tag = 0; tag < 3; ++tag) {
        QSignalBlocker block(m_contentButtons[std::size_t(tag)]);
        m_contentButtons[std::size_t(tag)]->setChecked(tag == selected);
    }
}

// The selection is read before the model is cleared; the buttons are redrawn only when it was not
// Sinus.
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

// Writes I(max) and each shown slot's input voltage with the current decimal separator, in red
// when the check fails and in black when it passes. Slots not marked as shown keep their labels as
// they were, which after HideResults means hidden.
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

namespace {

// Side of the square marker labels in pixels; it also keeps a marker inside the window and centres
// it on its label.
constexpr int kMarkerSize = 10;

// Measured figures get three decimals and limits get one, each with the user's decimal separator.
QString Amps(double value) {
    return QString::fromStdString(FormatFixed(value, 3, DecimalSeparator())) + QStringLiteral(" A");
}
QString Volts(double value) {
    return QString::fromStdString(FormatFixed(value, 3, DecimalSeparator())) + QStringLiteral(" V");
}
QString Limit(double value, const char* unit) {
    return QString::fromStdString(FormatFixed(value, 1, DecimalSeparator())) + QLatin1Char(' ') +
           QLatin1String(unit);
}

const QString kNoOperatingPoint =
    QStringLiteral("Exact: no operating point, the load is more than the line can carry");

} // namespace

// Creates the orange "!" markers once, all of them hidden. The I(max) marker has a fixed place,
// and applyExact places each slot marker beside its label.
void TForm1::createExactMarkers() {
    const auto make = [this](const QString& name) {
        auto* marker = new QLabel(QStringLiteral("!"), m_client);
        marker->setObjectName(name);
        marker->setAlignment(Qt::AlignCenter);
        marker->setStyleSheet(QStringLiteral("background-color: rgb(230, 140, 0); color: white; "
                                             "border-radius: 5px; font: bold 9px;"));
        marker->setFixedSize(kMarkerSize, kMarkerSize);
        marker->hide();
        return marker;
    };
    // Below the CCU picture, which the I(max) label lies on: the gap above the palette.
    m_imaxMarker = make(QStringLiteral("ExactMarkerImax"));
    m_imaxMarker->move(16, 193);
    for (int k = 0; k < kSlotCount; ++k) {
        m_uinMarkers[std::size_t(k)] = make(QStringLiteral("ExactMarkerUin%1").arg(k));
    }
}

// Clears the tooltips as well as hiding the markers, so that no exact figure of an earlier check
// can still be seen by hovering.
void TForm1::hideExact() {
    m_imaxMarker->hide();
    for (QLabel* marker : m_uinMarkers) {
        marker->hide();
    }
    for (const CellView& v : m_cells) {
        v.ICON->setToolTip(QString());
    }
    for (const SlotView& v : m_slots) {
        v.label_Uin->setToolTip(QString());
    }
}

// Sets the exact figures as tooltips and shows a marker only where there is no operating point or
// where the exact verdict differs from the shown one. Any exact display from an earlier call is
// cleared first.
void TForm1::applyExact(const CheckResult& shown, const ExactResult& exact) {
    hideExact();
    const QString maxCurrent = Limit(kMaxCurrent, "A");
    const QString minVoltage = Limit(kMinVoltage, "V");

    // The cells of every path that reaches the CCU.
    if (exact.solvable) {
        // Broken paths are skipped, so cells on no path to the CCU get no tooltip; a cell shared
        // by several paths gets the same text again.
        for (int k = 0; k < kSlotCount; ++k) {
            const SlotPath path = WalkSlotPath(m_model, k);
            if (path.broken) {
                continue;
            }
            for (int n = 0; n < path.length; ++n) {
                const int i = path.cells[std::size_t(n)];
                const ExactCell& cell = exact.cells[std::size_t(i)];
                m_cells[std::size_t(i)].ICON->setToolTip(
                    QStringLiteral("Exact current: %1\nVoltage drop: %2")
                        .arg(Amps(cell.current), Volts(cell.drop)));
            }
        }
    }

    // The I(max) marker appears when there is no operating point, or when the exact and the shown
    // check disagree on whether I(max) is within the limit.
    if (!exact.solvable || exact.imaxOk != shown.imaxOk) {
        m_imaxMarker->setToolTip(!exact.solvable ? kNoOperatingPoint
                                                 : QStringLiteral("Exact: I(max) = %1, %2 %3")
                                                       .arg(Amps(exact.imax),
                                                            exact.imaxOk ? QStringLiteral("at most")
                                                                         : QStringLiteral("above"),
                                                            maxCurrent));
        m_imaxMarker->show();
        m_imaxMarker->raise();
    }

    for (int k = 0; k < kSlotCount; ++k) {
        const SlotResult& eight = shown.slots[std::size_t(k)];
        // Only slots that the shown check displays get a hint.
        if (!eight.shown) {
            continue;
        }
        const ExactSlot& s = exact.slots[std::size_t(k)];
        QString hint;
        if (!exact.solvable) {
            hint = kNoOperatingPoint;
        } else if (!s.connected) {
            hint = QStringLiteral("Exact: no path to the CCU");
        } else {
            // The sign of the margin picks the word and its absolute value gives the figure: 22.5
            // V against a limit of 24.0 V gives -1.5, which reads "1.500 V below".
            const double margin = s.voltage - kMinVoltage;
            hint = QStringLiteral("Exact: %1, %2 %3 %4")
                       .arg(Volts(s.voltage), Volts(std::fabs(margin)),
                            margin >= 0.0 ? QStringLiteral("above") : QStringLiteral("below"),
                            minVoltage);
        }
        QLabel* label = m_slots[std::size_t(k)].label_Uin;
        label->setToolTip(hint);
        // The label keeps the tooltip either way; a matching verdict on a solvable network needs
        // no marker.
        if (exact.solvable && s.ok == eight.ok) {
            continue;
        }
        // Right of the label, in the margin of the window.
        QLabel* marker = m_uinMarkers[std::size_t(k)];
        marker->setToolTip(hint);
        // Three pixels right of the label, but held inside the window's width and centred on the
        // label vertically.
        marker->move(std::min(label->geometry().right() + 3, width() - kMarkerSize - 1),
                     label->geometry().center().y() - kMarkerSize / 2);
        marker->show();
        marker->raise();
    }
}

} // namespace z9k::gui
