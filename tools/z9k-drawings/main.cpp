// z9k-drawings: draws the program's pictures (grid tiles, palette drawings, CCU,
// loudspeaker, logo, product picture) as PNG files, at 1x and 2x, and, given a second
// folder, the desktop icons of the program and of its project files as a hicolor theme
// tree: PNG files from 16 to 256 pixels and a scalable SVG.
//
//   z9k-drawings PICTURES_DIR [ICONS_DIR]
//
// The results are committed under resources/pictures and resources/icons; run this
// again after changing a drawing (a test compares the committed files with its output).
#include "drawing/TileDrawing.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace z9k::drawing;

using Draw = std::function<void(QPainter&)>;

void Save(const QString& dir, const QString& name, int w, int h, const Draw& draw) {
    for (int scale : {1, 2}) {
        QImage img(w * scale, h * scale, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.scale(scale, scale);
            draw(p);
        }
        const QString file = dir + "/" + name + (scale == 2 ? "@2x.png" : ".png");
        if (!img.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            std::exit(1);
        }
    }
}

// Palette drawings: 50 x 40, black lines on white, the wires of the element only.
void Palette(QPainter& p, int kind) {
    p.fillRect(QRect(0, 0, kPaletteWires.width, kPaletteWires.height), Qt::white);
    PaintConductors(p, kind, kPaletteWires, Qt::black); // the delete element stays blank
}

// The CCU: a rack unit with its output leaving to the right on the wire rows of row 0.
// The rows below 58 stay free for the I(max) result, which the window shows there.
void Ccu(QPainter& p) {
    PaintCcuUnit(p);
    QFont f("Arial");
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBrand);
    p.drawText(QRectF(6, 10, 64, 30), Qt::AlignCenter, "CCU");
    p.setBrush(QColor(60, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(60, 17), 3, 3);
}

// A column loudspeaker fed by the two wires from the left.
void Speaker(QPainter& p) {
    PaintSpeaker(p, 0);
}

void Logo(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrand);
    p.drawRoundedRect(QRectF(1, 3, 40, 40), 6, 6);
    QFont mark("Arial");
    mark.setPixelSize(22);
    mark.setBold(true);
    p.setFont(mark);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 3, 40, 40), Qt::AlignCenter, "R");
    QFont name("Arial");
    name.setPixelSize(21);
    name.setBold(true);
    p.setFont(name);
    p.setPen(kBrand);
    p.drawText(QRectF(48, 2, 164, 26), Qt::AlignLeft | Qt::AlignVCenter, "ROVEZARUDUD");
    QFont claim("Arial");
    claim.setPixelSize(12);
    p.setFont(claim);
    p.setPen(kDarkGrey);
    p.drawText(QRectF(48, 26, 164, 18), Qt::AlignLeft | Qt::AlignVCenter, "Z9K-Line audio systems");
}

// The product picture of the about window: CCU and a loudspeaker joined by the line.
void Product(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kWire, 3));
    p.drawLine(QPointF(38, 30), QPointF(72, 30));
    p.drawLine(QPointF(38, 42), QPointF(72, 42));
    p.setPen(QPen(kBoxFrame, 2));
    p.setBrush(kBoxFill);
    p.drawRoundedRect(QRectF(3, 18, 36, 36), 3, 3);
    p.drawRoundedRect(QRectF(72, 3, 20, 65), 4, 4);
    p.setPen(QPen(kWire, 1.5));
    p.setBrush(kDarkGrey);
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(82, 13 + i * 15), 5, 5);
    }
    QFont f("Arial");
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBrand);
    p.drawText(QRectF(3, 18, 36, 36), Qt::AlignCenter, "CCU");
}

// Icons are lists of plain shapes on a 64 x 64 canvas, so that one description gives both
// the PNG files (QPainter) and the SVG file (written as text) without a second drawing.
struct Shape {
    enum class Kind { Rect, RoundedRect, Ellipse, Polygon };
    Kind kind;
    QPolygonF points; // Rect, RoundedRect, Ellipse: top-left and bottom-right corners
    qreal radius = 0;
    QColor fill;
    QColor stroke = Qt::transparent;
    qreal strokeWidth = 0;
};
using Icon = std::vector<Shape>;

