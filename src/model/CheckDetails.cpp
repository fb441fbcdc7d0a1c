#include "model/CheckDetails.h"

#include "base/Wording.h"

#include <array>
#include <cmath>

namespace z9k {
namespace {

// Decimals of the figures besides the check's own (NumberFormat.h): as the slot labels and
// the cable data dialog show them.
constexpr int kGainDecimals = 1;
constexpr int kPowerDecimals = 1;
constexpr int kLengthDecimals = 2; // length and cross section, as the cable data dialog
constexpr int kResistanceDecimals = 3;

// The verdict of a figure the check has judged (CurrentWithinLimit, VoltageWithinLimit).
Verdict VerdictOf(bool within) {
    return within ? Verdict::WithinLimit : Verdict::OutOfLimit;
}

// A loudspeaker's voltage: a broken path has no voltage to judge.
Verdict VoltageVerdict(bool broken, bool within) {
    return broken ? Verdict::NoPath : VerdictOf(within);
}

bool VerdictsDiffer(const std::optional<Verdict>& a, const std::optional<Verdict>& b) {
    if (a.has_value() != b.has_value()) {
        return true;
    }
    // No path and a red 0 V both break the limit; only within against out differs.
    return a && ((*a == Verdict::WithinLimit) != (*b == Verdict::WithinLimit));
}

std::string Number(const std::optional<double>& value, int decimals, std::string_view sep) {
    return value ? FormatFixed(*value, decimals, sep) : std::string();
}

std::string VerdictCell(const std::optional<Verdict>& verdict) {
    return verdict ? VerdictText(*verdict) : std::string();
}

std::string Yes() {
    return Translate("z9k::CheckDetails", "yes");
}

std::string Mark(bool differs) {
    return differs ? Yes() : std::string();
}

// A share of the load in per cent: whole, or with one decimal where the whole number
// would read 0 although the share is not.
std::string Percent(double share, std::string_view sep) {
    return FormatFixed(share, share < 0.5 ? 1 : 0, sep);
}

} // namespace

CheckDetails DescribeCheck(const Z9KModel& model, const CheckResult& check,
                           const ExactResult& exact) {
    CheckDetails d;
    d.contentType = model.SoundProfil;
    d.levelDb = model.ProfilPegel;
    d.settled = check.settled;
    d.measure = check.measure;
    d.solvable = exact.solvable;
    if (check.settled) {
        d.imaxEight = check.imax;
        d.imaxVerdictEight = VerdictOf(check.imaxOk);
    }
    if (exact.solvable) {
        d.imaxExact = exact.imax;
        d.imaxVerdictExact = VerdictOf(exact.imaxOk);
    }
    d.imaxDiffers = VerdictsDiffer(d.imaxVerdictEight, d.imaxVerdictExact);
    d.anyDiffers = ExactDiffers(check, exact);
    d.headroom = exact.headroom;

    std::array<bool, kCellCount> routed{};
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = model.slot(k);
        const SlotPath path = WalkSlotPath(model, k);
        if (!path.broken) {
            for (const int cell : path.visited()) {
                routed[std::size_t(cell)] = true;
            }
        }
        if (slot.typ <= 0 && slot.Leistung == 0.0) {
            continue;
        }
        SlotDetail s;
        s.index = k;
        s.model = slot.ls_name;
        s.shown = slot.typ > 0;
        s.gainDb = slot.gain;
        s.powerW = slot.Leistung;
        if (s.shown && check.settled) {
            // The label's own verdict: a broken path shows a red 0.0 V, out of limit.
            const SlotResult& eight = check.slots[std::size_t(k)];
            s.uinEight = eight.voltage;
            s.verdictEight = eight.ok ? Verdict::WithinLimit : Verdict::OutOfLimit;
        }
        const ExactSlot& x = exact.slots[std::size_t(k)];
        if (s.shown && exact.solvable) {
            if (x.connected) {
                s.uinExact = x.voltage;
                s.marginExact = VoltageMargin(x.voltage);
            }
            s.verdictExact = VoltageVerdict(!x.connected, x.ok);
        }
        s.differs = s.shown && VerdictsDiffer(s.verdictEight, s.verdictExact);
        d.slots.push_back(std::move(s));
    }

