// The update server of the tests: tests/integration/update_test_server.py over TLS on
// 127.0.0.1, with a certificate from a throwaway certificate authority made for the test
// run. Only a test can make the update dialog trust that authority (trustAlso); nothing
// in the environment can.
#pragma once

#include "UpdateTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace z9k::gui::test {

// A certificate authority and a certificate for 127.0.0.1 that it signed.
class TestCertificates {
public:
    // `trusted`: whether the tests hand the authority to the client (a second, untrusted
    // authority serves the test of a certificate nobody trusts).
    TestCertificates() {
        // All files sit in m_dir, which exists before the constructor body runs because members
        // are built first.
        const std::string ca = (m_dir / "ca.pem").string();
        const std::string caKey = (m_dir / "ca.key").string();
        const std::string csr = (m_dir / "server.csr").string();
        const std::string ext = (m_dir / "server.ext").string();
        // The server certificate is not a CA, names the address as an IP subject alternative name,
        // and is only for server authentication.
        z9k::test::WriteBytes(m_dir / "server.ext",
                              "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\n"
                              "extendedKeyUsage=serverAuth\n");
        const bool made =
            z9k::test::RunProgram({"openssl",
                                   "req",
                                   "-x509",
                                   "-newkey",
                                   "ec",
                                   "-pkeyopt",
                                   "ec_paramgen_curve:prime256v1",
                                   "-nodes",
                                   "-keyout",
                                   caKey,
                                   "-out",
                                   ca,
                                   "-days",
                                   "1",
                                   "-subj",
                                   "/CN=Z9K test authority",
                                   "-addext",
                                   "basicConstraints=critical,CA:TRUE",
                                   "-addext",
                                   "keyUsage=critical,keyCertSign,cRLSign"}) == 0 &&
            z9k::test::RunProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt",
                                   "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                                   key().string(), "-out", csr, "-subj", "/CN=127.0.0.1"}) == 0 &&
            z9k::test::RunProgram({"openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey",
                                   caKey, "-CAcreateserial", "-out", certificate().string(),
                                   "-days", "1", "-extfile", ext}) == 0;
        EXPECT_TRUE(made) << "openssl could not make the test certificates";
        // If the PEM cannot be read, m_authority stays empty and the count check below fails.
        QFile file(QString::fromStdString(ca));
        if (file.open(QIODevice::ReadOnly)) {
            m_authority = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        }
        EXPECT_EQ(m_authority.size(), 1);
    }

    std::filesystem::path certificate() const { return m_dir / "server.pem"; }
    std::filesystem::path key() const { return m_dir / "server.key"; }
    const QList<QSslCertificate>& authority() const { return m_authority; }

private:
    z9k::test::TempDir m_dir;
    QList<QSslCertificate> m_authority;
};

// The test server, serving `folder` over TLS and logging every request into `log`.
// Paths: see update_test_server.py.
class UpdateTestServer {
public:
    // Fails the test through expectations instead of throwing; if startup fails, port() stays 0.
    UpdateTestServer(const TestCertificates& certificates, const std::filesystem::path& folder,
                     const std::filesystem::path& log) {
        // Discards stderr, so only stdout is read for the port line.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // The -u flag keeps Python's stdout unbuffered, so the port line arrives as soon as it is
        // printed.
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-u"),
                         QStringLiteral(Z9K_SOURCE_DIR "/tests/integration/update_test_server.py"),
                         QString::fromStdString(folder.string()),
                         QString::fromStdString(log.string()),
                         QString::fromStdString(certificates.certificate().string()),
                         QString::fromStdString(certificates.key().string())});
        if (!m_process.waitForStarted(10000)) {
            ADD_FAILURE() << "python3 did not start";
            return;
        }
        QByteArray firstLine;
        // Output can come in pieces, so reading goes on until a newline arrives or ten seconds
        // pass with nothing to read.
        while (!firstLine.contains('\n') && m_process.waitForReadyRead(10000)) {
            firstLine += m_process.readAllStandardOutput();
        }
        // For example, a first line containing "port 43517" sets m_port to 43517.
        const auto match = QRegularExpression(QStringLiteral("port (\\d+)"))
                               .match(QString::fromLocal8Bit(firstLine));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
        }
        EXPECT_NE(m_port, 0) << "the test server did not start";
    }
    // Waits after kill so the process has ended before m_process is destroyed.
    ~UpdateTestServer() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Not copyable, since each object owns one running process.
    UpdateTestServer(const UpdateTestServer&) = delete;
    UpdateTestServer& operator=(const UpdateTestServer&) = delete;

    int port() const { return m_port; }
    // https://127.0.0.1:<port>/<path>
    std::string url(const std::string& path) const {
        // Uses m_port as it is, so a server that never started gives a URL with port 0.
        return "https://127.0.0.1:" + std::to_string(m_port) + "/" + path;
    }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace z9k::gui::test
