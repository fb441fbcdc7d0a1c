// The online update against real HTTP servers on 127.0.0.1: Python's file server with
// files that z9k-publish made and minisign signed, and a small server of our own for
// redirected, logged, slow, endless and TLS answers. The installer is a shell script,
// started for real.
#include "UpdateWindowFixture.h"

#include "update/U_Crypto.h"
#include "update/UpdateCheck.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

namespace z9k::gui::test {
namespace {

namespace fs = std::filesystem;
using z9k::test::Exists;
using z9k::test::ReadBytes;
using z9k::test::WriteBytes;

const std::string kSetupName = "Z9K_Setup_1V2";

// A Python server that names its port in its first line of output.
class ServerProcess {
public:
    explicit ServerProcess(const QStringList& arguments) {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-u")} + arguments);
        if (!m_process.waitForStarted(10000)) {
            return;
        }
        QByteArray firstLine;
        while (!firstLine.contains('\n') && m_process.waitForReadyRead(10000)) {
            firstLine += m_process.readAllStandardOutput();
        }
        const auto match = QRegularExpression(QStringLiteral("port (\\d+)"))
                               .match(QString::fromLocal8Bit(firstLine));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
        }
    }
    ~ServerProcess() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path, bool https = false) const {
        return (https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + "/" +
               path;
    }

private:
    QProcess m_process;
    int m_port = 0;
};

// A port on which nothing listens.
int ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

class UpdateServerTest : public UpdateWindowTest {
protected:
    void SetUp() override {
        if (z9k::test::MinisignProgram().empty()) {
            GTEST_FAIL() << z9k::test::kMinisignMissing;
        }
        m_key = z9k::test::MakeMinisignKey(m_work.path(), "maker");
        m_files = std::make_unique<ServerProcess>(
            QStringList{QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                        QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("--directory"), QString::fromStdString(m_served.path())});
        ASSERT_NE(m_files->port(), 0) << "python3 -m http.server did not start";
        m_config = z9k::test::TestConfig(m_key.publicKeyLine);
        m_versionUrl = m_files->url(std::string(kVersionHtmName));
        m_setupUrl = m_files->url(std::string(kPackageName));
    }

    // Our own server, on demand; `tls` makes an HTTPS server with a certificate that
    // nobody trusts.
    ServerProcess& ownServer(bool tls = false) {
        auto& server = tls ? m_tlsServer : m_ownServer;
        if (!server) {
            QStringList args{QStringLiteral(Z9K_TEST_SERVER_SCRIPT),
                             QString::fromStdString(m_served.path()),
                             QString::fromStdString((m_work / "requests.log").string())};
            if (tls) {
                const std::string cert = (m_work / "cert.pem").string();
                const std::string key = (m_work / "key.pem").string();
                EXPECT_EQ(
                    z9k::test::RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                           "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                                           "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"}),
                    0);
                args << QString::fromStdString(cert) << QString::fromStdString(key);
            }
            server = std::make_unique<ServerProcess>(args);
            EXPECT_NE(server->port(), 0) << "the test server did not start";
        }
        return *server;
    }

    // The paths and headers of the requests our own server has seen.
    std::vector<QJsonObject> requests() {
        std::vector<QJsonObject> out;
        const fs::path log = m_work / "requests.log";
        if (!Exists(log)) {
            return out;
        }
        for (const QByteArray& line : QByteArray::fromStdString(ReadBytes(log)).split('\n')) {
            if (!line.isEmpty()) {
                out.push_back(QJsonDocument::fromJson(line).object());
            }
        }
        return out;
    }

    void openWindows() {
        m_config.versionUrlText = EncodeKeyedHex(m_config.urlKey, m_versionUrl);
        m_config.setupUrlText = EncodeKeyedHex(m_config.urlKey, m_setupUrl);
        makeWindows(m_config, /*recordStarts=*/false);
    }

    fs::path served(std::string_view name) const { return m_served / name; }
    fs::path updateFolder() const { return UpdateTempFolder(); }
    std::vector<std::string> updateFiles() const { return FileNames(updateFolder()); }
    fs::path marker() const { return m_work / "installer-ran"; }

    // An installer that leaves a mark when it runs.
    std::string installerScript() const {
        return "#!/bin/sh\necho started > '" + marker().string() + "'\n";
    }

