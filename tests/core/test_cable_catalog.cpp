/*
 * Tests the cable catalogue, the user's cable-types file and how runs are named after catalogue
 * entries. The built-in types are checked row by row against a table of standard values, and each
 * row is also turned into the loop resistance of a 100 m run. The file tests write files with
 * WriteCableTypesFile or as raw bytes and read them back with ReadCableTypesFile and
 * LoadCableCatalog. Reading a bad file must throw CableTypesFileError naming the path and the
 * entry, while loading the same file reports the message as text and keeps the built-in families.
 * The naming tests match runs to entries by the values a project file stores, including after a
 * save and a load.
 */
#include "base/Errors.h"
#include "files/CableTypesFile.h"
#include "files/ProjectFile.h"
#include "model/CableCatalog.h"
#include "model/CableData.h"
#include "model/Network.h"
#include "plan/CableTypeNames.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace z9k {
namespace {

using ::testing::HasSubstr;

// One expected catalogue entry, where `family` is the id it must be found under. The rows follow
// the catalogue's own order, so row i of the table must match entry i of AllTypes.
struct CatalogueRow {
    const char* family;
    const char* name;
    double crossSection; // mm^2
    double ohmPerKm;     // at 20 °C
};

// IEC 60228 Tables 2 and 3 as printed. The AWG rows are NEC Chapter 9 Table 8 (ohm per
// 1000 ft at 75 °C: 7.95, 4.99, 3.14, 1.98, 1.24) taken to 20 °C by hand with a pocket
// calculator, R20 = R75 / 1.17765 * 3.2808399; AWG 14 is worked out step by step in
// AwgConversionByHand below.
const CatalogueRow kStandardTable[] = {
    {"iec-class2", "IEC 60228 class 2, 0.5 mm\u00b2", 0.5, 36.0},
    {"iec-class2", "IEC 60228 class 2, 0.75 mm\u00b2", 0.75, 24.5},
    {"iec-class2", "IEC 60228 class 2, 1 mm\u00b2", 1.0, 18.1},
    {"iec-class2", "IEC 60228 class 2, 1.5 mm\u00b2", 1.5, 12.1},
    {"iec-class2", "IEC 60228 class 2, 2.5 mm\u00b2", 2.5, 7.41},
    {"iec-class2", "IEC 60228 class 2, 4 mm\u00b2", 4.0, 4.61},
    {"iec-class2", "IEC 60228 class 2, 6 mm\u00b2", 6.0, 3.08},
    {"iec-class2", "IEC 60228 class 2, 10 mm\u00b2", 10.0, 1.83},
    {"iec-class2", "IEC 60228 class 2, 16 mm\u00b2", 16.0, 1.15},
    {"iec-class5", "IEC 60228 class 5, 0.5 mm\u00b2", 0.5, 39.0},
    {"iec-class5", "IEC 60228 class 5, 0.75 mm\u00b2", 0.75, 26.0},
    {"iec-class5", "IEC 60228 class 5, 1 mm\u00b2", 1.0, 19.5},
    {"iec-class5", "IEC 60228 class 5, 1.5 mm\u00b2", 1.5, 13.3},
    {"iec-class5", "IEC 60228 class 5, 2.5 mm\u00b2", 2.5, 7.98},
    {"iec-class5", "IEC 60228 class 5, 4 mm\u00b2", 4.0, 4.95},
    {"iec-class5", "IEC 60228 class 5, 6 mm\u00b2", 6.0, 3.30},
    {"iec-class5", "IEC 60228 class 5, 10 mm\u00b2", 10.0, 1.91},
    {"iec-class5", "IEC 60228 class 5, 16 mm\u00b2", 16.0, 1.21},
    {"awg", "AWG 18", 0.823, 22.148072},
    {"awg", "AWG 16", 1.31, 13.901746},
    {"awg", "AWG 14", 2.08, 8.747792},
    {"awg", "AWG 12", 3.31, 5.516124},
    {"awg", "AWG 10", 5.26, 3.454542},
};

TEST(CableCatalog, EveryBuiltInEntryIsTheStandardsTable) {
    const CableCatalog catalog;
    // Nothing more and nothing less than the table, family by family, in its order.
    std::vector<const CableType*> all = catalog.AllTypes();
    // Matching the count and then comparing index by index pins down both membership and order: a
    // missing or extra entry would shift every later comparison.
    ASSERT_EQ(all.size(), std::size(kStandardTable));
    ASSERT_EQ(catalog.Families().size(), 3u);
    EXPECT_EQ(catalog.Families()[0].id, "iec-class2");
    EXPECT_EQ(catalog.Families()[1].id, "iec-class5");
    EXPECT_EQ(catalog.Families()[2].id, "awg");
    // A default catalogue holds only the built-in families, so the user family is absent rather
    // than empty.
    EXPECT_EQ(catalog.Family("user"), nullptr);

    for (std::size_t i = 0; i < all.size(); ++i) {
        const CatalogueRow& row = kStandardTable[i];
        SCOPED_TRACE(row.name);
        const CableType& type = *all[i];
        EXPECT_EQ(type.name, row.name);
        // Exact equality: the cross sections must be the table's own doubles.
        EXPECT_EQ(type.crossSection, row.crossSection);
        // The IEC values are the table's own; the AWG ones carry 7 figures from the hand
        // conversion.
        EXPECT_NEAR(type.ohmPerKm, row.ohmPerKm, 5e-7);
        const CableFamily* family = catalog.Family(row.family);
        ASSERT_NE(family, nullptr);
        // Each entry must sit in the family its row names, compared by value against that family's
        // list.
        EXPECT_TRUE(std::find(family->types.begin(), family->types.end(), type) !=
                    family->types.end());
        // Find must return a pointer to the very entry AllTypes gave, not to an equal copy.
        EXPECT_EQ(catalog.Find(row.name), &type);

        // What the entry is for: a 100 m run has a loop resistance of two conductors of
        // 0.1 km each, 2 * 0.1 * ohmPerKm, through the same relation as the cable dialog.
        TLeitung run;
        run.laenge = 100.0;
        ApplyCableType(run, type);
        // The cross section is copied exactly; the resistance is checked indirectly through the
        // loop resistance next.
        EXPECT_EQ(run.querschnitt, row.crossSection);
        const auto loop =
            LoopResistance(run.laenge, run.spezifisch, run.querschnitt, Precision::Extended);
        ASSERT_TRUE(loop.has_value());
        // For example, class 2 at 1.5 mm² gives 0.2 * 12.1 = 2.42 ohm for the 100 m run.
        EXPECT_NEAR(*loop, 0.2 * row.ohmPerKm, 1e-6);
    }
}

TEST(CableCatalog, AwgConversionByHand) {
    // AWG 14, NEC Chapter 9 Table 8: 3.14 ohm per 1000 ft at 75 °C.
    //   1 + 0.00323 * (75 - 20) = 1 + 0.17765     = 1.17765
    //   3.14 / 1.17765                           = 2.666327 ohm per 1000 ft at 20 °C
    //   1 km = 1000 m / 0.3048 m per ft          = 3280.8399 ft = 3.2808399 kft
    //   2.666327 * 3.2808399                     = 8.747792 ohm per km at 20 °C
    EXPECT_NEAR(OhmPerKmAt20FromOhmPerKftAt75(3.14), 8.747792, 5e-7);
    const CableCatalog catalog; // Find points into it
    const CableType* awg14 = catalog.Find("AWG 14");
    ASSERT_NE(awg14, nullptr);
    // The stored entry must agree with the helper's result to within half a unit in the last
    // printed decimal.
    EXPECT_NEAR(awg14->ohmPerKm, 8.747792, 5e-7);
    EXPECT_EQ(awg14->crossSection, 2.08);
}

TEST(CableCatalog, ApplyWritesCrossSectionAndSpecificResistanceOnly) {
    TLeitung run;
    run.typ = Leitung_Horizontal;
    run.laenge = 42.0;
    run.strom = 0.5;
    // The copy records every field before the call, and only querschnitt and spezifisch are then
    // set on it. The final equality therefore fails if ApplyCableType changes the type, length,
    // current or any other field.
    TLeitung expected = run;
    ApplyCableType(run, CableType{"IEC 60228 class 2, 1.5 mm\u00b2", 1.5, 12.1});
    // 12.1 ohm/km * 1.5 mm^2 / 1000 = 0.01815 ohm * mm^2 / m.
    expected.querschnitt = 1.5;
    EXPECT_NEAR(run.spezifisch, 0.01815, 1e-15);
    // spezifisch is taken from the run rather than from a literal, so the whole-run comparison
    // does not depend on how 0.01815 rounds.
    expected.spezifisch = run.spezifisch;
    EXPECT_EQ(run, expected);
}

TEST(CableCatalog, UserTypesFormTheirOwnFamilyAfterTheBuiltInOnes) {
    const CableCatalog catalog({{"J-Y(St)Y 2x2x0.8", 0.503, 36.6}});
    ASSERT_EQ(catalog.Families().size(), 4u);
    EXPECT_EQ(catalog.Families().back().id, "user");
    const CableType* own = catalog.Find("J-Y(St)Y 2x2x0.8");
    ASSERT_NE(own, nullptr);
    // Find must point at the entry inside the user family itself.
    EXPECT_EQ(own, &catalog.Family("user")->types.front());
    EXPECT_EQ(catalog.AllTypes().back(), own);
    EXPECT_EQ(catalog.Find("nothing of that name"), nullptr);
    // An empty list of own types adds no user family at all.
    EXPECT_EQ(CableCatalog(std::vector<CableType>{}).Family("user"), nullptr);
}

// ---- The user's catalogue file ----

const std::vector<CableType> kOwnTypes = {
    {"J-Y(St)Y 2x2x0.8", 0.503, 36.6},
    {"\u00d6lflex 2\u00d71,5 \"gr\u00fcn\"", 1.5, 13.7},
    {"Aluminium 10", 10.0, 3.08},
};

TEST(CableTypesFile, WrittenTypesReadBackExactly) {
    const test::TempDir dir;
    const auto file = dir / "cable-types.json";
    WriteCableTypesFile(file, kOwnTypes);
    // Names with umlauts, a multiplication sign and embedded double quotes must come back equal
    // after the round trip.
    EXPECT_EQ(ReadCableTypesFile(file), kOwnTypes);

    // Loading the same file yields a full catalogue with an empty error string.
    const LoadedCableCatalog loaded = LoadCableCatalog(file);
    EXPECT_EQ(loaded.error, "");
    ASSERT_NE(loaded.catalog.Family("user"), nullptr);
    EXPECT_EQ(loaded.catalog.Family("user")->types, kOwnTypes);

    // The longest name is 100 characters, not bytes: "ä" takes two.
    std::string longest;
    // 100 two-byte characters make 200 bytes, so a limit counted in bytes would refuse this name.
    for (int i = 0; i < 100; ++i) {
        longest += "\u00e4";
    }
    const std::vector<CableType> longName = {{longest, 1.5, 12.1}};
    WriteCableTypesFile(file, longName);
    EXPECT_EQ(ReadCableTypesFile(file), longName);

    // An empty list is a file too: the user deleted every own type.
    WriteCableTypesFile(file, {});
    EXPECT_EQ(ReadCableTypesFile(file), std::vector<CableType>{});
}

TEST(CableTypesFile, ReadsAFileWrittenByHand) {
    const test::TempDir dir;
    const auto file = dir / "cable-types.json";
    // The file puts its fields in any order, writes numbers without a decimal point and places the
    // version after the list; all of this must be accepted.
    test::WriteBytes(file, "{ \"cable_types\": [\n"
                           "    {\"ohm_per_km_20c\": 36.6, \"name\": \"J-Y(St)Y 2x2x0.8\",\n"
                           "     \"cross_section_mm2\": 0.503},\n"
                           "    {\"name\": \"Bus 1\", \"cross_section_mm2\": 1, "
                           "\"ohm_per_km_20c\": 18}\n"
                           "  ],\n"
                           "  \"version\": 1 }");
    const std::vector<CableType> expected = {{"J-Y(St)Y 2x2x0.8", 0.503, 36.6},
                                             {"Bus 1", 1.0, 18.0}};
    // Bus 1's integers 1 and 18 must read back as the doubles 1.0 and 18.0.
    EXPECT_EQ(ReadCableTypesFile(file), expected);
}

// One bad file: `content` is written verbatim, and every string in `messageParts` must appear in
// the thrown message. The first string is also looked for in the load error.
struct BrokenFile {
    const char* what;
    std::string content;
    std::vector<std::string> messageParts;
};

// Wraps the entries in a valid version 1 envelope, so each case differs from a good file only in
// its entries.
std::string File(const std::string& entries) {
    return "{\"version\": 1, \"cable_types\": [" + entries + "]}";
}

// A valid entry placed before a bad one, so the error must name entry 2.
const std::string kGood = R"({"name": "A", "cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})";

