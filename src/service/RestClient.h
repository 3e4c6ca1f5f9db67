#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

#include "service/ServiceAddresses.h"
#include "service/SubtitleProvider.h"

class QNetworkAccessManager;
class QNetworkReply;
class TimeSource;
class UserSettings;
namespace BoundedReply {
struct Outcome;
}

/**
 * The HTTP side of the subtitle service's JSON REST API (version 1): every request carries the
 * "Api-Key", the "User-Agent" "Cinecue v<version>", "Accept: application/json" and, while a session
 * is open, its bearer token; a body is JSON. A request follows redirects within the service's origin
 * only, is limited to `NetworkLimits::transferTimeLimit` and its answer to `maximumAnswerSize`. A
 * "429 Too Many Requests" is retried once after the answer's retry time. A "401" to a request that
 * carried the token ends the session and asks once more without it. The API key and the token never
 * appear in a log line or a message.
 */
class RestClient : public QObject
{
    Q_OBJECT

public:
    /** What a request brought. */
    struct Answer
    {
        int status = 0;
        /** The body of a successful answer. */
        std::optional<QByteArray> body;
        /** The body of an answer with an error status. */
        QByteArray errorBody;
        QString networkError;
        bool timedOut = false;
        /** Seconds from a 429's Retry-After; -1 when none. */
        int retryAfter = -1;
        bool sentToken = false;
        /** The body (or the error body) as a JSON object; empty when it is none. */
        QJsonObject json() const;
    };
    using Done = std::function<void(const Answer &)>;
    enum class Verb { Get, Post, Delete };

    /** The message and kind of a failed answer, for the screens. */
    struct Failure
    {
        SubtitleProvider::FailureKind kind = SubtitleProvider::FailureKind::None;
        QString message;
    };

    /**
     * A client of `addresses`' REST base address over the app's network manager, with the API key of
     * CINECUE_REST_API_KEY, else the one the person entered in `settings`, else the build's; its
     * time-outs and retry waits run on `time`'s timers.
     */
    RestClient(QNetworkAccessManager *network, TimeSource &time, const UserSettings &settings,
               const ServiceAddresses &addresses, QObject *parent = nullptr);

    /** Sends a request to the API; `done` is called once, never during this call. */
    void request(Verb verb, const QUrl &url, const QByteArray &body, Done done);
    /**
     * Fetches a file at a link the API handed out (on the file's own host): without the key or the
     * token, limited to `NetworkLimits::maximumDownloadSize` and the transfer time.
     */
    void fetchFile(const QUrl &link, std::function<void(const BoundedReply::Outcome &)> done);

    /** Where requests go now: the configured base address, or the session's host over https. */
    QUrl baseAddress() const;
    /** The API key in use; a secret. */
    QString apiKey() const;

    /** The session's token (a secret), and the host it named for itself (empty: the base address's). */
    QString token() const { return m_token; }
    QString sessionHost() const { return m_sessionHost; }
    /**
     * Sends `token` from now on, and to `host` (a host of the service's own domain, or empty) unless
     * the base address was set at run time.
     */
    void openSession(const QString &token, const QString &host);
    /** Sends no token from now on. */
    void closeSession();

    /** The message and kind for an answer that failed. */
    static Failure describe(const Answer &answer);
    /** "Received an error. Perhaps try again a little later." */
    static QString genericError();
    /** The message for a request that cannot be made for want of an API key. */
    static QString noApiKeyMessage();

    /** "Cinecue v<version>". */
    static QByteArray userAgent();
    /** The base address with `path` after its own path, without a query. */
    static QUrl endpoint(const QUrl &base, QStringView path);

    /** The longest retry time honoured; a longer one is reported at once. */
    static constexpr std::chrono::milliseconds longestRetryWait{60000};
    static constexpr qint64 maximumAnswerSize = 4 * 1024 * 1024;

signals:
    /**
     * The service refused a request's token: the session has ended on its side. Right after this
     * signal the client closes the session and asks once more without it.
     */
    void tokenRefused();

private:
    void send(Verb verb, const QUrl &url, const QByteArray &body, Done done, bool retried);
    void finish(QNetworkReply *reply, Verb verb, const QUrl &url, const QByteArray &body, Done done, bool retried,
                const BoundedReply::Outcome &outcome);

    QPointer<QNetworkAccessManager> m_network;
    TimeSource &m_time;
    const UserSettings *m_settings;
    ServiceAddresses m_addresses;
    QString m_token;
    QString m_sessionHost;
};
