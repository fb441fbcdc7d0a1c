// Networks the report tests print: the branch example with two Telvar 10 as the window
// builds it (I(max) 1.486 A, 32.9 V black in slot 0, 29.2 V red in slot 2), and networks
// that give no figures.
#pragma once

#include "model/Examples.h"
#include "model/SpeakerModels.h"

namespace z9k::test {

// The branch example with 100 m in cell (2, 5) and a Telvar 10 (the catalogue's first
// model) in slots 0 and 2.
inline Z9KModel TelvarBranchNetwork() {
    Z9KModel m = ExampleBranchNetwork();
    m.cell(2, 5).laenge = 100.0;
    ApplySpeakerModel(m.slot(0), 1);
    ApplySpeakerModel(m.slot(2), 1);
    return m;
}

// 85 W behind 100 m of trunk: the eight passes do not settle.
inline Z9KModel UnsettledNetwork() {
    Z9KModel m;
    m.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(m, 0, 85.0);
    return m;
}

} // namespace z9k::test
