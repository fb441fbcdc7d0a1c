// The speaker model dialog, driven by real clicks and keys on the offscreen platform.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"

#include "dialogs/DLG_Schallzeile.h"

#include <QLabel>
#include <QRadioButton>
#include <QSlider>

namespace z9k::gui::test {
namespace {

// A slot as the main window holds it, with computed values that must survive.
TKR_XX Slot(std::int32_t typ, double gain) {
    TKR_XX s;
    s.typ = typ;
    s.gain = gain;
    s.leistung_PA = 12.5;
    s.leitsung_DSP = 2.5;
    s.wirkungsgrad = 0.83;
    s.Spannung = 37.5;
    s.Strom = 0.5;
    s.Leistung = 18.75;
    s.ls_name = "from the project file";
    return s;
}

class SpeakerDialog : public ::testing::Test {
protected:
    void Open(const TKR_XX& slot) {
        dialog.Lautsprecher = slot;
        ASSERT_TRUE(ShowActive(dialog));
    }

    template <class T = QWidget> T* W(const char* name) { return Find<T>(&dialog, name); }
    QRadioButton* Row(int row) {
        return W<QRadioButton>(QStringLiteral("RadioGroup1_%1").arg(row).toLatin1().constData());
    }
    // On the button's circle: the label part of the row may be narrower than the row.
    void ClickRow(int row) { QTest::mouseClick(Row(row), Qt::LeftButton, {}, QPoint(7, 8)); }
    QSlider* Slider() { return W<QSlider>("TrackBar1"); }
    QString GainLabel() { return W<QLabel>("Label2")->text(); }

