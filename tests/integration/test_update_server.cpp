// The online update against a real TLS server on 127.0.0.1 with a certificate from a
// throwaway authority that only these tests make the dialog trust: files that z9k-publish
// made and minisign signed with their release statements, and answers that are
// redirected, logged, slow, endless or too large. The installer is a shell script,
// started for real.
#include "UpdateTestServer.h"
#include "UpdateWindowFixture.h"

#include "update/FileIo.h"
#include "update/U_Crypto.h"
#include "update/UpdateCheck.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"
#include "updategui/HttpGet.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTcpServer>

#include <atomic>
#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace z9k::gui::test {
namespace {

namespace fs = std::filesystem;
using z9k::test::Exists;
using z9k::test::ReadBytes;
using z9k::test::WriteBytes;

const std::string kSetupName = "Z9K_Setup_1V2";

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
    static void SetUpTestSuite() {
        s_certificates = std::make_unique<TestCertificates>();
        s_untrusted = std::make_unique<TestCertificates>();
    }
    static void TearDownTestSuite() {
        s_certificates.reset();
        s_untrusted.reset();
    }

    void SetUp() override {
        if (z9k::test::MinisignProgram().empty()) {
            GTEST_FAIL() << z9k::test::kMinisignMissing;
        }
        m_key = z9k::test::MakeMinisignKey(m_work.path(), "maker");
        m_server = std::make_unique<UpdateTestServer>(*s_certificates, m_served.path(), log());
        ASSERT_NE(m_server->port(), 0);
        trusted = s_certificates->authority();
        m_config = z9k::test::TestConfig(m_key.publicKeyLine);
        m_versionUrl = m_server->url("files/" + std::string(kVersionHtmName));
        m_setupUrl = m_server->url("files/" + std::string(kPackageName));
    }

    fs::path log() const { return m_work / "requests.log"; }

    // The paths and headers of the requests the server has seen.
    std::vector<QJsonObject> requests() {
        std::vector<QJsonObject> out;
        if (!Exists(log())) {
            return out;
        }
        for (const QByteArray& line : QByteArray::fromStdString(ReadBytes(log())).split('\n')) {
            if (!line.isEmpty()) {
                out.push_back(QJsonDocument::fromJson(line).object());
            }
        }
        return out;
    }
    std::vector<std::string> requestPaths() {
        std::vector<std::string> paths;
        for (const QJsonObject& r : requests()) {
            paths.push_back(r.value(QStringLiteral("path")).toString().toStdString());
        }
        return paths;
    }

    void openWindows() {
        m_config.versionUrlText = EncodeKeyedHex(m_config.urlKey, m_versionUrl);
        m_config.setupUrlText = EncodeKeyedHex(m_config.urlKey, m_setupUrl);
        makeWindows(m_config, /*recordStarts=*/false);
    }

    fs::path served(std::string_view name) const { return m_served / name; }
    fs::path marker() const { return m_work / "installer-ran"; }

    // An installer that leaves a mark when it runs.
    std::string installerScript(const std::string& mark = "started") const {
        return "#!/bin/sh\necho " + mark + " > '" + marker().string() + "'\n";
    }

    // What the mark holds once it holds `mark` and its line break, or after 10 s. The
    // installer's shell creates the file before it writes into it, so a mark that exists
    // may still be empty: waiting for the file alone fails now and then on a busy machine.
    std::string waitForMark(const std::string& mark = "started") const {
        std::string seen;
        [[maybe_unused]] const bool settled = QTest::qWaitFor(
            [&] {
                seen = Exists(marker()) ? ReadBytes(marker()) : std::string();
                return seen == mark + "\n";
            },
            10000);
        return seen;
    }

    // The four files of an update as z9k-publish writes them, signed with the maker's key
    // and the release statements it prints.
    void publish(const std::string& versionText, const std::string& installer,
                 const std::string& setupName = kSetupName) {
        WriteBytes(m_work / "installer.bin", installer);
        std::string out;
        std::string errors;
        ASSERT_EQ(
            z9k::test::RunProgram(
                {Z9K_PUBLISH_PROGRAM, "--version-text", versionText, "--setup-name", setupName,
                 "--out", m_served.path().string(), "--file-key", Hex(m_config.fileKey),
                 "--header-mark", std::to_string(m_config.headerMark), "--trailer-mark",
                 std::to_string(m_config.trailerMark), "--version-url", m_versionUrl, "--setup-url",
                 m_setupUrl, (m_work / "installer.bin").string()},
                &out, &errors),
            0)
            << errors;
        const ServerVersion version = CheckVersionText(versionText);
        signInstaller(InstallerStatement(version, setupName));
        ASSERT_TRUE(z9k::test::SignWithMinisign(m_key, served(kVersionHtmName),
                                                served(std::string(kVersionHtmName) + ".minisig"),
                                                VersionStatement(version)));
    }
    // Signs the last published installer again, with the trusted comment `comment`
    // (minisign's own when empty) and `key` (the maker's when none).
    void signInstaller(const std::string& comment,
                       const z9k::test::MinisignKeyPair* key = nullptr) {
        ASSERT_TRUE(z9k::test::SignWithMinisign(key ? *key : m_key, m_work / "installer.bin",
                                                served(std::string(kPackageName) + ".minisig"),
                                                comment));
    }

