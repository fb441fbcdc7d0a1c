/*
 * Tests the project file writer's text against golden files and against single elements of the
 * written XML. ExampleNetwork and a default model are compared byte for byte, both as
 * ProjectFileText output and as a saved file. WrittenText parses the text with pugixml and returns
 * one element's text, so each ScalingCase only states a model change and the integer text expected
 * for it. The escaping test instead searches for whole lines, indentation and CRLF included.
 * DefaultFileName is checked for fixed dates and, by pattern, for today's date.
 */
#include "FileTestSupport.h"
#include "files/ProjectFile.h"
#include "model/Network.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <regex>
#include <string>

namespace z9k {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// The data folder comes from the build as the macro Z9K_TEST_DATA_DIR; the golden .z9k files are
// read from there.
const std::filesystem::path kData = Z9K_TEST_DATA_DIR;

// Row 0 starts with 25 m of 1.5 mm², one "Telvar 30" at -3 dB in slot 0, Music.
Z9KModel ExampleNetwork() {
    Z9KModel m;
    m.cell(0, 0).laenge = 25.0;
    m.cell(0, 0).querschnitt = 1.5;
    TKR_XX& s = m.LautsprecherListe[0];
    s.typ = 3;
    s.gain = -3.0;
    s.leistung_PA = 20.52;
    s.leitsung_DSP = 7.09;
    s.wirkungsgrad = 1.0;
    s.ls_name = "Telvar 30";
    m.SelectContentTypeButton(Music);
    return m;
}

TEST(ProjectFileWriter, ExampleNetworkByteForByte) {
    const std::string golden = ReadBytes(kData / "example.z9k");
    EXPECT_EQ(ProjectFileText(ExampleNetwork()), golden);

    TempDir dir;
    // Comparing the saved file with the same golden bytes requires the save to write exactly
    // ProjectFileText's output, with no conversion of line ends.
    SaveProjectFile(ExampleNetwork(), dir / "hall.z9k");
    EXPECT_EQ(ReadBytes(dir / "hall.z9k"), golden);
}

TEST(ProjectFileWriter, StartUpNetworkByteForByte) {
    // A default-constructed model must produce start.z9k exactly.
    EXPECT_EQ(ProjectFileText(Z9KModel{}), ReadBytes(kData / "start.z9k"));
}

// The text of one element of the written document: container "PARAMETER", or entry
// `entry` of "LEITUNG" / "LAUTSPRECHER".
std::string WrittenText(const Z9KModel& model, const char* container, int entry,
                        const char* element) {
    const std::string text = ProjectFileText(model);
    pugi::xml_document doc;
    // If parsing fails, the test records a failure and the lookups below find nothing and return
    // "", so the case fails on its value instead of crashing.
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size()));
    pugi::xml_node parent = doc.child("XML").child(container);
    // A negative entry, as used for PARAMETER, selects the container itself.
    if (entry >= 0) {
        // find_child calls the predicate on each child in turn; the mutable counter makes it
        // return the child at position entry, and an entry past the last child yields an empty
        // node whose text is "".
        parent = parent.find_child([&, n = 0](pugi::xml_node) mutable { return n++ == entry; });
    }
    return parent.child(element).text().get();
}

struct ScalingCase {
    const char* name;
    std::function<void(Z9KModel&)> set;
    const char* container;
    int entry;
    const char* element;
    const char* written;
};

