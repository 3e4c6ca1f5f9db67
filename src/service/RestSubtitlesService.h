#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/NetworkLimits.h"
#include "service/ServiceAddresses.h"
#include "service/SubtitleProvider.h"

class AnalyticsReporter;
class QNetworkAccessManager;
class QNetworkReply;
class TimeSource;
class UserSettings;
namespace BoundedReply {
struct Outcome;
}

/**
 * The client of the subtitle service's JSON REST API (version 1), the second implementation of the
 * search screen's `SubtitleProvider` beside the XML-RPC client.
 *
 * A search is `GET /subtitles` in the user's languages, most downloaded first, page after page until
 * all results or 200 are in; the results become descriptions with the meaning the XML-RPC results
 * have; a search asks for at most `maximumPages` pages. A download is `POST /download` for the
 * result's file, then the file at the link it answers (without the key or the token). Every request
 * carries the "Api-Key", the "User-Agent" "Cinecue v<version>" and, when signed in, the bearer token,
 * and follows redirects within the service's origin only; each is limited to 30 s and its answer to
 * a size. A "429 Too Many Requests" is
 * retried once after the answer's retry time. The API key, the password and the token never appear
 * in a log line or a message.
 */
class RestSubtitlesService : public SubtitleProvider
{
    Q_OBJECT

public:
    /**
     * A client at `addresses`' REST base address over the app's network manager, with the API key
     * of CINECUE_REST_API_KEY, else the one the person entered in `settings`, else the build's; its
     * time-outs and retry waits run on `time`'s timers.
     */
    RestSubtitlesService(QNetworkAccessManager *network, TimeSource &time, AnalyticsReporter &analytics,
                         const UserSettings &settings, const ServiceAddresses &addresses, QObject *parent = nullptr);

    // The provider interface
    bool busy() const override { return m_searching; }
    void searchSubtitles(const QString &search, const QString &season, const QString &episode, Callback onData,
                         Callback onError) override;
    void downloadSubtitlesFromSearchURL(const QString &url, const QString &language, const QString &encoding,
                                        Callback onData, Callback onError) override;
    const QList<SubtitleDescription> &searchResults() const override { return m_results; }
    const QList<Cue> &cues() const override { return m_cues; }
    QString failureMessage() const override { return m_errorMessage; }
    FailureKind failureKind() const override { return m_failureKind; }
    DownloadOutcome lastDownloadOutcome() const override { return m_downloadOutcome; }
    QString lastDownloadNetworkError() const override { return m_downloadNetworkError; }
    void setPosterLookup(PosterLookup *lookup) override;

    // The account
    /** Signs in (`POST /login`), then reads the account's allowance (`GET /infos/user`). */
    void signIn(const QString &userName, const QString &password, Callback onDone, Callback onError);
    /** Ends the session (`DELETE /logout`) and forgets the token whatever the answer. */
    void signOut(Callback onDone);
    /** Reads the signed-in account's allowance (`GET /infos/user`). */
    void fetchUserInfo(Callback onDone, Callback onError);
    bool signedIn() const { return !m_token.isEmpty(); }
    /** The session token: a secret, for the secret store only. */
    QString token() const { return m_token; }
    /** A token kept from an earlier session, with the base address it was given for (may be empty). */
    void restoreSession(const QString &token, const QString &baseHost);
    /** The host a sign-in named for its session, when it replaced the base address's. */
    QString sessionHost() const { return m_sessionHost; }
    /** The day's remaining and allowed downloads as last answered; -1 while unknown. */
    int remainingDownloads() const { return m_remainingDownloads; }
    int allowedDownloads() const { return m_allowedDownloads; }
    /** When the allowance renews, as last answered (UTC); invalid while unknown. */
    QDateTime renewal() const { return m_renewal; }

    /** Where requests go now: the configured base address, or the session's host over https. */
    QUrl baseAddress() const;
    /** The API key in use; a secret. */
    QString apiKey() const;

