// The cable data dialog, driven by real key and mouse events on the offscreen platform.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"

#include "dialogs/DLG_Leitung.h"

#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cmath>
#include <numbers>

namespace z9k::gui::test {
namespace {

constexpr double kCopper = 0.0178;
constexpr double kPi = std::numbers::pi;

// A cell of row 1 as a click copies it into the dialog; the computed values are set so
// that a dialog which forgot to carry them through is caught.
TLeitung Cell(double querschnitt, double laenge, std::int32_t typ = Leitung_Horizontal,
              std::int32_t zeile = 1) {
    TLeitung c;
    c.typ = typ;
    c.querschnitt = querschnitt;
    c.laenge = laenge;
    c.spezifisch = kCopper;
    c.strom = 0.25;
    c.widerstand = 0.0;
    c.spannung = 0.125;
    c.zeile = zeile;
    c.spalte = 3;
    return c;
}

void ExpectNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

class CableDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.setBeep([this] { ++beeps; });
    }

    void Open(const TLeitung& cell) {
        dialog.Datenfeld = cell;
        ASSERT_TRUE(ShowActive(dialog));
    }

    template <class T = QWidget> T* W(const char* name) { return Find<T>(&dialog, name); }
    QString Text(const char* field) { return W<QLineEdit>(field)->text(); }

    // Moves into a field the way Tab does (its text selected), without leaving a field.
    void EnterField(const char* name) {
        W(name)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(FocusName(), QString::fromLatin1(name));
    }

    ScriptedPrompter prompter;
    TForm2 dialog{prompter};
    int beeps = 0;
};

// ---------------------------------------------------------------------------------------
// Typing, Enter and leaving the fields, in a locale with "," and one with "."

struct KeyCase {
    const char* name;
    double querschnitt; // the cell opened (kind 0, row 1, copper)
    double laenge;
    const char* field; // tabbed into before typing; nullptr: the keys go where the focus is
    const char* keys;
    // the field texts afterwards (cross section, diameter, length, resistance), "." standing
    // for the locale's separator
    std::array<const char*, 4> texts;
    double q, l, w; // Datenfeld afterwards
    const char* focus;
    int beeps;
    int errors;
};

