#include "drawing/TileDrawing.h"

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace z9k::drawing {
namespace {

// Wires are axis-aligned bars; rectangles keep them on exact pixel rows.
class Wires {
public:
    Wires(QPainter& p, const WireLayout& layout, const QColor& colour)
        : m_p(p), m_at(layout), m_colour(colour) {}

    void horizontal(int row, int x0, int x1) const {
        m_p.fillRect(QRect(x0, row, x1 - x0, m_at.wire), m_colour);
    }
    void vertical(int column, int y0, int y1) const {
        m_p.fillRect(QRect(column, y0, m_at.wire, y1 - y0), m_colour);
    }
    void dot(int column, int row) const {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(m_colour);
        const QPointF centre(column + m_at.wire / 2.0, row + m_at.wire / 2.0);
        m_p.drawEllipse(centre, m_at.dotRadius, m_at.dotRadius);
        m_p.restore();
    }

    // Both wires of a line from the left edge to the right one, or from top to bottom.
    void across() const {
        horizontal(m_at.upper, 0, m_at.width);
        horizontal(m_at.lower, 0, m_at.width);
    }
    void upDown() const {
        vertical(m_at.left, 0, m_at.height);
        vertical(m_at.right, 0, m_at.height);
    }

    // A branch off a straight line: at each joint (column, row) a wire of the line turns
    // into a wire of the branch, which runs down to the bottom edge or right to the right
    // edge; a dot marks each joint.
    struct Joint {
        int column;
        int row;
    };
    enum class Towards { Bottom, Right };
    void branch(const Joint (&joints)[2], Towards towards) const {
        for (const Joint& j : joints) {
            if (towards == Towards::Bottom) {
                vertical(j.column, j.row, m_at.height);
            } else {
                horizontal(j.row, j.column, m_at.width);
            }
        }
        for (const Joint& j : joints) {
            dot(j.column, j.row);
        }
    }

private:
    QPainter& m_p;
    const WireLayout& m_at;
    const QColor& m_colour;
};

} // namespace

void PaintConductors(QPainter& p, int kind, const WireLayout& at, const QColor& colour) {
    const Wires w(p, at, colour);
    switch (kind) {
    case 0: // Leitung_Horizontal
        w.across();
        break;
    case 1: // Abzweigung_Vertikal: left, right, down
        w.across();
        w.branch({{at.left, at.upper}, {at.right, at.lower}}, Wires::Towards::Bottom);
        break;
    case 3: // Abzweigung_Horizontal: up, down, right
        w.upDown();
        w.branch({{at.left, at.lower}, {at.right, at.upper}}, Wires::Towards::Right);
        break;
    case 4: // Knick_Rechts: up, right
        w.vertical(at.left, 0, at.lower + at.wire);
        w.vertical(at.right, 0, at.upper + at.wire);
        w.horizontal(at.lower, at.left, at.width);
        w.horizontal(at.upper, at.right, at.width);
        break;
    case 5: // Leitung_Vertikal
        w.upDown();
        break;
    default: // Leer, and any kind beyond them: no conductor
        break;
    }
}

void PaintTile(QPainter& p, int kind) {
    const QRect box(0, kTileBoxTop, kTileWires.width, kTileBoxBottom - kTileBoxTop + 1);
    p.fillRect(box, kBoxFrame);
    p.fillRect(box.adjusted(2, 2, -2, -2), kBoxFill);
    PaintConductors(p, kind, kTileWires, kWire);
}

void PaintCcuUnit(QPainter& p) {
    const Wires w(p, kTileWires, kWire);
    w.horizontal(kTileWires.upper, 70, 100);
    w.horizontal(kTileWires.lower, 70, 100);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBoxFrame, 2));
    p.setBrush(kBoxFill);
    p.drawRoundedRect(QRectF(6.5, 8.5, 64, 48), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kBoxFrame);
    p.drawRect(QRectF(10, 44, 57, 8));
}

void PaintSpeaker(QPainter& p, int wiresFrom) {
    const Wires w(p, kTileWires, kWire);
    w.horizontal(kTileWires.upper, wiresFrom, 30);
    w.horizontal(kTileWires.lower, wiresFrom, 30);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBoxFrame, 2));
    p.setBrush(kBoxFill);
    p.drawRoundedRect(QRectF(30.5, 6.5, 22, 67), 5, 5);
    p.setPen(QPen(kWire, 1.5));
    p.setBrush(kDarkGrey);
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(41.5, 17 + i * 15), 6, 6);
    }
}

} // namespace z9k::drawing
