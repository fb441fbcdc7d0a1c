// The menu bar's commands and the system details window.
#include "MainWindowFixture.h"

#include "base/ProgramInfo.h"
#include "dialogs/F_Info_Pro.h"
#include "dialogs/SystemDetailsWindow.h"
#include "files/ProjectFile.h"
#include "gui/Locale.h"
#include "model/CheckDetails.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <functional>

namespace z9k::gui::test {
namespace {

// Adds lookup and triggering of the menu actions by object name, plus a temporary folder, removed
// with the fixture, for the files the commands read and write.
class MenuTest : public MainWindowTest {
protected:
    QAction* action(const char* name) { return Find<QAction>(form.get(), name); }
    // Runs the command as a click on the menu item does.
    void trigger(const char* name) {
        // A missing action is skipped rather than dereferenced, so the case's own checks fail
        // instead of the test crashing.
        if (QAction* a = action(name)) {
            a->trigger();
        }
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Searches the whole prompter log, not just its last line, since a command may show more than
    // one box.
    bool logged(const std::string& line) const {
        const auto log = prompter.log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    QTemporaryDir dir;
};

TEST_F(MenuTest, MenusHoldTheirCommandsInOrder) {
    struct Menu {
        const char* name;
        const char* title;
        std::vector<QString> items; // "" for a separator
    };
    const Menu menus[] = {
        {"menuFile",
         "&File",
         {"&Open\u2026", "Open &Recent", "&Save", "Save &As\u2026", "",
          "&Export Report as PDF\u2026", "&Print Report\u2026", "Screenshot to &File\u2026", "",
          "&Quit"}},
        {"menuEdit", "&Edit", {"Undo", "Redo"}},
        {"menuCheck",
         "&Check",
         {"&Start Z9K System Check", "System &Details\u2026", "Voltage &Profile\u2026"}},
        {"menuPlan",
         "&Plan",
         {"Cable &Schedule\u2026", "&Worst-Case Conditions\u2026", "Cable &Types\u2026",
          "Si&ze Cables\u2026"}},
        {"menuHelp",
         "&Help",
         {"Online &Help", "User &Manual", "&Language", "Check for &Update\u2026", "",
          "&About Z9K System Check"}},
    };
    const QList<QAction*> bar = form->menuBar()->actions();
    ASSERT_EQ(bar.size(), 5);
    for (int m = 0; m < 5; ++m) {
        const Menu& expected = menus[m];
        SCOPED_TRACE(expected.name);
        QMenu* menu = form->menuBar()->findChild<QMenu*>(expected.name);
        ASSERT_NE(menu, nullptr);
        // Comparing each menu's action with the bar's action at index m checks the order of the
        // menus on the bar.
        EXPECT_EQ(bar[m], menu->menuAction());
        EXPECT_EQ(menu->title(), expected.title);
        std::vector<QString> items;
        for (QAction* a : menu->actions()) {
            items.push_back(a->isSeparator() ? QString() : a->text());
        }
        EXPECT_EQ(items, expected.items);
    }
}

TEST_F(MenuTest, ShortcutsAreSet) {
    struct Case {
        const char* action;
        QKeySequence keys;
    };
    // An empty QKeySequence asserts that the command has no shortcut; Save As uses the platform's
    // standard binding.
    const Case cases[] = {
        {"actionOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actionSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"actionSaveAs", QKeySequence(QKeySequence::SaveAs)},
        {"actionScreenshot", QKeySequence()},
        {"actionQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"actionStartCheck", QKeySequence(Qt::Key_F5)},
        {"actionSystemDetails", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"actionOnlineHelp", QKeySequence(Qt::Key_F1)},
        {"actionCheckForUpdate", QKeySequence()},
        {"actionAbout", QKeySequence()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* a = action(c.action);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcut(), c.keys);
    }
}

TEST_F(MenuTest, KeysReachTheirCommandsInTheWindow) {
    // Key clicks reach window shortcuts only once the window is active, hence the wait before F5
    // and Ctrl+D.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->model() = ExampleBranchTelvar10();
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(control("Label1")->isVisible());
    // The default locale here gives a decimal point, unlike DetailsTest's German.
    EXPECT_EQ(control<QLabel>("Label1")->text(), "I(max) = 1.486 A");

    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(form->detailsWindow(), nullptr);
    EXPECT_TRUE(form->detailsWindow()->isVisible());
}

// The cases run in order and share state: Open loads saved.z9k, Save As writes copy.z9k and makes
// it the current file, and Save then writes to copy.z9k without a dialog.
TEST_F(MenuTest, EveryItemRunsTheHandlerOfItsButton) {
    Z9KModel saved = ExampleBranchTelvar10();
    SaveProjectFile(saved, PathFromUtf8(path("saved.z9k").toStdString()));

    struct Case {
        const char* action;
        std::function<void()> prepare;
        std::function<void()> verify;
    };
    const Case cases[] = {
        {"actionOpen",
         [&] {
             // answers feeds the Load button's question and files feeds its file dialog.
             prompter.answers.push_back(true); // "Load"'s question
             prompter.files.push_back(path("saved.z9k"));
         },
         [&] {
             EXPECT_EQ(form->model().cell(2, 5).laenge, 100.0);
             EXPECT_EQ(form->slotView(2).label_typ->text(), "Telvar 10");
             EXPECT_TRUE(form->caption().contains("saved.z9k"));
         }},
        // Save As… runs the "Save" button's handler: its dialog.
        {"actionSaveAs", [&] { prompter.files.push_back(path("copy.z9k")); },
         [&] {
             Z9KModel copy;
             ASSERT_TRUE(LoadProjectFile(copy, PathFromUtf8(path("copy.z9k").toStdString())));
             EXPECT_EQ(copy.cell(2, 5).laenge, 100.0);
         }},
        // Save writes to that file, now the current one, without a dialog.
        // (A length of a cell off every path: the check below stays as it is.)
        {"actionSave", [&] { form->model().cell(5, 0).laenge = 7.0; },
         [&] {
             Z9KModel copy;
             ASSERT_TRUE(LoadProjectFile(copy, PathFromUtf8(path("copy.z9k").toStdString())));
             EXPECT_EQ(copy.cell(5, 0).laenge, 7.0);
         }},
        {"actionScreenshot", [&] { prompter.files.push_back(path("shot.png")); },
         [&] { EXPECT_EQ(QImage(path("shot.png")).size(), QSize(kClientWidth, kClientHeight)); }},
        {"actionStartCheck", [] {},
         [&] {
             EXPECT_TRUE(control("Label1")->isVisible());
             EXPECT_EQ(form->slotView(2).label_Uin->text(), "U(in,min) = 29.2 V");
         }},
        {"actionSystemDetails", [] {},
         [&] {
             ASSERT_NE(form->detailsWindow(), nullptr);
             EXPECT_TRUE(form->detailsWindow()->isVisible());
         }},
        {"actionOnlineHelp", [] {},
         [&] {
             ASSERT_FALSE(opened.empty());
             EXPECT_EQ(opened.back(), QUrl(ToQString(kHelpUrl)));
         }},
        {"actionCheckForUpdate", [&] { prompter.answers.push_back(false); },
         [&] {
             EXPECT_TRUE(logged("question|Question|Do you want to update the program? This will "
                                "delete the current settings!"));
         }},
        {"actionQuit", [&] { prompter.answers.push_back(false); },
         [&] {
             EXPECT_TRUE(logged("question|Question!|Do you want to exit the program? All settings "
                                "will be lost! "));
             EXPECT_TRUE(form->isVisible()); // No keeps the window
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.prepare();
        trigger(c.action);
        c.verify();
        // Empty queues after each case show the command used every answer and file it was given.
        EXPECT_TRUE(prompter.answers.empty());
        EXPECT_TRUE(prompter.files.empty());
    }
}

TEST_F(MenuTest, AFailingCommandGoesToTheErrorReport) {
    // A folder that does not exist: writing the picture fails inside the handler.
    prompter.files.push_back(path("missing/shot.png"));
    trigger("actionScreenshot");
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
    // The last box shown is the error report, and it names the file that failed.
    EXPECT_TRUE(prompter.shown.back().text.contains("shot.png")) << prompter.log().back();
}

// The about window from the menu: opaque at once, its button shown, no timeline.
TEST_F(MenuTest, AboutClosesOnAClickOrEnter) {
    // The about box already exists before the menu is used; the command shows it modally, so the
    // checks run from a zero-delay timer inside its event loop.
    auto* about = form->findChild<TAboutBox*>();
    ASSERT_NE(about, nullptr);
    const std::function<void()> closers[] = {
        [about] { QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(200, 100)); },
        [about] {
            // Return goes to the focused widget, the box's button if it has focus, or else to the
            // box itself.
            QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, Qt::Key_Return);
        },
    };
    for (const auto& close : closers) {
        bool seen = false;
        QTimer::singleShot(0, about, [&] {
            seen = true;
            EXPECT_TRUE(about->isVisible());
            EXPECT_TRUE(about->aboutOnly());
            EXPECT_FALSE(about->timer1().isActive());
            EXPECT_EQ(about->windowOpacity(), 1.0);
            EXPECT_TRUE(Find<QWidget>(about, "OKButton")->isVisible());
            EXPECT_EQ(Find<QLabel>(about, "Label_Version")->text(), ToQString(kVersionText));
            close();
            // Anything left open would block the test: close it the hard way.
            QTimer::singleShot(500, about, [about] { about->reject(); });
        });
        trigger("actionAbout");
        EXPECT_TRUE(seen);
        EXPECT_FALSE(about->isVisible());
        EXPECT_EQ(about->result(), QDialog::Accepted);
        // aboutOnly is set only while the box is shown from the menu and is cleared once it
        // closes.
        EXPECT_FALSE(about->aboutOnly());
    }
}

class DetailsTest : public MenuTest {
protected:
    void SetUp() override {
        // The German locale is set before the fixture builds the window, so every figure in the
        // details shows a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        MenuTest::SetUp();
    }
    SystemDetailsWindow* openDetails() {
        trigger("actionSystemDetails");
        return form->detailsWindow();
    }
    void check(const Z9KModel& network) {
        form->model() = network;
        trigger("actionStartCheck");
        // Keeps the exact check's results of the same model to compare with the shown figures.
        exact = RunExactCheck(form->model());
    }
    // Every text of a table, its header included.
    static QStringList texts(const QTableWidget* t) {
        QStringList out;
        for (int c = 0; c < t->columnCount(); ++c) {
            out << t->horizontalHeaderItem(c)->text();
        }
        for (int r = 0; r < t->rowCount(); ++r) {
            for (int c = 0; c < t->columnCount(); ++c) {
                out << (t->item(r, c) ? t->item(r, c)->text() : QString());
            }
        }
        return out;
    }
    static QStringList row(const QTableWidget* t, int r) {
        QStringList out;
        for (int c = 0; c < t->columnCount(); ++c) {
            out << t->item(r, c)->text();
        }
        return out;
    }
    // Formats a value with the given decimals and a comma separator, as the window does.
    static QString comma(double value, int decimals) {
        return QString::fromStdString(FormatFixed(value, decimals, ","));
    }

    ExactResult exact;
};

TEST_F(DetailsTest, ShowsTheFiguresOfTheCheckAndDropsThemWhenTheResultsHide) {
    SystemDetailsWindow* details = openDetails();
    ASSERT_NE(details, nullptr);
    // Opened before any check, the window shows empty tables and asks for a check.
    EXPECT_EQ(details->table(SystemDetailsWindow::Slots)->rowCount(), 0);
    EXPECT_EQ(Find<QLabel>(details, "DetailsStatus")->text(),
              "Start the system check to see its figures.");

    check(ExampleBranchTelvar10());
    ASSERT_TRUE(control("Label1")->isVisible());
    EXPECT_EQ(control<QLabel>("Label1")->text(), "I(max) = 1,486 A");
    const QTableWidget* summary = details->table(SystemDetailsWindow::Summary);
    const QTableWidget* slots = details->table(SystemDetailsWindow::Slots);
    const QTableWidget* runs = details->table(SystemDetailsWindow::CableRuns);
    EXPECT_TRUE(texts(summary).contains("1,486"));
    EXPECT_TRUE(texts(summary).contains(comma(exact.imax, 3)));
    ASSERT_EQ(slots->rowCount(), 2);
    // Only occupied slots get a row: row 0 is slot 0, shown as "1", and row 1 is slot index 2,
    // compared with exact.slots[2]; the margin is the exact voltage minus 32.0.
    EXPECT_EQ(
        row(slots, 0).mid(0, 8),
        (QStringList{"1", "Telvar 10", "0,0", "23,0", "32,9", comma(exact.slots[0].voltage, 3),
                     comma(exact.slots[0].voltage - 32.0, 3), "within limit"}));
    EXPECT_EQ(row(slots, 1).mid(4, 6), (QStringList{"29,2", comma(exact.slots[2].voltage, 3),
                                                    comma(exact.slots[2].voltage - 32.0, 3),
                                                    "out of limit", "out of limit", ""}));
    // The "out of limit" verdict in column 7 is drawn in red.
    EXPECT_EQ(slots->item(1, 7)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(runs->rowCount(), 15);
    // Run rows count row and column from 1; the first run is a 100 m straight line.
    EXPECT_EQ(row(runs, 0).mid(0, 4), (QStringList{"1", "1", "Straight Line", "100,00"}));
    const QString headroom = Find<QLabel>(details, "DetailsHeadroom")->text();
    EXPECT_TRUE(headroom.contains(ToQString(HeadroomText(exact.headroom, ","))))
        << headroom.toStdString();

    // Any change hides the results, here and there: no stale figure stays.
    QTest::mouseClick(control<QRadioButton>("RadioButton1"), Qt::LeftButton);
    ASSERT_FALSE(control("Label1")->isVisible());
    EXPECT_TRUE(Find<QLabel>(details, "DetailsStatus")->text().startsWith("No results"));
    EXPECT_TRUE(Find<QLabel>(details, "DetailsHeadroom")->text().isEmpty());
    for (const auto which : {SystemDetailsWindow::Summary, SystemDetailsWindow::Slots,
                             SystemDetailsWindow::CableRuns}) {
        EXPECT_EQ(details->table(which)->rowCount(), 0);
        EXPECT_EQ(details->copyText(which), "\n");
    }

    // The check again, then undo: hidden again.
    trigger("actionStartCheck");
    EXPECT_EQ(slots->rowCount(), 2);
    // Undoing the last edit changes the network as well, so the rerun figures hide again.
    form->undoStack().undo();
    EXPECT_EQ(slots->rowCount(), 0);
}

// In a window as small as its place beside the main window on 1024 x 768, the overview and
// the slots still show every row and their whole heads: the window scrolls, not the tables.
TEST_F(DetailsTest, SmallWindowShowsEveryRowAndWholeHeadsOfItsUpperTables) {
    check(ExampleBranchTelvar10());
    SystemDetailsWindow* details = openDetails();
    ASSERT_NE(details, nullptr);
    // 311 x 160 is the window's small size: each table's rows must fit its viewport, with no
    // horizontal scroll bar and no header text cut.
    details->resize(311, 160);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    QCoreApplication::processEvents();
    for (const auto which : {SystemDetailsWindow::Summary, SystemDetailsWindow::Slots}) {
        SCOPED_TRACE(int(which));
        const QTableWidget* t = details->table(which);
        ASSERT_GT(t->rowCount(), 0);
        int rows = 0;
        for (int row = 0; row < t->rowCount(); ++row) {
            rows += t->rowHeight(row);
        }
        EXPECT_GE(t->viewport()->height(), rows);
        EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
        EXPECT_GE(t->viewport()->width(), t->horizontalHeader()->length());
        for (int c = 0; c < t->columnCount(); ++c) {
            const QString head = t->horizontalHeaderItem(c)->text();
            EXPECT_GE(t->horizontalHeader()->sectionSize(c),
                      t->horizontalHeader()->fontMetrics().horizontalAdvance(head))
                << head.toStdString();
        }
    }
}

TEST_F(DetailsTest, OpenedAfterTheCheckShowsItsFigures) {
    check(ExampleBranchTelvar10());
    SystemDetailsWindow* details = openDetails();
    EXPECT_TRUE(texts(details->table(SystemDetailsWindow::Slots)).contains("29,2"));
    // Closed and opened again, it is the same window with the same figures.
    details->close();
    // Reopening returns the same window object, which still holds the last figures.
    EXPECT_EQ(openDetails(), details);
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(texts(details->table(SystemDetailsWindow::Slots)).contains("29,2"));
}

TEST_F(DetailsTest, MarksWhereTheVerdictsDiffer) {
    SystemDetailsWindow* details = openDetails();
    // In this network the shown and exact verdicts disagree for one slot: its row gets "yes" in
    // column 9, a different background and an explaining tooltip.
    check(ExampleBlackButExactlyLow());
    const QTableWidget* slots = details->table(SystemDetailsWindow::Slots);
    ASSERT_EQ(slots->rowCount(), 2);
    const QTableWidgetItem* differs = slots->item(1, 9);
    EXPECT_EQ(slots->item(1, 0)->text(), "4"); // slot index 3, the fourth
    EXPECT_EQ(differs->text(), "yes");
    const QColor background = slots->item(1, 4)->background().color();
    EXPECT_NE(background, slots->item(0, 4)->background().color());
    EXPECT_EQ(slots->item(0, 9)->text(), "");
    EXPECT_FALSE(slots->item(1, 4)->toolTip().isEmpty());
}

TEST_F(DetailsTest, ANetworkThatDoesNotSettleSaysSo) {
    SystemDetailsWindow* details = openDetails();
    Z9KModel beyond;
    beyond.cell(0, 0).laenge = 100;
    // One slot row stays, with columns 4 to 8 empty, while the status and headroom labels say why.
    PlaceTestSpeaker(beyond, 0, 85); // neither the passes settle nor an operating point exists
    check(beyond);
    ASSERT_FALSE(control("Label1")->isVisible());
    EXPECT_TRUE(logged("warning|Warning!|The Z9K system shown could become unstable!"));
    EXPECT_TRUE(Find<QLabel>(details, "DetailsStatus")->text().contains("do not settle"));
    EXPECT_TRUE(Find<QLabel>(details, "DetailsHeadroom")->text().startsWith("No operating point"));
    const QTableWidget* slots = details->table(SystemDetailsWindow::Slots);
    ASSERT_EQ(slots->rowCount(), 1);
    for (const int c : {4, 5, 6, 7, 8}) {
        EXPECT_EQ(slots->item(0, c)->text(), "") << c; // no voltage, no verdict to show
    }
}

TEST_F(DetailsTest, CtrlCCopiesTheTableAsTabSeparatedText) {
    check(ExampleBranchTelvar10());
    SystemDetailsWindow* details = openDetails();
    details->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(details));
    QTableWidget* slots = details->table(SystemDetailsWindow::Slots);
    slots->setFocus();
    const CheckDetails& shown = form->checkResult()->details;
    // The expected text is built from the check's own details with the same "," separator the
    // window uses.
    const TextTable table = SlotTable(shown, ",");

    QApplication::clipboard()->clear();
    // With no selection, Ctrl+C copies the whole table, header first, as tab-separated text.
    QTest::keyClick(slots, Qt::Key_C, Qt::ControlModifier);
    const QString all = QApplication::clipboard()->text();
    EXPECT_EQ(all, ToQString(TabSeparated(table)));
    EXPECT_TRUE(all.startsWith("Slot\tSpeaker\tGain (dB)\t"));
    EXPECT_TRUE(all.contains("\t29,2\t"));

    // A selected row: the header and that row only.
    slots->selectRow(1);
    QApplication::clipboard()->clear();
    QTest::keyClick(slots, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              ToQString(TabSeparated(TextTable{table.header, {table.rows[1]}})));

    QTableWidget* runs = details->table(SystemDetailsWindow::CableRuns);
    runs->setFocus();
    QTest::keyClick(runs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Row\tColumn\tKind\t"));
    // 16 newlines are the header line plus the 15 runs, each line ending in a newline.
    EXPECT_EQ(QApplication::clipboard()->text().count('\n'), 16);
}

} // namespace
} // namespace z9k::gui::test
