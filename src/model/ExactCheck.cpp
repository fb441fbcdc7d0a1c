#include "model/ExactCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace z9k {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Vec = std::array<double, kSlotCount>;
using Mat = std::array<Vec, kSlotCount>;

// LU factors of a small dense matrix, in place.
template <int N> class SmallLu {
public:
    using Row = std::array<double, N>;

    std::array<Row, N> a{};
    int n = 0;

    // Without row exchanges; fails unless every pivot is positive. For a matrix whose
    // off-diagonal entries are all <= 0 that holds exactly when it is a nonsingular
    // M-matrix, the mark of the operating point reached from the unloaded network.
    bool FactorWithPositivePivots() {
        for (int i = 0; i < n; ++i) {
            m_perm[std::size_t(i)] = i;
        }
        for (int k = 0; k < n; ++k) {
            const double pivot = a[std::size_t(k)][std::size_t(k)];
            if (!(pivot > 0.0) || !std::isfinite(pivot)) {
                return false;
            }
            Eliminate(k);
        }
        m_determinantPositive = true;
        return true;
    }

    // With row exchanges; fails when the matrix is singular.
    bool FactorWithPivoting() {
        bool positive = true;
        for (int i = 0; i < n; ++i) {
            m_perm[std::size_t(i)] = i;
        }
        for (int k = 0; k < n; ++k) {
            int p = k;
            for (int i = k + 1; i < n; ++i) {
                if (std::fabs(a[std::size_t(i)][std::size_t(k)]) >
                    std::fabs(a[std::size_t(p)][std::size_t(k)])) {
                    p = i;
                }
            }
            const double pivot = a[std::size_t(p)][std::size_t(k)];
            if (pivot == 0.0 || !std::isfinite(pivot)) {
                return false;
            }
            if (p != k) {
                std::swap(a[std::size_t(p)], a[std::size_t(k)]);
                std::swap(m_perm[std::size_t(p)], m_perm[std::size_t(k)]);
                positive = !positive;
            }
            if (pivot < 0.0) {
                positive = !positive;
            }
            Eliminate(k);
        }
        m_determinantPositive = positive;
        return true;
    }

    bool DeterminantPositive() const { return m_determinantPositive; }

    // Replaces b by the solution x of A x = b.
    void Solve(Row& b) const {
        Row x{};
        for (int i = 0; i < n; ++i) {
            double s = b[std::size_t(m_perm[std::size_t(i)])];
            for (int j = 0; j < i; ++j) {
                s -= a[std::size_t(i)][std::size_t(j)] * x[std::size_t(j)];
            }
            x[std::size_t(i)] = s;
        }
        for (int i = n - 1; i >= 0; --i) {
            double s = x[std::size_t(i)];
            for (int j = i + 1; j < n; ++j) {
                s -= a[std::size_t(i)][std::size_t(j)] * x[std::size_t(j)];
            }
            x[std::size_t(i)] = s / a[std::size_t(i)][std::size_t(i)];
        }
        b = x;
    }

private:
    void Eliminate(int k) {
        const Row& pivotRow = a[std::size_t(k)];
        for (int i = k + 1; i < n; ++i) {
            Row& row = a[std::size_t(i)];
            const double f = row[std::size_t(k)] /= pivotRow[std::size_t(k)];
            for (int j = k + 1; j < n; ++j) {
                row[std::size_t(j)] -= f * pivotRow[std::size_t(j)];
            }
        }
    }

    std::array<int, N> m_perm{};
    bool m_determinantPositive = true;
};

// A solution of the equations at one load factor: the voltages of the slots that draw
// power, and the factored Jacobian there.
struct Point {
    double lambda = 0.0;
    Vec u{};
    SmallLu<kSlotCount> jacobian;
};

// The most the load current may cross before a margin is worked out: I(max) and each
// shown slot that reaches the CCU.
struct Margins {
    int count = 0;
    std::array<double, kSlotCount + 1> value{};
    std::array<double, kSlotCount + 1> slope{}; // d value / d lambda
};

