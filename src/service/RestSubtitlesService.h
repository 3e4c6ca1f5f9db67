#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "service/RestClient.h"
#include "service/ServiceAddresses.h"
#include "service/SubtitleProvider.h"

class AnalyticsReporter;
class QNetworkAccessManager;
class RestAccount;
class TimeSource;
class UserSettings;

/**
 * The client of the subtitle service's JSON REST API (version 1), the second implementation of the
 * search screen's `SubtitleProvider` beside the XML-RPC client. Its requests go through a
 * `RestClient`; the person's account with the service is its `RestAccount`.
 *
 * A search is `GET /subtitles` in the user's languages, most downloaded first, page after page until
 * all results or 200 are in; the results become descriptions with the meaning the XML-RPC results
 * have; a search asks for at most `maximumPages` pages. A download is `POST /download` for the
 * result's file, then the file at the link it answers (without the key or the token).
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
    /** The pages of the search under way are no longer waited for: their answers are dropped. */
    void cancelSearch() override;
    void downloadSubtitlesFromSearchURL(const QString &url, const QString &language, const QString &encoding,
                                        Callback onData, Callback onError) override;
    const QList<SubtitleDescription> &searchResults() const override { return m_results; }
    const QList<Cue> &cues() const override { return m_cues; }
    QString failureMessage() const override { return m_errorMessage; }
    FailureKind failureKind() const override { return m_failureKind; }
    DownloadOutcome lastDownloadOutcome() const override { return m_downloadOutcome; }
    QString lastDownloadNetworkError() const override { return m_downloadNetworkError; }
    BoundedReply::Outcome lastDownloadFailure() const override { return m_downloadFailure; }
    void setPosterLookup(PosterLookup *lookup) override;

    /** The requests' client. */
    RestClient &client() const { return *m_client; }
    /** The person's account: sign-in, sign-out and the day's allowance. */
    RestAccount &account() const { return *m_account; }

    /** The device's preferred languages, for the default search language (the system's unless set). */
    QStringList preferredLanguages;

    static constexpr int maximumResults = 200;
    /**
     * The most pages one search asks for (each tried once more after a 429): 200 results need 4 of
     * the service's pages of 60.
     */
    static constexpr int maximumPages = 8;
    /** Put before the API's file_id in `IDSubtitleFile`. */
    static inline const QString fileIdPrefix = QStringLiteral("rest-");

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

private:
    using Answer = RestClient::Answer;

    void fetchPage(int generation, int page);
    void searchPageAnswered(int generation, int page, const Answer &answer);
    void finishSearch();
    void searchFailed(const Answer &answer);
    void downloadAnswered(const Answer &answer);
    void fetchFile(const QUrl &link);
    void completeDownload(const QByteArray &bytes);
    void downloadFailed(DownloadOutcome outcome, const BoundedReply::Outcome &transfer);

    /** The message and kind for an answer that failed; false when it is none of the particular kinds. */
    bool describeFailure(const Answer &answer, bool download);
    void fail(FailureKind kind, const QString &message);
    void notifyAnalyticsEvent(const QString &event, const QString &msg = {});

    RestClient *m_client;
    RestAccount *m_account;
    AnalyticsReporter *m_analytics;
    const UserSettings *m_settings;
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
    BoundedReply::Outcome m_downloadFailure;
    /** The host named by a DNS filter's block page. */
    QString m_blockPageHost;
};
