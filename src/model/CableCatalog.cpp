/*
 * Builds the built-in cable families from the IEC 60228 and NEC tables, converting the AWG
 * resistances to ohm per km at 20 °C. It also checks user cable types and looks types up by family
 * id or by name. The built-in list is made once and copied into every CableCatalog, which may
 * append one family of user types. Lookups walk the families in order and return pointers into the
 * catalog's own vector, valid while that catalog is alive and unchanged.
 */
#include "model/CableCatalog.h"
#include "model/CableData.h"
#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

namespace z9k {
namespace {

CableType Entry(std::string name, double crossSection, double ohmPerKm) {
    return CableType{std::move(name), crossSection, ohmPerKm};
}

// "IEC 60228 class 2, 1.5 mm²"
std::string IecName(int conductorClass, double crossSection) {
    return "IEC 60228 class " + std::to_string(conductorClass) + ", " + ShortestText(crossSection) +
           " mm\u00b2";
}

// Families come out in a fixed order: IEC class 2, IEC class 5, AWG. Each IEC row yields one type
// in each class with the same cross section.
std::vector<CableFamily> MakeBuiltInFamilies() {
    struct Row {
        double crossSection; // mm^2
        double class2;       // ohm / km at 20 °C, plain annealed copper
        double class5;
    };
    // IEC 60228:2004, Table 2 (class 2, stranded) and Table 3 (class 5, flexible): the
    // largest resistance of a plain (not metal-coated) annealed copper conductor at 20 °C.
    static constexpr Row kIec60228[] = {
        {0.5, 36.0, 39.0}, {0.75, 24.5, 26.0}, {1.0, 18.1, 19.5},
        {1.5, 12.1, 13.3}, {2.5, 7.41, 7.98},  {4.0, 4.61, 4.95},
        {6.0, 3.08, 3.30}, {10.0, 1.83, 1.91}, {16.0, 1.15, 1.21},
    };
    // NFPA 70 (NEC), Chapter 9, Table 8: stranded uncoated copper, DC resistance at 75 °C
    // in ohm per 1000 ft, with the conductor's area in mm^2.
    struct AwgRow {
        int gauge;
        double crossSection; // mm^2
        double ohmPerKft75;
    };
    static constexpr AwgRow kNecTable8[] = {
        {18, 0.823, 7.95}, {16, 1.31, 4.99}, {14, 2.08, 3.14}, {12, 3.31, 1.98}, {10, 5.26, 1.24},
    };

    CableFamily class2{std::string(kIecClass2FamilyId), "IEC 60228 class 2 (stranded copper)", {}};
    CableFamily class5{std::string(kIecClass5FamilyId), "IEC 60228 class 5 (flexible copper)", {}};
    for (const Row& row : kIec60228) {
        class2.types.push_back(Entry(IecName(2, row.crossSection), row.crossSection, row.class2));
        class5.types.push_back(Entry(IecName(5, row.crossSection), row.crossSection, row.class5));
    }
    CableFamily awg{std::string(kAwgFamilyId), "AWG stranded copper (NEC Chapter 9, Table 8)", {}};
    for (const AwgRow& row : kNecTable8) {
        // Table 8 gives ohm per 1000 ft at 75 °C, so each AWG value is converted before it enters
        // the catalogue.
        awg.types.push_back(Entry("AWG " + std::to_string(row.gauge), row.crossSection,
                                  OhmPerKmAt20FromOhmPerKftAt75(row.ohmPerKft75)));
    }
    std::vector<CableFamily> families;
    families.push_back(std::move(class2));
    families.push_back(std::move(class5));
    families.push_back(std::move(awg));
    return families;
}

} // namespace

double OhmPerKmAt20FromOhmPerKftAt75(double ohmPerKft75) {
    constexpr double kAlpha75 = 0.00323;           // per K, referred to 75 °C
    constexpr double kFeetPerKm = 1000.0 / 0.3048; // 1 ft = 0.3048 m exactly
    // Worked example, AWG 14: 3.14 / (1 + 0.00323 × 55) = 3.14 / 1.17765 ≈ 2.666 Ω/kft at 20 °C,
    // times 3280.84 ft/km / 1000 ≈ 8.75 Ω/km.
    const double ohmPerKft20 = ohmPerKft75 / (1.0 + kAlpha75 * (75.0 - 20.0));
    return ohmPerKft20 * kFeetPerKm / 1000.0;
}

// For 10 m of 1.5 mm² that is 2 × 10 × 1.5 = 30 cm³ of copper before the density is applied.
double CopperKg(double lengthMetres, double crossSection) {
    // 1 m x 1 mm^2 is 1 cm^3; two conductors; g to kg.
    return 2.0 * lengthMetres * crossSection * kCopperDensity / 1000.0;
}

double SpecificResistance(const CableType& type) {
    // Ω/km × mm² / 1000 gives Ω·mm²/m: 12.1 Ω/km at 1.5 mm² is 0.01815 Ω·mm²/m.
    return type.ohmPerKm * type.crossSection / 1000.0;
}

void ApplyCableType(TLeitung& run, const CableType& type) {
    run.querschnitt = type.crossSection;
    run.spezifisch = SpecificResistance(type);
}

const std::vector<CableFamily>& BuiltInCableFamilies() {
    // A function-local static, built on the first call; references and pointers into it stay valid
    // for the rest of the program.
    static const std::vector<CableFamily> families = MakeBuiltInFamilies();
    return families;
}

std::optional<std::string> CableTypeProblem(const CableType& type) {
    // The checks run in a fixed order, and only the first failure is reported.
    const std::string& name = type.name;
    bool blank = true;
    std::size_t characters = 0;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are refused; bytes from 0x80 up pass, so UTF-8 names are
        // allowed.
        if (u < 0x20 || u == 0x7F) {
            return Translate("z9k::CableTypes", "the name holds a control character");
        }
        // Stays true only while every byte is a space, so an empty name also counts as blank.
        blank = blank && c == ' ';
        // Every byte but a UTF-8 continuation byte starts a character.
        characters += (u & 0xC0) != 0x80 ? 1 : 0;
    }
    if (blank) {
        return Translate("z9k::CableTypes", "the name is empty or blank");
    }
    // The length is counted in characters, not bytes: "2.5 mm²" is 8 bytes but 7 characters, since
    // the second byte of ² is a continuation byte.
    if (characters > kMaximumCableNameLength) {
        return Substitute(Translate("z9k::CableTypes", "the name is longer than %1 characters"),
                          {std::to_string(kMaximumCableNameLength)});
    }
    if (name == kCustomCableName) {
        return Substitute(
            Translate("z9k::CableTypes", "the name \"%1\" stands for a run of no catalogue type"),
            {kCustomCableName});
    }
    const std::string area = ShortestText(type.crossSection) + " mm\u00b2";
    // Written as !(x > 0) so that NaN fails too, while isfinite rejects infinities. The text is
    // built before the test, so the message shows the rejected value.
    if (!std::isfinite(type.crossSection) || !(type.crossSection > 0.0)) {
        return Substitute(Translate("z9k::CableTypes", "cross section %1 is not a number above 0"),
                          {area});
    }
    if (type.crossSection < kMinimumCrossSection || type.crossSection > kMaximumCrossSection) {
        return Substitute(
            Translate("z9k::CableTypes", "cross section %1 lies outside %2 to %3 mm²"),
            {area, ShortestText(kMinimumCrossSection), ShortestText(kMaximumCrossSection)});
    }
    const std::string resistance = ShortestText(type.ohmPerKm) + " \u03a9/km";
    if (!std::isfinite(type.ohmPerKm) || !(type.ohmPerKm > 0.0)) {
        return Substitute(Translate("z9k::CableTypes", "resistance %1 is not a number above 0"),
                          {resistance});
    }
    const double specific = SpecificResistance(type);
    // The negated range test also refuses a NaN result. A resistance given per metre instead of
    // per km is 1000 times too small, and so is its specific resistance.
    if (!(specific >= kMinimumSpecificResistance && specific <= kMaximumSpecificResistance)) {
        return Substitute(
            Translate("z9k::CableTypes",
                      "resistance %1 at %2 is a specific resistance of %3 Ω·mm²/m, outside the %4 "
                      "to %5 Ω·mm²/m of metal conductors (is the resistance given per km?)"),
            {resistance, area, ShortestText(specific), ShortestText(kMinimumSpecificResistance),
             ShortestText(kMaximumSpecificResistance)});
    }
    return std::nullopt;
}

