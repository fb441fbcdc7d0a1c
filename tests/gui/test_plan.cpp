// The Plan menu: the cable schedule with its live figures and its edits as undo steps, the
// worst-case conditions dialog, and the user's cable types window.
#include "MainWindowFixture.h"
#include "TempDir.h"
#include "app/CheckResults.h"
#include "app/WorstCaseStatus.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/CableTypesWindow.h"
#include "dialogs/ConditionsDialog.h"
#include "dialogs/SizeCablesWindow.h"
#include "dialogs/SystemDetailsWindow.h"
#include "dialogs/VoltageProfileWindow.h"
#include "files/CableTypesFile.h"
#include "gui/WindowPlacement.h"
#include "language/Language.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "plan/CableSchedule.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <fstream>

namespace z9k::gui::test {
namespace {

using z9k::test::TempDir;

// The display name of one built-in catalogue type; the tests compare table cells and combo items
// with it exactly, superscript two included.
const QString kIec2_1_5 = QStringLiteral("IEC 60228 class 2, 1.5 mm\u00B2");

// Helpers for the Plan tests: open the schedule with a given model, read cells, fill the
// conditions dialog, and drain queued events after an editor closes.
class PlanTest : public TempSettingsWindowTest {
protected:
    // Opens the schedule from the Plan menu with `model` in the main window (as one step).
    CableScheduleWindow& openSchedule(const Z9KModel& model) {
        // The model is replaced and the undo stack cleared before the action runs. That way the
        // window is built from this model, and undo counts in each test start at zero.
        form->model() = model;
        form->undoStack().clear();
        control<QAction>("actionCableSchedule")->trigger();
        CableScheduleWindow* window = form->plan().scheduleWindow();
        // EXPECT rather than ASSERT, because googletest's ASSERT macros need a function that
        // returns void.
        EXPECT_NE(window, nullptr);
        return *window;
    }
    QTableWidget& runs(CableScheduleWindow& w) { return *w.table(CableScheduleWindow::Runs); }
    QString text(QTableWidget& t, int row, int column) {
        const QTableWidgetItem* item = t.item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Plan -> Worst-Case Conditions with `supply` and `temperature` typed and taken.
    void setConditions(const char* supply, const char* temperature) {
        // The lambda is queued before the action fires, so it runs from the event loop while
        // trigger() waits on the dialog. The [&] capture of supply and temperature relies on it
        // running before setConditions returns.
        QTimer::singleShot(0, [&] {
            ConditionsDialog* dialog = form->plan().conditionsDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->supplyField()->setText(QString::fromLatin1(supply));
            dialog->temperatureField()->setText(QString::fromLatin1(temperature));
            // takeFields parses and range-checks both fields, as ConditionsDialogKeepsItsBounds
            // shows; with valid text the values become the model's worst case.
            dialog->takeFields();
        });
        control<QAction>("actionWorstCaseConditions")->trigger();
    }
    // Runs the edits the table's editors queue.
    // (the view commits an editor's data from a queued call as well).
    static void settle() {
        // One processEvents pass can post further events. Three passes let the chain of queued
        // calls, from the editor's commit to the model edit and the table refresh, finish before
        // the test reads results.
        for (int n = 0; n < 3; ++n) {
            QCoreApplication::processEvents();
        }
    }
};

// The figures the schedule must show: the exact solve under the model's conditions.
void ExpectLiveFigures(const CableScheduleWindow& window, const Z9KModel& model) {
    // An independent exact solve under the model's own worst case. Exact equality follows, so the
    // schedule must show that same solve's numbers, not a copy computed some other way.
    const ExactResult exact = RunExactCheck(model, model.WorstCase);
    const CableSchedule& s = window.schedule();
    ASSERT_EQ(s.solvable, exact.solvable);
    EXPECT_EQ(s.imax, exact.imax);
    for (const ScheduleRow& row : s.rows) {
        // Rows are traced by their cell index, and each row's figures are looked up by that index
        // in exact.cells.
        SCOPED_TRACE(row.index);
        EXPECT_EQ(row.lengthM, model.cell(row.index).laenge);
        EXPECT_EQ(row.currentA, exact.cells[std::size_t(row.index)].current);
        EXPECT_EQ(row.dropV, exact.cells[std::size_t(row.index)].drop);
    }
    for (const ScheduleSpeaker& speaker : s.speakers) {
        // Speakers are matched by slot number against exact.slots.
        EXPECT_EQ(speaker.voltage, exact.slots[std::size_t(speaker.slot)].voltage);
    }
    EXPECT_EQ(s.headroom.limitFactor, exact.headroom.limitFactor);
}

TEST_F(PlanTest, PlanMenuFollowsCheckWithItsFourCommands) {
    QStringList menus;
    for (QAction* action : form->menuBar()->actions()) {
        menus << action->text();
    }
    // The mnemonics stay in the menu titles; for the Plan entries they are removed below, so only
    // the words and the ellipsis character are compared.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Check", "&Plan", "&Help"}));
    QStringList entries;
    for (QAction* action : control<QMenu>("menuPlan")->actions()) {
        entries << action->text().remove(QLatin1Char('&'));
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Cable Schedule\u2026"),
                                    QStringLiteral("Worst-Case Conditions\u2026"),
                                    QStringLiteral("Cable Types\u2026"),
                                    QStringLiteral("Size Cables\u2026")}));
}

TEST_F(PlanTest, ScheduleListsTheRunsWithLiveFiguresAndMarksARunThatFeedsNoSpeaker) {
    Z9KModel model = ExampleBranchNetwork();
    // A run in row 4 that no path to a loudspeaker crosses.
    model.cell(4, 2).typ = Leitung_Horizontal;
    model.cell(4, 2).laenge = 30.0;
    CableScheduleWindow& w = openSchedule(model);
    QTableWidget& t = runs(w);
    ASSERT_EQ(t.rowCount(), 3);
    // Rows and columns counted from 1, as everywhere a person reads them; the length with
    // two decimals.
    EXPECT_EQ(text(t, 1, 0), "3");
    EXPECT_EQ(text(t, 1, 1), "6");
    EXPECT_EQ(text(t, 0, 2), "100.00");
    EXPECT_EQ(text(t, 0, 3), "custom");
    EXPECT_EQ(text(t, 2, 2), "30.00");
    // The feeds column is "no" only for the run no speaker path crosses.
    EXPECT_EQ(text(t, 2, CableScheduleWindow::kFeedsColumn), "no");
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kFeedsColumn), "yes");
    // The longest length at the sizing's reserve; a run that feeds nothing may be of any.
    EXPECT_EQ(t.horizontalHeaderItem(CableScheduleWindow::kLongestLengthColumn)->text(),
              "Longest length at 20 % reserve");
    // A run that feeds a speaker gets a limit ("up to ..."); one that feeds nothing gets "any
    // length".
    EXPECT_TRUE(text(t, 0, CableScheduleWindow::kLongestLengthColumn).startsWith("up to "));
    EXPECT_EQ(text(t, 2, CableScheduleWindow::kLongestLengthColumn), "any length");
    // The row that feeds nothing carries the same non-empty tooltip in column 0 and column 5.
    EXPECT_EQ(t.item(2, 0)->toolTip(), t.item(2, 5)->toolTip());
    EXPECT_FALSE(t.item(2, 0)->toolTip().isEmpty());
    ExpectLiveFigures(w, form->model());
    // The heading marks the figures as the worst case, not the specified check, and names the
    // default 40.0 V.
    EXPECT_TRUE(w.headingLabel()->text().contains("not the specified check"));
    EXPECT_TRUE(w.headingLabel()->text().contains("lowest CCU output voltage 40.0 V"));
    EXPECT_TRUE(w.summaryLabel()->text().startsWith("I(max) exact: "));
    EXPECT_TRUE(w.summaryLabel()->text().contains(
        QString::fromStdString(HeadroomText(RunExactCheck(form->model()).headroom))));
}

