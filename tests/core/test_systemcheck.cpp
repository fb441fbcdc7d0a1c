#include "LimitNetworks.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace z9k {
namespace {

Z9KModel SingleSpeaker(double watts, double trunkMetres) {
    Z9KModel m;
    m.cell(0, 0).laenge = trunkMetres;
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

// What the labels show: the I(max) text and colour, and per slot the voltage text
// and colour, or nothing for a slot whose label stays hidden.
struct Expected {
    std::string imax;
    bool imaxRed;
    std::vector<std::optional<std::pair<std::string, bool>>> slots; // text, red
};

struct Case {
    const char* name;
    std::function<Z9KModel()> network;
    std::optional<Expected> shown; // nullopt: the network does not settle
};

using Slot = std::optional<std::pair<std::string, bool>>;
const Slot none = std::nullopt;
Slot black(const char* text) {
    return std::make_pair(std::string(text), false);
}
Slot red(const char* text) {
    return std::make_pair(std::string(text), true);
}

std::vector<Case> Cases() {
    return {
        {"network at start", [] { return Z9KModel{}; },
         Expected{"0.000", false, {none, none, none, none, none, none}}},
        {"20 W behind 100 m", [] { return SingleSpeaker(20, 100); },
         Expected{"0.534", false, {black("37.5"), none, none, none, none, none}}},
        // The loop resistance takes the cell's own cross section and conductor: the voltage
        // is the root U = (E + sqrt(E^2 - 4 R P)) / 2 that the passes reach here, with
        // R = 2 x 100 m x 0.0178 / 1.5 mm^2 = 2.373 ohm and 2 x 100 m x 0.0282 / 0.75 mm^2
        // = 7.52 ohm (aluminium).
        {"20 W behind 100 m of 1.5 mm\u00b2",
         [] {
             auto m = SingleSpeaker(20, 100);
             m.cell(0, 0).querschnitt = 1.5;
             return m;
         },
         Expected{"0.516", false, {black("38.8"), none, none, none, none, none}}},
        {"20 W behind 100 m of aluminium",
         [] {
             auto m = SingleSpeaker(20, 100);
             m.cell(0, 0).spezifisch = 0.0282;
             return m;
         },
         Expected{"0.559", false, {black("35.8"), none, none, none, none, none}}},
        {"20 W + 5 W DSP behind 100 m",
         [] {
             auto m = SingleSpeaker(20, 100);
             m.LautsprecherListe[0].leitsung_DSP = 5;
             return m;
         },
         Expected{"0.680", false, {black("36.8"), none, none, none, none, none}}},
        {"20 W + 5 W DSP behind 100 m, speech",
         [] {
             auto m = SingleSpeaker(20, 100);
             m.LautsprecherListe[0].leitsung_DSP = 5;
             m.SelectContentTypeButton(Speech);
             return m;
         },
         Expected{"0.160", false, {black("39.2"), none, none, none, none, none}}},
        {"branch network", [] { return ExampleBranchNetwork(); },
         Expected{"1.353", false, {black("33.6"), none, red("26.4"), none, none, none}}},
        {"branch network with two Telvar 10",
         [] {
             auto m = ExampleBranchNetwork();
             m.cell(2, 5).laenge = 100;
             for (int k : {0, 2}) {
                 m.LautsprecherListe[std::size_t(k)].leistung_PA = 17.74;
                 m.LautsprecherListe[std::size_t(k)].leitsung_DSP = 5.27;
             }
             return m;
         },
         Expected{"1.486", false, {black("32.9"), none, red("29.2"), none, none, none}}},
        {"branch network with the vertical lead removed",
         [] {
             auto m = ExampleBranchNetwork();
             m.cell(1, 4).typ = Leer;
             return m;
         },
         Expected{"0.534", false, {black("37.5"), none, red("0.0"), none, none, none}}},
        {"lower row ending at the left edge",
         [] {
             auto m = SingleSpeaker(20, 100);
             for (int c = 0; c < kColumns; ++c) {
                 m.cell(3, c).typ = Leitung_Horizontal;
             }
             PlaceTestSpeaker(m, 3, 20);
             return m;
         },
         Expected{"0.534", false, {black("37.5"), none, none, black("40.0"), none, none}}},
        // I(max) is the current of cell (0, 0): here slot 1 joins the trunk there, so
        // cell (0, 1) carries only the current of slot 0.
        {"second row joining at the first trunk cell",
         [] {
             Z9KModel m;
             m.cell(0, 0).typ = Abzweigung_Vertikal;
             m.cell(0, 1).laenge = 100;
             m.cell(1, 0).typ = Knick_Rechts;
             for (int c = 1; c < kColumns; ++c) {
                 m.cell(1, c).typ = Leitung_Horizontal;
             }
             m.cell(1, 1).laenge = 100;
             PlaceTestSpeaker(m, 0, 20);
             PlaceTestSpeaker(m, 1, 20);
             return m;
         },
         Expected{"1.068", false, {black("37.5"), black("37.5"), none, none, none, none}}},
        {"170 W, no cable", [] { return SingleSpeaker(170, 0); },
         Expected{"4.250", true, {black("40.0"), none, none, none, none, none}}},
        {"exactly 4.0 A is black", [] { return SingleSpeaker(160, 0); },
         Expected{"4.000", false, {black("40.0"), none, none, none, none, none}}},
        {"exactly 32.0 V is black", [] { return test::VoltageExactlyAtItsLimit(); },
         Expected{"1.000", false, {black("40.0"), black("32.0"), none, none, none, none}}},
        {"80 W behind 100 m still settles", [] { return SingleSpeaker(80, 100); },
         Expected{"3.234", false, {red("24.7"), none, none, none, none, none}}},
        // Just within 4.0 A after eight passes; exactly it is 4.027 A.
        {"99.5 W behind 80 m", [] { return SingleSpeaker(99.5, 80); },
         Expected{"3.994", false, {red("24.8"), none, none, none, none, none}}},
        // The settle limit of 0.2 V lies between these: 83 W moves by 0.194 V in the eighth
        // pass, 83.2 W by 0.205 V, 83.5 W by 0.223 V, 84 W by 0.257 V.
        {"83 W behind 100 m still settles", [] { return SingleSpeaker(83, 100); },
         Expected{"3.570", false, {red("23.1"), none, none, none, none, none}}},
        {"83.2 W behind 100 m does not settle", [] { return SingleSpeaker(83.2, 100); },
         std::nullopt},
        {"83.5 W behind 100 m does not settle", [] { return SingleSpeaker(83.5, 100); },
         std::nullopt},
        {"84 W behind 100 m does not settle", [] { return SingleSpeaker(84, 100); }, std::nullopt},
        {"85 W behind 100 m does not settle", [] { return SingleSpeaker(85, 100); }, std::nullopt},
    };
}

TEST(SystemCheck, Examples) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Z9KModel m = c.network();
        const CheckResult r = RunSystemCheck(m);
        if (!c.shown) {
            EXPECT_FALSE(r.settled);
            EXPECT_GT(r.measure, kSettledLimit);
            continue;
        }
        EXPECT_TRUE(r.settled) << r.measure;
        EXPECT_EQ(FormatFixed(r.imax, 3), c.shown->imax);
        EXPECT_EQ(!r.imaxOk, c.shown->imaxRed);
        for (int k = 0; k < kSlotCount; ++k) {
            SCOPED_TRACE(k);
            const auto& want = c.shown->slots[std::size_t(k)];
            const SlotResult& got = r.slots[std::size_t(k)];
            EXPECT_EQ(got.shown, want.has_value());
            if (want) {
                EXPECT_EQ(FormatFixed(got.voltage, 1), want->first);
                EXPECT_EQ(!got.ok, want->second);
            }
        }
    }
}