    // The three files of an update as z9k-publish writes them, the installer signed with
    // the maker's key.
    void publish(const std::string& versionText, const std::string& installer) {
        WriteBytes(m_work / "installer.bin", installer);
        std::string out;
        std::string errors;
        ASSERT_EQ(
            z9k::test::RunProgram(
                {Z9K_PUBLISH_PROGRAM, "--version-text", versionText, "--setup-name", kSetupName,
                 "--out", m_served.path().string(), "--file-key", Hex(m_config.fileKey),
                 "--header-mark", std::to_string(m_config.headerMark), "--trailer-mark",
                 std::to_string(m_config.trailerMark), "--version-url", m_versionUrl, "--setup-url",
                 m_setupUrl, (m_work / "installer.bin").string()},
                &out, &errors),
            0)
            << errors;
        // z9k-publish leaves the installer under its set-up name for signing.
        ASSERT_TRUE(z9k::test::SignWithMinisign(m_key, served(kSetupName + ".exe"),
                                                served(std::string(kPackageName) + ".minisig")));
    }

    // A version file of any content, `plain` being the decoded text.
    void publishRawVersion(const std::string& plain) {
        WriteBytes(served(kVersionHtmName), z9k::test::XorBytes(plain, m_config.fileKey));
    }

    z9k::test::TempDir m_work;
    z9k::test::TempDir m_served;
    z9k::test::MinisignKeyPair m_key;
    std::unique_ptr<ServerProcess> m_files;
    std::unique_ptr<ServerProcess> m_ownServer;
    std::unique_ptr<ServerProcess> m_tlsServer;
    UpdateConfig m_config;
    std::string m_versionUrl;
    std::string m_setupUrl;
};

TEST_F(UpdateServerTest, VersionCheckTellsNewerFromNotNewer) {
    struct Case {
        const char* version;
        bool newer;
    };
    const Case cases[] = {{"Z9K_RovezaRudud 1V2", true}, {"Z9K_RovezaRudud 1V1", false}};
    openWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        publish(std::string(c.version) + "\nFaster system check\n", installerScript());
        prompter.shown.clear();
        bool offered = false;
        runUpdate([&] {
            offered = installButton()->isVisible();
            clickIfShown("CancelBtn");
        });
        EXPECT_EQ(offered, c.newer);
        EXPECT_EQ(count(Shown::Information, c.newer ? kAvailable : kNotAvailable), 1);
        EXPECT_EQ(prompter.shown.size(), 2u); // the question and the verdict
        EXPECT_EQ(text().toStdString(), std::string(c.version) + "\nFaster system check");
        EXPECT_EQ(dialog->ServerMinor, c.newer ? 2 : 1);
        EXPECT_TRUE(updateFiles().empty());
    }
    EXPECT_FALSE(form->F_Update);
    EXPECT_FALSE(Exists(marker()));
}

TEST_F(UpdateServerTest, VersionFileWithAWrongByteSumIsIgnoredSilently) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    std::string bytes = ReadBytes(served(kVersionHtmName));
    bytes[3] = char(bytes[3] ^ 0x01);
    WriteBytes(served(kVersionHtmName), bytes);
    openWindows();
    richEdit()->setPlainText(QStringLiteral("earlier text"));
    runUpdate();
    EXPECT_EQ(prompter.shown.size(), 1u); // the question only
    EXPECT_EQ(text(), "earlier text");
    EXPECT_TRUE(installButton()->isHidden());
    EXPECT_TRUE(dialog->UpdateCheckDone);
    EXPECT_TRUE(updateFiles().empty());
}

