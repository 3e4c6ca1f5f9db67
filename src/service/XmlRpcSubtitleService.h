#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "model/SubtitleDescription.h"
#include "model/Cue.h"
#include "platform/XmlRpcReceiver.h"
#include "platform/XmlRpcRequest.h"
#include "service/ServiceAddresses.h"
#include "service/SubtitleProvider.h"

class AnalyticsReporter;
class QNetworkAccessManager;
class TimeSource;
class Timer;
class UserSettings;
class XmlRpcConnectionManager;

/**
 * The subtitle service client. Its operations that turn a downloaded subtitle file's bytes into cues
 * (decoding by the subtitle's language, and the two-pass SubRip parse) forward to `SubtitleIngest`
 * and `SubtitleDecoding`.
 *
 * A search is the XML-RPC call LogIn followed by SearchSubtitles, each guarded by a time-out; the
 * downloads are HTTP GETs, limited in size and time. Each request hands over two callbacks; the
 * client calls the ones it holds at the moment of the outcome, on the main thread, and the caller
 * reads the outcome from `result`, `subtitles`, `errorMessage` and `midCall`.
 */
class XmlRpcSubtitleService : public SubtitleProvider, public XmlRpcReceiver
{
    Q_OBJECT

public:
    /**
     * A client of the service at `addresses`' endpoint over the app's network manager, searching in
     * the languages that `settings` hold; its time-outs run on `time`'s timers.
     */
    XmlRpcSubtitleService(QNetworkAccessManager *network, TimeSource &time, AnalyticsReporter &analytics,
                          const UserSettings &settings, const ServiceAddresses &addresses, QObject *parent = nullptr);

    /** True from the start of an XML-RPC call until its outcome; the downloads leave it alone. */
    bool midCall = false;
    /** Set when the current call failed; a response that arrives then is reported as an error. */
    bool thereWasAnError = false;
    QString searchString;
    QString searchSeason;
    QString searchEpisode;
    /** Set by no request; stays absent. */
    std::optional<QString> IDSubtitleFile;
    /** Three-letter language code of the subtitle being downloaded; selects the decoding rule. */
    QString inLanguage;
    /** The language filter sent with the last search. */
    QString languagesString;
    /** "call login", "call search", or empty before the first call. */
    QString callType;
    /** The call to make once the log-in has answered ("call search"), or empty. */
    QString pendingCallType;
    /** The XML-RPC endpoint. */
    QUrl URL;
    /** Created on the first call and kept (a child of the client). */
    XmlRpcConnectionManager *connectionManager = nullptr;
    /**
     * The log-in token: kept from LogIn's answer and reused by later searches. When the service
     * refuses a kept token ("406 No session", "401 Unauthorized"), the search logs in and runs once
     * more without reporting in between.
     */
    QString token;
    Callback receivedData;
    Callback errorCallBack;
    QString errorMessage;
    /** The time-out of the call under way (`NetworkLimits::transferTimeLimit`), or none. */
    Timer *timer = nullptr;
    /** The results of the last search; one list for the life of the client, emptied and refilled. */
    QList<SubtitleDescription> result;
    /** The cues of the last parse pass; each pass replaces the list. */
    QList<Cue> subtitles;

    /** How the latest download ended (never `Refused`). */
    DownloadOutcome downloadOutcome = DownloadOutcome::None;
    /** The network's error text of a download that brought no bytes. */
    QString downloadNetworkError;
    /** The transfer of a download that brought no bytes. */
    BoundedReply::Outcome downloadFailure;
    /** What kind of failure the latest request ended in. */
    FailureKind failure = FailureKind::None;

    /** The device's preferred languages, for the default search language (the system's unless set). */
    QStringList preferredLanguages;

    // Requests
    void searchSubtitles(const QString &search, const QString &season, const QString &episode, Callback onData,
                         Callback onError) override;
    /** Closes the call under way and stops its time-out; its answer, should one come, is dropped. */
    void cancelSearch() override;
    /**
     * Downloads a search result's file. Its address comes from the service's answer: anything but an
     * `http` or `https` address (a `file:` link, a bare path, a `qrc:` resource) is refused, unread.
     */
    void downloadSubtitlesFromSearchURL(const QString &url, const QString &language, const QString &encoding,
                                        Callback onData, Callback onError) override;
    // Decoding and parsing
    /** UTF-8, else ISO-8859-1: always a text. */
    QString standardDecoding(const QByteArray &bytes) const;
    /** A download of the service, by `inLanguage` and the service's encoding name; nothing when no candidate fits. */
    std::optional<QString> convertDownloadResult2(const QByteArray &bytes, const QString &encodingName) const;

    /** Parse pass 1: blocks separated by "\r\n\r\n", lines by "\r\n". */
    void generateSubtitlesFromDecodedString(const QString &text);
    /** Parse pass 2: blocks separated by "\n\n", lines by "\n". */
    void generateSubtitlesFromDecodedStringUsingAltLineBreak(const QString &text);
    /**
     * Pass 1, and pass 2 when pass 1 made fewer than two cues. Returns whether `subtitles` finally
     * holds at least two cues.
     */
    bool generateSubtitlesInTwoPasses(const QString &text);

    /** Refills `result` from a search answer's "data" array. */
    void convertSearchResult(const QVariantList &data);

    // Internal operations, public for tests
    void makeLoginCall(const QString &pendingCall);
    void makeSearchCall();
    void makeCall(const XmlRpcRequest &request, const QString &type);
    void onTick();
    void turnOffTimer();
    void callError(const QString &message);
    void notifyAnalyticsEvent(const QString &event, const QString &languages, const QString &msg = {});

    void xmlRpcResponse(const XmlRpcResponse &response) override;
    void xmlRpcFailure(const XmlRpcFailure &failure) override;

    // The provider interface, over the fields above
    bool busy() const override { return midCall; }
    const QList<SubtitleDescription> &searchResults() const override { return result; }
    const QList<Cue> &cues() const override { return subtitles; }
    QString failureMessage() const override { return errorMessage; }
    DownloadOutcome lastDownloadOutcome() const override { return downloadOutcome; }
    QString lastDownloadNetworkError() const override { return downloadNetworkError; }
    BoundedReply::Outcome lastDownloadFailure() const override { return downloadFailure; }
    FailureKind failureKind() const override { return failure; }

private:
    void handleSearchResponse(const QVariant &answer);
    void download(const QString &url, std::function<void(const QByteArray &)> completion);
    void completeDownload(const std::optional<QString> &text, qsizetype byteCount);
    void downloadFailed(const BoundedReply::Outcome &transfer);

    QPointer<QNetworkAccessManager> m_network;
    TimeSource &m_time;
    AnalyticsReporter *m_analytics;
    const UserSettings *m_settings;
    QString m_blockPageHost;
    /** The search call under way was made with the kept token, without a log-in in this request. */
    bool m_searchWithKeptToken = false;
    /** The connection of the latest call; answers of other connections are dropped. */
    int m_call = 0;
    /** The latest download; the outcome of an earlier one is dropped. */
    int m_download = 0;
};