TEST_F(PlanTest, EditingALengthInTheTableIsOneUndoStepThatHidesTheResults) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    // A check is run first, so the test can see the edit remove its result.
    runCheck();
    ASSERT_TRUE(form->checkResult().has_value());
    QTableWidget& t = runs(w);
    const double imaxBefore = *w.schedule().imax;

    // Typed as in the cable data dialog, with the user's decimal separator.
    t.setCurrentCell(1, CableScheduleWindow::kLengthColumn);
    t.editItem(t.item(1, CableScheduleWindow::kLengthColumn));
    auto* editor = t.findChild<QLineEdit*>(QStringLiteral("ScheduleLengthEditor"));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Typed with a point, since the default locale here uses one.
    QTest::keyClicks(editor, "150.255");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();

    // The model keeps the full 150.255; the table rounds it to two decimals, giving "150.26".
    EXPECT_EQ(form->model().cell(2, 5).laenge, 150.255);
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kLengthColumn), "150.26");
    EXPECT_FALSE(form->checkResult().has_value()) << "the edit hides the results";
    EXPECT_EQ(form->undoStack().count(), 1);
    // One undo step, named after the cell's 1-based position: cell (2, 5) is row 3, column 6.
    EXPECT_EQ(form->undoStack().undoText(), "Cable Length at row 3, column 6");
    EXPECT_LT(*w.schedule().imax, imaxBefore) << "a shorter run lets the speaker draw less";
    ExpectLiveFigures(w, form->model());

    form->undoStack().undo();
    // Undo restores the example's 200 m, the table's text and the previous I(max) exactly.
    EXPECT_EQ(form->model().cell(2, 5).laenge, 200.0);
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kLengthColumn), "200.00");
    EXPECT_EQ(*w.schedule().imax, imaxBefore);
    ExpectLiveFigures(w, form->model());

    form->undoStack().redo();
    EXPECT_EQ(form->model().cell(2, 5).laenge, 150.255);
    ExpectLiveFigures(w, form->model());
}

