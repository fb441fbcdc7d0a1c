/*
 * Fetches one https address into an open file, running a local Qt event loop for each request and
 * following redirects itself, one request after another. get() builds every request with Request()
 * and connects the reply's header, data and finished signals to lambdas. These lambdas share
 * get()'s local state: the first failure text, the byte count and the redirect flag. Once the loop
 * ends, get() judges the outcome. Two single-shot timers abort the reply when no byte comes for
 * too long or the whole request runs over its time. m_reply marks a running request, so that
 * cancel() and a second get() can see it.
 */
#include "updategui/HttpGet.h"

#include "update/FileIo.h"

#include <QEventLoop>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslConfiguration>
#include <QTimer>

#include <array>
#include <system_error>

namespace z9k::gui {
namespace {

// A cookie jar that keeps nothing and offers nothing.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // An empty list and false mean that no cookie is ever sent or kept, whatever a server sets.
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// The first address and every resolved redirect target pass through this test; a valid https URL
// with an empty host is refused as well.
bool IsHttps(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Below 1 MiB the size is shown in KiB: 512000 bytes gives "500.0 KiB", and 1048576 bytes gives
// "1.0 MiB".
QString Size(qint64 bytes) {
    if (bytes < 1024 * 1024) {
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KiB");
    }
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

// "announces A, more than B": in bytes when the rounded sizes would look the same.
QString AnnouncedMoreThan(qint64 announced, qint64 limit) {
    // Example: announced 1073741825 and limit 1073741824 both round to "1024.0 MiB", so both are
    // shown as exact byte counts instead.
    QString a = Size(announced);
    QString b = Size(limit);
    if (a == b) {
        a = QString::number(announced) + QStringLiteral(" bytes");
        b = QString::number(limit) + QStringLiteral(" bytes");
    }
    return QStringLiteral("the answer announces ") + a + QStringLiteral(", more than ") + b;
}

// "30 s", "0.25 s"
QString Seconds(int ms) {
    return QString::number(double(ms) / 1000.0, 'g', 6) + QStringLiteral(" s");
}

// A 3xx answer that names where to go: followed by get() once its headers have come; its
// body is never read.
bool IsRedirect(QNetworkReply* reply) {
    // Other 3xx answers such as 300 or 304 are not redirects here; they fail later as a status
    // outside 200 to 299.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QNetworkRequest Request(const QUrl& url, const QList<QSslCertificate>& extraAuthorities) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // Qt must not follow redirects itself, so that the 3xx reply reaches get() with its target
    // attribute.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A request gets its own TLS configuration only when authorities were added: the system
    // defaults plus these.
    if (!extraAuthorities.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extraAuthorities);
        request.setSslConfiguration(tls);
    }
    // Manual cookie control keeps the manager from loading or saving cookies for this request, on
    // top of the empty jar.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

} // namespace

HttpGet::HttpGet(QObject* parent) : QObject(parent) {
    // The jar is parented to the manager, so it is deleted along with it.
    m_manager.setCookieJar(new NoCookies(&m_manager));
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void HttpGet::trustAlso(const QList<QSslCertificate>& authorities) {
    m_extraAuthorities += authorities;
}

HttpGet::~HttpGet() {
    cancel();
}

void HttpGet::cancel() {
    if (m_reply) {
        // The flag is set before abort() so that get() reports Cancelled rather than the network
        // error that the abort causes.
        m_cancelled = true;
        m_reply->abort();
    }
}

GetResult HttpGet::get(const QUrl& url, RawFile& out, qint64 maxBodySize, const Progress& progress,
                       TimeLimits limits) {
    // m_reply is set only while a get() waits in its loop; a handler run by that loop may call
    // get() again on the same call stack.
    if (m_reply) {
        return {GetStatus::Failed, QStringLiteral("another request is running")};
    }
    if (!IsHttps(url)) {
        return {GetStatus::Failed, QStringLiteral("only https:// addresses are fetched, not ") +
                                       url.toDisplayString()};
    }
    QString failure;
    int writeError = 0;
    qint64 received = 0;
    QNetworkReply* reply = nullptr;
    bool redirecting = false; // the answer now arriving is a redirect, ended after its headers
    // Only the first reason is kept. Aborting makes the reply finish, which ends the loop.
    const auto fail = [&](const QString& why) {
        if (failure.isEmpty()) {
            failure = why;
        }
        if (reply) {
            reply->abort();
        }
    };
    const auto announced = [&]() -> qint64 {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // -1 when the answer has no Content-Length header.
        return length.isValid() ? length.toLongLong() : -1;
    };
    const auto drain = [&] {
        std::array<char, 65536> buffer;
        // The loop stops after a failure or a cancel, so nothing more is written once the reply
        // has been aborted.
        while (failure.isEmpty() && !m_cancelled && reply->bytesAvailable() > 0) {
            const qint64 got = reply->read(buffer.data(), qint64(buffer.size()));
            if (got <= 0) {
                break;
            }
            // A redirect's bytes are read and dropped: they are neither counted nor written.
            if (redirecting) {
                continue;
            }
            received += got;
            // Example: with maxBodySize 1000, a first read of 600 bytes is written; a second read
            // of 600 brings the count to 1200 and fails, and that second chunk is not written.
            if (received > maxBodySize) {
                fail(QStringLiteral("the answer is larger than ") + Size(maxBodySize));
                break;
            }
            if (!out.writeAll(buffer.data(), std::size_t(got))) {
                writeError = out.error();
                fail(QStringLiteral("the download cannot be written: ") +
                     QString::fromStdString(std::generic_category().message(out.error())));
                break;
            }
        }
        // Progress is reported only while the transfer is still sound and is not a redirect.
        if (progress && failure.isEmpty() && !m_cancelled && !redirecting) {
            progress(received, announced());
        }
    };

    // The stall timer starts again whenever the server sends something; the total time
    // runs over every redirect.
    QTimer stall;
    stall.setSingleShot(true);
    QTimer total;
    total.setSingleShot(true);
    connect(&stall, &QTimer::timeout, this, [&] {
        fail(QStringLiteral("no byte came for ") + Seconds(limits.stallMs) +
             QStringLiteral(": the server has stopped answering"));
    });
    connect(&total, &QTimer::timeout, this, [&] {
        fail(QStringLiteral("the answer was not complete within ") + Seconds(limits.totalMs));
    });
    const auto alive = [&] {
        if (limits.stallMs > 0) {
            stall.start(limits.stallMs);
        }
    };
    // The stall timer starts before the first request, so it also covers connecting and waiting
    // for the headers.
    alive();
    if (limits.totalMs > 0) {
        total.start(limits.totalMs);
    }

    // Redirects are followed here, one request after the other, rather than by Qt, whose
    // own following stops after the second without an error.
    QEventLoop loop;
    QUrl current = url;
    int redirects = 0;
    // The first address is already in the set, so a redirect back to it counts as a loop.
    QSet<QUrl> visited{url};
    GetResult result;
    for (;;) {
        // A fresh request is built for each hop, so every hop carries the same headers and
        // authorities.
        reply = m_manager.get(Request(current, m_extraAuthorities));
        m_reply = reply;
        redirecting = false;
        // metaDataChanged fires when the headers have come; with the reply as context object,
        // these connections end together with the reply.
        connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            alive();
            redirecting = IsRedirect(reply);
            if (redirecting) {
                // Where it leads is all that counts: its body, however long (or endless),
                // is not waited for.
                reply->abort();
            } else if (const qint64 length = announced(); length > maxBodySize) {
                // An announced size over the limit fails before any body byte is read.
                fail(AnnouncedMoreThan(length, maxBodySize));
            }
        });
        connect(reply, &QNetworkReply::readyRead, reply, [&] {
            alive();
            drain();
        });
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished would never emit finished again, so the loop is not
        // entered for it.
        if (!reply->isFinished()) {
            loop.exec();
        }
        if (!reply->isFinished()) {
            // The loop was ended from outside (the application is quitting).
            m_cancelled = true;
            reply->abort();
        }
        // This last drain reads whatever arrived after the final readyRead.
        drain();

        // A redirect ended after its headers is complete as far as it is needed.
        const QNetworkReply::NetworkError error =
            redirecting ? QNetworkReply::NoError : reply->error();
        // A target is worked out only for a redirect that ended cleanly.
        QUrl target;
        if (!m_cancelled && failure.isEmpty() && error == QNetworkReply::NoError &&
            IsRedirect(reply)) {
            target = current.resolved(
                reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        }
        // The order of precedence is: cancel, then the first recorded failure, then the network
        // error, then the redirect rules, then the HTTP status.
        if (m_cancelled) {
            result = {GetStatus::Cancelled, QStringLiteral("cancelled")};
        } else if (!failure.isEmpty()) {
            result = {GetStatus::Failed, failure, writeError};
        } else if (error != QNetworkReply::NoError) {
            result = {GetStatus::Failed, reply->errorString()};
        } else if (IsRedirect(reply)) {
            if (target.isEmpty()) {
                result = {GetStatus::Failed, QStringLiteral("a redirect without a target")};
            } else if (++redirects > kMaxRedirects) {
                result = {GetStatus::Failed,
                          QStringLiteral("too many redirects: more than %1").arg(kMaxRedirects)};
            } else if (visited.contains(target)) {
                result = {GetStatus::Failed,
                          QStringLiteral("too many redirects: they go round in a loop back to ") +
                              target.toDisplayString()};
            } else if (!IsHttps(target)) {
                result = {GetStatus::Failed,
                          QStringLiteral("a redirect to ") + target.toDisplayString() +
                              QStringLiteral(" is not followed: only https:// addresses are "
                                             "fetched")};
            }
        } else if (const QVariant status =
                       reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                   status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            // A 404 fails here; an answer without any HTTP status attribute passes as Done.
            result = {GetStatus::Failed, QStringLiteral("HTTP status ") + status.toString()};
        } else {
            result = {GetStatus::Done, {}};
        }
        // A redirect is followed only when none of the redirect checks above has set a reason.
        const bool follow = IsRedirect(reply) && result.reason.isEmpty() && !m_cancelled &&
                            failure.isEmpty() && error == QNetworkReply::NoError;
        // Disconnecting before deleteLater keeps the lambdas, which refer to get()'s locals, from
        // running after get() has returned.
        reply->disconnect();
        reply->deleteLater();
        reply = nullptr;
        m_reply = nullptr;
        if (!follow) {
            break;
        }
        visited.insert(target);
        current = target;
    }
    stall.stop();
    total.stop();
    // The flag is reset so that the next get() starts without a stale cancel.
    m_cancelled = false;
    return result;
}

} // namespace z9k::gui
