// Help -> Language and Help -> User Manual: the language is kept in the user's settings for
// the next start, and the manual opens from the files beside the program, in its language.
#include "GuiTestSupport.h"
#include "app/Application.h"
#include "app/UserManual.h"
#include "gui/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace z9k::gui::test {
namespace {

// Puts the program back in English whatever a test did.
struct EnglishAtEnd {
    // Switches the running program back to English when the guard leaves scope, so a test that
    // called UseLanguage with German does not leave later tests in German, even when an ASSERT
    // ends the test early.
    ~EnglishAtEnd() { UseLanguage(Language::English); }
};

// Each test builds the main window through open(), which records every URL the window asks to open
// in `opened` and answers with browserStarts instead of starting a browser; TearDown closes the
// window and drops the stored language.
class HelpMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // gui_main points the settings at a throwaway folder; each test starts without a
        // stored language.
        ASSERT_FALSE(ProgramSettings().fileName().startsWith(QDir::homePath() + "/.config"));
        ProgramSettings().remove(QStringLiteral("language"));
    }
    void TearDown() override {
        if (form) {
            form->pendingUpdate().F_Update = true; // close without the exit question
            form.reset();
        }
        // Removed again so that a code a test stored, such as "de", does not stay in the settings
        // after the last test has run.
        ProgramSettings().remove(QStringLiteral("language"));
    }
    // The default empty list leaves the window to search its own folders, which the built-manual
    // test relies on; the other tests pass temporary folders.
    void open(QStringList manualFolders = {}) {
        TForm1::Options options;
        options.splash = false;
        // The lambda reads browserStarts at each call rather than when the window is built, so a
        // test may change the answer between two triggers of the same window.
        options.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return browserStarts;
        };
        options.manualFolders = std::move(manualFolders);
        form = CreateWindows(prompter, options);
    }
    // Yields nullptr when no action has that object name; trigger() asserts on it so a renamed
    // action fails with its name instead of crashing.
    QAction* action(const char* name) {
        return form->findChild<QAction*>(QString::fromLatin1(name));
    }
    void trigger(const char* name) {
        QAction* a = action(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    // An absent key gives an invalid QVariant, whose text is empty, so this returns "" when
    // nothing is stored.
    static QString storedCode() {
        return ProgramSettings().value(QStringLiteral("language")).toString();
    }

    // Collects the message boxes the window shows; tests read them through shown and log().
    ScriptedPrompter prompter;
    std::vector<QUrl> opened;
    bool browserStarts = true; // what the system answers to opening a page
    // Owned here; reset() destroys the window, after F_Update is set so that closing asks nothing.
    std::unique_ptr<TForm1> form;
};

// Only the exact lowercase "de" counts as German: no key, "en", an unknown "fr", an empty string
// and upper-case "DE" all fall back to English.
TEST_F(HelpMenuTest, LanguageMenuOffersBothLanguagesWithTheStoredOneChecked) {
    const struct {
        const char* stored; // nullptr: nothing stored
        bool german;
    } cases[] = {{nullptr, false}, {"en", false}, {"de", true},
                 {"fr", false},    {"", false},   {"DE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Set before the window is built, because the checked action has to follow the stored
        // value the new window finds.
        if (c.stored) {
            ProgramSettings().setValue(QStringLiteral("language"), QString::fromLatin1(c.stored));
        } else {
            ProgramSettings().remove(QStringLiteral("language"));
        }
        EXPECT_EQ(StoredLanguage(), c.german ? Language::German : Language::English);
        open();
        auto* menu = form->menuBar()->findChild<QMenu*>(QStringLiteral("menuLanguage"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QStringLiteral("&Language"));
        QAction* english = action("actionLanguageEnglish");
        QAction* german = action("actionLanguageGerman");
        ASSERT_NE(english, nullptr);
        ASSERT_NE(german, nullptr);
        EXPECT_EQ(english->text(), QStringLiteral("English"));
        EXPECT_EQ(german->text(), QStringLiteral("Deutsch"));
        EXPECT_TRUE(english->isCheckable() && german->isCheckable());
        EXPECT_EQ(english->isChecked(), !c.german);
        EXPECT_EQ(german->isChecked(), c.german);
        ASSERT_NE(english->actionGroup(), nullptr);
        EXPECT_EQ(english->actionGroup(), german->actionGroup());
        EXPECT_TRUE(english->actionGroup()->isExclusive());
        // The menu says when a choice takes effect, on a line that does nothing.
        const QList<QAction*> entries = menu->actions();
        // Found by its text rather than by position, since the menu also holds the two language
        // actions.
        const auto note = std::find_if(entries.begin(), entries.end(), [](QAction* a) {
            return a->text() == QStringLiteral("Takes effect at the next start");
        });
        ASSERT_NE(note, entries.end());
        EXPECT_FALSE((*note)->isEnabled());
        // Closed inside the loop so the next case builds a fresh window that reads the newly
        // stored value.
        form->pendingUpdate().F_Update = true;
        form.reset();
    }
}

// Storing "de" shows exactly one information box; picking German again adds none, while switching
// back to English stores "en" and shows a second box, giving shown sizes 1, 1 and 2.
TEST_F(HelpMenuTest, ChoosingALanguageStoresItForTheNextStartAndSaysSoOnce) {
    open();
    trigger("actionLanguageGerman");
    EXPECT_EQ(storedCode(), QStringLiteral("de"));
    EXPECT_TRUE(action("actionLanguageGerman")->isChecked());
    EXPECT_FALSE(action("actionLanguageEnglish")->isChecked());
    // The running program stays as it is until the next start.
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(action("actionUserManual")->text(), QStringLiteral("User &Manual"));
    ASSERT_EQ(prompter.log(),
              (std::vector<std::string>{"information|Language|The program will use the "
                                        "language you chose at its next start."}));

    // The same choice again changes nothing and asks nothing.
    trigger("actionLanguageGerman");
    EXPECT_EQ(prompter.shown.size(), 1U);

    trigger("actionLanguageEnglish");
    EXPECT_EQ(storedCode(), QStringLiteral("en"));
    EXPECT_EQ(prompter.shown.size(), 2U);
    EXPECT_EQ(StoredLanguage(), Language::English);
}

// The <html lang="..."> of a page.
QString PageLanguage(const QString& path) {
    // Yields an empty string when the file cannot be opened or has no lang attribute; otherwise
    // the two characters after the 12-character prefix, so a page starting with `<html lang="de">`
    // gives "de".
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype at = text.indexOf(QStringLiteral("<html lang=\""));
    return at < 0 ? QString() : text.mid(at + 12, 2);
}

// Runs once per language: UseLanguage switches the running program, and the opened page must be
// index.html in a folder named by the code under the build tree's manual folder.
TEST_F(HelpMenuTest, UserManualOpensTheBuiltManualInTheProgramsLanguage) {
    // Without folders of its own the window looks where the program looks: beside the
    // installed program, then in the build tree, which holds the manual as built.
    EnglishAtEnd english;
    const struct {
        Language language;
        const char* code;
    } cases[] = {{Language::English, "en"}, {Language::German, "de"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(UseLanguage(c.language));
        opened.clear();
        open();
        trigger("actionUserManual");
        EXPECT_TRUE(prompter.shown.empty()) << prompter.log().front();
        ASSERT_EQ(opened.size(), 1U);
        ASSERT_TRUE(opened[0].isLocalFile()) << opened[0].toString().toStdString();
        const QFileInfo page(opened[0].toLocalFile());
        EXPECT_TRUE(page.isFile()) << page.filePath().toStdString();
        EXPECT_EQ(page.fileName(), QStringLiteral("index.html"));
        EXPECT_EQ(page.dir().dirName(), QString::fromLatin1(c.code));
        EXPECT_EQ(PageLanguage(page.filePath()), QString::fromLatin1(c.code));
        // Both sides go through absolutePath, so redundant "." or ".." segments in either path
        // cannot make equal folders differ.
        EXPECT_EQ(page.dir().absolutePath(),
                  QDir(QStringLiteral(Z9K_BINARY_DIR "/manual/") + c.code).absolutePath());
        form->pendingUpdate().F_Update = true;
        form.reset();
    }
}

// A folder laid out as the manual is: <lang>/index.html for each language given.
void MakeManual(const QString& folder, std::initializer_list<const char*> languages) {
    // Writes a minimal page whose lang attribute matches its folder name, so PageLanguage reads
    // back the code the folder stands for.
    for (const char* code : languages) {
        const QString dir = QDir(folder).filePath(QString::fromLatin1(code));
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile page(QDir(dir).filePath(QStringLiteral("index.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QByteArray("<html lang=\"") + code + "\"></html>");
    }
}

// The search goes folder by folder per language: English is found in the first folder, German is
// missing there and comes from the second, and with only the first folder or with no folders the
// result is empty.
TEST_F(HelpMenuTest, UserManualTakesTheFirstFolderThatHasTheLanguageAndSaysWhenNoneHas) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString installed = QDir(root.path()).filePath(QStringLiteral("installed"));
    const QString built = QDir(root.path()).filePath(QStringLiteral("built"));
    MakeManual(installed, {"en"});
    MakeManual(built, {"en", "de"});

    EXPECT_EQ(FindUserManual({installed, built}, Language::English),
              QDir(installed).filePath(QStringLiteral("en/index.html")));
    EXPECT_EQ(FindUserManual({installed, built}, Language::German),
              QDir(built).filePath(QStringLiteral("de/index.html")));
    EXPECT_EQ(FindUserManual({installed}, Language::German), QString());
    EXPECT_EQ(FindUserManual({}, Language::English), QString());

    // The folder is never created, so no page exists; the window opens no URL and shows one error
    // that names the folder with native separators.
    const QString missing = QDir(root.path()).filePath(QStringLiteral("missing"));
    open({missing});
    trigger("actionUserManual");
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(prompter.shown.size(), 1U);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Error);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error!"));
    EXPECT_TRUE(prompter.shown[0].text.contains(QDir::toNativeSeparators(missing)))
        << prompter.shown[0].text.toStdString();
}

// When no browser starts for the manual, the window says so and names the page to open.
TEST_F(HelpMenuTest, UserManualSaysWhereTheManualIsWhenNoBrowserStarts) {
    // The window still asks to open the file URL; because the answer is false it follows with a
    // warning quoting the native path of that page.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    MakeManual(root.path(), {"en"});
    const QString page = QDir(root.path()).filePath(QStringLiteral("en/index.html"));
    browserStarts = false;
    open({root.path()});
    trigger("actionUserManual");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(page));
    ASSERT_EQ(prompter.log(),
              (std::vector<std::string>{
                  "warning|User Manual|No browser could be started to show the user manual. "
                  "Open this file in a browser: \"" +
                  QDir::toNativeSeparators(page).toStdString() + "\""}));

    // A browser that starts: nothing to say.
    browserStarts = true;
    // Cleared so the second trigger is checked on its own: one more URL and no message.
    prompter.shown.clear();
    trigger("actionUserManual");
    EXPECT_EQ(opened.size(), 2U);
    EXPECT_TRUE(prompter.shown.empty());
}

// Exactly two folders: first share/doc/z9k-system-check/manual one level above the program's
// folder, cleaned of "..", then the manual folder of the build tree given by Z9K_BINARY_DIR.
TEST(UserManualFolders, InstalledBesideTheProgramFirstThenTheBuildTree) {
    const QDir program(QCoreApplication::applicationDirPath());
    const QStringList folders = UserManualFolders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QDir::cleanPath(program.absoluteFilePath(
                              QStringLiteral("../share/doc/z9k-system-check/manual"))));
    EXPECT_EQ(QDir(folders[1]).absolutePath(),
              QDir(QStringLiteral(Z9K_BINARY_DIR "/manual")).absolutePath());
}

} // namespace
} // namespace z9k::gui::test
