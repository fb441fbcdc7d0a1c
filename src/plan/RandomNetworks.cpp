#include "plan/RandomNetworks.h"

#include "model/CableCatalog.h"
#include "model/Examples.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace z9k {
namespace {

// A whole number from lo to hi. The engine's output is fixed by the standard; the
// distributions of the library are not, so none is used.
int Draw(std::mt19937_64& engine, int lo, int hi) {
    return lo + int(engine() % std::uint64_t(hi - lo + 1));
}

} // namespace

Z9KModel RandomDenseNetwork(std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    // Five distinct junction columns, the first row's the rightmost. Columns 7, 6, 5, 4
    // and 3 together leave 15 row cells, 19 runs in all: drawn again.
    std::array<int, kRows - 1> columns{};
    do {
        std::array<int, kColumns - 2> pool{};
        for (int c = 1; c < kColumns - 1; ++c) {
            pool[std::size_t(c - 1)] = c;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto j = i + std::size_t(Draw(engine, 0, int(pool.size() - i) - 1));
            std::swap(pool[i], pool[j]);
            columns[i] = pool[i];
        }
        std::sort(columns.begin(), columns.end(), std::greater<>());
    } while (columns.back() == kColumns - 1 - int(columns.size()));

    Z9KModel m;
    for (int c = 0; c < kColumns; ++c) {
        if (std::find(columns.begin(), columns.end(), c) != columns.end()) {
            m.cell(0, c).typ = Abzweigung_Vertikal;
        } else {
            m.cell(0, c).typ = Leitung_Horizontal;
            m.cell(0, c).laenge = Draw(engine, 5, 40);
        }
    }
    for (int r = 1; r < kRows; ++r) {
        const int column = columns[std::size_t(r - 1)];
        for (int above = 1; above < r; ++above) {
            m.cell(above, column).typ = Leitung_Vertikal;
        }
        m.cell(r, column).typ = Knick_Rechts;
        for (int c = column + 1; c < kColumns; ++c) {
            m.cell(r, c).typ = Leitung_Horizontal;
            m.cell(r, c).laenge = Draw(engine, 1, 30);
        }
    }
    for (int k = 0; k < kSlotCount; ++k) {
        PlaceTestSpeaker(m, k, Draw(engine, 4, 18));
    }
    // Today's cables, drawn last so that the lengths and loads of a seed stay as they were
    // before the networks had them.
    std::vector<CableType> today;
    for (const CableFamily& family : BuiltInCableFamilies()) {
        if (family.id == kIecClass2FamilyId) {
            for (const CableType& type : family.types) {
                if (type.crossSection >= 0.75 && type.crossSection <= 2.5) {
                    today.push_back(type);
                }
            }
        }
    }
    for (TLeitung& cell : m.LeitungsNetz) {
        if (cell.typ == Leitung_Horizontal && cell.laenge > 0.0) {
            ApplyCableType(cell, today[std::size_t(Draw(engine, 0, int(today.size()) - 1))]);
        }
    }
    return m;
}

} // namespace z9k
