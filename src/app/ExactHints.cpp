// The main window's view: the hints with the exact operating point on the cells of
// routed paths and the voltage labels, and a marker beside each label whose exact verdict
// is not the one shown.
#include "app/GridView.h"

#include "gui/Locale.h"
#include "model/Conditions.h"
#include "model/NumberFormat.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace z9k::gui {
namespace {

constexpr int kMarkerSize = 10;

QString Amps(double value) {
    return QString::fromStdString(AmpsText(value, kExactDecimals, DecimalSeparator()));
}
QString Volts(double value) {
    return QString::fromStdString(VoltsText(value, kExactDecimals, DecimalSeparator()));
}

QString NoOperatingPoint() {
    return GridView::tr("Exact: no operating point, the load is more than the line can carry");
}

// The window's exact figures are those of the check's own conditions, which the eight
// passes use as well, not the project's worst case (the cable schedule's): every hint
// says so in its first line.
QString WithConditions(const QString& hint) {
    const Conditions check;
    const std::string separator = DecimalSeparator();
    return GridView::tr("Exact figures at %1 and %2, as the check runs:")
               .arg(ToQString(SupplyText(check.supplyVoltage, separator)),
                    ToQString(TemperatureText(check.temperature, separator))) +
           QLatin1Char('\n') + hint;
}

} // namespace

void GridView::createExactMarkers() {
    const auto make = [this](const QString& name) {
        auto* marker = new QLabel(QStringLiteral("!"), m_area);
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

void GridView::hideExact() {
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

void GridView::showExact(const CheckOutcome& outcome) {
    hideExact();
    const ExactResult& exact = outcome.exact;
    const CheckDetails& details = outcome.details;
    const std::string separator = DecimalSeparator();

    // The cells of every path that reaches the CCU.
    if (exact.solvable) {
        for (const SlotPath& path : outcome.paths) {
            if (path.broken) {
                continue;
            }
            for (const int i : path.visited()) {
                const ExactCell& cell = exact.cells[std::size_t(i)];
                m_cells[std::size_t(i)].ICON->setToolTip(
                    WithConditions(tr("Exact current: %1\nVoltage drop: %2")
                                       .arg(Amps(cell.current), Volts(cell.drop))));
            }
        }
    }

    if (details.imaxDiffers) {
        m_imaxMarker->setToolTip(WithConditions(
            !exact.solvable ? NoOperatingPoint()
                            : tr("Exact: I(max) = %1, %2")
                                  .arg(Amps(exact.imax), QString::fromStdString(CurrentLimitWords(
                                                             exact.imaxOk, separator)))));
        m_imaxMarker->show();
        m_imaxMarker->raise();
    }

    for (const SlotDetail& slot : details.slots) {
        if (!slot.shown) {
            continue;
        }
        const int k = slot.index;
        const ExactSlot& s = exact.slots[std::size_t(k)];
        QString hint;
        if (!exact.solvable) {
            hint = NoOperatingPoint();
        } else if (!s.connected) {
            hint = tr("Exact: no path to the CCU");
        } else {
            hint = tr("Exact: %1, %2")
                       .arg(Volts(s.voltage),
                            QString::fromStdString(MarginText(s.voltage, separator)));
        }
        hint = WithConditions(hint);
        QLabel* label = m_slots[std::size_t(k)].label_Uin;
        label->setToolTip(hint);
        if (!slot.differs) {
            continue;
        }
        // Right of the label, in the margin of the window.
        QLabel* marker = m_uinMarkers[std::size_t(k)];
        marker->setToolTip(hint);
        marker->move(
            std::min(label->geometry().right() + 3, m_area->window()->width() - kMarkerSize - 1),
            label->geometry().center().y() - kMarkerSize / 2);
        marker->show();
        marker->raise();
    }
}

} // namespace z9k::gui
