// File -> Open Recent: the last eight project files, in the test's own settings folder.
#include "MainWindowFixture.h"

#include "app/RecentFiles.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

namespace z9k::gui::test {
namespace {

// Each test starts from an empty recent-files list and keeps its project files in a temporary
// directory that lasts as long as the fixture.
class OpenRecentTest : public MainWindowTest {
protected:
    // The settings file is deleted before MainWindowTest::SetUp runs, so anything that setup reads
    // from the settings finds no list left by an earlier test.
    void SetUp() override {
        // gui_main points the settings at a throwaway folder; each test starts empty.
        const QString settings = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Rovezarudud"), kApplicationTitle)
                                     .fileName();
        // If the settings were not redirected, the path would lie under the home directory's
        // .config folder; the test then stops here, before QFile::remove could delete a real
        // user's settings, and prints the path it found.
        ASSERT_FALSE(settings.startsWith(QDir::homePath() + "/.config")) << settings.toStdString();
        QFile::remove(settings);
        MainWindowTest::SetUp();
    }
    // Joins the name onto the temporary directory; the file does not have to exist yet.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Queues the name as the answer to the next file dialog, then clicks Button2. The tests rely
    // on this writing the file and putting it at the top of the recent list.
    void save(const QString& file) {
        prompter.files.push_back(file);
        click("Button2");
    }
    // The entries of the menu as it shows when it opens.
    QList<QAction*> entries() {
        QMenu* recent = form->findChild<QMenu*>("menuOpenRecent");
        // EXPECT rather than ASSERT, because googletest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_NE(recent, nullptr);
        if (!recent) {
            return {};
        }
        // Emitting aboutToShow runs whatever rebuilds the submenu, so actions() returns the
        // entries a user would see rather than the ones from the last time it opened.
        Q_EMIT recent->aboutToShow();
        return recent->actions();
    }