// The measure is the largest change of a slot voltage in the eighth pass; for one load P
// behind R the passes are U(n+1) = 40 V - R P / U(n) from U(0) = 40 V.
TEST(SystemCheck, MeasureOfTheEighthPassAroundTheSettleLimit) {
    const std::pair<double, const char*> cases[] = {
        {80, "0.088"}, {83, "0.194"}, {83.2, "0.205"}, {83.5, "0.223"}, {84, "0.257"},
    };
    for (const auto& [watts, measure] : cases) {
        SCOPED_TRACE(watts);
        Z9KModel m = SingleSpeaker(watts, 100);
        EXPECT_EQ(FormatFixed(RunSystemCheck(m).measure, 3), measure);
    }
}

// The rows "exactly 4.0 A is black" and "exactly 32.0 V is black" above sit on the limits
// themselves, not a rounding away from them.
TEST(SystemCheck, LimitRowsSitExactlyOnTheLimits) {
    Z9KModel current = SingleSpeaker(160, 0);
    EXPECT_EQ(RunSystemCheck(current).imax, 4.0);
    Z9KModel voltage = test::VoltageExactlyAtItsLimit();
    const CheckResult r = RunSystemCheck(voltage);
    EXPECT_EQ(r.slots[1].voltage, 32.0);
    EXPECT_EQ(r.slots[0].voltage, 40.0);
    EXPECT_EQ(r.imax, 1.0);
}

