// Z9K System Check - the loudspeaker models the system knows, and the gain slider of the
// speaker model dialog.
#pragma once

#include "model/Definitionen.h"

#include <array>
#include <string_view>

namespace z9k {

struct SpeakerModel {
    std::string_view listText; // shown in the dialog's list
    std::string_view ls_name;  // stored in the slot and shown on the main window
    double leistung_PA;        // W
    double leitsung_DSP;       // W
    double wirkungsgrad;
};

inline constexpr int kSpeakerModelCount = 8;

// Row r of the list is model typ r; row 0 is the empty slot.
const std::array<SpeakerModel, kSpeakerModelCount>& SpeakerCatalogue();

// The model choice for a list row: typ is the row for rows 1 to 7 and 0 for anything
// else (row 0, or -1 when no row is selected); the powers, the efficiency and the name
// come from that catalogue row. The gain and the computed values are left alone.
void ApplySpeakerModel(TKR_XX& slot, int row);

// The gain slider runs from -24 to 0; each step is 0.5 dB.
inline constexpr int kGainSliderMinimum = -24;
inline constexpr int kGainSliderMaximum = 0;

// Slider position for a gain: gain * 2 rounded to the nearest integer (halves to the
// even neighbour), limited to the slider's range. Not-a-number gives 0.
int SliderPositionForGain(double gain);

// Gain in dB of a slider position.
constexpr double GainForSliderPosition(int position) {
    return position / 2.0;
}

} // namespace z9k