    for (int i = 0; i < kCellCount; ++i) {
        if (!routed[std::size_t(i)]) {
            continue;
        }
        const TLeitung& cell = model.cell(i);
        CableRunDetail c;
        c.row = CellRow(i);
        c.column = CellColumn(i);
        c.kind = cell.typ;
        if (cell.typ == Leitung_Horizontal) {
            c.lengthM = cell.laenge;
            c.crossSectionMm2 = cell.querschnitt;
            c.resistanceOhm = cell.widerstand;
        }
        if (exact.solvable) {
            c.currentExact = exact.cells[std::size_t(i)].current;
            c.dropExact = exact.cells[std::size_t(i)].drop;
        }
        d.cableRuns.push_back(c);
    }
    return d;
}

std::string ContentTypeName(std::int32_t contentType) {
    switch (contentType) {
    case Speech:
        return Translate("z9k::CheckDetails", "Speech");
    case Music:
        return Translate("z9k::CheckDetails", "Music");
    case Sinus:
        return Translate("z9k::CheckDetails", "Sinus (Alarm Signals)");
    default:
        return Substitute(Translate("z9k::CheckDetails", "Unknown (%1)"),
                          {std::to_string(contentType)});
    }
}

std::string HeadroomText(const Headroom& headroom, std::string_view sep) {
    if (!headroom.limitFactor || !headroom.collapseFactor) {
        return Translate("z9k::CheckDetails", "the network draws no power");
    }
    std::string limitText;
    const double limit = *headroom.limitFactor;
    if (std::isinf(limit)) {
        limitText = Translate("z9k::CheckDetails", "no load breaks a limit");
    } else if (limit == 0.0) {
        limitText = Translate("z9k::CheckDetails",
                              "a loudspeaker has no path to the CCU, so no load keeps every limit");
    } else if (limit >= 1.0) {
        limitText = Substitute(
            Translate("z9k::CheckDetails", "the load may grow by %1 % before a limit is broken"),
            {Percent((limit - 1.0) * 100.0, sep)});
    } else {
        limitText = Substitute(
            Translate("z9k::CheckDetails", "the load must shrink by %1 % to keep every limit"),
            {Percent((1.0 - limit) * 100.0, sep)});
    }
    std::string collapseText;
    const double collapse = *headroom.collapseFactor;
    if (std::isinf(collapse)) {
        collapseText = Translate("z9k::CheckDetails", "the line never collapses");
    } else if (collapse < 1.0) {
        // Beyond the collapse the line cannot carry the load at all: say at which share of
        // it the line gives out, to one decimal, so that 99.6 % never reads as 100 %.
        collapseText = Substitute(Translate("z9k::CheckDetails",
                                            "the line cannot carry this load: it collapses at %1 % "
                                            "of it"),
                                  {FormatFixed(collapse * 100.0, 1, sep)});
    } else {
        collapseText = Substitute(
            Translate("z9k::CheckDetails", "the line collapses if the load grows by %1 %"),
            {Percent((collapse - 1.0) * 100.0, sep)});
    }
    // The two halves of the sentence, joined as the language joins them.
    return Substitute(Translate("z9k::CheckDetails", "%1; %2"), {limitText, collapseText});
}

