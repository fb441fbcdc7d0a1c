#include "model/CableData.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace z9k {
namespace {

constexpr double kCopper = 0.0178;

// The values as the dialog shows them, so the cases read like the fields.
std::string Shown(std::optional<double> value, int decimals) {
    return value ? FormatFixed(*value, decimals) : "undefined";
}

TEST(Leitungsdaten, ResistanceAndLength) {
    EXPECT_EQ(Shown(LoopResistance(100.0, kCopper, 1.78, Precision::Extended), 3), "2.000");
    EXPECT_EQ(Shown(LoopResistance(0.0, kCopper, 0.75, Precision::Extended), 3), "0.000");
    EXPECT_EQ(Shown(LoopResistance(50.0, kCopper, 1.5, Precision::Extended), 3), "1.187");
    EXPECT_EQ(Shown(LengthFromResistance(1.78, kCopper, 1.5), 2), "75.00");
    EXPECT_EQ(Shown(LengthFromResistance(2.0, kCopper, 1.78), 2), "100.00");
    EXPECT_NEAR(*LengthFromResistance(1.78, kCopper, 1.5), 75.0, 1e-12);
    EXPECT_NEAR(*LoopResistance(100.0, kCopper, 1.78, Precision::Extended), 2.0, 1e-15);
}

TEST(Leitungsdaten, LengthAndResistanceAreInverse) {
    for (double laenge : {0.5, 12.35, 75.0, 1234.56}) {
        for (double querschnitt : {0.1, 0.75, 2.5}) {
            const auto widerstand =
                LoopResistance(laenge, kCopper, querschnitt, Precision::Extended);
            ASSERT_TRUE(widerstand);
            const auto back = LengthFromResistance(*widerstand, kCopper, querschnitt);
            ASSERT_TRUE(back);
            EXPECT_NEAR(*back, laenge, laenge * 1e-14) << laenge << " m, " << querschnitt;
        }
    }
}

TEST(Leitungsdaten, DiameterAndCrossSection) {
    EXPECT_EQ(Shown(DiameterFromCrossSection(0.75), 2), "0.98");
    EXPECT_EQ(Shown(DiameterFromCrossSection(0.1), 2), "0.36");
    EXPECT_EQ(Shown(DiameterFromCrossSection(0.0), 2), "0.00");
    EXPECT_EQ(Shown(CrossSectionFromDiameter(0.1), 2), "0.01");
    EXPECT_EQ(Shown(CrossSectionFromDiameter(1.0), 2), "0.79");
    EXPECT_DOUBLE_EQ(*CrossSectionFromDiameter(0.1), std::numbers::pi / 400.0);
    EXPECT_DOUBLE_EQ(*CrossSectionFromDiameter(2.0), std::numbers::pi);
    for (double q : {0.1, 0.75, 1.5, 16.0}) {
        EXPECT_NEAR(*CrossSectionFromDiameter(*DiameterFromCrossSection(q)), q, q * 1e-15);
    }
}

// Only a project file can hold such records; the dialog must get "no value" rather than
// an infinity or not-a-number to show or store.
TEST(Leitungsdaten, UndefinedResultsGiveNoValue) {
    const double huge = std::numeric_limits<double>::max();
    EXPECT_FALSE(LoopResistance(10.0, kCopper, 0.0, Precision::Extended));
    EXPECT_FALSE(LoopResistance(0.0, kCopper, 0.0, Precision::Extended)); // 0 / 0
    EXPECT_FALSE(LoopResistance(10.0, kCopper, -0.0, Precision::Extended));
    EXPECT_FALSE(LoopResistance(huge, 1.0, 1e-300, Precision::Extended));
    EXPECT_FALSE(LengthFromResistance(1.0, 0.0, 0.75));
    EXPECT_FALSE(LengthFromResistance(0.0, 0.0, 0.75));
    EXPECT_FALSE(DiameterFromCrossSection(-0.5));
    EXPECT_FALSE(CrossSectionFromDiameter(huge));
    // A zero specific resistance still has a resistance (of 0), a zero cross section a
    // length from its resistance (of 0): only the divisions fail.
    EXPECT_EQ(LoopResistance(10.0, 0.0, 0.75, Precision::Extended), 0.0);
    EXPECT_EQ(LengthFromResistance(1.0, kCopper, 0.0), 0.0);
}

} // namespace
} // namespace z9k