TEST_F(PlanTest, ALengthThatIsNoNumberIsReportedAndChangesNothing) {
    // With the German locale as default, the table and the parser both use a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    EXPECT_EQ(text(runs(w), 0, CableScheduleWindow::kLengthColumn), "100,00");
    // commitLength is called directly. "12.5" is not a number in this locale: a report is shown,
    // the length stays 100 and no undo step is pushed.
    w.commitLength(0, QStringLiteral("12.5"));
    ASSERT_EQ(prompter.log(),
              (std::vector<std::string>{
                  "report|Z9K System Check|\"12.5\" is not a valid number for the cable length."}));
    EXPECT_EQ(form->model().cell(0, 0).laenge, 100.0);
    EXPECT_EQ(form->undoStack().count(), 0);
    // The locale's comma is taken; an empty length is 0, as in the cable data dialog, and
    // takes the run off the schedule.
    w.commitLength(0, QStringLiteral("12,5"));
    EXPECT_EQ(form->model().cell(0, 0).laenge, 12.5);
    // An empty string is taken as 0; a zero length drops the run from the schedule, so two rows
    // become one.
    w.commitLength(0, QString());
    EXPECT_EQ(form->model().cell(0, 0).laenge, 0.0);
    EXPECT_EQ(runs(w).rowCount(), 1);
    // Two undo steps: one for 12,5 and one for the empty length; the rejected "12.5" pushed none.
    EXPECT_EQ(form->undoStack().count(), 2);
}

TEST_F(PlanTest, ChoosingACableTypeSetsTheRunsLineDataAsOneStep) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    QTableWidget& t = runs(w);
    t.setCurrentCell(1, CableScheduleWindow::kCableTypeColumn);
    t.editItem(t.item(1, CableScheduleWindow::kCableTypeColumn));
    auto* combo = t.findChild<QComboBox*>(QStringLiteral("ScheduleCableTypeEditor"));
    ASSERT_NE(combo, nullptr);
    // The example run matches no catalogue type, so the editor opens on "custom".
    EXPECT_EQ(combo->currentText(), "custom");
    // Every built-in type is offered.
    EXPECT_GE(combo->findText(QStringLiteral("AWG 14")), 0);
    // Picking an item and pressing Return commits the editor; settle lets the queued commit reach
    // the model.
    combo->setCurrentIndex(combo->findText(kIec2_1_5));
    QTest::keyClick(combo, Qt::Key_Return);
    settle();

    const TLeitung& run = form->model().cell(2, 5);
    EXPECT_EQ(run.querschnitt, 1.5);
    // Choosing the type writes its cross section and the value 12.1 x 1.5 / 1000 = 0.01815 into
    // the run; the length stays 200 m.
    EXPECT_DOUBLE_EQ(run.spezifisch, 12.1 * 1.5 / 1000.0);
    EXPECT_EQ(run.laenge, 200.0);
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kCableTypeColumn), kIec2_1_5);
    EXPECT_EQ(form->undoStack().undoText(), "Cable Type at row 3, column 6");
    ExpectLiveFigures(w, form->model());

    form->undoStack().undo();
    // Undo restores the whole cell to the example's, not only the cross section.
    EXPECT_EQ(form->model().cell(2, 5), ExampleBranchNetwork().cell(2, 5));
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kCableTypeColumn), "custom");
    form->undoStack().redo();
    EXPECT_EQ(form->model().cell(2, 5).querschnitt, 1.5);
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kCableTypeColumn), kIec2_1_5);
}

// In German the run of no catalogue type reads "eigene Werte"; its editor starts there, so
// leaving it unchanged changes nothing.
TEST_F(PlanTest, InGermanACustomRunKeepsItsValuesInTheCableTypeEditor) {
    // Switches to German when constructed and back to English when destroyed, so a failed ASSERT
    // that leaves the test early still restores English.
    struct German {
        German() { EXPECT_TRUE(UseLanguage(Language::German)); }
        ~German() { UseLanguage(Language::English); }
    } german;
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    QTableWidget& t = runs(w);
    EXPECT_EQ(text(t, 1, CableScheduleWindow::kCableTypeColumn), "eigene Werte");
    t.setCurrentCell(1, CableScheduleWindow::kCableTypeColumn);
    t.editItem(t.item(1, CableScheduleWindow::kCableTypeColumn));
    auto* combo = t.findChild<QComboBox*>(QStringLiteral("ScheduleCableTypeEditor"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "eigene Werte");
    // Return on the unchanged "eigene Werte" must not replace the run's own values with a
    // catalogue type's, so the model is unchanged and no undo step is pushed.
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->model(), ExampleBranchNetwork());
    EXPECT_EQ(form->undoStack().count(), 0);
}