    /** The longest retry time honoured; a longer one is reported at once. */
    static constexpr std::chrono::milliseconds longestRetryWait{60000};
    /** The device's preferred languages, for the default search language (the system's unless set). */
    QStringList preferredLanguages;

    static constexpr int maximumResults = 200;
    /**
     * The most pages one search asks for (each tried once more after a 429): 200 results need 4 of
     * the service's pages of 60.
     */
    static constexpr int maximumPages = 8;
    static constexpr qint64 maximumAnswerSize = 4 * 1024 * 1024;
    /** Put before the API's file_id in `IDSubtitleFile`. */
    static inline const QString fileIdPrefix = QStringLiteral("rest-");

    /** "Cinecue v<version>". */
    static QByteArray userAgent();
    /**
     * The address of one page of a search, its parameters as the service requires them: names and
     * values in lower case, sorted by name; season and episode only when both are given.
     */
    static QUrl searchAddress(const QUrl &base, const QString &query, const QString &languages,
                              const QString &season, const QString &episode, int page);
    /** The address of the API's download request for a file: the base, "/download", "?file_id=". */
    static QUrl downloadAddress(const QUrl &base, const QString &fileId);
    /**
     * The descriptions of a search answer's "data" array, in its order (each result's first file);
     * poster addresses the results name are added to `posters` by IMDb id.
     */
    static QList<SubtitleDescription> convert(const QJsonArray &data, const QUrl &base,
                                                 QHash<QString, QString> *posters = nullptr);

signals:
    /** Signed in or out, or the allowance changed. */
    void accountChanged();

private:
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
        QJsonObject json() const;
    };
    using Done = std::function<void(const Answer &)>;

    enum class Verb { Get, Post, Delete };
    void request(Verb verb, const QUrl &url, const QByteArray &body, Done done, bool retried = false);
    void finishRequest(QNetworkReply *reply, Verb verb, const QUrl &url, const QByteArray &body, Done done,
                       bool retried, const BoundedReply::Outcome &outcome);

    void fetchPage(int generation, int page);
    void searchPageAnswered(int generation, int page, const Answer &answer);
    void finishSearch();
    void searchFailed(const Answer &answer);
    void downloadAnswered(const Answer &answer);
    void fetchFile(const QUrl &link);
    void completeDownload(const QByteArray &bytes);
    void downloadFailed(DownloadOutcome outcome, const QString &networkError);

    /** The message and kind for an answer that failed; false when it is none of the particular kinds. */
    bool describeFailure(const Answer &answer, bool download);
    void fail(FailureKind kind, const QString &message);
    void notifyAnalyticsEvent(const QString &event, const QString &msg = {});
    void readAllowance(const QJsonObject &object);
    void forgetSession();

    QPointer<QNetworkAccessManager> m_network;
    TimeSource &m_time;
    AnalyticsReporter *m_analytics;
    const UserSettings *m_settings;
    ServiceAddresses m_addresses;
    QPointer<PosterLookup> m_posterLookup;

    Callback m_receivedData;
    Callback m_errorCallBack;
    QString m_errorMessage;
    FailureKind m_failureKind = FailureKind::None;

    bool m_searching = false;
    int m_searchGeneration = 0;
    QString m_searchString;
    QString m_searchSeason;
    QString m_searchEpisode;
    QString m_languages;
    QList<SubtitleDescription> m_pending;
    /** The results the search's pages listed so far, usable or not. */
    qsizetype m_listed = 0;
    QHash<QString, QString> m_posters;
    QList<SubtitleDescription> m_results;

    int m_downloadGeneration = 0;
    QString m_downloadLanguage;
    QList<Cue> m_cues;
    DownloadOutcome m_downloadOutcome = DownloadOutcome::None;
    QString m_downloadNetworkError;

    QString m_token;
    QString m_sessionHost;
    int m_remainingDownloads = -1;
    int m_allowedDownloads = -1;
    QDateTime m_renewal;
};
