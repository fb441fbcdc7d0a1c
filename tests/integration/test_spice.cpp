// The exact operating point against an independent solver: each network becomes a SPICE
// netlist (line cells as resistors, every other cell of a path as a short, the loads as
// behavioural current sources I = P / V) and Debian's ngspice finds its operating point.
#include "TempDir.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace z9k {
namespace {

// Node at the end of cell i that faces the slot: where the cells before it on a path
// (to the right or below) join it.
std::string EntryNode(int cell) {
    return "e" + std::to_string(cell);
}

double SlotPower(const Z9KModel& m, int k) {
    const TKR_XX& s = m.LautsprecherListe[std::size_t(k)];
    return (s.leistung_PA * std::pow(10.0, s.gain / 10.0) * std::pow(10.0, m.ProfilPegel / 10.0) +
            s.leitsung_DSP) /
           s.wirkungsgrad;
}

// The netlist of the network, and the node of each slot that reaches the CCU (every
// left edge counts as the CCU). Paths that end broken carry no current at the operating
// point and are left out.
std::string Netlist(const Z9KModel& m, std::map<int, std::string>& slotNodes) {
    std::ostringstream net;
    net.precision(17);
    net << "z9k network\n";
    net << "Vccu ccu 0 DC " << kCcuVoltage << "\n";
    std::set<int> placed;
    std::set<std::string> nodes;
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotPath path = WalkSlotPath(m, k);
        if (path.broken) {
            continue;
        }
        for (int n = 0; n < path.length; ++n) {
            const int cell = path.cells[std::size_t(n)];
            if (!placed.insert(cell).second) {
                continue;
            }
            const std::string from = EntryNode(cell);
            const std::string to =
                n + 1 < path.length ? EntryNode(path.cells[std::size_t(n + 1)]) : "ccu";
            nodes.insert(from);
            const TLeitung& c = m.LeitungsNetz[std::size_t(cell)];
            const double r = 2.0 * c.laenge * c.spezifisch / c.querschnitt;
            if (c.typ == Leitung_Horizontal && r != 0.0) {
                net << "R" << cell << " " << from << " " << to << " " << r << "\n";
            } else {
                net << "V" << cell << " " << from << " " << to << " DC 0\n";
            }
        }
        const std::string node = EntryNode(path.cells[0]);
        slotNodes[k] = node;
        const double power = SlotPower(m, k);
        if (power != 0.0) {
            net << "B" << k << " " << node << " 0 I = " << power << " / V(" << node << ")\n";
        }
    }
    // Start from the unloaded network so that the solver finds the upper of the two
    // solutions, as the check does from 40.0 V.
    for (const std::string& node : nodes) {
        net << ".nodeset V(" << node << ")=" << kCcuVoltage << "\n";
    }
    net << ".options reltol=1e-12 abstol=1e-15 vntol=1e-12\n";
    net << ".control\nop\nset numdgt=15\n";
    for (const auto& [slot, node] : slotNodes) {
        net << "print v(" << node << ")\n";
    }
    net << ".endc\n.end\n";
    return net.str();
}

// Runs ngspice in batch mode on the netlist; the node voltages it printed, by node.
std::map<std::string, double> RunNgspice(const std::string& netlist, std::string& output) {
    test::TempDir dir;
    const std::string file = (dir / "network.cir").string();
    std::ofstream(file) << netlist;
    const std::string command = std::string(Z9K_NGSPICE) + " -b '" + file + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    ::pclose(pipe);
    std::map<std::string, double> voltages;
    const std::regex line(R"(v\((e\d+)\) = ([-+0-9.eE]+))");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        voltages[(*it)[1].str()] = std::stod((*it)[2].str());
    }
    return voltages;
}

TEST(ExactAgainstNgspice, NodeVoltagesAgreeToOneMillivolt) {
    const struct {
        const char* name;
        std::function<Z9KModel()> make;
    } cases[] = {
        {"single run: 80 W behind 100 m",
         [] {
             Z9KModel m;
             m.cell(0, 0).laenge = 100;
             PlaceTestSpeaker(m, 0, 80);
             return m;
         }},
        {"branch network", [] { return ExampleBranchNetwork(); }},
        {"dense network", [] { return ExampleDenseNetwork(); }},
        {"dense network with long rows, two rows at the left edge",
         [] {
             Z9KModel m = ExampleDenseNetwork();
             for (int r = 1; r < kRows; ++r) {
                 m.cell(r, 7).laenge = 20.0 * r;
             }
             // Rows 4 and 5 run out at column 0 instead of leading up.
             for (int r = 4; r < kRows; ++r) {
                 for (int c = 0; c < kColumns; ++c) {
                     m.cell(r, c).typ = Leitung_Horizontal;
                 }
                 m.cell(r, 3).laenge = 30;
             }
             return m;
         }},
        {"near collapse: 84 W behind 100 m (the nose is at 84.27 W)",
         [] {
             Z9KModel m;
             m.cell(0, 0).laenge = 100;
             PlaceTestSpeaker(m, 0, 84);
             return m;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Z9KModel m = c.make();
        const ExactResult exact = ExactOperatingPoint(m);
        ASSERT_TRUE(exact.solvable);
        std::map<int, std::string> slotNodes;
        const std::string netlist = Netlist(m, slotNodes);
        std::string output;
        const std::map<std::string, double> spice = RunNgspice(netlist, output);
        ASSERT_FALSE(slotNodes.empty());
        for (const auto& [slot, node] : slotNodes) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const auto found = spice.find(node);
            ASSERT_NE(found, spice.end()) << "netlist:\n" << netlist << "\nngspice:\n" << output;
            ASSERT_TRUE(exact.slots[std::size_t(slot)].connected);
            EXPECT_NEAR(found->second, exact.slots[std::size_t(slot)].voltage, 1e-3);
        }
    }
}

} // namespace
} // namespace z9k
