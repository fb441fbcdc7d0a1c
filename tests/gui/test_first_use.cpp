// What a new user meets first: where the windows go on the screen, the splash before the
// main window, the questions that would discard work, the way Tab takes through the
// window, and rows, columns and slots counted alike in every text.
#include "DialogTestSupport.h"
#include "MainWindowFixture.h"

#include "dialogs/F_Info_Pro.h"
#include "dialogs/SystemDetailsWindow.h"
#include "gui/GridCursor.h"
#include "gui/WindowPlacement.h"
#include "model/CheckDetails.h"
#include "model/Examples.h"

#include <QAction>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>

namespace z9k::gui::test {
namespace {

// The main window's frame under a window manager with a 1-pixel border and a 24-pixel
// title bar: the client area, a 22-pixel menu bar and the frame.
const QSize kFramed(714 + 2, 661 + 22 + 24 + 1);

TEST(CentredFramePosition, CentresOnTheAreaAndKeepsTheTitleBarOnIt) {
    struct Case {
        const char* name;
        QRect available;
        QSize frame;
        QPoint expected;
    };
    const Case cases[] = {
        // (1366 - 716) / 2 = 325, (768 - 708) / 2 = 30
        {"1366 x 768", {0, 0, 1366, 768}, kFramed, {325, 30}},
        {"1280 x 1024", {0, 0, 1280, 1024}, kFramed, {282, 158}},
        {"a panel at the top", {0, 32, 1920, 1048}, kFramed, {602, 32 + 170}},
        {"the second screen", {1920, 0, 1280, 1024}, kFramed, {1920 + 282, 158}},
        // Higher than the area: the top stays on it, the bottom goes off.
        {"1024 x 600", {0, 0, 1024, 600}, kFramed, {154, 0}},
        {"smaller both ways", {0, 24, 640, 480}, kFramed, {0, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredFramePosition(c.available, c.frame), c.expected);
    }
}

// The main window stays where it is while a column fits beside it, and goes to the
// screen's left edge only where that alone makes the room.
TEST(ColumnFrame, TheMainWindowMovesOnlyWhereThatAloneMakesRoom) {
    struct Case {
        const char* name;
        QRect available;
        QRect main;
        QPoint expected;
    };
    const Case cases[] = {
        {"1366 x 768, centred: 325 px either side", {0, 0, 1366, 768}, {325, 30, 716, 708},
         {325, 30}},
        {"1024 x 768, centred: 154 px either side", {0, 0, 1024, 768}, {154, 30, 716, 708},
         {0, 30}},
        {"1024 x 768, at the right edge already", {0, 0, 1024, 768}, {308, 30, 716, 708},
         {308, 30}},
        {"1024 x 768, one pixel short at the edge", {0, 0, 1015, 768}, {149, 30, 716, 708},
         {149, 30}},
        {"800 x 600: no room anywhere", {0, 0, 800, 600}, {42, 0, 716, 708}, {42, 0}},
        {"the second screen", {1366, 0, 1024, 768}, {1520, 30, 716, 708}, {1366, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect moved = MainFrameBesideColumn(c.available, c.main, kColumnMinimumWidth);
        EXPECT_EQ(moved.topLeft(), c.expected);
        EXPECT_EQ(moved.size(), c.main.size());
        if (moved != c.main) {
            const QRect slot = ColumnFrame(c.available, moved, {}, 0, kColumnSlots, {620, 680},
                                           kColumnMinimumWidth);
            EXPECT_FALSE(slot.intersects(moved));
            EXPECT_TRUE(c.available.contains(slot));
        }
    }
}

// Room on both sides: the Plan menu's windows in three slots on the right, the Check menu's
// in two on the left; room on one side only: all five in one column there.
TEST(ColumnFrame, TwoColumnsWhereBothSidesHaveRoom) {
    const QSize wanted(620, 680);
    const ColumnSlot all[] = {kScheduleSlot, kSizingSlot, kDetailsSlot, kProfileSlot,
                              kCableTypesSlot};
    struct Case {
        const char* name;
        QRect available;
        QRect main;
        QRect schedule;
        QRect details;
        QRect cableTypes;
    };
    const Case cases[] = {
        // 325 px either side: 768 / 3 = 256 high on the right, 768 / 2 = 384 on the left.
        {"1366 x 768, centred",
         {0, 0, 1366, 768},
         {325, 30, 716, 708},
         {1041, 0, 325, 256},
         {0, 0, 325, 384},
         {1041, 512, 325, 256}},
        // The main window at the left edge: one column of five on the right, 768 / 5 = 153.
        {"1024 x 768, main at the left edge",
         {0, 0, 1024, 768},
         {0, 30, 716, 708},
         {716, 0, 308, 153},
         {716, 306, 308, 153},
         {716, 612, 308, 153}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect grid(c.main.left() + 109, c.main.top() + 158, 450, 480);
        const auto frame = [&](ColumnSlot slot) {
            return SlotFrame(c.available, c.main, grid, slot, wanted, kColumnMinimumWidth);
        };
        EXPECT_EQ(frame(kScheduleSlot), c.schedule);
        EXPECT_EQ(frame(kDetailsSlot), c.details);
        EXPECT_EQ(frame(kCableTypesSlot), c.cableTypes);
        for (ColumnSlot slot : all) {
            SCOPED_TRACE(int(slot));
            EXPECT_TRUE(c.available.contains(frame(slot)));
            EXPECT_FALSE(frame(slot).intersects(c.main));
            for (ColumnSlot other : all) {
                if (other != slot) {
                    EXPECT_FALSE(frame(slot).intersects(frame(other))) << int(other);
                }
            }
        }
    }
}

// The column beside the main window: the side with more room, a quarter of the height per
// window, over the main window's end beyond the grid only where the side is too narrow.
TEST(ColumnFrame, BesideTheMainWindowOneSlotEachNeverOverTheGrid) {
    const QSize wanted(636, 718);
    struct Case {
        const char* name;
        QRect available;
        QRect main;
        QRect slot0;
        QRect slot3;
        bool mainClear; // the column leaves the whole main window free
    };
    const Case cases[] = {
        // (1366 - 716) / 2 = 325 on either side: the right one, 768 / 4 = 192 high each.
        {"1366 x 768, centred",
         {0, 0, 1366, 768},
         {325, 30, 716, 708},
         {1041, 0, 325, 192},
         {1041, 576, 325, 192},
         true},
        // A taskbar of 40 px: 728 / 4 = 182.
        {"1366 x 728, centred",
         {0, 0, 1366, 728},
         {325, 10, 716, 708},
         {1041, 0, 325, 182},
         {1041, 546, 325, 182},
         true},
        {"1366 x 768, main at the left edge",
         {0, 0, 1366, 768},
         {0, 30, 716, 708},
         {716, 0, 636, 192},
         {716, 576, 636, 192},
         true},
        {"1366 x 768, main at the right edge",
         {0, 0, 1366, 768},
         {650, 30, 716, 708},
         {14, 0, 636, 192},
         {14, 576, 636, 192},
         true},
        // 154 px beside it: over the loudspeakers right of the grid (it ends at 712).
        {"1024 x 768, centred",
         {0, 0, 1024, 768},
         {154, 30, 716, 708},
         {713, 0, 311, 192},
         {713, 576, 311, 192},
         false},
        // 250 px left, 58 right: over the main window's left end up to the grid (at 359).
        {"1024 x 768, main right of centre",
         {0, 0, 1024, 768},
         {250, 30, 716, 708},
         {0, 0, 320, 192},
         {0, 576, 320, 192},
         false},
        // 1056 / 4 = 264 high each.
        {"1920 x 1080 from y 24",
         {0, 24, 1920, 1056},
         {602, 200, 716, 708},
         {1318, 24, 602, 264},
         {1318, 24 + 792, 602, 264},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect grid(c.main.left() + 109, c.main.top() + 158, 450, 480);
        EXPECT_EQ(ColumnFrame(c.available, c.main, grid, 0, 4, wanted, 320), c.slot0);
        EXPECT_EQ(ColumnFrame(c.available, c.main, grid, 3, 4, wanted, 320), c.slot3);
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(slot);
            const QRect frame = ColumnFrame(c.available, c.main, grid, slot, 4, wanted, 320);
            EXPECT_TRUE(c.available.contains(frame));
            EXPECT_FALSE(frame.intersects(grid));
            EXPECT_GE(frame.width(), 300);
            if (c.mainClear) {
                EXPECT_FALSE(frame.intersects(c.main));
            }
            for (int other = 0; other < slot; ++other) {
                EXPECT_FALSE(frame.intersects(
                    ColumnFrame(c.available, c.main, grid, other, 4, wanted, 320)));
            }
        }
    }
    // 400 x 400 (800 x 800 at the scale factor 2) with the grid reaching past the area's
    // edge: the window keeps its minimum width at the edge rather than vanishing.
    EXPECT_EQ(
        ColumnFrame({0, 0, 400, 400}, {0, 0, 714, 700}, {108, 111, 450, 480}, 1, 4, wanted, 320),
        QRect(80, 100, 320, 100));
    // A window lower than its share keeps its own height.
    EXPECT_EQ(ColumnFrame({0, 0, 1366, 1600}, {325, 30, 716, 708}, {}, 2, 4, {300, 200}, 320),
              QRect(1041, 800, 300, 200));
}

class FirstUseTest : public MainWindowTest {
protected:
    QRect gridOnScreen() const {
        return {form->clientArea()->mapToGlobal(QPoint(108, 111)), QSize(450, 480)};
    }
};

// The offscreen screen is 800 x 600: the window (714 wide and higher than 600) is centred
// across and starts at the top.
TEST(MainWindowPlace, CentredAtItsFinalSize) {
    ScriptedPrompter prompter;
    TForm1::Options options;
    options.splash = false;
    auto form = CreateWindows(prompter, options);
    form->showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect area = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(form->width(), 714); // its final size, not the 640 x 480 of a new window
    EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 1)
        << "left " << frame.left() << ", width " << frame.width() << " on " << area.width();
    if (frame.height() <= area.height()) {
        EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 1);
    } else {
        EXPECT_EQ(frame.top(), area.top());
    }
    form->pendingUpdate().F_Update = true;
}

TEST_F(FirstUseTest, DetailsWindowNeverCoversTheGridAndStaysWhereMoved) {
    form->findChild<QAction*>("actionSystemDetails")->trigger();
    SystemDetailsWindow* details = form->detailsWindow();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    EXPECT_FALSE(details->frameGeometry().intersects(gridOnScreen()))
        << "details at " << details->x() << "," << details->y() << " " << details->width() << " x "
        << details->height();

    // Moved by the user, closed and opened again: where it was put.
    details->move(20, 30);
    details->close();
    form->findChild<QAction*>("actionSystemDetails")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    EXPECT_EQ(details->pos(), QPoint(20, 30));
}

TEST_F(FirstUseTest, DetailsBeforeAnyCheckSayHowToGetThem) {
    form->findChild<QAction*>("actionSystemDetails")->trigger();
    SystemDetailsWindow* details = form->detailsWindow();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    const auto visibleTables = [details] {
        int n = 0;
        for (const auto* t : details->findChildren<QTableWidget*>()) {
            n += t->isVisible() ? 1 : 0;
        }
        return n;
    };
    const auto visibleLabels = [details] {
        QStringList texts;
        for (const auto* l : details->findChildren<QLabel*>()) {
            if (l->isVisible() && !l->text().isEmpty()) {
                texts << l->text();
            }
        }
        return texts;
    };
    EXPECT_EQ(visibleLabels(), QStringList{"Start the system check to see its figures."});
    EXPECT_EQ(visibleTables(), 0);

    form->model() = ExampleBranchTelvar10();
    form->startCheck();
    EXPECT_EQ(visibleTables(), 3);
    // After a change the tables stay, empty, and say why.
    form->HideResults();
    EXPECT_EQ(visibleTables(), 3);
    EXPECT_TRUE(Find<QLabel>(details, "DetailsStatus")->text().startsWith("No results"));
}

// The three questions that would discard the network, with changes unsaved.
TEST(DiscardQuestion, SaveIsTheDefaultAndTheAddedLineIsOneLine) {
    const QString line = QStringLiteral("The network has changes that are not saved.");
    const std::pair<const char*, const char*> questions[] = {
        {"Question!", "Do you want to exit the program? All settings will be lost! "},
        {"Question", "Do you want to load the data? This will delete the current data!"},
        {"Question", "Do you want to delete all data?"},
    };
    for (const auto& [title, text] : questions) {
        SCOPED_TRACE(text);
        const auto box = MakeQuestionWithSave(nullptr, QString::fromLatin1(title),
                                              QString::fromLatin1(text), line);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_EQ(box->text(), QString::fromLatin1(text));
        EXPECT_EQ(box->informativeText(), line);
        ASSERT_NE(box->button(QMessageBox::Yes), nullptr);
        ASSERT_NE(box->button(QMessageBox::No), nullptr);
        ASSERT_NE(box->button(QMessageBox::Save), nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Save));

        const auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        ASSERT_NE(label, nullptr);
        // Room for the whole sentence on one line: nothing to break.
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(line));

        QTest::keyClick(box.get(), Qt::Key_Return);
        EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Save));
    }
}

