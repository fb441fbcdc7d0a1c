// Z9K System Check - the cable catalogue: standard cables whose resistance a standard
// sets, and the user's own cable types. Choosing one for a run writes its cross section
// and the matching specific resistance, so everything that reads a run stays as it is.
#pragma once

#include "model/Definitionen.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// One cable type: a name, the nominal cross section of one conductor and the largest DC
// resistance of one conductor per km at 20 °C.
struct CableType {
    std::string name;
    double crossSection = 0.0; // mm^2
    double ohmPerKm = 0.0;     // ohm / km at 20 °C, one conductor

    friend bool operator==(const CableType&, const CableType&) = default;
};

// A family of cable types with a stable id for the command line.
struct CableFamily {
    std::string id;   // "iec-class2", "iec-class5", "awg", "user"
    std::string name; // shown in menus
    std::vector<CableType> types;

    friend bool operator==(const CableFamily&, const CableFamily&) = default;
};

inline constexpr std::string_view kIecClass2FamilyId = "iec-class2";
inline constexpr std::string_view kIecClass5FamilyId = "iec-class5";
inline constexpr std::string_view kAwgFamilyId = "awg";
inline constexpr std::string_view kUserFamilyId = "user";

// What a run whose line data match no catalogue entry is called.
inline constexpr std::string_view kCustomCableName = "custom";

// The resistance per km at 20 °C of a conductor given in ohm per 1000 ft at 75 °C, with
// the temperature coefficient of the American wire table, 0.00323 per K referred to
// 75 °C: R20 = R75 / (1 + 0.00323 * (75 - 20)), and 1 km = 1000 / 0.3048 ft.
double OhmPerKmAt20FromOhmPerKftAt75(double ohmPerKft75);

// Copper's density, g/cm^3: one metre of one square millimetre weighs 8.96 g.
inline constexpr double kCopperDensity = 8.96;

// The copper of both conductors of a run, kg: 2 * length m * cross section mm^2 * 8.96e-3.
double CopperKg(double lengthMetres, double crossSection);

// The specific resistance (ohm * mm^2 / m) that gives a run of this type its resistance:
// ohmPerKm * crossSection / 1000.
double SpecificResistance(const CableType& type);

// Chooses the type for a run: querschnitt becomes the nominal cross section and
// spezifisch the type's specific resistance. Kind, length and the computed fields stay.
void ApplyCableType(TLeitung& run, const CableType& type);

// The built-in families in the order menus show them: IEC 60228 class 2, class 5, AWG.
const std::vector<CableFamily>& BuiltInCableFamilies();

// Bounds of a cable type. A cross section below the cable data dialog's smallest is
// refused like there. The specific resistance bounds hold every metal conductor at
// 20 °C, from silver (0.016) to resistance alloys (about 1.5); outside them a value
// is a slip of the unit (ohm per m entered as ohm per km, say).
inline constexpr double kMaximumCrossSection = 1000.0;      // mm^2
inline constexpr double kMinimumSpecificResistance = 0.01;  // ohm * mm^2 / m
inline constexpr double kMaximumSpecificResistance = 2.0;   // ohm * mm^2 / m
inline constexpr std::size_t kMaximumCableNameLength = 100; // bytes of UTF-8

// Why a cable type cannot be used, or nothing when it can: an empty or blank name, one
// with control characters or too long; a cross section or resistance that is not a
// finite number above 0 or lies outside the bounds above. The text names the field and
// its value ("cross section -1.5 mm² is not above 0").
std::optional<std::string> CableTypeProblem(const CableType& type);

// The built-in families and the user's own types. The user's family comes last and is
// present only when it has types.
class CableCatalog {
public:
    // Only the built-in families.
    CableCatalog();
    // The built-in families and `userTypes` as the family "user". The caller has
    // checked the types (CableTypeProblem, unique names): the user's catalogue file does.
    explicit CableCatalog(std::vector<CableType> userTypes);

    const std::vector<CableFamily>& Families() const { return m_families; }
    // The family with this id, or nullptr.
    const CableFamily* Family(std::string_view id) const;
    // The type with this name in any family, or nullptr.
    const CableType* Find(std::string_view name) const;
    // Every type in catalogue order: the families in order, each family's types in order.
    std::vector<const CableType*> AllTypes() const;

private:
    std::vector<CableFamily> m_families;
};

} // namespace z9k