    ScriptedPrompter prompter;
    TForm3 dialog{prompter};
};

TEST_F(SpeakerDialog, Layout) {
    const Place places[] = {
        {"RadioGroup1", {8, 4, 238, 149}, "Speaker Model"},
        {"Button1", {8, 239, 153, 25}, "Save Speaker Data"},
        {"Button2", {167, 239, 79, 25}, "Abort"},
        {"Panel1", {8, 159, 238, 74}, ""},
        {"Label1", {8, 4, 0, 0}, "Audio Input Gain:"},
        {"Label2", {111, 4, 0, 0}, "0.0 dB"},
        {"TrackBar1", {3, 23, 230, 27}, ""},
        {"Label3", {3, 56, 0, 0}, "-12dB"},
        {"Label4", {54, 56, 0, 0}, "-9 dB"},
        {"Label5", {103, 56, 0, 0}, "-6 dB"},
        {"Label6", {159, 56, 0, 0}, "-3 dB"},
        {"Label7", {208, 56, 0, 0}, "0 dB"},
        {"RadioGroup1_0", {8, 16, 0, 0}, "Without a Speaker"},
        {"RadioGroup1_2", {8, 48, 0, 0}, "Telvar 20 (discontinued)"},
        {"RadioGroup1_7", {8, 128, 0, 0}, "Telvar 60"},
    };
    ExpectLayout(&dialog, places);
    for (const char* bold : {"Label1", "Label3", "Label7"}) {
        const QFont font = W<QLabel>(bold)->font();
        EXPECT_TRUE(font.bold()) << bold;
        EXPECT_EQ(font.pixelSize(), 11) << bold;
        EXPECT_EQ(font.family(), QStringLiteral("Tahoma")) << bold;
    }
    // the rows stand in one column inside the group
    for (int row = 1; row < 8; ++row) {
        EXPECT_EQ(Row(row)->x(), Row(0)->x());
        EXPECT_GT(Row(row)->y(), Row(row - 1)->y());
        EXPECT_LE(Row(row)->geometry().bottom(), W("RadioGroup1")->height());
    }
    EXPECT_EQ(Slider()->minimum(), -24);
    EXPECT_EQ(Slider()->maximum(), 0);
    EXPECT_EQ(Slider()->tickInterval(), 6);
    EXPECT_NE(Slider()->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(Slider()->value(), 0);
    EXPECT_TRUE(Row(0)->isChecked());

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Speaker Model"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.size(), QSize(254, 269));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST_F(SpeakerDialog, EveryCatalogueRow) {
    struct Case {
        int row;
        const char* listText;
        const char* ls_name;
        double leistung_PA;
        double leitsung_DSP;
    };
    // Row 0 last: clicking the row that is selected already changes nothing.
    const Case cases[] = {
        {1, "Telvar 10", "Telvar 10", 17.74, 5.27},
        {2, "Telvar 20 (discontinued)", "Telvar 20 (EoL)", 17.74, 5.27},
        {3, "Telvar 30", "Telvar 30", 20.52, 7.09},
        {4, "Telvar 40", "Telvar 40", 38.26, 12.36},
        {5, "Telvar 50", "Telvar 50", 20.52, 7.09},
        {6, "Telvar 60C", "Telvar 60C", 22.99, 14.18},
        {7, "Telvar 60", "Telvar 60", 41.03, 14.18},
        {0, "Without a Speaker", "Without a Speaker", 0.0, 0.0},
    };
    const TKR_XX slot = Slot(0, -4.5);
    Open(slot);
    ASSERT_TRUE(Row(0)->isChecked());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Row(c.row)->text(), QString::fromLatin1(c.listText));
        ClickRow(c.row);
        EXPECT_TRUE(Row(c.row)->isChecked());
        TKR_XX expected = slot;
        expected.typ = c.row;
        expected.leistung_PA = c.leistung_PA;
        expected.leitsung_DSP = c.leitsung_DSP;
        expected.wirkungsgrad = 1.0;
        expected.ls_name = c.ls_name;
        EXPECT_EQ(dialog.Lautsprecher, expected); // the gain and the computed values stay
        EXPECT_EQ(GainLabel(), QStringLiteral("-4.5 dB"));
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SpeakerDialog, UntouchedSlotComesBackUnchanged) {
    const TKR_XX slot; // start values: no speaker, wirkungsgrad 0.83
    dialog.Lautsprecher = slot;
    const int result = RunModal(dialog, [&] { QTest::mouseClick(W("Button1"), Qt::LeftButton); });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.Lautsprecher, slot);
    EXPECT_EQ(dialog.Lautsprecher.wirkungsgrad, 0.83);
}

// The list keeps its selection between uses; an opening rewrites the model values only
// when it moves the selection.
TEST_F(SpeakerDialog, OpeningSelectsTheRowOfTheRecord) {
    struct Step {
        std::int32_t typ;
        int selected; // -1: no row
        std::int32_t typAfter;
        double leistung_PA;
        double wirkungsgrad;
        const char* ls_name;
    };
    const Step steps[] = {
        {4, 4, 4, 38.26, 1.0, "Telvar 40"},             // moved: catalogue values
        {4, 4, 4, 12.5, 0.83, "from the project file"}, // already there: record kept
        {2, 2, 2, 17.74, 1.0, "Telvar 20 (EoL)"},
        {9, 7, 7, 41.03, 1.0, "Telvar 60"},                // limited to the last row
        {-3, -1, 0, 0.0, 1.0, "Without a Speaker"},        // no row: an empty slot
        {-1, -1, -1, 12.5, 0.83, "from the project file"}, // still no row: record kept
        {0, 0, 0, 0.0, 1.0, "Without a Speaker"},
        {0, 0, 0, 12.5, 0.83, "from the project file"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typ);
        Open(Slot(s.typ, -3.0));
        EXPECT_EQ(dialog.ItemIndex(), s.selected);
        EXPECT_EQ(dialog.Lautsprecher.typ, s.typAfter);
        EXPECT_EQ(dialog.Lautsprecher.leistung_PA, s.leistung_PA);
        EXPECT_EQ(dialog.Lautsprecher.wirkungsgrad, s.wirkungsgrad);
        EXPECT_EQ(dialog.Lautsprecher.ls_name, s.ls_name);
        EXPECT_EQ(dialog.Lautsprecher.gain, -3.0);
        // the list is one stop for the focus, the selected row or the first
        EXPECT_EQ(FocusName(), QStringLiteral("RadioGroup1_%1").arg(std::max(s.selected, 0)));
        dialog.reject();
    }
}

// The slider keeps its position between uses; an opening changes the gain only when it
// moves the slider. Run with "," as the separator.
TEST_F(SpeakerDialog, OpeningSetsTheSliderFromTheGain) {
    LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    struct Step {
        double gain;
        int position;
        double gainAfter;
        const char* label;
    };
    const Step steps[] = {
        {-4.5, -9, -4.5, "-4,5 dB"},
        {-4.25, -8, -4.0, "-4,0 dB"},  // -8.5 goes to the even -8; moved, so the gain follows
        {-4.25, -8, -4.25, "-4,3 dB"}, // already at -8: the gain stays, shown rounded
        {3.0, 0, 0.0, "0,0 dB"},       // above 0 dB: the slider's end
        {3.0, 0, 3.0, "3,0 dB"},
        {-20.0, -24, -12.0, "-12,0 dB"},
        {-4.75, -10, -5.0, "-5,0 dB"}, // -9.5 goes to the even -10
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.gain);
        Open(Slot(1, s.gain));
        EXPECT_EQ(Slider()->value(), s.position);
        EXPECT_EQ(dialog.Lautsprecher.gain, s.gainAfter);
        EXPECT_EQ(GainLabel(), QString::fromUtf8(s.label));
        dialog.reject();
    }
}