// clang-format off
const KeyCase kKeyCases[] = {
    // name, the cell's cross section and length, the field entered, the keys;
    //     the texts shown, Datenfeld's querschnitt, laenge, widerstand, focus, beeps, boxes
    {"NewCellOpens",                            0.75, 0,  nullptr,            "",
        {"0.75", "0.98", "0.00", "0.000"},   0.75, 0, 0,                           "RadioButton1", 0, 0},
    {"CrossSectionRaisedToMinimum",             0.75, 0,  "Edit_Querschnitt", "0.05<Tab>",
        {"0.10", "0.36", "0.00", "0.000"},   0.1, 0, 0,                            "Edit_Laenge", 0, 0},
    {"CrossSectionTypedWithComma",              0.75, 10, "Edit_Querschnitt", "1,5<Tab>",
        {"1.50", "1.38", "10.00", "0.237"},  1.5, 10, 0.356 / 1.5,                 "Edit_Laenge", 0, 0},
    {"DiameterRaisedToMinimumKeepsItsText",     0.75, 10, "Edit_Durchmesser", "0<Tab>",
        {"0.01", "0.1", "10.00", "45.327"},  kPi / 400, 10, 0.356 / (kPi / 400),   "RadioButton1", 0, 0},
    {"ResistanceGivesLength",                   1.5,  0,  "Edit_Widerstand",  "1.78<Tab>",
        {"1.50", "1.38", "75.00", "1.780"},  1.5, 75, 1.78,                        "Edit_Durchmesser", 0, 0},
    {"LengthGivesResistance",                   1.78, 0,  "Edit_Laenge",      "100<Tab>",
        {"1.78", "1.51", "100.00", "2.000"}, 1.78, 100, 2,                         "Edit_Widerstand", 0, 0},
    {"LengthShownRounded",                      0.75, 0,  "Edit_Laenge",      "12.345<Tab>",
        {"0.75", "0.98", "12.35", "0.586"},  0.75, 12.345, 0.585976,               "Edit_Widerstand", 0, 0},
    {"EnterInEmptyLengthWritesZeroAndMoves",    0.75, 10, "Edit_Laenge",      "<BS><Enter>",
        {"0.75", "0.98", "0.00", "0.000"},   0.75, 0, 0,                           "Edit_Widerstand", 0, 0},
    {"EnterInEmptyResistanceWritesZeroAndStays", 0.75, 10, "Edit_Widerstand", "<BS><Enter>",
        {"0.75", "0.98", "10.00", "0"},      0.75, 10, 0.356 / 0.75,               "Edit_Widerstand", 1, 0},
    {"EnterCrossSectionBelowMinimumStays",      0.75, 10, "Edit_Querschnitt", "0.05<Enter>",
        {"0.1", "0.98", "10.00", "0.475"},   0.75, 10, 0.356 / 0.75,               "Edit_Querschnitt", 1, 0},
    {"EnterInEmptyCrossSectionStays",           0.75, 10, "Edit_Querschnitt", "<BS><Enter>",
        {"0.1", "0.98", "10.00", "0.475"},   0.75, 10, 0.356 / 0.75,               "Edit_Querschnitt", 1, 0},
    {"EnterCrossSectionMovesToLength",          0.75, 10, "Edit_Querschnitt", "0.5<Enter>",
        {"0.50", "0.80", "10.00", "0.712"},  0.5, 10, 0.712,                       "Edit_Laenge", 0, 0},
    {"EnterDiameterMovesToKindButton",          0.75, 10, "Edit_Durchmesser", "1<Enter>",
        {"0.79", "1", "10.00", "0.453"},     kPi / 4, 10, 0.356 / (kPi / 4),       "RadioButton1", 0, 0},
    {"EnterDiameterBelowMinimumStays",          0.75, 10, "Edit_Durchmesser", "0.05<Enter>",
        {"0.75", "0.1", "10.00", "0.475"},   0.75, 10, 0.356 / 0.75,               "Edit_Durchmesser", 1, 0},
    {"EnterInLengthMovesToResistance",          0.75, 0,  "Edit_Laenge",      "25<Enter>",
        {"0.75", "0.98", "25.00", "1.187"},  0.75, 25, 0.89 / 0.75,                "Edit_Widerstand", 0, 0},
    {"EnterInResistanceMovesToDiameter",        0.75, 0,  "Edit_Widerstand",  "1<Enter>",
        {"0.75", "0.98", "21.07", "1.000"},  0.75, 0.75 / 0.0356, 1,               "Edit_Durchmesser", 0, 0},
    {"LettersBlanksAndSignsRefused",            0.75, 0,  "Edit_Laenge",      "1a -+2e<Tab>",
        {"0.75", "0.98", "12.00", "0.570"},  0.75, 12, 0.5696,                     "Edit_Widerstand", 5, 0},
    {"NavigationKeysWork",                      0.75, 0,  "Edit_Laenge",      "123<Home><Del><End><Left><BS>4<Tab>",
        {"0.75", "0.98", "43.00", "2.041"},  0.75, 43, 1.5308 / 0.75,              "Edit_Widerstand", 0, 0},
    {"ClipboardAndUndoKeysRefused",             0.75, 0,  "Edit_Laenge",
        "<Ctrl+X><Ctrl+V>12<Ctrl+Z><Shift+Ins><Ctrl+A><Ctrl+C><Ctrl+Ins><Tab>",
        {"0.75", "0.98", "12.00", "0.570"},  0.75, 12, 0.5696,                     "Edit_Widerstand", 7, 0},
    {"SeveralSeparatorsAreNoNumber",            0.75, 10, "Edit_Laenge",      "1.2.3<Tab>",
        {"0.75", "0.98", "1.2.3", "0.475"},  0.75, 10, 0.356 / 0.75,               "Edit_Laenge", 0, 1},
    {"EnterOnNoNumberStays",                    0.75, 10, "Edit_Querschnitt", "1..5<Enter>",
        {"1..5", "0.98", "10.00", "0.475"},  0.75, 10, 0.356 / 0.75,               "Edit_Querschnitt", 0, 1},
    {"ClickElsewhereLeavesTheField",            0.75, 0,  "Edit_Laenge",      "7<Click:Edit_Querschnitt>",
        {"0.75", "0.98", "7.00", "0.332"},   0.75, 7, 0.2492 / 0.75,               "Edit_Querschnitt", 0, 0},
    // A field the focus only passes through derives nothing from its rounded text: the
    // length typed stays 100 (not 4.747 Ohm back to 100.01 m), and a 2.5 mm² cable is not
    // turned into 2.49 mm² by its diameter of 1.78 mm.
    {"PassingTheResistanceKeepsTheLengthTyped", 0.75, 0,  "Edit_Laenge",      "100<Tab><Tab>",
        {"0.75", "0.98", "100.00", "4.747"}, 0.75, 100, 3.56 / 0.75,               "Edit_Durchmesser", 0, 0},
    {"PassingEveryFieldChangesNothing",         2.5,  10, "Edit_Querschnitt", "<Tab><Tab><Tab><Tab>",
        {"2.50", "1.78", "10.00", "0.142"},  2.5, 10, 0.356 / 2.5,                 "RadioButton1", 0, 0},
    {"BacktabLeavesTheField",                   0.75, 0,  "Edit_Widerstand",  "2<Backtab>",
        {"0.75", "0.98", "42.13", "2.000"},  0.75, 1.5 / 0.0356, 2,                "Edit_Laenge", 0, 0},
};
// clang-format on

