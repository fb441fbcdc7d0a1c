// Plan -> Size Cables: the preview against the core's sizing, "Apply" as one undo step,
// the runs kept from the cable schedule, an infeasible network, and a sizing stopped or
// failing on its thread.
#include "MainWindowFixture.h"
#include "TempDir.h"
#include "app/CheckResults.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/SizeCablesWindow.h"
#include "files/CableTypesFile.h"
#include "files/ProjectFile.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "plan/CableSizing.h"
#include "plan/CableTypeNames.h"
#include "plan/RandomNetworks.h"
#include "plan/SizingPreview.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QUndoStack>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace z9k::gui::test {
namespace {

using z9k::test::TempDir;

const CableFamily& Family(std::string_view id) {
    for (const CableFamily& family : BuiltInCableFamilies()) {
        if (family.id == id) {
            return family;
        }
    }
    throw std::invalid_argument("no family " + std::string(id));
}

// The core's sizing as the window must run it: under the model's worst-case conditions,
// with the program's names.
SizingResult CoreSizing(const Z9KModel& model, std::string_view family, double reserve,
                        const std::set<int>& kept = {}) {
    return SizeCables(MakeSizingRequest(model, Family(family), reserve, kept), CableCatalog());
}

// The branch example under harder conditions: slot 2 is out of limit with its 0.75 mm²,
// and a few sizes of class 2 bring both loudspeakers back with the reserve.
Z9KModel Branch() {
    Z9KModel m = ExampleBranchNetwork();
    m.WorstCase = Conditions{38.0, 30.0};
    return m;
}

class SizeCablesTest : public TempSettingsWindowTest {
protected:
    // Opens the window from the Plan menu with `model` in the main window.
    SizeCablesWindow& open(const Z9KModel& model) {
        form->model() = model;
        form->undoStack().clear();
        control<QAction>("actionSizeCables")->trigger();
        SizeCablesWindow* window = form->plan().sizeCablesWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Runs the event loop until the window's sizing has ended.
    static bool waitForSizing(SizeCablesWindow& w, int ms = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (w.sizing() && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        QCoreApplication::processEvents();
        return !w.sizing();
    }
    static QString cell(SizeCablesWindow& w, int row, int column) {
        const QTableWidgetItem* item = w.table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
};

TEST_F(SizeCablesTest, PreviewShowsTheCoresSizingWithItsDropsAndCopper) {
    const Z9KModel model = Branch();
    SizeCablesWindow& w = open(model);
    ASSERT_TRUE(waitForSizing(w));
    // Beside the main window: never over its grid, and over none of it where the screen has
    // room for the window's smallest width beside it.
    EXPECT_FALSE(w.frameGeometry().intersects(GridOnScreen(*form))) << "beside, never over";
    const QRect screen = form->screen()->availableGeometry();
    const QRect main = form->frameGeometry();
    if (std::max(screen.right() - main.right(), main.left() - screen.left()) >=
        kColumnMinimumWidth) {
        EXPECT_FALSE(w.frameGeometry().intersects(form->frameGeometry()));
    }
    EXPECT_EQ(w.familyBox()->currentData().toString(), "iec-class2");
    EXPECT_EQ(w.reserveBox()->value(), 20.0);
    ASSERT_TRUE(w.preview().has_value()) << w.statusLabel()->text().toStdString();

    const SizingResult core = CoreSizing(model, kIecClass2FamilyId, 0.2);
    ASSERT_TRUE(core.feasible);
    const SizingResult& shown = w.preview()->result;
    ASSERT_EQ(shown.runs.size(), 2u);
    ASSERT_EQ(w.table()->rowCount(), 2);
    const Z9KModel after = ApplySizing(model, core);
    const ExactResult exactBefore = ExactOperatingPoint(model, model.WorstCase);
    const ExactResult exactAfter = ExactOperatingPoint(after, model.WorstCase);
    ASSERT_TRUE(exactAfter.solvable);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const SizedRun& run = core.runs[std::size_t(n)];
        EXPECT_EQ(shown.runs[std::size_t(n)].to, run.to);
        EXPECT_EQ(cell(w, n, SizeCablesWindow::RowColumn).toInt(), CellRow(run.cell) + 1);
        EXPECT_EQ(cell(w, n, SizeCablesWindow::ColumnColumn).toInt(), CellColumn(run.cell) + 1);
        EXPECT_EQ(cell(w, n, SizeCablesWindow::LengthColumn),
                  QString::fromStdString(FormatFixed(run.length, 2)));
        EXPECT_EQ(cell(w, n, SizeCablesWindow::CableNowColumn), "custom");
        EXPECT_EQ(cell(w, n, SizeCablesWindow::SuggestedColumn),
                  QString::fromStdString(run.to.name));
        EXPECT_EQ(cell(w, n, SizeCablesWindow::DropNowColumn),
                  QString::fromStdString(
                      FormatFixed(exactBefore.cells[std::size_t(run.cell)].drop, kExactDecimals)));
        EXPECT_EQ(cell(w, n, SizeCablesWindow::DropAfterColumn),
                  QString::fromStdString(
                      FormatFixed(exactAfter.cells[std::size_t(run.cell)].drop, kExactDecimals)));
    }
    EXPECT_GT(*core.limitFactorAfter, 1.2);
    const QString summary = w.summaryLabel()->text();
    EXPECT_TRUE(summary.contains(
        QStringLiteral("Copper: %1 kg now, %2 kg after. Reserve reached: %3 %")
            .arg(QString::fromStdString(FormatFixed(core.copperBeforeKg, 3)),
                 QString::fromStdString(FormatFixed(core.copperAfterKg, 3)),
                 QString::fromStdString(FormatFixed((*core.limitFactorAfter - 1.0) * 100.0, 1)))))
        << summary.toStdString();
    EXPECT_TRUE(control<QPushButton>("SizeCablesApply")->isEnabled());

    // Another family and another reserve size again, as the core does.
    w.familyBox()->setCurrentIndex(w.familyBox()->findData(QStringLiteral("awg")));
    w.reserveBox()->setValue(50.0);
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    const SizingResult awg = CoreSizing(model, kAwgFamilyId, 0.5);
    ASSERT_EQ(w.preview()->result.runs.size(), awg.runs.size());
    for (std::size_t n = 0; n < awg.runs.size(); ++n) {
        EXPECT_EQ(w.preview()->result.runs[n].to, awg.runs[n].to);
    }
    EXPECT_EQ(w.preview()->result.copperAfterKg, awg.copperAfterKg);
}

TEST_F(SizeCablesTest, ApplyIsOneUndoStepAndUndoRestoresTheNetworkExactly) {
    const Z9KModel model = Branch();
    SizeCablesWindow& w = open(model);
    runCheck(); // writes its figures into the model; the preview stays good
    ASSERT_TRUE(form->checkResult().has_value());
    const Z9KModel checked = form->model();
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    const SizingResult core = CoreSizing(model, kIecClass2FamilyId, 0.2);
    int changed = 0;
    for (const SizedRun& run : core.runs) {
        changed += run.changed ? 1 : 0;
    }
    ASSERT_EQ(changed, 2);
    // The preview's last line says what Apply changes; the two ways out read differently.
    const QStringList lines = w.summaryLabel()->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.back(), QStringLiteral("Change 2 runs: copper %1 kg \u2192 %2 kg.")
                                .arg(QString::fromStdString(FormatFixed(core.copperBeforeKg, 3)),
                                     QString::fromStdString(FormatFixed(core.copperAfterKg, 3))));
    QPushButton* close = control<QPushButton>("SizeCablesCancel");
    EXPECT_EQ(close->text(), "Cancel");
    EXPECT_EQ(control<QPushButton>("SizeCablesStop")->text(), "&Stop Sizing");

    click("SizeCablesApply");
    EXPECT_EQ(close->text(), "Close") << "after Apply there is nothing left to cancel";
    EXPECT_EQ(form->undoStack().count(), 1);
    EXPECT_EQ(form->undoStack().undoText(), "Size cables (2 runs)");
    EXPECT_FALSE(form->checkResult().has_value()) << "the change hides the results";
    const CableCatalog catalog;
    for (const SizedRun& run : core.runs) {
        const TLeitung& now = form->model().cell(run.cell);
        EXPECT_EQ(CableTypeNameOfRun(catalog, now), run.to.name);
        EXPECT_EQ(now.laenge, run.length);
    }
    // The cables are the core's, and nothing else of the network has changed.
    Z9KModel expected = ApplySizing(checked, core);
    for (const SizedRun& run : core.runs) {
        expected.cell(run.cell).widerstand = form->model().cell(run.cell).widerstand;
    }
    EXPECT_EQ(form->model(), expected);

    // The window sizes the new network: nothing left to change.
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    EXPECT_EQ(w.preview()->request.from.cell(core.runs[0].cell),
              form->model().cell(core.runs[0].cell));
    EXPECT_TRUE(w.preview()->changes.empty());
    EXPECT_FALSE(control<QPushButton>("SizeCablesApply")->isEnabled());

    EXPECT_EQ(close->text(), "Close") << "sizing the new network cancels nothing";
    EXPECT_FALSE(w.summaryLabel()->text().contains("Change ")) << "nothing left to change";

    form->undoStack().undo();
    EXPECT_EQ(form->model(), checked);
    form->undoStack().redo();
    EXPECT_EQ(form->model(), expected);

    // Opened again, the window has applied nothing yet.
    w.close();
    control<QAction>("actionSizeCables")->trigger();
    EXPECT_EQ(close->text(), "Cancel");
}

TEST_F(SizeCablesTest, OneChangedRunIsNamedInTheSingular) {
    form->model() = ExampleBranchNetwork();
    control<QAction>("actionCableSchedule")->trigger();
    form->plan().scheduleWindow()->setKeep(0, true); // the trunk stays: one run left to size
    control<QAction>("actionSizeCables")->trigger();
    SizeCablesWindow& w = *form->plan().sizeCablesWindow();
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    ASSERT_EQ(w.preview()->changes.size(), 1u);
    click("SizeCablesApply");
    EXPECT_EQ(form->undoStack().undoText(), "Size cables (1 run)");
}

TEST_F(SizeCablesTest, CancelAndClosingChangeNothing) {
    const Z9KModel model = Branch();
    SizeCablesWindow& w = open(model);
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    click("SizeCablesCancel");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(form->model(), model);
    EXPECT_EQ(form->undoStack().count(), 0);

    // Opened again, it sizes afresh.
    control<QAction>("actionSizeCables")->trigger();
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    w.close();
    EXPECT_EQ(form->model(), model);
    EXPECT_EQ(form->undoStack().count(), 0);
}

TEST_F(SizeCablesTest, APreviewOfAnotherNetworkIsNotApplied) {
    const Z9KModel model = Branch();
    SizeCablesWindow& w = open(model);
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    // Changed behind the window's back (no undo step tells it).
    form->model().cell(2, 5).laenge = 120.0;
    const Z9KModel edited = form->model();
    EXPECT_FALSE(w.apply());
    EXPECT_EQ(form->model(), edited);
    EXPECT_EQ(form->undoStack().count(), 0);
    EXPECT_TRUE(w.statusLabel()->text().contains("The network has changed since this preview"));
    // It sizes the network as it is now.
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    EXPECT_EQ(w.preview()->request.from, edited);
    EXPECT_EQ(w.preview()->result.runs.size(),
              CoreSizing(edited, kIecClass2FamilyId, 0.2).runs.size());
}

TEST_F(SizeCablesTest, RunsKeptInTheScheduleReachTheSizing) {
    const Z9KModel model = Branch();
    form->model() = model;
    control<QAction>("actionCableSchedule")->trigger();
    CableScheduleWindow& schedule = *form->plan().scheduleWindow();
    QTableWidget& runs = *schedule.table(CableScheduleWindow::Runs);
    ASSERT_EQ(runs.rowCount(), 2);
    QTableWidgetItem* keep = runs.item(0, CableScheduleWindow::kKeepColumn);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(runs.horizontalHeaderItem(CableScheduleWindow::kKeepColumn)->text(), "Keep");
    EXPECT_EQ(keep->checkState(), Qt::Unchecked);
    keep->setCheckState(Qt::Checked); // as a click does
    EXPECT_EQ(form->plan().keptRuns(), std::set<int>{0});
    EXPECT_EQ(form->model(), model) << "keeping a run is no change of the network";
    EXPECT_EQ(form->undoStack().count(), 0);

    control<QAction>("actionSizeCables")->trigger();
    SizeCablesWindow& w = *form->plan().sizeCablesWindow();
    EXPECT_EQ(w.keptRuns(), std::set<int>{0});
    EXPECT_TRUE(w.keptRunsLabel()->text().contains("row 1, column 1"));
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    const SizingResult core = CoreSizing(model, kIecClass2FamilyId, 0.2, {0});
    ASSERT_EQ(w.preview()->result.runs.size(), 1u);
    EXPECT_EQ(w.preview()->result.runs[0].cell, CellIndex(2, 5));
    EXPECT_EQ(w.preview()->result.runs[0].to, core.runs[0].to);
    EXPECT_NE(core.runs[0].to, CoreSizing(model, kIecClass2FamilyId, 0.2).runs[1].to)
        << "the kept trunk asks more of the other run";

    // Unticked in the schedule while the window is open: sized again without the kept run.
    schedule.setKeep(0, false);
    EXPECT_TRUE(form->plan().keptRuns().empty());
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    EXPECT_EQ(w.preview()->result.runs.size(), 2u);
    // The schedule keeps its ticks across its refreshes.
    schedule.setKeep(1, true);
    schedule.refresh();
    EXPECT_EQ(runs.item(1, CableScheduleWindow::kKeepColumn)->checkState(), Qt::Checked);
    EXPECT_EQ(form->plan().keptRuns(), std::set<int>{CellIndex(2, 5)});

    // Another project: its runs are not the ones kept.
    TempDir dir;
    const std::filesystem::path file = dir / "other.z9k";
    SaveProjectFile(model, file);
    form->openProjectFile(QString::fromStdString(file.string()));
    EXPECT_TRUE(form->plan().keptRuns().empty());
    EXPECT_TRUE(w.keptRuns().empty());
    EXPECT_EQ(runs.item(1, CableScheduleWindow::kKeepColumn)->checkState(), Qt::Unchecked);
}

TEST_F(SizeCablesTest, AnInfeasibleNetworkNamesItsLimit) {
    Z9KModel far;
    far.cell(0, 0).laenge = 5000;
    PlaceTestSpeaker(far, 0, 20);
    SizeCablesWindow& w = open(far);
    ASSERT_TRUE(waitForSizing(w));
    ASSERT_TRUE(w.preview().has_value());
    const SizingResult core = CoreSizing(far, kIecClass2FamilyId, 0.2);
    ASSERT_FALSE(core.feasible);
    const QString summary = w.summaryLabel()->text();
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("No cable of IEC 60228 class 2 (stranded copper) keeps every limit with a "
                       "reserve of 20.0 %: "
                       "U(in,min) of the loudspeaker in slot 1 stays below 32.0 V. The largest "
                       "cables reach a reserve of %1 %.")
            .arg(QString::fromStdString(FormatFixed(core.reachableReserve * 100.0, 1)))))
        << summary.toStdString();
    const CableType& largest = Family(kIecClass2FamilyId).types.back();
    EXPECT_EQ(cell(w, 0, SizeCablesWindow::SuggestedColumn), QString::fromStdString(largest.name));
    // The largest cables are offered, marked as short of the reserve.
    EXPECT_TRUE(summary.contains(
        QStringLiteral("\"Apply the largest cables\" gives every run the family's largest "
                       "cable: short of the reserve, at %1 %.")
            .arg(QString::fromStdString(FormatFixed(core.reachableReserve * 100.0, 1)))))
        << summary.toStdString();
    EXPECT_TRUE(
        summary.endsWith(QStringLiteral("Change 1 run: copper %1 kg \u2192 %2 kg.")
                             .arg(QString::fromStdString(FormatFixed(core.copperBeforeKg, 3)),
                                  QString::fromStdString(FormatFixed(core.copperAfterKg, 3)))))
        << summary.toStdString();
    QPushButton* apply = control<QPushButton>("SizeCablesApply");
    EXPECT_EQ(apply->text(), "Apply the &largest cables");
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(form->model(), far) << "offered, not applied";

