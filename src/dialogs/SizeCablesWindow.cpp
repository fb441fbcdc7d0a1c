/*
 * Sizes the cables of the runs to the loudspeakers on a worker thread and previews the plan before
 * it is applied. Edits to the family, the reserve, the catalogue or the kept runs restart a settle
 * timer; when it fires on a window in view, startSizing puts a SizingRequest into a Job whose
 * thread runs PreviewSizing. The thread posts each better plan and the final outcome back through
 * queued calls tagged with a generation number, which every start and stop raises so that late
 * posts are dropped. showPreview fills the table and the summary, and apply passes the changed
 * runs to m_apply as one step, and only while the preview still matches the model.
 */
#include "dialogs/SizeCablesWindow.h"

#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "gui/TableFill.h"
#include "gui/WindowPlacement.h"
#include "model/NumberFormat.h"
#include "plan/CableSchedule.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace z9k::gui {
namespace {

// Interval of the timer that reads the job's solve count for the status line.
constexpr int kTickMs = 100;

// A fraction shown as a percent with one decimal: 0.25 gives "25.0", and the caller adds the sign.
QString Percent(double fraction) {
    return ToQString(FormatFixed(fraction * 100.0, 1, DecimalSeparator()));
}

// Names the limit that stopped a sizing, for the summary of an infeasible plan; SizingLimit::None
// yields an empty text.
QString LimitText(const SizingResult& r) {
    const std::string sep = DecimalSeparator();
    switch (r.limit) {
    case SizingLimit::MaxCurrent:
        return SizeCablesWindow::tr("I(max) stays above %1").arg(ToQString(MaxCurrentText(sep)));
    case SizingLimit::SlotVoltage:
        return SizeCablesWindow::tr("U(in,min) of the loudspeaker in slot %1 stays below %2")
            .arg(r.slot + 1)
            .arg(ToQString(MinVoltageText(sep)));
    case SizingLimit::Collapse:
        return SizeCablesWindow::tr("the line collapses before the reserve is reached");
    case SizingLimit::NoPath:
        return SizeCablesWindow::tr("the loudspeaker in slot %1 has no path to the CCU")
            .arg(r.slot + 1);
    case SizingLimit::None:
        break;
    }
    return {};
}

// A sizing frees what it held on its own thread, whose heap glibc keeps for that thread
// unless told to hand the free pages back to the system.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Cells are shown 1-based, so the cell with row 0 and column 2 reads "row 1, column 3".
QString CellText(int cell) {
    return SizeCablesWindow::tr("row %1, column %2")
        .arg(CellRow(cell) + 1)
        .arg(CellColumn(cell) + 1);
}

} // namespace

// The thread reads cancel and raises solves while the GUI thread sets cancel and reads solves in
// tick, hence the atomics.
struct SizeCablesWindow::Job {
    SizingRequest request;
    std::atomic<bool> cancel = false;
    std::atomic<std::size_t> solves = 0;
    std::thread thread;
    // Written by the thread before it ends; read after a join.
    std::shared_ptr<Outcome> outcome;
};

// The thread fills at least one of the two; an outcome with neither is given an error text before
// it is posted.
struct SizeCablesWindow::Outcome {
    std::optional<SizingPreview> preview;
    std::string error; // empty when the sizing ran to its end
};

