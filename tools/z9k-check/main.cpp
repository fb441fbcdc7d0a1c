// z9k-check: runs the system check without a window and prints the verdict.
//
// Without arguments it checks the example networks built into the program.
// Exit status: 0 everything within limits, 1 a value out of limits or a network
// that does not settle, 2 an error.
#include "model/Beispiele.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

enum Status { WithinLimits = 0, OutOfLimits = 1, Failed = 2 };

Status PrintCheck(const std::string& title, z9k::Z9KModel model) {
    std::printf("%s\n", title.c_str());
    try {
        const z9k::CheckResult r = z9k::RunSystemCheck(model);
        if (!r.settled) {
            std::printf("  WARNING: %s (largest change in the last pass %.3f V)\n",
                        std::string(z9k::kUnstableWarning).c_str(), r.measure);
            return OutOfLimits;
        }
        Status status = WithinLimits;
        std::printf("  %-28s %s\n", z9k::ImaxText(r.imax, ".").c_str(),
                    r.imaxOk ? "within limit (at most 4.0 A)" : "OUT OF LIMIT (above 4.0 A)");
        if (!r.imaxOk) {
            status = OutOfLimits;
        }
        for (int k = 0; k < z9k::kSlotCount; ++k) {
            const auto& s = r.slots[std::size_t(k)];
            if (!s.shown) {
                continue;
            }
            std::printf("  slot %d %-20s %-22s %s\n", k,
                        model.LautsprecherListe[std::size_t(k)].ls_name.c_str(),
                        z9k::UinText(s.voltage, ".").c_str(),
                        s.ok ? "within limit (at least 32.0 V)" : "OUT OF LIMIT (below 32.0 V)");
            if (!s.ok) {
                status = OutOfLimits;
            }
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), e.what());
        return Failed;
    }
}

} // namespace

int main() {
    std::vector<std::pair<std::string, z9k::Z9KModel>> examples;
    examples.emplace_back("Example: the network at start", z9k::Z9KModel{});
    examples.emplace_back("Example: branch network (slot 0 behind 100 m, slot 2 behind 300 m)",
                          z9k::ExampleBranchNetwork());
    examples.emplace_back("Example: dense network (all six rows routed to the trunk)",
                          z9k::ExampleDenseNetwork());
    int worst = WithinLimits;
    for (auto& [title, model] : examples) {
        worst = std::max(worst, int(PrintCheck(title, model)));
    }
    return worst;
}