    click("SizeCablesApply");
    EXPECT_EQ(form->undoStack().count(), 1);
    EXPECT_EQ(CableTypeNameOfRun(CableCatalog(), form->model().cell(0, 0)), largest.name);
    EXPECT_EQ(form->model().cell(0, 0).laenge, 5000);
    form->undoStack().undo();
    EXPECT_EQ(form->model(), far);

    // A feasible network offers plain "Apply" again.
    form->model() = Branch();
    w.refresh();
    ASSERT_TRUE(waitForSizing(w));
    EXPECT_EQ(apply->text(), "&Apply");
}

// A slow sizing: every exact solve takes a while, on a dense network that takes some 1,050
// of them (the dense example takes 9).
TEST_F(SizeCablesTest, ALongSizingShowsProgressAndStopsCleanly) {
    const Z9KModel model = RandomDenseNetwork(34372);
    form->model() = model;
    std::atomic<int> solves = 0;
    control<QAction>("actionSizeCables")->trigger();
    SizeCablesWindow& w = *form->plan().sizeCablesWindow();
    w.stopSizing();
    w.setBeforeSolve([&solves] {
        ++solves;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    w.startSizing();
    QPushButton* stop = control<QPushButton>("SizeCablesStop");
    QElapsedTimer clock;
    clock.start();
    while (!stop->isVisible() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(stop->isVisible()) << "progress shows after a moment";
    EXPECT_TRUE(w.sizing());
    EXPECT_TRUE(w.statusLabel()->text().contains("exact solves so far"));
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_FALSE(w.sizing());
    const int atStop = solves;
    EXPECT_TRUE(w.statusLabel()->text().contains("cancelled"));
    // What stays is a plan that keeps the limits, not proven least, or nothing.
    const std::optional<SizingPreview> kept = w.preview();
    if (kept) {
        EXPECT_TRUE(kept->result.feasible);
        EXPECT_FALSE(kept->result.proven);
    }
    EXPECT_FALSE(stop->isVisible());
    // Nothing runs on: no solve after the stop, and no late outcome shows.
    QTest::qWait(100);
    EXPECT_EQ(solves, atStop);
    EXPECT_EQ(w.preview().has_value(), kept.has_value());
    if (kept && w.preview()) {
        EXPECT_EQ(w.preview()->result.copperAfterKg, kept->result.copperAfterKg);
    }
    EXPECT_EQ(form->model(), model);
    EXPECT_EQ(form->undoStack().count(), 0);

    // Closing the window in the middle of a sizing stops it as well.
    w.startSizing();
    QTest::qWait(50);
    ASSERT_TRUE(w.sizing());
    w.close();
    EXPECT_FALSE(w.sizing());
    const int atClose = solves;
    QTest::qWait(50);
    EXPECT_EQ(solves, atClose);
    EXPECT_EQ(form->model(), model);
}

// While a slow sizing runs, the preview shows the best plan found so far; after "Stop
// Sizing" that plan stays, marked as not proven least, and Apply applies it as one step.
TEST_F(SizeCablesTest, TheBestPlanSoFarShowsAndCanBeAppliedAfterAStop) {
    const Z9KModel model = RandomDenseNetwork(34372);
    form->model() = model;
    control<QAction>("actionSizeCables")->trigger();
    SizeCablesWindow& w = *form->plan().sizeCablesWindow();
    w.stopSizing();
    w.setBeforeSolve([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    w.startSizing();
    QElapsedTimer clock;
    clock.start();
    while (!w.preview() && w.sizing() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(w.sizing()) << "the slowed sizing must still run to show a plan so far";
    ASSERT_TRUE(w.preview().has_value()) << "a plan that keeps the limits shows while sizing";
    // A copy: the stop below puts another plan in the preview.
    const SizingResult sofar = w.preview()->result;
    EXPECT_TRUE(sofar.feasible);
    EXPECT_FALSE(sofar.proven);
    ASSERT_TRUE(sofar.limitFactorAfter.has_value());
    EXPECT_GE(*sofar.limitFactorAfter, 1.2 - 1e-9);
    EXPECT_EQ(w.table()->rowCount(), int(sofar.runs.size()));
    EXPECT_TRUE(w.summaryLabel()->text().contains(
        "Best plan so far, still sizing: not proven to be the least copper."))
        << w.summaryLabel()->text().toStdString();
    EXPECT_TRUE(w.summaryLabel()->text().contains(
        QStringLiteral("%1 kg after")
            .arg(QString::fromStdString(FormatFixed(sofar.copperAfterKg, 3)))));
    // Its changed runs are counted and stated as a finished sizing's: the bold ones, and
    // the last line what Apply would change once the sizing ends.
    std::size_t changed = 0;
    for (const SizedRun& run : sofar.runs) {
        changed += run.changed ? 1 : 0;
    }
    ASSERT_GT(changed, 1u);
    EXPECT_EQ(w.preview()->changes.size(), changed);
    EXPECT_FALSE(w.summaryLabel()->text().contains("Every run has its suggested cable already."))
        << w.summaryLabel()->text().toStdString();
    EXPECT_TRUE(w.summaryLabel()->text().contains(
        QStringLiteral("%1 of %2 runs get another cable.").arg(changed).arg(sofar.runs.size())))
        << w.summaryLabel()->text().toStdString();
    EXPECT_TRUE(w.summaryLabel()->text().endsWith(
        QStringLiteral("\nChange %1 runs: copper %2 kg \u2192 %3 kg.")
            .arg(changed)
            .arg(QString::fromStdString(FormatFixed(sofar.copperBeforeKg, 3)),
                 QString::fromStdString(FormatFixed(sofar.copperAfterKg, 3)))))
        << w.summaryLabel()->text().toStdString();
    QPushButton* apply = control<QPushButton>("SizeCablesApply");
    EXPECT_FALSE(apply->isEnabled()) << "not before the search ends or is stopped";
    EXPECT_FALSE(w.apply());
    EXPECT_EQ(form->undoStack().count(), 0);

    w.cancelSizing();
    EXPECT_FALSE(w.sizing());
    ASSERT_TRUE(w.preview().has_value()) << "the plan found stays after the stop";
    const SizingPreview stopped = *w.preview();
    EXPECT_TRUE(stopped.result.feasible);
    EXPECT_TRUE(stopped.result.cancelled);
    EXPECT_FALSE(stopped.result.proven);
    EXPECT_LE(stopped.result.copperAfterKg, sofar.copperAfterKg + 1e-12);
    EXPECT_TRUE(w.statusLabel()->text().contains("best plan found so far"));
    EXPECT_TRUE(
        w.summaryLabel()->text().contains("This plan is not proven to be the least copper."))
        << w.summaryLabel()->text().toStdString();
    // Its drops are worked out like a finished sizing's.
    const Z9KModel after = ApplySizing(model, stopped.result);
    const ExactResult exactAfter = ExactOperatingPoint(after, model.WorstCase);
    ASSERT_TRUE(exactAfter.solvable);
    ASSERT_EQ(stopped.dropAfter.size(), stopped.result.runs.size());
    for (std::size_t n = 0; n < stopped.result.runs.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(stopped.dropAfter[n].has_value());
        EXPECT_EQ(*stopped.dropAfter[n],
                  exactAfter.cells[std::size_t(stopped.result.runs[n].cell)].drop);
    }
    const Headroom headroom = ExactHeadroom(after, model.WorstCase);
    ASSERT_TRUE(headroom.limitFactor.has_value());
    EXPECT_GE(*headroom.limitFactor, 1.2 - 1e-9)
        << "the stopped plan keeps every limit with the reserve";
    ASSERT_FALSE(stopped.changes.empty());
    ASSERT_TRUE(apply->isEnabled());

    w.setBeforeSolve({});
    click("SizeCablesApply");
    EXPECT_EQ(form->undoStack().count(), 1);
    Z9KModel expected = after;
    for (const auto& [cell, run] : stopped.changes) {
        expected.cell(cell).widerstand = form->model().cell(cell).widerstand;
    }
    EXPECT_EQ(form->model(), expected);
    form->undoStack().undo();
    EXPECT_EQ(form->model(), model);
}

// A window that is not on view does not size after edits, and sizes when it comes back; a
// burst of edits on view sizes once, the last network.
TEST_F(SizeCablesTest, AWindowOffViewWaitsAndABurstOfEditsSizesOnce) {
    const Z9KModel model = Branch();
    SizeCablesWindow& w = open(model);
    ASSERT_TRUE(waitForSizing(w));
    const std::uint64_t first = w.sizingsStarted();
    EXPECT_EQ(first, 1u);

    struct Case {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    };
    const std::vector<Case> cases = {
        {"hidden", [&] { w.hide(); }, [&] { w.show(); }},
        {"minimized", [&] { w.showMinimized(); }, [&] { w.showNormal(); }},
    };
    double length = 40.0;
    std::uint64_t started = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        for (int n = 0; n < 3; ++n) {
            form->model().cell(2, 5).laenge = (length += 1.0);
            w.refresh();
        }
        EXPECT_FALSE(w.sizing());
        QTest::qWait(2 * SizeCablesWindow::kSettleMs);
        EXPECT_EQ(w.sizingsStarted(), started) << "no sizing while off view";
        c.back();
        ASSERT_TRUE(waitForSizing(w));
        EXPECT_EQ(w.sizingsStarted(), ++started) << "one sizing on coming back";
        ASSERT_TRUE(w.preview().has_value());
        EXPECT_EQ(w.preview()->request.from, form->model());
    }

    // On view: five quick edits, one sizing of the last network.
    for (int n = 0; n < 5; ++n) {
        form->model().cell(2, 5).laenge = (length += 1.0);
        w.refresh();
    }
    EXPECT_TRUE(w.sizing()) << "waits for the burst to settle";
    EXPECT_EQ(w.sizingsStarted(), started);
    ASSERT_TRUE(waitForSizing(w));
    EXPECT_EQ(w.sizingsStarted(), started + 1);
    ASSERT_TRUE(w.preview().has_value());
    EXPECT_EQ(w.preview()->request.from, form->model());
    // flushSizing starts a waiting sizing at once.
    form->model().cell(2, 5).laenge = (length += 1.0);
    w.refresh();
    w.flushSizing();
    EXPECT_EQ(w.sizingsStarted(), started + 2);
    ASSERT_TRUE(waitForSizing(w));
}

TEST_F(SizeCablesTest, AnErrorOnTheSizingsThreadBecomesAMessage) {
    SizeCablesWindow& w = open(Branch());
    ASSERT_TRUE(waitForSizing(w));
    w.setBeforeSolve([] { throw std::runtime_error("the solver broke down"); });
    w.startSizing();
    ASSERT_TRUE(waitForSizing(w));
    EXPECT_EQ(w.statusLabel()->text(), "The sizing failed: the solver broke down");
    EXPECT_FALSE(w.preview().has_value());
    EXPECT_TRUE(prompter.shown.empty());

    // Conditions that the exact check refuses (from a file) are said the same way.
    w.setBeforeSolve({});
    Z9KModel bad = Branch();
    bad.WorstCase = Conditions{20.0, 20.0};
    form->model() = bad;
    w.refresh();
    ASSERT_TRUE(waitForSizing(w));
    EXPECT_TRUE(w.statusLabel()->text().startsWith("The sizing failed: The worst-case conditions"))
        << w.statusLabel()->text().toStdString();
}

} // namespace
} // namespace z9k::gui::test
