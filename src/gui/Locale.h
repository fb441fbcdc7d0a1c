// Z9K System Check - numbers in the user's notation, and the program's fonts.
#pragma once

#include <QFont>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace z9k::gui {

// A text of the core (UTF-8) for a control.
QString ToQString(std::string_view utf8);

// The decimal separator of the user's locale (QLocale's default).
std::string DecimalSeparator();
QChar DecimalSeparatorChar();

// A number in fixed notation with the user's separator (see z9k::FormatFixed).
QString Fixed(double value, int decimals);
// A number typed in the user's notation; no value for anything else.
std::optional<double> ParseNumber(const QString& text);

// The fonts the layout was measured for, at a pixel size. Arial is Liberation Sans on
// Linux (fontconfig's alias, from fonts-liberation2); Tahoma is Wine's metric-compatible
// Tahoma (fonts-wine), which LoadProgramFonts makes known to the application.
QFont ArialPx(int pixelSize, bool bold = false);
QFont TahomaPx(int pixelSize, bool bold = false);

// Makes Tahoma available to the application when the system does not know it: loads
// Wine's Tahoma and Tahoma Bold from the folder fonts-wine installs them to. Returns
// whether Tahoma is known afterwards. Needs the application object; safe to call again.
bool LoadProgramFonts();

} // namespace z9k::gui