SizeCablesWindow::SizeCablesWindow(Prompter& prompter, const Z9KModel& model,
                                   const CableCatalog& catalog, const std::set<int>& keptRuns,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_prompter(prompter), m_model(model), m_catalog(catalog),
      m_keptRuns(keptRuns) {
    setObjectName(QStringLiteral("SizeCablesWindow"));
    setWindowTitle(tr("Size Cables"));
    resize(kWantedSize);

    // Scrolls where the screen or its place beside the main window is too small.
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    auto* intro = new QLabel(
        tr("The least copper on the runs to the loudspeakers that keeps every limit of the "
           "exact operating point under the worst-case conditions, with the load reserve "
           "below."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    m_family = new QComboBox(this);
    m_family->setObjectName(QStringLiteral("SizeCablesFamily"));
    form->addRow(tr("Cable &family:"), m_family);
    m_reserve = new QDoubleSpinBox(this);
    m_reserve->setObjectName(QStringLiteral("SizeCablesReserve"));
    m_reserve->setRange(0.0, 1000.0);
    m_reserve->setDecimals(1);
    m_reserve->setSingleStep(5.0);
    m_reserve->setSuffix(QStringLiteral(" %"));
    // The spin box works in percent; chosenReserve divides by 100 to get the fraction back.
    m_reserve->setValue(kDefaultSizingReserve * 100.0);
    m_reserve->setToolTip(tr("The load may grow by this much before a limit is reached: the "
                             "exact limit factor is at least 1 + the reserve."));
    form->addRow(tr("&Reserve:"), m_reserve);
    m_keptRunsLabel = new QLabel(this);
    m_keptRunsLabel->setObjectName(QStringLiteral("SizeCablesKeptRuns"));
    m_keptRunsLabel->setWordWrap(true);
    form->addRow(tr("Runs kept:"), m_keptRunsLabel);
    layout->addLayout(form);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("SizeCablesPreview"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setToolTip(tr("Every run the sizing chooses a cable for, changed or not; a "
                           "suggested cable in bold replaces the one the run has now."));
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setHorizontalHeaderLabels({tr("Row"), tr("Column"), tr("Length (m)"), tr("Cable now"),
                                        tr("Suggested"), tr("Drop now (V)"), tr("Drop after (V)")});
    layout->addWidget(m_table, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SizeCablesSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);

    auto* progress = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SizeCablesStatus"));
    m_status->setWordWrap(true);
    m_stop = new QPushButton(tr("&Stop Sizing"), this);
    m_stop->setObjectName(QStringLiteral("SizeCablesStop"));
    m_stop->setToolTip(tr("Stops the sizing; the best plan found so far stays in the preview, "
                          "and nothing changes until you apply it."));
    m_stop->hide();
    progress->addWidget(m_status, 1);
    progress->addWidget(m_stop);

    auto* buttons = new QHBoxLayout;
    m_applyButton = new QPushButton(tr("&Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("SizeCablesApply"));
    m_applyButton->setEnabled(false);
    m_close = new QPushButton(tr("Cancel"), this);
    m_close->setObjectName(QStringLiteral("SizeCablesCancel"));
    m_close->setToolTip(tr("Closes the window; nothing changes."));
    buttons->addStretch(1);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_close);
    // The progress and the buttons stay in sight below the preview, however low the window.
    auto* below = new QVBoxLayout;
    below->addLayout(progress);
    below->addLayout(buttons);
    AddBelowScrolledContent(*this, below);

    m_ticker = new QTimer(this);
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &QTimer::timeout, this,
            [this] { Guarded(m_prompter, this, [this] { tick(); }); });
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    // QTimer::start restarts a running timer, so quick edits in a row lead to one sizing after the
    // last of them.
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, [this] {
        Guarded(m_prompter, this, [this] {
            // The window may have been hidden or minimized while the timer ran; it then sizes when
            // it comes back into view.
            if (onView()) {
                startSizing();
            }
        });
    });
    connect(m_stop, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { cancelSizing(); }); });
    connect(m_applyButton, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { apply(); }); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_family, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(m_prompter, this, [this] { sizeSoon(); }); });
    connect(m_reserve, &QDoubleSpinBox::valueChanged, this,
            [this] { Guarded(m_prompter, this, [this] { sizeSoon(); }); });

    // In the constructor the window is not yet visible, so the sizeSoon this triggers does
    // nothing; the first sizing comes from showEvent.
    catalogChanged();
    showKeptRuns();
}

SizeCablesWindow::~SizeCablesWindow() {
    stopSizing();
}

