/*
 * Lays out one chart of the report in a box on a paged device and, when given a painter, paints
 * it. The chart has a bold title and then either a framed message, when the chart is not drawn, or
 * a plot frame of fixed height. The plot carries tick labels, grid lines, axis titles, series
 * lines, dots, a two-column legend and wrapped notes. PaintChart sizes everything in points of
 * logicalDpiY/72 device units and returns the height it used below the box top. With a null
 * painter it does the same layout arithmetic without drawing, so the returned height matches the
 * painted chart. Plot maps figures to the page, and Ticks labels each axis through it.
 */
#include "report/ReportCharts.h"

#include "drawing/ChartColours.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace z9k::report {
namespace {

const QString kFontFamily = QStringLiteral("Liberation Sans");
const QColor kAxisColour(60, 60, 60);
const QColor kGridColour(220, 220, 220);

// Takes the length from the string itself rather than reading up to a terminating zero.
QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A tick lying a hair off zero, such as -0.3 + 3 × 0.1, is snapped to exactly 0 so that it cannot
// be formatted with a minus sign as "-0.0".
QString TickText(double value, int decimals) {
    if (std::fabs(value) < 1e-12) {
        value = 0.0;
    }
    return QString::number(value, 'f', decimals);
}

// Where the numbers of the figures go on the page.
class Plot {
public:
    Plot(const QRectF& area, const ChartAxis& x, const ChartAxis& y)
        : m_area(area), m_x(x), m_y(y) {}
    // Maps each value linearly between its axis's min and max. The vertical fraction is measured
    // up from the bottom because device y grows downward: at fy = 0.25 on a 140 pt frame, the
    // point sits 35 pt above the bottom edge.
    QPointF at(double vx, double vy) const {
        const double fx = (vx - m_x.min) / (m_x.max - m_x.min);
        const double fy = (vy - m_y.min) / (m_y.max - m_y.min);
        return {m_area.left() + fx * m_area.width(), m_area.bottom() - fy * m_area.height()};
    }

private:
    QRectF m_area;
    ChartAxis m_x;
    ChartAxis m_y;
};

struct Fonts {
    QFont title;
    QFont body;
    QFont small;
};

Fonts MakeFonts() {
    Fonts f{QFont(kFontFamily), QFont(kFontFamily), QFont(kFontFamily)};
    f.title.setPointSizeF(11);
    f.title.setBold(true);
    f.body.setPointSizeF(9);
    f.small.setPointSizeF(7.5);
    return f;
}

void Ticks(QPainter& p, const QRectF& area, const ChartAxis& axis, bool vertical, bool right,
           const QFont& font, double pt) {
    // Only the axis being drawn matters here, so the other direction gets a default ChartAxis and
    // its coordinate is never read.
    const Plot plot(area, vertical ? ChartAxis{} : axis, vertical ? axis : ChartAxis{});
    const QFontMetricsF metrics(font, p.device());
    p.setFont(font);
    // Rounding absorbs floating error in the division. With min 0, max 1 and tick 0.1, the
    // quotient lands just off 10, and lround still gives 10, so the loop draws 11 labels, 0.0
    // through 1.0.
    const int count = int(std::lround((axis.max - axis.min) / axis.tick));
    for (int n = 0; n <= count; ++n) {
        const double value = axis.min + n * axis.tick;
        const QString text = TickText(value, axis.decimals);
        if (vertical) {
            const double y = plot.at(0.0, value).y();
            // Only the left axis draws horizontal grid lines, so a right axis adds labels without
            // drawing the same lines a second time.
            if (!right) {
                p.setPen(QPen(kGridColour, 0.5 * pt));
                p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            }
            p.setPen(kAxisColour);
            const double w = metrics.horizontalAdvance(text);
            // Left labels end 3 pt left of the frame, and right labels start 3 pt right of it.
            const double x = right ? area.right() + 3 * pt : area.left() - 3 * pt - w;
            // Dropping the baseline by half the ascent centres the digits roughly on the tick's
            // height.
            p.drawText(QPointF(x, y + metrics.ascent() / 2 - pt), text);
        } else {
            const double x = plot.at(value, 0.0).x();
            p.setPen(QPen(kGridColour, 0.5 * pt));
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            p.setPen(kAxisColour);
            p.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2,
                               area.bottom() + 2 * pt + metrics.ascent()),
                       text);
        }
    }
}

} // namespace

