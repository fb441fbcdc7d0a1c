// The worst-case conditions in the project file: two text elements in "PARAMETER", only
// when they are not the defaults; a file with the defaults is the file of before, byte for
// byte; a reader of the original layout passes over them; values out of bounds are refused.
#include "FileTestSupport.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/Network.h"

#include <gtest/gtest.h>

#include <string>

namespace z9k {
namespace {

using testing::ReadBytes;

const std::filesystem::path kData = Z9K_TEST_DATA_DIR;
const std::filesystem::path kCorpus = Z9K_CORPUS_DIR;

// Row 0 starts with 25 m of 1.5 mm², one "Telvar 30" at -3 dB in slot 0, Music: the
// network of data/example.z9k.
Z9KModel ExampleNetwork() {
    Z9KModel m;
    m.cell(0, 0).laenge = 25.0;
    m.cell(0, 0).querschnitt = 1.5;
    TKR_XX& s = m.slot(0);
    s.typ = 3;
    s.gain = -3.0;
    s.leistung_PA = 20.52;
    s.leitsung_DSP = 7.09;
    s.wirkungsgrad = 1.0;
    s.ls_name = "Telvar 30";
    m.SelectContentTypeButton(Music);
    return m;
}

Z9KModel Loaded(std::string_view text, ReadRules rules = ReadRules::All) {
    Z9KModel m;
    EXPECT_TRUE(LoadProjectFileFromBuffer(m, text, "test.z9k", nullptr, rules));
    return m;
}

// The lines between "soundprofile" and the end of "PARAMETER".
std::string ConditionLines(const std::string& text) {
    const std::string after = "</soundprofile>\r\n";
    const std::size_t start = text.find(after);
    const std::size_t end = text.find("  </PARAMETER>");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    return text.substr(start + after.size(), end - start - after.size());
}

TEST(ProjectFileConditions, DefaultConditionsGiveTheFileOfBeforeByteForByte) {
    const std::string golden = ReadBytes(kData / "example.z9k");
    Z9KModel m = ExampleNetwork();
    EXPECT_EQ(ProjectFileText(m), golden);
    // Conditions set and set back, or within the file's resolution of the defaults
    // (0.01 V, 0.1 K), are the defaults in the file.
    m.WorstCase = {36.0, 70.0};
    EXPECT_NE(ProjectFileText(m), golden);
    m.WorstCase = {40.004, 20.04};
    EXPECT_EQ(ProjectFileText(m), golden);

    // Files that the writer wrote before the conditions: loaded and saved again, the
    // same bytes.
    for (const char* name :
         {"saved-branch.z9k", "saved-dense.z9k", "saved-speech-extremes.z9k", "saved-start.z9k"}) {
        SCOPED_TRACE(name);
        const std::string before = ReadBytes(kCorpus / name);
        const Z9KModel loaded = Loaded(before);
        EXPECT_TRUE(IsDefault(loaded.WorstCase));
        EXPECT_EQ(ProjectFileText(loaded), before);
    }
}

TEST(ProjectFileConditions, WrittenWhereTheyDifferAndReadBack) {
    struct Case {
        Conditions conditions;
        const char* lines; // in "PARAMETER" after "soundprofile"
    };
    const Case cases[] = {
        {{36.0, 70.0},
         "    <ccu_spannung_min>3600</ccu_spannung_min>\r\n"
         "    <leitertemperatur>700</leitertemperatur>\r\n"},
        {{36.0, 20.0}, "    <ccu_spannung_min>3600</ccu_spannung_min>\r\n"},
        {{40.0, -12.5}, "    <leitertemperatur>-125</leitertemperatur>\r\n"},
        {{24.0, -40.0},
         "    <ccu_spannung_min>2400</ccu_spannung_min>\r\n"
         "    <leitertemperatur>-400</leitertemperatur>\r\n"},
        {{60.0, 120.0},
         "    <ccu_spannung_min>6000</ccu_spannung_min>\r\n"
         "    <leitertemperatur>1200</leitertemperatur>\r\n"},
        // Rounded to the resolution, halves to the even neighbour, as every scaled field.
        {{37.125, 55.25},
         "    <ccu_spannung_min>3712</ccu_spannung_min>\r\n"
         "    <leitertemperatur>552</leitertemperatur>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Z9KModel m = ExampleBranchTelvar10();
        m.WorstCase = c.conditions;
        const std::string text = ProjectFileText(m);
        EXPECT_EQ(ConditionLines(text), c.lines);

        const Z9KModel back = Loaded(text);
        EXPECT_NEAR(back.WorstCase.supplyVoltage, c.conditions.supplyVoltage, 0.005 + 1e-12);
        EXPECT_NEAR(back.WorstCase.temperature, c.conditions.temperature, 0.05 + 1e-12);
        // Every other input as without conditions; saved again, the same bytes.
        Z9KModel plain = back;
        plain.WorstCase = Conditions{};
        EXPECT_EQ(plain, Loaded(ProjectFileText(ExampleBranchTelvar10())));
        EXPECT_EQ(ProjectFileText(back), text);
    }
}

// A program that knows only the original layout reads a file with conditions completely
// and to the same network: the conditions stand nowhere but in "PARAMETER", every cable
// and speaker entry keeps exactly its children.
TEST(ProjectFileConditions, TheOriginalLayoutsReaderPassesOverThem) {
    Z9KModel m = ExampleBranchTelvar10();
    m.SelectContentTypeButton(Speech);
    const std::string plain = ProjectFileText(m);
    m.WorstCase = {36.0, 70.0};
    const std::string withConditions = ProjectFileText(m);

    // Taking the two lines out gives the file of the original layout.
    std::string stripped = withConditions;
    const std::string lines = ConditionLines(withConditions);
    stripped.erase(stripped.find(lines), lines.size());
    EXPECT_EQ(stripped, plain);

    const Z9KModel original = Loaded(withConditions, ReadRules::Original);
    EXPECT_TRUE(IsDefault(original.WorstCase));
    EXPECT_EQ(original, Loaded(plain, ReadRules::Original));
    EXPECT_EQ(original, Loaded(plain));

    const Z9KModel all = Loaded(withConditions);
    EXPECT_EQ(all.WorstCase, (Conditions{36.0, 70.0}));
}

TEST(ProjectFileConditions, AFileWithoutThemLoadsTheDefaults) {
    // Even into a model that has conditions: the file says what they are.
    Z9KModel m = ExampleBranchNetwork();
    m.WorstCase = {30.0, 90.0};
    ASSERT_TRUE(LoadProjectFileFromBuffer(m, ReadBytes(kData / "example.z9k"), "example.z9k"));
    EXPECT_TRUE(IsDefault(m.WorstCase));
    // Only one of them: the other is its default.
    const std::string text = "<XML><PARAMETER><leitertemperatur>450</leitertemperatur>"
                             "</PARAMETER><LEITUNG/><LAUTSPRECHER/></XML>";
    EXPECT_EQ(Loaded(text).WorstCase, (Conditions{40.0, 45.0}));
}

TEST(ProjectFileConditions, ValuesOutOfBoundsAreRefusedWithAClearMessage) {
    struct Case {
        const char* parameter; // the elements in "PARAMETER"
        const char* message;   // a part of the error
    };
    const Case cases[] = {
        {"<ccu_spannung_min>7000</ccu_spannung_min>",
         "the element \"ccu_spannung_min\" in \"PARAMETER\" holds \"7000\": the lowest CCU "
         "output voltage 70 V lies outside 24.0 to 60.0 V"},
        {"<ccu_spannung_min>2399</ccu_spannung_min>", "23.99 V lies outside 24.0 to 60.0 V"},
        {"<soundprofile>1</soundprofile><leitertemperatur>-401</leitertemperatur>",
         "the conductor temperature -40.1 \u00b0C lies outside -40.0 to 120.0 \u00b0C"},
        {"<leitertemperatur>1201</leitertemperatur>", "120.1 \u00b0C lies outside"},
        {"<leitertemperatur>warm</leitertemperatur>",
         "\"leitertemperatur\" in \"PARAMETER\" holds \"warm\", which is not a whole number"},
        {"<ccu_spannung_min></ccu_spannung_min>", "holds no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const std::string text = std::string("<XML>\n<PARAMETER>") + c.parameter +
                                 "</PARAMETER>\n<LEITUNG/><LAUTSPRECHER/></XML>";
        Z9KModel m;
        m.ClearScreen();
        try {
            LoadProjectFileFromBuffer(m, text, "plan.z9k");
            ADD_FAILURE() << "no error";
        } catch (const ProjectFileError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("Cannot read the project file \"plan.z9k\": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_NE(what.find("(line 2)"), std::string::npos) << what;
        }
        EXPECT_TRUE(IsDefault(m.WorstCase)); // a refused file leaves those of the reset
        // The original layout's reader does not know them, so it has nothing to refuse.
        EXPECT_TRUE(LoadProjectFileFromBuffer(m, text, "plan.z9k", nullptr, ReadRules::Original));
    }

    // The writer refuses what the reader would: nothing to save.
    Z9KModel m = ExampleBranchNetwork();
    m.WorstCase = {40.0, 150.0};
    try {
        ProjectFileText(m);
        ADD_FAILURE() << "no error";
    } catch (const ProjectFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot write the project file: the conductor temperature 150 \u00b0C lies "
                  "outside -40.0 to 120.0 \u00b0C. Nothing was written.");
    }
}

} // namespace
} // namespace z9k