// Worked by hand: copper mass = 2 conductors x length x cross section x 8.96 g/cm^3.
TEST_F(PlanTest, BillOfMaterialsOfTheBranchExample) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    // Row 1 is the 200 m run; giving it the 1.5 mm² type splits the bill into two types plus a
    // Total row.
    w.setCableType(1, kIec2_1_5);
    QTableWidget& m = *w.table(CableScheduleWindow::Materials);
    ASSERT_EQ(m.rowCount(), 3);
    // 200 m of 1.5 mm^2: 2 x 200 m x 1.5e-6 m^2 x 8960 kg/m^3 = 5.376 kg.
    EXPECT_EQ(text(m, 0, 0), kIec2_1_5);
    EXPECT_EQ(text(m, 0, 3), "200.00");
    EXPECT_EQ(text(m, 0, 4), "5.376");
    // 100 m of 0.75 mm^2 of no catalogue type: 2 x 100 x 0.75e-6 x 8960 = 1.344 kg.
    EXPECT_EQ(text(m, 1, 0), "custom");
    // Cross sections show three decimals, lengths two, and masses in kg three.
    EXPECT_EQ(text(m, 1, 1), "0.750");
    EXPECT_EQ(text(m, 1, 3), "100.00");
    EXPECT_EQ(text(m, 1, 4), "1.344");
    EXPECT_EQ(text(m, 2, 0), "Total");
    EXPECT_EQ(text(m, 2, 3), "300.00");
    // The totals add up the rows: 200 + 100 = 300 m and 5.376 + 1.344 = 6.720 kg.
    EXPECT_EQ(text(m, 2, 4), "6.720");
}

TEST_F(PlanTest, FiguresFollowTheConditionsLoadAndClearWithoutStart) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    // I(max) under the default conditions, 40 V and 20 °C.
    const double imaxAt40 = *w.schedule().imax;
    setConditions("38", "30");
    // The dialog's values become the model's worst case as one named undo step, and the open
    // schedule takes them up at once.
    EXPECT_EQ(form->model().WorstCase, (Conditions{38.0, 30.0}));
    EXPECT_EQ(form->undoStack().undoText(), "Worst-Case Conditions");
    EXPECT_EQ(w.schedule().conditions, (Conditions{38.0, 30.0}));
    ASSERT_TRUE(w.schedule().solvable);
    EXPECT_GT(*w.schedule().imax, imaxAt40) << "constant power draws more at a lower voltage";
    EXPECT_TRUE(w.headingLabel()->text().contains(
        "lowest CCU output voltage 38.0 V, conductors at 30 \u00B0C"));
    ExpectLiveFigures(w, form->model());

    prompter.saveAnswers.push_back(DiscardAnswer::Yes);
    // Confirmed with Yes to discard the changes, this clears the model. The schedule follows
    // without a new Start: no rows, and the default conditions.
    click("Button5"); // Delete all Settings
    EXPECT_EQ(runs(w).rowCount(), 0);
    EXPECT_EQ(w.schedule().conditions, Conditions{});
}

TEST_F(PlanTest, CopyAndExportCsvWriteTheScheduleAndTheBillOfMaterials) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    QApplication::clipboard()->clear();
    // Ctrl+C on the runs table copies the heading and tab-separated rows. With both runs custom
    // 0.75 mm², the Total is 2 x 300 m x 0.75e-6 m² x 8960 kg/m³ = 4.032 kg.
    QTest::keyClick(&runs(w), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Exact figures under the worst-case conditions"));
    EXPECT_TRUE(copied.contains("Length (m)\tCable type\t"));
    EXPECT_TRUE(copied.contains("Total\t\t2\t300.00\t4.032\n")) << copied.toStdString();

    TempDir out;
    const QString path = QString::fromStdString((out.path() / "cables.csv").string());
    // The queued path answers the export's file dialog; the request it shows asks for the csv
    // suffix.
    prompter.files.push_back(path);
    click("ScheduleExportCsv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_EQ(prompter.shown.back().request.defaultSuffix, "csv");
    // Lines end in CRLF. The first field is the heading in quotes, naming the default 40.0 V and
    // 20 °C.
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("\"Exact figures under the worst-case conditions (lowest CCU "
                                    "output voltage 40.0 V, conductors at 20 \u00B0C)"));
    EXPECT_TRUE(csv.contains("100.00,custom,0.750,"));
    EXPECT_TRUE(csv.contains("Cable type,Cross section (mm\u00B2),Runs,Length (m),Copper (kg)\r\n"
                             "custom,0.750,2,300.00,4.032\r\nTotal,,2,300.00,4.032\r\n"));

    // A cancelled dialog writes nothing.
    prompter.files.push_back(QString());
    EXPECT_FALSE(w.exportCsv());
}