constexpr int kIconCanvas = 64;

Shape MakeShape(Shape::Kind kind, qreal x, qreal y, qreal w, qreal h, const QColor& fill) {
    return Shape{kind, QPolygonF({QPointF(x, y), QPointF(x + w, y + h)}), 0, fill};
}

// The program: a CCU on the left feeding a column loudspeaker over the two wires.
Icon ProgramIcon() {
    Icon icon;
    Shape back = MakeShape(Shape::Kind::RoundedRect, 2, 2, 60, 60, kBrand);
    back.radius = 11;
    icon.push_back(back);
    Shape ccu = MakeShape(Shape::Kind::RoundedRect, 8, 19, 18, 26, kBoxFill);
    ccu.radius = 3;
    icon.push_back(ccu);
    icon.push_back(MakeShape(Shape::Kind::Rect, 11, 37, 12, 4, kBoxFrame));
    icon.push_back(MakeShape(Shape::Kind::Rect, 26, 24, 14, 4, Qt::white));
    icon.push_back(MakeShape(Shape::Kind::Rect, 26, 36, 14, 4, Qt::white));
    Shape column = MakeShape(Shape::Kind::RoundedRect, 40, 8, 16, 48, kBoxFill);
    column.radius = 4;
    icon.push_back(column);
    for (int i = 0; i < 3; ++i) {
        icon.push_back(MakeShape(Shape::Kind::Ellipse, 43, 13 + i * 14, 10, 10, kWire));
    }
    return icon;
}

// A project file: a page with a folded corner showing a small network.
Icon ProjectFileIcon() {
    Icon icon;
    Shape page{Shape::Kind::Polygon,
               QPolygonF({QPointF(11, 3), QPointF(41, 3), QPointF(53, 15), QPointF(53, 61),
                          QPointF(11, 61)}),
               0,
               Qt::white,
               QColor(110, 110, 110),
               2};
    icon.push_back(page);
    icon.push_back(Shape{Shape::Kind::Polygon,
                         QPolygonF({QPointF(41, 3), QPointF(41, 15), QPointF(53, 15)}), 0, kBoxFill,
                         QColor(110, 110, 110), 2});
    // The CCU, then two rows joined by a branch whose upper wire turns down on the left,
    // as on the grid, each row ending in a loudspeaker.
    icon.push_back(MakeShape(Shape::Kind::Rect, 15, 20, 9, 18, kBrand));
    icon.push_back(MakeShape(Shape::Kind::Rect, 24, 24, 15, 3, kWire));
    icon.push_back(MakeShape(Shape::Kind::Rect, 24, 31, 15, 3, kWire));
    icon.push_back(MakeShape(Shape::Kind::Rect, 27, 24, 3, 29, kWire));
    icon.push_back(MakeShape(Shape::Kind::Rect, 33, 31, 3, 15, kWire));
    icon.push_back(MakeShape(Shape::Kind::Rect, 33, 43, 6, 3, kWire));
    icon.push_back(MakeShape(Shape::Kind::Rect, 27, 50, 12, 3, kWire));
    for (int top : {19, 40}) {
        Shape speaker = MakeShape(Shape::Kind::RoundedRect, 39, top, 9, 18, kBoxFrame);
        speaker.radius = 2;
        icon.push_back(speaker);
    }
    return icon;
}

