// The core's and the report's texts in German, with the program's translators installed as
// the German program installs them; and the same texts in English again once they are
// removed, exactly as before.
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "files/ProjectFile.h"
#include "language/Language.h"
#include "model/CheckDetails.h"
#include "model/Conditions.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "plan/WorstCase.h"
#include "report/Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace z9k::test {
namespace {

// Installs German for one test and leaves English behind, whatever the test does.
class GermanTest : public ::testing::Test {
protected:
    // Each test body runs only after German is installed. If UseLanguage reports failure, the
    // assertion stops the test before any text is compared against the German expectations.
    void SetUp() override { ASSERT_TRUE(gui::UseLanguage(gui::Language::German)); }
    // gtest runs TearDown even after a failed assertion in the body, so every later test starts in
    // English. The result of UseLanguage is not checked here.
    void TearDown() override { gui::UseLanguage(gui::Language::English); }
};

// The message of a project file that cannot be read.
std::string LoadError(std::string_view bytes) {
    // A fresh, empty model is used for each call. The broken XML is expected to throw
    // ProjectFileError, and its message carries the name passed as the third argument.
    Z9KModel model;
    try {
        LoadProjectFileFromBuffer(model, bytes, "plan.z9k");
    } catch (const ProjectFileError& e) {
        return e.what();
    }
    // This is reached only if the load succeeds. The sentinel then fails the prefix comparison for
    // the case instead of passing silently. Exceptions of other types escape to gtest and fail the
    // test.
    return "no error";
}

// The message of a check that stops.
std::string CheckError(const Z9KModel& network) {
    // RunSystemCheck takes a non-const model, so the check runs on a copy and the caller's network
    // stays as it was.
    Z9KModel copy = network;
    try {
        RunSystemCheck(copy);
    } catch (const ArithmeticError& e) {
        return e.what();
    }
    // This is reached when the check finishes without an ArithmeticError; any other exception
    // leaves the function.
    return "no error";
}

// HeadroomText reads these factors as shares of the load. For 1.23 and 1.61 the expected texts say
// "grow by 23 %" and "grows by 61 %". For 0.5 and 0.42 they say "shrink by 50 %" and "at 42,0 %".
Headroom Shares(double limit, double collapse) {
    Headroom h;
    h.limitFactor = limit;
    h.collapseFactor = collapse;
    return h;
}

// Each text as the German program shows it, and as it reads without a translator.
struct Case {
    // The name labels the case in SCOPED_TRACE, and "load error" selects the prefix-only
    // comparison.
    const char* name;
    // text is called once per language, so each call must build its string from the translator
    // active at that moment, not reuse an earlier one.
    std::string (*text)();
    const char* german;
    const char* english;
};

// A zero at querschnitt of cell (0, 0) makes the check divide by zero. The message names that cell
// as row 1, column 1, since the texts count from one.
Z9KModel ZeroCrossSection() {
    Z9KModel m = TelvarBranchNetwork();
    m.cell(0, 0).querschnitt = 0.0;
    return m;
}

// Capture-less lambdas convert to the function pointer in Case. Every case passes ",", so figures
// such as 4,0 A and 32,0 V are the same in both languages and only the words differ.
// MarginText(31.5) gives 0,500 V, which is 32.0 minus 31.5.
const Case kCases[] = {
    {"verdict", [] { return VerdictText(Verdict::OutOfLimit); }, "verletzt", "out of limit"},
    {"no path", [] { return VerdictText(Verdict::NoPath); }, "keine Verbindung", "no path"},
    {"current words", [] { return CurrentLimitWords(false, ","); }, "über 4,0 A", "above 4,0 A"},
    {"voltage words", [] { return VoltageLimitWords(true, ","); }, "mindestens 32,0 V",
     "at least 32,0 V"},
    {"margin", [] { return MarginText(31.5, ","); }, "0,500 V unter 32,0 V",
     "0,500 V below 32,0 V"},
    {"no operating point", [] { return NoOperatingPointText(); }, "kein Arbeitspunkt",
     "no operating point"},
    {"headroom", [] { return HeadroomText(Shares(1.23, 1.61), ","); },
     "die Last darf um 23 % wachsen, bevor ein Grenzwert verletzt wird; die Leitung bricht "
     "zusammen, wenn die Last um 61 % wächst",
     "the load may grow by 23 % before a limit is broken; the line collapses if the load grows "
     "by 61 %"},
    {"collapse below the load", [] { return HeadroomText(Shares(0.5, 0.42), ","); },
     "die Last muss um 50 % sinken, damit alle Grenzwerte eingehalten werden; die Leitung kann "
     "diese Last nicht tragen: Sie bricht bei 42,0 % davon zusammen",
     "the load must shrink by 50 % to keep every limit; the line cannot carry this load: it "
     "collapses at 42,0 % of it"},
    {"content type", [] { return ContentTypeName(Sinus); }, "Sinus (Alarmsignale)",
     "Sinus (Alarm Signals)"},
    {"element", [] { return ElementName(Knick_Rechts); }, "Knick", "Bend"},
    {"cell", [] { return CellName(CellIndex(2, 3)); }, "Feld (Zeile 3, Spalte 4)",
     "cell (row 3, column 4)"},
    {"empty slot", [] { return SlotModelName(TKR_XX{}); }, "Ohne Lautsprecher",
     "Without a Speaker"},
    {"margin column", [] { return SlotTable(CheckDetails{}, ",").header[6]; },
     "Abstand zu 32,0 V (V)", "Margin to 32,0 V (V)"},
    {"unstable", [] { return UnstableWarningText(); },
     "Das dargestellte Z9K-System könnte instabil werden!",
     "The Z9K system shown could become unstable!"},
    {"conditions",
     [] {
         // 38.0 appears as the lowest CCU output voltage and 30.0 as the conductor temperature in
         // °C.
         return ConditionsText(Conditions{38.0, 30.0}, ",");
     },
     "niedrigste Ausgangsspannung der Zentrale 38,0 V, Leiter bei 30 °C",
     "lowest CCU output voltage 38,0 V, conductors at 30 °C"},
    {"load error", [] { return LoadError("<XML><PARAMETER></XML>"); },
     "Die Projektdatei \"plan.z9k\" kann nicht gelesen werden: sie ist kein wohlgeformtes XML: ",
     "Cannot read the project file \"plan.z9k\": it is not well-formed XML: "},
    {"check error", [] { return CheckError(ZeroCrossSection()); },
     "Division durch null in der Systemprüfung: Feld (Zeile 1, Spalte 1) hat einen "
     "Leitungsquerschnitt von 0 mm².",
     "Division by zero in the system check: cell (row 1, column 1) has a cable cross section of "
     "0 mm²."},
};

TEST_F(GermanTest, TheCoresTextsAreGermanAndEnglishAgainWithoutTheTranslator) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The load error ends in the parser's own words; the rest is the whole text.
        const std::string german = c.text();
        // Every case is compared on its expected prefix. The load error ends in the parser's own
        // message, which is not fixed here, so it gets only this check.
        EXPECT_EQ(german.substr(0, std::string(c.german).size()), c.german);
        if (std::string(c.name) != "load error") {
            EXPECT_EQ(german, c.german);
        }
    }
    // Switching back inside the test shows that removing the translator restores English. TearDown
    // then repeats the same call.
    gui::UseLanguage(gui::Language::English);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // These are the same calls as in the German loop, now without the translator.
        const std::string english = c.text();
        EXPECT_EQ(english.substr(0, std::string(c.english).size()), c.english);
        if (std::string(c.name) != "load error") {
            EXPECT_EQ(english, c.english);
        }
    }
}

