// z9k-report on project files: a good file gives a PDF report and exit status 0; a file
// that cannot be read, or a report that cannot be written, gives 2 and a message naming
// it, and no PDF.
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "files/ProjectFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace z9k::test {
namespace {

// The tool under test is the program named by the macro Z9K_REPORT_PROGRAM, so the build must
// define that macro for this file to compile.
const QString kProgram = QStringLiteral(Z9K_REPORT_PROGRAM);

QString Path(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// The tool's own messages on stderr (Qt may add notes of its platform).
QStringList ToolMessages(const QString& err) {
    // Only lines that begin with "z9k-report: " are kept, so an empty list means the tool said
    // nothing of its own, whatever notes Qt added.
    return err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^z9k-report: ")));
}

TEST(Z9kReport, WritesTheReportOfAProjectFile) {
    TempDir dir;
    const auto project = dir / "branch example.z9k";
    // The figures expected below, such as 1.486 A and 29.2 V, are those of this network's report.
    SaveProjectFile(TelvarBranchNetwork(), project);
    const QString pdf = Path(dir / "out.pdf");

    const ProgramRun run = RunProgram(kProgram, {Path(project), QStringLiteral("-o"), pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ToolMessages(run.err).isEmpty()) << run.err.toStdString();
    ASSERT_GE(PdfPageCount(pdf), 1);
    const QString text = PdfText(pdf);
    for (const char* part : {"branch example.z9k", "1.486 A", "32.9 V", "29.2 V", "below 32.0 V"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(text.contains(QLatin1String(part))) << text.toStdString();
    }
}

// A shortened file still counts as readable. Exit status 0 and a warning are expected, and the PDF
// holds what was read before the cut.
TEST(Z9kReport, AFileThatStopsEarlyGivesAWarningAndTheReportOfWhatWasRead) {
    TempDir dir;
    const auto project = dir / "cut.z9k";
    SaveProjectFile(TelvarBranchNetwork(), project);
    // The entry of slot 5 lacks its efficiency: the reading stops there, slots 0 to 4 are
    // read.
    std::string text;
    {
        std::ifstream in(project);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // rfind finds the last efficiency entry in the file. The closing tag is then searched from
    // there, so the cut takes exactly that one element, both tags included.
    const auto begin = text.rfind("<wirkungsgrad>");
    const auto end = text.find("</wirkungsgrad>", begin);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The file is rewritten from the text before the opening tag and the text after the closing
    // tag. The closing tag is 15 characters, hence the string_view size rather than a bare offset.
    std::ofstream(project, std::ios::trunc)
        << text.substr(0, begin) << text.substr(end + std::string_view("</wirkungsgrad>").size());
    const QString pdf = Path(dir / "out.pdf");

    const ProgramRun run = RunProgram(kProgram, {Path(project), QStringLiteral("-o"), pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString message = ToolMessages(run.err).join(QLatin1Char('\n'));
    EXPECT_TRUE(message.contains(QStringLiteral("warning"))) << run.err.toStdString();
    EXPECT_TRUE(message.contains(Path(project))) << run.err.toStdString();
    // 29.2 V also appears in the full report, so its presence shows that the slots read before the
    // cut are still reported.
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("29.2 V")));
}

TEST(Z9kReport, AFileThatCannotBeReadOrWrittenIsExitTwoWithAMessage) {
    TempDir dir;
    const auto good = dir / "good.z9k";
    SaveProjectFile(TelvarBranchNetwork(), good);
    const auto malformed = dir / "malformed.z9k";
    // The root and its elements are left unclosed, so reading must fail with a message that
    // mentions XML.
    std::ofstream(malformed) << "<Z9K><Leitung><typ>0</typ>";
    const QString pdf = Path(dir / "out.pdf");

    const struct {
        const char* name;
        QStringList arguments;
        QString named; // the message names this
        // An empty reason adds nothing to the check, because QString::contains of an empty string
        // is true for any message.
        QString reason;
    } cases[] = {
        {"missing file",
         {Path(dir / "missing.z9k"), QStringLiteral("-o"), pdf},
         Path(dir / "missing.z9k"),
         QString()},
        {"malformed file",
         {Path(malformed), QStringLiteral("-o"), pdf},
         Path(malformed),
         QStringLiteral("XML")},
        {"output folder missing",
         {Path(good), QStringLiteral("-o"), Path(dir / "no" / "out.pdf")},
         Path(dir / "no" / "out.pdf"),
         QString()},
        {"no output named", {Path(good)}, QStringLiteral("--output"), QString()},
        {"unknown option",
         {Path(good), QStringLiteral("-o"), pdf, QStringLiteral("--colour")},
         QStringLiteral("--colour"),
         QString()},
        {"unknown language",
         {Path(good), QStringLiteral("-o"), pdf, QStringLiteral("--language"),
          QStringLiteral("fr")},
         QStringLiteral("--language"),
         QStringLiteral("fr")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(kProgram, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        const QString message = ToolMessages(run.err).join(QLatin1Char('\n'));
        EXPECT_TRUE(message.contains(c.named)) << run.err.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << run.err.toStdString();
        // Every case shares the same two output paths. A PDF written by any case would fail that
        // case here and every later one, since nothing removes it.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(QFile::exists(Path(dir / "no" / "out.pdf")));
    }
}

} // namespace
} // namespace z9k::test
