// The core's texts: markers filled in, and a translator that replaces them.
#include "base/Wording.h"

#include <gtest/gtest.h>

#include <cstring>

namespace z9k {
namespace {

TEST(Substitute, FillsTheMarkersInAnyOrder) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* expected;
    };
    const Case cases[] = {
        {"the load may grow by %1 %", {"20.5"}, "the load may grow by 20.5 %"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        // A marker without its argument, a lone percent and %0 stay as they are.
        {"%1 of %2", {"3"}, "3 of %2"},
        {"100 % at %0", {"x"}, "100 % at %0"},
        {"ends in %", {"x"}, "ends in %"},
        // An argument that holds a marker is not read again.
        {"%1 and %2", {"%2", "y"}, "%2 and y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Substitute(c.pattern, c.args), c.expected) << c.pattern;
    }
}

std::string Shouting(const char* context, const char* text) {
    if (std::strcmp(context, "Test") == 0 && std::strcmp(text, "yes") == 0) {
        return "JA";
    }
    return text;
}

TEST(Translate, AsksTheTranslatorWhileOneIsSetAndIsEnglishOtherwise) {
    EXPECT_EQ(Translate("Test", "yes"), "yes");
    SetTextTranslator(&Shouting);
    EXPECT_EQ(Translate("Test", "yes"), "JA");
    EXPECT_EQ(Translate("Other", "yes"), "yes");
    EXPECT_EQ(TranslateEach("Test", {"no", "yes", "yes"}),
              (std::vector<std::string>{"no", "JA", "JA"}));
    SetTextTranslator(nullptr);
    EXPECT_EQ(Translate("Test", "yes"), "yes");
}

} // namespace
} // namespace z9k
