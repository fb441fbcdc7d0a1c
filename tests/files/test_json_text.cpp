/*
 * Checks JsonString and JsonNumber by parsing what they write with the strict JsonReader. Any byte
 * string must become exactly one valid JSON string that decodes to the input, with each invalid
 * UTF-8 part replaced. Finite doubles must come back equal, while NaN and infinities are written
 * as null.
 */
#include "JsonText.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace z9k {
namespace {

// Whatever the bytes, the result is one valid JSON string; valid UTF-8 passes unchanged,
// each maximal invalid part becomes one U+FFFD.
TEST(JsonText, StringsAreValidJsonWhateverTheBytes) {
    const std::string fffd = "\xEF\xBF\xBD";
    static const char kControls[] = "nul \0 bell \x07 esc \x1b del \x7f";
    // sizeof - 1 drops only the literal's closing NUL and keeps the one inside; building the
    // string from the pointer alone would stop at that inner NUL.
    const std::string controls(kControls, sizeof kControls - 1);
    // In the expected values, a lead byte that fails on its second byte is one part and each stray
    // continuation byte is another: \xe0\x80\xaf gives three U+FFFD, while \xe2\x82 cut short at
    // the end gives one.
    const std::pair<std::string, std::string> cases[] = {
        {"Telvar 30", "Telvar 30"},
        {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
        {controls, controls},
        {"\b\f\n\r\t", "\b\f\n\r\t"},
        {"Gr\u00f6\u00dfe \xe2\x82\xac \xf0\x9f\x94\x8a",
         "Gr\u00f6\u00dfe \xe2\x82\xac \xf0\x9f\x94\x8a"},
        {"\xff", fffd},
        {"a\x80z", "a" + fffd + "z"},
        {"\xc0\xaf", fffd + fffd},                       // overlong '/'
        {"\xe0\x80\xaf", fffd + fffd + fffd},            // overlong, three bytes
        {"\xed\xa0\x80", fffd + fffd + fffd},            // a surrogate
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
        {"\xe2\x82", fffd},                              // cut short at the end
        {"\xe2\x82(", fffd + "("},                       // cut short before another character
        {"\xf0\x9f\x94", fffd},
        {"\xc3", fffd},
    };
    for (const auto& [bytes, decoded] : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const std::string json = JsonString(bytes);
        const auto parsed = z9k::testing::JsonReader::Parse(json);
        ASSERT_TRUE(parsed.has_value()) << json;
        EXPECT_EQ(parsed->kind, z9k::testing::Json::Kind::String);
        EXPECT_EQ(parsed->string, decoded);
    }
}

TEST(JsonText, NumbersKeepEveryDigit) {
    const double values[] = {
        0.0, 37.5, 0.1, 1.0 / 3.0, -4.25e-300, 1.7976931348623157e308, 0.53383838383838388, 4e-320};
    for (double v : values) {
        const std::string text = JsonNumber(v);
        const auto parsed = z9k::testing::JsonReader::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->number, v) << text;
    }
    EXPECT_EQ(JsonNumber(0.1), "0.10000000000000001"); // "%.17g", never shortened
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
}

} // namespace
} // namespace z9k