// Row 1 feeds the trunk through a bend at (1, 1) and a junction at (0, 1), so slots 0 and 1
// share the 100 m of cell (0, 0).
Z9KModel TwoRowsSharingTheTrunk() {
    Z9KModel m = SingleSpeaker(20, 100);
    m.cell(0, 1).typ = Abzweigung_Vertikal;
    m.cell(1, 1).typ = Knick_Rechts;
    for (int c = 2; c < kColumns; ++c) {
        m.cell(1, c).typ = Leitung_Horizontal;
    }
    PlaceTestSpeaker(m, 1, 20);
    return m;
}

TEST(SystemCheck, SlotWithoutSpeakerButWithPowerDrawsCurrentUnseen) {
    Z9KModel withSpeaker = TwoRowsSharingTheTrunk();
    Z9KModel typZero = TwoRowsSharingTheTrunk();
    typZero.LautsprecherListe[1].typ = 0; // powers kept, as a project file may hold them
    const CheckResult a = RunSystemCheck(withSpeaker);
    const CheckResult b = RunSystemCheck(typZero);
    EXPECT_EQ(a.imax, b.imax);
    EXPECT_EQ(a.slots[0].voltage, b.slots[0].voltage);
    Z9KModel alone = SingleSpeaker(20, 100);
    EXPECT_LT(b.slots[0].voltage, RunSystemCheck(alone).slots[0].voltage);
    EXPECT_TRUE(a.slots[1].shown);
    EXPECT_FALSE(b.slots[1].shown);
}