    // A version file of any content, `plain` being the decoded text, signed as `version`.
    void publishRawVersion(const std::string& plain, ServerVersion version = {1, 2}) {
        WriteBytes(served(kVersionHtmName), z9k::test::XorBytes(plain, m_config.fileKey));
        ASSERT_TRUE(z9k::test::SignWithMinisign(m_key, served(kVersionHtmName),
                                                served(std::string(kVersionHtmName) + ".minisig"),
                                                VersionStatement(version)));
    }

    static inline std::unique_ptr<TestCertificates> s_certificates;
    static inline std::unique_ptr<TestCertificates> s_untrusted;
    z9k::test::TempDir m_work;
    z9k::test::TempDir m_served;
    z9k::test::MinisignKeyPair m_key;
    std::unique_ptr<UpdateTestServer> m_server;
    std::unique_ptr<UpdateTestServer> m_untrustedServer;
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
        EXPECT_TRUE(tempEntries().empty());
    }
    EXPECT_FALSE(form->pendingUpdate().F_Update);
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
    EXPECT_TRUE(tempEntries().empty());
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
        std::vector<std::string> filesAtReport;
        alsoOnShow = [&](const Shown& s) {
            if (s.kind == Shown::ErrorReport) {
                filesAtReport = updateFiles();
            }
        };
        runUpdate();
        alsoOnShow = nullptr;
        ASSERT_EQ(count(Shown::ErrorReport), 1);
        EXPECT_NE(prompter.shown.back().text.indexOf(QString::fromLatin1(c.message)), -1)
            << prompter.shown.back().text.toStdString();
        EXPECT_EQ(text(), c.shown);
        EXPECT_FALSE(dialog->UpdateCheckDone);
        EXPECT_TRUE(installButton()->isHidden());
        // The files stay while the dialog is open; its update folder goes when it closes.
        EXPECT_EQ(filesAtReport, (std::vector<std::string>{std::string(kVersionHtmName),
                                                           std::string(kVersionSigName),
                                                           std::string(kVersionTxtName)}));
        EXPECT_TRUE(tempEntries().empty());
    }
}

TEST_F(UpdateServerTest, FailedVersionRequestShowsServerNotFound) {
    const int closedPort = ClosedPort();
    struct Case {
        const char* name;
        std::function<std::string()> url;
    };
    const Case cases[] = {
        {"404", [this] { return m_server->url("missing/" + std::string(kVersionHtmName)); }},
        {"server down",
         [&] { return "https://127.0.0.1:" + std::to_string(closedPort) + "/version.htm"; }},
        {"certificate nobody trusts",
         [this] {
             m_untrustedServer =
                 std::make_unique<UpdateTestServer>(*s_untrusted, m_served.path(), log());
             return m_untrustedServer->url("files/" + std::string(kVersionHtmName));
         }},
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
        EXPECT_TRUE(tempEntries().empty());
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
    EXPECT_FALSE(form->pendingUpdate().F_Update);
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
             signInstaller(InstallerStatement({1, 2}, kSetupName), &otherKey);
         }},
        {"set-up name with a byte of 0x80 or above",
         [&] {
             WriteBytes(served(kPackageName), header([](auto& f) {
                            f.setupNameChars = "Setup\xE4";
                            f.setupNameLength = 6;
                        }));
         }},
        // Replay and downgrade: whoever controls the server serves an installer that the
        // maker really signed, with the version file of today's release.
        {"old installer signed with the old comment format", [&] { signInstaller({}); }},
        {"old installer signed as its own version",
         [&] {
             signInstaller(InstallerStatement({1, 0}, kSetupName));
         }},
        {"installer signed for another product",
         [&] { signInstaller("product:Other version:1V2 file:" + kSetupName + ".exe"); }},
        {"installer signed under another name",
         [&] {
             signInstaller(InstallerStatement({1, 2}, "Other"));
         }},
    };
    openWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish("Z9K_RovezaRudud 1V2\nNotes\n", installer);
        c.serve();
        prompter.shown.clear();
        bool installerAtBox = true;
        alsoOnShow = [&](const Shown& s) {
            if (s.text == kSignatureInvalid) {
                installerAtBox = Exists(dialog->updateFolder() / (kSetupName + ".exe"));
            }
        };
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        alsoOnShow = nullptr;
        EXPECT_EQ(prompter.log().back(), "error|Error!|" + kSignatureInvalid.toStdString());
        EXPECT_EQ(prompter.shown.size(), 3u); // question, offer, refusal
        EXPECT_FALSE(installerAtBox);
        EXPECT_TRUE(tempEntries().empty());
        EXPECT_FALSE(form->pendingUpdate().F_Update);
        EXPECT_TRUE(form->isVisible());
    }
    QTest::qWait(100); // an installer started by mistake would have left its mark by now
    EXPECT_FALSE(Exists(marker()));
}