// Records whether a window was shown before another.
class ShowOrder : public QObject {
public:
    ShowOrder(QWidget& first, QWidget& second) : m_first(&first), m_second(&second) {
        first.installEventFilter(this);
        second.installEventFilter(this);
    }
    bool secondBeforeFirst = false;
    bool firstSeen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (watched == m_first) {
                firstSeen = true;
            } else if (watched == m_second && !firstSeen) {
                secondBeforeFirst = true;
            }
        }
        return false;
    }

private:
    QObject* m_first;
    QObject* m_second;
};

TEST(Splash, TheMainWindowIsNotOnTheScreenBeforeTheSplash) {
    ScriptedPrompter prompter;
    auto form = CreateWindows(prompter, {});
    auto* about = form->findChild<TAboutBox*>();
    ASSERT_NE(about, nullptr);
    ShowOrder order(*about, *form);
    QTimer hurry;
    QObject::connect(&hurry, &QTimer::timeout, [&] {
        while (about->isVisible()) {
            about->Timer1Timer();
        }
    });
    hurry.start(5);
    form->showAtStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }, 5000));
    hurry.stop();
    EXPECT_TRUE(order.firstSeen) << "no splash";
    EXPECT_FALSE(order.secondBeforeFirst) << "the main window was shown before the splash";
    EXPECT_TRUE(form->timer1().isActive()); // fading in
    form->pendingUpdate().F_Update = true;
}

