/*
 * Tests the about box's timed fade and the splash that the main window runs at its first paint.
 * The fixture opens a TAboutBox, stops its timer at once and drives Timer1Timer by hand through
 * tickTo, so each test sees an exact tick count, with opacity read on a 0 to 255 scale. The splash
 * test instead lets the main window show the about box modally and uses a 5 ms timer to drain its
 * ticks, then waits for the main window's own fade-in timer to finish.
 */
#include "MainWindowFixture.h"

#include "dialogs/F_Info_Pro.h"

#include <QTimer>

namespace z9k::gui::test {
namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        about = std::make_unique<TAboutBox>(prompter);
        about->Pro_Version = QStringLiteral("1V1 - 06.03.2023");
        about->show(); // opening runs FormActivate, which starts the timer
        // The test drives the ticks itself: the timer stops before any event is processed,
        // so none can tick while the window is being exposed.
        about->timer1().stop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    }
    // Calls the tick handler until FCount reaches count; if FCount is already there it does
    // nothing, so callers must ask for counts that rise.
    void tickTo(int count) {
        while (about->FCount < count) {
            about->Timer1Timer();
        }
    }
    // Scales the window opacity to 0 to 255 and rounds it, so 254/255 reads back as 254.
    int opacity() const { return qRound(about->windowOpacity() * 255); }
    QWidget* button() { return Find<QWidget>(about.get(), "OKButton"); }

    ScriptedPrompter prompter;
    std::unique_ptr<TAboutBox> about;
};

TEST_F(AboutBoxTest, OpeningState) {
    EXPECT_EQ(about->FCount, 0);
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(about->alphaBlend());
    EXPECT_FALSE(about->FBlend); // the window's own setting when it opened
    EXPECT_EQ(about->FValue, 255);
    EXPECT_FALSE(button()->isVisible());
    EXPECT_EQ(Find<QLabel>(about.get(), "Label_Version")->text(), "1V1 - 06.03.2023");
    EXPECT_EQ(about->size(), QSize(441, 204));
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(AboutBoxTest, Timeline) {
    struct Step {
        int tick;
        int opacity;
        bool blend;
        bool buttonShown;
    };
    // As checked here, ticks 1 to 255 raise the opacity by one each, ticks 256 to 600 hold it at
    // 255 with blending off and the button shown, and from 601 it falls by one per tick: 255 -
    // (854 - 600) = 1 at tick 854, then 0 at tick 855, where the box closes as rejected.
    const Step steps[] = {
        {1, 1, true, false},     {255, 255, true, false}, {256, 255, false, true},
        {599, 255, false, true}, {600, 255, false, true}, {601, 254, true, true},
        {854, 1, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tick);
        tickTo(s.tick);
        EXPECT_EQ(opacity(), s.opacity);
        EXPECT_EQ(about->alphaBlend(), s.blend);
        EXPECT_EQ(button()->isVisible(), s.buttonShown);
        EXPECT_TRUE(about->isVisible());
    }
    tickTo(855);
    EXPECT_EQ(opacity(), 0);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->result(), QDialog::Rejected);
    EXPECT_FALSE(about->timer1().isActive());
}

// Return and Escape do nothing while the button is hidden at tick 255; once it shows at tick 256,
// Return accepts the box.
TEST_F(AboutBoxTest, EnterClosesOnlyOnceTheButtonIsShown) {
    tickTo(255);
    QTest::keyClick(about.get(), Qt::Key_Return);
    QTest::keyClick(about.get(), Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    tickTo(256);
    QTest::keyClick(about.get(), Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->result(), QDialog::Accepted);
}

TEST_F(AboutBoxTest, ButtonClosesAtOnce) {
    tickTo(300);
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->timer1().isActive());
}

// The real sequence: first paint, splash (modal), fade-in. The about window's ticks are
// hurried along from a timer so the test does not wait 8.5 s.
TEST(Splash, FirstPaintRunsTheSplashOnceThenTheFadeIn) {
    ScriptedPrompter prompter;
    auto form = CreateWindows(prompter, {});
    auto* about = form->findChild<TAboutBox*>();
    ASSERT_NE(about, nullptr);
    bool mainHiddenDuringSplash = false;
    QString versionShown;
    QTimer hurry;
    // Runs while the modal splash is up: it records whether the main window is hidden and which
    // version is shown, then ticks until the about box closes.
    QObject::connect(&hurry, &QTimer::timeout, [&] {
        if (about->isVisible()) {
            mainHiddenDuringSplash = !form->isVisible();
            versionShown = Find<QLabel>(about, "Label_Version")->text();
            while (about->isVisible()) {
                about->Timer1Timer();
            }
        }
    });
    hurry.start(5);
    form->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->firstPaintDone() && form->timer1().isActive(); }, 5000));
    hurry.stop();
    EXPECT_TRUE(mainHiddenDuringSplash);
    EXPECT_EQ(versionShown, "1V1 - 06.03.2023");
    EXPECT_TRUE(form->isVisible());
    // Waits for the main window's fade-in timer to stop, which must leave its opacity at 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->timer1().isActive(); }, 5000));
    EXPECT_EQ(form->windowOpacity(), 1.0);
    // Later paints do not start the splash again.
    form->repaint();
    QTest::qWait(30);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(form->timer1().isActive());
    form->pendingUpdate().F_Update = true;
}

} // namespace
} // namespace z9k::gui::test
