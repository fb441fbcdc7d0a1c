/*
 * Builds sizing requests from a network, turns them into the options the core sizing search takes,
 * and assembles the preview the window shows. SizingInputs strips the figures a check writes and
 * the file name, so request equality depends only on what sizing reads. SizeCables and
 * PreviewSizing both get their options from SizingOptionsFor, which wraps the request's conditions
 * in exact headroom and operating-point callbacks. PreviewSizing then solves the network before
 * and after ApplySizing to get per-run drops, and collects the changed runs with their new loop
 * resistance.
 */
#include "plan/SizingPreview.h"

#include "model/CableData.h"
#include "model/ExactCheck.h"
#include "plan/CableTypeNames.h"

#include <cstddef>

namespace z9k {
namespace {

// The exact voltage drop on each run of `runs` in `model`; none without an operating point.
std::vector<std::optional<double>> Drops(const Z9KModel& model, const Conditions& conditions,
                                         const std::vector<SizedRun>& runs) {
    // Sized to the runs up front, so an unsolvable network still gives one empty entry per run, in
    // the order of result.runs.
    std::vector<std::optional<double>> drops(runs.size());
    // One exact solve of the whole network serves every run.
    const ExactResult exact = ExactOperatingPoint(model, conditions);
    if (exact.solvable) {
        for (std::size_t n = 0; n < runs.size(); ++n) {
            drops[n] = exact.cells[std::size_t(runs[n].cell)].drop;
        }
    }
    return drops;
}

} // namespace

Z9KModel SizingInputs(const Z9KModel& model) {
    Z9KModel m = model;
    for (TLeitung& cell : m.LeitungsNetz) {
        // Zeroed so that networks differing only in a previous check's results compare equal under
        // operator==.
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

bool operator==(const SizingRequest& a, const SizingRequest& b) {
    return a.conditions == b.conditions && a.family == b.family && a.reserve == b.reserve &&
           a.kept == b.kept && SizingInputs(a.from) == SizingInputs(b.from);
}

SizingRequest MakeSizingRequest(const Z9KModel& model, const CableFamily& family, double reserve,
                                const std::set<int>& kept,
                                const std::optional<Conditions>& conditions) {
    return SizingRequest{model, conditions.value_or(model.WorstCase), family, reserve, kept};
}

SizingOptions SizingOptionsFor(const SizingRequest& request, const CableCatalog& catalog,
                               const std::atomic<bool>* cancel, std::function<void()> beforeSolve) {
    SizingOptions options;
    options.reserve = request.reserve;
    options.kept = request.kept;
    options.cancel = cancel;
    // The conditions are captured by value, so these callbacks do not depend on the request
    // outliving the options. Only the catalog is held by reference.
    options.headroom = [conditions = request.conditions,
                        beforeSolve = std::move(beforeSolve)](const Z9KModel& m) {
        if (beforeSolve) {
            beforeSolve();
        }
        return ExactHeadroom(m, conditions);
    };
    options.operatingPoint = [conditions = request.conditions](const Z9KModel& m) {
        return ExactOperatingPoint(m, conditions);
    };
    options.cableName = [&catalog](const TLeitung& run) {
        return CableTypeNameOfRun(catalog, run);
    };
    return options;
}

std::vector<std::pair<int, TLeitung>> SizingChanges(const Z9KModel& from,
                                                    const SizingResult& result) {
    const Z9KModel after = ApplySizing(from, result);
    std::vector<std::pair<int, TLeitung>> changes;
    for (const SizedRun& run : result.runs) {
        if (!run.changed) {
            continue;
        }
        // Read from the applied network, so the cell already carries the result's cable. When
        // LoopResistance yields no value, the cell keeps the resistance it had there.
        TLeitung cell = after.cell(run.cell);
        // The loop resistance the cable data dialog shows for the new cable.
        if (const auto loop = LoopResistance(cell.laenge, cell.spezifisch, cell.querschnitt,
                                             Precision::Extended)) {
            cell.widerstand = *loop;
        }
        changes.emplace_back(run.cell, cell);
    }
    return changes;
}

SizingResult SizeCables(const SizingRequest& request, const CableCatalog& catalog,
                        const std::atomic<bool>* cancel, std::function<void()> beforeSolve) {
    return SizeCables(request.from, request.family,
                      SizingOptionsFor(request, catalog, cancel, std::move(beforeSolve)));
}

SizingPreview PreviewSizing(const SizingRequest& request, const CableCatalog& catalog,
                            const std::atomic<bool>* cancel, std::function<void()> beforeSolve,
                            std::function<void(const SizingResult&)> better) {
    SizingPreview p;
    p.request = request;
    // Only PreviewSizing sets options.better after SizingOptionsFor; plain SizeCables reports no
    // intermediate plans.
    SizingOptions options = SizingOptionsFor(request, catalog, cancel, std::move(beforeSolve));
    options.better = std::move(better);
    p.result = SizeCables(request.from, request.family, options);
    // A stopped search without a plan that keeps the limits has nothing to show: its runs
    // hold the largest cables only as a stand-in.
    if (p.result.cancelled && !p.result.feasible) {
        return p;
    }
    const Z9KModel after = ApplySizing(request.from, p.result);
    // Both drop lists use the same result.runs, so index n refers to the same run before and
    // after.
    p.dropBefore = Drops(request.from, request.conditions, p.result.runs);
    p.dropAfter = Drops(after, request.conditions, p.result.runs);
    // An infeasible (finished) sizing offers its largest cables, short of the reserve.
    p.changes = SizingChanges(request.from, p.result);
    return p;
}

} // namespace z9k