// The CSV file begins with a UTF-8 byte-order mark, so a spreadsheet program on Windows
// reads "mm²"; "Export Spreadsheet…" beside it writes an .xlsx workbook (a zip: "PK"), and
// a failed write goes to the error report.
TEST_F(PlanTest, CsvHasTheByteOrderMarkAndTheSpreadsheetIsWrittenBesideIt) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    TempDir out;
    // An unreadable file gives an empty array, so the startsWith checks fail instead of the test
    // stopping.
    const auto bytes = [](const std::filesystem::path& file) {
        QFile f(QString::fromStdString(file.string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    prompter.files.push_back(QString::fromStdString((out.path() / "cables.csv").string()));
    click("ScheduleExportCsv");
    const QByteArray csv = bytes(out.path() / "cables.csv");
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF\"Exact figures")) << csv.left(20).toStdString();
    // The superscript two must appear as its two-byte UTF-8 form.
    EXPECT_TRUE(csv.contains("Cross section (mm\xC2\xB2)"));

    QPushButton* button = control<QPushButton>("ScheduleExportSpreadsheet");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Export &Spreadsheet\u2026"));
    prompter.files.push_back(QString::fromStdString((out.path() / "cables.xlsx").string()));
    click("ScheduleExportSpreadsheet");
    const FileRequest& request = prompter.shown.back().request;
    EXPECT_EQ(request.defaultSuffix, "xlsx");
    EXPECT_EQ(request.title, "Export Cable Schedule as Spreadsheet");
    EXPECT_TRUE(bytes(out.path() / "cables.xlsx").startsWith("PK\x03\x04"));

    // The folder "no" does not exist, so the write fails; the error report names the file.
    prompter.files.push_back(QString::fromStdString((out.path() / "no" / "c.xlsx").string()));
    click("ScheduleExportSpreadsheet");
    EXPECT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
    EXPECT_TRUE(prompter.shown.back().text.contains("c.xlsx"));

    prompter.files.push_back(QString());
    EXPECT_FALSE(w.exportSpreadsheet());
}

// All four windows open beside the main window: each whole on the screen, none over another
// or over the grid, and the main window stays where it was. One already open comes to the
// front where the user left it.
TEST_F(PlanTest, EveryWindowInItsOwnPlaceBesideTheMainWindow) {
    // The main window's position is taken before any window opens, to show placing the others
    // never moves it.
    const QPoint mainAt = form->pos();
    openSchedule(ExampleBranchNetwork());
    control<QAction>("actionSizeCables")->trigger();
    control<QAction>("actionSystemDetails")->trigger();
    control<QAction>("actionVoltageProfile")->trigger();
    const std::vector<std::pair<const char*, QWidget*>> windows = {
        {"schedule", static_cast<QWidget*>(form->plan().scheduleWindow())},
        {"sizing", static_cast<QWidget*>(form->plan().sizeCablesWindow())},
        {"details", static_cast<QWidget*>(form->detailsWindow())},
        {"profile", static_cast<QWidget*>(form->profileWindow())},
    };
    // availableGeometry leaves out the screen's panels, so "whole on the screen" means inside the
    // usable area.
    const QRect area = form->screen()->availableGeometry();
    const QRect grid = GridOnScreen(*form);
    EXPECT_EQ(form->pos(), mainAt);
    for (size_t n = 0; n < windows.size(); ++n) {
        const auto& [name, window] = windows[n];
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
        EXPECT_FALSE(frame.intersects(grid));
        // Each window is compared only with those before it, so every pair is checked once.
        for (size_t m = 0; m < n; ++m) {
            EXPECT_FALSE(frame.intersects(windows[m].second->frameGeometry())) << windows[m].first;
        }
    }

    QWidget* schedule = form->plan().scheduleWindow();
    // The schedule is moved by (-20, 10); triggering its action again must bring it up where it is
    // instead of placing it anew.
    schedule->move(schedule->pos() + QPoint(-20, 10));
    const QPoint movedTo = schedule->pos();
    control<QAction>("actionCableSchedule")->trigger();
    EXPECT_EQ(schedule->pos(), movedTo);
    EXPECT_TRUE(schedule->isVisible());
}

// Heads and choices are read whole: the cable types' heads fit their columns, and the
// schedule's cable type box is as wide as its longest type.
TEST_F(PlanTest, HeadsAndCableTypeChoicesAreReadWhole) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    control<QAction>("actionCableTypes")->trigger();
    QTableWidget& types = *form->plan().cableTypesWindow()->table();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->plan().cableTypesWindow()));
    for (int c = 0; c < types.columnCount(); ++c) {
        const QString head = types.horizontalHeaderItem(c)->text();
        SCOPED_TRACE(head.toStdString());
        // A section at least as wide as its heading's text means no heading is cut short.
        EXPECT_GE(types.horizontalHeader()->sectionSize(c),
                  types.horizontalHeader()->fontMetrics().horizontalAdvance(head));
    }

    QTableWidget& t = runs(w);
    t.setCurrentCell(1, CableScheduleWindow::kCableTypeColumn);
    t.editItem(t.item(1, CableScheduleWindow::kCableTypeColumn));
    auto* combo = t.findChild<QComboBox*>(QStringLiteral("ScheduleCableTypeEditor"));
    ASSERT_NE(combo, nullptr);
    int longest = 0;
    for (int n = 0; n < combo->count(); ++n) {
        // The widest item text, in the combo's own font, sets the width the box must reach.
        longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(n)));
    }
    EXPECT_GE(combo->width(), longest);
    // Escape closes the editor without committing a type.
    QTest::keyClick(combo, Qt::Key_Escape);
}

