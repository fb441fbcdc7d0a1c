// Z9K System Check - the HTTP client of the update dialog: a GET of an address into an
// open file that keeps the program's windows alive while it runs.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class QEventLoop;

namespace z9k {
class RawFile;
}

namespace z9k::gui {

enum class GetStatus {
    Done,      // the whole body is in the file
    Failed,    // any failure: no connection, name not found, an error status, a TLS
               // error, a broken or stalled transfer, a body over the limit, a write error
    Cancelled, // cancel() ended it
};

struct GetResult {
    GetStatus status = GetStatus::Failed;
    QString reason;     // Failed: what went wrong, for diagnostics
    int writeError = 0; // Failed because the body could not be written: its errno value
};

// How long a request may take. A limit of 0 is no limit.
struct TimeLimits {
    int stallMs = 30000; // no byte for this long (from the request on): it has stalled
    int totalMs = 0;     // the whole request, redirects included
};

// Only https:// addresses are fetched: any other address, and a redirect to one, fails
// the request before anything is sent to it. Requests carry Accept "text/html, */*" and
// User-Agent "Mozilla/3.0 (compatible; Indy Library)". At most kMaxRedirects redirects
// are followed, each as soon as its headers have come: a redirect's body is never read, so
// however long it is, it holds up nothing and counts toward no limit. Cookies are neither
// sent nor stored. TLS errors are never ignored; the certificates are checked against the
// system's authorities, and against those a test adds with trustAlso (there is no setting
// or variable for it).
class HttpGet : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 10;

    // progress(bytes received, bytes announced or -1)
    using Progress = std::function<void(qint64, qint64)>;

    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;

    // Fetches `url` and writes the body into `out` as it arrives; a body larger than
    // `maxBodySize` (announced or received) stops the transfer at once and fails, and so
    // does a request that runs over one of its time limits. Runs
    // Qt's event loop until the request has ended, so the windows stay responsive;
    // callers must expect any of their own handlers to run meanwhile. A request that is
    // running already makes a second one fail at once.
    GetResult get(const QUrl& url, RawFile& out, qint64 maxBodySize, const Progress& progress = {},
                  TimeLimits limits = {});

    // Trusts these certificate authorities too, for the tests' own TLS server.
    void trustAlso(const QList<QSslCertificate>& authorities);

    bool running() const { return m_reply != nullptr; }
    // Ends the running request; its get() returns Cancelled. Nothing when none runs.
    void cancel();

private:
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
    QList<QSslCertificate> m_extraAuthorities;
};

} // namespace z9k::gui
