#include "model/CheckDetails.h"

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
    return verdict ? std::string(VerdictText(*verdict)) : std::string();
}

std::string Mark(bool differs) {
    return differs ? "yes" : "";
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
        return "Speech";
    case Music:
        return "Music";
    case Sinus:
        return "Sinus (Alarm Signals)";
    default:
        return "Unknown (" + std::to_string(contentType) + ")";
    }
}

std::string HeadroomText(const Headroom& headroom, std::string_view sep) {
    if (!headroom.limitFactor || !headroom.collapseFactor) {
        return "the network draws no power";
    }
    std::string text;
    const double limit = *headroom.limitFactor;
    if (std::isinf(limit)) {
        text = "no load breaks a limit";
    } else if (limit == 0.0) {
        text = "a loudspeaker has no path to the CCU, so no load keeps every limit";
    } else if (limit >= 1.0) {
        text = "the load may grow by " + Percent((limit - 1.0) * 100.0, sep) +
               " % before a limit is broken";
    } else {
        text = "the load must shrink by " + Percent((1.0 - limit) * 100.0, sep) +
               " % to keep every limit";
    }
    const double collapse = *headroom.collapseFactor;
    if (std::isinf(collapse)) {
        text += "; the line never collapses";
    } else {
        // Beyond the collapse the line cannot carry the load at all: say at which share of
        // it the line gives out, to one decimal, so that 99.6 % never reads as 100 %.
        if (collapse < 1.0) {
            text += "; the line cannot carry this load: it collapses at " +
                    FormatFixed(collapse * 100.0, 1, sep) + " % of it";
        } else {
            text += "; the line collapses if the load grows by " +
                    Percent((collapse - 1.0) * 100.0, sep) + " %";
        }
    }
    return text;
}

TextTable SummaryTable(const CheckDetails& d, std::string_view sep) {
    TextTable t;
    t.header = {"Figure", "Eight passes", "Exact", "Differs"};
    t.rows.push_back({"Content type", ContentTypeName(d.contentType), "", ""});
    t.rows.push_back({"Level (dB)", FormatFixed(d.levelDb, 1, sep), "", ""});
    t.rows.push_back(
        {"CCU voltage (V)", FormatFixed(d.ccuVoltage, kVoltageLabelDecimals, sep), "", ""});
    t.rows.push_back({"Settles", d.settled ? "yes" : "no",
                      d.solvable ? "yes" : std::string(kNoOperatingPointText),
                      Mark(d.settled != d.solvable)});
    t.rows.push_back({"Largest change in the last pass (V)",
                      FormatFixed(d.measure, kExactDecimals, sep), "", ""});
    t.rows.push_back({"I(max) (A)", Number(d.imaxEight, kImaxDecimals, sep),
                      Number(d.imaxExact, kExactDecimals, sep), ""});
    t.rows.push_back({"I(max) verdict (" + CurrentLimitWords(true, sep) + ")",
                      VerdictCell(d.imaxVerdictEight), VerdictCell(d.imaxVerdictExact),
                      Mark(d.imaxDiffers)});
    return t;
}

TextTable SlotTable(const CheckDetails& d, std::string_view sep) {
    TextTable t;
    const std::string minVoltage = MinVoltageText(sep);
    t.header = {"Slot",
                "Speaker",
                "Gain (dB)",
                "Power (W)",
                "U(in,min) eight passes (V)",
                "U(in,min) exact (V)",
                "Margin to " + minVoltage + " (V)",
                "Verdict eight passes",
                "Verdict exact",
                "Differs"};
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
    t.header = {"Row",
                "Column",
                "Kind",
                "Length (m)",
                "Cross section (mm\u00b2)",
                "Resistance (\u03a9)",
                "Exact current (A)",
                "Voltage drop (V)"};
    // Rows and columns counted from 1, as every text for people counts them.
    for (const CableRunDetail& c : d.cableRuns) {
        t.rows.push_back({std::to_string(c.row + 1), std::to_string(c.column + 1),
                          std::string(ElementName(c.kind)), Number(c.lengthM, kLengthDecimals, sep),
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