// The check's equations reduced to the slots that draw power (the unknowns): with the
// currents I_j = lambda P_j / U_j of the unknowns, every slot that reaches the CCU has
// U_k = E - sum_j G_kj I_j (E the CCU output, 40.0 V unless conditions say less), where G_kj is the
// loop resistance of the line cells that the paths of k and j share. A broken path ends at 0 V and
// so draws nothing.
class ExactSystem {
public:
    ExactSystem(const Z9KModel& model, const Conditions& conditions)
        : m_model(model), m_supply(conditions.supplyVoltage) {
        RequireUsable(conditions);
        // Resistances, powers and paths as the check works them out, with its errors, the
        // resistances at the conditions' temperature; only line cells drop a voltage.
        for (int i = 0; i < kCellCount; ++i) {
            const TLeitung& cell = model.LeitungsNetz[std::size_t(i)];
            const double r = CellResistanceUnder(cell, i, conditions);
            m_resistance[std::size_t(i)] = cell.typ == Leitung_Horizontal ? r : 0.0;
        }
        Vec power{};
        for (int k = 0; k < kSlotCount; ++k) {
            power[std::size_t(k)] =
                SlotPower(model.LautsprecherListe[std::size_t(k)], model.ProfilPegel, k);
            m_paths[std::size_t(k)] = WalkSlotPath(model, k);
        }

        // Which slots' paths cross each cell, one bit per slot.
        std::array<unsigned, kCellCount> crossing{};
        for (int k = 0; k < kSlotCount; ++k) {
            const SlotPath& path = m_paths[std::size_t(k)];
            for (const int cell : path.visited()) {
                crossing[std::size_t(cell)] |= 1u << k;
            }
        }
        Mat shared{}; // shared loop resistance of the paths of slots k and j
        for (int k = 0; k < kSlotCount; ++k) {
            const SlotPath& path = m_paths[std::size_t(k)];
            for (const int cell : path.visited()) {
                const double r = m_resistance[std::size_t(cell)];
                for (int j = 0; j < kSlotCount; ++j) {
                    if (crossing[std::size_t(cell)] & (1u << j)) {
                        shared[std::size_t(k)][std::size_t(j)] += r;
                    }
                }
            }
        }

        for (int k = 0; k < kSlotCount; ++k) {
            if (!m_paths[std::size_t(k)].broken && power[std::size_t(k)] != 0.0) {
                m_unknown[std::size_t(m_n)] = k;
                m_power[std::size_t(m_n)] = power[std::size_t(k)];
                m_throughFirstCell[std::size_t(m_n)] = (crossing[0] & (1u << k)) != 0;
                ++m_n;
            }
        }
        m_monotone = true;
        for (int j = 0; j < m_n; ++j) {
            const int slot = m_unknown[std::size_t(j)];
            const SlotPath& path = m_paths[std::size_t(slot)];
            if (m_power[std::size_t(j)] < 0.0) {
                m_monotone = false;
            }
            for (const int cell : path.visited()) {
                if (m_resistance[std::size_t(cell)] < 0.0) {
                    m_monotone = false;
                }
            }
            for (int k = 0; k < kSlotCount; ++k) {
                m_sharedAll[std::size_t(k)][std::size_t(j)] =
                    shared[std::size_t(k)][std::size_t(slot)];
            }
            for (int i = 0; i < m_n; ++i) {
                m_g[std::size_t(i)][std::size_t(j)] =
                    shared[std::size_t(m_unknown[std::size_t(i)])][std::size_t(slot)];
            }
        }
    }

    bool DrawsPower() const { return m_n > 0; }

    // The unloaded network: every voltage at the CCU's.
    Point Unloaded() const {
        Point p;
        p.u.fill(m_supply);
        p.jacobian.n = m_n;
        for (int i = 0; i < m_n; ++i) {
            p.jacobian.a[std::size_t(i)][std::size_t(i)] = 1.0;
        }
        p.jacobian.FactorWithPositivePivots();
        return p;
    }

    // The solution at lambda on the branch through `from`, a solution at a smaller factor.
    std::optional<Point> Solve(double lambda, const Point& from) const {
        if (m_monotone) {
            // Every voltage only falls as a load grows, so Newton from a solution at a
            // smaller load approaches the new one from above, step by step, and stays on
            // its branch; beyond the nose the Jacobian stops being an M-matrix.
            Point p = from;
            if (Newton(p, lambda, 200)) {
                return p;
            }
            return std::nullopt;
        }
        // Negative powers or resistances (only from a project file): follow the branch in
        // steps, each short enough for Newton to stay on it.
        Point current = lambda >= from.lambda ? from : Unloaded();
        double step = (lambda - current.lambda) / 8.0;
        const double smallest = 1e-13 * std::max(1.0, std::fabs(lambda));
        while (current.lambda < lambda) {
            Point trial = current;
            const double next = std::min(lambda, current.lambda + step);
            if (Newton(trial, next, 16)) {
                current = trial;
                step *= 2.0;
            } else {
                step /= 2.0;
                if (step < smallest) {
                    return std::nullopt;
                }
            }
        }
        return current;
    }