TEST_F(FirstUseTest, TabReachesTheGridRightAfterTheStartButtonAndTheSelectedContentType) {
    ASSERT_TRUE(ShowActive(*form));
    control("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->gridCursor()) << FocusName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "Button2");

    // From the last button on, round to the selected content type, then the start button.
    for (const char* selected : {"RadioButton3", "RadioButton2"}) {
        SCOPED_TRACE(selected);
        if (QString::fromLatin1(selected) == "RadioButton2") {
            QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(5, 8));
        }
        control("Button6")->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < 10 && !FocusName().startsWith("RadioButton"); ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(FocusName(), selected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(FocusName(), "Button1");
    }
}

// Cell index 21 is the third row from the top, the fourth column from the left, and
// every text a person reads says so.
TEST_F(FirstUseTest, RowsColumnsAndSlotsAreCountedFromOneEverywhere) {
    form->Image1DragDrop(21, Leitung_Vertikal);
    EXPECT_EQ(form->undoStack().undoText(), "Place Vertical Line at row 3, column 4");
    EXPECT_TRUE(form->cellView(21).ICON->accessibleName().startsWith("Row 3, column 4:"))
        << form->cellView(21).ICON->accessibleName().toStdString();
    EXPECT_EQ(CellName(21), "cell (row 3, column 4)");
    EXPECT_EQ(SlotName(2), "loudspeaker slot 3");
    EXPECT_TRUE(form->slotView(2).picture->accessibleName().startsWith("Slot 3:"));

    // The details of the branch network: slot 0 is the first, the trunk's first cell
    // row 1, column 1.
    Z9KModel network = ExampleBranchTelvar10();
    const CheckResult result = RunSystemCheck(network);
    const ExactResult exact = RunExactCheck(network);
    const CheckDetails details = DescribeCheck(network, result, exact);
    const TextTable slots = SlotTable(details, ".");
    ASSERT_FALSE(slots.rows.empty());
    EXPECT_EQ(slots.rows[0][0], "1");
    const TextTable runs = CableRunTable(details, ".");
    ASSERT_FALSE(runs.rows.empty());
    EXPECT_EQ(runs.rows[0][0], "1");
    EXPECT_EQ(runs.rows[0][1], "1");
}

} // namespace
} // namespace z9k::gui::test
