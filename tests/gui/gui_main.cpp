// Runs GUI tests on Qt's offscreen platform unless the caller chose a platform.
#include "gui/Locale.h"
#include "language/Language.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // --scale=2 runs the windows at the device scale factor 2. --fallback-fonts runs them
    // as on a machine without Arial and Tahoma or their look-alikes: both fall back to
    // DejaVu Sans, which is wider. --language=de runs them in German; --language=de,en
    // switches to German and back to English before the first test, so that the English
    // texts are checked after a round trip.
    bool fallbackFonts = false;
    QStringList languages;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--scale=")) {
            qputenv("QT_SCALE_FACTOR", arg.mid(8));
        }
        fallbackFonts = fallbackFonts || arg == "--fallback-fonts";
        if (arg.startsWith("--language=")) {
            languages = QString::fromLatin1(arg.mid(11)).split(QLatin1Char(','));
        }
    }
    QApplication app(argc, argv);
    if (fallbackFonts) {
        for (const char* family : {"Arial", "Tahoma"}) {
            QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("DejaVu Sans"));
        }
    } else {
        // The fonts the program loads at start, so layouts are measured as the program
        // shows them.
        z9k::gui::LoadProgramFonts();
    }
    QApplication::setFont(z9k::gui::ArialPx(11));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const QString& code : languages) {
        const auto language = z9k::gui::LanguageFromCode(code);
        if (!language || !z9k::gui::UseLanguage(*language)) {
            std::fprintf(stderr, "gui tests: cannot use the language \"%s\"\n", qPrintable(code));
            return 2;
        }
    }
    // The program's settings (the recent files) go to a throwaway folder, never the user's.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        return 2;
    }
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings.path());
        QSettings::setPath(format, QSettings::SystemScope, settings.path());
    }
    return RUN_ALL_TESTS();
}