void SizeCablesWindow::catalogChanged() {
    // The family is remembered by its id so that a rebuilt list keeps it; a family that has gone
    // falls back to the first entry, or to none when the catalogue is empty, which makes
    // startSizing ask for a family.
    const QString chosen = m_family->currentData().toString();
    {
        // Blocks the index signal during the rebuild, so that clearing and refilling do not each
        // ask for a sizing; one sizeSoon follows.
        const QSignalBlocker block(m_family);
        m_family->clear();
        for (const CableFamily& family : m_catalog.Families()) {
            m_family->addItem(ToQString(family.name), ToQString(family.id));
        }
        const int again = m_family->findData(chosen);
        m_family->setCurrentIndex(again >= 0 ? again : 0);
    }
    sizeSoon();
}

void SizeCablesWindow::keptRunsChanged() {
    showKeptRuns();
    sizeSoon();
}

bool SizeCablesWindow::onView() const {
    return isVisible() && !isMinimized();
}

bool SizeCablesWindow::sizing() const {
    // A sizing still waiting on the settle timer counts as running.
    return (m_job != nullptr && !m_jobDone) || m_settle->isActive();
}

void SizeCablesWindow::sizeSoon() {
    // A hidden window sizes when it comes on view (showEvent, changeEvent).
    if (onView()) {
        m_settle->start();
    }
}

void SizeCablesWindow::flushSizing() {
    if (m_settle->isActive()) {
        m_settle->stop();
        startSizing();
    }
}

void SizeCablesWindow::showKeptRuns() {
    QStringList cells;
    for (const int cell : m_keptRuns) {
        // A kept run that has been deleted since keeps nothing.
        const TLeitung& run = m_model.cell(cell);
        if (run.typ == Leitung_Horizontal && run.laenge > 0.0) {
            cells << CellText(cell);
        }
    }
    m_keptRunsLabel->setText(cells.isEmpty()
                                 ? tr("none (tick a run's \"Keep\" in the cable schedule to keep "
                                      "its cable)")
                                 : cells.join(QStringLiteral("; ")));
}

const CableFamily* SizeCablesWindow::chosenFamily() const {
    return m_catalog.Family(m_family->currentData().toString().toStdString());
}

double SizeCablesWindow::chosenReserve() const {
    return m_reserve->value() / 100.0;
}

bool SizeCablesWindow::isCurrent(const SizingRequest& request) const {
    const CableFamily* family = chosenFamily();
    // Compares with a request built fresh from the model and the controls; with no family chosen,
    // no request is current.
    return family && request == MakeSizingRequest(m_model, *family, chosenReserve(), m_keptRuns);
}

void SizeCablesWindow::refresh() {
    showKeptRuns();
    if (!onView()) {
        return;
    }
    const bool running = m_job && !m_jobDone;
    // A running job is checked against its own request, and an idle window against its preview.
    if (running ? !isCurrent(m_job->request) : !previewIsCurrent()) {
        sizeSoon();
    }
}

void SizeCablesWindow::startSizing() {
    // Ends any earlier job first; this joins its thread and raises the generation, so nothing from
    // it is shown.
    stopSizing();
    ++m_starts;
    // The old plan goes at once, so that no plan for other inputs stays on offer while the new one
    // runs.
    m_preview.reset();
    showPreview();
    const CableFamily* chosen = chosenFamily();
    if (!chosen) {
        m_status->setText(tr("Choose a cable family."));
        return;
    }
    auto job = std::make_unique<Job>();
    job->request = MakeSizingRequest(m_model, *chosen, chosenReserve(), m_keptRuns);
    const std::uint64_t generation = ++m_generation;
    Job* j = job.get();
    // The thread works on copies only; it hands its outcome back through the event loop.
    j->thread = std::thread([this, j, generation, catalog = m_catalog, hook = m_beforeSolve] {
        // Nothing may leave the thread: what the sizing throws becomes the outcome's text.
        try {
            auto outcome = std::make_shared<Outcome>();
            // Every better plan goes to the window as a copy; one that arrives after its
            // sizing was stopped or replaced finds another generation and is dropped.
            const auto better = [this, generation](const SizingResult& found) {
                auto best = std::make_shared<SizingResult>(found);
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, best] {
                        Guarded(m_prompter, this, [&] { betterFound(generation, best); });
                    },
                    Qt::QueuedConnection);
            };
            try {
                outcome->preview = PreviewSizing(
                    j->request, catalog, &j->cancel,
                    [j, &hook] {
                        j->solves.fetch_add(1);
                        if (hook) {
                            hook();
                        }
                    },
                    better);
            } catch (const std::exception& e) {
                outcome->error = e.what();
            } catch (...) {
                outcome->error = "an unknown error";
            }
            if (outcome->error.empty() && !outcome->preview) {
                outcome->error = "an unknown error";
            }
            // Stored in the job before the post, so that cancelSizing can read it after its join
            // even if the queued call has not run.
            j->outcome = outcome;
            QMetaObject::invokeMethod(
                this,
                [this, generation, outcome] {
                    Guarded(m_prompter, this, [&] { finished(generation, outcome); });
                },
                Qt::QueuedConnection);
        } catch (...) {
            // Out of memory for the outcome: the window stays at its progress, and
            // closing it ends the thread as ever.
        }
    });
    m_job = std::move(job);
    m_jobDone = false;
    m_started.start();
    m_status->setText(tr("Sizing\u2026"));
    m_ticker->start();
}

