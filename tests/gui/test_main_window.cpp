/*
 * Tests the main window, built fresh by the MainWindowTest fixture for each test. They check its
 * start state and the place, text, tag and hint of each design-time control, along with the cell
 * and slot controls created at start. They also check how ShowCell, ShowSpeaker and the system
 * check turn the model into texts, colours and visibility. Each test drives the form through
 * clicks, menu-less calls or direct model edits. The fixture's prompter gives the queued answers
 * to questions and records each box shown as a "kind|title|text" log line, and `opened` records
 * the web pages asked for. The check's expected texts are verified under both English and German
 * number formats.
 */
#include "MainWindowFixture.h"
#include "app/WorstCaseStatus.h"

#include "base/ProgramInfo.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"
#include "model/Examples.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

namespace z9k::gui::test {
namespace {

// Renders the expected tile at the shown pixmap's own device pixel ratio, so the pixel-by-pixel
// QImage comparison also holds on high-DPI screens, where the pixmap has more pixels than its
// logical size.
bool ShowsTile(const TForm1& form, int cell, int kind) {
    const QPixmap shown = form.cellView(cell).ICON->pixmap();
    return shown.toImage() == TilePicture(kind, shown.devicePixelRatio()).toImage();
}

TEST_F(MainWindowTest, StartState) {
    EXPECT_EQ(form->caption(), "Z9K System Check");
    // The client area keeps its size; the menu bar lies above it, the status bar below.
    EXPECT_EQ(form->clientArea()->size(), QSize(714, 661));
    // The client area starts right under the menu bar, so the window's height is 661 plus the menu
    // bar plus kStatusBarHeight.
    EXPECT_EQ(form->clientArea()->pos(), QPoint(0, form->menuBar()->height()));
    EXPECT_EQ(form->size(), QSize(714, 661 + form->menuBar()->height() + kStatusBarHeight));
    EXPECT_GT(form->menuBar()->height(), 0);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()); // fixed size
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(240, 240, 240));
    // Cells 0 to 8 form the first row of nine columns (see the i / 9 mapping further down): they
    // show tile 0 with a visible "0 m" length label, while every other cell shows tile 2 with its
    // label hidden.
    for (int i = 0; i < kCellCount; ++i) {
        SCOPED_TRACE(i);
        const bool trunk = i < 9;
        EXPECT_TRUE(ShowsTile(*form, i, trunk ? 0 : 2));
        EXPECT_EQ(form->cellView(i).label_laenge->text(), "0 m");
        EXPECT_EQ(form->cellView(i).label_laenge->isVisible(), trunk);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        SCOPED_TRACE(k);
        const SlotView& v = form->slotView(k);
        EXPECT_EQ(v.label_typ->text(), "Without a Speaker");
        EXPECT_TRUE(v.label_typ->font().bold());
        EXPECT_TRUE(v.label_typ->isVisible());
        EXPECT_FALSE(v.label_Uin->isVisible());
        EXPECT_FALSE(v.label_gain->isVisible());
    }
    // Label1 holds the I(max) result and stays hidden until a check has run; the checked Sinus
    // button matches SoundProfil 2 and level 0.0.
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_TRUE(control<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_EQ(form->model().SoundProfil, 2);
    EXPECT_EQ(form->model().ProfilPegel, 0.0);
}

// Every control placed at design time: place (width and height only where the control
// has a fixed size), text, tag and hint.
TEST_F(MainWindowTest, DesignTimeControls) {
    // A null text or hint skips that comparison, but "" demands that the value be empty; tag -1
    // skips the tag check; an empty size checks the position only.
    struct Control {
        const char* name;
        QRect place; // an empty size: sized to its text
        const char* text;
        int tag; // -1: none
        const char* hint;
    };
    const Control controls[] = {
        {"Label2", {8, 12, 288, 37}, "Z9K System Check", -1, ""},
        {"Image9", {494, 8, 212, 46}, nullptr, -1, nullptr},
        {"Panel2", {8, 60, 698, 45}, nullptr, -1, ""},
        {"Label3", {6, 2, 0, 0}, "Content Type:", -1, ""},
        {"RadioButton1",
         {8, 22, 113, 17},
         "Speech",
         0,
         "Select this type of use for purely uncompressed speech systems. "},
        {"RadioButton2",
         {240, 22, 113, 17},
         "Music",
         1,
         "Select this type of use for compressed voice systems and music playback. "},
        {"RadioButton3",
         {464, 22, 161, 17},
         "Sinus (Alarm Signals)",
         2,
         "Select this type of usage when issuing alarm signals. "},
        {"Image1", {8, 111, 100, 80}, nullptr, -1, ""},
        {"Label1",
         {16, 171, 0, 0},
         "I(max) = 0,000 A",
         -1,
         "This is the maximum current at a CCU output. "},
        {"Image2", {546, 111, 70, 80}, nullptr, 0, "Setup your device"},
        {"Image3", {546, 191, 70, 80}, nullptr, 1, "Setup your device"},
        {"Image4", {546, 271, 70, 80}, nullptr, 2, "Setup your device"},
        {"Image5", {546, 351, 70, 80}, nullptr, 3, "Setup your device"},
        {"Image6", {546, 431, 70, 80}, nullptr, 4, "Setup your device"},
        {"Image7", {546, 511, 70, 80}, nullptr, 5, "Setup your device"},
        {"Panel1", {8, 210, 65, 295}, nullptr, -1, ""},
        {"Image8",
         {8, 8, 50, 40},
         nullptr,
         0,
         "This element is used for a horizontal connection including line parameters. "},
        {"Image_Icon2", {8, 56, 50, 40}, nullptr, 1, "This element is used to create a junction."},
        {"Image_Icon3", {8, 104, 50, 40}, nullptr, 2, "This element is used to delete an element."},
        {"Image_Icon4", {8, 154, 50, 40}, nullptr, 3, "This element is used to create a junction."},
        {"Image_Icon5", {8, 200, 50, 40}, nullptr, 4, "This element is used to connect a line. "},
        {"Image_Icon6",
         {8, 246, 50, 40},
         nullptr,
         5,
         "This element is used for a vertical connection without line parameters. "},
        {"Label4",
         {8, 577, 0, 0},
         "The Z9K-Line network is being calculated for a single CCU output!",
         -1,
         ""},
        {"Label_Version", {622, 577, 0, 0}, "1V1 - 06.03.2023", -1, ""},
        {"Button1", {8, 597, 703, 25}, "Start Z9K System Check", -1, ""},
        {"Button2", {8, 628, 120, 25}, "Save", -1, "All settings will be saved in a file. "},
        {"Button3",
         {135, 628, 120, 25},
         "Load",
         -1,
         "A file is loaded into the program. All current settings will be deleted! "},
        {"Button5",
         {261, 628, 120, 25},
         "Delete all Settings ",
         -1,
         "All settings will be deleted! "},
        {"Button4",
         {387, 628, 120, 25},
         "Screenshot to File",
         -1,
         "The user interface is saved as a PNG file. "},
        {"Button7",
         {550, 628, 75, 25},
         "Online Help!",
         -1,
         "The web page with the online help will be opened in the browser! "},
        {"Button6", {635, 628, 75, 25}, "Update?", -1, "Searching for a new update! "},
    };
    // The text is read through the "text" property, so labels, buttons and radio buttons are all
    // compared with one call.
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = control(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), c.place.topLeft());
        // Controls sized to their text get only their top-left corner checked, since their size
        // depends on the font.
        if (!c.place.size().isEmpty()) {
            EXPECT_EQ(w->size(), c.place.size());
        }
        if (c.text) {
            const QVariant text = w->property("text");
            EXPECT_EQ(text.toString(), QString::fromUtf8(c.text));
        }
        if (c.tag >= 0) {
            EXPECT_EQ(w->property("tag").toInt(), c.tag);
        }
        if (c.hint) {
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint));
        }
    }
    // Image9's hint is null in the table above, so its exact text is not compared; here it only
    // has to exist.
    EXPECT_FALSE(control("Image9")->toolTip().isEmpty());
    // Fonts and colours of the texts.
    auto* title = control<QLabel>("Label2");
    // Pixel size, not point size, so the title keeps its height whatever the screen's DPI.
    EXPECT_EQ(title->font().pixelSize(), 32);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(TextColour(title), QColor(0, 80, 158));
    EXPECT_EQ(control<QLabel>("Label4")->font().pixelSize(), 13);
    EXPECT_EQ(TextColour(control<QLabel>("Label_Version")), QColor(128, 128, 128));
    EXPECT_EQ(control<QWidget>("Panel2")->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// These cells cover both ends of each axis: for example, cell 53 gives r = 5 and c = 8, so its
// icon lies at (508, 511), size 50 x 80; cell 9 gives r = 1 and c = 0, at (108, 191).
TEST_F(MainWindowTest, ControlsCreatedAtStartLieOnTop) {
    for (int i : {0, 8, 9, 53}) {
        const int r = i / 9, c = i % 9;
        EXPECT_EQ(form->cellView(i).ICON->geometry(), QRect(108 + 50 * c, 111 + 80 * r, 50, 80));
        EXPECT_EQ(form->cellView(i).ICON->property("tag").toInt(), i);
        // The length label sits 7 px below its icon's top edge and spans the icon's full width.
        EXPECT_EQ(form->cellView(i).label_laenge->pos(), QPoint(108 + 50 * c, 118 + 80 * r));
        EXPECT_EQ(form->cellView(i).label_laenge->width(), 50);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        // Slot rows are 80 px apart, like the cell rows; within a slot the three labels are 20 px
        // apart, so slot 5's type label lies at y = 516.
        EXPECT_EQ(form->slotView(k).label_typ->pos(), QPoint(608, 116 + 80 * k));
        EXPECT_EQ(form->slotView(k).label_Uin->pos(), QPoint(608, 136 + 80 * k));
        EXPECT_EQ(form->slotView(k).label_gain->pos(), QPoint(608, 156 + 80 * k));
    }
    // Column 8 covers the left edge of the speaker pictures.
    QWidget* client = form->clientArea();
    // Column 8's icons span x 508 to 557 and Image2 starts at 546; childAt returns the topmost
    // widget, so at x = 550 the cell must win, while at 560 only Image2 is there.
    EXPECT_EQ(client->childAt(550, 150), form->cellView(8).ICON);
    EXPECT_EQ(client->childAt(560, 150), control("Image2"));
    // Qt keeps sibling widgets in stacking order, with later entries on top, so the length label
    // must come after its icon to be drawn over it.
    const QObjectList& order = client->children();
    EXPECT_GT(order.indexOf(form->cellView(0).label_laenge), order.indexOf(form->cellView(0).ICON));
}

TEST_F(MainWindowTest, ShowCellAndShowSpeaker) {
    // Type 0 keeps the length label; 12.4 m is shown without decimals as "12 m".
    form->model().LeitungsNetz[12].typ = 0;
    form->model().LeitungsNetz[12].laenge = 12.4;
    form->ShowCell(12);
    EXPECT_EQ(form->cellView(12).label_laenge->text(), "12 m");
    EXPECT_TRUE(form->cellView(12).label_laenge->isVisible());
    // Type 5 swaps the tile and hides the length label.
    form->model().LeitungsNetz[12].typ = 5;
    form->ShowCell(12);
    EXPECT_TRUE(ShowsTile(*form, 12, 5));
    EXPECT_FALSE(form->cellView(12).label_laenge->isVisible());

    // With a German default locale the gain takes a decimal comma: -4.5 is shown as "-4,5".
    QLocale::setDefault(QLocale(QLocale::German));
    TKR_XX& slot = form->model().LautsprecherListe[3];
    slot.typ = 3;
    slot.gain = -4.5;
    slot.ls_name = "Telvar 30";
    form->ShowSpeaker(3);
    EXPECT_EQ(form->slotView(3).label_typ->text(), "Telvar 30");
    EXPECT_EQ(form->slotView(3).label_gain->text(), "a(audio) = -4,5 dB");
    EXPECT_TRUE(form->slotView(3).label_gain->isVisible());
    // Slot type 0 means no speaker, and the gain label hides again.
    slot.typ = 0;
    form->ShowSpeaker(3);
    EXPECT_FALSE(form->slotView(3).label_gain->isVisible());
}

// network builds a fresh model per case; imax and voltage are written with "." and converted to
// the locale's separator before comparing; slot -1 means no voltage label is checked.
struct ScreenCase {
    const char* name;
    Z9KModel (*network)();
    const char* imax;
    bool imaxRed;
    int slot;
    const char* voltage;
    bool voltageRed;
};

// The case name reads this as 20 W behind 100 m of cable: I(max) 0.534 A and 37.5 V at slot 0,
// both black.
Z9KModel Single20W() {
    Z9KModel m;
    m.cell(0, 0).laenge = 100;
    PlaceTestSpeaker(m, 0, 20);
    return m;
}
Z9KModel Branch() {
    return ExampleBranchNetwork();
}
// 170 W in slot 0 with default cables pushes I(max) to 4.250 A, which must show in red.
Z9KModel Heavy() {
    Z9KModel m;
    PlaceTestSpeaker(m, 0, 170);
    return m;
}

// Runs the same case table once per locale listed in INSTANTIATE_TEST_SUITE_P below.
class CheckOnScreen : public MainWindowTest,
                      public ::testing::WithParamInterface<QLocale::Language> {};

TEST_P(CheckOnScreen, ResultsAsTextsAndColours) {
    QLocale::setDefault(QLocale(GetParam()));
    // The separator is taken from the locale just set, so "0.534" is expected as "0,534" under
    // German.
    const QString sep = QLocale().decimalPoint();
    const ScreenCase cases[] = {
        {"start network", [] { return Z9KModel{}; }, "0.000", false, -1, nullptr, false},
        {"20 W behind 100 m", Single20W, "0.534", false, 0, "37.5", false},
        {"branch", Branch, "1.353", false, 2, "26.4", true},
        {"170 W", Heavy, "4.250", true, 0, "40.0", false},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's results before the next network is loaded and checked.
        form->ClearScreen();
        form->model() = c.network();
        runCheck();
        auto* imax = control<QLabel>("Label1");
        EXPECT_TRUE(imax->isVisible());
        EXPECT_EQ(imax->text(), "I(max) = " + QString(c.imax).replace(".", sep) + " A");
        EXPECT_EQ(TextColour(imax), c.imaxRed ? QColor(Qt::red) : QColor(Qt::black));
        for (int k = 0; k < kSlotCount; ++k) {
            // A voltage label is shown exactly for the slots holding a speaker (typ > 0).
            const bool shown = form->model().LautsprecherListe[std::size_t(k)].typ > 0;
            EXPECT_EQ(form->slotView(k).label_Uin->isVisible(), shown) << k;
        }
        if (c.slot >= 0) {
            QLabel* uin = form->slotView(c.slot).label_Uin;
            EXPECT_EQ(uin->text(), "U(in,min) = " + QString(c.voltage).replace(".", sep) + " V");
            EXPECT_EQ(TextColour(uin), c.voltageRed ? QColor(Qt::red) : QColor(Qt::black));
        }
    }
    // None of these networks raises a warning or an error box.
    EXPECT_TRUE(prompter.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Locales, CheckOnScreen,
                         ::testing::Values(QLocale::English, QLocale::German));

// 85 W behind 100 m does not settle: the check logs only the warning and leaves every result
// hidden.
TEST_F(MainWindowTest, UnsettledNetworkShowsOnlyTheWarning) {
    form->model().cell(0, 0).laenge = 100;
    PlaceTestSpeaker(form->model(), 0, 85);
    runCheck();
    ASSERT_EQ(prompter.log(), std::vector<std::string>{
                                  "warning|Warning!|The Z9K system shown could become unstable!"});
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_FALSE(form->slotView(0).label_Uin->isVisible());
}

// Cell (0, 2) is reported in 1-based terms as "row 1, column 3".
TEST_F(MainWindowTest, ZeroCrossSectionIsReportedAndShowsNoResult) {
    PlaceTestSpeaker(form->model(), 0, 20);
    form->model().cell(0, 2).querschnitt = 0;
    runCheck();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::ErrorReport);
    EXPECT_EQ(prompter.shown[0].title, "Z9K System Check");
    EXPECT_TRUE(prompter.shown[0].text.contains("row 1, column 3"))
        << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_FALSE(form->slotView(0).label_Uin->isVisible());
    // The program goes on: the next check after mending the cell works.
    form->model().cell(0, 2).querschnitt = 0.75;
    runCheck();
    EXPECT_TRUE(control("Label1")->isVisible());
}

TEST_F(MainWindowTest, ContentTypeChangeHidesResults) {
    PlaceTestSpeaker(form->model(), 0, 20);
    runCheck();
    ASSERT_TRUE(control("Label1")->isVisible());
    // (5, 8) lies inside the 113 x 17 button, so the click toggles it; Speech sets profile 0 at
    // -12 dB and Music sets profile 1 at -6 dB.
    QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(form->model().SoundProfil, 0);
    EXPECT_EQ(form->model().ProfilPegel, -12.0);
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_FALSE(form->slotView(0).label_Uin->isVisible());
    QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(form->model().ProfilPegel, -6.0);
    EXPECT_EQ(form->model().SoundProfil, 1);
}

TEST_F(MainWindowTest, DeleteAllSettings) {
    // No: nothing changes.
    form->model().cell(1, 1).typ = 4;
    PlaceTestSpeaker(form->model(), 0, 20);
    form->ShowSpeaker(0);
    runCheck();
    // The queued false answers No to the delete question, so the model, the shown result and the
    // caption stay unchanged.
    prompter.answers = {false};
    click("Button5");
    EXPECT_EQ(prompter.log().back(), "question|Question|Do you want to delete all data?");
    EXPECT_EQ(form->model().cell(1, 1).typ, 4);
    EXPECT_TRUE(control("Label1")->isVisible());
    EXPECT_EQ(form->caption(), "Z9K System Check");

    // Yes: the start state, Sinus, the caption with a trailing blank; the project file stays.
    form->model().ProjektDatei = "/tmp/hall.z9k";
    QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8));
    form->model().cell(2, 2).typ = 0;
    form->model().cell(2, 2).laenge = 30;
    form->ShowCell(20);
    // Switching the content type counts as an unsaved change, so deleting first asks to discard
    // it; Yes lets the deletion go on.
    prompter.saveAnswers = {DiscardAnswer::Yes}; // the content type is a change not saved
    click("Button5");
    EXPECT_EQ(form->caption(), "Z9K System Check ");
    EXPECT_EQ(form->model().ProjektDatei, "/tmp/hall.z9k");
    EXPECT_TRUE(control<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_EQ(form->model().ProfilPegel, 0.0);
    EXPECT_EQ(form->model().SoundProfil, 2);
    // Cell 20 is row 2, column 2 (2 * 9 + 2), the cell edited above; it returns to tile 2 with a
    // hidden "0 m" label.
    EXPECT_TRUE(ShowsTile(*form, 20, 2));
    EXPECT_FALSE(form->cellView(20).label_laenge->isVisible());
    EXPECT_EQ(form->cellView(20).label_laenge->text(), "0 m");
    EXPECT_EQ(form->slotView(0).label_typ->text(), "Without a Speaker");
    EXPECT_FALSE(form->slotView(0).label_gain->isVisible());
    EXPECT_FALSE(control("Label1")->isVisible());
    // The whole network equals a default-built model's network.
    EXPECT_EQ(form->model().LeitungsNetz, Z9KModel().LeitungsNetz);
}

