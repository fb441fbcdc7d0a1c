// Z9K System Check - example networks built in code, for the command-line checker's
// demonstration and for tests and benchmarks.
#pragma once

#include "model/Network.h"

namespace z9k {

// Puts a speaker of `watts` amplifier power into slot k: typ 1, no DSP power,
// efficiency 1.0, gain 0 dB.
void PlaceTestSpeaker(Z9KModel& model, int slot, double watts);

// The branch network: slot 0 with 20 W behind 100 m of trunk, a junction at cell (0, 4)
// leading down through (1, 4) and a bend at (2, 4) into row 2, 200 m in cell (2, 5)
// and slot 2 with 20 W.
Z9KModel ExampleBranchNetwork();

// The branch network as a user draws it: 100 m in cells (0, 0) and (2, 5) and a
// "Telvar 10" in slots 0 and 2. The eighth pass gives I(max) = 1.486 A, a black 32.9 V
// at slot 0 and a red 29.2 V at slot 2.
Z9KModel ExampleBranchTelvar10();

// Every row routed to the trunk, six speakers, lengths in every line cell: the
// heaviest network the grid allows, for the benchmark.
Z9KModel ExampleDenseNetwork();

// Rows 2 and 3 end at the left edge and share cell (2, 0) of 34 m; slot 2 draws 108 W
// without a speaker (as a project file may hold it), slot 3 has a 10 W speaker. The eighth
// pass shows slot 3 at a black 32.1 V; the exact voltage is 31.917 V.
Z9KModel ExampleBlackButExactlyLow();

} // namespace z9k
