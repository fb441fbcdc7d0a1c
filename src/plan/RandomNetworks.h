// Z9K System Check - dense networks drawn from a seed, for the sizing's benchmark and
// tests: the same seed gives the same network on every platform.
#pragma once

#include "model/Network.h"

#include <cstdint>

namespace z9k {

// Every row routed to the trunk, 20 to 29 runs with a length: the rows turn off the trunk
// at columns drawn from 1 to 7 (lower rows further left, so their leads pass left of the
// bends above), trunk cells of 5 to 40 m, row cells of 1 to 30 m (whole metres), and a
// loudspeaker of 4 to 18 W (whole watts) in every slot. Every run has one of today's
// cables, IEC 60228 class 2 of 0.75, 1, 1.5 or 2.5 mm².
Z9KModel RandomDenseNetwork(std::uint64_t seed);

} // namespace z9k