    // QTemporaryDir removes the directory and the saved projects in it when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(OpenRecentTest, InTheFileMenu) {
    QMenu* file = form->menuBar()->findChild<QMenu*>("menuFile");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(form->menuBar()->actions().constFirst(), file->menuAction());
    // Right below File -> Open...
    const QList<QAction*> items = file->actions();
    ASSERT_GE(items.size(), 2);
    // Index 1 of the File menu is Open Recent's own menu action, which places it directly after
    // Open.
    EXPECT_EQ(items[1], form->findChild<QMenu*>("menuOpenRecent")->menuAction());
    // With no files the submenu still has three entries: a disabled placeholder, a separator and a
    // disabled Clear Menu.
    const QList<QAction*> none = entries();
    ASSERT_EQ(none.size(), 3);
    EXPECT_EQ(none[0]->text(), "No recent files");
    EXPECT_FALSE(none[0]->isEnabled());
    EXPECT_TRUE(none[1]->isSeparator());
    EXPECT_EQ(none[2]->text(), "Clear Menu");
    EXPECT_FALSE(none[2]->isEnabled());
}

TEST_F(OpenRecentTest, TheLastEightSavedOrLoadedNewestFirst) {
    // Nine saves, f0 to f8, are one more than the list holds, so the oldest, f0, falls off.
    for (int n = 0; n < 9; ++n) {
        save(path(QStringLiteral("f%1.z9k").arg(n)));
    }
    // Saving f3 again moves its entry to the top instead of adding a second one. The list is then
    // 3, 8, 7, 6, 5, 4, 2, 1: eight entries, with no f0.
    save(path("f3.z9k")); // once only, at the top again
    QStringList expected;
    for (int n : {3, 8, 7, 6, 5, 4, 2, 1}) {
        expected << path(QStringLiteral("f%1.z9k").arg(n));
    }
    EXPECT_EQ(RecentFiles(), expected);
    // The file names, each with its whole path as its hint; then "Clear Menu".
    const QList<QAction*> shown = entries();
    // Eight files, one separator and Clear Menu make ten.
    ASSERT_EQ(shown.size(), 10);
    // Each entry is "&N name", so the digits 1 to 8 act as keyboard mnemonics; the full native
    // path is only in the tooltip.
    EXPECT_EQ(shown[0]->text(), "&1 f3.z9k");
    EXPECT_EQ(shown[0]->toolTip(), QDir::toNativeSeparators(expected[0]));
    EXPECT_EQ(shown[7]->text(), "&8 f1.z9k");
    EXPECT_EQ(shown[7]->toolTip(), QDir::toNativeSeparators(expected[7]));
    EXPECT_TRUE(shown[8]->isSeparator());
    EXPECT_EQ(shown[9]->text(), "Clear Menu");
    EXPECT_TRUE(shown[9]->isEnabled());
    // A QMenu shows action tooltips only when toolTipsVisible is set, so without it the full paths
    // would never appear.
    EXPECT_TRUE(form->findChild<QMenu*>("menuOpenRecent")->toolTipsVisible());

    // A file loaded goes to the top as well.
    prompter.answers.push_back(true);
    prompter.files.push_back(path("f1.z9k"));
    // The queued true answers the load question, and the queued path is the file Button3 loads.
    click("Button3");
    EXPECT_EQ(RecentFiles().constFirst(), path("f1.z9k"));
}

TEST_F(OpenRecentTest, ChosenFileLoadsAsLoadDoes) {
    // The example network is saved to hall.z9k, so the file holds it. Button5, confirmed, then
    // clears the model, and the ASSERT proves the model now differs from the file.
    form->model() = ExampleBranchNetwork();
    save(path("hall.z9k"));
    prompter.answers.push_back(true);
    click("Button5");
    ASSERT_NE(form->model().LeitungsNetz, ExampleBranchNetwork().LeitungsNetz);

    prompter.shown.clear();
    prompter.saveAnswers.push_back(DiscardAnswer::Yes); // "Delete all Settings" is unsaved
    // hall.z9k is the only recent file, so the first entry is hall.z9k.
    entries().constFirst()->trigger();
    // A single prompt combines the load question with the unsaved-changes warning; the Yes queued
    // before it discards the changes.
    EXPECT_EQ(prompter.log(),
              std::vector<std::string>{"question+save|Question|Do you want to load the data? "
                                       "This will delete the current data!|The network has "
                                       "changes that are not saved."});
    // After loading, the model, the caption and the clean state all match what Load gives.
    EXPECT_EQ(form->model().LeitungsNetz, ExampleBranchNetwork().LeitungsNetz);
    EXPECT_EQ(form->caption(), "Z9K System Check   [ hall.z9k ]");
    EXPECT_FALSE(form->hasUnsavedChanges());

    // Answered No: nothing happens.
    prompter.shown.clear();
    prompter.answers.push_back(false);
    entries().constFirst()->trigger();
    // Only the one question is shown; the model is not touched.
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(OpenRecentTest, MissingFileLeavesTheListWithAMessage) {
    save(path("kept.z9k"));
    save(path("gone.z9k"));
    // gone.z9k was saved last, so it is the first entry; its file is then deleted on disk.
    ASSERT_TRUE(QFile::remove(path("gone.z9k")));
    const Z9KModel before = form->model();
    prompter.shown.clear();
    entries().constFirst()->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Error);
    EXPECT_EQ(prompter.shown[0].title, "Error!");
    EXPECT_TRUE(prompter.shown[0].text.contains(QDir::toNativeSeparators(path("gone.z9k"))));
    EXPECT_TRUE(prompter.shown[0].text.contains("removed from the list of recent files"));
    // Only the missing file leaves the list; kept.z9k stays, and the model is unchanged.
    EXPECT_EQ(RecentFiles(), QStringList{path("kept.z9k")});
    EXPECT_EQ(form->model(), before);
    EXPECT_EQ(entries().size(), 3); // kept.z9k, the separator, "Clear Menu"
}

TEST_F(OpenRecentTest, ClearMenuEmptiesTheList) {
    save(path("a.z9k"));
    save(path("b.z9k"));
    const QList<QAction*> shown = entries();
    // Two files, a separator and Clear Menu, so Clear Menu is at index 3.
    ASSERT_EQ(shown.size(), 4);
    ASSERT_EQ(shown[3]->text(), "Clear Menu");
    shown[3]->trigger();
    EXPECT_TRUE(RecentFiles().isEmpty());
    const QList<QAction*> none = entries();
    ASSERT_FALSE(none.isEmpty());
    // Once the list is cleared, the placeholder entry returns.
    EXPECT_EQ(none[0]->text(), "No recent files");
    // The files themselves stay.
    EXPECT_TRUE(QFileInfo::exists(path("a.z9k")));
}

} // namespace
} // namespace z9k::gui::test
