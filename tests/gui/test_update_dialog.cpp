// The update dialog and the main window's part of the update, with the files served by
// the tests' TLS server on 127.0.0.1 and signed by a throwaway minisign key.
#include "DialogTestSupport.h"
#include "UpdateTestServer.h"
#include "UpdateWindowFixture.h"

#include "gui/Locale.h"
#include "language/Language.h"
#include "update/U_Crypto.h"
#include "update/UpdateCheck.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"
#include "updategui/StartInstaller.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace z9k::gui::test {
namespace {

using z9k::test::WriteBytes;

class UpdateDialogTest : public UpdateWindowTest {
protected:
    static void SetUpTestSuite() {
        s_certificates = std::make_unique<TestCertificates>();
        if (!z9k::test::MinisignProgram().empty()) {
            s_key = z9k::test::MakeMinisignKey(s_keys.path(), "maker");
        }
    }
    static void TearDownTestSuite() { s_certificates.reset(); }

    void SetUp() override {
        if (z9k::test::MinisignProgram().empty()) {
            GTEST_FAIL() << z9k::test::kMinisignMissing;
        }
        m_files = std::make_unique<UpdateTestServer>(*s_certificates, m_server.path(),
                                                     m_work / "requests.log");
        trusted = s_certificates->authority();
        m_config = z9k::test::TestConfig(s_key.publicKeyLine);
        m_config.versionUrlText =
            EncodeKeyedHex(m_config.urlKey, m_files->url("files/version.htm"));
        m_config.setupUrlText = EncodeKeyedHex(m_config.urlKey, m_files->url("files/setup.htm"));
        makeWindows(m_config);
    }

    // A version file as the maker's tool writes it, signed with its version.
    void publishVersion(const std::string& text) {
        WriteVersionFile(m_config, text, m_server / "version.htm");
        sign(CheckVersionText(text));
    }
    // A version file of any content, `plain` being the decoded text, signed as `signedAs`.
    void publishRawVersion(const std::string& plain, ServerVersion signedAs = {1, 2}) {
        WriteBytes(m_server / "version.htm", z9k::test::XorBytes(plain, m_config.fileKey));
        sign(signedAs);
    }
    void sign(ServerVersion version) {
        ASSERT_TRUE(z9k::test::SignWithMinisign(s_key, m_server / "version.htm",
                                                m_server / "version.htm.minisig",
                                                VersionStatement(version)));
    }
    void removeVersion() { std::filesystem::remove(m_server / "version.htm"); }

