// Networks whose figures sit exactly on a limit, with every value exact in binary, so that
// a comparison that wrongly leaves the limit itself out shows.
#pragma once

#include "model/Examples.h"

namespace z9k::test {

// Slot 1 at exactly 32.0 V, I(max) exactly 1.0 A, after the eight passes and exactly.
// Slot 0 draws 40 W along row 0; cell (0, 0) has a loop resistance of +8 ohm (128 m,
// 0.03125 ohm mm^2/m, 1 mm^2) and cell (0, 2) one of -8 ohm (a negative length, which
// only a project file can hold), so slot 0 keeps 40.0 V and draws 1.0 A in every pass.
// Slot 1 has a speaker of 0 W and joins the trunk at the junction (0, 1) through the bend
// (1, 1): its path crosses only cell (0, 0), which drops 1.0 A x 8 ohm = 8.0 V.
inline Z9KModel VoltageExactlyAtItsLimit() {
    Z9KModel m;
    for (const int column : {0, 2}) {
        TLeitung& cell = m.cell(0, column);
        cell.laenge = column == 0 ? 128.0 : -128.0;
        cell.spezifisch = 0.03125;
        cell.querschnitt = 1.0;
    }
    m.cell(0, 1).typ = Abzweigung_Vertikal;
    m.cell(1, 1).typ = Knick_Rechts;
    for (int c = 2; c < kColumns; ++c) {
        m.cell(1, c).typ = Leitung_Horizontal;
    }
    PlaceTestSpeaker(m, 0, 40.0);
    PlaceTestSpeaker(m, 1, 0.0);
    return m;
}

} // namespace z9k::test
