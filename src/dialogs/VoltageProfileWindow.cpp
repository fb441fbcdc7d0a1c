/*
 * Shows two charts of the model, a voltage profile and a load curve, under the worst-case
 * conditions, with a heading naming those conditions and a line giving the figures of the point
 * under the pointer. refresh takes both from DescribeProfilePictures and hands each to display,
 * which stores the Chart so hover lookups read the same data that was drawn, clears the QChart's
 * series and axes, and then either draws the lines and dots or hides the view and shows the title
 * and message in a framed label. Showing the window refreshes it, and resizing moves the legends
 * below the charts in a narrow window.
 */
#include "dialogs/VoltageProfileWindow.h"

#include "drawing/ChartColours.h"
#include "gui/Locale.h"
#include "gui/WindowPlacement.h"
#include "model/Conditions.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace z9k::gui {
namespace {

// Ticks are anchored at axis.min and spaced by axis.tick, so with min 0 and tick 5 they fall on 0,
// 5, 10; decimals 1 gives labels in the format "%.1f".
QValueAxis* MakeAxis(const ChartAxis& axis) {
    auto* a = new QValueAxis;
    a->setTitleText(ToQString(axis.title));
    a->setRange(axis.min, axis.max);
    a->setTickType(QValueAxis::TicksDynamic);
    a->setTickAnchor(axis.min);
    a->setTickInterval(axis.tick);
    a->setLabelFormat(QStringLiteral("%.%1f").arg(axis.decimals));
    QFont small = a->labelsFont();
    small.setPointSizeF(8);
    a->setLabelsFont(small);
    a->setTitleFont(small);
    return a;
}

} // namespace