// Each window's caption as it is set; the platform gets it unchanged, since the program
// sets no application display name that Qt would append (the start test reads the title
// bar of the real program).
TEST_F(MainWindowTest, EveryWindowAndBoxHasExactlyItsCaption) {
    // These windows are found as children of the form by object name, yet each must be a top-level
    // window with its own caption.
    const std::pair<const char*, const char*> windows[] = {
        {"TForm2", "Installation Cable Data "},
        {"TForm3", "Speaker Model"},
        {"TDlg_Update_Fenster", "Z9K_RovezaRudud Update Dialog"},
    };
    for (const auto& [name, caption] : windows) {
        SCOPED_TRACE(name);
        auto* window = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(caption));
    }
    EXPECT_EQ(form->caption(), "Z9K System Check");
    prompter.answers.push_back(true);
    click("Button5");
    EXPECT_EQ(form->caption(), "Z9K System Check ");

    // The real boxes carry the titles they are given.
    DialogPrompter boxes;
    QStringList titles;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            titles << box->windowTitle();
            box->close();
        }
    });
    closer.start();
    boxes.question(form.get(), QStringLiteral("Question!"), QStringLiteral("?"));
    boxes.errorReport(form.get(), QStringLiteral("a message"));
    // errorReport gets no title argument, so its box carries the program's caption.
    EXPECT_EQ(titles, QStringList({"Question!", "Z9K System Check"}));
}