TEST_F(SpeakerDialog, SliderStepsHalfDecibels) {
    Open(Slot(3, 0.0));
    Slider()->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        double gain;
        const char* label;
    } keys[] = {{Qt::Key_Home, -12.0, "-12.0 dB"},
                {Qt::Key_Right, -11.5, "-11.5 dB"},
                {Qt::Key_Right, -11.0, "-11.0 dB"},
                {Qt::Key_End, 0.0, "0.0 dB"},
                {Qt::Key_Left, -0.5, "-0.5 dB"}};
    for (const auto& k : keys) {
        QTest::keyClick(Slider(), k.key);
        EXPECT_EQ(dialog.Lautsprecher.gain, k.gain);
        EXPECT_EQ(GainLabel(), QString::fromLatin1(k.label));
    }
    EXPECT_EQ(dialog.Lautsprecher.typ, 3); // the model is not the slider's business
}

TEST_F(SpeakerDialog, FocusOrder) {
    Open(Slot(2, 0.0));
    std::vector<QString> visited{FocusName()};
    for (int i = 0; i < 4; ++i) {
        Type(&dialog, "<Tab>");
        visited.push_back(FocusName());
    }
    EXPECT_EQ(visited, (std::vector<QString>{"RadioGroup1_2", "Button1", "Button2", "TrackBar1",
                                             "RadioGroup1_2"}));
}

// The caller copies Lautsprecher back only on Accepted.
TEST_F(SpeakerDialog, OnlySaveGivesTheChoiceBack) {
    const struct {
        const char* how;
        std::function<void(TForm3&)> leave;
        int result;
    } ends[] = {
        {"Save",
         [](TForm3& d) { QTest::mouseClick(d.findChild<QWidget*>("Button1"), Qt::LeftButton); },
         QDialog::Accepted},
        {"Abort",
         [](TForm3& d) { QTest::mouseClick(d.findChild<QWidget*>("Button2"), Qt::LeftButton); },
         QDialog::Rejected},
        {"close box", [](TForm3& d) { d.close(); }, QDialog::Rejected},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        TKR_XX slot = Slot(1, -6.0);
        const TKR_XX before = slot;
        dialog.Lautsprecher = slot;
        const int result = RunModal(dialog, [&] {
            ClickRow(4);
            Slider()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Slider(), Qt::Key_Home);
            EXPECT_EQ(dialog.Lautsprecher.typ, 4); // the dialog's copy has changed
            EXPECT_EQ(dialog.Lautsprecher.gain, -12.0);
            end.leave(dialog);
        });
        EXPECT_EQ(result, end.result);
        if (result == QDialog::Accepted) {
            slot = dialog.Lautsprecher;
            EXPECT_EQ(slot.typ, 4);
            EXPECT_EQ(slot.ls_name, "Telvar 40");
            EXPECT_EQ(slot.gain, -12.0);
        } else {
            EXPECT_EQ(slot, before);
        }
    }
}

} // namespace
} // namespace z9k::gui::test