    void Fill(const Point& p, ExactResult& out) const {
        out.solvable = true;
        Vec current{};
        for (int j = 0; j < m_n; ++j) {
            current[std::size_t(j)] = p.lambda * m_power[std::size_t(j)] / p.u[std::size_t(j)];
            out.slots[std::size_t(m_unknown[std::size_t(j)])].current = current[std::size_t(j)];
            const SlotPath& path = m_paths[std::size_t(m_unknown[std::size_t(j)])];
            for (const int cell : path.visited()) {
                out.cells[std::size_t(cell)].current += current[std::size_t(j)];
            }
        }
        for (int i = 0; i < kCellCount; ++i) {
            ExactCell& cell = out.cells[std::size_t(i)];
            cell.drop = cell.current * m_resistance[std::size_t(i)];
        }
        for (int k = 0; k < kSlotCount; ++k) {
            ExactSlot& slot = out.slots[std::size_t(k)];
            slot.connected = !m_paths[std::size_t(k)].broken;
            slot.shown = m_model.LautsprecherListe[std::size_t(k)].typ > 0;
            if (slot.connected) {
                slot.voltage = VoltageOf(k, current);
            }
            slot.ok = slot.connected && VoltageWithinLimit(slot.voltage);
        }
        for (int j = 0; j < m_n; ++j) {
            // The unknowns themselves, as solved, rather than recomputed.
            out.slots[std::size_t(m_unknown[std::size_t(j)])].voltage = p.u[std::size_t(j)];
        }
        out.imax = out.cells[0].current;
        out.imaxOk = CurrentWithinLimit(out.imax);
    }

    // The nose of the curve: the largest factor with a solution, and the voltages there.
    double CollapseFactor(Vec& foldVoltages) const {
        const Point unloaded = Unloaded();
        Point low = unloaded;
        double lo = 0.0;
        double hi = 1.0;
        if (m_monotone) {
            // One load alone behind its path's resistance collapses at E^2 / (4 R P); the
            // others only take voltage away, so that bounds the nose from above. With every
            // voltage at least E / 2, even the sum of all loads' drops leaves E / 2, so a
            // solution exists up to E^2 / (4 max_k sum_j G_kj P_j).
            double diagonal = 0.0;
            double row = 0.0;
            for (int k = 0; k < m_n; ++k) {
                diagonal = std::max(diagonal,
                                    m_g[std::size_t(k)][std::size_t(k)] * m_power[std::size_t(k)]);
                double sum = 0.0;
                for (int j = 0; j < m_n; ++j) {
                    sum += m_g[std::size_t(k)][std::size_t(j)] * m_power[std::size_t(j)];
                }
                row = std::max(row, sum);
            }
            if (!(diagonal > 0.0)) {
                return kInfinity; // no load current crosses a resistance
            }
            const double e2 = m_supply * m_supply;
            hi = e2 / (4.0 * diagonal);
            const double safe = e2 / (4.0 * row);
            if (auto p = Solve(safe, unloaded)) {
                lo = safe;
                low = *p;
            }
            if (auto p = Solve(hi, low)) {
                foldVoltages = p->u; // one load alone, right at its nose
                return hi;
            }
        } else {
            for (;;) {
                auto p = Solve(hi, low);
                if (!p) {
                    break;
                }
                lo = hi;
                low = *p;
                hi *= 2.0;
                if (hi > 1e12) {
                    return kInfinity;
                }
            }
        }
        // Narrow the bracket, then solve for the nose itself; narrow further if that
        // does not land inside the bracket.
        for (double width = 1e-2;; width *= 1e-3) {
            while (hi - lo > width * hi) {
                const double mid = lo + (hi - lo) / 2.0;
                if (auto p = Solve(mid, low)) {
                    lo = mid;
                    low = *p;
                } else {
                    hi = mid;
                }
            }
            double lambda = 0.0;
            if (RefineFold(low, lo, hi, lambda, foldVoltages)) {
                return lambda;
            }
            if (width < 1e-12) {
                foldVoltages = low.u;
                return lo;
            }
        }
    }