void SizeCablesWindow::stopSizing() {
    m_settle->stop();
    m_ticker->stop();
    m_stop->hide();
    if (!m_job) {
        return;
    }
    // Raises the flag PreviewSizing was given, then waits for the thread, so that no thread
    // outlives its job.
    m_job->cancel = true;
    if (m_job->thread.joinable()) {
        m_job->thread.join();
    }
    m_job.reset();
    m_jobDone = true;
    GiveBackFreedMemory();
    // An outcome still on its way belongs to no sizing now.
    ++m_generation;
    m_status->clear();
}

void SizeCablesWindow::cancelSizing() {
    m_settle->stop();
    if (!m_job || m_jobDone) {
        return;
    }
    m_job->cancel = true;
    if (m_job->thread.joinable()) {
        m_job->thread.join();
    }
    // Read after the join, as Job requires, and copied out before stopSizing drops the job.
    const std::shared_ptr<Outcome> outcome = m_job->outcome;
    stopSizing();
    // A sizing that ended (or failed) before the stop reached it shows as it ended.
    if (outcome &&
        (!outcome->error.empty() || (outcome->preview && !outcome->preview->result.cancelled))) {
        takeOutcome(outcome);
        return;
    }
    // Otherwise the stop cut the search short: a feasible best-so-far plan is kept, and anything
    // else leaves no plan.
    if (!outcome || !outcome->error.empty() || !outcome->preview ||
        !outcome->preview->result.feasible) {
        m_preview.reset();
        showPreview();
        m_status->setText(tr("Sizing cancelled before a plan that keeps every limit was found. "
                             "Nothing was changed."));
        return;
    }
    m_preview = std::move(outcome->preview);
    showPreview();
    m_status->setText(tr("Sizing cancelled. The best plan found so far is shown; nothing was "
                         "changed."));
}

void SizeCablesWindow::betterFound(std::uint64_t generation,
                                   const std::shared_ptr<SizingResult>& best) {
    // Drops a plan from an older generation or one that arrives after the job has ended.
    if (generation != m_generation || !m_job || m_jobDone) {
        return;
    }
    // The best so far with its changes, counted and stated as a finished sizing's, but
    // without its drops (they would cost exact solves of their own); it cannot be applied
    // before the search ends or is stopped.
    SizingPreview p;
    p.request = m_job->request;
    p.result = *best;
    // Sized to the runs so that showPreview's per-run indexing of the drops stays in range.
    p.dropBefore.resize(p.result.runs.size());
    p.dropAfter.resize(p.result.runs.size());
    p.changes = SizingChanges(p.request.from, p.result);
    m_preview = std::move(p);
    showPreview();
}

void SizeCablesWindow::tick() {
    // Short sizings never show the progress text or the Stop button, which wait kProgressDelayMs.
    if (!m_job || m_jobDone || m_started.elapsed() < kProgressDelayMs) {
        return;
    }
    m_status->setText(tr("Sizing\u2026 %1 exact solves so far.").arg(m_job->solves.load()));
    m_stop->show();
}