TEST_F(UpdateServerTest, PackageOverTheLimitFailsAndItsPartialFileGoes) {
    struct Case {
        const char* name;
        std::function<std::string()> url;
        const char* reason;
    };
    const Case cases[] = {
        {"announced", [this] { return m_server->url("files/" + std::string(kPackageName)); },
         "announces"},
        {"streamed without a length",
         [this] { return m_server->url("endless/" + std::string(kPackageName)); }, "larger"},
    };
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript() + std::string(300000, '#'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_setupUrl = c.url();
        openWindows();
        dialog->setMaxDownloadSize(256 * 1024);
        bool openAfterBox = false;
        std::vector<std::string> filesAtBox;
        alsoOnShow = [&](const Shown& s) {
            if (s.text == kNoConnection) {
                openAfterBox = dialog->isVisible() && installButton()->isVisible();
                filesAtBox = updateFiles();
            }
        };
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        alsoOnShow = nullptr;
        EXPECT_EQ(count(Shown::Error, kNoConnection), 1);
        EXPECT_TRUE(openAfterBox);
        EXPECT_NE(dialog->lastRequestFailure().indexOf(QString::fromLatin1(c.reason)), -1)
            << dialog->lastRequestFailure().toStdString();
        EXPECT_TRUE(filesAtBox.empty()); // the partial package is gone at once
        EXPECT_TRUE(tempEntries().empty());
        EXPECT_FALSE(form->pendingUpdate().F_Update);
        prompter.shown.clear();
    }
}

// The version file may have 64 KiB, each signature 16 KiB: more, announced or streamed,
// ends the transfer and counts as a failed download of that file.
TEST_F(UpdateServerTest, VersionFileAndSignaturesAreBounded) {
    const std::string versionSig = std::string(kVersionHtmName) + ".minisig";
    const std::string packageSig = std::string(kPackageName) + ".minisig";
    struct Case {
        const char* name;
        std::function<void()> serve; // after a valid publication
        bool serverNotFound;         // else: the version file or the package is refused
        bool offered;
        const char* reason;
    };
    const Case cases[] = {
        {"version file of 64 KiB + 1 announced",
         [&] {
             std::string text = "Z9K_RovezaRudud 1V2\n";
             text += std::string(65536 - text.size(), 'n');
             publish(text, installerScript());
             ASSERT_GT(fs::file_size(served(kVersionHtmName)), 65536u);
         },
         true, false, "announces"},
        {"version file streamed without a length",
         [&] { WriteBytes(served(std::string(kVersionHtmName) + ".endless"), ""); }, true, false,
         "larger than 64.0 KiB"},
        {"version file signature of 16 KiB + 1 announced",
         [&] {
             WriteBytes(served(versionSig),
                        ReadBytes(served(versionSig)) +
                            std::string(16385 - fs::file_size(served(versionSig)), '\n'));
         },
         false, false, "missing"},
        {"version file signature streamed",
         [&] { WriteBytes(served(versionSig + ".endless"), ""); }, false, false, "missing"},
        {"package signature streamed", [&] { WriteBytes(served(packageSig + ".endless"), ""); },
         false, true, "missing"},
    };
    openWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : FileNames(m_served.path())) {
            fs::remove(served(name));
        }
        publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
        c.serve();
        richEdit()->setPlainText(QStringLiteral("earlier text"));
        prompter.shown.clear();
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        EXPECT_EQ(text(), c.serverNotFound ? kServerNotFound
                          : c.offered      ? QStringLiteral("Z9K_RovezaRudud 1V2\nNotes")
                                           : QStringLiteral("earlier text"));
        EXPECT_EQ(count(Shown::Information, kAvailable), c.offered ? 1 : 0);
        EXPECT_EQ(count(Shown::Error, kSignatureInvalid), c.offered ? 1 : 0);
        EXPECT_NE(dialog->lastRequestFailure().indexOf(QString::fromLatin1(c.reason)), -1)
            << dialog->lastRequestFailure().toStdString();
        EXPECT_TRUE(tempEntries().empty());
        EXPECT_FALSE(form->pendingUpdate().F_Update);
    }
    EXPECT_FALSE(Exists(marker()));
}