    // The largest factor up to the collapse at which every judged value keeps its limit.
    double LimitFactor(double collapse, const Vec& foldVoltages) const {
        for (int k = 0; k < kSlotCount; ++k) {
            if (m_paths[std::size_t(k)].broken &&
                m_model.LautsprecherListe[std::size_t(k)].typ > 0) {
                return 0.0; // a speaker without a path to the CCU is out of limits at any load
            }
        }
        double b = kInfinity; // beyond it a limit is broken or there is no solution
        if (std::isfinite(collapse)) {
            Point fold;
            fold.lambda = collapse;
            fold.u = foldVoltages;
            const Margins atFold = Evaluate(fold, false);
            if (MinMargin(atFold) >= 0.0) {
                return collapse;
            }
            b = collapse;
        }
        // Safeguarded Newton in lambda. The margins fall as the load grows; from a point
        // where some are broken, the steps of the broken ones approach the first crossing
        // from above.
        Point a = Unloaded();
        double x = 0.0;
        for (int iteration = 0; iteration < 200; ++iteration) {
            std::optional<Point> p = x == a.lambda ? std::optional<Point>(a) : Solve(x, a);
            double target = 0.0;
            if (!p) {
                b = x;
                target = a.lambda + (b - a.lambda) / 2.0;
            } else {
                const Margins m = Evaluate(*p, true);
                const bool within = MinMargin(m) >= 0.0;
                double stepToCrossing = kInfinity;
                for (int c = 0; c < m.count; ++c) {
                    const double value = m.value[std::size_t(c)];
                    const double slope = m.slope[std::size_t(c)];
                    if ((within || value < 0.0) && slope < 0.0) {
                        stepToCrossing = std::min(stepToCrossing, value / -slope);
                    }
                }
                if (within) {
                    a = *p;
                } else {
                    b = x;
                }
                target = x + stepToCrossing;
                if (std::fabs(target - x) <= 1e-13 * x) {
                    return within ? x : std::max(a.lambda, std::min(target, b));
                }
                if (!std::isfinite(target) && !std::isfinite(b)) {
                    if (x > 1e15) {
                        return kInfinity;
                    }
                    target = std::max(1.0, 2.0 * x);
                }
            }
            if (!(target > a.lambda && target < b)) {
                target = std::isfinite(b) ? a.lambda + (b - a.lambda) / 2.0 : 2.0 * x + 1.0;
            }
            if (std::isfinite(b) && b - a.lambda <= 1e-14 * b) {
                return a.lambda;
            }
            x = target;
        }
        return a.lambda;
    }

private:
    double VoltageOf(int slot, const Vec& current) const {
        double drop = 0.0;
        for (int j = 0; j < m_n; ++j) {
            drop += m_sharedAll[std::size_t(slot)][std::size_t(j)] * current[std::size_t(j)];
        }
        return m_supply - drop;
    }

    // Newton on F(U) = U - E + lambda G (P / U) = 0 from p.u; on success p holds the
    // solution with its factored Jacobian I - lambda G diag(P / U^2).
    bool Newton(Point& p, double lambda, int maxIterations) const {
        Vec u = p.u;
        SmallLu<kSlotCount> lu;
        lu.n = m_n;
        for (int iteration = 0; iteration < maxIterations; ++iteration) {
            Vec residual{};
            double scale = m_supply;
            double largest = 0.0;
            for (int k = 0; k < m_n; ++k) {
                double s = 0.0;
                for (int j = 0; j < m_n; ++j) {
                    s += m_g[std::size_t(k)][std::size_t(j)] * m_power[std::size_t(j)] /
                         u[std::size_t(j)];
                }
                s *= lambda;
                residual[std::size_t(k)] = u[std::size_t(k)] - m_supply + s;
                scale = std::max(scale, std::fabs(s));
                largest = std::max(largest, std::fabs(residual[std::size_t(k)]));
            }
            for (int k = 0; k < m_n; ++k) {
                for (int j = 0; j < m_n; ++j) {
                    const double uj = u[std::size_t(j)];
                    lu.a[std::size_t(k)][std::size_t(j)] =
                        (k == j ? 1.0 : 0.0) - lambda * m_g[std::size_t(k)][std::size_t(j)] *
                                                   m_power[std::size_t(j)] / (uj * uj);
                }
            }
            const bool factored = m_monotone ? lu.FactorWithPositivePivots()
                                             : lu.FactorWithPivoting() && lu.DeterminantPositive();
            if (!factored || !std::isfinite(largest)) {
                return false;
            }
            if (largest <= 16.0 * kEps * scale) {
                p.lambda = lambda;
                p.u = u;
                p.jacobian = lu;
                return true;
            }
            lu.Solve(residual);
            for (int k = 0; k < m_n; ++k) {
                u[std::size_t(k)] -= residual[std::size_t(k)];
                if (!(u[std::size_t(k)] > 0.0) || !std::isfinite(u[std::size_t(k)])) {
                    return false;
                }
            }
        }
        return false;
    }

