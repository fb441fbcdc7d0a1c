#include "dialogs/SizeCablesWindow.h"

#include "files/CableSchedule.h"
#include "files/CableTypesFile.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "model/CableData.h"
#include "model/Conditions.h"
#include "model/ExactCheck.h"
#include "model/NumberFormat.h"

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

namespace z9k::gui {
namespace {

constexpr int kTickMs = 100;
constexpr int kLengthDecimals = 2;
constexpr int kMassDecimals = 3;

// The exact voltage drop on each run of `runs` in `model`; none without an operating point.
std::vector<std::optional<double>> Drops(const Z9KModel& model, const Conditions& conditions,
                                         const std::vector<SizedRun>& runs) {
    std::vector<std::optional<double>> drops(runs.size());
    const ExactResult exact = ExactOperatingPoint(model, conditions);
    if (exact.solvable) {
        for (std::size_t n = 0; n < runs.size(); ++n) {
            drops[n] = exact.cells[std::size_t(runs[n].cell)].drop;
        }
    }
    return drops;
}

QString Figure(const std::optional<double>& value, int decimals) {
    return value ? ToQString(FormatFixed(*value, decimals, DecimalSeparator())) : QString();
}

QString Percent(double fraction) {
    return ToQString(FormatFixed(fraction * 100.0, 1, DecimalSeparator()));
}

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

// What a sizing reads of a network: everything but the figures a check writes into it and
// the file it was last saved to.
Z9KModel SizingInputs(const Z9KModel& model) {
    Z9KModel m = model;
    for (TLeitung& cell : m.LeitungsNetz) {
        cell.strom = 0.0;
        cell.widerstand = 0.0;
        cell.spannung = 0.0;
    }
    for (TKR_XX& slot : m.LautsprecherListe) {
        slot.Spannung = 0.0;
        slot.Strom = 0.0;
        slot.Leistung = 0.0;
    }
    m.ProjektDatei.clear();
    return m;
}

QString CellText(int cell) {
    return SizeCablesWindow::tr("row %1, column %2")
        .arg(CellRow(cell) + 1)
        .arg(CellColumn(cell) + 1);
}

} // namespace

SizingPreview PreviewSizing(const Z9KModel& model, const CableFamily& family,
                            const CableCatalog& catalog, double reserve,
                            const std::set<int>& locked, const std::atomic<bool>* cancel,
                            const std::function<void()>& beforeSolve) {
    SizingPreview p;
    p.request = SizingRequest{model, family.id, reserve, locked};
    const Conditions conditions = model.WorstCase;
    SizingOptions options;
    options.reserve = reserve;
    options.locked = locked;
    options.cancel = cancel;
    options.headroom = [conditions, beforeSolve](const Z9KModel& m) {
        if (beforeSolve) {
            beforeSolve();
        }
        return ExactHeadroom(m, conditions);
    };
    options.operatingPoint = [conditions](const Z9KModel& m) {
        return ExactOperatingPoint(m, conditions);
    };
    options.cableName = [&catalog](const TLeitung& run) {
        return CableTypeNameOfRun(catalog, run);
    };
    p.result = SizeCables(model, family, options);
    if (p.result.cancelled) {
        return p;
    }
    const Z9KModel after = ApplySizing(model, p.result);
    p.dropBefore = Drops(model, conditions, p.result.runs);
    p.dropAfter = Drops(after, conditions, p.result.runs);
    if (p.result.feasible) {
        for (const SizedRun& run : p.result.runs) {
            if (!run.changed) {
                continue;
            }
            TLeitung cell = after.cell(run.cell);
            // The loop resistance the cable data dialog shows for the new cable.
            if (const auto loop = LoopResistance(cell.laenge, cell.spezifisch, cell.querschnitt,
                                                 Precision::Extended)) {
                cell.widerstand = *loop;
            }
            p.changes.emplace_back(run.cell, cell);
        }
    }
    return p;
}

struct SizeCablesWindow::Job {
    SizingRequest request;
    std::atomic<bool> cancel = false;
    std::atomic<std::size_t> solves = 0;
    std::thread thread;
};

struct SizeCablesWindow::Outcome {
    std::optional<SizingPreview> preview;
    std::string error; // empty when the sizing ran to its end
};

SizeCablesWindow::SizeCablesWindow(Prompter& prompter, const Z9KModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_prompter(prompter), m_model(model) {
    setObjectName(QStringLiteral("SizeCablesWindow"));
    setWindowTitle(tr("Size Cables"));
    resize(kWantedSize);

    auto* layout = new QVBoxLayout(this);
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
    m_reserve->setValue(kDefaultSizingReserve * 100.0);
    m_reserve->setToolTip(tr("The load may grow by this much before a limit is reached: the "
                             "exact limit factor is at least 1 + the reserve."));
    form->addRow(tr("&Reserve:"), m_reserve);
    m_locksLabel = new QLabel(this);
    m_locksLabel->setObjectName(QStringLiteral("SizeCablesLocks"));
    m_locksLabel->setWordWrap(true);
    form->addRow(tr("Runs kept:"), m_locksLabel);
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
    m_stop = new QPushButton(tr("Cancel"), this);
    m_stop->setObjectName(QStringLiteral("SizeCablesStop"));
    m_stop->setToolTip(tr("Stops the sizing; nothing changes."));
    m_stop->hide();
    progress->addWidget(m_status, 1);
    progress->addWidget(m_stop);
    layout->addLayout(progress);

    auto* buttons = new QHBoxLayout;
    m_applyButton = new QPushButton(tr("&Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("SizeCablesApply"));
    m_applyButton->setEnabled(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("SizeCablesCancel"));
    cancel->setToolTip(tr("Closes the window; nothing changes."));
    buttons->addStretch(1);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    m_ticker = new QTimer(this);
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &QTimer::timeout, this,
            [this] { Guarded(m_prompter, this, [this] { tick(); }); });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        Guarded(m_prompter, this, [this] {
            stopSizing();
            m_preview.reset();
            showPreview();
            m_status->setText(tr("Sizing cancelled. Nothing was changed."));
        });
    });
    connect(m_applyButton, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { apply(); }); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_family, &QComboBox::currentIndexChanged, this, [this] {
        Guarded(m_prompter, this, [this] {
            if (isVisible()) {
                startSizing();
            }
        });
    });
    connect(m_reserve, &QDoubleSpinBox::valueChanged, this, [this] {
        Guarded(m_prompter, this, [this] {
            if (isVisible()) {
                startSizing();
            }
        });
    });

