/*
 * Loads picture resources by name and takes the @2x file on screens with a ratio above 1. Each
 * loaded pixmap is kept in Qt's pixmap cache under its resource path.
 */
#include "gui/Pictures.h"

#include "model/Definitionen.h"

#include <QPixmapCache>

namespace z9k::gui {

QPixmap Picture(const QString& name, qreal devicePixelRatio) {
    const bool hiDpi = devicePixelRatio > 1.0;
    const QString path = QStringLiteral(":/pictures/") + name + (hiDpi ? "@2x.png" : ".png");
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        // The ratio matches the file rather than the screen: a screen at 1.5 still gets the @2x
        // file at 2.
        pixmap.setDevicePixelRatio(hiDpi ? 2.0 : 1.0);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

QPixmap TilePicture(std::int32_t kind, qreal devicePixelRatio) {
    return Picture(QString::fromLatin1(z9k::TileNameForType(kind)), devicePixelRatio);
}

QPixmap PalettePicture(std::int32_t kind, qreal devicePixelRatio) {
    return Picture(QStringLiteral("palette_%1").arg(kind), devicePixelRatio);
}

} // namespace z9k::gui
