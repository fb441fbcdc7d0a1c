/*
 * Turns a model, the eight passes' CheckResult and the ExactResult of the same network into
 * CheckDetails, then renders that into the summary, slot and cable-run tables and the headroom
 * sentence. Each figure's two verdicts are paired (ImaxVerdicts, SlotVerdicts); each half is
 * present only when its check settled or has an operating point. Both ExactDiffers and
 * DescribeCheck compare them through VerdictsDiffer, so every "differs" follows one rule. The slot
 * paths must belong to the same model, because they decide which cells are listed. The table
 * builders read only CheckDetails and format figures with the given decimal separator.
 */
#include "model/CheckDetails.h"

#include "base/Wording.h"

#include <array>
#include <cmath>

namespace z9k {
namespace {

// Decimals of the figures besides the check's own and the planning's (NumberFormat.h): as
// the slot labels show them.
constexpr int kGainDecimals = 1;
constexpr int kPowerDecimals = 1;

// The verdict of a figure the check has judged (CurrentWithinLimit, VoltageWithinLimit).
Verdict VerdictOf(bool within) {
    return within ? Verdict::WithinLimit : Verdict::OutOfLimit;
}

// A loudspeaker's voltage: a broken path has no voltage to judge.
Verdict VoltageVerdict(bool broken, bool within) {
    return broken ? Verdict::NoPath : VerdictOf(within);
}

// The two verdicts of one figure: the eight passes' where they settle, the exact one where
// there is an operating point.
struct VerdictPair {
    std::optional<Verdict> eight;
    std::optional<Verdict> exact;
};

// A half stays nullopt when its check has no result, and VerdictsDiffer counts that against a
// present verdict, so a settling and a non-settling check always differ.
VerdictPair ImaxVerdicts(const CheckResult& check, const ExactResult& exact) {
    VerdictPair v;
    if (check.settled) {
        v.eight = VerdictOf(check.imaxOk);
    }
    if (exact.solvable) {
        v.exact = VerdictOf(exact.imaxOk);
    }
    return v;
}

// Of a slot with a speaker: the label's own verdict (a broken path shows a red 0.0 V, out
// of limit), and the exact one, which names a broken path.
VerdictPair SlotVerdicts(const CheckResult& check, const ExactResult& exact, int slot) {
    VerdictPair v;
    if (check.settled) {
        v.eight = VerdictOf(check.slots[std::size_t(slot)].ok);
    }
    if (exact.solvable) {
        // The exact verdict goes through VoltageVerdict, so a disconnected slot reads NoPath. The
        // eight passes' verdict uses only the slot's ok flag.
        const ExactSlot& x = exact.slots[std::size_t(slot)];
        v.exact = VoltageVerdict(!x.connected, x.ok);
    }
    return v;
}

TextCell VerdictCell(const std::optional<Verdict>& verdict) {
    return TextCell::Judged(verdict, verdict ? VerdictText(*verdict) : std::string());
}

std::string Yes() {
    return Translate("z9k::CheckDetails", "yes");
}

TextCell Mark(bool differs) {
    // The Differs column shows "yes" or stays empty; it never shows a "no".
    return TextCell::Mark(differs ? Yes() : std::string());
}

// A share of the load in per cent: whole, or with one decimal where the whole number
// would read 0 although the share is not.
std::string Percent(double share, std::string_view sep) {
    // For example, a share of 0.3 keeps one decimal so it does not read 0, while 23.4 is formatted
    // with no decimals.
    return FormatFixed(share, share < 0.5 ? 1 : 0, sep);
}

} // namespace

// Two absent verdicts do not differ. WithinLimit against NoPath differs; NoPath against OutOfLimit
// does not.
bool VerdictsDiffer(const std::optional<Verdict>& a, const std::optional<Verdict>& b) {
    if (a.has_value() != b.has_value()) {
        return true;
    }
    // No path and a red 0 V both break the limit; only within against out differs.
    return a && ((*a == Verdict::WithinLimit) != (*b == Verdict::WithinLimit));
}

// Returns at the first differing figure. Only slots the check marks shown are compared, so a slot
// that draws power without a speaker never counts.
bool ExactDiffers(const CheckResult& check, const ExactResult& exact) {
    const VerdictPair imax = ImaxVerdicts(check, exact);
    if (VerdictsDiffer(imax.eight, imax.exact)) {
        return true;
    }
    for (int k = 0; k < kSlotCount; ++k) {
        if (check.slots[std::size_t(k)].shown) {
            const VerdictPair v = SlotVerdicts(check, exact, k);
            if (VerdictsDiffer(v.eight, v.exact)) {
                return true;
            }
        }
    }
    return false;
}

CheckDetails DescribeCheck(const Z9KModel& model, const CheckResult& check,
                           const ExactResult& exact) {
    // Walks the slot paths here; a caller that already holds them passes them to the other
    // overload instead.
    return DescribeCheck(model, check, exact, WalkSlotPaths(model));
}

CheckDetails DescribeCheck(const Z9KModel& model, const CheckResult& check,
                           const ExactResult& exact, const SlotPaths& paths) {
    CheckDetails d;
    d.contentType = model.SoundProfil;
    d.levelDb = model.ProfilPegel;
    d.settled = check.settled;
    d.measure = check.measure;
    d.solvable = exact.solvable;
    // Absent figures stay nullopt rather than 0, so the tables can leave their cells empty.
    if (check.settled) {
        d.imaxEight = check.imax;
    }
    if (exact.solvable) {
        d.imaxExact = exact.imax;
    }
    const VerdictPair imax = ImaxVerdicts(check, exact);
    d.imaxVerdictEight = imax.eight;
    d.imaxVerdictExact = imax.exact;
    d.imaxDiffers = VerdictsDiffer(imax.eight, imax.exact);
    d.anyDiffers = d.imaxDiffers;
    // Copied as the exact check left it; it is empty when that check did not fill it.
    d.headroom = exact.headroom;

    // Marks each cell that an unbroken slot path visits. A cell shared by several paths is marked
    // once, so it appears once in cableRuns, in index order, because the cell loop below runs by
    // index.
    std::array<bool, kCellCount> routed{};
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = model.slot(k);
        const SlotPath& path = paths[std::size_t(k)];
        // A broken path contributes none of its cells, even the ones it reached before the break.
        if (!path.broken) {
            for (const int cell : path.visited()) {
                routed[std::size_t(cell)] = true;
            }
        }
        // The path is marked before this test, so an unbroken path still routes its cells even
        // when its slot is skipped. A slot is skipped only with no speaker (typ <= 0) and exactly
        // 0 W; a slot that draws power without a speaker is listed with shown false.
        if (slot.typ <= 0 && slot.Leistung == 0.0) {
            continue;
        }
        SlotDetail s;
        s.index = k;
        s.model = slot.ls_name;
        s.shown = slot.typ > 0;
        s.gainDb = slot.gain;
        s.powerW = slot.Leistung;
        if (s.shown) {
            const VerdictPair v = SlotVerdicts(check, exact, k);
            s.verdictEight = v.eight;
            s.verdictExact = v.exact;
            s.differs = VerdictsDiffer(v.eight, v.exact);
            d.anyDiffers = d.anyDiffers || s.differs;
        }
        // Taken only when the slot is shown and the passes settled; a broken path keeps the 0 V
        // its label shows.
        if (s.shown && check.settled) {
            s.uinEight = check.slots[std::size_t(k)].voltage;
        }
        const ExactSlot& x = exact.slots[std::size_t(k)];
        // The exact voltage and its margin need a connected slot as well. A broken path leaves
        // both absent, while its verdict still reads NoPath.
        if (s.shown && exact.solvable && x.connected) {
            s.uinExact = x.voltage;
            s.marginExact = VoltageMargin(x.voltage);
        }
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
        // Only straight horizontal lines get length, cross section and resistance; every other
        // kind leaves them absent.
        if (cell.typ == Leitung_Horizontal) {
            c.lengthM = cell.laenge;
            c.crossSectionMm2 = cell.querschnitt;
            c.resistanceOhm = cell.widerstand;
        }
        // The exact current and drop are recorded for every routed cell, connectors included,
        // whenever there is an operating point.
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
    // With either factor absent, the whole text is this single phrase, with no second half.
    if (!headroom.limitFactor || !headroom.collapseFactor) {
        return Translate("z9k::CheckDetails", "the network draws no power");
    }
    std::string limitText;
    const double limit = *headroom.limitFactor;
    // Example: a factor of 1.23 reads "grow by 23 %", 0.69 reads "shrink by 31 %". A factor of 0
    // comes from a slot without a path.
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
    // Example: a factor of 1.61 reads "grows by 61 %", while 0.996 reads "collapses at 99.6 % of
    // it". Exactly 1.0 takes the last branch and reads 0 %.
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
    // Rows that have one value for both checks leave the Exact cell empty and never mark a
    // difference.
    t.rows.push_back({Translate("z9k::CheckDetails", "Content type"),
                      ContentTypeName(d.contentType), "", Mark(false)});
    t.rows.push_back({Translate("z9k::CheckDetails", "Level (dB)"),
                      TextCell::Figure(d.levelDb, 1, sep), "", Mark(false)});
    t.rows.push_back({Translate("z9k::CheckDetails", "CCU voltage (V)"),
                      TextCell::Figure(d.ccuVoltage, kVoltageLabelDecimals, sep), "", Mark(false)});
    // Without an operating point, the Exact cell carries NoOperatingPointText as a judged cell.
    // Differs is marked when exactly one of the two has a result.
    t.rows.push_back(
        {Translate("z9k::CheckDetails", "Settles"),
         d.settled ? Yes() : Translate("z9k::CheckDetails", "no"),
         d.solvable ? TextCell(Yes()) : TextCell::Judged(std::nullopt, NoOperatingPointText()),
         Mark(d.settled != d.solvable)});
    t.rows.push_back({Translate("z9k::CheckDetails", "Largest change in the last pass (V)"),
                      TextCell::Figure(d.measure, kExactDecimals, sep), "", Mark(false)});
    // The two I(max) figures use different decimals. This row never marks a difference; the
    // verdict row below carries it.
    t.rows.push_back({Translate("z9k::CheckDetails", "I(max) (A)"),
                      TextCell::Figure(d.imaxEight, kImaxDecimals, sep),
                      TextCell::Figure(d.imaxExact, kExactDecimals, sep), Mark(false)});
    // The label names the current limit through CurrentLimitWords, with the same separator as the
    // figures.
    t.rows.push_back({Substitute(Translate("z9k::CheckDetails", "I(max) verdict (%1)"),
                                 {CurrentLimitWords(true, sep)}),
                      VerdictCell(d.imaxVerdictEight), VerdictCell(d.imaxVerdictExact),
                      Mark(d.imaxDiffers)});
    return t;
}

TextTable SlotTable(const CheckDetails& d, std::string_view sep) {
    TextTable t;
    // QT_TRANSLATE_NOOP only marks the texts for extraction; TranslateEach translates them in the
    // z9k::CheckDetails context.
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
    // Index 6 is the "Margin to %1 (V)" entry of the list above, so reordering the header list
    // moves this substitution onto the wrong column.
    t.header[6] = Substitute(t.header[6], {MinVoltageText(sep)}); // "Margin to 32.0 V (V)"
    for (const SlotDetail& s : d.slots) {
        t.rows.push_back(
            {TextCell::Number(std::to_string(s.index + 1)), // counted from 1
             s.model,
             s.shown ? TextCell::Figure(s.gainDb, kGainDecimals, sep) : TextCell::Number({}),
             TextCell::Figure(s.powerW, kPowerDecimals, sep),
             TextCell::Figure(s.uinEight, kVoltageLabelDecimals, sep),
             TextCell::Figure(s.uinExact, kExactDecimals, sep),
             TextCell::Figure(s.marginExact, kExactDecimals, sep), VerdictCell(s.verdictEight),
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
        t.rows.push_back({TextCell::Number(std::to_string(c.row + 1)),
                          TextCell::Number(std::to_string(c.column + 1)), ElementName(c.kind),
                          TextCell::Figure(c.lengthM, kLengthDecimals, sep),
                          TextCell::Figure(c.crossSectionMm2, kCrossSectionDecimals, sep),
                          TextCell::Figure(c.resistanceOhm, kResistanceDecimals, sep),
                          TextCell::Figure(c.currentExact, kExactDecimals, sep),
                          TextCell::Figure(c.dropExact, kExactDecimals, sep)});
    }
    return t;
}

} // namespace z9k
