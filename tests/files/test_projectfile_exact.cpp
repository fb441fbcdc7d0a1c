// Every figure is the same after Save and Load: a value whose integer in the file would
// not give it back (a catalogue cable's specific resistance, a length of 38.0123 m) is
// carried in full beside that integer, which stays as the original layout writes it.
#include "files/ProjectFile.h"
#include "model/CableCatalog.h"
#include "model/CheckRules.h"
#include "model/Conditions.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/Network.h"

#include <gtest/gtest.h>

#include <string>

namespace z9k {
namespace {

// The runs of the example with a loudspeaker on two paths, every one given `type`, and a
// length the file's millimetres do not hold.
Z9KModel NetworkOf(const CableType& type, const Conditions& conditions) {
    Z9KModel m = ExampleBranchTelvar10();
    for (int i = 0; i < kCellCount; ++i) {
        TLeitung& run = m.LeitungsNetz[std::size_t(i)];
        if (run.typ == 0 && run.laenge > 0.0) {
            ApplyCableType(run, type);
        }
    }
    m.cell(0, 0).laenge = 38.0123456;
    m.WorstCase = conditions;
    return m;
}

Z9KModel SavedAndLoaded(const Z9KModel& network, ReadRules rules = ReadRules::All) {
    Z9KModel loaded;
    EXPECT_TRUE(
        LoadProjectFileFromBuffer(loaded, ProjectFileText(network), "plan.z9k", nullptr, rules));
    return loaded;
}

// Loop resistance of every run, U(in,min) of every loudspeaker, I(max) and the limit
// factor, exactly, under the network's own conditions.
void ExpectSameFigures(const Z9KModel& before, const Z9KModel& after) {
    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& a = before.LeitungsNetz[std::size_t(i)];
        const TLeitung& b = after.LeitungsNetz[std::size_t(i)];
        EXPECT_EQ(b.laenge, a.laenge) << CellName(i);
        EXPECT_EQ(b.querschnitt, a.querschnitt) << CellName(i);
        EXPECT_EQ(b.spezifisch, a.spezifisch) << CellName(i);
        if (a.typ == 0) {
            EXPECT_EQ(CellResistanceUnder(b, i, after.WorstCase),
                      CellResistanceUnder(a, i, before.WorstCase))
                << CellName(i);
        }
    }
    const ExactResult x = RunExactCheck(before, before.WorstCase);
    const ExactResult y = RunExactCheck(after, after.WorstCase);
    EXPECT_EQ(y.solvable, x.solvable);
    if (x.solvable && y.solvable) {
        EXPECT_EQ(y.imax, x.imax);
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_EQ(y.slots[std::size_t(k)].voltage, x.slots[std::size_t(k)].voltage) << k;
        }
    }
    EXPECT_EQ(y.headroom.limitFactor, x.headroom.limitFactor);
    EXPECT_EQ(y.headroom.collapseFactor, x.headroom.collapseFactor);
}

TEST(ProjectFileExact, EveryCatalogueAndUserTypeKeepsEveryFigure) {
    // A user's type whose resistance has more digits than the file's 0.0001 Ω·mm²/m.
    const CableCatalog catalog({CableType{"Hall feed 1.7", 1.7, 10.9871}});
    for (const Conditions& conditions : {Conditions{}, Conditions{36.0, 60.0}}) {
        for (const CableType* type : catalog.AllTypes()) {
            SCOPED_TRACE(type->name + " at " + ConditionsText(conditions));
            const Z9KModel network = NetworkOf(*type, conditions);
            const Z9KModel loaded = SavedAndLoaded(network);
            EXPECT_EQ(loaded.WorstCase, conditions);
            ExpectSameFigures(network, loaded);
            // Loaded and saved again: the same bytes.
            EXPECT_EQ(ProjectFileText(loaded), ProjectFileText(network));
        }
    }
}

TEST(ProjectFileExact, TheIntegerStaysAsBeforeAndTheFullValueStandsBesideIt) {
    Z9KModel m;
    m.cell(0, 0).spezifisch = 0.018525; // IEC 60228 class 2, 2.5 mm²
    m.cell(0, 1).laenge = 0.0625;       // half-way: the integer goes to the even one
    const std::string text = ProjectFileText(m);
    EXPECT_NE(text.find("      <spezifisch exakt=\"0.018525\">185</spezifisch>\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("      <laenge exakt=\"0.0625\">62</laenge>\r\n"), std::string::npos);
    // Values the integer gives back carry nothing: such a network's file is the file of
    // before, byte for byte.
    EXPECT_EQ(ProjectFileText(ExampleBranchNetwork()).find("exakt"), std::string::npos);

    // A reader of the original layout passes over the attribute and gets the integer.
    const Z9KModel original = SavedAndLoaded(m, ReadRules::Original);
    EXPECT_EQ(original.cell(0, 0).spezifisch, 0.0185);
    EXPECT_EQ(original.cell(0, 1).laenge, 0.062);
}

// The full value counts only where it agrees with the integer beside it; anything else
// reads as a program that does not know the attribute reads it.
TEST(ProjectFileExact, TheFullValueCountsOnlyWhereItRoundsToTheInteger) {
    const struct {
        const char* element; // the "spezifisch" element as a file holds it
        double expected;
    } cases[] = {
        {"<spezifisch>185</spezifisch>", 0.0185}, // a file of an older version
        {"<spezifisch exakt=\"0.018525\">185</spezifisch>", 0.018525},
        {"<spezifisch exakt=\"1.8525e-2\">185</spezifisch>", 0.018525},
        // Another program changed the integer and kept the attribute: the integer wins.
        {"<spezifisch exakt=\"0.018525\">200</spezifisch>", 0.02},
        {"<spezifisch exakt=\"0.0187\">185</spezifisch>", 0.0185}, // rounds to 187
        {"<spezifisch exakt=\"\">185</spezifisch>", 0.0185},
        {"<spezifisch exakt=\"0,018525\">185</spezifisch>", 0.0185},
        {"<spezifisch exakt=\"0.018525 \">185</spezifisch>", 0.0185},
        {"<spezifisch exakt=\"nan\">185</spezifisch>", 0.0185},
        {"<spezifisch exakt=\"inf\">185</spezifisch>", 0.0185},
        {"<spezifisch other=\"0.018525\">185</spezifisch>", 0.0185},
    };
    Z9KModel plain;
    std::string file = ProjectFileText(plain);
    const std::string first = "<spezifisch>178</spezifisch>";
    const std::size_t at = file.find(first);
    ASSERT_NE(at, std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        std::string text = file;
        text.replace(at, first.size(), c.element);
        Z9KModel m;
        EXPECT_TRUE(LoadProjectFileFromBuffer(m, text, "other.z9k"));
        EXPECT_EQ(m.LeitungsNetz[0].spezifisch, c.expected);
    }
}

} // namespace
} // namespace z9k
