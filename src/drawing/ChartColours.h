// Z9K System Check - the charts' colours, which the core gives as 0xRRGGBB, as the painters
// and the chart library take them.
#pragma once

#include "model/ProfileCharts.h"

#include <QColor>

namespace z9k {

inline QColor ToQColor(ChartColour rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace z9k
