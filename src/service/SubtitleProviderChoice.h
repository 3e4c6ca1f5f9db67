#pragma once

#include "service/SubtitleProvider.h"

class AnalyticsReporter;
class XmlRpcSubtitleService;
class QNetworkAccessManager;
class RestSubtitlesService;
class TimeSource;
class UserSettings;
struct ServiceAddresses;

/**
 * The provider the app's screens and tools talk to: it holds the XML-RPC client and the REST client
 * and hands each request to the one that the setting "subtitleProvider" (or the run-time override
 * CINECUE_SUBTITLE_PROVIDER) names when the request starts; a result is downloaded by the client that found it. The outcome is read from the client
 * that served the latest request.
 */
class SubtitleProviderChoice : public SubtitleProvider
{
    Q_OBJECT

public:
    /** Both clients, over `network` and with their time-outs on `time`'s timers. */
    SubtitleProviderChoice(QNetworkAccessManager *network, TimeSource &time, AnalyticsReporter &analytics,
                           const UserSettings &settings, const ServiceAddresses &addresses, QObject *parent = nullptr);

    XmlRpcSubtitleService &xmlRpc() const { return *m_xmlRpc; }
    RestSubtitlesService &rest() const { return *m_rest; }
    /** The client the setting names now. */
    SubtitleProvider &chosen() const;

    bool busy() const override;
    void searchSubtitles(const QString &search, const QString &season, const QString &episode, Callback onData,
                         Callback onError) override;
    /** Cancels the search of both clients. */
    void cancelSearch() override;
    void downloadSubtitlesFromSearchURL(const QString &url, const QString &language, const QString &encoding,
                                        Callback onData, Callback onError) override;
    const QList<SubtitleDescription> &searchResults() const override { return m_latest->searchResults(); }
    const QList<Cue> &cues() const override { return m_latest->cues(); }
    QString failureMessage() const override { return m_latest->failureMessage(); }
    FailureKind failureKind() const override { return m_latest->failureKind(); }
    DownloadOutcome lastDownloadOutcome() const override { return m_latest->lastDownloadOutcome(); }
    QString lastDownloadNetworkError() const override { return m_latest->lastDownloadNetworkError(); }
    BoundedReply::Outcome lastDownloadFailure() const override { return m_latest->lastDownloadFailure(); }
    void setPosterLookup(PosterLookup *lookup) override;

private:
    const UserSettings *m_settings;
    QString m_override;
    XmlRpcSubtitleService *m_xmlRpc;
    RestSubtitlesService *m_rest;
    SubtitleProvider *m_latest;
    SubtitleProvider *m_searchedWith = nullptr;
};
