/*
 * Names a run's cable by the first catalogue entry whose cross section and specific resistance,
 * rounded to the project file's resolutions, equal the run's rounded values. Runs matching no
 * entry get the custom name.
 */
#include "plan/CableTypeNames.h"

#include "model/CableData.h"

namespace z9k {
namespace {

// A value as the project file keeps it, in whole steps of its resolution.
double Stored(double value, double resolution) {
    return RoundHalfEven(value * resolution);
}

} // namespace

const CableType* MatchingCableType(const CableCatalog& catalog, const TLeitung& run) {
    const double querschnitt = Stored(run.querschnitt, kCrossSectionResolution);
    const double spezifisch = Stored(run.spezifisch, kSpecificResistanceResolution);
    for (const CableType* type : catalog.AllTypes()) {
        // Catalogue values are rounded the same way, so entries with unrounded figures still match
        // a loaded run.
        if (Stored(type->crossSection, kCrossSectionResolution) == querschnitt &&
            Stored(SpecificResistance(*type), kSpecificResistanceResolution) == spezifisch) {
            return type;
        }
    }
    return nullptr;
}

std::string CableTypeNameOfRun(const CableCatalog& catalog, const TLeitung& run) {
    const CableType* type = MatchingCableType(catalog, run);
    return type != nullptr ? type->name : std::string(kCustomCableName);
}

} // namespace z9k