// The client itself: the transfer stops at the bound, and only https:// is fetched, also
// after a redirect; nothing is requested from any other address.
TEST_F(UpdateServerTest, HttpClientBoundsAndHttpsOnly) {
    HttpGet http;
    http.trustAlso(s_certificates->authority());
    const fs::path body = m_work / "body";
    const auto get = [&](const std::string& url, qint64 bound) {
        RawFile out;
        EXPECT_EQ(out.create(body), 0);
        return http.get(QUrl(QString::fromStdString(url)), out, bound);
    };
    GetResult r = get(m_server->url("endless/x"), 64 * 1024);
    EXPECT_EQ(r.status, GetStatus::Failed);
    EXPECT_NE(r.reason.indexOf(QStringLiteral("larger than 64.0 KiB")), -1)
        << r.reason.toStdString();
    EXPECT_LE(fs::file_size(body), 64u * 1024u);

    struct Case {
        std::string url;
        const char* reason;
    };
    const std::string port = std::to_string(m_server->port());
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/files/plain", "only https:// addresses"},
        {"file://" + (m_served / "x").string(), "only https:// addresses"},
        {"ftp://127.0.0.1:" + port + "/files/ftp", "only https:// addresses"},
        {m_server->url("redirect-http/redirected"), "is not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        r = get(c.url, 1024);
        EXPECT_EQ(r.status, GetStatus::Failed);
        EXPECT_NE(r.reason.indexOf(QString::fromLatin1(c.reason)), -1) << r.reason.toStdString();
    }
    EXPECT_EQ(requestPaths(),
              (std::vector<std::string>{"/endless/x", "/redirect-http/redirected"}));

    // Up to ten redirects are followed, each one counted; the eleventh is refused before
    // it is requested.
    WriteBytes(served("hopped"), "the body");
    for (const int hops : {1, 2, 10, 11}) {
        SCOPED_TRACE(hops);
        const std::size_t before = requestPaths().size();
        r = get(m_server->url("hops/" + std::to_string(hops) + "/hopped"), 1024);
        if (hops <= HttpGet::kMaxRedirects) {
            EXPECT_EQ(r.status, GetStatus::Done) << r.reason.toStdString();
            EXPECT_EQ(z9k::test::ReadBytes(body), "the body");
            EXPECT_EQ(requestPaths().size() - before, std::size_t(hops) + 1);
        } else {
            EXPECT_EQ(r.status, GetStatus::Failed);
            EXPECT_NE(r.reason.indexOf(QStringLiteral("too many redirects: more than 10")), -1)
                << r.reason.toStdString();
            EXPECT_EQ(requestPaths().size() - before, std::size_t(hops));
        }
    }

    // The same request with the authority not trusted fails on the certificate.
    HttpGet untrusting;
    RawFile out;
    ASSERT_EQ(out.create(body), 0);
    r = untrusting.get(QUrl(QString::fromStdString(m_server->url("files/x"))), out, 1024);
    EXPECT_EQ(r.status, GetStatus::Failed);
    EXPECT_NE(r.reason.indexOf(QStringLiteral("certificate"), 0, Qt::CaseInsensitive), -1)
        << r.reason.toStdString();
}

// A redirect is followed once its headers have come: its body, which here never ends
// (announced or not), is not waited for, and nothing of it is written. The time limit,
// far beyond what the redirect takes even on a busy machine, ends a client that reads on.
TEST_F(UpdateServerTest, ARedirectIsFollowedWithoutWaitingForItsBody) {
    HttpGet http;
    http.trustAlso(s_certificates->authority());
    WriteBytes(served("moved"), "the body");
    const fs::path body = m_work / "body";
    for (const char* kind : {"redirect-endless", "redirect-announced"}) {
        SCOPED_TRACE(kind);
        RawFile out;
        ASSERT_EQ(out.create(body), 0);
        const GetResult r =
            http.get(QUrl(QString::fromStdString(m_server->url(std::string(kind) + "/moved"))), out,
                     1024, {}, {20000, 20000});
        ASSERT_EQ(out.close(), 0);
        EXPECT_EQ(r.status, GetStatus::Done) << r.reason.toStdString();
        EXPECT_EQ(ReadBytes(body), "the body");
    }
    EXPECT_EQ(requestPaths(),
              (std::vector<std::string>{"/redirect-endless/moved", "/files/moved",
                                        "/redirect-announced/moved", "/files/moved"}));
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
    m_setupUrl = m_server->url("slow/" + std::string(kPackageName));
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
                EXPECT_TRUE(Exists(dialog->updateFolder() / kPackageName));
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
        EXPECT_TRUE(tempEntries().empty());
        EXPECT_FALSE(form->pendingUpdate().F_Update);
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_FALSE(Exists(marker()));
}