// Every head of the check's tables has its German text: none is left as it is.
TEST_F(GermanTest, EveryHeadOfTheCheckTablesIsTranslated) {
    // An empty CheckDetails is enough because only the headers are compared.
    const CheckDetails none;
    // The lambda builds the three tables' headers afresh, once under each language.
    const auto heads = [&none] {
        return std::vector<std::vector<std::string>>{SummaryTable(none, ",").header,
                                                     SlotTable(none, ",").header,
                                                     CableRunTable(none, ",").header};
    };
    const auto german = heads();
    gui::UseLanguage(gui::Language::English);
    const auto english = heads();
    // Sizes are asserted first, so the index loops below stay inside both vectors.
    ASSERT_EQ(german.size(), english.size());
    for (std::size_t t = 0; t < english.size(); ++t) {
        ASSERT_EQ(german[t].size(), english[t].size());
        for (std::size_t c = 0; c < english[t].size(); ++c) {
            // A header that is equal in both languages counts as untranslated. The English text is
            // printed to name it.
            EXPECT_NE(german[t][c], english[t][c]) << english[t][c];
        }
    }
}

// z9k-report --language de writes the report in German: its headings, the heads and
// verdicts of its tables and the footer, with no English of them left. Its figures keep
// the decimal point of z9k-report.
TEST(Z9kReportGerman, LanguageDeWritesTheReportInGerman) {
    // The project is saved to a file and checked by a separate z9k-report process. The German
    // therefore comes from that program's --language option, not from this process.
    TempDir dir;
    const auto project = dir / "branch.z9k";
    SaveProjectFile(TelvarBranchNetwork(), project);
    const QString pdf = QString::fromStdString((dir / "de.pdf").string());
    const ProgramRun run =
        RunProgram(QStringLiteral(Z9K_REPORT_PROGRAM),
                   {QString::fromStdString(project.string()), QStringLiteral("-o"), pdf,
                    QStringLiteral("--language"), QStringLiteral("de")});
    // On failure, the program's standard error is shown.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // simplified() turns line breaks and runs of spaces into single spaces, so phrases that the
    // PDF splits across lines still match.
    const QString text = PdfText(pdf).simplified();
    for (const char* german :
         {"Z9K System Check – Bericht",
          "Ergebnisse des Z9K-System-Checks",
          "Signalart: Sinus (Alarmsignale), 0.0 dB bezogen auf ein Sinussignal",
          "I(max) am Ausgang der Zentrale",
          "Platz 1: Telvar 10",
          "Acht Durchläufe",
          "Urteil (exakt)",
          "innerhalb von 4.0 A",
          "mindestens 32.0 V",
          "unter 32.0 V",
          "Reserve: die Last muss um",
          "Lautsprecher",
          "32.0 V (V)",
          "Urteil exakt",
          "0.945 eingehalten eingehalten",
          "-2.795 verletzt verletzt",
          "Leitungsabschnitte auf den verbundenen Wegen",
          "Gerade Leitung",
          "Abzweig",
          "Knick",
          "Senkrechte Leitung",
          "Spannungsfall (V)",
          "Ungünstigste Bedingungen",
          "Ausgelegt für: niedrigste Ausgangsspannung der Zentrale",
          "Leitungsliste unter den ungünstigsten Bedingungen",
          "eigene Werte 0.750 4.747",
          "Ohne Lautsprecher",
          "Seite 1 von 3",
          "Bericht vom"}) {
        // The figures here keep "." as the separator, since no decimal comma is asked of
        // z9k-report.
        EXPECT_TRUE(text.contains(QString::fromUtf8(german))) << german << " in\n"
                                                              << text.toStdString();
    }
    // These words must not appear anywhere in the text, so none of the German phrases above may
    // contain one of them as a substring.
    for (const char* english : {"Report",        "Results",
                                "Content type",  "relative to",
                                "CCU output",    "Slot",
                                "Eight passes",  "Verdict",
                                "within",        "at least",
                                "below",         "Headroom",
                                "Loudspeakers",  "Speaker",
                                "Margin",        "limit",
                                "Cable runs",    "Straight Line",
                                "Junction",      "Bend",
                                "Vertical Line", "Voltage drop",
                                "Exact current", "Worst-case",
                                "Planned for",   "Without a Speaker",
                                "Page "}) {
        // The whole text is printed, so a leftover English word can be found in context.
        EXPECT_FALSE(text.contains(QString::fromUtf8(english))) << english << " in\n"
                                                                << text.toStdString();
    }
}

