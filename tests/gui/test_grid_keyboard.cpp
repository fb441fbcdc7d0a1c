// The grid from the keyboard: the cursor, keys 1 to 6 and Delete, Enter on a cell and on
// a slot, and the names screen readers give the cells and slots.
#include "GridEditingFixture.h"

#include "gui/GridCursor.h"

#include <QUndoStack>

namespace z9k::gui::test {
namespace {

class GridKeyboardTest : public GridEditingTest {
protected:
    void SetUp() override {
        GridEditingTest::SetUp();
        ASSERT_TRUE(ShowActive(*form));
    }
    GridCursor* cursor() { return form->gridCursor(); }
    // Tab from the first control until the grid has the focus.
    void tabToGrid() {
        ASSERT_TRUE(ShowActive(*form));
        control("Button1")->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < 40 && QApplication::focusWidget() != cursor(); ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), cursor()) << "Tab does not reach the grid";
    }
    void key(Qt::Key k, int times = 1) {
        for (int n = 0; n < times; ++n) {
            QTest::keyClick(QApplication::focusWidget(), k);
        }
    }
    void moveTo(int row, int column) {
        key(cursor()->row() < row ? Qt::Key_Down : Qt::Key_Up, std::abs(cursor()->row() - row));
        key(cursor()->column() < column ? Qt::Key_Right : Qt::Key_Left,
            std::abs(cursor()->column() - column));
        ASSERT_EQ(cursor()->row(), row);
        ASSERT_EQ(cursor()->column(), column);
    }
    // Enter on the cursor opens a dialog; `inside` works it from the keyboard.
    void enterInto(const std::function<void(QDialog&)>& inside) {
        openInto([this] { key(Qt::Key_Return); }, inside);
        // The grid has the focus again once the window is active again (the offscreen
        // platform does not give the activation back by itself).
        ASSERT_TRUE(ShowActive(*form));
        EXPECT_EQ(QApplication::focusWidget(), cursor());
    }
    // In the cable data dialog: the length, then Tab on to "Save Cable Data" and Enter.
    void typeLengthByKeys(const QString& metres) {
        enterInto([&](QDialog& d) {
            ASSERT_NE(qobject_cast<TForm2*>(&d), nullptr);
            Type(&d, "<Tab><Tab><Tab><Tab>" + metres);
            for (int n = 0; n < 12 && FocusName() != "Button1"; ++n) {
                Type(&d, "<Tab>");
            }
            ASSERT_EQ(FocusName(), "Button1");
            Type(&d, "<Enter>");
        });
    }
};