TEST_F(MainWindowTest, ExitQuestion) {
    prompter.answers = {false};
    // With No, close() reports the close as refused and the window stays visible.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.log().back(),
              "question|Question!|Do you want to exit the program? All settings will be lost! ");
    prompter.answers = {true};
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
}

// opened records the requested URLs in order: the logo picture opens the website, Button7 the
// online help, and neither shows a box.
TEST_F(MainWindowTest, WebPages) {
    QTest::mouseClick(control("Image9"), Qt::LeftButton);
    click("Button7");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(ToQString(kWebsiteUrl)));
    EXPECT_EQ(opened[1], QUrl(ToQString(kHelpUrl)));
    EXPECT_TRUE(prompter.shown.empty());
}

// The timer is driven by hand: each Timer1Timer call applies the next opacity, and the loop ends
// once the handler stops the timer.
TEST_F(MainWindowTest, FadeInAppliesSixtyFourOpacitiesThenOpaque) {
    std::vector<int> applied;
    form->timer1().start();
    while (form->timer1().isActive()) {
        form->Timer1Timer();
        applied.push_back(qRound(form->windowOpacity() * 255));
    }
    ASSERT_EQ(applied.size(), 64u);
    // Tick n for n from 0 to 62 gives opacity 4n of 255, so 0, 4, … 248; the 64th and last tick
    // gives 255.
    for (int n = 0; n < 63; ++n) {
        EXPECT_EQ(applied[std::size_t(n)], 4 * n);
    }
    EXPECT_EQ(applied.back(), 255); // the last tick switches blending off
    EXPECT_EQ(form->windowOpacity(), 1.0);
}

} // namespace
} // namespace z9k::gui::test
