// The program's command line: what it opens, what it prints, what it refuses.
#include "app/Application.h"
#include "base/ProgramInfo.h"

#include <gtest/gtest.h>

namespace z9k::gui::test {
namespace {

struct Case {
    QStringList args; // after the program's name
    int status;
    QString file; // the file to open when the program runs
    QString out;  // the start of stdout
    QString err;  // a part of stderr
};

TEST(CommandLine, Table) {
    const QString version = QStringLiteral("Z9K System Check ") +
                            QString::fromLatin1(z9k::kProgramVersion) + QStringLiteral("\n");
    const Case cases[] = {
        {{}, 0, {}, {}, {}},
        {{"hall.z9k"}, 0, "hall.z9k", {}, {}},
        {{"--", "--json"}, 0, "--json", {}, {}}, // a file of that name
        {{"--", "--help"}, 0, "--help", {}, {}},
        {{"--help"}, 0, {}, "Usage: z9k-system-check [options] [FILE]\n", {}},
        {{"-h", "hall.z9k"}, 0, {}, "Usage: z9k-system-check [options] [FILE]\n", {}},
        {{"--version"}, 0, {}, version, {}},
        {{"-v"}, 0, {}, version, {}},
        {{"--bogus"}, 2, {}, {}, "'bogus'"},
        {{"hall.z9k", "-x"}, 2, {}, {}, "'x'"},
        {{"--version=3"}, 2, {}, {}, "'--version'"}, // an option without a value given one
        {{"a.z9k", "b.z9k"}, 2, {}, {}, "\"a.z9k\", \"b.z9k\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramArguments a = ParseProgramArguments(
            QStringList{QStringLiteral("/opt/z9k/z9k-system-check")} + c.args);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.exit, c.status != 0 || !c.out.isEmpty());
        EXPECT_EQ(a.file, c.file);
        EXPECT_TRUE(c.out.isEmpty() ? a.out.isEmpty() : a.out.startsWith(c.out))
            << a.out.toStdString();
        if (c.err.isEmpty()) {
            EXPECT_TRUE(a.err.isEmpty()) << a.err.toStdString();
        } else {
            EXPECT_TRUE(a.err.startsWith("z9k-system-check: ")) << a.err.toStdString();
            EXPECT_TRUE(a.err.contains(c.err)) << a.err.toStdString();
        }
    }
}

} // namespace
} // namespace z9k::gui::test
