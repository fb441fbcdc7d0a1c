/*
 * Builds fixed example networks by editing a model in place. Most examples start from a fresh
 * Z9KModel, whose trunk row is already a line. They then set cell types, lengths and cross
 * sections, and put speakers into slots through PlaceTestSpeaker. ExampleBranchTelvar10 instead
 * starts from ExampleBranchNetwork, changes one length and applies a speaker model to both slots.
 */
#include "model/Examples.h"

#include "model/SpeakerModels.h"

namespace z9k {

void PlaceTestSpeaker(Z9KModel& model, int slot, double watts) {
    TKR_XX& s = model.slot(slot);
    s.typ = 1;
    s.leistung_PA = watts;
    s.leitsung_DSP = 0.0;
    s.wirkungsgrad = 1.0;
    s.gain = 0.0;
    s.ls_name = "Test speaker";
}

Z9KModel ExampleBranchNetwork() {
    Z9KModel m;
    m.cell(0, 0).laenge = 100.0;
    m.cell(0, 4).typ = Abzweigung_Vertikal;
    m.cell(1, 4).typ = Leitung_Vertikal;
    m.cell(2, 4).typ = Knick_Rechts;
    for (int c = 5; c < kColumns; ++c) {
        m.cell(2, c).typ = Leitung_Horizontal;
    }
    m.cell(2, 5).laenge = 200.0;
    PlaceTestSpeaker(m, 0, 20.0);
    PlaceTestSpeaker(m, 2, 20.0);
    return m;
}

Z9KModel ExampleBranchTelvar10() {
    Z9KModel m = ExampleBranchNetwork();
    m.cell(2, 5).laenge = 100.0;
    for (const int k : {0, 2}) {
        ApplySpeakerModel(m.slot(k), 1);
    }
    return m;
}

Z9KModel ExampleDenseNetwork() {
    Z9KModel m;
    // Row 0: junctions at columns 1..5 feed rows 1..5; every other trunk cell is a line.
    for (int c = 0; c < kColumns; ++c) {
        m.cell(0, c).typ = (c >= 1 && c <= 5) ? Abzweigung_Vertikal : Leitung_Horizontal;
        m.cell(0, c).laenge = 10.0;
    }
    // Row r turns off the trunk at column 6 - r, so the vertical leads of the lower rows
    // pass left of the bends of the rows above them.
    for (int r = 1; r < kRows; ++r) {
        // For r = 3 the column is 3: cells (1, 3) and (2, 3) become vertical leads, (3, 3) the
        // bend, and (3, 4) onward lines. Row r meets a row-0 junction at column 6 - r only for r
        // from 1 to 5.
        const int column = 6 - r;
        for (int above = 1; above < r; ++above) {
            m.cell(above, column).typ = Leitung_Vertikal;
        }
        m.cell(r, column).typ = Knick_Rechts;
        for (int c = column + 1; c < kColumns; ++c) {
            m.cell(r, c).typ = Leitung_Horizontal;
            m.cell(r, c).laenge = 5.0;
            m.cell(r, c).querschnitt = 1.5;
        }
    }
    for (int k = 0; k < kSlotCount; ++k) {
        PlaceTestSpeaker(m, k, 10.0);
    }
    return m;
}

Z9KModel ExampleBlackButExactlyLow() {
    Z9KModel m;
    for (int c = 0; c < kColumns; ++c) {
        m.cell(2, c).typ = Leitung_Horizontal;
    }
    m.cell(2, 0).laenge = 34;
    m.cell(2, 1).typ = Abzweigung_Vertikal;
    m.cell(2, 2).laenge = 40;
    m.cell(3, 1).typ = Knick_Rechts;
    for (int c = 2; c < kColumns; ++c) {
        m.cell(3, c).typ = Leitung_Horizontal;
    }
    PlaceTestSpeaker(m, 2, 108);
    // Setting typ back to 0 after PlaceTestSpeaker leaves slot 2 drawing its 108 W with no
    // speaker, so slot 2 is not a shown slot.
    m.LautsprecherListe[2].typ = 0;
    PlaceTestSpeaker(m, 3, 10);
    return m;
}

} // namespace z9k