    // Newton on the nose itself: F(U, lambda) = 0 together with J(U, lambda) v = 0 and
    // l . v = 1, from a solution just below it. Accepts only a nose inside [lo, hi].
    bool RefineFold(const Point& start, double lo, double hi, double& lambdaOut,
                    Vec& voltagesOut) const {
        const int n = m_n;
        const int size = 2 * n + 1;
        Vec v{};
        for (int j = 0; j < n; ++j) {
            v[std::size_t(j)] = 1.0;
        }
        start.jacobian.Solve(v); // near the nose J^-1 1 points along the null vector
        double norm = 0.0;
        for (int j = 0; j < n; ++j) {
            norm += v[std::size_t(j)] * v[std::size_t(j)];
        }
        if (!(norm > 0.0) || !std::isfinite(norm)) {
            return false;
        }
        Vec l{};
        for (int j = 0; j < n; ++j) {
            l[std::size_t(j)] = v[std::size_t(j)] / norm;
        }
        Vec u = start.u;
        double lambda = start.lambda;
        bool converged = false;
        for (int iteration = 0; iteration < 50 && !converged; ++iteration) {
            SmallLu<2 * kSlotCount + 1> m;
            m.n = size;
            std::array<double, 2 * kSlotCount + 1> h{};
            const std::size_t lam = std::size_t(2 * n);
            double lv = 0.0;
            for (int k = 0; k < n; ++k) {
                const std::size_t rk = std::size_t(k);
                const std::size_t rv = std::size_t(n + k);
                double gc = 0.0;  // sum_j G_kj P_j / U_j
                double gdv = 0.0; // sum_j G_kj P_j / U_j^2 v_j
                for (int j = 0; j < n; ++j) {
                    const std::size_t cj = std::size_t(j);
                    const double g = m_g[rk][cj];
                    const double pj = m_power[cj];
                    const double uj = u[cj];
                    const double d = pj / (uj * uj);
                    gc += g * pj / uj;
                    gdv += g * d * v[cj];
                    const double jkj = (k == j ? 1.0 : 0.0) - lambda * g * d;
                    m.a[rk][cj] = jkj;
                    m.a[rv][std::size_t(n + j)] = jkj;
                    m.a[rv][cj] = 2.0 * lambda * g * d * v[cj] / uj;
                }
                h[rk] = u[rk] - m_supply + lambda * gc;
                h[rv] = v[rk] - lambda * gdv;
                m.a[rk][lam] = gc;
                m.a[rv][lam] = -gdv;
                m.a[lam][std::size_t(n + k)] = l[rk];
                lv += l[rk] * v[rk];
            }
            h[lam] = lv - 1.0;
            if (!m.FactorWithPivoting()) {
                return false;
            }
            m.Solve(h);
            double change = std::fabs(h[lam]) / std::fabs(lambda);
            lambda -= h[lam];
            for (int k = 0; k < n; ++k) {
                u[std::size_t(k)] -= h[std::size_t(k)];
                v[std::size_t(k)] -= h[std::size_t(n + k)];
                change = std::max(change, std::fabs(h[std::size_t(k)]) / m_supply);
                if (!(u[std::size_t(k)] > 0.0) || !std::isfinite(u[std::size_t(k)])) {
                    return false;
                }
            }
            if (!std::isfinite(lambda) || !(lambda > 0.0)) {
                return false;
            }
            converged = change <= 1e-12;
        }
        if (!converged || lambda < lo * (1.0 - 1e-12) || lambda > hi * (1.0 + 1e-12)) {
            return false;
        }
        if (m_monotone) {
            // The nose of this branch has a null vector of one sign (all voltages fall).
            double vmin = v[0];
            double vmax = v[0];
            for (int j = 1; j < n; ++j) {
                vmin = std::min(vmin, v[std::size_t(j)]);
                vmax = std::max(vmax, v[std::size_t(j)]);
            }
            if (vmin < 0.0 && vmax > 0.0) {
                return false;
            }
        }
        lambdaOut = lambda;
        voltagesOut = u;
        return true;
    }