TEST_F(UpdateServerTest, ClosingTheDialogDuringTheVersionCheckCancelsIt) {
    m_versionUrl = m_server->url("slow/" + std::string(kVersionHtmName));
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
        EXPECT_TRUE(tempEntries().empty());
    }
}

TEST_F(UpdateServerTest, VerifiedInstallerIsStartedAndTheProgramCloses) {
    publish("Z9K_RovezaRudud 1V2\nFaster system check\n", installerScript());
    openWindows();
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    EXPECT_EQ(prompter.shown.size(), 2u); // the question and the offer: no exit question
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->pendingUpdate().F_Update);
    const fs::path installer = onlyUpdateFolder() / (kSetupName + ".exe");
    EXPECT_EQ(form->pendingUpdate().F_UpdateFile.toStdString(), installer.string());
    EXPECT_EQ(updateFiles(), std::vector<std::string>{kSetupName + ".exe"});
    EXPECT_EQ(ReadBytes(installer), installerScript());
    EXPECT_EQ(waitForMark(), "started\n") << "the installer did not run";
}

// What another user (or anything else) planted in the temporary folder beforehand: the
// fixed folder of older versions opened to everyone, with a link at the package's name
// and a file at the installer's name, and links named like update folders. The update
// works in a new folder of its own; nothing outside it is written through, and the
// installer that runs is the verified one.
TEST_F(UpdateServerTest, PlantedEntriesInTheTemporaryFolderAreNeverUsed) {
    const fs::path tmp = tempFolder.path();
    const fs::path victim = m_work / "victim";
    WriteBytes(victim, "the other user's file");
    const std::string prefix = UpdateFolderPrefix();
    const fs::path old = tmp / prefix.substr(0, prefix.size() - 1);
    fs::create_directory(old);
    ::chmod(old.c_str(), 0777);
    fs::create_symlink(victim, old / kPackageName);
    WriteBytes(old / (kSetupName + ".exe"), installerScript("planted"));
    ::chmod((old / (kSetupName + ".exe")).c_str(), 0777);
    fs::create_directory_symlink(m_work.path(), tmp / (prefix + "aaaaaa"));
    fs::create_directory(tmp / "unrelated");
    WriteBytes(tmp / "unrelated" / kPackageName, "kept");

    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    openWindows();
    fs::path folderInUse;
    alsoOnShow = [&](const Shown& s) {
        if (s.text == kAvailable) {
            folderInUse = dialog->updateFolder();
        }
    };
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    alsoOnShow = nullptr;
    EXPECT_EQ(waitForMark(), "started\n") << "the installer did not run"; // not the planted one
    EXPECT_EQ(ReadBytes(victim), "the other user's file");
    EXPECT_EQ(ReadBytes(tmp / "unrelated" / kPackageName), "kept");
    EXPECT_TRUE(fs::is_symlink(tmp / (prefix + "aaaaaa")));
    EXPECT_EQ(fs::path(form->pendingUpdate().F_UpdateFile.toStdString()).parent_path(),
              folderInUse);
    EXPECT_NE(folderInUse, old);
    struct stat st {};
    ASSERT_EQ(::lstat(folderInUse.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // The old folder was this user's own leftover, and is gone with what was in it.
    EXPECT_FALSE(Exists(old));
}

// An installer swapped after its verification, before the window closes, is not
// started: the error report says so and the update is dropped with its folder.
TEST_F(UpdateServerTest, InstallerSwappedAfterVerificationIsNotStarted) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    openWindows();
    dialog->setStartUpdate(
        [this](const QString& installer, std::shared_ptr<VerifiedFile> verified) {
            WriteBytes(installer.toStdString(), installerScript("swapped"));
            form->Start_Update(installer, std::move(verified));
        });
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    ASSERT_EQ(count(Shown::ErrorReport), 1);
    EXPECT_NE(prompter.shown.back().text.indexOf(QStringLiteral("is not started")), -1)
        << prompter.shown.back().text.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->pendingUpdate().F_Update);
    EXPECT_TRUE(tempEntries().empty());
    QTest::qWait(200); // an installer started by mistake would have left its mark by now
    EXPECT_FALSE(Exists(marker()));
}

// Requests carry the client's headers and no cookie, although the server sets one, and a
// redirect to an address as safe is followed.
TEST_F(UpdateServerTest, RequestHeadersCookiesAndRedirects) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    m_versionUrl = m_server->url("redirect/" + std::string(kVersionHtmName));
    openWindows();
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    EXPECT_EQ(waitForMark(), "started\n") << "the installer did not run";
    const std::vector<QJsonObject> seen = requests();
    std::vector<std::string> paths;
    for (const QJsonObject& r : seen) {
        const std::string path = r.value(QStringLiteral("path")).toString().toStdString();
        // Qt sends a GET again when the server has just closed the kept-alive connection
        // it went out on; the repeat is the same request.
        if (paths.empty() || paths.back() != path) {
            paths.push_back(path);
        }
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
                         "/redirect/" + std::string(kVersionHtmName) + ".minisig",
                         "/files/" + std::string(kVersionHtmName) + ".minisig",
                         "/files/" + std::string(kPackageName),
                         "/files/" + std::string(kPackageName) + ".minisig",
                     }));
}

