#include "model/SpeakerModels.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace z9k {

const std::array<SpeakerModel, kSpeakerModelCount>& SpeakerCatalogue() {
    static constexpr std::array<SpeakerModel, kSpeakerModelCount> catalogue{{
        {kWithoutSpeaker, kWithoutSpeaker, 0.0, 0.0, 1.0},
        {"Telvar 10", "Telvar 10", 17.74, 5.27, 1.0},
        // Listed as discontinued, stored with the shorter mark the main window shows.
        {"Telvar 20 (discontinued)", "Telvar 20 (EoL)", 17.74, 5.27, 1.0},
        {"Telvar 30", "Telvar 30", 20.52, 7.09, 1.0},
        {"Telvar 40", "Telvar 40", 38.26, 12.36, 1.0},
        {"Telvar 50", "Telvar 50", 20.52, 7.09, 1.0},
        {"Telvar 60C", "Telvar 60C", 22.99, 14.18, 1.0},
        {"Telvar 60", "Telvar 60", 41.03, 14.18, 1.0},
    }};
    return catalogue;
}

void ApplySpeakerModel(TKR_XX& slot, int row) {
    slot.typ = row >= 1 && row < kSpeakerModelCount ? row : 0;
    const SpeakerModel& model = SpeakerCatalogue()[std::size_t(slot.typ)];
    slot.leistung_PA = model.leistung_PA;
    slot.leitsung_DSP = model.leitsung_DSP;
    slot.wirkungsgrad = model.wirkungsgrad;
    slot.ls_name = std::string(model.ls_name);
}

int SliderPositionForGain(double gain) {
    if (std::isnan(gain)) {
        return 0;
    }
    // Limit first so that the conversion to int is always defined; the limits are whole
    // numbers, so rounding afterwards gives the same position. nearbyint rounds halves
    // to even in the default rounding mode.
    const double limited =
        std::clamp(gain * 2.0, double(kGainSliderMinimum), double(kGainSliderMaximum));
    return static_cast<int>(std::nearbyint(limited));
}

} // namespace z9k
