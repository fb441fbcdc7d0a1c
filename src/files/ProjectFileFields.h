// Z9K System Check - what the project file's reader and writer share: the scaled
// fields, their factors and the record members they hold, the 32-bit range of every
// number text, message helpers.
#pragma once

#include "base/Errors.h"
#include "model/CableData.h"
#include "model/Conditions.h"
#include "model/Definitionen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace z9k::projectfile {

inline constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// One scaled field: element name, what it is called in messages, unit, factor. The file
// holds the value times the factor as an integer.
struct ScaledField {
    const char* element;
    const char* what;
    const char* unit;
    double factor;
};

inline constexpr ScaledField kLaenge{"laenge", QT_TRANSLATE_NOOP("z9k::ProjectFile", "length"), "m",
                                     1000.0};
inline constexpr ScaledField kQuerschnitt{"querschnitt",
                                          QT_TRANSLATE_NOOP("z9k::ProjectFile", "cross section"),
                                          "mm\u00b2", kCrossSectionResolution};
inline constexpr ScaledField kSpezifisch{
    "spezifisch", QT_TRANSLATE_NOOP("z9k::ProjectFile", "specific resistance"),
    "\u03a9\u00b7mm\u00b2/m", kSpecificResistanceResolution};
inline constexpr ScaledField kGain{"gain", QT_TRANSLATE_NOOP("z9k::ProjectFile", "gain"), "dB",
                                   100.0};
inline constexpr ScaledField kLeistungPA{
    "leistung_PA", QT_TRANSLATE_NOOP("z9k::ProjectFile", "amplifier power"), "W", 1000.0};
inline constexpr ScaledField kLeitsungDSP{
    "leitsung_DSP", QT_TRANSLATE_NOOP("z9k::ProjectFile", "signal processing power"), "W", 1000.0};
inline constexpr ScaledField kWirkungsgrad{
    "wirkungsgrad", QT_TRANSLATE_NOOP("z9k::ProjectFile", "efficiency"), "", 1000.0};

// The worst-case conditions, in "PARAMETER" after "soundprofile", each only when it is
// not its default: 0.01 V of supply, 0.1 K of temperature.
inline constexpr ScaledField kCcuSpannungMin{
    "ccu_spannung_min", QT_TRANSLATE_NOOP("z9k::ProjectFile", "lowest CCU output voltage"), "V",
    100.0};
inline constexpr ScaledField kLeitertemperatur{
    "leitertemperatur", QT_TRANSLATE_NOOP("z9k::ProjectFile", "conductor temperature"), "\u00b0C",
    10.0};

// The integer the file holds for a value of the field, before its range is checked.
inline double ScaledInteger(const ScaledField& field, double value) {
    return RoundHalfEven(value * field.factor);
}

// The attribute that carries a scaled field's value in full where the integer alone would
// not give it back: `<spezifisch exakt="0.018525">185</spezifisch>`. The element's text
// stays the integer of the original layout, so a reader that does not know the attribute
// reads the file as before; ours takes the attribute when it rounds to that integer.
// The cells' and slots' fields carry it; the conditions are kept at the file's resolution
// (the conditions dialog rounds them so) and never need it.
inline constexpr const char* kExactAttribute = "exakt";

// Whether the integer of the field gives the value back unchanged when read: then the
// file needs no attribute for it.
inline bool IntegerKeepsValue(const ScaledField& field, double value) {
    return ScaledInteger(field, value) / field.factor == value;
}

// A scaled field and the member of the record it holds.
template <class Record> struct RecordField {
    const ScaledField& field;
    double Record::*member;
};

// The scaled fields of an entry in the order of the file. A cable entry holds "index",
// "typ" and these; a speaker entry "index", "typ", these and "ls_name".
inline constexpr std::array<RecordField<TLeitung>, 3> kCableFields{{
    {kLaenge, &TLeitung::laenge},
    {kQuerschnitt, &TLeitung::querschnitt},
    {kSpezifisch, &TLeitung::spezifisch},
}};
inline constexpr std::array<RecordField<TKR_XX>, 4> kSpeakerFields{{
    {kGain, &TKR_XX::gain},
    {kLeistungPA, &TKR_XX::leistung_PA},
    {kLeitsungDSP, &TKR_XX::leitsung_DSP},
    {kWirkungsgrad, &TKR_XX::wirkungsgrad},
}};

// The conditions' fields in the order of the file.
inline constexpr std::array<RecordField<Conditions>, 2> kConditionFields{{
    {kCcuSpannungMin, &Conditions::supplyVoltage},
    {kLeitertemperatur, &Conditions::temperature},
}};

} // namespace z9k::projectfile