void Paint(QPainter& p, const Icon& icon) {
    p.setRenderHint(QPainter::Antialiasing);
    for (const Shape& s : icon) {
        p.setBrush(s.fill);
        if (s.strokeWidth > 0) {
            QPen pen(s.stroke, s.strokeWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
        } else {
            p.setPen(Qt::NoPen);
        }
        const QRectF r(s.points.value(0), s.points.value(1));
        switch (s.kind) {
        case Shape::Kind::Rect:
            p.drawRect(r);
            break;
        case Shape::Kind::RoundedRect:
            p.drawRoundedRect(r, s.radius, s.radius);
            break;
        case Shape::Kind::Ellipse:
            p.drawEllipse(r);
            break;
        case Shape::Kind::Polygon:
            p.drawPolygon(s.points);
            break;
        }
    }
}

QString SvgNumber(qreal v) {
    return QString::number(v, 'g', 6);
}

QString SvgColour(const QColor& c) {
    return c.alpha() == 0 ? QStringLiteral("none") : c.name(QColor::HexRgb);
}

QByteArray Svg(const Icon& icon) {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                 "height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(kIconCanvas);
    for (const Shape& s : icon) {
        const QRectF r(s.points.value(0), s.points.value(1));
        QString paint = QStringLiteral(" fill=\"%1\"").arg(SvgColour(s.fill));
        if (s.strokeWidth > 0) {
            paint += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"")
                         .arg(SvgColour(s.stroke), SvgNumber(s.strokeWidth));
        }
        switch (s.kind) {
        case Shape::Kind::Rect:
        case Shape::Kind::RoundedRect:
            out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                       .arg(SvgNumber(r.x()), SvgNumber(r.y()), SvgNumber(r.width()),
                            SvgNumber(r.height()));
            if (s.kind == Shape::Kind::RoundedRect) {
                out += QStringLiteral(" rx=\"%1\"").arg(SvgNumber(s.radius));
            }
            break;
        case Shape::Kind::Ellipse:
            out += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"")
                       .arg(SvgNumber(r.center().x()), SvgNumber(r.center().y()),
                            SvgNumber(r.width() / 2), SvgNumber(r.height() / 2));
            break;
        case Shape::Kind::Polygon: {
            QStringList points;
            for (const QPointF& pt : s.points) {
                points << SvgNumber(pt.x()) + QLatin1Char(',') + SvgNumber(pt.y());
            }
            out += QStringLiteral("  <polygon points=\"%1\"").arg(points.join(QLatin1Char(' ')));
            break;
        }
        }
        out += paint + QStringLiteral("/>\n");
    }
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}

void Fail(const QString& file) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    std::exit(1);
}

// One icon into DIR/hicolor/<size>x<size>/CONTEXT/NAME.png and
// DIR/hicolor/scalable/CONTEXT/NAME.svg.
void SaveIcon(const QString& dir, const QString& context, const QString& name, const Icon& icon) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder =
            QStringLiteral("%1/hicolor/%2x%2/%3").arg(dir).arg(size).arg(context);
        QDir().mkpath(folder);
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.scale(qreal(size) / kIconCanvas, qreal(size) / kIconCanvas);
            Paint(p, icon);
        }
        const QString file = folder + "/" + name + ".png";
        if (!img.save(file)) {
            Fail(file);
        }
    }
    const QString folder = QStringLiteral("%1/hicolor/scalable/%2").arg(dir, context);
    QDir().mkpath(folder);
    QFile svg(folder + "/" + name + ".svg");
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(Svg(icon)) < 0) {
        Fail(svg.fileName());
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: z9k-drawings PICTURES_DIR [ICONS_DIR]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const char* tiles[] = {
        "PNG_Leitung_Horizontal",    "PNG_Abzweigung_Vertikal", "PNG_Leer",
        "PNG_Abzweigung_Horizontal", "PNG_Knick_Rechts",        "PNG_Leitung_Vertikal"};
    for (int kind = 0; kind < 6; ++kind) {
        Save(dir, tiles[kind], kTileWires.width, kTileWires.height,
             [kind](QPainter& p) { PaintTile(p, kind); });
        Save(dir, QString("palette_%1").arg(kind), kPaletteWires.width, kPaletteWires.height,
             [kind](QPainter& p) { Palette(p, kind); });
    }
    Save(dir, "ccu", 100, 80, Ccu);
    Save(dir, "speaker", 70, 80, Speaker);
    Save(dir, "logo", 212, 46, Logo);
    Save(dir, "product", 98, 71, Product);
    if (argc == 3) {
        // The names the desktop entry and the MIME type refer to.
        const QString icons = QString::fromLocal8Bit(argv[2]);
        SaveIcon(icons, QStringLiteral("apps"), QStringLiteral("z9k-system-check"), ProgramIcon());
        SaveIcon(icons, QStringLiteral("mimetypes"), QStringLiteral("application-x-z9k-project"),
                 ProjectFileIcon());
    }
    return 0;
}