// Messages count entries from 1 and, once the name has been read, quote it after the number. Cases
// that fail before the name is known show only the number. The name "custom" is refused because
// CableTypeNameOfRun gives it to a run that matches no entry.
const BrokenFile kBrokenFiles[] = {
    {"bad JSON", R"({"version": 1, "cable_types": [)", {"not a cable types file", "parse error"}},
    {"empty file", "", {"not a cable types file"}},
    {"not UTF-8",
     File("{\"name\": \"\xff\", \"cross_section_mm2\": 1, \"ohm_per_km_20c\": 18}"),
     {"not a cable types file", "UTF-8"}},
    {"a list, not an object", "[]", {"no JSON object"}},
    {"no version", R"({"cable_types": []})", {"\"version\" is missing"}},
    {"a newer version", R"({"version": 2, "cable_types": []})", {"version 2 is not known"}},
    // Only version 1 exists: a check for "newer than 1" alone would read 0 and below.
    {"version 0", R"({"version": 0, "cable_types": []})", {"version 0 is not known"}},
    {"a negative version", R"({"version": -1, "cable_types": []})", {"version -1 is not known"}},
    {"no list", R"({"version": 1})", {"\"cable_types\" is missing or not a list"}},
    {"entry not an object", File(kGood + ", 42"), {"cable type 2 is not an object"}},
    {"no name",
     File(R"({"cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})"),
     {"cable type 1: \"name\" is missing"}},
    {"name not a text",
     File(R"({"name": 7, "cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})"),
     {"cable type 1: \"name\" is not a text"}},
    {"no cross section",
     File(kGood + R"(, {"name": "B", "ohm_per_km_20c": 12.1})"),
     {"cable type 2 (\"B\"): \"cross_section_mm2\" is missing"}},
    {"no resistance",
     File(R"({"name": "B", "cross_section_mm2": 1.5})"),
     {"cable type 1 (\"B\"): \"ohm_per_km_20c\" is missing"}},
    {"cross section as text",
     File(R"({"name": "B", "cross_section_mm2": "1.5", "ohm_per_km_20c": 12.1})"),
     {"(\"B\"): \"cross_section_mm2\" is not a number"}},
    {"negative cross section",
     File(R"({"name": "B", "cross_section_mm2": -1.5, "ohm_per_km_20c": 12.1})"),
     {"(\"B\"): cross section -1.5 mm\u00b2 is not a number above 0"}},
    {"zero resistance",
     File(R"({"name": "B", "cross_section_mm2": 1.5, "ohm_per_km_20c": 0})"),
     {"(\"B\"): resistance 0 \u03a9/km is not a number above 0"}},
    // JSON has no infinity; a number beyond the double range is the nearest to one.
    {"resistance beyond the double range",
     File(R"({"name": "B", "cross_section_mm2": 1.5, "ohm_per_km_20c": 1e999})"),
     {"not a cable types file", "1e999"}},
    {"cross section below the dialog's smallest",
     File(R"({"name": "B", "cross_section_mm2": 0.05, "ohm_per_km_20c": 360})"),
     {"(\"B\"): cross section 0.05 mm\u00b2 lies outside 0.1 to 1000 mm\u00b2"}},
    {"resistance per m, not per km",
     File(R"({"name": "B", "cross_section_mm2": 1.5, "ohm_per_km_20c": 0.0121})"),
     {"(\"B\"): resistance 0.0121 \u03a9/km at 1.5 mm\u00b2", "outside the 0.01 to 2", "per km"}},
    {"empty name",
     File(R"({"name": "", "cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})"),
     {"cable type 1 (\"\"): the name is empty"}},
    {"blank name",
     File(R"({"name": "   ", "cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})"),
     {"the name is empty"}},
    {"control character in the name",
     File(R"({"name": "A\u0007", "cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})"),
     {"cable type 1 (\"A\\x07\"): the name holds a control character"}},
    {"name of 101 characters",
     File("{\"name\": \"" + std::string(100, 'x') +
          "\u00e4\", \"cross_section_mm2\": 1.5, \"ohm_per_km_20c\": 12.1}"),
     {"the name is longer than 100 characters"}},
    {"duplicate name", File(kGood + ", " + kGood), {"cable type 2 (\"A\"): the name is used by"}},
    {"a built-in name",
     File(R"({"name": "AWG 14", "cross_section_mm2": 2.08, "ohm_per_km_20c": 8.75})"),
     {"(\"AWG 14\"): the name is that of a built-in cable type"}},
    {"the name of no type",
     File(R"({"name": "custom", "cross_section_mm2": 1.5, "ohm_per_km_20c": 12.1})"),
     {"(\"custom\"): the name \"custom\" stands for a run of no catalogue type"}},
    {"unknown field",
     File(R"({"name": "B", "cross_section_mm2": 1.5, "ohm_per_km": 12.1, "ohm_per_km_20c": 1})"),
     {"(\"B\"): unknown field \"ohm_per_km\""}},
};

