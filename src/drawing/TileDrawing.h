// Z9K System Check - the pictures of the network's parts, drawn with QtGui's painter in
// pixels of the window: a grid tile of each element kind, the palette's element, the CCU
// and a column loudspeaker, in the colours the window's pictures have. z9k-drawings draws
// the window's pictures with them, the report draws the network with them.
#pragma once

#include <QColor>

class QPainter;

namespace z9k::drawing {

// The maker's colour: the windows' titles, the logo and the desktop icons.
inline const QColor kBrand(0, 80, 158);
// A tile's blue frame and grey fill (also the CCU's and the loudspeaker's box), the wires,
// and the dark grey of the loudspeaker's cones and the logo's claim.
inline const QColor kBoxFrame(0, 79, 159);
inline const QColor kBoxFill(195, 195, 195);
inline const QColor kWire(35, 35, 35);
inline const QColor kDarkGrey(90, 90, 90);

// Where the two conductors of an element lie in its picture: each wire is a bar `wire`
// pixels thick starting at the row (upper, lower) or column (left, right) given.
struct WireLayout {
    int width;
    int height;
    int upper;
    int lower;
    int left;
    int right;
    int wire;
    double dotRadius; // the junction dots
};

// A grid tile, 50 x 80; its box runs across the middle, rows 19 to 61.
inline constexpr WireLayout kTileWires{50, 80, 28, 47, 13, 33, 5, 5.0};
inline constexpr int kTileBoxTop = 19;
inline constexpr int kTileBoxBottom = 61; // the last row of the box
// An element of the palette, 50 x 40.
inline constexpr WireLayout kPaletteWires{50, 40, 12, 25, 14, 33, 3, 3.5};

// The two conductors of an element kind (0 Leitung_Horizontal, 1 Abzweigung_Vertikal,
// 2 Leer, 3 Abzweigung_Horizontal, 4 Knick_Rechts, 5 Leitung_Vertikal; any other kind
// draws nothing, as Leer). Where a line branches down the upper horizontal wire joins the
// left vertical one; where it turns right the left vertical wire turns into the lower
// horizontal one, so bends never cross.
void PaintConductors(QPainter& p, int kind, const WireLayout& layout, const QColor& colour);

// A grid tile of the kind at (0, 0): the blue-framed grey box and its conductors.
void PaintTile(QPainter& p, int kind);

// The CCU's rack unit in its 100 x 80 cell with the output wires leaving it to the right
// on the rows of the grid's wires; the caller writes its name.
void PaintCcuUnit(QPainter& p);

// A column loudspeaker in its 70 x 80 cell, fed by the two wires from column
// `wiresFrom` on.
void PaintSpeaker(QPainter& p, int wiresFrom);

} // namespace z9k::drawing
