// Every figure of an exact result as text, each double to its last bit, and the networks
// whose figures at 40.0 V and 20 °C are kept in data/exact-defaults.txt: written by the
// exact check as it was before it took worst-case conditions, so that the conditions are
// shown to leave the default figures alone bit for bit.
#pragma once

#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/Network.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace z9k::exact_figures {

// "0x1.3333333333333p+5": hexadecimal, exact.
inline std::string Bits(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", value);
    return buf;
}

inline std::string Bits(const std::optional<double>& value) {
    return value ? Bits(*value) : std::string("none");
}

// One line per value, named: "solvable 1", "imax 0x1.7c8p+0", "slot 2 voltage ...".
inline std::string Figures(const ExactResult& x) {
    std::string out;
    const auto line = [&out](const std::string& name, const std::string& value) {
        out += name + " " + value + "\n";
    };
    line("solvable", std::to_string(int(x.solvable)));
    line("imax", Bits(x.imax));
    line("imax_ok", std::to_string(int(x.imaxOk)));
    for (int k = 0; k < kSlotCount; ++k) {
        const ExactSlot& s = x.slots[std::size_t(k)];
        const std::string slot = "slot " + std::to_string(k) + " ";
        line(slot + "connected", std::to_string(int(s.connected)));
        line(slot + "voltage", Bits(s.voltage));
        line(slot + "current", Bits(s.current));
        line(slot + "shown", std::to_string(int(s.shown)));
        line(slot + "ok", std::to_string(int(s.ok)));
    }
    for (int i = 0; i < kCellCount; ++i) {
        const ExactCell& c = x.cells[std::size_t(i)];
        const std::string cell = "cell " + std::to_string(i) + " ";
        line(cell + "current", Bits(c.current));
        line(cell + "drop", Bits(c.drop));
    }
    line("collapse", Bits(x.headroom.collapseFactor));
    line("limit", Bits(x.headroom.limitFactor));
    return out;
}

// Networks of every kind the solver meets: no load, the examples, one load right below
// and beyond its nose, a broken path, loads and lines of the wrong sign (only a file holds
// them), a zero-power speaker.
inline std::vector<std::pair<std::string, Z9KModel>> Networks() {
    std::vector<std::pair<std::string, Z9KModel>> n;
    n.emplace_back("start", Z9KModel{});
    n.emplace_back("branch", ExampleBranchNetwork());
    n.emplace_back("branch Telvar 10", ExampleBranchTelvar10());
    n.emplace_back("dense", ExampleDenseNetwork());
    n.emplace_back("black but exactly low", ExampleBlackButExactlyLow());
    for (const double watts : {20.0, 84.0, 85.0}) {
        Z9KModel m;
        m.cell(0, 0).laenge = 100.0;
        PlaceTestSpeaker(m, 0, watts);
        n.emplace_back("one load of " + std::to_string(int(watts)) + " W", m);
    }
    Z9KModel broken = ExampleBranchNetwork();
    broken.cell(1, 4).typ = Leer;
    n.emplace_back("broken path", broken);
    Z9KModel negative = ExampleBranchNetwork();
    negative.slot(0).leistung_PA = -15.0;
    n.emplace_back("negative power", negative);
    Z9KModel negativeLine = ExampleBranchNetwork();
    negativeLine.cell(2, 5).laenge = -50.0;
    n.emplace_back("negative length", negativeLine);
    Z9KModel speech = ExampleDenseNetwork();
    speech.SelectContentType(Speech);
    speech.slot(3).leistung_PA = 0.0;
    n.emplace_back("dense speech", speech);
    return n;
}

} // namespace z9k::exact_figures