TEST_F(UpdateServerTest, VersionLineThatDoesNotConvertGoesToTheErrorReport) {
    // A line whose bytes add up to 0 by itself: a version file of one line.
    std::string oneLine = "Z9K_RovezaRudud 1V2 ";
    unsigned sum = 0;
    for (unsigned char c : oneLine) {
        sum += c;
    }
    oneLine += char((256 - sum % 256) % 256);
    struct Case {
        const char* name;
        std::string plain;
        QString shown;
        const char* message;
    };
    const Case cases[] = {
        {"one line", oneLine, QString(), "no version line"},
        {"a date after the version", CompleteVersionText("Z9K_RovezaRudud 1V2 - 06.03.2023\nNotes"),
         QStringLiteral("Z9K_RovezaRudud 1V2 - 06.03.2023\nNotes"),
         "is not a valid version number"},
    };
    openWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publishRawVersion(c.plain);
        richEdit()->setPlainText(QStringLiteral("earlier text"));
        prompter.shown.clear();
        runUpdate();
        ASSERT_EQ(count(Shown::ErrorReport), 1);
        EXPECT_NE(prompter.shown.back().text.indexOf(QString::fromLatin1(c.message)), -1)
            << prompter.shown.back().text.toStdString();
        EXPECT_EQ(text(), c.shown);
        EXPECT_FALSE(dialog->UpdateCheckDone);
        EXPECT_TRUE(installButton()->isHidden());
        EXPECT_EQ(updateFiles(), (std::vector<std::string>{std::string(kVersionHtmName),
                                                           std::string(kVersionTxtName)}));
    }
}

TEST_F(UpdateServerTest, FailedVersionRequestShowsServerNotFound) {
    const int closedPort = ClosedPort();
    struct Case {
        const char* name;
        std::function<std::string()> url;
    };
    const Case cases[] = {
        {"404", [this] { return m_files->url("missing/" + std::string(kVersionHtmName)); }},
        {"server down",
         [&] { return "http://127.0.0.1:" + std::to_string(closedPort) + "/version.htm"; }},
        {"certificate nobody trusts",
         [this] { return ownServer(true).url("files/" + std::string(kVersionHtmName), true); }},
    };
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_versionUrl = c.url();
        openWindows();
        richEdit()->setPlainText(QStringLiteral("earlier text"));
        runUpdate();
        EXPECT_EQ(prompter.shown.size(), 1u); // the question only
        EXPECT_EQ(text(), kServerNotFound);
        EXPECT_FALSE(dialog->lastRequestFailure().isEmpty());
        EXPECT_TRUE(installButton()->isHidden());
        EXPECT_TRUE(dialog->UpdateCheckDone);
        EXPECT_TRUE(updateFiles().empty());
        prompter.shown.clear();
    }
    // The TLS server was reached: the request failed on its certificate, not before.
    EXPECT_NE(
        dialog->lastRequestFailure().indexOf(QStringLiteral("certificate"), 0, Qt::CaseInsensitive),
        -1)
        << dialog->lastRequestFailure().toStdString();
}

TEST_F(UpdateServerTest, PackageShorterThanItsHeaderIsAFileError) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    WriteBytes(served(kPackageName), std::string(62, 'x'));
    openWindows();
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    ASSERT_EQ(count(Shown::ErrorReport), 1);
    EXPECT_NE(prompter.shown.back().text.indexOf(QStringLiteral("fewer than the 63")), -1)
        << prompter.shown.back().text.toStdString();
    EXPECT_EQ(count(Shown::Error), 0);
    EXPECT_FALSE(form->F_Update);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Exists(marker()));
}

