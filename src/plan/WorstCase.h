// Z9K System Check - the verdict of the exact operating point under the project's
// worst-case conditions in one line, as the main window's status bar says it after every
// change: which limit is broken and where, or the load reserve that is left.
#pragma once

#include "model/Conditions.h"
#include "model/Network.h"
#include "plan/CableSchedule.h"

#include <string>
#include <string_view>

namespace z9k {

struct WorstCaseVerdict {
    Conditions conditions;
    bool within = false; // every limit is kept under the conditions
    // "Worst case (36.0 V, 60 °C): out of limits: U(in,min) 27.08 V at slot 3", or "Worst
    // case (40.0 V, 20 °C): within limits, reserve 22 %"; in the user's language.
    std::string text;
};

// Judges `model` under model.WorstCase. The broken limit named is I(max) when it is above
// 4.0 A, else the lowest U(in,min) below 32.0 V, else a loudspeaker whose path does not
// reach the CCU. The reserve is the exact limit factor less 1 in whole per cent (rounded
// down, so that it is never more than the network has). Never throws: conditions that
// cannot be used or a network the check refuses are said in the text.
WorstCaseVerdict JudgeWorstCase(const Z9KModel& model, std::string_view decimalSeparator = ".");

// The same verdict from a schedule of the model under model.WorstCase (BuildCableSchedule),
// whose exact figures are worked out already: from them, or from its problem where it has
// none. Nothing is solved again.
WorstCaseVerdict JudgeWorstCase(const CableSchedule& schedule,
                                std::string_view decimalSeparator = ".");

} // namespace z9k
