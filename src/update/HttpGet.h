// Z9K System Check - the HTTP client of the update dialog: a GET of an address into an
// open file that keeps the program's windows alive while it runs.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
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
    QString reason; // Failed: what went wrong, for diagnostics
};

// Requests carry Accept "text/html, */*" and User-Agent "Mozilla/3.0 (compatible; Indy
// Library)". Redirects are followed only to addresses at least as safe as the one before
// (never from https to http), at most kMaxRedirects of them. Cookies are neither sent
// nor stored. TLS errors are never ignored.
class HttpGet : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBodySize = qint64(1) << 30; // 1 GiB
    static constexpr int kMaxRedirects = 10;
    // A transfer that brings no byte for this long has stalled and fails.
    static constexpr int kStallTimeoutMs = 60000;

    // progress(bytes received, bytes announced or -1)
    using Progress = std::function<void(qint64, qint64)>;

    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;

    // A body larger than this fails the request.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }

    // Fetches `url` and writes the body into `out` as it arrives. Runs Qt's event loop
    // until the request has ended, so the windows stay responsive; callers must expect
    // any of their own handlers to run meanwhile. A request that is running already
    // makes a second one fail at once.
    GetResult get(const QUrl& url, RawFile& out, const Progress& progress = {});

    bool running() const { return m_reply != nullptr; }
    // Ends the running request; its get() returns Cancelled. Nothing when none runs.
    void cancel();

private:
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
    qint64 m_maxBodySize = kDefaultMaxBodySize;
};

} // namespace z9k::gui
