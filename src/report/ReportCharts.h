// Z9K System Check - a chart of the exact figures (model/ProfileCharts) painted as vectors
// with QtGui's painter: the report's pages, as PDF or on a printer. The window shows the
// same chart data with its chart library.
#pragma once

#include "model/ProfileCharts.h"

#include <QRectF>

class QPaintDevice;
class QPainter;

namespace z9k::report {

// Paints `chart` at the top of `box` (its width; its height is not used) on `device`, and
// returns the height it takes: the title, the plot with its axes or the chart's words, the
// legend and the notes. With a null painter it only measures.
double PaintChart(QPainter* painter, QPaintDevice& device, const QRectF& box, const Chart& chart);

} // namespace z9k::report