    setCatalog(CableCatalog());
    showLocks();
}

SizeCablesWindow::~SizeCablesWindow() {
    stopSizing();
}

void SizeCablesWindow::setCatalog(CableCatalog catalog) {
    const QString chosen = m_family->currentData().toString();
    m_catalog = std::move(catalog);
    {
        const QSignalBlocker block(m_family);
        m_family->clear();
        for (const CableFamily& family : m_catalog.Families()) {
            m_family->addItem(ToQString(family.name), ToQString(family.id));
        }
        const int again = m_family->findData(chosen);
        m_family->setCurrentIndex(again >= 0 ? again : 0);
    }
    if (isVisible()) {
        startSizing();
    }
}

void SizeCablesWindow::setLocks(const std::set<int>& locks) {
    if (locks == m_locks) {
        return;
    }
    m_locks = locks;
    showLocks();
    if (isVisible()) {
        startSizing();
    }
}

void SizeCablesWindow::showLocks() {
    QStringList cells;
    for (const int cell : m_locks) {
        // A kept run that has been deleted since keeps nothing.
        const TLeitung& run = m_model.cell(cell);
        if (run.typ == Leitung_Horizontal && run.laenge > 0.0) {
            cells << CellText(cell);
        }
    }
    m_locksLabel->setText(cells.isEmpty()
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
    return family && request.familyId == family->id && request.reserve == chosenReserve() &&
           request.locked == m_locks && SizingInputs(request.from) == SizingInputs(m_model);
}

void SizeCablesWindow::refresh() {
    showLocks();
    if (!isVisible()) {
        return;
    }
    const bool running = m_job && !m_jobDone;
    if (running ? !isCurrent(m_job->request) : !previewIsCurrent()) {
        startSizing();
    }
}

void SizeCablesWindow::startSizing() {
    stopSizing();
    m_preview.reset();
    showPreview();
    const CableFamily* chosen = chosenFamily();
    if (!chosen) {
        m_status->setText(tr("Choose a cable family."));
        return;
    }
    auto job = std::make_unique<Job>();
    job->request = SizingRequest{m_model, chosen->id, chosenReserve(), m_locks};
    const std::uint64_t generation = ++m_generation;
    Job* j = job.get();
    // The thread works on copies only; it hands its outcome back through the event loop.
    j->thread = std::thread(
        [this, j, generation, family = *chosen, catalog = m_catalog, hook = m_beforeSolve] {
            // Nothing may leave the thread: what the sizing throws becomes the outcome's text.
            try {
                auto outcome = std::make_shared<Outcome>();
                try {
                    outcome->preview =
                        PreviewSizing(j->request.from, family, catalog, j->request.reserve,
                                      j->request.locked, &j->cancel, [j, &hook] {
                                          j->solves.fetch_add(1);
                                          if (hook) {
                                              hook();
                                          }
                                      });
                } catch (const std::exception& e) {
                    outcome->error = e.what();
                } catch (...) {
                    outcome->error = "an unknown error";
                }
                if (outcome->error.empty() && !outcome->preview) {
                    outcome->error = "an unknown error";
                }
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
    m_ticker->stop();
    m_stop->hide();
    if (!m_job) {
        return;
    }
    m_job->cancel = true;
    if (m_job->thread.joinable()) {
        m_job->thread.join();
    }
    m_job.reset();
    m_jobDone = true;
    // An outcome still on its way belongs to no sizing now.
    ++m_generation;
    m_status->clear();
}

void SizeCablesWindow::tick() {
    if (!m_job || m_jobDone || m_started.elapsed() < kProgressDelayMs) {
        return;
    }
    m_status->setText(tr("Sizing\u2026 %1 exact solves so far.").arg(m_job->solves.load()));
    m_stop->show();
}

void SizeCablesWindow::finished(std::uint64_t generation, const std::shared_ptr<Outcome>& outcome) {
    if (generation != m_generation || !m_job) {
        return;
    }
    // The thread has nothing left to do but return.
    if (m_job->thread.joinable()) {
        m_job->thread.join();
    }
    m_job.reset();
    m_jobDone = true;
    m_ticker->stop();
    m_stop->hide();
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
    m_table->setRowCount(0);
    m_summary->clear();
    m_applyButton->setEnabled(false);
    if (!m_preview) {
        return;
    }
    const SizingPreview& p = *m_preview;
    const SizingResult& r = p.result;
    const std::string sep = DecimalSeparator();
    m_table->setRowCount(int(r.runs.size()));
    for (int n = 0; n < int(r.runs.size()); ++n) {
        const SizedRun& run = r.runs[std::size_t(n)];
        const QString cells[ColumnCount] = {
            QString::number(CellRow(run.cell) + 1),
            QString::number(CellColumn(run.cell) + 1),
            ToQString(FormatFixed(run.length, kLengthDecimals, sep)),
            ToQString(CableTypeShownName(run.from)),
            ToQString(CableTypeShownName(run.to.name)),
            Figure(p.dropBefore[std::size_t(n)], kExactDecimals),
            Figure(p.dropAfter[std::size_t(n)], kExactDecimals),
        };
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            const bool number = c != CableNowColumn && c != SuggestedColumn;
            item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
            if (c == SuggestedColumn && run.changed) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_table->setItem(n, c, item);
        }
    }
    m_table->resizeColumnsToContents();

    const QString before = ToQString(FormatFixed(r.copperBeforeKg, kMassDecimals, sep));
    if (r.runs.empty()) {
        m_summary->setText(tr("No run to size: no line with a length lies on the path of a "
                              "loudspeaker, or every such run is kept."));
        return;
    }
    if (!r.feasible) {
        m_summary->setText(tr("No cable of %1 keeps every limit with a reserve of %2 %: %3. The "
                              "largest cables reach a reserve of %4 %. Copper now: %5 kg.")
                               .arg(m_family->currentText(), Percent(r.reserve), LimitText(r),
                                    Percent(r.reachableReserve), before));
        return;
    }
    const QString after = ToQString(FormatFixed(r.copperAfterKg, kMassDecimals, sep));
    const QString reached =
        r.limitFactorAfter ? Percent(*r.limitFactorAfter - 1.0) : QStringLiteral("-");
    QString summary = tr("Copper: %1 kg now, %2 kg after. Reserve reached: %3 % (exact limit "
                         "factor %4).")
                          .arg(before, after, reached,
                               r.limitFactorAfter ? Figure(*r.limitFactorAfter, kExactDecimals)
                                                  : QStringLiteral("-"));
    summary += QLatin1Char(' ');
    summary +=
        p.changes.empty()
            ? tr("Every run has its suggested cable already.")
            : tr("%1 of %2 runs get another cable.").arg(p.changes.size()).arg(r.runs.size());
    m_summary->setText(summary);
    m_applyButton->setEnabled(!p.changes.empty() && previewIsCurrent());
}

bool SizeCablesWindow::apply() {
    if (!m_preview) {
        return false;
    }
    if (!previewIsCurrent()) {
        // Sized for a network or choices that are no longer there.
        startSizing();
        m_status->setText(tr("The network has changed since this preview; it is sized again. "
                             "Nothing was applied."));
        return false;
    }
    const SizingPreview& p = *m_preview;
    if (!p.result.feasible || p.changes.empty() || !m_apply) {
        return false;
    }
    // The new cables on the runs as they are now (a check may have written its figures
    // into them since). The step changes the network, which sizes again: the preview goes.
    std::vector<std::pair<int, TLeitung>> changes;
    for (const auto& [cell, sized] : p.changes) {
        TLeitung run = m_model.cell(cell);
        run.querschnitt = sized.querschnitt;
        run.spezifisch = sized.spezifisch;
        run.widerstand = sized.widerstand;
        changes.emplace_back(cell, run);
    }
    m_apply(changes.size() == 1 ? tr("Size cables (1 run)")
                                : tr("Size cables (%1 runs)").arg(changes.size()),
            changes);
    return true;
}

void SizeCablesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Guarded(m_prompter, this, [this] { refresh(); });
}

void SizeCablesWindow::closeEvent(QCloseEvent* event) {
    stopSizing();
    m_status->clear();
    QWidget::closeEvent(event);
}

} // namespace z9k::gui