// The kind of trunk cell (0, 4) in the branch network decides whether slot 0 (walking
// along row 0) and slot 2 (coming up column 4) reach the CCU. As the cell above a lead
// upwards only kinds 0, 2 and 4 break the path; any kind above 2 in row 0 breaks it as
// there is no cell above the trunk; a negative kind passes to the left.
TEST(SystemCheck, WalkRulesForEveryKindOfTheJunctionCell) {
    struct KindCase {
        int kind;
        bool slot0Reaches;
        bool slot2Reaches;
    };
    const KindCase cases[] = {
        {0, true, false},  {1, true, true},   {2, false, false}, {3, false, false},
        {4, false, false}, {5, false, false}, {7, false, false}, {-1, true, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Z9KModel m = ExampleBranchNetwork();
        m.cell(0, 4).typ = c.kind;
        m.cell(0, 4).laenge = 50; // counts only for kind 0
        const CheckResult r = RunSystemCheck(m);
        EXPECT_EQ(r.slots[0].voltage > 0.0, c.slot0Reaches);
        EXPECT_EQ(r.slots[2].voltage > 0.0, c.slot2Reaches);
        // The walk that ends at a broken path leaves its current in the cells it visited,
        // but the CCU sees only the slots that reach it.
        if (!c.slot0Reaches && !c.slot2Reaches) {
            EXPECT_EQ(r.imax, 0.0);
        }
    }
}

// Cell (1, 4) lies on slot 2's lead up to the trunk. Only a kind that leads upwards and is
// no bend (3 and 5) passes the walk on; a bend, a line, a junction or an empty cell there
// breaks the path.
TEST(SystemCheck, WalkRulesForEveryKindOfTheCellOnTheLeadUpwards) {
    for (int kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        Z9KModel m = ExampleBranchNetwork();
        m.cell(1, 4).typ = kind;
        const CheckResult r = RunSystemCheck(m);
        EXPECT_TRUE(r.settled) << r.measure;
        const bool reaches = kind == Abzweigung_Horizontal || kind == Leitung_Vertikal;
        EXPECT_EQ(FormatFixed(r.imax, 3), reaches ? "1.353" : "0.534");
        EXPECT_EQ(FormatFixed(r.slots[2].voltage, 1), reaches ? "26.4" : "0.0");
        EXPECT_EQ(FormatFixed(r.slots[0].voltage, 1), reaches ? "33.6" : "37.5");
    }
}

TEST(SystemCheck, NegativeKindPassesWithoutDrop) {
    Z9KModel m = SingleSpeaker(20, 0);
    m.cell(0, 3).typ = -1;
    m.cell(0, 3).laenge = 1000;
    const CheckResult r = RunSystemCheck(m);
    EXPECT_EQ(r.slots[0].voltage, 40.0);
    EXPECT_EQ(m.cell(0, 3).spannung, 0.0);
    EXPECT_EQ(m.cell(0, 3).strom, 0.5);
}

TEST(SystemCheck, LeadUpwardsOutOfTheTrunkBreaksThePath) {
    Z9KModel m = SingleSpeaker(20, 100);
    m.cell(0, 8).typ = Leitung_Vertikal;
    const CheckResult r = RunSystemCheck(m);
    EXPECT_EQ(r.slots[0].voltage, 0.0);
    EXPECT_FALSE(r.slots[0].ok);
    EXPECT_EQ(r.imax, 0.0);
    // In the eighth pass the slot draws nothing, since it was at 0 V after the first.
    EXPECT_EQ(m.LautsprecherListe[0].Strom, 0.0);
}

TEST(SystemCheck, ModelHoldsTheComputedValues) {
    Z9KModel m = ExampleBranchNetwork();
    m.cell(3, 3).spannung = 7.5; // on no path: keeps its value
    const CheckResult r = RunSystemCheck(m);
    const double r00 = 2 * 100 * 0.0178 / 0.75;
    EXPECT_DOUBLE_EQ(m.cell(0, 0).widerstand, r00);
    EXPECT_EQ(m.cell(0, 0).strom, r.imax);
    EXPECT_EQ(m.cell(0, 0).spannung, m.cell(0, 0).strom * m.cell(0, 0).widerstand);
    EXPECT_EQ(m.cell(0, 4).spannung, 0.0); // a junction has no drop
    EXPECT_DOUBLE_EQ(m.cell(0, 5).strom, m.LautsprecherListe[0].Strom);
    EXPECT_DOUBLE_EQ(m.cell(0, 0).strom,
                     m.LautsprecherListe[0].Strom + m.LautsprecherListe[2].Strom);
    EXPECT_EQ(m.cell(3, 3).strom, 0.0);
    EXPECT_EQ(m.cell(3, 3).spannung, 7.5);
    EXPECT_EQ(m.LautsprecherListe[0].Leistung, 20.0);
    EXPECT_EQ(m.LautsprecherListe[0].Spannung, r.slots[0].voltage);
    // Slots 1, 3, 4, 5 start with an empty cell: 0 V.
    EXPECT_EQ(m.LautsprecherListe[1].Spannung, 0.0);
    // A second run gives the same outcome.
    const CheckResult again = RunSystemCheck(m);
    EXPECT_EQ(again.imax, r.imax);
    EXPECT_EQ(again.measure, r.measure);
    EXPECT_EQ(again.slots[2].voltage, r.slots[2].voltage);
}

TEST(SystemCheck, GainAndEfficiencyEnterThePower) {
    Z9KModel m = SingleSpeaker(20, 0);
    m.LautsprecherListe[0].gain = -3;
    m.LautsprecherListe[0].leitsung_DSP = 2;
    m.LautsprecherListe[0].wirkungsgrad = 0.5;
    m.SelectContentTypeButton(Music);
    RunSystemCheck(m);
    EXPECT_DOUBLE_EQ(m.LautsprecherListe[0].Leistung,
                     (20 * std::pow(10, -0.3) * std::pow(10, -0.6) + 2) / 0.5);
}

TEST(SystemCheck, ZeroCrossSectionIsAnArithmeticErrorNamingTheCell) {
    Z9KModel m = SingleSpeaker(20, 100);
    m.cell(2, 3).querschnitt = 0.0;
    try {
        RunSystemCheck(m);
        FAIL() << "no error";
    } catch (const ArithmeticError& e) {
        EXPECT_NE(std::string(e.what()).find("row 3, column 4"), std::string::npos) << e.what();
    }
    // Resistances computed before the failing cell stay in the model.
    EXPECT_GT(m.cell(0, 0).widerstand, 4.7);
    EXPECT_EQ(m.cell(2, 4).widerstand, 0.0);
}

TEST(SystemCheck, ZeroEfficiencyIsAnArithmeticErrorNamingTheSlot) {
    Z9KModel m = SingleSpeaker(20, 100);
    m.LautsprecherListe[3].wirkungsgrad = 0.0; // an empty slot still counts
    try {
        RunSystemCheck(m);
        FAIL() << "no error";
    } catch (const ArithmeticError& e) {
        EXPECT_NE(std::string(e.what()).find("slot 4"), std::string::npos) << e.what();
    }
}

TEST(SystemCheck, OverflowingPowerIsAnArithmeticError) {
    Z9KModel m = SingleSpeaker(20, 100);
    m.LautsprecherListe[0].gain = 21474836.47; // the largest gain a project file can hold
    EXPECT_THROW(RunSystemCheck(m), ArithmeticError);
}

TEST(SystemCheck, LabelTexts) {
    EXPECT_EQ(ImaxText(0.534, "."), "I(max) = 0.534 A");
    EXPECT_EQ(ImaxText(1.4859, ","), "I(max) = 1,486 A");
    EXPECT_EQ(UinText(37.46, "."), "U(in,min) = 37.5 V");
    EXPECT_EQ(UinText(0.0, ","), "U(in,min) = 0,0 V");
    EXPECT_EQ(UinText(-3.25, "."), "U(in,min) = -3.3 V");
}

} // namespace
} // namespace z9k