// Every refused package ends with the same box, the dialog closed, nothing written or
// left of the installer, nothing started and no update pending.
TEST_F(UpdateServerTest, RefusedPackages) {
    const std::string installer = installerScript();
    const auto header = [&](const std::function<void(z9k::test::HeaderFields&)>& change) {
        z9k::test::HeaderFields fields = z9k::test::ValidHeader(m_config, kSetupName, installer);
        change(fields);
        return z9k::test::PackageBytes(m_config, z9k::test::HeaderBytes(fields), installer);
    };
    z9k::test::MinisignKeyPair otherKey = z9k::test::MakeMinisignKey(m_work.path(), "other");
    const fs::path signature = served(std::string(kPackageName) + ".minisig");
    struct Case {
        const char* name;
        std::function<void()> serve; // after a valid publication
    };
    const Case cases[] = {
        {"header mark",
         [&] { WriteBytes(served(kPackageName), header([](auto& f) { f.headerMark ^= 0xFF; })); }},
        {"trailer mark",
         [&] { WriteBytes(served(kPackageName), header([](auto& f) { f.trailerMark ^= 1; })); }},
        {"program name in other letter case",
         [&] {
             WriteBytes(served(kPackageName),
                        header([](auto& f) { f.programNameChars = "Z9K_ROVEZARUDUD"; }));
         }},
        {"program name with length byte 16",
         [&] {
             WriteBytes(served(kPackageName), header([](auto& f) { f.programNameLength = 16; }));
         }},
        {"set-up name of 31 characters",
         [&] {
             WriteBytes(served(kPackageName), header([](auto& f) {
                            f.setupNameLength = 31;
                            f.setupNameChars = std::string(30, 's');
                        }));
         }},
        {"set-up name with a slash",
         [&] {
             WriteBytes(served(kPackageName), header([](auto& f) {
                            f.setupNameChars = "../Setup";
                            f.setupNameLength = 8;
                        }));
         }},
        {"installer altered by one byte",
         [&] {
             std::string bytes = ReadBytes(served(kPackageName));
             bytes[70] = char(bytes[70] ^ 0x20);
             WriteBytes(served(kPackageName), bytes);
         }},
        {"signature missing", [&] { fs::remove(signature); }},
        {"signature by another key",
         [&] {
             ASSERT_TRUE(
                 z9k::test::SignWithMinisign(otherKey, served(kSetupName + ".exe"), signature));
         }},
    };
    openWindows();
    const fs::path installed = updateFolder() / (kSetupName + ".exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish("Z9K_RovezaRudud 1V2\nNotes\n", installer);
        c.serve();
        prompter.shown.clear();
        bool installerAtBox = true;
        alsoOnShow = [&](const Shown& s) {
            if (s.text == kSignatureInvalid) {
                installerAtBox = Exists(installed);
            }
        };
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        alsoOnShow = nullptr;
        EXPECT_EQ(prompter.log().back(), "error|Error!|" + kSignatureInvalid.toStdString());
        EXPECT_EQ(prompter.shown.size(), 3u); // question, offer, refusal
        EXPECT_FALSE(installerAtBox);
        EXPECT_TRUE(updateFiles().empty());
        EXPECT_FALSE(form->F_Update);
        EXPECT_TRUE(form->isVisible());
    }
    QTest::qWait(100); // an installer started by mistake would have left its mark by now
    EXPECT_FALSE(Exists(marker()));
}

TEST_F(UpdateServerTest, DownloadOverTheLimitFails) {
    struct Case {
        const char* name;
        std::function<std::string()> url;
        const char* reason;
    };
    const Case cases[] = {
        {"announced", [this] { return m_files->url(std::string(kPackageName)); }, "announces"},
        {"streamed without a length",
         [this] { return ownServer().url("endless/" + std::string(kPackageName)); }, "larger"},
    };
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript() + std::string(300000, '#'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_setupUrl = c.url();
        openWindows();
        dialog->setMaxDownloadSize(256 * 1024);
        bool openAfterBox = false;
        alsoOnShow = [&](const Shown& s) {
            if (s.text == kNoConnection) {
                openAfterBox = dialog->isVisible() && installButton()->isVisible();
            }
        };
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        alsoOnShow = nullptr;
        EXPECT_EQ(count(Shown::Error, kNoConnection), 1);
        EXPECT_TRUE(openAfterBox);
        EXPECT_NE(dialog->lastRequestFailure().indexOf(QString::fromLatin1(c.reason)), -1)
            << dialog->lastRequestFailure().toStdString();
        EXPECT_LE(fs::file_size(updateFolder() / kPackageName), 256u * 1024u);
        EXPECT_FALSE(form->F_Update);
        prompter.shown.clear();
    }
}

