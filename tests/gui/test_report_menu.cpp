// File -> Export Report as PDF… and Print Report…: the report of the network and of the
// results the window shows, to the file chosen in the file dialog or to the printer set
// in the print dialog (a PDF printer here).
#include "GuiTestSupport.h"
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "app/Application.h"
#include "app/F_Main.h"
#include "files/ProjectFile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace z9k::gui::test {
namespace {

using z9k::test::PdfPageCount;
using z9k::test::PdfText;

class ReportMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        TForm1::Options options;
        options.splash = false;
        options.openUrl = [](const QUrl&) { return true; };
        options.printDialog = [this](QPrinter& printer) {
            ++printDialogs;
            proposed = printer.outputFileName();
            if (printTo.isEmpty()) {
                return false;
            }
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
            return true;
        };
        form = CreateWindows(prompter, options);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form->pendingUpdate().F_Update = true; // close without the exit question
        form.reset();
    }

    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
    // The Telvar branch network opened from its project file.
    void openBranch() {
        SaveProjectFile(z9k::test::TelvarBranchNetwork(), dir / "branch.z9k");
        form->openProjectFile(path("branch.z9k"));
    }
    void runCheck() {
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        ASSERT_FALSE(form->findChild<QLabel*>(QStringLiteral("Label1"))->isHidden());
    }
    QAction* action(const char* name) {
        auto* a = form->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    z9k::test::TempDir dir;
    ScriptedPrompter prompter;
    QString printTo;  // empty: the print dialog is cancelled
    QString proposed; // the file the print dialog proposes for printing to a file
    int printDialogs = 0;
    std::unique_ptr<TForm1> form;
};

TEST_F(ReportMenuTest, TheItemsSitInTheFileMenuWithTheirShortcuts) {
    auto* menu = form->findChild<QMenu*>(QStringLiteral("menuFile"));
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* name;
        const char* text;
        QKeySequence keys;
    } items[] = {
        {"actionExportReport", "&Export Report as PDF\u2026",
         QKeySequence(QStringLiteral("Ctrl+E"))},
        {"actionPrintReport", "&Print Report\u2026", QKeySequence(QStringLiteral("Ctrl+P"))},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        QAction* a = action(item.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(item.text));
        EXPECT_EQ(a->shortcut(), item.keys);
        EXPECT_TRUE(menu->actions().contains(a));
    }
}

TEST_F(ReportMenuTest, ExportWritesTheReportOfWhatTheWindowShows) {
    openBranch();
    runCheck();
    prompter.files.push_back(path("report.pdf"));
    action("actionExportReport")->trigger();

    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.log().front();
    const FileRequest& request = prompter.shown.front().request;
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(request.proposedName, path("branch"));
    ASSERT_GE(PdfPageCount(path("report.pdf")), 1);
    const QString text = PdfText(path("report.pdf"));
    for (const char* part : {"branch.z9k", "I(max) = 1.486 A", "U(in,min) = 32.9 V", "29.2 V"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(text.contains(QLatin1String(part))) << text.toStdString();
    }
}

// The report shows the outcome the window keeps from its check; it does not work the
// figures out again. A model changed behind the window's back (no command does that:
// every change hides the results) would otherwise give other figures.
TEST_F(ReportMenuTest, TheReportShowsTheOutcomeOfTheWindowsCheck) {
    openBranch();
    runCheck();
    ASSERT_TRUE(form->checkResult().has_value());
    for (int i = 0; i < kCellCount; ++i) {
        form->model().cell(i).laenge *= 4.0;
    }
    Z9KModel changed = form->model();
    ASSERT_NE(RunSystemCheck(changed).imax, form->checkResult()->check.imax);
    prompter.files.push_back(path("report.pdf"));
    action("actionExportReport")->trigger();

    const QString text = PdfText(path("report.pdf"));
    for (const char* part : {"I(max) = 1.486 A", "U(in,min) = 32.9 V"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(text.contains(QLatin1String(part))) << text.toStdString();
    }
}

TEST_F(ReportMenuTest, WithTheResultsHiddenTheReportSaysTheCheckHasNotRun) {
    openBranch();
    runCheck();
    form->RadioGroup1Click(Speech); // any change hides the results
    prompter.files.push_back(path("report.pdf"));
    action("actionExportReport")->trigger();

    const QString text = PdfText(path("report.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("has not been run"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("I(max)"))) << text.toStdString();
}

TEST_F(ReportMenuTest, AfterACheckThatDoesNotSettleTheReportSaysSo) {
    SaveProjectFile(z9k::test::UnsettledNetwork(), dir / "unsettled.z9k");
    form->openProjectFile(path("unsettled.z9k"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    prompter.files.push_back(path("report.pdf"));
    action("actionExportReport")->trigger();

    ASSERT_EQ(prompter.log().front(),
              "warning|Warning!|" + std::string(z9k::kUnstableWarning)); // the check's own box
    const QString text = PdfText(path("report.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("does not settle"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("I(max)"))) << text.toStdString();
}

TEST_F(ReportMenuTest, CancelledDialogsWriteNothing) {
    openBranch();
    runCheck();
    prompter.files.push_back(QString()); // the file dialog's Cancel
    action("actionExportReport")->trigger();
    action("actionPrintReport")->trigger(); // printTo is empty: the print dialog's Cancel

    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(prompter.log(), std::vector<std::string>{"file|Export Report as PDF|"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1); // branch.z9k alone
}

// Printing to a file proposes what "Export Report as PDF" proposes: the project's folder
// and name with ".pdf", no colon from the title, not the home folder.
TEST_F(ReportMenuTest, PrintToFileProposesTheProjectsPdf) {
    openBranch();
    action("actionPrintReport")->trigger();
    EXPECT_EQ(proposed, path("branch.pdf"));

    prompter.files.push_back(QString()); // the export's dialog, cancelled
    action("actionExportReport")->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].request.proposedName + ".pdf", proposed);
}

TEST_F(ReportMenuTest, PrintGoesToThePrinterTheDialogSet) {
    openBranch();
    runCheck();
    printTo = path("printed.pdf");
    action("actionPrintReport")->trigger();

    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.log().front();
    ASSERT_GE(PdfPageCount(printTo), 1);
    const QString text = PdfText(printTo);
    for (const char* part : {"branch.z9k", "1.486 A", "below 32.0 V", "Page 1 of"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(text.contains(QLatin1String(part))) << text.toStdString();
    }
}

TEST_F(ReportMenuTest, AFileThatCannotBeWrittenGoesToTheErrorReport) {
    openBranch();
    prompter.files.push_back(path("no-such-folder/report.pdf"));
    action("actionExportReport")->trigger();

    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].kind, Shown::ErrorReport);
    EXPECT_TRUE(prompter.shown[1].text.contains(path("no-such-folder/report.pdf")))
        << prompter.shown[1].text.toStdString();
}

} // namespace
} // namespace z9k::gui::test