    void sendActivation() {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(dialog, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(dialog, &activate);
    }

    static inline std::unique_ptr<TestCertificates> s_certificates;
    static inline z9k::test::TempDir s_keys;
    static inline z9k::test::MinisignKeyPair s_key;
    z9k::test::TempDir m_server;
    z9k::test::TempDir m_work;
    std::unique_ptr<UpdateTestServer> m_files;
    UpdateConfig m_config;
};

TEST_F(UpdateDialogTest, Layout) {
    EXPECT_EQ(dialog->windowTitle(), "Z9K_RovezaRudud Update Dialog");
    EXPECT_EQ(dialog->size(), QSize(452, 165));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_EQ(dialog->parentWidget(), form.get());
    const Place places[] = {
        {"RichEdit1", {8, 8, 440, 121}, ""},
        {"Button_Update", {8, 135, 287, 25}, "Install Update"},
        {"ProgressBar1", {8, 135, 287, 25}, ""}, // in the place of "Install Update"
        {"Label_Status", {8, 135, 287, 25}, ""}, // the same, during the version check
        {"CancelBtn", {301, 135, 147, 25}, "Abort"},
    };
    ExpectLayout(dialog, places);
    EXPECT_TRUE(richEdit()->isReadOnly());
    EXPECT_EQ(richEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(richEdit()->font(), TahomaPx(11));
    EXPECT_EQ(richEdit()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(installButton()->isHidden());
    EXPECT_TRUE(progressBar()->isHidden());
    EXPECT_TRUE(Find<QLabel>(dialog, "Label_Status")->isHidden());
}

TEST_F(UpdateDialogTest, EscapeClosesTheDialog) {
    publishVersion("Z9K 1V2\nNotes"); // newer: the dialog stays open
    prompter.answers = {true};
    const When offered([this] { return dialog->UpdateCheckDone; },
                       [this] { QTest::keyClick(dialog, Qt::Key_Escape); });
    clickUpdate();
    EXPECT_TRUE(offered.fired());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdateDialogTest, UpdateCommand) {
    const std::string question =
        "question|Question|Do you want to update the program? This will delete the current "
        "settings!";
    struct Case {
        const char* name;
        bool answer;
        bool online;
        std::vector<std::string> log;
        bool checked; // the dialog opened and ran its check
    };
    const Case cases[] = {
        {"No", false, true, {question}, false},
        {"offline",
         true,
         false,
         {question, "error|Error!|A search for a new update is not possible because there is no "
                    "internet connection."},
         false},
        {"online",
         true,
         true,
         {question, "information|Information!|A new program version is not available."},
         true},
    };
    publishVersion("Z9K_RovezaRudud 1V1\nThe same version");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        flagsSeen.clear();
        richEdit()->clear();
        dialog->UpdateCheckDone = true; // "Update?" clears it before the dialog opens
        prompter.answers = {c.answer};
        online = c.online;
        clickUpdate();
        EXPECT_EQ(prompter.log(), c.log);
        EXPECT_EQ(flagsSeen,
                  c.answer ? std::vector<std::uint32_t>{7} : std::vector<std::uint32_t>{});
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(text(), c.checked ? "Z9K_RovezaRudud 1V1\nThe same version" : "");
        EXPECT_TRUE(dialog->UpdateCheckDone);
        EXPECT_TRUE(tempEntries().empty());
    }
}

TEST_F(UpdateDialogTest, CheckRunsOncePerOpening) {
    publishVersion("Z9K_RovezaRudud 1V2\nFirst notes");
    runUpdate([this] {
        EXPECT_TRUE(installButton()->isVisible());
        publishVersion("Z9K_RovezaRudud 1V3\nSecond notes");
        for (int i = 0; i < 3; ++i) {
            sendActivation();
        }
        QTest::qWait(50);
        EXPECT_EQ(text(), "Z9K_RovezaRudud 1V2\nFirst notes");
        clickIfShown("CancelBtn");
    });
    EXPECT_EQ(count(Shown::Information, kAvailable), 1);
    EXPECT_EQ(dialog->ServerMajor, 1);
    EXPECT_EQ(dialog->ServerMinor, 2);

    // The next opening checks again.
    runUpdate();
    EXPECT_EQ(count(Shown::Information, kAvailable), 2);
    EXPECT_EQ(text(), "Z9K_RovezaRudud 1V3\nSecond notes");
    EXPECT_EQ(dialog->ServerMinor, 3);
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdateDialogTest, TextStaysUntilACheckReplacesIt) {
    const QString kept = QStringLiteral("Z9K_RovezaRudud 1V1\nKept notes");
    struct Case {
        const char* name;
        std::function<void()> serve;
        QString text; // after the second opening
    };
    const Case cases[] = {
        {"bytes that do not add up to 0",
         [this] { publishRawVersion("Z9K_RovezaRudud 1V2\nOther notes\n# no sum\n"); }, kept},
        {"no version file", [this] { removeVersion(); }, kServerNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publishVersion(kept.toStdString());
        runUpdate();
        EXPECT_EQ(text(), kept);
        prompter.shown.clear();
        c.serve();
        runUpdate();
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(prompter.log().size(), 1u); // the question only
        EXPECT_TRUE(installButton()->isHidden());
        EXPECT_TRUE(dialog->UpdateCheckDone);
        EXPECT_TRUE(tempEntries().empty());
    }
}

// A version line that does not convert goes to the error report. The box takes the
// activation and gives it back when it closes; that must not run the check (and the box)
// again, but any other activation does, since the check has not been done.
TEST_F(UpdateDialogTest, FailedCheckRunsAgainAtANewActivationButNotBehindItsErrorBox) {
    const std::string plain = CompleteVersionText("Z9K_RovezaRudud 1V2 - 06.03.2023\nNotes");
    publishRawVersion(plain);
    int reports = 0;
    bool activatedAgain = false;
    std::vector<std::string> filesAtReport;
    prompter.answers = {true};
    prompter.onShow = [&](const Shown& s) {
        if (s.kind != Shown::ErrorReport) {
            return;
        }
        ++reports;
        filesAtReport = updateFiles();
        EXPECT_FALSE(dialog->UpdateCheckDone);
        EXPECT_EQ(text(), "Z9K_RovezaRudud 1V2 - 06.03.2023\nNotes");
        EXPECT_NE(s.text.indexOf(QStringLiteral("is not a valid version number")), -1)
            << s.text.toStdString();
        if (reports == 1) {
            // What the window system does around a real box.
            QApplication::setActiveWindow(nullptr);
            sendActivation(); // while the box is open
            QTimer::singleShot(20, dialog, [&] {
                QApplication::setActiveWindow(dialog); // the box has closed
                QTimer::singleShot(50, dialog, [&] {
                    activatedAgain = true;
                    sendActivation();
                });
            });
        } else {
            EXPECT_TRUE(activatedAgain) << "the check ran again behind its own error box";
            QTimer::singleShot(0, dialog, [this] { clickIfShown("CancelBtn"); });
        }
    };
    clickUpdate();
    prompter.onShow = nullptr;
    EXPECT_EQ(reports, 2);
    // The files stay for the next check to overwrite, until the dialog closes: then the
    // update's folder goes.
    EXPECT_EQ(filesAtReport,
              (std::vector<std::string>{std::string(kVersionHtmName), std::string(kVersionSigName),
                                        std::string(kVersionTxtName)}));
    EXPECT_TRUE(tempEntries().empty());
}

TEST_F(UpdateDialogTest, FailedPackageDownloadKeepsTheDialogOpenAndCanBeRepeated) {
    publishVersion("Z9K_RovezaRudud 1V2\nNotes"); // and no package to fetch
    int attempts = 0;
    runUpdate([&] {
        ++attempts;
        QTest::mouseClick(installButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(installButton()->isVisible());
        EXPECT_TRUE(progressBar()->isHidden());
        EXPECT_TRUE(updateFiles().empty()); // the partial package is removed
        ++attempts;
        QTest::mouseClick(installButton(), Qt::LeftButton);
        clickIfShown("CancelBtn");
    });
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(count(Shown::Error, kNoConnection), 2);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(form->pendingUpdate().F_Update);
    EXPECT_TRUE(tempEntries().empty());
}

// The notes are text: tags are shown as they are, never rendered.
TEST_F(UpdateDialogTest, ReleaseNotesAreShownAsPlainText) {
    publishVersion("Z9K_RovezaRudud 1V2\n<b>Bold</b> <a href=\"https://evil.invalid\">x</a>");
    runUpdate();
    EXPECT_EQ(text(), "Z9K_RovezaRudud 1V2\n<b>Bold</b> <a href=\"https://evil.invalid\">x</a>");
}

// A version file whose signature is missing or does not fit is not read: like a bad byte
// sum, nothing is shown and no update is offered.
TEST_F(UpdateDialogTest, VersionFileWithoutAValidSignatureIsIgnored) {
    struct Case {
        const char* name;
        std::function<void()> serve;
    };
    const Case cases[] = {
        {"no signature",
         [this] {
             publishVersion("Z9K_RovezaRudud 1V2\nNotes");
             std::filesystem::remove(m_server / "version.htm.minisig");
         }},
        {"signed as another version",
         [this] {
             WriteVersionFile(m_config, "Z9K_RovezaRudud 9V9\nNotes", m_server / "version.htm");
             sign({1, 2});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        richEdit()->setPlainText(QStringLiteral("earlier text"));
        prompter.shown.clear();
        runUpdate();
        EXPECT_EQ(prompter.shown.size(), 1u); // the question only
        EXPECT_EQ(text(), "earlier text");
        EXPECT_TRUE(installButton()->isHidden());
        EXPECT_TRUE(dialog->UpdateCheckDone);
        EXPECT_TRUE(tempEntries().empty());
    }
}

TEST_F(UpdateDialogTest, CloseStartsTheHandedOverInstallerWithoutAsking) {
    z9k::test::TempDir dir;
    const QString installer = QString::fromStdString((dir / "Z9K_Setup.exe").string());
    WriteBytes(dir / "Z9K_Setup.exe", "#!/bin/sh\n");
    form->Start_Update(installer,
                       std::make_shared<VerifiedFile>(VerifiedFile::Read(dir / "Z9K_Setup.exe")));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(started, std::vector<QString>{installer});
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(form->pendingUpdate().F_Update);
    EXPECT_EQ(form->pendingUpdate().F_UpdateFile, installer);
}

TEST_F(UpdateDialogTest, MissingInstallerAtCloseDropsTheUpdate) {
    form->Start_Update(QStringLiteral("/nonexistent/Z9K_Setup.exe"), {});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.log(),
              std::vector<std::string>{"error|Error!|The update file was not found! "});
    EXPECT_FALSE(form->pendingUpdate().F_Update);
    EXPECT_TRUE(form->pendingUpdate().F_UpdateFile.isEmpty());
    EXPECT_TRUE(started.empty());
    // The next close is an ordinary one.
    prompter.answers = {false};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompter.log().back(),
              "question|Question!|Do you want to exit the program? All settings will be lost! ");
    prompter.answers = {true};
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(started.empty());
}

// Whatever sits at the installer's path when the window closes is started only when it is
// the file that was verified; otherwise the error report says so, nothing is started, the
// update is dropped with its folder and the next close is an ordinary one.
TEST_F(UpdateDialogTest, InstallerChangedAfterVerificationIsNotStarted) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> swap;
        const char* reason;
    };
    const Case cases[] = {
        {"content changed",
         [](const std::filesystem::path& f) { WriteBytes(f, "#!/bin/sh\necho other\n"); },
         "its content has changed"},
        {"a link to a copy",
         [](const std::filesystem::path& f) {
             WriteBytes(f.parent_path() / "copy", z9k::test::ReadBytes(f));
             std::filesystem::remove(f);
             std::filesystem::create_symlink(f.parent_path() / "copy", f);
         },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        const std::filesystem::path folder = CreateUpdateFolder();
        const std::filesystem::path installer = folder / "Z9K_Setup.exe";
        WriteBytes(installer, "#!/bin/sh\necho verified\n");
        auto verified = std::make_shared<VerifiedFile>(VerifiedFile::Read(installer));
        c.swap(installer);
        form->Start_Update(QString::fromStdString(installer.string()), verified);
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(count(Shown::ErrorReport), 1);
        EXPECT_NE(prompter.shown.back().text.indexOf(QStringLiteral("is not started")), -1)
            << prompter.shown.back().text.toStdString();
        EXPECT_NE(prompter.shown.back().text.indexOf(QString::fromLatin1(c.reason)), -1)
            << prompter.shown.back().text.toStdString();
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(form->pendingUpdate().F_Update);
        EXPECT_FALSE(z9k::test::Exists(folder));
    }
    prompter.answers = {false};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompter.log().back(),
              "question|Question!|Do you want to exit the program? All settings will be lost! ");
}

// Between the last check and the start another file of the same user is renamed over the
// installer's name: what runs is still the verified file, and the interpreter of a script
// installer reads the verified file too, not whatever the name leads to by then.
TEST_F(UpdateDialogTest, TheVerifiedFileIsStartedNotItsName) {
    z9k::test::TempDir work;
    const std::filesystem::path mark = work / "ran";
    const auto script = [&](const char* word) {
        return "#!/bin/sh\necho " + std::string(word) + " > '" + mark.string() + "'\n";
    };
    const std::filesystem::path folder = CreateUpdateFolder();
    const std::filesystem::path installer = folder / "Z9K_Setup.exe";
    WriteBytes(installer, script("verified"));
    auto verified = std::make_shared<VerifiedFile>(VerifiedFile::Read(installer));
    WriteBytes(work / "other", script("other"));
    std::filesystem::permissions(work / "other", std::filesystem::perms::owner_all);
    alsoAtStart = [&](const VerifiedFile& file) {
        std::filesystem::rename(work / "other", installer);
        return StartInstaller(file);
    };
    form->Start_Update(QString::fromStdString(installer.string()), verified);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.shown.empty());
    std::string seen;
    [[maybe_unused]] const bool settled = QTest::qWaitFor(
        [&] {
            seen = z9k::test::Exists(mark) ? z9k::test::ReadBytes(mark) : std::string();
            return seen == "verified\n" || seen == "other\n";
        },
        10000);
    EXPECT_EQ(seen, "verified\n");
}

// An installer that cannot run here (a Windows program on Linux) is reported: the window
// stays open, the update is dropped and the next close asks as ever.
TEST_F(UpdateDialogTest, AnInstallerThatCannotStartIsReported) {
    const std::filesystem::path folder = CreateUpdateFolder();
    const std::filesystem::path installer = folder / "Z9K_Setup.exe";
    WriteBytes(installer, std::string("MZ\x90\0\x03\0\0\0", 8) + std::string(120, '\0'));
    auto verified = std::make_shared<VerifiedFile>(VerifiedFile::Read(installer));
    alsoAtStart = [](const VerifiedFile& file) { return StartInstaller(file); };
    form->Start_Update(QString::fromStdString(installer.string()), verified);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(count(Shown::ErrorReport), 1);
    const QString shown = prompter.shown.back().text;
    EXPECT_NE(shown.indexOf(QStringLiteral("could not be started")), -1) << shown.toStdString();
    EXPECT_NE(shown.indexOf(QStringLiteral("Exec format error")), -1) << shown.toStdString();
    EXPECT_FALSE(form->pendingUpdate().F_Update);
    EXPECT_FALSE(z9k::test::Exists(folder));
    prompter.answers = {false};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompter.log().back(),
              "question|Question!|Do you want to exit the program? All settings will be lost! ");
}

// The dialog made while German is installed: its own texts, its boxes and the errors of
// the update's core are German. Every test ends in English again.
class UpdateDialogGermanTest : public UpdateDialogTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseLanguage(Language::German));
        UpdateDialogTest::SetUp();
    }
    void TearDown() override {
        UpdateDialogTest::TearDown();
        UseLanguage(Language::English);
    }

    // What the dialog showed after the question of the main window, which is not its own.
    std::vector<std::string> dialogLog() const {
        std::vector<std::string> log = prompter.log();
        EXPECT_FALSE(log.empty());
        if (!log.empty()) {
            log.erase(log.begin());
        }
        return log;
    }
};

