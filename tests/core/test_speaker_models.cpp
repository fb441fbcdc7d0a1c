/*
 * Checks the speaker catalogue and the gain slider: each catalogue row's texts and powers, what
 * ApplySpeakerModel copies into a slot and what it leaves alone, the fall back to the empty row
 * for an index outside the catalogue, and the mapping between gain in dB and slider steps. Each
 * test builds its own slot and shares no state.
 */
#include "model/SpeakerModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace z9k {
namespace {

TEST(Lautsprechermodelle, Catalogue) {
    struct Row {
        const char* listText;
        const char* ls_name;
        double leistung_PA;
        double leitsung_DSP;
    };
    const Row rows[kSpeakerModelCount] = {
        {"Without a Speaker", "Without a Speaker", 0.0, 0.0},
        {"Telvar 10", "Telvar 10", 17.74, 5.27},
        {"Telvar 20 (discontinued)", "Telvar 20 (EoL)", 17.74, 5.27},
        {"Telvar 30", "Telvar 30", 20.52, 7.09},
        {"Telvar 40", "Telvar 40", 38.26, 12.36},
        {"Telvar 50", "Telvar 50", 20.52, 7.09},
        {"Telvar 60C", "Telvar 60C", 22.99, 14.18},
        {"Telvar 60", "Telvar 60", 41.03, 14.18},
    };
    for (int r = 0; r < kSpeakerModelCount; ++r) {
        SCOPED_TRACE(r);
        const SpeakerModel& m = SpeakerCatalogue()[std::size_t(r)];
        EXPECT_EQ(m.listText, rows[r].listText);
        EXPECT_EQ(m.ls_name, rows[r].ls_name);
        EXPECT_EQ(m.leistung_PA, rows[r].leistung_PA);
        EXPECT_EQ(m.leitsung_DSP, rows[r].leitsung_DSP);
        EXPECT_EQ(m.wirkungsgrad, 1.0);

        // The slot is filled with values no row holds, so the checks after ApplySpeakerModel show
        // that it keeps them.
        TKR_XX slot;
        slot.gain = -4.5;
        slot.Spannung = 37.0;
        slot.Strom = 0.5;
        slot.Leistung = 18.5;
        ApplySpeakerModel(slot, r);
        EXPECT_EQ(slot.typ, r);
        EXPECT_EQ(slot.leistung_PA, rows[r].leistung_PA);
        EXPECT_EQ(slot.leitsung_DSP, rows[r].leitsung_DSP);
        EXPECT_EQ(slot.wirkungsgrad, 1.0);
        EXPECT_EQ(slot.ls_name, rows[r].ls_name);
        // the gain and the computed values are not the model's business
        EXPECT_EQ(slot.gain, -4.5);
        EXPECT_EQ(slot.Spannung, 37.0);
        EXPECT_EQ(slot.Strom, 0.5);
        EXPECT_EQ(slot.Leistung, 18.5);
    }
}

TEST(Lautsprechermodelle, NoRowIsTheEmptySlot) {
    // -1 and 8 lie just outside the rows listed in the catalogue test.
    for (int row : {-1, 8}) {
        TKR_XX slot;
        // Row 4 first puts nonzero powers and a name in the slot, so the checks show the
        // out-of-range row overwrites them.
        ApplySpeakerModel(slot, 4);
        ApplySpeakerModel(slot, row);
        EXPECT_EQ(slot.typ, 0) << row;
        EXPECT_EQ(slot.leistung_PA, 0.0);
        EXPECT_EQ(slot.leitsung_DSP, 0.0);
        EXPECT_EQ(slot.wirkungsgrad, 1.0);
        EXPECT_EQ(slot.ls_name, "Without a Speaker");
    }
}

TEST(Lautsprechermodelle, SliderPositionForGain) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double gain;
        int position;
    };
    // A step is 0.5 dB: gain times 2, rounded with halves to even, so -4.25 gives -8.5 and then
    // -8, and -4.75 gives -9.5 and then -10. Results are clamped to -24..0, and NaN gives 0.
    const Case cases[] = {
        {0.0, 0},          {-0.5, -1},    {-4.5, -9},    {-12.0, -24},
        {-4.25, -8},       {-4.75, -10},  {-0.25, 0},    {-0.75, -2}, // halves to even
        {-4.3, -9},        {-4.2, -8},                                // nearest
        {3.0, 0},          {0.25, 0},     {inf, 0},                   // above 0 dB
        {-13.0, -24},      {-12.25, -24}, {-1e300, -24}, {-inf, -24}, // below -12 dB
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliderPositionForGain(c.gain), c.position) << c.gain;
    }
    // The inverse halves the position: -9 steps is -4.5 dB.
    EXPECT_EQ(GainForSliderPosition(-24), -12.0);
    EXPECT_EQ(GainForSliderPosition(-9), -4.5);
    EXPECT_EQ(GainForSliderPosition(0), 0.0);
}

} // namespace
} // namespace z9k
