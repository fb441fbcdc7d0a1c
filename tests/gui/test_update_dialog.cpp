// The update dialog and the main window's part of the update, without a network: the
// dialog fetches its files from file:// addresses.
#include "DialogTestSupport.h"
#include "UpdateWindowFixture.h"

#include "gui/Locale.h"
#include "update/U_Crypto.h"
#include "update/UpdateCheck.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"

#include <QUrl>

namespace z9k::gui::test {
namespace {

using z9k::test::WriteBytes;

class UpdateDialogTest : public UpdateWindowTest {
protected:
    void SetUp() override {
        m_config = z9k::test::TestConfig();
        m_config.versionUrlText = EncodeKeyedHex(m_config.urlKey, FileUrl("version.htm"));
        m_config.setupUrlText = EncodeKeyedHex(m_config.urlKey, FileUrl("setup.htm"));
        makeWindows(m_config);
    }

    std::string FileUrl(const char* name) const {
        return QUrl::fromLocalFile(QString::fromStdString((m_server / name).string()))
            .toString()
            .toStdString();
    }

    // A version file as the maker's tool writes it.
    void publishVersion(const std::string& text) {
        WriteVersionFile(m_config, text, m_server / "version.htm");
    }
    // A version file of any content, `plain` being the decoded text.
    void publishRawVersion(const std::string& plain) {
        WriteBytes(m_server / "version.htm", z9k::test::XorBytes(plain, m_config.fileKey));
    }
    void removeVersion() { std::filesystem::remove(m_server / "version.htm"); }

    std::vector<std::string> updateFolder() const { return FileNames(UpdateTempFolder()); }

    void sendActivation() {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(dialog, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(dialog, &activate);
    }

    z9k::test::TempDir m_server;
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
        {"CancelBtn", {301, 135, 147, 25}, "Abort"},
    };
    ExpectLayout(dialog, places);
    EXPECT_TRUE(richEdit()->isReadOnly());
    EXPECT_EQ(richEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(richEdit()->font(), TahomaPx(11));
    EXPECT_EQ(richEdit()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(installButton()->isHidden());
    EXPECT_TRUE(progressBar()->isHidden());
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
        EXPECT_TRUE(updateFolder().empty());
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
        EXPECT_TRUE(updateFolder().empty());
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
        filesAtReport = updateFolder();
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
    // The files stay for the next check to overwrite.
    EXPECT_EQ(filesAtReport, (std::vector<std::string>{std::string(kVersionHtmName),
                                                       std::string(kVersionTxtName)}));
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
        EXPECT_EQ(updateFolder(), std::vector<std::string>{std::string(kPackageName)});
        ++attempts;
        QTest::mouseClick(installButton(), Qt::LeftButton);
        clickIfShown("CancelBtn");
    });
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(count(Shown::Error, kNoConnection), 2);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(form->F_Update);
}

TEST_F(UpdateDialogTest, CloseStartsTheHandedOverInstallerWithoutAsking) {
    z9k::test::TempDir dir;
    const QString installer = QString::fromStdString((dir / "Z9K_Setup.exe").string());
    WriteBytes(dir / "Z9K_Setup.exe", "#!/bin/sh\n");
    form->Start_Update(installer);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(started, std::vector<QString>{installer});
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(form->F_Update);
    EXPECT_EQ(form->F_UpdateFile, installer);
}

TEST_F(UpdateDialogTest, MissingInstallerAtCloseDropsTheUpdate) {
    form->Start_Update(QStringLiteral("/nonexistent/Z9K_Setup.exe"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.log(),
              std::vector<std::string>{"error|Error!|The update file was not found! "});
    EXPECT_FALSE(form->F_Update);
    EXPECT_TRUE(form->F_UpdateFile.isEmpty());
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

} // namespace
} // namespace z9k::gui::test
