// Z9K System Check - the window of Plan -> Size Cables: the family, the reserve and the
// runs to keep, then a preview of the least copper that keeps every limit of the exact
// operating point under the worst-case conditions, which "Apply" hands to the main window
// as one undo step. The sizing runs on a thread of its own, on a copy of the network; the
// window shows its progress after a moment and can stop it.
#pragma once

#include "gui/Prompter.h"
#include "model/CableCatalog.h"
#include "model/Network.h"
#include "plan/CableSizing.h"
#include "plan/SizingPreview.h"

#include <QElapsedTimer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace z9k::gui {

class SizeCablesWindow : public QWidget {
    Q_OBJECT
public:
    // Carries out "Apply": the main window gives these cells these runs as one undo step
    // named `text`.
    using ApplyRuns =
        std::function<void(const QString& text, const std::vector<std::pair<int, TLeitung>>& runs)>;

    // The window reads the network, the catalogue and the kept runs where their owner keeps
    // them, and is told when they change.
    SizeCablesWindow(Prompter& prompter, const Z9KModel& model, const CableCatalog& catalog,
                     const std::set<int>& keptRuns, QWidget* parent = nullptr);
    // Stops a running sizing and waits for its thread.
    ~SizeCablesWindow() override;

    void setApplyRuns(ApplyRuns apply) { m_apply = std::move(apply); }
    // The catalogue has changed: the families offered are the catalogue's (the user's own
    // types among them when there are any). Sizes again.
    void catalogChanged();
    // The runs that keep their cable (cell indexes, chosen in the cable schedule) have
    // changed: sizes again.
    void keptRunsChanged();
    const std::set<int>& keptRuns() const { return m_keptRuns; }

    // The network has changed: a preview of the old one is out of date; sizes again, once
    // for a burst of changes (after kSettleMs), and only while the window is on view
    // (shown and not minimized); a hidden window sizes when it is shown again.
    void refresh();
    // Starts a sizing that waits for a burst of changes to settle now.
    void flushSizing();
    // How many sizings the window has started.
    std::uint64_t sizingsStarted() const { return m_starts; }
    // A burst of changes closer together than this sizes once.
    static constexpr int kSettleMs = 150;
    // Starts a sizing of the network as it is now with the window's choices, stopping one
    // that runs.
    void startSizing();
    // Stops a running sizing (or one waiting for changes to settle) and waits for its
    // thread; nothing changes.
    void stopSizing();
    // "Stop Sizing": stops the sizing and keeps the best plan it found that keeps every
    // limit in the preview (marked as not proven to be the least copper), or else none.
    void cancelSizing();
    // Whether a sizing runs or waits for changes to settle.
    bool sizing() const;
    // "Apply": the preview's changes as one undo step "Size cables (N runs)". A preview
    // that no longer matches the network is not applied: the window says so and sizes
    // again. False when nothing was applied.
    bool apply();

    // The preview on view, if any.
    const std::optional<SizingPreview>& preview() const { return m_preview; }
    // The text below the preview (copper, reserve, or why no cable keeps the limits) and
    // the state of the sizing (progress, a stop, an error).
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* statusLabel() const { return m_status; }
    QTableWidget* table() const { return m_table; }
    QComboBox* familyBox() const { return m_family; }
    QDoubleSpinBox* reserveBox() const { return m_reserve; }
    QLabel* keptRunsLabel() const { return m_keptRunsLabel; }

    // Called on the sizing's thread before every exact solve (tests slow it down here).
    void setBeforeSolve(std::function<void()> hook) { m_beforeSolve = std::move(hook); }
    // How long a sizing runs before its progress and "Cancel" show.
    static constexpr int kProgressDelayMs = 300;
    // The size the window opens with: beside a main window of 714 px it fits a screen of
    // 1366 x 768 with its taskbar.
    static constexpr QSize kWantedSize{620, 560};

    // Columns of the preview.
    enum Column {
        RowColumn,
        ColumnColumn,
        LengthColumn,
        CableNowColumn,
        SuggestedColumn,
        DropNowColumn,
        DropAfterColumn,
        ColumnCount
    };

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Job;
    struct Outcome;
    void finished(std::uint64_t generation, const std::shared_ptr<Outcome>& outcome);
    void takeOutcome(const std::shared_ptr<Outcome>& outcome);
    void betterFound(std::uint64_t generation, const std::shared_ptr<SizingResult>& best);
    bool onView() const;
    // A sizing's thread runs (not one waiting to start).
    bool sizingRuns() const { return m_job != nullptr && !m_jobDone; }
    // Sizes again after kSettleMs while on view; else when the window comes on view.
    void sizeSoon();
    void tick();
    void showPreview();
    void showKeptRuns();
    const CableFamily* chosenFamily() const;
    double chosenReserve() const;
    // Whether a sizing of `request` is one of the network as it is now with the window's
    // choices.
    bool isCurrent(const SizingRequest& request) const;
    bool previewIsCurrent() const { return m_preview && isCurrent(m_preview->request); }

    Prompter& m_prompter;
    const Z9KModel& m_model;
    const CableCatalog& m_catalog;
    const std::set<int>& m_keptRuns;
    ApplyRuns m_apply;
    std::function<void()> m_beforeSolve;

    std::unique_ptr<Job> m_job;
    bool m_jobDone = true;
    std::uint64_t m_generation = 0;
    QElapsedTimer m_started;
    QTimer* m_ticker = nullptr;
    QTimer* m_settle = nullptr;
    std::uint64_t m_starts = 0;
    std::optional<SizingPreview> m_preview;

    QComboBox* m_family = nullptr;
    QDoubleSpinBox* m_reserve = nullptr;
    QLabel* m_keptRunsLabel = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace z9k::gui
