#include "gui/Locale.h"

#include "model/NumberFormat.h"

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
    return f;
}

} // namespace z9k::gui