// Copies the shared built-in list, so a user family appended to this catalog leaves that list
// untouched.
CableCatalog::CableCatalog() : m_families(BuiltInCableFamilies()) {}

CableCatalog::CableCatalog(std::vector<CableType> userTypes) : CableCatalog() {
    // An empty list adds no family, so Family with the user family id then returns null.
    if (!userTypes.empty()) {
        m_families.push_back(
            CableFamily{std::string(kUserFamilyId), "Own cable types", std::move(userTypes)});
    }
}

const CableFamily* CableCatalog::Family(std::string_view id) const {
    for (const CableFamily& family : m_families) {
        if (family.id == id) {
            return &family;
        }
    }
    return nullptr;
}

// Searches the families in order and returns the first match, so a built-in type shadows a user
// type of the same name.
const CableType* CableCatalog::Find(std::string_view name) const {
    for (const CableFamily& family : m_families) {
        for (const CableType& type : family.types) {
            if (type.name == name) {
                return &type;
            }
        }
    }
    return nullptr;
}

std::vector<const CableType*> CableCatalog::AllTypes() const {
    std::vector<const CableType*> all;
    for (const CableFamily& family : m_families) {
        for (const CableType& type : family.types) {
            all.push_back(&type);
        }
    }
    return all;
}

} // namespace z9k