// A set-up name with a blank, as z9k-publish writes and signs it, is installed under
// that name.
TEST_F(UpdateServerTest, SetUpNameWithABlankIsInstalled) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript(), "My Setup");
    openWindows();
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    EXPECT_EQ(count(Shown::Error), 0) << dialog->lastRequestFailure().toStdString();
    ASSERT_TRUE(form->pendingUpdate().F_Update);
    EXPECT_EQ(fs::path(form->pendingUpdate().F_UpdateFile.toStdString()).filename(), "My Setup.exe");
    EXPECT_EQ(waitForMark(), "started\n") << "the installer did not run";
}

// Between the hand-off and the start, a file with the very bytes that were verified, but
// another file (one its owner can still rewrite), is renamed over the installer: its name
// no longer leads to the file that was verified, so nothing is started.
TEST_F(UpdateServerTest, InstallerReplacedByAnIdenticalCopyIsNotStarted) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    openWindows();
    dialog->setStartUpdate(
        [this](const QString& installer, std::shared_ptr<VerifiedFile> verified) {
            const fs::path path = installer.toStdString();
            WriteBytes(path.parent_path() / "copy", ReadBytes(path));
            fs::rename(path.parent_path() / "copy", path);
            form->Start_Update(installer, std::move(verified));
        });
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    ASSERT_EQ(count(Shown::ErrorReport), 1);
    EXPECT_NE(prompter.shown.back().text.indexOf(
                  QStringLiteral("another file has been put in its place")),
              -1)
        << prompter.shown.back().text.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->pendingUpdate().F_Update);
    EXPECT_TRUE(tempEntries().empty());
    QTest::qWait(200); // an installer started by mistake would have left its mark by now
    EXPECT_FALSE(Exists(marker()));
}

// Another process of the same user renames its own file over the installer while the
// installer is verified, just after a read of it has ended (inotify tells it when): after
// the second one, when the CRC-32 and the signature have been read. What is verified and
// handed on is what was read from the one open file, so the file that starts is the
// maker's.
TEST_F(UpdateServerTest, InstallerRenamedOverDuringItsVerificationIsNeverStarted) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    openWindows();
    const std::string installerName = kSetupName + ".exe";
    std::atomic<bool> verifying{false};
    std::atomic<bool> stop{false};
    std::atomic<int> renamed{0};
    std::thread watcher;
    int watch = -1;
    alsoOnShow = [&](const Shown& s) {
        if (s.text != kAvailable) {
            return;
        }
        const fs::path folder = dialog->updateFolder();
        WriteBytes(folder / "planted", installerScript("planted"));
        ::chmod((folder / "planted").c_str(), 0700);
        watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CLOSE_NOWRITE), 0);
        verifying = true;
        watcher = std::thread([&, folder] {
            int reads = 0;
            alignas(inotify_event) char buffer[4096];
            while (!stop) {
                pollfd p{watch, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) {
                    continue;
                }
                for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
                    for (char* at = buffer; at < buffer + n;) {
                        const auto* e = reinterpret_cast<const inotify_event*>(at);
                        at += sizeof(inotify_event) + e->len;
                        if (e->len > 0 && installerName == e->name && verifying && ++reads == 2) {
                            std::error_code ec;
                            fs::rename(folder / "planted", folder / installerName, ec);
                            renamed += ec ? 0 : 1;
                        }
                    }
                }
            }
        });
    };
    dialog->setStartUpdate([&](const QString& installer, std::shared_ptr<VerifiedFile> verified) {
        verifying = false;
        form->Start_Update(installer, std::move(verified));
    });
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    alsoOnShow = nullptr;
    stop = true;
    if (watcher.joinable()) {
        watcher.join();
    }
    ::close(watch);
    EXPECT_EQ(renamed, 0); // no read of the installer ended before its hand-off
    EXPECT_EQ(waitForMark(), "started\n") << "the installer did not run";
}

