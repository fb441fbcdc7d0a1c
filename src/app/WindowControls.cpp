// The main window's fixed controls around the grid.
#include "app/WindowControls.h"

#include "base/ProgramInfo.h"
#include "gui/Controls.h"
#include "gui/GridControls.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"
#include "model/Definitionen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

namespace z9k::gui {

// Builds the main window's fixed controls inside `area` at hard-coded pixel places: the title and
// logo, a panel with the three content type buttons, the CCU picture, a panel of six palette
// pictures, two notes, the version and the seven command buttons. The widgets made here with `new`
// are parented to `area` or to one of the two panels, so Qt owns and deletes them. Only the logo
// and the content type buttons come back in the struct; the caller reaches the command buttons by
// their object names. The button whose tag equals `contentType` starts checked, so a value outside
// 0 to 2 leaves all three unchecked.
WindowControls CreateWindowControls(QWidget* area, int contentType) {
    WindowControls controls;

    auto* title =
        MakeLabel(area, "Label2", QCoreApplication::translate("MainWindow", "Z9K System Check"),
                  {8, 12}, ArialPx(32, true));
    title->setFixedSize(288, 37);
    title->setAlignment(Qt::AlignCenter);
    SetTextColour(title, kBrand);

    auto* logo = new TagPicture(0, area);
    logo->setObjectName(QStringLiteral("Image9"));
    logo->setGeometry(494, 8, 212, 46);
    logo->setScaledContents(true);
    logo->setPixmap(Picture(QStringLiteral("logo"), area->devicePixelRatioF()));
    logo->setToolTip(
        QCoreApplication::translate("MainWindow", "Visit the website of Rovezarudud. "));
    logo->setCursor(Qt::PointingHandCursor);
    controls.logo = logo;

    QFrame* panel2 = MakePanel(area, "Panel2", {8, 60, 698, 45});
    panel2->setFont(ArialPx(13));
    MakeLabel(panel2, "Label3", QCoreApplication::translate("MainWindow", "Content Type:"), {6, 2},
              ArialPx(13, true));
    struct ContentButton {
        const char* name;
        const char* text;
        QRect place;
        const char* hint;
    };
    // QT_TRANSLATE_NOOP only marks these texts for translation. The lookup happens in the loop,
    // under the same "MainWindow" context, so both places must use the same context or the
    // translated texts are not found.
    const ContentButton contentButtons[] = {
        {"RadioButton1",
         QT_TRANSLATE_NOOP("MainWindow", "Speech"),
         {8, 22, 113, 17},
         QT_TRANSLATE_NOOP("MainWindow",
                           "Select this type of use for purely uncompressed speech systems. ")},
        {"RadioButton2",
         QT_TRANSLATE_NOOP("MainWindow", "Music"),
         {240, 22, 113, 17},
         QT_TRANSLATE_NOOP(
             "MainWindow",
             "Select this type of use for compressed voice systems and music playback. ")},
        {"RadioButton3",
         QT_TRANSLATE_NOOP("MainWindow", "Sinus (Alarm Signals)"),
         {464, 22, 161, 17},
         QT_TRANSLATE_NOOP("MainWindow", "Select this type of usage when issuing alarm signals. ")},
    };
    // The loop index does three jobs: it is the index into `contentButtons`, the button's "tag"
    // property and the slot in `controls.contentButtons`. The table's order must therefore stay
    // Speech, Music, Sinus, which gives tags 0, 1 and 2.
    for (int tag = 0; tag < 3; ++tag) {
        const ContentButton& b = contentButtons[tag];
        auto* radio = new QRadioButton(QCoreApplication::translate("MainWindow", b.text), panel2);
        radio->setObjectName(QString::fromLatin1(b.name));
        radio->setGeometry(b.place);
        radio->setToolTip(QCoreApplication::translate("MainWindow", b.hint));
        radio->setProperty("tag", tag);
        radio->setChecked(tag == contentType);
        controls.contentButtons[std::size_t(tag)] = radio;
    }

    // No pointer to this picture is kept. It has no signal for the window to connect.
    auto* ccu = new QLabel(area);
    ccu->setObjectName(QStringLiteral("Image1"));
    ccu->setGeometry(8, 111, 100, 80);
    ccu->setPixmap(Picture(QStringLiteral("ccu"), area->devicePixelRatioF()));

    QFrame* palette1 = MakePanel(area, "Panel1", {8, 210, 65, 295});
    struct PaletteEntry {
        const char* name;
        int top;
    };
    // Each entry's `top` is in the panel's own coordinates, and every picture is 50 by 40 at x =
    // 8. The last one, at 246, ends at 286, which fits the panel's height of 295.
    const PaletteEntry paletteEntries[] = {
        {"Image8", 8},        {"Image_Icon2", 56},  {"Image_Icon3", 104},
        {"Image_Icon4", 154}, {"Image_Icon5", 200}, {"Image_Icon6", 246},
    };
    // `kind` runs from 0 to 5. It is both the index into `paletteEntries` and the kind handed to
    // PaletteSource, PalettePicture and PaletteHint, so the count of 6 must match the table.
    for (int kind = 0; kind < 6; ++kind) {
        const PaletteEntry& e = paletteEntries[kind];
        auto* picture = new PaletteSource(kind, palette1);
        picture->setObjectName(QString::fromLatin1(e.name));
        picture->setGeometry(8, e.top, 50, 40);
        picture->setPixmap(PalettePicture(kind, area->devicePixelRatioF()));
        picture->setToolTip(ToQString(PaletteHint(kind)));
    }

    MakeLabel(
        area, "Label4",
        QCoreApplication::translate(
            "MainWindow", "The Z9K-Line network is being calculated for a single CCU output!"),
        {8, 577}, ArialPx(13, true));
    auto* version =
        MakeLabel(area, "Label_Version", ToQString(kVersionText), {622, 577}, ArialPx(11, true));
    SetTextColour(version, QColor(128, 128, 128));

    // The start button gets an empty tooltip (`{}`). Every other command button gets one.
    MakeButton(area, "Button1", QCoreApplication::translate("MainWindow", "Start Z9K System Check"),
               {8, 597, 703, 25}, {});
    MakeButton(area, "Button2", QCoreApplication::translate("MainWindow", "Save"),
               {8, 628, 120, 25},
               QCoreApplication::translate("MainWindow", "All settings will be saved in a file. "));
    MakeButton(area, "Button3", QCoreApplication::translate("MainWindow", "Load"),
               {135, 628, 120, 25},
               QCoreApplication::translate(
                   "MainWindow",
                   "A file is loaded into the program. All current settings will be deleted! "));
    MakeButton(area, "Button5", QCoreApplication::translate("MainWindow", "Delete all Settings "),
               {261, 628, 120, 25},
               QCoreApplication::translate("MainWindow", "All settings will be deleted! "));
    MakeButton(
        area, "Button4", QCoreApplication::translate("MainWindow", "Screenshot to File"),
        {387, 628, 120, 25},
        QCoreApplication::translate("MainWindow", "The user interface is saved as a PNG file. "));
    MakeButton(
        area, "Button7", QCoreApplication::translate("MainWindow", "Online Help!"),
        {550, 628, 75, 25},
        QCoreApplication::translate(
            "MainWindow", "The web page with the online help will be opened in the browser! "));
    MakeButton(area, "Button6", QCoreApplication::translate("MainWindow", "Update?"),
               {635, 628, 75, 25},
               QCoreApplication::translate("MainWindow", "Searching for a new update! "));
    // Only the logo and the three radio buttons are returned. The buttons' object names ("Button1"
    // to "Button7") are how the window finds them, so renaming one here breaks its connection.
    return controls;
}

} // namespace z9k::gui