TEST_F(UpdateDialogGermanTest, TextsAreGermanAndFitTheFixedLayout) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Z9K_RovezaRudud Aktualisierung"));
    EXPECT_EQ(installButton()->text(), QString::fromUtf8("Update installieren"));
    EXPECT_EQ(Find<QPushButton>(dialog, "CancelBtn")->text(), QString::fromUtf8("Abbrechen"));

    // What the check says while it runs stays in the label after it.
    publishVersion("Z9K_RovezaRudud 1V1\nNotes");
    runUpdate();
    auto* status = Find<QLabel>(dialog, "Label_Status");
    EXPECT_TRUE(QRegularExpression(
                    QString::fromUtf8("^Anfrage an Update-Server\u2026 \\d+ Bytes erhalten$"))
                    .match(status->text())
                    .hasMatch())
        << status->text().toStdString();

    // The longest status text (a whole version file received) and both buttons' texts fit
    // the places that the dialog's fixed layout gives them.
    const QString longest =
        QString::fromUtf8("Anfrage an Update-Server\u2026 65536 Bytes erhalten");
    EXPECT_EQ(QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                          "Asking the update server\u2026 %1 bytes received")
                  .arg(65536),
              longest);
    EXPECT_LE(QFontMetricsF(status->font()).horizontalAdvance(longest),
              status->contentsRect().width());
    for (const char* name : {"Button_Update", "CancelBtn"}) {
        auto* button = Find<QPushButton>(dialog, name);
        EXPECT_LE(button->sizeHint().width(), button->width()) << name;
    }
}