// The scales appear in the cases: laenge, querschnitt, leistung_PA, leitsung_DSP and wirkungsgrad
// ×1000, spezifisch ×10000, gain ×100, while typ and soundprofile are written unchanged. For
// example, 0.0625 × 1000 = 62.5 rounds to 62 and 0.1875 × 1000 = 187.5 rounds to 188, both exact
// halves going to the even neighbour. -0.0001 × 1000 = -0.1 rounds to negative zero, which must be
// written as "0".
TEST(ProjectFileWriter, ScaledIntegersRoundHalfToEven) {
    const ScalingCase cases[] = {
        {"half goes down to even", [](Z9KModel& m) { m.LeitungsNetz[3].laenge = 0.0625; },
         "LEITUNG", 3, "laenge", "62"},
        {"half goes up to even", [](Z9KModel& m) { m.LeitungsNetz[3].laenge = 0.1875; }, "LEITUNG",
         3, "laenge", "188"},
        {"half of a negative value", [](Z9KModel& m) { m.LeitungsNetz[3].laenge = -0.0625; },
         "LEITUNG", 3, "laenge", "-62"},
        {"0.5 mm goes to 0", [](Z9KModel& m) { m.LeitungsNetz[7].laenge = 0.0005; }, "LEITUNG", 7,
         "laenge", "0"},
        {"1.5 mm goes to 2", [](Z9KModel& m) { m.LeitungsNetz[7].laenge = 0.0015; }, "LEITUNG", 7,
         "laenge", "2"},
        {"below a half goes down", [](Z9KModel& m) { m.LeitungsNetz[7].laenge = 0.00049; },
         "LEITUNG", 7, "laenge", "0"},
        {"negative zero has no sign", [](Z9KModel& m) { m.LeitungsNetz[7].laenge = -0.0001; },
         "LEITUNG", 7, "laenge", "0"},
        {"product in double: 20.52 W",
         [](Z9KModel& m) { m.LautsprecherListe[2].leistung_PA = 20.52; }, "LAUTSPRECHER", 2,
         "leistung_PA", "20520"},
        {"product in double: 0.0178", [](Z9KModel& m) { m.LeitungsNetz[53].spezifisch = 0.0178; },
         "LEITUNG", 53, "spezifisch", "178"},
        {"gain in hundredths of a dB", [](Z9KModel& m) { m.LautsprecherListe[5].gain = -4.5; },
         "LAUTSPRECHER", 5, "gain", "-450"},
        {"DSP power", [](Z9KModel& m) { m.LautsprecherListe[1].leitsung_DSP = 7.09; },
         "LAUTSPRECHER", 1, "leitsung_DSP", "7090"},
        {"efficiency", [](Z9KModel& m) { m.LautsprecherListe[1].wirkungsgrad = 0.9; },
         "LAUTSPRECHER", 1, "wirkungsgrad", "900"},
        {"cross section", [](Z9KModel& m) { m.LeitungsNetz[20].querschnitt = 2.5; }, "LEITUNG", 20,
         "querschnitt", "2500"},
        {"largest length a file holds", [](Z9KModel& m) { m.LeitungsNetz[0].laenge = 2147483.647; },
         "LEITUNG", 0, "laenge", "2147483647"},
        {"smallest length a file holds",
         [](Z9KModel& m) { m.LeitungsNetz[0].laenge = -2147483.648; }, "LEITUNG", 0, "laenge",
         "-2147483648"},
        // The range check looks at the rounded integer, not at the product before rounding.
        {"half a unit past the largest length rounds to it",
         [](Z9KModel& m) { m.LeitungsNetz[0].laenge = 2147483.6472; }, "LEITUNG", 0, "laenge",
         "2147483647"},
        {"half a unit past the smallest length rounds to it",
         [](Z9KModel& m) { m.LeitungsNetz[0].laenge = -2147483.6482; }, "LEITUNG", 0, "laenge",
         "-2147483648"},
        {"kind unchanged, even outside 0..5", [](Z9KModel& m) { m.LeitungsNetz[4].typ = -7; },
         "LEITUNG", 4, "typ", "-7"},
        {"speaker model", [](Z9KModel& m) { m.LautsprecherListe[4].typ = 12; }, "LAUTSPRECHER", 4,
         "typ", "12"},
        {"content type from SoundProfil", [](Z9KModel& m) { m.SoundProfil = 7; }, "PARAMETER", -1,
         "soundprofile", "7"},
    };
    // Each case starts from a fresh model, so only the one changed element differs from the
    // start-up file.
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Z9KModel m;
        c.set(m);
        EXPECT_EQ(WrittenText(m, c.container, c.entry, c.element), c.written);
    }
}

// Markup is escaped; line breaks and other control characters become character
// references, so every name stays on its one line.
TEST(ProjectFileWriter, SpeakerNamesAreEscapedOnOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"A&B <x> \"q\" 'a'", "A&amp;B &lt;x&gt; \"q\" 'a'"},
        {"]]>", "]]&gt;"},
        {"two\r\nlines", "two&#13;&#10;lines"},
        // What XML cannot hold becomes U+FFFD: control characters, bytes that are not
        // UTF-8, overlong forms, surrogates and the non-character U+FFFF.
        {"tab\there\x01", "tab\there\uFFFD"},
        {std::string("nul\0!", 5), "nul\uFFFD!"},
        {"bad\xFF\xC3", "bad\uFFFD\uFFFD"},
        {"over\xC0\xAF", "over\uFFFD\uFFFD"},
        {"sur\xED\xA0\x80", "sur\uFFFD\uFFFD\uFFFD"},
        {"non\xEF\xBF\xBF", "non\uFFFD\uFFFD\uFFFD"},
        {"emoji \xF0\x9F\x94\x8A", "emoji \xF0\x9F\x94\x8A"},
        {"", ""},
        {"  ", "  "},
        {"Gr\u00f6\u00dfe", "Gr\u00f6\u00dfe"},
    };
    for (const auto& [name, written] : cases) {
        SCOPED_TRACE(name);
        Z9KModel m;
        m.LautsprecherListe[3].ls_name = name;
        // The expected line includes six spaces of indentation and CRLF, so the escaped name must
        // sit alone on its own line.
        const std::string line = "      <ls_name>" + written + "</ls_name>\r\n";
        EXPECT_NE(ProjectFileText(m).find(line), std::string::npos);
    }
}

TEST(ProjectFileWriter, DefaultFileName) {
    using namespace std::chrono;
    // Month and day are zero-padded to two digits: March 6 gives "03_06".
    EXPECT_EQ(DefaultFileName(2023y / March / 6d), "Z9K_Rovezarudud_2023_03_06");
    EXPECT_EQ(DefaultFileName(2024y / December / 31d), "Z9K_Rovezarudud_2024_12_31");
    EXPECT_EQ(DefaultFileName(2031y / October / 10d), "Z9K_Rovezarudud_2031_10_10");

    // The argument-less form uses the current date; the pattern checks only the shape, accepting
    // years 2000 to 2099.
    const std::string today = DefaultFileName();
    EXPECT_TRUE(
        std::regex_match(today, std::regex("Z9K_Rovezarudud_20[0-9]{2}_[01][0-9]_[0-3][0-9]")))
        << today;
}

} // namespace
} // namespace z9k
