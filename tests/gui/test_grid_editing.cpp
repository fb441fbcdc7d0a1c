// Editing the network through the window's own events: drops from the palette, the
// cable data dialog behind a cell click and the speaker model dialog behind a speaker
// click, then the check.
#include "GridEditingFixture.h"

namespace z9k::gui::test {
namespace {

TEST_F(GridEditingTest, BranchNetworkDrawnWithMouseAndKeyboard) {
    drop(4, 1);  // junction at (0, 4)
    drop(13, 5); // vertical line at (1, 4)
    drop(22, 4); // bend at (2, 4)
    for (int cell = 23; cell <= 26; ++cell) {
        drop(cell, 0); // horizontal lines (2, 5) to (2, 8)
    }
    typeLength(0, QStringLiteral("100"));
    typeLength(23, QStringLiteral("100"));
    EXPECT_EQ(form->cellView(0).label_laenge->text(), "100 m");
    EXPECT_EQ(form->cellView(23).label_laenge->text(), "100 m");
    chooseSpeaker(0, "RadioGroup1_1");
    chooseSpeaker(2, "RadioGroup1_1");
    EXPECT_EQ(form->slotView(0).label_typ->text(), "Telvar 10");
    EXPECT_EQ(form->slotView(2).label_gain->text(), "a(audio) = 0.0 dB");

    runCheck();
    auto* imax = control<QLabel>("Label1");
    EXPECT_EQ(imax->text(), "I(max) = 1.486 A");
    EXPECT_EQ(TextColour(imax), QColor(Qt::black));
    EXPECT_EQ(form->slotView(0).label_Uin->text(), "U(in,min) = 32.9 V");
    EXPECT_EQ(TextColour(form->slotView(0).label_Uin), QColor(Qt::black));
    EXPECT_EQ(form->slotView(2).label_Uin->text(), "U(in,min) = 29.2 V");
    EXPECT_EQ(TextColour(form->slotView(2).label_Uin), QColor(Qt::red));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(GridEditingTest, OkHidesTheResultsAbortKeepsThem) {
    runCheck();
    ASSERT_TRUE(control("Label1")->isVisible());
    const TLeitung before = form->model().LeitungsNetz[3];
    clickInto(form->cellView(3).ICON,
              [](QDialog& d) { Type(&d, "<Tab><Tab><Tab><Tab>55<Click:Button2>"); });
    EXPECT_TRUE(control("Label1")->isVisible());
    EXPECT_EQ(form->model().LeitungsNetz[3], before);
    EXPECT_EQ(form->cellView(3).label_laenge->text(), "0 m");
    clickInto(form->cellView(3).ICON, [](QDialog& d) { d.close(); }); // the close box
    EXPECT_TRUE(control("Label1")->isVisible());

    // OK without any change still hides the results.
    clickInto(form->cellView(3).ICON, [](QDialog& d) { Type(&d, "<Click:Button1>"); });
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_EQ(form->model().LeitungsNetz[3].laenge, 0.0);

    runCheck();
    clickInto(control("Image2"), [](QDialog& d) {
        pickRow(d, "RadioGroup1_4");
        Type(&d, "<Click:Button2>");
    });
    EXPECT_TRUE(control("Label1")->isVisible());
    EXPECT_EQ(form->model().LautsprecherListe[0].typ, 0);
    EXPECT_EQ(form->model().LautsprecherListe[0].wirkungsgrad, 0.83);
    clickInto(control("Image2"), [](QDialog& d) {
        pickRow(d, "RadioGroup1_4");
        Type(&d, "<Click:Button1>");
    });
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_EQ(form->model().LautsprecherListe[0].typ, 4);
    EXPECT_EQ(form->slotView(0).label_typ->text(), "Telvar 40");
    EXPECT_TRUE(form->slotView(0).label_gain->isVisible());
}

TEST_F(GridEditingTest, KindChosenInTheCableDialogRedrawsTheCell) {
    // Row 1 offers every kind; choosing kind 5 there shows the vertical line tile.
    clickInto(form->cellView(12).ICON, [](QDialog& d) {
        pickRow(d, "RadioButton6");
        Type(&d, "<Click:Button1>");
    });
    EXPECT_EQ(form->model().LeitungsNetz[12].typ, 5);
    EXPECT_FALSE(form->cellView(12).label_laenge->isVisible());
    EXPECT_EQ(form->model().LeitungsNetz[12].zeile, 1);
}

TEST_F(GridEditingTest, WithoutASpeakerHidesTheGainLabel) {
    clickInto(control("Image5"), [](QDialog& d) {
        pickRow(d, "RadioGroup1_3");
        Type(&d, "<Click:Button1>");
    });
    ASSERT_TRUE(form->slotView(3).label_gain->isVisible());
    clickInto(control("Image5"), [](QDialog& d) {
        pickRow(d, "RadioGroup1_0");
        Type(&d, "<Click:Button1>");
    });
    EXPECT_EQ(form->slotView(3).label_typ->text(), "Without a Speaker");
    EXPECT_FALSE(form->slotView(3).label_gain->isVisible());
    EXPECT_EQ(form->model().LautsprecherListe[3].wirkungsgrad, 1.0);
}

// Enter on the control that has the focus at opening (the kind button, the model list)
// leaves the dialog open; on a focused button it presses that button.
TEST_F(GridEditingTest, EnterPressesOnlyAFocusedButton) {
    for (QWidget* opener : {static_cast<QWidget*>(form->cellView(3).ICON), control("Image2")}) {
        clickInto(opener, [](QDialog& d) {
            Type(&d, "<Enter>");
            EXPECT_TRUE(d.isVisible()) << d.objectName().toStdString();
            Type(&d, "<Tab>");
            EXPECT_EQ(FocusName(), "Button1");
            Type(&d, "<Enter>");
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
    }
}

} // namespace
} // namespace z9k::gui::test