TEST_F(PlanTest, CableTypesWindowSavesTheUsersTypesForTheSchedule) {
    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    control<QAction>("actionCableTypes")->trigger();
    CableTypesWindow* types = form->plan().cableTypesWindow();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->file(), CableTypesFilePath());
    // The types file lies two levels below the fixture's config folder, so the test never touches
    // a real user's file.
    EXPECT_EQ(types->file().parent_path().parent_path(), config.path());
    EXPECT_EQ(types->table()->rowCount(), 0);
    types->addRow();
    QTableWidget& t = *types->table();
    t.item(0, 0)->setText(QStringLiteral("J-Y(St)Y 2x2x0.8"));
    t.item(0, 1)->setText(QStringLiteral("0.503"));
    t.item(0, 2)->setText(QStringLiteral("36.6"));
    // save writes the table to the JSON file, and the schedule's catalogue offers the new type at
    // once.
    ASSERT_TRUE(types->save());
    EXPECT_EQ(ReadCableTypesFile(types->file()),
              (std::vector<CableType>{{"J-Y(St)Y 2x2x0.8", 0.503, 36.6}}));
    ASSERT_NE(w.catalog().Find("J-Y(St)Y 2x2x0.8"), nullptr);
    w.setCableType(0, QStringLiteral("J-Y(St)Y 2x2x0.8"));
    EXPECT_EQ(text(runs(w), 0, CableScheduleWindow::kCableTypeColumn), "J-Y(St)Y 2x2x0.8");

    // A row that is no cable type is reported and nothing is written.
    types->addRow();
    // The new row keeps the name addRow gave it, and its resistance is text. The message numbers
    // the row from 1 and quotes that name.
    t.item(1, 1)->setText(QStringLiteral("1.5"));
    t.item(1, 2)->setText(QStringLiteral("ten"));
    // Editing cells shows nothing; the check happens only on save.
    EXPECT_FALSE(prompter.shown.size() > 0);
    click("CableTypesSave");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "Cable type 2 (\"Cable type 1\"): \"ten\" is not a valid number for the "
              "resistance per km.");
    // The failed save leaves the file with its one earlier type.
    EXPECT_EQ(ReadCableTypesFile(types->file()).size(), 1u);
}

TEST_F(PlanTest, ABrokenCableTypesFileIsReportedAndTheBuiltInTypesStillWork) {
    std::filesystem::create_directories(CableTypesFilePath().parent_path());
    // A truncated JSON document is written before the window opens, so the catalogue fails to
    // load.
    std::ofstream(CableTypesFilePath()) << "{\"version\": 1, \"cable_types\": [";

    CableScheduleWindow& w = openSchedule(ExampleBranchNetwork());
    // The schedule shows its catalogue error and still sets a built-in type on the run.
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("ScheduleCatalogError"))->isVisibleTo(&w));
    w.setCableType(0, kIec2_1_5);
    EXPECT_EQ(form->model().cell(0, 0).querschnitt, 1.5);

    control<QAction>("actionCableTypes")->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::ErrorReport);
    EXPECT_TRUE(prompter.shown[0].text.contains("cable-types.json"));
    // Opening the cable types window reports the broken file once, ending with the fallback
    // sentence.
    EXPECT_TRUE(prompter.shown[0].text.endsWith("Only the built-in cable types are available."));

    // Saving over the broken file asks first; No keeps it.
    CableTypesWindow& types = *form->plan().cableTypesWindow();
    // Answering No to the overwrite question: save returns false and the broken file stays, so
    // reading it still throws.
    prompter.answers.push_back(false);
    EXPECT_FALSE(types.save());
    EXPECT_EQ(prompter.shown.back().kind, Shown::Question);
    EXPECT_THROW(ReadCableTypesFile(types.file()), CableTypesFileError);
}

// The dialog opens with the voltage's text selected, so typing 36 gives 36, not
// "40.0036"; its text and its fields write numbers alike, with the locale's separator,
// whatever the program's language.
TEST_F(PlanTest, ConditionsDialogOpensSelectedWithTheLocalesSeparator) {
    // Destroyed at the end of the test, even after a failed ASSERT, it sets the language back to
    // English.
    struct EnglishAtEnd {
        ~EnglishAtEnd() { UseLanguage(Language::English); }
    } english;
    const struct {
        QLocale::Language locale;
        Language language;
        const char* supply;
        const char* temperature;
        const char* check; // the specified check's conditions in the dialog's text
        const char* other; // what the text must not hold
    } cases[] = {
        {QLocale::English, Language::English, "40.00", "20.0", "40.0 V", "40,0 V"},
        {QLocale::German, Language::English, "40,00", "20,0", "40,0 V", "40.0 V"},
        {QLocale::English, Language::German, "40.00", "20.0", "40.0 V", "40,0 V"},
        {QLocale::German, Language::German, "40,00", "20,0", "40,0 V", "40.0 V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.locale).toStdString() + " locale, " +
                     LanguageCode(c.language).toStdString());
        QLocale::setDefault(QLocale(c.locale));
        ASSERT_TRUE(UseLanguage(c.language));
        ConditionsDialog dialog(prompter, form.get());
        // Default conditions show as two decimals for the voltage and one for the temperature.
        dialog.setConditions(Conditions{});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* supply = dialog.supplyField();
        EXPECT_EQ(supply->text(), c.supply);
        EXPECT_EQ(supply->selectedText(), supply->text());
        EXPECT_EQ(dialog.temperatureField()->text(), c.temperature);
        const QString intro = dialog.findChild<QLabel*>(QStringLiteral("ConditionsIntro"))->text();
        EXPECT_TRUE(intro.contains(QString::fromUtf8(c.check))) << intro.toStdString();
        EXPECT_FALSE(intro.contains(QString::fromUtf8(c.other))) << intro.toStdString();
        QTest::keyClicks(supply, QStringLiteral("36"));
        // The whole text was selected, so typing replaces it and leaves "36".
        EXPECT_EQ(supply->text(), "36");
        dialog.close();
    }
}

