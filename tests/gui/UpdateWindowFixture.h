// Windows for the update tests: the main window with a test update configuration, a
// temporary folder of the test's own for the update's files, and "Update?" run with
// scripted actions inside the modal update dialog.
#pragma once

#include "GuiTestSupport.h"
#include "UpdateTestSupport.h"
#include "app/Application.h"
#include "app/F_Main.h"
#include "update/UpdateFolder.h"
#include "updategui/Dlg_Update.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace z9k::gui::test {

// Points TMPDIR, and with it the folder in which each update makes its own, at a fresh
// folder for as long as it lives, so that tests running side by side do not meet.
class TempFolderScope {
public:
    TempFolderScope()
        : m_hadBefore(qEnvironmentVariableIsSet("TMPDIR")), m_before(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QByteArray(m_dir.path().c_str()));
    }
    ~TempFolderScope() {
        if (m_hadBefore) {
            qputenv("TMPDIR", m_before);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    TempFolderScope(const TempFolderScope&) = delete;
    TempFolderScope& operator=(const TempFolderScope&) = delete;

    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    z9k::test::TempDir m_dir; // made before TMPDIR changes
    bool m_hadBefore;
    QByteArray m_before;
};

// The names of the files in a folder, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `action` once `condition` holds, checking every few milliseconds while any event
// loop runs (modal ones included). Stops with its owner.
class When {
public:
    When(std::function<bool()> condition, std::function<void()> action)
        : m_condition(std::move(condition)), m_action(std::move(action)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_condition()) {
                m_timer.stop();
                m_fired = true;
                m_action();
            }
        });
        m_timer.start();
    }
    bool fired() const { return m_fired; }

private:
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    QTimer m_timer;
    bool m_fired = false;
};

class UpdateWindowTest : public ::testing::Test {
protected:
    static inline const QString kAvailable = QStringLiteral("A new program version is available.");
    static inline const QString kNotAvailable =
        QStringLiteral("A new program version is not available.");
    static inline const QString kServerNotFound = QStringLiteral("Error: Server not found!!");
    static inline const QString kNoConnection = QStringLiteral(
        "The update cannot be loaded because there is no connection to the Internet.");
    static inline const QString kSignatureInvalid =
        QStringLiteral("File signature is invalid! The update process will be aborted!");

    void TearDown() override {
        if (form) {
            form->pendingUpdate().F_Update = false;
            form.reset();
        }
    }

    // The windows as the program makes them, with `config` for the update. The
    // connectivity test answers `online`; the installer is started for real unless
    // `recordStarts`, which records the paths in `started` (and runs alsoAtStart).
    void makeWindows(UpdateConfig config, bool recordStarts = true) {
        TForm1::Options options;
        options.splash = false;
        options.internetConnected = [this](std::uint32_t& flags) {
            flagsSeen.push_back(flags);
            return online;
        };
        if (recordStarts) {
            options.startInstaller = [this](const VerifiedFile& installer) {
                started.push_back(QString::fromStdString(installer.path().string()));
                return alsoAtStart ? alsoAtStart(installer) : std::string();
            };
        }
        form = CreateWindows(prompter, std::move(options), std::move(config));
        dialog = form->findChild<TDlg_Update_Fenster*>();
        ASSERT_NE(dialog, nullptr);
        dialog->trustAlso(trusted);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QPlainTextEdit* richEdit() { return Find<QPlainTextEdit>(dialog, "RichEdit1"); }
    QPushButton* installButton() { return Find<QPushButton>(dialog, "Button_Update"); }
    QProgressBar* progressBar() { return Find<QProgressBar>(dialog, "ProgressBar1"); }
    QString text() { return richEdit()->toPlainText(); }

    void clickIfShown(const char* name) {
        auto* button = Find<QPushButton>(dialog, name);
        if (button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // Clicks "Update?" and returns when the command has ended; a dialog still open after
    // 20 seconds fails the test and is closed.
    void clickUpdate() {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the update dialog is still open";
            dialog->reject(); // cancels a running request
            dialog->reject();
        });
        watchdog.start(20000);
        QTest::mouseClick(Find<QPushButton>(form.get(), "Button6"), Qt::LeftButton);
    }

    // "Update?" answered with Yes, run until the dialog has closed. When the dialog offers
    // the update, `onOffer` runs (by default "Abort" is clicked). After any other box, and
    // when the check has ended without an offer, "Abort" closes a dialog left open (unless
    // a request runs by then).
    // `alsoOnShow` sees every box first.
    void runUpdate(std::function<void()> onOffer = {}) {
        prompter.answers.push_back(true);
        const int run = ++m_run; // what is still queued from an earlier run does nothing
        prompter.onShow = [this, onOffer, run](const Shown& s) {
            if (alsoOnShow) {
                alsoOnShow(s);
            }
            if (s.kind == Shown::Question) {
                return;
            }
            std::function<void()> next = [this] {
                if (!dialog->busy()) { // a test's own next request is not cut short
                    clickIfShown("CancelBtn");
                }
            };
            // The offer, in any language: its box comes with "Install Update" on view.
            if (s.kind == Shown::Information && installButton()->isVisible() && onOffer) {
                next = onOffer;
            }
            QTimer::singleShot(0, dialog, [this, run, next] {
                if (run == m_run) {
                    next();
                }
            });
        };
        const When idle(
            [this] {
                return dialog->isVisible() && dialog->UpdateCheckDone && !dialog->busy() &&
                       !installButton()->isVisible();
            },
            [this] { clickIfShown("CancelBtn"); });
        clickUpdate();
        prompter.onShow = nullptr;
        ++m_run;
        EXPECT_FALSE(dialog->isVisible());
    }

    // The boxes of one kind shown so far.
    int count(Shown::Kind kind, const QString& text = {}) const {
        return int(std::count_if(prompter.shown.begin(), prompter.shown.end(), [&](const Shown& s) {
            return s.kind == kind && (text.isEmpty() || s.text == text);
        }));
    }

    // The update's entries in the temporary folder (the tests' own folders live there too).
    std::vector<std::string> tempEntries() const {
        std::vector<std::string> names = FileNames(tempFolder.path());
        std::erase_if(names, [](const std::string& n) { return n.rfind("z9k-update", 0) != 0; });
        return names;
    }
    // The files of the one update folder there; empty when there is none.
    std::vector<std::string> updateFiles() const {
        const std::filesystem::path folder = onlyUpdateFolder();
        return folder.empty() ? std::vector<std::string>{} : FileNames(folder);
    }
    std::filesystem::path onlyUpdateFolder() const {
        std::filesystem::path found;
        for (const std::string& name : tempEntries()) {
            if (name.rfind(UpdateFolderPrefix(), 0) == 0) {
                EXPECT_TRUE(found.empty()) << "more than one update folder";
                found = tempFolder.path() / name;
            }
        }
        return found;
    }

    ScriptedPrompter prompter;
    TempFolderScope tempFolder;
    QList<QSslCertificate> trusted; // authorities the dialog trusts too
    std::unique_ptr<TForm1> form;
    TDlg_Update_Fenster* dialog = nullptr;
    bool online = true;
    std::vector<std::uint32_t> flagsSeen;
    std::vector<QString> started;
    // With recordStarts: what the start does after it was recorded (nothing unless set).
    std::function<std::string(const VerifiedFile&)> alsoAtStart;
    std::function<void(const Shown&)> alsoOnShow;

private:
    int m_run = 0;
};

} // namespace z9k::gui::test