TEST_F(GridKeyboardTest, BranchNetworkDrawnAndCheckedWithoutTheMouse) {
    tabToGrid();
    EXPECT_EQ(cursor()->row(), 0);
    EXPECT_EQ(cursor()->column(), 0);
    moveTo(0, 4);
    key(Qt::Key_2); // junction
    moveTo(1, 4);
    key(Qt::Key_6); // vertical line
    moveTo(2, 4);
    key(Qt::Key_5); // bend
    for (int column = 5; column <= 8; ++column) {
        moveTo(2, column);
        key(Qt::Key_1); // straight line
    }
    moveTo(0, 0);
    typeLengthByKeys(QStringLiteral("100"));
    moveTo(2, 5);
    typeLengthByKeys(QStringLiteral("100"));
    for (int row : {0, 2}) {
        moveTo(row, 8);
        key(Qt::Key_Right); // past column 8: the slot
        ASSERT_TRUE(cursor()->onSlot());
        enterInto([](QDialog& d) {
            ASSERT_NE(qobject_cast<TForm3*>(&d), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // Telvar 10
            Type(&d, "<Tab>");
            ASSERT_EQ(FocusName(), "Button1");
            Type(&d, "<Enter>");
        });
    }
    EXPECT_EQ(form->slotView(0).label_typ->text(), "Telvar 10");
    EXPECT_EQ(form->slotView(2).label_typ->text(), "Telvar 10");

    // "Start Z9K System Check" by Tab and Space.
    for (int n = 0; n < 60 && FocusName() != "Button1"; ++n) {
        key(Qt::Key_Tab);
    }
    ASSERT_EQ(FocusName(), "Button1");
    key(Qt::Key_Space);
    EXPECT_EQ(control<QLabel>("Label1")->text(), "I(max) = 1.486 A");
    EXPECT_EQ(form->slotView(0).label_Uin->text(), "U(in,min) = 32.9 V");
    EXPECT_EQ(form->slotView(2).label_Uin->text(), "U(in,min) = 29.2 V");
    EXPECT_TRUE(prompter.shown.empty()) << prompter.log().front();
}

TEST_F(GridKeyboardTest, RowZeroTakesOnlyLinesAndJunctions) {
    int refused = 0;
    TForm1::Options options;
    options.splash = false;
    options.beep = [&] { ++refused; };
    form->pendingUpdate().F_Update = true;
    form = CreateWindows(prompter, options);
    ASSERT_TRUE(ShowActive(*form));
    tabToGrid();
    moveTo(0, 3);
    const Z9KModel start = form->model();
    struct Key {
        Qt::Key key;
        bool taken;
    };
    const Key keys[] = {{Qt::Key_3, false}, {Qt::Key_4, false},      {Qt::Key_5, false},
                        {Qt::Key_6, false}, {Qt::Key_Delete, false}, {Qt::Key_2, true},
                        {Qt::Key_1, true}};
    for (const Key& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        const Z9KModel before = form->model();
        const int refusedBefore = refused;
        key(k.key);
        EXPECT_EQ(refused, refusedBefore + (k.taken ? 0 : 1));
        if (!k.taken) {
            EXPECT_EQ(form->model(), before);
        }
    }
    EXPECT_EQ(form->model().LeitungsNetz[3].typ, Leitung_Horizontal);
    EXPECT_EQ(form->undoStack().count(), 2); // the junction and the line again
    // Row 1 takes every kind; Delete empties the cell. A slot takes no kind.
    moveTo(1, 3);
    key(Qt::Key_5);
    EXPECT_EQ(form->model().LeitungsNetz[12].typ, Knick_Rechts);
    key(Qt::Key_Delete);
    EXPECT_EQ(form->model().LeitungsNetz[12].typ, Leer);
    moveTo(1, 9);
    const int refusedBefore = refused;
    key(Qt::Key_1);
    EXPECT_EQ(refused, refusedBefore + 1);
    EXPECT_EQ(form->model().LautsprecherListe, start.LautsprecherListe);
}

TEST_F(GridKeyboardTest, CursorStaysOnTheGridAndIsDrawnWhileFocused) {
    tabToGrid();
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_EQ(cursor()->row(), 0);
    EXPECT_EQ(cursor()->column(), 0);
    key(Qt::Key_Right, 20);
    key(Qt::Key_Down, 20);
    EXPECT_EQ(cursor()->row(), 5);
    EXPECT_EQ(cursor()->column(), 9);
    EXPECT_TRUE(cursor()->onSlot());

    moveTo(1, 2);
    EXPECT_EQ(cursor()->geometry(), QRect(208, 191, 50, 80));
    EXPECT_EQ(cursor()->geometry(), form->cellView(CellIndex(1, 2)).ICON->geometry());
    moveTo(3, 9);
    EXPECT_EQ(cursor()->geometry(), QRect(558, 351, 714 - 558, 80));
    moveTo(1, 2);
    const QImage focused = form->clientArea()->grab().toImage();
    const QPoint edge = cursor()->geometry().topLeft() + QPoint(1, 40);
    control("Button1")->setFocus();
    const QImage unfocused = form->clientArea()->grab().toImage();
    // The frame is drawn only while the cursor has the focus (how it stands out on every
    // tile is the focus marks' test).
    EXPECT_NE(focused.pixelColor(edge), unfocused.pixelColor(edge));
}

TEST_F(GridKeyboardTest, AccessibleNames) {
    typeLength(CellIndex(0, 5), QStringLiteral("100"));
    drop(CellIndex(1, 5), 5);
    chooseSpeaker(2, "RadioGroup1_1");
    form->model().LautsprecherListe[2].gain = -3.0;
    form->ShowSpeaker(2);
    EXPECT_EQ(form->cellView(CellIndex(0, 5)).ICON->accessibleName(),
              "Row 1, column 6: straight line, 100 m");
    EXPECT_EQ(form->cellView(CellIndex(1, 5)).ICON->accessibleName(),
              "Row 2, column 6: vertical line");
    EXPECT_EQ(form->cellView(CellIndex(2, 0)).ICON->accessibleName(),
              "Row 3, column 1: empty cell");
    EXPECT_EQ(form->slotView(0).picture->accessibleName(), "Slot 1: Without a Speaker");
    EXPECT_EQ(form->slotView(2).picture->accessibleName(),
              QStringLiteral("Slot 3: Telvar 10, \u22123.0 dB"));
    // The grid says what lies under its cursor.
    tabToGrid();
    moveTo(0, 5);
    EXPECT_EQ(cursor()->accessibleName(), "Row 1, column 6: straight line, 100 m");
    moveTo(2, 9);
    EXPECT_EQ(cursor()->accessibleName(), QStringLiteral("Slot 3: Telvar 10, \u22123.0 dB"));
}

} // namespace
} // namespace z9k::gui::test
