// z9k-check - pieces of the JSON output.
#pragma once

#include <string>
#include <string_view>

namespace z9k {

// A JSON string literal, quotes included. Quotes, backslashes and control characters are
// escaped; a byte sequence that is not valid UTF-8 becomes U+FFFD, one for each maximal
// invalid part, so that the output is valid JSON whatever the bytes.
std::string JsonString(std::string_view bytes);

// A number with all the digits a double holds ("%.17g"); null for not-a-number and the
// infinities, which JSON cannot express.
std::string JsonNumber(double value);

} // namespace z9k