struct BoundCase {
    const char* supply;
    const char* temperature;
    // An empty message means the values are taken and `taken` holds what the dialog keeps;
    // otherwise `message` is the one report expected.
    const char* message; // empty: taken
    Conditions taken;
};

TEST_F(PlanTest, ConditionsDialogKeepsItsBounds) {
    // Both ends of each range are taken: 24 to 60 V and -40 to 120 °C. Values are rounded as
    // stored, so 36.004 becomes 36.0 and 70.04 becomes 70.0.
    const BoundCase cases[] = {
        {"24", "-40", "", {24.0, -40.0}},
        {"60", "120", "", {60.0, 120.0}},
        {"36.004", "70.04", "", {36.0, 70.0}}, // kept at the file's resolution
        {"23.99", "20", "The lowest CCU output voltage 23.99 V lies outside 24.0 to 60.0 V.", {}},
        {"60.01", "20", "The lowest CCU output voltage 60.01 V lies outside 24.0 to 60.0 V.", {}},
        {"40",
         "-40.1",
         "The conductor temperature -40.1 \u00B0C lies outside -40.0 to 120.0 \u00B0C.",
         {}},
        {"40",
         "121",
         "The conductor temperature 121.0 \u00B0C lies outside -40.0 to 120.0 \u00B0C.",
         {}},
        {"forty", "20", "\"forty\" is not a valid number for the lowest CCU output voltage.", {}},
        {"40", "", "\"\" is not a valid number for the conductor temperature.", {}},
    };
    ConditionsDialog dialog(prompter, form.get());
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(std::string(c.supply) + " / " + c.temperature);
        prompter.shown.clear();
        // Each case starts from 38 V and 30 °C with no prompts, so a rejected case can be seen
        // keeping exactly those values.
        dialog.setConditions(Conditions{38.0, 30.0});
        dialog.supplyField()->setText(QString::fromUtf8(c.supply));
        dialog.temperatureField()->setText(QString::fromUtf8(c.temperature));
        const bool taken = dialog.takeFields();
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(taken);
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(dialog.conditions(), c.taken);
        } else {
            EXPECT_FALSE(taken);
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text.toStdString(), c.message);
            // A failure in either field takes neither value.
            EXPECT_EQ(dialog.conditions(), (Conditions{38.0, 30.0})) << "nothing is taken";
        }
    }
}

TEST_F(PlanTest, CancelledConditionsChangeNothing) {
    QTimer::singleShot(0, [&] {
        // The field is changed and the dialog rejected from the queued lambda, so the changed text
        // never reaches the model.
        form->plan().conditionsDialog()->supplyField()->setText(QStringLiteral("30"));
        form->plan().conditionsDialog()->reject();
    });
    control<QAction>("actionWorstCaseConditions")->trigger();
    EXPECT_EQ(form->model().WorstCase, Conditions{});
    EXPECT_EQ(form->undoStack().count(), 0);
}

// The status bar says the worst-case verdict after every change, undo and redo included,
// in red while a limit is broken and in green with the reserve while none is; it lies
// below the client area and covers none of the window's controls.
TEST_F(PlanTest, TheStatusBarSaysTheWorstCaseVerdictAfterEveryChange) {
    form->model() = ExampleBranchNetwork(); // slot 3 gets 26.374 V at 40 V and 20 °C
    form->undoStack().clear();
    WorstCaseStatus& status = form->worstCaseStatus();
    // refresh is called after the direct assignment so the label describes this model.
    status.refresh();
    const QLabel& line = *status.label();
    EXPECT_EQ(line.text(), QStringLiteral("Worst case (40.0 V, 20 \u00b0C): out of limits: "
                                          "U(in,min) 26.37 V at slot 3"));
    // Red means a limit is broken; green, (0, 128, 0), means none is.
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The run to slot 3 from 200 m down to 10 m: both loudspeakers keep every limit.
    const QString outOfLimits = line.text();
    TLeitung shorter = form->model().cell(2, 5);
    shorter.laenge = 10.0;
    // One changeRuns call with one cell is one undo step; the status line follows it without a
    // check being run.
    form->changeRuns(QStringLiteral("Shorter"), {{CellIndex(2, 5), shorter}});
    const QString within = line.text();
    EXPECT_TRUE(within.startsWith(
        QStringLiteral("Worst case (40.0 V, 20 \u00b0C): within limits, reserve ")))
        << within.toStdString();
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(0, 128, 0));

    form->undoStack().undo();
    // Undo and redo each recompute the line, and it comes back word for word.
    EXPECT_EQ(line.text(), outOfLimits);
    form->undoStack().redo();
    EXPECT_EQ(line.text(), within);

    ASSERT_NE(form->statusBar(), nullptr);
    // The status bar begins at or below the client area's bottom, so it covers none of its
    // controls.
    EXPECT_GE(form->statusBar()->geometry().top(), form->clientArea()->geometry().bottom());
}