// A server that answers slowly or not at all: the dialog says what it does, and gives up
// with "Server not found" when no byte has come for the stall limit, or the version file
// has not come whole within the overall limit (30 s and 2 minutes; here a few seconds or
// a fraction of one). The text on view stays until then. The trickle's stall limit lies
// far beyond its total limit, so that the total limit ends it however busy the machine
// (that every byte starts the stall limit again is EveryByteStartsTheStallLimitAgain's).
TEST_F(UpdateServerTest, SlowServerIsGivenUpWithServerNotFound) {
    struct Case {
        const char* name;
        std::string path;
        TimeLimits limits;
        const char* reason;
        const char* shown; // what the status line said meanwhile
    };
    const Case cases[] = {
        {"a byte every 40 ms",
         "trickle/40/" + std::string(kVersionHtmName),
         {20000, 4000},
         "not complete within 4 s",
         " bytes received"},
        {"nothing at all",
         "silent/" + std::string(kVersionHtmName),
         {300, 5000},
         "no byte came for 0.3 s",
         "Asking the update server\u2026"},
    };
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_versionUrl = m_server->url(c.path);
        openWindows();
        dialog->setTimeLimits(c.limits, c.limits);
        auto* status = Find<QLabel>(dialog, "Label_Status");
        richEdit()->setPlainText(QStringLiteral("earlier text"));
        QString said;
        QString textMeanwhile;
        const When asking(
            [&] {
                return dialog->busy() && status->isVisible() &&
                       status->text().contains(QString::fromUtf8(c.shown)) &&
                       (status->text().contains(QStringLiteral("bytes")) ==
                        QString::fromUtf8(c.shown).contains(QStringLiteral("bytes")));
            },
            [&] {
                said = status->text();
                textMeanwhile = text();
            });
        QElapsedTimer clock;
        clock.start();
        runUpdate();
        EXPECT_LT(clock.elapsed(), 15000); // long before the trickle or the silence ends
        EXPECT_TRUE(asking.fired());
        EXPECT_TRUE(said.startsWith(QStringLiteral("Asking the update server\u2026")))
            << said.toStdString();
        EXPECT_EQ(textMeanwhile, "earlier text");
        EXPECT_EQ(text(), kServerNotFound);
        EXPECT_NE(dialog->lastRequestFailure().indexOf(QString::fromLatin1(c.reason)), -1)
            << dialog->lastRequestFailure().toStdString();
        EXPECT_TRUE(status->isHidden());
        EXPECT_EQ(prompter.shown.size(), 1u); // the question only
        EXPECT_TRUE(tempEntries().empty());
        prompter.shown.clear();
    }
}

// Every byte starts the stall limit again: a server that sends a byte every 40 ms for
// longer than the stall limit is given up by the total limit, not as stalled. On a machine
// so busy that the client sees a pause as long as the stall limit, the stall limit is
// right to end the request: that attempt shows nothing either way and is made again.
TEST_F(UpdateServerTest, EveryByteStartsTheStallLimitAgain) {
    constexpr int kStallMs = 1500;
    HttpGet http;
    http.trustAlso(s_certificates->authority());
    const fs::path body = m_work / "body";
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        RawFile out;
        ASSERT_EQ(out.create(body), 0);
        QElapsedTimer clock;
        std::vector<qint64> seen{0}; // ms: the start, every report of bytes, the end
        clock.start();
        const GetResult r =
            http.get(QUrl(QString::fromStdString(m_server->url("trickle/40/x"))), out, 1 << 20,
                     [&](qint64, qint64) { seen.push_back(clock.elapsed()); }, {kStallMs, 4000});
        seen.push_back(clock.elapsed());
        ASSERT_EQ(r.status, GetStatus::Failed);
        if (r.reason.contains(QStringLiteral("no byte came for 1.5 s"))) {
            // The longest stretch with at most one report in it. A report follows the
            // start of the stall limit that its bytes make, so a stall limit that ran out
            // lies within such a stretch, whatever else kept the client busy.
            qint64 pause = 0;
            for (std::size_t i = 1; i < seen.size(); ++i) {
                pause = std::max(pause, seen[i] - seen[i < 2 ? 0 : i - 2]);
            }
            // The timer may run out up to 5 % early.
            ASSERT_GE(pause, kStallMs * 9 / 10) << "stalled although bytes kept coming";
            continue;
        }
        EXPECT_NE(r.reason.indexOf(QStringLiteral("not complete within 4 s")), -1)
            << r.reason.toStdString();
        // Bytes came for longer than the stall limit (none came before the first report).
        if (seen.size() > 3 && seen[seen.size() - 2] - seen[1] > kStallMs * 3 / 2) {
            return;
        }
    }
    GTEST_SKIP() << "the machine was too busy for a trickle longer than the stall limit";
}

// Abort still ends a check that trickles in, at once, before any limit.
TEST_F(UpdateServerTest, AbortEndsATricklingCheck) {
    m_versionUrl = m_server->url("trickle/20/" + std::string(kVersionHtmName));
    openWindows();
    dialog->setTimeLimits({5000, 60000}, {5000, 0});
    auto* status = Find<QLabel>(dialog, "Label_Status");
    richEdit()->setPlainText(QStringLiteral("earlier text"));
    const When receiving(
        [&] { return dialog->busy() && status->text().contains(QStringLiteral("bytes received")); },
        [this] { QTest::mouseClick(Find<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton); });
    QElapsedTimer clock;
    clock.start();
    runUpdate();
    EXPECT_TRUE(receiving.fired());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(text(), "earlier text");
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(tempEntries().empty());
}