void SizeCablesWindow::finished(std::uint64_t generation, const std::shared_ptr<Outcome>& outcome) {
    // A stale generation is ignored; for the current one the thread has already posted its last
    // call, so the join is short.
    if (generation != m_generation || !m_job) {
        return;
    }
    // The thread has nothing left to do but return.
    if (m_job->thread.joinable()) {
        m_job->thread.join();
    }
    m_job.reset();
    m_jobDone = true;
    GiveBackFreedMemory();
    m_ticker->stop();
    m_stop->hide();
    takeOutcome(outcome);
}

void SizeCablesWindow::takeOutcome(const std::shared_ptr<Outcome>& outcome) {
    if (!outcome->error.empty()) {
        m_preview.reset();
        showPreview();
        m_status->setText(tr("The sizing failed: %1").arg(ToQString(outcome->error)));
        return;
    }
    m_preview = std::move(outcome->preview);
    m_status->clear();
    showPreview();
}

void SizeCablesWindow::showPreview() {
    // Every call starts from an empty table and a disabled Apply; only the branches below enable
    // it again.
    m_table->setRowCount(0);
    m_summary->clear();
    m_applyButton->setEnabled(false);
    m_applyButton->setText(tr("&Apply"));
    if (!m_preview) {
        return;
    }
    const SizingPreview& p = *m_preview;
    const SizingResult& r = p.result;
    const std::string sep = DecimalSeparator();
    TextTable preview;
    for (int c = 0; c < ColumnCount; ++c) {
        preview.header.push_back(m_table->horizontalHeaderItem(c)->text().toStdString());
    }
    for (std::size_t n = 0; n < r.runs.size(); ++n) {
        const SizedRun& run = r.runs[n];
        preview.rows.push_back({TextCell::Number(std::to_string(CellRow(run.cell) + 1)),
                                TextCell::Number(std::to_string(CellColumn(run.cell) + 1)),
                                TextCell::Figure(run.length, kLengthDecimals, sep),
                                CableTypeShownName(run.from), CableTypeShownName(run.to.name),
                                TextCell::Figure(p.dropBefore[n], kExactDecimals, sep),
                                TextCell::Figure(p.dropAfter[n], kExactDecimals, sep)});
    }
    FillTable(*m_table, preview);
    // Table row n is run n, because FillTable was given the rows in run order.
    for (int n = 0; n < int(r.runs.size()); ++n) {
        if (r.runs[std::size_t(n)].changed) {
            QTableWidgetItem* item = m_table->item(n, SuggestedColumn);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    m_table->resizeColumnsToContents();

    const QString before = ToQString(FormatFixed(r.copperBeforeKg, kMassDecimals, sep));
    if (r.runs.empty()) {
        m_summary->setText(tr("No run to size: no line with a length lies on the path of a "
                              "loudspeaker, or every such run is kept."));
        return;
    }
    const QString after = ToQString(FormatFixed(r.copperAfterKg, kMassDecimals, sep));
    // The last line says what Apply would change.
    const auto changeLine = [&] {
        const std::size_t changed = p.changes.size();
        if (changed == 0) {
            return QString();
        }
        return QLatin1Char('\n') +
               (changed == 1 ? tr("Change 1 run: copper %1 kg \u2192 %2 kg.").arg(before, after)
                             : tr("Change %1 runs: copper %2 kg \u2192 %3 kg.")
                                   .arg(changed)
                                   .arg(before, after));
    };
    // An infeasible plan can still be applied as the family's largest cables, but only when that
    // changes a run and the preview is current.
    if (!r.feasible) {
        QString summary = tr("No cable of %1 keeps every limit with a reserve of %2 %: %3. The "
                             "largest cables reach a reserve of %4 %. Copper now: %5 kg.")
                              .arg(m_family->currentText(), Percent(r.reserve), LimitText(r),
                                   Percent(r.reachableReserve), before);
        if (!p.changes.empty()) {
            summary += QLatin1Char(' ');
            summary += tr("\"Apply the largest cables\" gives every run the family's largest "
                          "cable: short of the reserve, at %1 %.")
                           .arg(Percent(r.reachableReserve));
            summary += changeLine();
            m_applyButton->setText(tr("Apply the &largest cables"));
            m_applyButton->setEnabled(previewIsCurrent());
        }
        m_summary->setText(summary);
        return;
    }
    // The reached reserve is the limit factor less one: a factor of 1.25 shows as a reserve of
    // 25.0 %.
    const QString reached =
        r.limitFactorAfter ? Percent(*r.limitFactorAfter - 1.0) : QStringLiteral("-");
    QString summary =
        tr("Copper: %1 kg now, %2 kg after. Reserve reached: %3 % (exact limit "
           "factor %4).")
            .arg(before, after, reached,
                 r.limitFactorAfter
                     ? ToQString(FormatFixed(*r.limitFactorAfter, kExactDecimals, sep))
                     : QStringLiteral("-"));
    summary += QLatin1Char(' ');
    summary +=
        p.changes.empty()
            ? tr("Every run has its suggested cable already.")
            : tr("%1 of %2 runs get another cable.").arg(p.changes.size()).arg(r.runs.size());
    // An unproven plan is either a best-so-far one from a search still running or the result of a
    // search that was stopped.
    if (!r.proven) {
        summary += QLatin1Char(' ');
        summary += sizingRuns() ? tr("Best plan so far, still sizing: not proven to be the "
                                     "least copper.")
                                : tr("This plan is not proven to be the least copper.");
    }
    summary += changeLine();
    m_summary->setText(summary);
    // Apply needs a change, no sizing running or pending, and a preview sized for the network as
    // it is now.
    m_applyButton->setEnabled(!p.changes.empty() && !sizingRuns() && previewIsCurrent());
}

bool SizeCablesWindow::apply() {
    if (!m_preview) {
        return false;
    }
    // A stale preview is never applied; it is replaced by a fresh sizing.
    if (!previewIsCurrent()) {
        // Sized for a network or choices that are no longer there.
        startSizing();
        m_status->setText(tr("The network has changed since this preview; it is sized again. "
                             "Nothing was applied."));
        return false;
    }
    const SizingPreview& p = *m_preview;
    // An infeasible sizing that ran to its end offers its largest cables.
    const bool largest = !p.result.feasible && !p.result.cancelled;
    if ((!p.result.feasible && !largest) || p.changes.empty() || !m_apply || sizingRuns()) {
        return false;
    }
    // The new cables on the runs as they are now (a check may have written its figures
    // into them since). The step changes the network, which sizes again: the preview goes.
    std::vector<std::pair<int, TLeitung>> changes;
    for (const auto& [cell, sized] : p.changes) {
        // Starts from the run as the model holds it now and replaces only the three cable fields,
        // so that anything else written into the run since the sizing is kept.
        TLeitung run = m_model.cell(cell);
        run.querschnitt = sized.querschnitt;
        run.spezifisch = sized.spezifisch;
        run.widerstand = sized.widerstand;
        changes.emplace_back(cell, run);
    }
    // The title counts the runs, so two runs give "Size cables (2 runs)".
    m_apply(changes.size() == 1 ? tr("Size cables (1 run)")
                                : tr("Size cables (%1 runs)").arg(changes.size()),
            changes);
    // Nothing is left to cancel: the step is on the undo stack.
    m_close->setText(tr("Close"));
    return true;
}

void SizeCablesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What changed while the window was hidden is sized at once.
    Guarded(m_prompter, this, [this] {
        // On the first show there is no preview, so refresh asks for a sizing and flushSizing
        // starts it at once instead of after the settle delay.
        refresh();
        flushSizing();
    });
}

void SizeCablesWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Every window state change comes here; refresh returns early while the window is minimized.
    if (event->type() == QEvent::WindowStateChange) {
        // Back from minimized: size what changed meanwhile.
        Guarded(m_prompter, this, [this] {
            refresh();
            flushSizing();
        });
    }
}

void SizeCablesWindow::closeEvent(QCloseEvent* event) {
    // Closing joins any running thread; the Cancel label is put back for the next opening.
    stopSizing();
    m_status->clear();
    m_close->setText(tr("Cancel"));
    QWidget::closeEvent(event);
}

} // namespace z9k::gui