// A network whose specified check passes (black labels) but which breaks a limit under the
// project's worst case: the status line says so in red once the conditions are set in their
// dialog, and goes back to green with them undone.
TEST_F(PlanTest, TheStatusLineShowsAWorstCaseTheLabelsDoNotShow) {
    Z9KModel model = ExampleBranchNetwork();
    model.cell(2, 5).laenge = 30.0; // slot 3 behind 100 m + 30 m: 33.6 V in the check
    form->model() = model;
    form->undoStack().clear();
    form->worstCaseStatus().refresh();
    runCheck();
    // Under the specified check slots 0 and 2 keep their labels black, yet the line below still
    // reports within limits under the default worst case.
    for (const int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(TextColour(form->slotView(slot).label_Uin), QColor(Qt::black));
    }
    const QLabel& line = *form->worstCaseStatus().label();
    EXPECT_TRUE(line.text().startsWith(
        QStringLiteral("Worst case (40.0 V, 20 \u00b0C): within limits, reserve ")))
        << line.text().toStdString();

    setConditions("36", "60");
    ASSERT_EQ(form->model().WorstCase, (Conditions{36.0, 60.0}));
    const ExactResult exact = RunExactCheck(form->model(), form->model().WorstCase);
    ASSERT_TRUE(exact.solvable);
    // slots[2] is the line's "slot 3", the lowest input; the ASSERTs make sure the example breaks
    // the 32 V limit at these conditions.
    const double lowest = exact.slots[2].voltage;
    ASSERT_LT(lowest, 32.0) << "the example must break the limit at 36 V and 60 \u00b0C";
    ASSERT_GT(exact.slots[0].voltage, lowest);
    const QString head = QStringLiteral("Worst case (36.0 V, 60 \u00b0C): out of limits: U(in,min) ");
    const QString tail = QStringLiteral(" V at slot 3");
    ASSERT_TRUE(line.text().startsWith(head) && line.text().endsWith(tail))
        << line.text().toStdString();
    const QString figure =
        line.text().mid(head.size(), line.text().size() - head.size() - tail.size());
    EXPECT_NEAR(figure.toDouble(), lowest, 0.01) << figure.toStdString();
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(255, 0, 0));

    form->undoStack().undo();
    // Undo takes back the conditions step, and the line turns green again.
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(0, 128, 0));
}

// A window lower than its content scrolls the content; Size Cables keeps its progress, Apply
// and Cancel in sight below the scroll area. Every window of the column stays narrow enough
// for its slot beside the main window.
TEST_F(PlanTest, ApplyStaysInSightInALowWindowAndEveryWindowFitsItsSlot) {
    openSchedule(ExampleBranchNetwork());
    control<QAction>("actionCableTypes")->trigger();
    control<QAction>("actionSizeCables")->trigger();
    QWidget* sizing = form->plan().sizeCablesWindow();
    ASSERT_NE(sizing, nullptr);
    // 320 x 150 is lower than the window's content, so the content has to scroll.
    sizing->resize(320, 150);
    QCoreApplication::processEvents();
    for (const char* name : {"SizeCablesApply", "SizeCablesCancel"}) {
        SCOPED_TRACE(name);
        auto* button = sizing->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        const QRect inWindow(button->mapTo(sizing, QPoint(0, 0)), button->size());
        EXPECT_TRUE(sizing->rect().contains(inWindow))
            << inWindow.y() << " + " << inWindow.height() << " in " << sizing->height();
        // A visible region the size of the whole button means no part of it is clipped or scrolled
        // away.
        EXPECT_EQ(button->visibleRegion().boundingRect().size(), button->size());
    }
    for (QWidget* window : {static_cast<QWidget*>(form->plan().scheduleWindow()),
                            static_cast<QWidget*>(form->plan().cableTypesWindow()), sizing}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The minimum width hint must fit kColumnMinimumWidth, the width allowed for a window
        // beside the main window.
        EXPECT_LE(window->minimumSizeHint().width(), kColumnMinimumWidth);
    }
}

} // namespace
} // namespace z9k::gui::test