TEST(CableTypesFile, BrokenFilesNameTheFileAndTheEntryAndLeaveTheBuiltInTypes) {
    const test::TempDir dir;
    const auto file = dir / "cable-types.json";
    for (const BrokenFile& broken : kBrokenFiles) {
        SCOPED_TRACE(broken.what);
        test::WriteBytes(file, broken.content);
        try {
            ReadCableTypesFile(file);
            // ADD_FAILURE is not fatal, so a case that reads without error is reported and the
            // loop goes on to the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const CableTypesFileError& e) {
            // The path is carried both as a value and at the head of the text, as "path: ".
            EXPECT_EQ(e.path(), file);
            EXPECT_THAT(e.what(), HasSubstr(DisplayPath(file) + ": "));
            for (const std::string& part : broken.messageParts) {
                EXPECT_THAT(e.what(), HasSubstr(part));
            }
        }
        // The same content given to LoadCableCatalog does not throw: the error comes back as text,
        // and the catalogue still holds every built-in entry.
        const LoadedCableCatalog loaded = LoadCableCatalog(file);
        EXPECT_THAT(loaded.error, HasSubstr(DisplayPath(file)));
        EXPECT_THAT(loaded.error, HasSubstr(broken.messageParts.front()));
        EXPECT_EQ(loaded.catalog.AllTypes().size(), std::size(kStandardTable));
        EXPECT_NE(loaded.catalog.Find("AWG 14"), nullptr);
    }
}

