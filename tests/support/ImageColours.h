// Test support: how much of a picture is drawn in a colour.
#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace z9k::test {

// The pixels of `image` within 10 steps of `colour` in every channel (anti-aliased edges
// and the PDF renderer's rounding come that close).
inline int CountNearColour(const QImage& image, const QColor& colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (std::abs(qRed(line[x]) - colour.red()) <= 10 &&
                std::abs(qGreen(line[x]) - colour.green()) <= 10 &&
                std::abs(qBlue(line[x]) - colour.blue()) <= 10) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace z9k::test