VoltageProfileWindow::VoltageProfileWindow(const Z9KModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(model) {
    setObjectName(QStringLiteral("VoltageProfileWindow"));
    setWindowTitle(tr("Voltage Profile"));
    resize(kWantedSize);

    // Scrolls where the screen or its place beside the main window is too small.
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("ProfileHeading"));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);

    const char* names[] = {"Profile", "LoadCurve"};
    // For each chart: its view, a framed message label in the same place for a chart that cannot
    // be drawn, and a notes label; object names follow the pattern "ProfileChart" or
    // "LoadCurveMessage".
    for (std::size_t n = 0; n < 2; ++n) {
        const QString name = QString::fromLatin1(names[n]);
        auto* view = new QChartView(new QChart, this);
        view->setObjectName(name + QStringLiteral("Chart"));
        view->setRenderHint(QPainter::Antialiasing, true);
        view->chart()->setLocalizeNumbers(true);
        view->chart()->legend()->setAlignment(Qt::AlignRight);
        QFont legendFont = view->chart()->legend()->font();
        legendFont.setPointSizeF(8);
        view->chart()->legend()->setFont(legendFont);
        view->chart()->setMargins(QMargins(2, 2, 2, 2));
        // A low window scrolls rather than squeezing the axes' figures away.
        view->setMinimumHeight(kChartMinimumHeight);
        layout->addWidget(view, 1);
        m_views[n] = view;

        auto* message = new QLabel(this);
        message->setObjectName(name + QStringLiteral("Message"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setFrameShape(QFrame::StyledPanel);
        message->hide();
        // The same stretch as the view, so the message takes the chart's room while the view is
        // hidden.
        layout->addWidget(message, 1);
        m_messages[n] = message;

        auto* notes = new QLabel(this);
        notes->setObjectName(name + QStringLiteral("Notes"));
        notes->setWordWrap(true);
        layout->addWidget(notes);
        m_notes[n] = notes;
    }
    m_hover = new QLabel(this);
    m_hover->setObjectName(QStringLiteral("ProfileHover"));
    m_hover->setWordWrap(true);
    m_hover->setText(tr("Rest the pointer on a point to see its figures."));
    layout->addWidget(m_hover);
}

void VoltageProfileWindow::refresh() {
    const std::string sep = DecimalSeparator();
    // Both charts are drawn from the same pictures of the model as it is at this call.
    const ProfilePictures pictures = DescribeProfilePictures(m_model);
    m_heading->setText(tr("Exact figures under the worst-case conditions (%1), not the "
                          "specified check. They follow every change at once.")
                           .arg(ToQString(ConditionsText(m_model.WorstCase, sep))));
    display(Profile, VoltageProfileChart(pictures, sep));
    display(LoadCurve, LoadCurveChart(pictures, sep));
}

void VoltageProfileWindow::display(Which which, const Chart& chart) {
    // Stored before drawing so that hoverText finds the dots of the chart on view.
    m_charts[std::size_t(which)] = chart;
    QChartView* view = m_views[std::size_t(which)];
    QLabel* message = m_messages[std::size_t(which)];
    QLabel* notes = m_notes[std::size_t(which)];
    QStringList lines;
    for (const std::string& note : chart.notes) {
        lines << ToQString(note);
    }
    notes->setText(lines.join(QLatin1Char('\n')));
    notes->setVisible(!lines.isEmpty());

    QChart* c = view->chart();
    // Old series and axes go first, so each refresh draws on an empty chart; axes are deleted here
    // because the chart gives up ownership when they are removed.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->setTitle(ToQString(chart.title));
    // The default locale at each refresh, so the localized axis labels follow a change of it.
    c->setLocale(QLocale());
    // A chart that cannot be drawn shows its title, a blank line and the reason; its notes, set
    // above, stay on view.
    if (!chart.drawn()) {
        view->hide();
        message->setText(ToQString(chart.title) + QStringLiteral("\n\n") +
                         ToQString(chart.message));
        message->show();
        return;
    }
    message->hide();
    view->show();

    QValueAxis* x = MakeAxis(chart.x);
    QValueAxis* y = MakeAxis(chart.y);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    QValueAxis* right = nullptr;
    if (chart.hasRightAxis) {
        right = MakeAxis(chart.right);
        // Only the left axis draws grid lines, so the two grids do not cross.
        right->setGridLineVisible(false);
        c->addAxis(right, Qt::AlignRight);
    }
    // A series asks for the right axis; without one in this chart it falls back to the left axis.
    const auto attach = [&](QAbstractSeries* series, bool onRight) {
        c->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(onRight && right ? right : y);
    };

    for (const ChartSeries& s : chart.series) {
        auto* line = new QLineSeries;
        line->setName(ToQString(s.name));
        QPen pen(ToQColor(s.colour), 2.0);
        pen.setStyle(s.line == ChartLine::Dashed ? Qt::DashLine : Qt::SolidLine);
        line->setPen(pen);
        for (const ChartPoint& p : s.points) {
            line->append(p.x, p.y);
        }
        attach(line, s.rightAxis);
        const bool onRight = s.rightAxis;
        connect(line, &QLineSeries::hovered, this,
                [this, which, onRight](const QPointF& point, bool state) {
                    if (state) {
                        showHover(which, point, onRight);
                    }
                });
    }
    // The dots: one scatter series for each look, kept out of the legend.
    std::map<std::tuple<ChartColour, bool, bool>, QScatterSeries*> scatters;
    for (const ChartDot& d : chart.dots) {
        QScatterSeries*& scatter = scatters[{d.colour, d.hollow, d.rightAxis}];
        if (!scatter) {
            scatter = new QScatterSeries;
            scatter->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            if (d.hollow) {
                scatter->setMarkerSize(11.0);
                scatter->setBrush(Qt::NoBrush);
                scatter->setPen(QPen(ToQColor(d.colour), 1.5));
            } else {
                scatter->setMarkerSize(7.0);
                scatter->setBrush(ToQColor(d.colour));
                scatter->setPen(Qt::NoPen);
            }
            attach(scatter, d.rightAxis);
            // Done after attach, when the series has legend markers to hide.
            for (QLegendMarker* marker : c->legend()->markers(scatter)) {
                marker->setVisible(false);
            }
            const bool onRight = d.rightAxis;
            connect(scatter, &QScatterSeries::hovered, this,
                    [this, which, onRight](const QPointF& point, bool state) {
                        if (state) {
                            showHover(which, point, onRight);
                        }
                    });
        }
        scatter->append(d.at.x, d.at.y);
    }
}

QString VoltageProfileWindow::hoverText(Which which, const QPointF& value, bool rightAxis) const {
    const Chart& chart = m_charts[std::size_t(which)];
    const ChartAxis& yAxis = rightAxis ? chart.right : chart.y;
    // Offsets are divided by the axis ranges: with x from 0 to 100 and y from 0 to 10, a dot 10 to
    // the right and 1 above lies at 0.1² + 0.1² = 0.02.
    const double width = chart.x.max - chart.x.min;
    const double height = yAxis.max - yAxis.min;
    double best = std::numeric_limits<double>::infinity();
    const ChartDot* nearest = nullptr;
    for (const ChartDot& d : chart.dots) {
        // Dots on the other vertical axis are skipped, since their y figures are on another scale.
        if (d.rightAxis != rightAxis) {
            continue;
        }
        // Distances as they look: each axis's whole range counts the same.
        const double dx = (d.at.x - value.x()) / width;
        const double dy = (d.at.y - value.y()) / height;
        const double distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = &d;
        }
    }
    // Hovering a line gives the nearest dot on its axis, however far; a chart with no such dot
    // gives empty text.
    return nearest ? ToQString(nearest->hover) : QString();
}

void VoltageProfileWindow::showHover(Which which, const QPointF& value, bool rightAxis) {
    const QString text = hoverText(which, value, rightAxis);
    // Empty text leaves the last figures and the tooltip as they were.
    if (text.isEmpty()) {
        return;
    }
    m_hover->setText(text);
    QToolTip::showText(QCursor::pos(), text, this);
}

void VoltageProfileWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming into view is redrawn from the model as it is then.
    refresh();
}

void VoltageProfileWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Narrower than kLegendBesideWidth puts the legends below the charts; they are set only when
    // the side changes.
    const Qt::Alignment side = width() < kLegendBesideWidth ? Qt::AlignBottom : Qt::AlignRight;
    for (QChartView* view : m_views) {
        if (view->chart()->legend()->alignment() != side) {
            view->chart()->legend()->setAlignment(side);
        }
    }
}

} // namespace z9k::gui
