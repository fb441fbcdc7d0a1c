#include "gui/Locale.h"

#include "model/NumberFormat.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>

namespace z9k::gui {

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

QChar DecimalSeparatorChar() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

QString Fixed(double value, int decimals) {
    return QString::fromStdString(z9k::FormatFixed(value, decimals, DecimalSeparator()));
}

std::optional<double> ParseNumber(const QString& text) {
    return z9k::ParseDecimal(text.toStdString(), DecimalSeparator());
}

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool LoadProgramFonts() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::hasFamily(tahoma)) {
        return true;
    }
    // Debian's fonts-wine puts its fonts beside Wine, outside fontconfig's folders.
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString path = QStringLiteral("/usr/share/wine/fonts/") + QString::fromLatin1(file);
        if (QFileInfo::exists(path)) {
            QFontDatabase::addApplicationFont(path);
        }
    }
    return QFontDatabase::hasFamily(tahoma);
}

QFont ArialPx(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont TahomaPx(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    if (bold) {
        // Wine's Tahoma Bold is bold in its bitmaps for small sizes only; its outlines,
        // which smoothed text uses, are drawn at the regular weight.
        f.setStyleStrategy(QFont::NoAntialias);
    }
    return f;
}

} // namespace z9k::gui