TEST_F(UpdateDialogGermanTest, OutcomesOfTheCheckAndTheDownloadAreGerman) {
    const std::string available = "information|Hinweis!|Eine neue Programmversion ist verfügbar.";
    struct Case {
        const char* name;
        std::function<void()> serve;
        std::vector<std::string> log; // after the main window's question
        QString text;                 // in the text box afterwards
    };
    const Case cases[] = {
        {"not newer",
         [this] { publishVersion("Z9K_RovezaRudud 1V1\nDieselbe Version"); },
         {"information|Hinweis!|Es ist keine neue Programmversion verfügbar."},
         QString::fromUtf8("Z9K_RovezaRudud 1V1\nDieselbe Version")},
        {"no version file",
         [this] { removeVersion(); },
         {},
         QString::fromUtf8("Fehler: Server nicht gefunden!!")},
        {"newer, no package",
         [this] { publishVersion("Z9K_RovezaRudud 1V2\nNeu"); },
         {available, "error|Fehler!|Das Update kann nicht geladen werden, weil keine Verbindung "
                     "zum Internet besteht."},
         QString::fromUtf8("Z9K_RovezaRudud 1V2\nNeu")},
        {"newer, a package that does not verify",
         [this] {
             publishVersion("Z9K_RovezaRudud 1V2\nNeu");
             WriteBytes(m_server / "setup.htm", std::string(100, 'x'));
         },
         {available, "error|Fehler!|Die Signatur der Datei ist ungültig! Das Update wird "
                     "abgebrochen!"},
         QString::fromUtf8("Z9K_RovezaRudud 1V2\nNeu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_server / "setup.htm");
        c.serve();
        richEdit()->clear();
        prompter.shown.clear();
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        EXPECT_EQ(dialogLog(), c.log);
        EXPECT_EQ(text(), c.text);
        EXPECT_TRUE(started.empty());
    }
}

// The core's errors reach the general error report in German: a version line that does
// not read, at the check, and a package too short for its header, at the download.
TEST_F(UpdateDialogGermanTest, ErrorsOfTheUpdatesCoreAreReportedInGerman) {
    struct Case {
        const char* name;
        std::function<void()> serve;
        std::string message;
    };
    const Case cases[] = {
        {"version line",
         [this] {
             publishRawVersion(CompleteVersionText("Z9K_RovezaRudud 1V2 - 06.03.2023\nNotes"));
         },
         "\"2 - 06.03.2023\" ist keine gültige Versionsnummer (Versionszeile "
         "\"Z9K_RovezaRudud 1V2 - 06.03.2023\")"},
        {"short package",
         [this] {
             publishVersion("Z9K_RovezaRudud 1V2\nNeu");
             WriteBytes(m_server / "setup.htm", std::string(10, 'x'));
         },
         "kann nicht gelesen werden: Es enthält 10 Bytes, weniger als die 63 seines Kopfteils"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        prompter.shown.clear();
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        ASSERT_EQ(count(Shown::ErrorReport), 1);
        const std::string report = prompter.shown.back().text.toStdString();
        EXPECT_NE(report.find(c.message), std::string::npos) << report;
        EXPECT_EQ(report.find("Cannot"), std::string::npos) << report;
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(tempEntries().empty());
    }
}

// The reason why an installer is not started comes from the core, in German too.
TEST_F(UpdateDialogGermanTest, AChangedInstallerIsReportedInGerman) {
    const std::filesystem::path folder = CreateUpdateFolder();
    const std::filesystem::path installer = folder / "Z9K_Setup.exe";
    WriteBytes(installer, "#!/bin/sh\necho verified\n");
    auto verified = std::make_shared<VerifiedFile>(VerifiedFile::Read(installer));
    WriteBytes(installer, "#!/bin/sh\necho other\n");
    form->Start_Update(QString::fromStdString(installer.string()), verified);
    ASSERT_EQ(count(Shown::ErrorReport), 1);
    const std::string report = prompter.shown.back().text.toStdString();
    EXPECT_NE(report.find("(ihr Inhalt hat sich geändert)"), std::string::npos) << report;
    EXPECT_TRUE(started.empty());
}

// Back in English, a new dialog and the core speak English again, exactly as before.
TEST_F(UpdateDialogGermanTest, EnglishAgainGivesTheEnglishTexts) {
    ASSERT_TRUE(UseLanguage(Language::English));
    TDlg_Update_Fenster english(prompter, m_config, form.get());
    EXPECT_EQ(english.windowTitle(), "Z9K_RovezaRudud Update Dialog");
    EXPECT_EQ(Find<QPushButton>(&english, "Button_Update")->text(), "Install Update");
    EXPECT_EQ(Find<QPushButton>(&english, "CancelBtn")->text(), "Abort");
    try {
        ParseVersionLine("Z9K 1Vx");
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"x\" is not a valid version number (version line \"Z9K 1Vx\")");
    }
}

} // namespace
} // namespace z9k::gui::test