    // The margins of I(max) and of every shown slot that reaches the CCU at p, and with
    // `slopes` their derivatives along the branch.
    Margins Evaluate(const Point& p, bool slopes) const {
        const double lambda = p.lambda;
        Vec current{};
        Vec dCurrent{};
        Vec du{};
        for (int j = 0; j < m_n; ++j) {
            current[std::size_t(j)] = lambda * m_power[std::size_t(j)] / p.u[std::size_t(j)];
        }
        if (slopes) {
            // dU/dlambda = -J^-1 G (P / U)
            for (int k = 0; k < m_n; ++k) {
                double s = 0.0;
                for (int j = 0; j < m_n; ++j) {
                    s += m_g[std::size_t(k)][std::size_t(j)] * m_power[std::size_t(j)] /
                         p.u[std::size_t(j)];
                }
                du[std::size_t(k)] = -s;
            }
            p.jacobian.Solve(du);
            for (int j = 0; j < m_n; ++j) {
                const double uj = p.u[std::size_t(j)];
                dCurrent[std::size_t(j)] =
                    m_power[std::size_t(j)] / uj -
                    lambda * m_power[std::size_t(j)] / (uj * uj) * du[std::size_t(j)];
            }
        }
        Margins m;
        double imax = 0.0;
        double dImax = 0.0;
        for (int j = 0; j < m_n; ++j) {
            if (m_throughFirstCell[std::size_t(j)]) {
                imax += current[std::size_t(j)];
                dImax += dCurrent[std::size_t(j)];
            }
        }
        m.value[0] = CurrentMargin(imax);
        m.slope[0] = -dImax;
        m.count = 1;
        for (int k = 0; k < kSlotCount; ++k) {
            if (m_paths[std::size_t(k)].broken ||
                m_model.LautsprecherListe[std::size_t(k)].typ <= 0) {
                continue;
            }
            double slope = 0.0;
            for (int j = 0; j < m_n; ++j) {
                slope -= m_sharedAll[std::size_t(k)][std::size_t(j)] * dCurrent[std::size_t(j)];
            }
            m.value[std::size_t(m.count)] = VoltageMargin(VoltageOf(k, current));
            m.slope[std::size_t(m.count)] = slope;
            ++m.count;
        }
        return m;
    }

    static double MinMargin(const Margins& m) {
        double smallest = kInfinity;
        for (int c = 0; c < m.count; ++c) {
            smallest = std::min(smallest, m.value[std::size_t(c)]);
        }
        return smallest;
    }

    const Z9KModel& m_model;
    double m_supply = kCcuVoltage;                 // V, E: the CCU output the equations start from
    std::array<double, kCellCount> m_resistance{}; // loop resistance; 0 for every kind but lines
    std::array<SlotPath, kSlotCount> m_paths{};
    int m_n = 0;                             // slots that draw power
    std::array<int, kSlotCount> m_unknown{}; // their slot numbers
    Vec m_power{};                           // their powers, W
    std::array<bool, kSlotCount> m_throughFirstCell{};
    Mat m_g{};         // shared resistance between the unknowns' paths
    Mat m_sharedAll{}; // [slot][unknown]: shared resistance of any slot's path with an unknown's
    bool m_monotone = true; // no negative power or resistance on the way
};

// The two factors; `foldOut`, when given, receives the voltages at the collapse.
Headroom HeadroomOf(const ExactSystem& system, Vec* foldOut = nullptr) {
    Headroom headroom;
    if (!system.DrawsPower()) {
        return headroom;
    }
    Vec local{};
    Vec& fold = foldOut ? *foldOut : local;
    const double collapse = system.CollapseFactor(fold);
    headroom.collapseFactor = collapse;
    headroom.limitFactor = system.LimitFactor(collapse, fold);
    return headroom;
}