TextTable SummaryTable(const CheckDetails& d, std::string_view sep) {
    TextTable t;
    t.header = {Translate("z9k::CheckDetails", "Figure"),
                Translate("z9k::CheckDetails", "Eight passes"),
                Translate("z9k::CheckDetails", "Exact"), Translate("z9k::CheckDetails", "Differs")};
    t.rows.push_back(
        {Translate("z9k::CheckDetails", "Content type"), ContentTypeName(d.contentType), "", ""});
    t.rows.push_back(
        {Translate("z9k::CheckDetails", "Level (dB)"), FormatFixed(d.levelDb, 1, sep), "", ""});
    t.rows.push_back({Translate("z9k::CheckDetails", "CCU voltage (V)"),
                      FormatFixed(d.ccuVoltage, kVoltageLabelDecimals, sep), "", ""});
    t.rows.push_back({Translate("z9k::CheckDetails", "Settles"),
                      d.settled ? Yes() : Translate("z9k::CheckDetails", "no"),
                      d.solvable ? Yes() : NoOperatingPointText(), Mark(d.settled != d.solvable)});
    t.rows.push_back({Translate("z9k::CheckDetails", "Largest change in the last pass (V)"),
                      FormatFixed(d.measure, kExactDecimals, sep), "", ""});
    t.rows.push_back({Translate("z9k::CheckDetails", "I(max) (A)"),
                      Number(d.imaxEight, kImaxDecimals, sep),
                      Number(d.imaxExact, kExactDecimals, sep), ""});
    t.rows.push_back({Substitute(Translate("z9k::CheckDetails", "I(max) verdict (%1)"),
                                 {CurrentLimitWords(true, sep)}),
                      VerdictCell(d.imaxVerdictEight), VerdictCell(d.imaxVerdictExact),
                      Mark(d.imaxDiffers)});
    return t;
}

TextTable SlotTable(const CheckDetails& d, std::string_view sep) {
    TextTable t;
    t.header = TranslateEach("z9k::CheckDetails",
                             {QT_TRANSLATE_NOOP("z9k::CheckDetails", "Slot"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Speaker"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Gain (dB)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Power (W)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "U(in,min) eight passes (V)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "U(in,min) exact (V)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Margin to %1 (V)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Verdict eight passes"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Verdict exact"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Differs")});
    t.header[6] = Substitute(t.header[6], {MinVoltageText(sep)}); // "Margin to 32.0 V (V)"
    for (const SlotDetail& s : d.slots) {
        t.rows.push_back({std::to_string(s.index + 1), s.model, // slots counted from 1
                          s.shown ? FormatFixed(s.gainDb, kGainDecimals, sep) : std::string(),
                          FormatFixed(s.powerW, kPowerDecimals, sep),
                          Number(s.uinEight, kVoltageLabelDecimals, sep),
                          Number(s.uinExact, kExactDecimals, sep),
                          Number(s.marginExact, kExactDecimals, sep), VerdictCell(s.verdictEight),
                          VerdictCell(s.verdictExact), Mark(s.differs)});
    }
    return t;
}

TextTable CableRunTable(const CheckDetails& d, std::string_view sep) {
    TextTable t;
    t.header = TranslateEach("z9k::CheckDetails",
                             {QT_TRANSLATE_NOOP("z9k::CheckDetails", "Row"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Column"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Kind"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Length (m)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Cross section (mm²)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Resistance (Ω)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Exact current (A)"),
                              QT_TRANSLATE_NOOP("z9k::CheckDetails", "Voltage drop (V)")});
    // Rows and columns counted from 1, as every text for people counts them.
    for (const CableRunDetail& c : d.cableRuns) {
        t.rows.push_back({std::to_string(c.row + 1), std::to_string(c.column + 1),
                          ElementName(c.kind), Number(c.lengthM, kLengthDecimals, sep),
                          Number(c.crossSectionMm2, kLengthDecimals, sep),
                          Number(c.resistanceOhm, kResistanceDecimals, sep),
                          Number(c.currentExact, kExactDecimals, sep),
                          Number(c.dropExact, kExactDecimals, sep)});
    }
    return t;
}

std::string TabSeparated(const TextTable& table) {
    std::string out;
    const auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t n = 0; n < cells.size(); ++n) {
            if (n > 0) {
                out += '\t';
            }
            for (const char c : cells[n]) {
                out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
            }
        }
        out += '\n';
    };
    line(table.header);
    for (const auto& row : table.rows) {
        line(row);
    }
    return out;
}

} // namespace z9k