double PaintChart(QPainter* painter, QPaintDevice& device, const QRectF& box, const Chart& chart) {
    // Converts one typographic point to device units. At 1200 dpi, pt is 16.67, so the 140 pt plot
    // is about 2333 units tall.
    const double pt = device.logicalDpiY() / 72.0;
    const Fonts fonts = MakeFonts();
    const QFontMetricsF titleMetrics(fonts.title, &device);
    const QFontMetricsF bodyMetrics(fonts.body, &device);
    const QFontMetricsF smallMetrics(fonts.small, &device);
    const double width = box.width();
    double y = box.top();
    if (painter) {
        painter->setFont(fonts.title);
        painter->setPen(Qt::black);
        painter->drawText(QPointF(box.left(), y + titleMetrics.ascent()), Q(chart.title));
    }
    // This advance happens even without a painter, so that measuring and painting reach the same
    // y.
    y += titleMetrics.height() + 4 * pt;

    if (!chart.drawn()) {
        // The words in the chart's place, in a frame as large as a small chart.
        const QRectF inner(box.left() + 8 * pt, y + 8 * pt, width - 16 * pt, 1e6);
        const QRectF bound = bodyMetrics.boundingRect(inner, Qt::TextWordWrap, Q(chart.message));
        // The frame is never shorter than 60 pt. For two wrapped lines of about 11 pt each, 22 +
        // 16 = 38 pt, so the frame is 60 pt.
        const double height = std::max(60 * pt, bound.height() + 16 * pt);
        if (painter) {
            painter->setPen(QPen(kGridColour, pt));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(box.left(), y, width, height));
            painter->setFont(fonts.body);
            painter->setPen(Qt::black);
            painter->drawText(QRectF(inner.left(), y, inner.width(), height),
                              Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft,
                              Q(chart.message));
        }
        return y + height - box.top();
    }

    // The plot, with room for the tick labels and the axis titles around it.
    const double tickWidth = smallMetrics.horizontalAdvance(QStringLiteral("000.0")) + 4 * pt;
    // The left margin holds the turned axis title (one small line plus 2 pt) and the widest
    // expected tick label, "000.0", plus 4 pt.
    const double left = box.left() + smallMetrics.height() + 2 * pt + tickWidth;
    const double right =
        box.right() - (chart.hasRightAxis ? smallMetrics.height() + 2 * pt + tickWidth : 8 * pt);
    const QRectF area(left, y + 4 * pt, right - left, 140 * pt);
    // Below the frame come 3 pt, a row of tick labels, 2 pt, the x-axis title row and 6 pt before
    // the legend.
    y = area.bottom() + 3 * pt + smallMetrics.height() + 2 * pt + smallMetrics.height() + 6 * pt;

    // The legend: two entries a line, each a short stroke of its line and its name.
    const int legendLines = int(chart.series.size() + 1) / 2;
    const double legendTop = y;
    y += legendLines * bodyMetrics.height();
    double notesTop = y + 2 * pt;
    double notesHeight = 0.0;
    for (const std::string& note : chart.notes) {
        // Each note is measured at the full box width with an unbounded height, as it is later
        // painted.
        notesHeight +=
            smallMetrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, Q(note)).height();
    }
    y = notesTop + notesHeight;
    // The measuring pass ends here with the same height the painted chart returns.
    if (!painter) {
        return y - box.top();
    }

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    Ticks(p, area, chart.x, false, false, fonts.small, pt);
    Ticks(p, area, chart.y, true, false, fonts.small, pt);
    if (chart.hasRightAxis) {
        Ticks(p, area, chart.right, true, true, fonts.small, pt);
    }
    p.setPen(QPen(kAxisColour, 0.8 * pt));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);

    // Axis titles: below, and turned along the vertical axes.
    p.setFont(fonts.small);
    p.setPen(kAxisColour);
    p.drawText(QRectF(area.left(), area.bottom() + 3 * pt + smallMetrics.height(), area.width(),
                      smallMetrics.height() + 2 * pt),
               Qt::AlignHCenter | Qt::AlignTop, Q(chart.x.title));
    // Turns the painter about a point at mid-height of the frame. Rotating by -90 makes the left
    // title read bottom to top, and 90 makes the right one read top to bottom.
    const auto vertical = [&](double x, const std::string& title, double angle) {
        p.save();
        p.translate(x, area.center().y());
        p.rotate(angle);
        p.drawText(QRectF(-area.height() / 2, -smallMetrics.height() / 2, area.height(),
                          smallMetrics.height()),
                   Qt::AlignCenter, Q(title));
        p.restore();
    };
    vertical(box.left() + smallMetrics.height() / 2, chart.y.title, -90);
    if (chart.hasRightAxis) {
        vertical(box.right() - smallMetrics.height() / 2, chart.right.title, 90);
    }

    const Plot leftPlot(area, chart.x, chart.y);
    const Plot rightPlot(area, chart.x, chart.right);
    const auto penOf = [&](const ChartSeries& s) {
        // The dash pattern is given in pen widths, so a dashed 1.2 pt pen draws 6 pt dashes with
        // 3.6 pt gaps. The flat cap keeps the dashes at that length.
        QPen pen(ToQColor(s.colour), (s.line == ChartLine::Dashed ? 1.2 : 1.6) * pt);
        if (s.line == ChartLine::Dashed) {
            pen.setDashPattern({5.0, 3.0});
        }
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    // Clipping to the frame cuts off any part of a line or dot beyond the axis ranges.
    p.setClipRect(area);
    for (const ChartSeries& s : chart.series) {
        const Plot& plot = s.rightAxis ? rightPlot : leftPlot;
        QPainterPath path;
        for (std::size_t n = 0; n < s.points.size(); ++n) {
            const QPointF at = plot.at(s.points[n].x, s.points[n].y);
            if (n == 0) {
                path.moveTo(at);
            } else {
                path.lineTo(at);
            }
        }
        p.strokePath(path, penOf(s));
    }
    for (const ChartDot& d : chart.dots) {
        const QPointF at = (d.rightAxis ? rightPlot : leftPlot).at(d.at.x, d.at.y);
        if (d.hollow) {
            p.setPen(QPen(ToQColor(d.colour), 1.0 * pt));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, 3.5 * pt, 3.5 * pt);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ToQColor(d.colour));
            p.drawEllipse(at, 2.2 * pt, 2.2 * pt);
        }
    }
    // Clipping is switched off before the legend and notes, because they lie below the frame.
    p.setClipping(false);

    p.setFont(fonts.body);
    const double column = width / 2;
    for (std::size_t n = 0; n < chart.series.size(); ++n) {
        const ChartSeries& s = chart.series[n];
        // Even series go in the left half and odd series in the right. Series 3, for example, is
        // drawn in the right column on the second legend line.
        const double x = box.left() + double(n % 2) * column;
        const double lineY = legendTop + double(n / 2) * bodyMetrics.height();
        const double mid = lineY + bodyMetrics.height() / 2;
        p.setPen(penOf(s));
        p.drawLine(QPointF(x, mid), QPointF(x + 18 * pt, mid));
        p.setPen(Qt::black);
        p.drawText(QRectF(x + 22 * pt, lineY, column - 24 * pt, bodyMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, Q(s.name));
    }
    p.setFont(fonts.small);
    p.setPen(kAxisColour);
    for (const std::string& note : chart.notes) {
        const QRectF bound =
            smallMetrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, Q(note));
        p.drawText(QRectF(box.left(), notesTop, width, bound.height()), Qt::TextWordWrap, Q(note));
        // The notes are stacked with the same heights that were summed when measuring, so they
        // fill exactly the reserved space.
        notesTop += bound.height();
    }
    p.restore();
    return y - box.top();
}

} // namespace z9k::report