struct LocaleCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
};
const LocaleCase kLocales[] = {
    {"Comma", QLocale::German, QLocale::Germany},
    {"Point", QLocale::English, QLocale::UnitedStates},
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class CableDialogKeys : public CableDialog,
                        public ::testing::WithParamInterface<std::tuple<LocaleCase, KeyCase>> {};

TEST_P(CableDialogKeys, TypingAndLeavingFields) {
    const auto& [where, c] = GetParam();
    LocaleScope locale(QLocale(where.language, where.territory));
    const QChar separator = QLocale().decimalPoint().front();
    QApplication::clipboard()->setText(QStringLiteral("999"));

    const TLeitung cell = Cell(c.querschnitt, c.laenge);
    Open(cell);
    if (c.field != nullptr) {
        EnterField(c.field);
    }
    Type(&dialog, QString::fromLatin1(c.keys));

    const char* fields[4] = {"Edit_Querschnitt", "Edit_Durchmesser", "Edit_Laenge",
                             "Edit_Widerstand"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(fields[i]),
                  QString::fromLatin1(c.texts[std::size_t(i)]).replace(QLatin1Char('.'), separator))
            << fields[i];
    }
    ExpectNear(dialog.Datenfeld.querschnitt, c.q, "querschnitt");
    ExpectNear(dialog.Datenfeld.laenge, c.l, "laenge");
    ExpectNear(dialog.Datenfeld.widerstand, c.w, "widerstand");
    // everything else is carried through
    TLeitung rest = dialog.Datenfeld;
    rest.querschnitt = cell.querschnitt;
    rest.laenge = cell.laenge;
    rest.widerstand = cell.widerstand;
    EXPECT_EQ(rest, cell);

    EXPECT_EQ(FocusName(), QString::fromLatin1(c.focus));
    EXPECT_EQ(beeps, c.beeps);
    ASSERT_EQ(int(prompter.shown.size()), c.errors) << ::testing::PrintToString(prompter.log());
    for (const Shown& s : prompter.shown) {
        // the general error report, titled with the program's name
        EXPECT_EQ(s.kind, Shown::ErrorReport);
        EXPECT_EQ(s.title, QStringLiteral("Z9K System Check"));
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("999"));
    EXPECT_TRUE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cable, CableDialogKeys,
                         ::testing::Combine(::testing::ValuesIn(kLocales),
                                            ::testing::ValuesIn(kKeyCases)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

TEST_F(CableDialog, EnterMovesTheFocusOnlyAfterTheKey) {
    Open(Cell(0.75, 10));
    EnterField("Edit_Laenge");
    QTest::keyClick(W("Edit_Laenge"), Qt::Key_Backspace);
    QTest::keyClick(W("Edit_Laenge"), Qt::Key_Return);
    // The Enter wrote "0" and asked for the move; the exit has not run yet.
    EXPECT_EQ(Text("Edit_Laenge"), QStringLiteral("0"));
    EXPECT_EQ(FocusName(), QStringLiteral("Edit_Laenge"));
    EXPECT_EQ(dialog.Datenfeld.laenge, 10.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(FocusName(), QStringLiteral("Edit_Widerstand"));
    EXPECT_EQ(Text("Edit_Laenge"), QStringLiteral("0.00"));
    EXPECT_EQ(dialog.Datenfeld.laenge, 0.0);
}

// ---------------------------------------------------------------------------------------
// Kinds, layout and focus order

TEST_F(CableDialog, Layout) {
    const Place places[] = {
        {"Panel1", {8, 8, 345, 72}, ""},
        {"Image_Icon1", {8, 8, 50, 40}, ""},
        {"Image_Icon2", {64, 8, 50, 40}, ""},
        {"Image_Icon3", {120, 8, 50, 40}, ""},
        {"Image_Icon4", {176, 8, 50, 40}, ""},
        {"Image_Icon5", {232, 8, 50, 40}, ""},
        {"Image_Icon6", {288, 8, 50, 40}, ""},
        {"RadioButton1", {26, 50, 15, 17}, ""},
        {"RadioButton2", {84, 50, 15, 17}, ""},
        {"RadioButton3", {138, 50, 15, 17}, ""},
        {"RadioButton4", {194, 50, 15, 17}, ""},
        {"RadioButton5", {250, 50, 15, 17}, ""},
        {"RadioButton6", {306, 50, 15, 17}, ""},
        {"Panel2", {8, 86, 345, 116}, ""},
        {"Edit_Querschnitt", {128, 4, 57, 22}, ""},
        {"Edit_Durchmesser", {128, 32, 57, 22}, ""},
        {"Edit_Laenge", {128, 60, 57, 22}, ""},
        {"Edit_Widerstand", {128, 88, 57, 22}, ""},
        {"Label_EinheitQuerschnitt", {191, 8, 0, 0}, "mm "},
        {"Label_Hoch2", {208, 4, 0, 0}, "2"},
        {"Label_EinheitDurchmesser", {191, 36, 0, 0}, "mm "},
        {"Label_EinheitLaenge", {191, 64, 0, 0}, "m"},
        {"Label_EinheitWiderstand", {191, 92, 0, 0}, "Ohm"},
        {"Button1", {8, 208, 264, 25}, "Save Cable Data"},
        {"Button2", {278, 208, 75, 25}, "Abort"},
    };
    ExpectLayout(&dialog, places);

    // The captions end at 122, right-aligned, level with their fields.
    const struct {
        const char* name;
        int top;
        const char* text;
    } captions[] = {{"Label_Querschnitt", 8, "Cable Cross Section:"},
                    {"Label_Durchmesser", 35, "Cable Diameter:"},
                    {"Label_Laenge", 64, "Cable Length:"},
                    {"Label_Widerstand", 92, "Line Resistance:"}};
    for (const auto& c : captions) {
        auto* label = W<QLabel>(c.name);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(label->y(), c.top);
        EXPECT_EQ(label->geometry().right() + 1, 122);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    }
    EXPECT_EQ(W<QLabel>("Label_Hoch2")->font().pixelSize(), 8);
    // The "mm" of mm² is written like the diameter's, not narrowed to make room for the
    // raised 2 that belongs to it.
    EXPECT_EQ(W<QLabel>("Label_EinheitQuerschnitt")->font(),
              W<QLabel>("Label_EinheitDurchmesser")->font());
    EXPECT_EQ(W<QLabel>("Label_EinheitQuerschnitt")->width(),
              W<QLabel>("Label_EinheitDurchmesser")->width());
    EXPECT_EQ(W<QLabel>("Image_Icon1")->toolTip(),
              "This element is used for a horizontal connection including line parameters. ");
    EXPECT_EQ(W<QLabel>("Image_Icon3")->toolTip(), "This element is used to delete an element.");
    EXPECT_FALSE(W<QLabel>("Image_Icon4")->pixmap().isNull());
    EXPECT_TRUE(W<QLineEdit>("Edit_Laenge")->alignment() & Qt::AlignRight);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Installation Cable Data "));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(), QSize(361, 240));
    // Before the first use: RadioButton1 selected, kinds 2 to 5 not offered.
    EXPECT_TRUE(W<QRadioButton>("RadioButton1")->isChecked());
    for (const char* hidden : {"Image_Icon3", "Image_Icon6", "RadioButton3", "RadioButton6"}) {
        EXPECT_TRUE(W(hidden)->isHidden()) << hidden;
    }
}

TEST_F(CableDialog, RowZeroOffersTwoKindsOtherRowsSix) {
    const char* extra[] = {"Image_Icon3",  "Image_Icon4",  "Image_Icon5",  "Image_Icon6",
                           "RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6"};
    for (std::int32_t zeile : {1, 0, 5, 0}) {
        SCOPED_TRACE(zeile);
        Open(Cell(0.75, 0, Leitung_Horizontal, zeile));
        for (const char* name : extra) {
            EXPECT_EQ(W(name)->isVisible(), zeile != 0) << name;
        }
        for (const char* name : {"Image_Icon1", "Image_Icon2", "RadioButton1", "RadioButton2"}) {
            EXPECT_TRUE(W(name)->isVisible()) << name;
        }
        dialog.reject();
    }
}

TEST_F(CableDialog, KindChoiceShowsOrHidesTheCablePanel) {
    Open(Cell(1.5, 20));
    EnterField("Edit_Laenge");
    Type(&dialog, "30<Tab>");
    ASSERT_EQ(dialog.Datenfeld.laenge, 30.0);

    // A click on a kind button runs the exit of the field that had the focus first.
    EnterField("Edit_Laenge");
    Type(&dialog, "35<Click:RadioButton4>");
    EXPECT_EQ(dialog.Datenfeld.laenge, 35.0);
    EXPECT_EQ(dialog.Datenfeld.typ, Abzweigung_Horizontal);
    EXPECT_FALSE(W("Panel2")->isVisible());
    EXPECT_EQ(dialog.size(), QSize(361, 120)); // 150 with the frame
    EXPECT_EQ(W("Button1")->geometry(), QRect(8, 86, 264, 25));
    EXPECT_EQ(W("Button2")->geometry(), QRect(278, 86, 75, 25));
    EXPECT_EQ(FocusName(), QStringLiteral("RadioButton4"));

    // A click on a picture selects the button under it, without taking the focus.
    QTest::mouseClick(W("Image_Icon6"), Qt::LeftButton);
    EXPECT_TRUE(W<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_EQ(dialog.Datenfeld.typ, Leitung_Vertikal);
    EXPECT_EQ(FocusName(), QStringLiteral("RadioButton4"));

    QTest::mouseClick(W("Image_Icon1"), Qt::LeftButton);
    EXPECT_EQ(dialog.Datenfeld.typ, Leitung_Horizontal);
    EXPECT_TRUE(W("Panel2")->isVisible());
    EXPECT_EQ(dialog.size(), QSize(361, 240)); // 270 with the frame
    EXPECT_EQ(W("Button1")->geometry(), QRect(8, 208, 264, 25));
    // the cable values were kept all along
    EXPECT_EQ(Text("Edit_Laenge"), QStringLiteral("35.00"));
    EXPECT_EQ(Text("Edit_Querschnitt"), QStringLiteral("1.50"));
    EXPECT_EQ(dialog.Datenfeld.laenge, 35.0);
    EXPECT_EQ(dialog.Datenfeld.querschnitt, 1.5);
}

// Tab visits the selected kind button, "Save Cable Data", "Abort", then cross section,
// length, resistance, diameter, and wraps round.
TEST_F(CableDialog, FocusOrder) {
    struct Case {
        std::int32_t typ;
        std::int32_t zeile;
        std::vector<QString> order;
    };
    const Case cases[] = {
        {Leitung_Horizontal,
         1,
         {"RadioButton1", "Button1", "Button2", "Edit_Querschnitt", "Edit_Laenge",
          "Edit_Widerstand", "Edit_Durchmesser", "RadioButton1"}},
        {Leer, 3, {"RadioButton3", "Button1", "Button2", "RadioButton3"}},
        {Abzweigung_Vertikal, 0, {"RadioButton2", "Button1", "Button2", "RadioButton2"}},
        // a kind that row 0 does not offer (only from a project file): no kind button
        // can take the focus
        {Knick_Rechts, 0, {"Button1", "Button2", "Button1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        Open(Cell(0.75, 10, c.typ, c.zeile));
        std::vector<QString> visited{FocusName()};
        for (std::size_t i = 1; i < c.order.size(); ++i) {
            Type(&dialog, "<Tab>");
            visited.push_back(FocusName());
        }
        EXPECT_EQ(visited, c.order);
        EXPECT_TRUE(prompter.shown.empty());
        dialog.reject();
    }
}

// The dialog is reused: whatever the last use left, an opening shows the new record and
// the layout of its kind, with the focus on the selected kind button.
TEST_F(CableDialog, EveryOpeningStartsFromTheRecord) {
    Open(Cell(0.75, 10, Leer, 2));
    EXPECT_FALSE(W("Panel2")->isVisible());
    QTest::mouseClick(W("Button2"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    Open(Cell(2.5, 40));
    EXPECT_TRUE(W<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(W("Panel2")->isVisible());
    EXPECT_EQ(dialog.size(), QSize(361, 240));
    EXPECT_EQ(dialog.Datenfeld.typ, Leitung_Horizontal);
    EXPECT_EQ(Text("Edit_Laenge"), QStringLiteral("40.00"));
    EXPECT_EQ(FocusName(), QStringLiteral("RadioButton1"));

    // Left with the focus and a half-typed text in a field: nothing of it survives.
    EnterField("Edit_Widerstand");
    Type(&dialog, "9");
    dialog.reject();
    Open(Cell(1.5, 75));
    EXPECT_EQ(Text("Edit_Widerstand"), QStringLiteral("1.780"));
    EXPECT_EQ(FocusName(), QStringLiteral("RadioButton1"));
    EXPECT_EQ(dialog.Datenfeld.laenge, 75.0);
    dialog.reject();

    // A kind outside 0 to 5 changes no button: the last one stays, the record keeps its kind.
    Open(Cell(0.75, 10, Knick_Rechts, 4));
    dialog.reject();
    Open(Cell(0.75, 10, 9, 4));
    EXPECT_TRUE(W<QRadioButton>("RadioButton5")->isChecked());
    EXPECT_EQ(dialog.Datenfeld.typ, 9);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CableDialog, CentredOverItsParent) {
    QWidget mainWindow;
    mainWindow.setGeometry(40, 30, 700, 500);
    ASSERT_TRUE(ShowActive(mainWindow));
    TForm2 child(prompter, &mainWindow);
    for (std::int32_t typ : {Leitung_Horizontal, Leer}) {
        child.Datenfeld = Cell(0.75, 0, typ, 2);
        ASSERT_TRUE(ShowActive(child));
        // QRect::center rounds down: allow a pixel for the odd sizes
        const QPoint offset = child.geometry().center() - mainWindow.geometry().center();
        EXPECT_LE(offset.manhattanLength(), 1) << typ;
        child.reject();
    }
}

// ---------------------------------------------------------------------------------------
// Ending the dialog

TEST_F(CableDialog, SaveStoresTheValuesAsShown) {
    TLeitung cell = Cell(0.75, 0);
    dialog.Datenfeld = cell;
    const int result = RunModal(dialog, [&] {
        EnterField("Edit_Laenge");
        Type(&dialog, "12.345");
        // the click leaves the field first, then saves
        QTest::mouseClick(W("Button1"), Qt::LeftButton);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.Datenfeld.laenge, 12.35);
    EXPECT_EQ(dialog.Datenfeld.querschnitt, 0.75);
    EXPECT_NEAR(dialog.Datenfeld.widerstand, 0.585976, 1e-12); // from the typed length
    EXPECT_EQ(dialog.Datenfeld.typ, Leitung_Horizontal);
}

TEST_F(CableDialog, SaveWithTheCablePanelHiddenStillRoundsItsValues) {
    dialog.Datenfeld = Cell(0.7543, 12.3456, Leitung_Horizontal, 2);
    const int result = RunModal(dialog, [&] {
        QTest::mouseClick(W("Image_Icon5"), Qt::LeftButton);
        QTest::mouseClick(W("Button1"), Qt::LeftButton);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.Datenfeld.typ, Knick_Rechts);
    EXPECT_EQ(dialog.Datenfeld.querschnitt, 0.75);
    EXPECT_EQ(dialog.Datenfeld.laenge, 12.35);
}

// The caller copies Datenfeld back only on Accepted; every other end leaves its cell.
TEST_F(CableDialog, AbortEscapeAndCloseBoxReject) {
    const struct {
        const char* how;
        std::function<void(TForm2&)> leave;
    } ends[] = {
        {"Abort",
         [](TForm2& d) { QTest::mouseClick(d.findChild<QWidget*>("Button2"), Qt::LeftButton); }},
        {"Escape", [](TForm2&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"close box", [](TForm2& d) { d.close(); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        TLeitung cell = Cell(0.75, 10, Leitung_Horizontal, 1);
        const TLeitung before = cell;
        dialog.Datenfeld = cell;
        const int result = RunModal(dialog, [&] {
            EnterField("Edit_Laenge");
            Type(&dialog, "99<Click:RadioButton2>");
            // the dialog's copy has changed
            EXPECT_EQ(dialog.Datenfeld.laenge, 99.0);
            EXPECT_EQ(dialog.Datenfeld.typ, Abzweigung_Vertikal);
            end.leave(dialog);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        if (result == QDialog::Accepted) {
            cell = dialog.Datenfeld;
        }
        EXPECT_EQ(cell, before);
    }
}

// ---------------------------------------------------------------------------------------
// Texts that are not numbers

TEST_F(CableDialog, PastedTextIsReportedAndNothingIsLost) {
    LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    dialog.Datenfeld = Cell(0.75, 10);
    const int result = RunModal(dialog, [&] {
        EnterField("Edit_Widerstand");
        W<QLineEdit>("Edit_Widerstand")->insert(QStringLiteral("5 Ohm")); // pasted with the mouse
        QTest::mouseClick(W("Button1"), Qt::LeftButton);

        // one box that names the text; the field keeps it and the focus, the dialog stays
        ASSERT_EQ(prompter.log(),
                  std::vector<std::string>{
                      "report|Z9K System Check|\"5 Ohm\" is not a valid number for the "
                      "line resistance."});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FocusName(), QStringLiteral("Edit_Widerstand"));
        EXPECT_EQ(Text("Edit_Widerstand"), QStringLiteral("5 Ohm"));
        EXPECT_EQ(dialog.Datenfeld.laenge, 10.0);
        EXPECT_NEAR(dialog.Datenfeld.widerstand, 0.356 / 0.75, 1e-12);

        // Tab cannot pass it by either
        Type(&dialog, "<Tab>");
        EXPECT_EQ(prompter.shown.size(), 2u);
        EXPECT_EQ(FocusName(), QStringLiteral("Edit_Widerstand"));

        // mended, it saves
        W<QLineEdit>("Edit_Widerstand")->selectAll();
        Type(&dialog, "1");
        QTest::mouseClick(W("Button1"), Qt::LeftButton);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(dialog.Datenfeld.widerstand, 1.0);
    EXPECT_EQ(dialog.Datenfeld.laenge, 21.07); // 21.067..., stored as shown
}

TEST_F(CableDialog, NoNumberInTheCrossSectionKeepsTheDialogOpen) {
    dialog.Datenfeld = Cell(0.75, 10);
    const int result = RunModal(dialog, [&] {
        EnterField("Edit_Querschnitt");
        W<QLineEdit>("Edit_Querschnitt")->insert(QStringLiteral("1.5.")); // pasted
        QTest::mouseClick(W("Button1"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  QStringLiteral("\"1.5.\" is not a valid number for the cable cross section."));
        EXPECT_EQ(dialog.Datenfeld.querschnitt, 0.75);
        // "Abort" still ends it
        QTest::mouseClick(W("Button2"), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(prompter.shown.size(), 2u); // the click on "Abort" left the field once more
}

// ---------------------------------------------------------------------------------------
// Records that only a project file can hold

TEST_F(CableDialog, ZeroCrossSectionOrSpecificResistance) {
    const QString undefined = TForm2::kUndefined;
    struct Case {
        const char* name;
        double querschnitt;
        double spezifisch;
        std::array<QString, 4> opened; // cross section, diameter, length, resistance
        const char* field;             // typed into, then the record saved
        const char* keys;
        double laenge, widerstand; // stored
        std::array<QString, 4> after;
    };
    // clang-format off
    const Case cases[] = {
        {"cross section 0",       0.0,  kCopper, {"0.00", "0.00", "10.00", undefined},
         "Edit_Laenge",     "20", 20.0, 0.0,     {"0.00", "0.00", "20.00", undefined}},
        {"specific resistance 0", 0.75, 0.0,     {"0.75", "0.98", "10.00", "0.000"},
         "Edit_Widerstand", "5",  10.0, 5.0,     {"0.75", "0.98", "10.00", "5.000"}},
        {"both 0",                0.0,  0.0,     {"0.00", "0.00", "10.00", undefined},
         "Edit_Laenge",     "7",  7.0,  0.0,     {"0.00", "0.00", "7.00", undefined}},
    };
    // clang-format on
    const char* fields[4] = {"Edit_Querschnitt", "Edit_Durchmesser", "Edit_Laenge",
                             "Edit_Widerstand"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLeitung cell = Cell(c.querschnitt, 10);
        cell.spezifisch = c.spezifisch;
        dialog.Datenfeld = cell;
        const int result = RunModal(dialog, [&] {
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Text(fields[i]), c.opened[std::size_t(i)]) << fields[i];
            }
            // passing through the resistance field, with or without a value, changes nothing
            EnterField("Edit_Widerstand");
            Type(&dialog, "<Backtab>");
            EnterField(c.field);
            Type(&dialog, QString::fromLatin1(c.keys) + "<Click:Button1>");
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Text(fields[i]), c.after[std::size_t(i)]) << fields[i];
            }
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(prompter.shown.empty()) << ::testing::PrintToString(prompter.log());
        EXPECT_EQ(dialog.Datenfeld.querschnitt, c.querschnitt);
        EXPECT_EQ(dialog.Datenfeld.laenge, c.laenge);
        EXPECT_EQ(dialog.Datenfeld.widerstand, c.widerstand);
    }
}

} // namespace
} // namespace z9k::gui::test