TEST(CableTypesFile, TooLargeMissingAndFolderAreClearErrors) {
    const test::TempDir dir;
    const auto large = dir / "large.json";
    // Valid JSON, but blank space beyond the limit.
    test::WriteBytes(large, File("") + std::string(kMaxCableTypesFileSize, ' '));
    EXPECT_THAT([&] { ReadCableTypesFile(large); },
                testing::ThrowsMessage<CableTypesFileError>(HasSubstr("too large")));
    EXPECT_THAT(LoadCableCatalog(large).error, HasSubstr("too large"));

    // No file yet: no own types, and no error to show.
    const auto missing = dir / "missing.json";
    // Reading a missing file throws, but loading treats the same absence as no own types and no
    // error, leaving only the three built-in families.
    EXPECT_THAT([&] { ReadCableTypesFile(missing); },
                testing::ThrowsMessage<CableTypesFileError>(HasSubstr(DisplayPath(missing))));
    const LoadedCableCatalog loaded = LoadCableCatalog(missing);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.catalog.Families().size(), 3u);

    // A folder in place of the file is an error when loading, unlike a missing file.
    EXPECT_THAT(LoadCableCatalog(dir.path()).error, HasSubstr(DisplayPath(dir.path())));
}

TEST(CableTypesFile, ARefusedWriteKeepsTheOldFile) {
    const test::TempDir dir;
    const auto file = dir / "cable-types.json";
    WriteCableTypesFile(file, kOwnTypes);
    const std::string before = test::ReadBytes(file);

    std::vector<CableType> duplicate = kOwnTypes;
    // Repeats the second own type, so entry 4 duplicates entry 2; the message quotes its name with
    // the embedded quotes left as they are.
    duplicate.push_back(kOwnTypes[1]);
    EXPECT_THAT([&] { WriteCableTypesFile(file, duplicate); },
                testing::ThrowsMessage<CableTypesFileError>(
                    HasSubstr("cable type 4 (\"\u00d6lflex 2\u00d71,5 \"gr\u00fcn\"\"): the name "
                              "is used by an earlier cable type")));
    std::vector<CableType> notUtf8 = kOwnTypes;
    // A lone 0xff byte is not valid UTF-8, so this name cannot be written.
    notUtf8[0].name = "Kabel \xff";
    EXPECT_THAT([&] { WriteCableTypesFile(file, notUtf8); },
                testing::ThrowsMessage<CableTypesFileError>(HasSubstr(DisplayPath(file))));
    std::vector<CableType> zero = kOwnTypes;
    zero[2].crossSection = 0.0;
    EXPECT_THAT([&] { WriteCableTypesFile(file, zero); },
                testing::ThrowsMessage<CableTypesFileError>(
                    HasSubstr("cable type 3 (\"Aluminium 10\"): cross section 0 mm\u00b2")));
    std::vector<CableType> notANumber = kOwnTypes;
    // NaN must be refused like zero and appear as "nan" in the message.
    notANumber[0].ohmPerKm = std::nan("");
    EXPECT_THAT([&] { WriteCableTypesFile(file, notANumber); },
                testing::ThrowsMessage<CableTypesFileError>(HasSubstr(
                    "cable type 1 (\"J-Y(St)Y 2x2x0.8\"): resistance nan \u03a9/km is not")));
    // After four refused writes the file keeps its old bytes and the folder holds only that one
    // file, so a refused write leaves nothing else behind.
    EXPECT_EQ(test::ReadBytes(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);

    const auto noFolder = dir / "no such folder" / "cable-types.json";
    // A write into a folder that does not exist also throws with the path.
    EXPECT_THAT([&] { WriteCableTypesFile(noFolder, kOwnTypes); },
                testing::ThrowsMessage<CableTypesFileError>(HasSubstr(DisplayPath(noFolder))));
}

// ---- The name a run is shown with ----

TEST(CableNaming, EveryEntryNamesTheRunsItIsChosenFor) {
    // Built-in and own entries together, each applied to a fresh run and then named back.
    const CableCatalog catalog(kOwnTypes);
    for (const CableType* type : catalog.AllTypes()) {
        SCOPED_TRACE(type->name);
        TLeitung run;
        ApplyCableType(run, *type);
        // Also shows that no two entries share what a project file stores: the first
        // match would then be another entry's name.
        EXPECT_EQ(CableTypeNameOfRun(catalog, run), type->name);
        // MatchingCableType must return the catalogue's own entry, the same pointer that AllTypes
        // gave.
        EXPECT_EQ(MatchingCableType(catalog, run), type);
    }
}

TEST(CableNaming, OnlyValuesAProjectFileStoresAlikeMatch) {
    const CableCatalog catalog;
    // The start values, 0.75 mm^2 at 0.0178, are no standard cable.
    EXPECT_EQ(CableTypeNameOfRun(catalog, TLeitung{}), "custom");

    // Class 2, 0.5 mm^2: 36.0 ohm/km is 0.018 ohm * mm^2 / m, stored as 180 in steps of
    // 0.0001. 0.01804 is still stored as 180, 0.01806 as 181.
    TLeitung run;
    run.querschnitt = 0.5;
    // 0.01804 / 0.0001 = 180.4 rounds to 180, the same as 0.018; 0.01806 gives 180.6, which rounds
    // to 181.
    run.spezifisch = 0.01804;
    EXPECT_EQ(CableTypeNameOfRun(catalog, run), "IEC 60228 class 2, 0.5 mm\u00b2");
    run.spezifisch = 0.01806;
    EXPECT_EQ(CableTypeNameOfRun(catalog, run), "custom");
    // The cross section in steps of 0.001 mm^2: 0.5004 is stored as 500, 0.501 is not.
    run.spezifisch = 0.018;
    run.querschnitt = 0.5004;
    EXPECT_EQ(CableTypeNameOfRun(catalog, run), "IEC 60228 class 2, 0.5 mm\u00b2");
    // 0.501 is one step away from 500, so even the exact resistance does not rescue the match.
    run.querschnitt = 0.501;
    EXPECT_EQ(CableTypeNameOfRun(catalog, run), "custom");
}

TEST(CableNaming, AnOwnTypeWithABuiltInTypesValuesShowsTheBuiltInName) {
    // Catalogue order decides: the built-in families come first.
    const CableCatalog catalog({{"NYM 1.5", 1.5, 12.1}});
    TLeitung run;
    ApplyCableType(run, *catalog.Find("NYM 1.5"));
    EXPECT_EQ(CableTypeNameOfRun(catalog, run), "IEC 60228 class 2, 1.5 mm\u00b2");
}

TEST(CableNaming, RunsKeepTheirNamesThroughAProjectFile) {
    const CableCatalog catalog(kOwnTypes);
    const std::vector<const CableType*> types = catalog.AllTypes();
    // Each type gets its own cell and one more cell is kept for the custom run, so there must be
    // fewer types than cells.
    ASSERT_LT(types.size(), std::size_t(kCellCount));

    Z9KModel model;
    for (std::size_t i = 0; i < types.size(); ++i) {
        TLeitung& run = model.cell(int(i));
        run.typ = Leitung_Horizontal;
        run.laenge = 10.0 + double(i);
        ApplyCableType(run, *types[i]);
    }
    const int customCell = int(types.size());
    model.cell(customCell).querschnitt = 1.5;
    // At 1.5 mm², 0.0172 matches no entry here: class 2 gives 0.01815, class 5 gives 13.3 * 1.5 /
    // 1000 = 0.01995 and the own 1.5 mm² type gives 0.02055.
    model.cell(customCell).spezifisch = 0.0172;

    const test::TempDir dir;
    const auto file = dir / "catalogue.z9k";
    SaveProjectFile(model, file);
    Z9KModel loaded;
    // The test stops here if loading fails, since the names checked below would then mean nothing.
    ASSERT_TRUE(LoadProjectFile(loaded, file));

    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i]->name);
        EXPECT_EQ(CableTypeNameOfRun(catalog, loaded.cell(int(i))), types[i]->name);
    }
    EXPECT_EQ(CableTypeNameOfRun(catalog, loaded.cell(customCell)), "custom");

    // The file keeps the values whole: class 2, 1.5 mm^2 has 0.01815 ohm * mm^2 / m, which
    // the file's integer alone would give back as 0.0182. The name holds either way.
    const int class2 =
        int(std::find(types.begin(), types.end(), catalog.Find("IEC 60228 class 2, 1.5 mm\u00b2")) -
            types.begin());
    EXPECT_NEAR(model.cell(class2).spezifisch, 0.01815, 1e-15);
    // Before saving, the value only has to be within 1e-15 of 0.01815; after loading it must equal
    // the double 0.01815 exactly.
    EXPECT_EQ(loaded.cell(class2).spezifisch, 0.01815);
}

} // namespace
} // namespace z9k
