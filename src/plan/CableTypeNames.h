// Z9K System Check - the name a run's cable is shown with: the catalogue entry whose
// values a project file stores alike.
#pragma once

#include "model/CableCatalog.h"
#include "model/Definitionen.h"

#include <string>

namespace z9k {

// The first catalogue entry (in catalogue order) whose cross section and specific
// resistance a project file stores as the same integers as the run's, or nullptr. A run
// keeps its entry through saving and loading: the loaded values are stored integers.
const CableType* MatchingCableType(const CableCatalog& catalog, const TLeitung& run);

// The name of MatchingCableType, or kCustomCableName ("custom") when none matches.
std::string CableTypeNameOfRun(const CableCatalog& catalog, const TLeitung& run);

} // namespace z9k
