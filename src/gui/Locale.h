// Z9K System Check - numbers in the user's notation, and the program's fonts.
#pragma once

#include <QFont>
#include <QString>

#include <optional>
#include <string>

namespace z9k::gui {

// The decimal separator of the user's locale (QLocale's default).
std::string DecimalSeparator();
QChar DecimalSeparatorChar();

// A number in fixed notation with the user's separator (see z9k::FormatFixed).
QString Fixed(double value, int decimals);
// A number typed in the user's notation; no value for anything else.
std::optional<double> ParseNumber(const QString& text);

// Arial at a pixel size (Liberation Sans stands in for it on Linux).
QFont ArialPx(int pixelSize, bool bold = false);
QFont TahomaPx(int pixelSize, bool bold = false);

} // namespace z9k::gui
