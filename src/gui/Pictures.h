// Z9K System Check - the program's pictures, from the embedded resources.
#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>

namespace z9k::gui {

// A picture by resource name ("PNG_Leer", "logo", ...), in the 2x version on a high-DPI
// screen. `devicePixelRatio` is that of the screen the picture is shown on.
QPixmap Picture(const QString& name, qreal devicePixelRatio);

// The tile of an element kind (TileNameForType) and the palette drawing of a kind.
QPixmap TilePicture(std::int32_t kind, qreal devicePixelRatio);
QPixmap PalettePicture(std::int32_t kind, qreal devicePixelRatio);

} // namespace z9k::gui