// The three ways to close the dialog while a request runs.
struct CloseWay {
    const char* name;
    std::function<void(TDlg_Update_Fenster&)> close;
};
const CloseWay kCloseWays[] = {
    {"Abort",
     [](TDlg_Update_Fenster& d) {
         QTest::mouseClick(Find<QPushButton>(&d, "CancelBtn"), Qt::LeftButton);
     }},
    {"Escape", [](TDlg_Update_Fenster& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"close box", [](TDlg_Update_Fenster& d) { EXPECT_FALSE(d.close()); }},
};

// Closing the dialog while the package comes in slowly ends the request at once, removes
// its partial file and starts nothing. Meanwhile the dialog ignores a second "Install
// Update" and a new activation.
TEST_F(UpdateServerTest, ClosingTheDialogDuringTheDownloadCancelsIt) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    m_versionUrl = ownServer().url("files/" + std::string(kVersionHtmName));
    m_setupUrl = ownServer().url("slow/" + std::string(kPackageName));
    openWindows();
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        prompter.shown.clear();
        bool checked = false;
        const When downloading(
            [this] { return progressBar()->isVisible() && progressBar()->value() > 0; },
            [&] {
                checked = true;
                EXPECT_EQ(progressBar()->geometry(), QRect(8, 135, 287, 25));
                EXPECT_TRUE(installButton()->isHidden());
                EXPECT_TRUE(dialog->busy());
                EXPECT_TRUE(Exists(updateFolder() / kPackageName));
                const std::size_t before = requests().size();
                dialog->Button_UpdateClick();
                dialog->UpdateCheckDone = false;
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(dialog, &activate);
                QTest::qWait(100);
                EXPECT_EQ(requests().size(), before);
                way.close(*dialog);
            });
        QElapsedTimer clock;
        runUpdate([&] {
            clock.start();
            QTest::mouseClick(installButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(checked);
        EXPECT_LT(clock.elapsed(), 10000);    // far from the 27 s the whole answer would take
        EXPECT_EQ(prompter.shown.size(), 2u); // the question and the offer: no error box
        EXPECT_TRUE(updateFiles().empty());
        EXPECT_FALSE(form->F_Update);
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_FALSE(Exists(marker()));
}

TEST_F(UpdateServerTest, ClosingTheDialogDuringTheVersionCheckCancelsIt) {
    m_versionUrl = ownServer().url("slow/" + std::string(kVersionHtmName));
    openWindows();
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        richEdit()->setPlainText(QStringLiteral("earlier text"));
        prompter.shown.clear();
        const When requesting([this] { return dialog->busy(); },
                              [&] {
                                  QTest::qWait(50);
                                  way.close(*dialog);
                              });
        runUpdate();
        EXPECT_TRUE(requesting.fired());
        EXPECT_EQ(prompter.shown.size(), 1u); // the question only
        EXPECT_EQ(text(), "earlier text");
        EXPECT_TRUE(updateFiles().empty());
    }
}

TEST_F(UpdateServerTest, VerifiedInstallerIsStartedAndTheProgramCloses) {
    publish("Z9K_RovezaRudud 1V2\nFaster system check\n", installerScript());
    openWindows();
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    EXPECT_EQ(prompter.shown.size(), 2u); // the question and the offer: no exit question
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->F_Update);
    const fs::path installer = updateFolder() / (kSetupName + ".exe");
    EXPECT_EQ(form->F_UpdateFile.toStdString(), installer.string());
    EXPECT_EQ(updateFiles(), std::vector<std::string>{kSetupName + ".exe"});
    EXPECT_EQ(ReadBytes(installer), installerScript());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Exists(marker()); }, 10000))
        << "the installer did not run";
    EXPECT_EQ(ReadBytes(marker()), "started\n");
}

// Requests carry the client's headers and no cookie, although the server sets one, and a
// redirect to an address as safe is followed.
TEST_F(UpdateServerTest, RequestHeadersCookiesAndRedirects) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    m_versionUrl = ownServer().url("redirect/" + std::string(kVersionHtmName));
    m_setupUrl = ownServer().url("files/" + std::string(kPackageName));
    openWindows();
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return Exists(marker()); }, 10000))
        << "the installer did not run";
    const std::vector<QJsonObject> seen = requests();
    std::vector<std::string> paths;
    for (const QJsonObject& r : seen) {
        paths.push_back(r.value(QStringLiteral("path")).toString().toStdString());
        const QJsonObject headers = r.value(QStringLiteral("headers")).toObject();
        SCOPED_TRACE(paths.back());
        EXPECT_EQ(headers.value(QStringLiteral("Accept")).toString(), "text/html, */*");
        EXPECT_EQ(headers.value(QStringLiteral("User-Agent")).toString(),
                  "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_FALSE(headers.contains(QStringLiteral("Cookie")));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "/redirect/" + std::string(kVersionHtmName),
                         "/files/" + std::string(kVersionHtmName),
                         "/files/" + std::string(kPackageName),
                         "/files/" + std::string(kPackageName) + ".minisig",
                     }));
}

} // namespace
} // namespace z9k::gui::test