ExactResult OperatingPointOf(const ExactSystem& system) {
    ExactResult result;
    const Point unloaded = system.Unloaded();
    if (const auto p = system.Solve(1.0, unloaded)) {
        system.Fill(*p, result);
    }
    return result;
}

// The factors a sweep solves: every multiple of `step` below `end`, and the marked ones.
// A multiple of `step` that lies within rounding of a marked factor gives way to it, so that
// no two samples stand for the same load.
std::vector<double> SweepFactors(const Headroom& headroom, double step, double end) {
    std::vector<double> marks = {end};
    if (1.0 < end) {
        marks.push_back(1.0);
    }
    if (headroom.limitFactor && *headroom.limitFactor < end) {
        marks.push_back(*headroom.limitFactor);
    }
    std::vector<double> factors = marks;
    for (int n = 0; double(n) * step < end; ++n) {
        const double factor = double(n) * step;
        const bool nearMark = std::any_of(marks.begin(), marks.end(), [&](double mark) {
            return std::fabs(mark - factor) <= 1e-9 * std::max(1.0, mark);
        });
        if (!nearMark || factor == 0.0) {
            factors.push_back(factor);
        }
    }
    std::sort(factors.begin(), factors.end());
    factors.erase(std::unique(factors.begin(), factors.end()), factors.end());
    return factors;
}

} // namespace

LoadSweep ExactLoadSweep(const Z9KModel& model, const Conditions& conditions, double step,
                         double maxFactor) {
    const ExactSystem system(model, conditions);
    LoadSweep sweep;
    Vec fold{};
    sweep.headroom = HeadroomOf(system, &fold);
    double end = maxFactor;
    bool endsAtCollapse = false;
    if (sweep.headroom.collapseFactor && *sweep.headroom.collapseFactor <= maxFactor) {
        end = *sweep.headroom.collapseFactor;
        endsAtCollapse = true;
    }
    Point from = system.Unloaded();
    for (const double factor : SweepFactors(sweep.headroom, step, end)) {
        LoadSample sample;
        sample.factor = factor;
        if (endsAtCollapse && factor == end) {
            // The nose itself: the Jacobian is singular there, so Newton cannot reach it;
            // the fold's own voltages are the point.
            Point nose;
            nose.lambda = end;
            nose.u = fold;
            system.Fill(nose, sample.point);
        } else {
            // The operating point at 1 is found as ExactOperatingPoint finds it, so that the
            // curve passes through the very figures of the details; it lies on the same
            // branch as every sample before it.
            const std::optional<Point> p =
                factor == 1.0 ? system.Solve(1.0, system.Unloaded()) : system.Solve(factor, from);
            if (!p) {
                break; // beyond the last point that still has a solution
            }
            from = *p;
            system.Fill(*p, sample.point);
        }
        sweep.samples.push_back(sample);
    }
    return sweep;
}

ExactResult ExactOperatingPoint(const Z9KModel& model) {
    return ExactOperatingPoint(model, Conditions{});
}

ExactResult ExactOperatingPoint(const Z9KModel& model, const Conditions& conditions) {
    return OperatingPointOf(ExactSystem(model, conditions));
}

Headroom ExactHeadroom(const Z9KModel& model) {
    return ExactHeadroom(model, Conditions{});
}

Headroom ExactHeadroom(const Z9KModel& model, const Conditions& conditions) {
    return HeadroomOf(ExactSystem(model, conditions));
}

ExactResult RunExactCheck(const Z9KModel& model) {
    return RunExactCheck(model, Conditions{});
}

ExactResult RunExactCheck(const Z9KModel& model, const Conditions& conditions) {
    const ExactSystem system(model, conditions);
    ExactResult result = OperatingPointOf(system);
    result.headroom = HeadroomOf(system);
    return result;
}

bool ExactWithinLimits(const ExactResult& exact) {
    if (!exact.solvable || !exact.imaxOk) {
        return false;
    }
    return std::all_of(exact.slots.begin(), exact.slots.end(),
                       [](const ExactSlot& s) { return !s.shown || s.ok; });
}

} // namespace z9k