// The package download gives up when no byte comes for the stall limit.
TEST_F(UpdateServerTest, StalledPackageDownloadFails) {
    publish("Z9K_RovezaRudud 1V2\nNotes\n", installerScript());
    m_setupUrl = m_server->url("silent/" + std::string(kPackageName));
    openWindows();
    dialog->setTimeLimits({5000, 60000}, {300, 0});
    runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
    EXPECT_EQ(count(Shown::Error, kNoConnection), 1);
    EXPECT_NE(dialog->lastRequestFailure().indexOf(QStringLiteral("no byte came for 0.3 s")), -1)
        << dialog->lastRequestFailure().toStdString();
    EXPECT_FALSE(form->pendingUpdate().F_Update);
    EXPECT_FALSE(Exists(marker()));
}

// A download that the folder cannot take (here: larger than the files this process may
// write, as on a full disk) says so and names the folder, not a missing connection nor an
// invalid signature: the package's, and its signature's after a package that came whole.
// Nothing of either is left.
TEST_F(UpdateServerTest, ADownloadThatCannotBeWrittenNamesTheFolder) {
    constexpr rlim_t kLimit = 8000;
    const std::string packageSig = std::string(kPackageName) + ".minisig";
    struct Case {
        const char* name;
        std::string installer;
        std::function<void()> serve; // after the publication
    };
    const Case cases[] = {
        {"the package", installerScript() + std::string(20000, '#'), [] {}},
        {"the package's signature", installerScript(),
         [&] {
             // Padded beyond the limit, but within the 16 KiB a signature may have.
             WriteBytes(served(packageSig),
                        ReadBytes(served(packageSig)) + std::string(12000, '\n'));
             ASSERT_LT(fs::file_size(served(kPackageName)), kLimit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish("Z9K_RovezaRudud 1V2\nNotes\n", c.installer);
        c.serve();
        openWindows();
        fs::path folder;
        std::vector<std::string> filesAtBox{"not shown"};
        bool openAfterBox = false;
        alsoOnShow = [&](const Shown& s) {
            if (s.text == kAvailable) {
                folder = dialog->updateFolder();
            } else if (s.kind == Shown::Error) {
                filesAtBox = updateFiles();
                openAfterBox = dialog->isVisible() && installButton()->isVisible();
            }
        };
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = kLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        runUpdate([this] { QTest::mouseClick(installButton(), Qt::LeftButton); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, oldHandler);
        alsoOnShow = nullptr;
        EXPECT_EQ(count(Shown::Error, kNoConnection), 0);
        EXPECT_EQ(count(Shown::Error, kSignatureInvalid), 0);
        ASSERT_FALSE(folder.empty());
        const QString expected = QString::fromStdString(UpdateWriteFailureText(folder, EFBIG));
        EXPECT_EQ(count(Shown::Error, expected), 1) << expected.toStdString();
        EXPECT_TRUE(filesAtBox.empty()) << filesAtBox.front();
        EXPECT_TRUE(openAfterBox);
        EXPECT_TRUE(tempEntries().empty());
        EXPECT_FALSE(form->pendingUpdate().F_Update);
        EXPECT_FALSE(Exists(marker()));
        prompter.shown.clear();
    }
}

// The reasons of a failed request say what happened: a redirect loop is too many
// redirects, and a size one byte over the limit is shown in bytes.
TEST_F(UpdateServerTest, FailedRequestsSayWhy) {
    WriteBytes(served("exact"), std::string(65537, 'x'));
    WriteBytes(served("larger"), std::string(70000, 'x'));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"loop/" + std::string(kVersionHtmName), "too many redirects: they go round in a loop"},
        {"chain/0/" + std::string(kVersionHtmName), "too many redirects: more than 10"},
        {"hops/11/" + std::string(kVersionHtmName), "too many redirects: more than 10"},
        {"files/exact", "announces 65537 bytes, more than 65536 bytes"},
        // 70000 / 1024 = 68.36
        {"files/larger", "announces 68.4 KiB, more than 64.0 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_versionUrl = m_server->url(c.path);
        openWindows();
        runUpdate();
        EXPECT_EQ(text(), kServerNotFound);
        EXPECT_NE(dialog->lastRequestFailure().indexOf(QString::fromLatin1(c.reason)), -1)
            << dialog->lastRequestFailure().toStdString();
        prompter.shown.clear();
    }
}

} // namespace
} // namespace z9k::gui::test