// Under other worst-case conditions page 1 leads with their verdict and its note in German,
// as the German status bar says it.
TEST_F(GermanTest, PageOneLeadsWithTheWorstCaseVerdictInGerman) {
    TempDir dir;
    Z9KModel model = ExampleBranchNetwork();
    // This raises laenge of cell (2, 5) to 20.0 in the example network before the worst case is
    // judged.
    model.cell(2, 5).laenge = 20.0;
    // These conditions differ from the fixed check's 40,0 V and 20 °C, as the expected note
    // states, so page 1 leads with the worst-case verdict.
    model.WorstCase = Conditions{36.0, 60.0};
    report::ReportInput input = report::CheckedReport(model, QString(), QDate(2026, 12, 15));
    // The decimal comma is set on the input directly, because the report is written in this
    // process.
    input.decimalSeparator = ",";
    const QString pdf = QString::fromStdString((dir / "de.pdf").string());
    report::WriteReportPdf(pdf, input);
    const QString first = PdfText(pdf, 1).simplified();
    const std::string verdict = JudgeWorstCase(model, ",").text;
    // rfind with position 0 returns 0 only when verdict starts with the prefix.
    EXPECT_EQ(verdict.rfind("Ungünstigster Fall (36,0 V, 60 °C): ", 0), 0U) << verdict;
    // The verdict and its note must stand together, in this order, on page 1. Both come from the
    // same German translator.
    EXPECT_TRUE(first.contains(QString::fromStdString(verdict) +
                               QStringLiteral(" Die Ergebnisse darunter sind die der "
                                              "festgelegten Prüfung bei 40,0 V und 20 °C; die "
                                              "exakten Werte unter den ungünstigsten "
                                              "Bedingungen folgen unter „Ungünstigste "
                                              "Bedingungen“.")))
        << first.toStdString();
}

} // namespace
} // namespace z9k::test
