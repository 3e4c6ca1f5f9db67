#include "service/XmlRpcSubtitleService.h"

#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "model/LanguageCatalogue.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "platform/AnalyticsReporter.h"
#include "platform/BoundedReply.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/WebAddress.h"
#include "platform/XmlRpcConnectionManager.h"
#include "service/SearchResultConversion.h"

namespace {
const QString callLogin = QStringLiteral("call login");
const QString callSearch = QStringLiteral("call search");
const char genericError[] = QT_TRANSLATE_NOOP("XmlRpcSubtitleService", "Received an error. Perhaps try again a little later.");

void run(const XmlRpcSubtitleService::Callback &callback)
{
    const auto copy = callback; // a callback may start a new request, which replaces the stored one
    if (copy)
        copy();
}

QString describe(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return QStringLiteral("(null)");
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    return value.toString();
}

/** A downloaded file in a log line: its size, and its text only with `--verbose`. */
QString describeDownload(qsizetype bytes, const std::optional<QString> &text)
{
    if (Logging::verbose())
        return Logging::escaped(text.value_or(QStringLiteral("(null)")));
    return text ? QStringLiteral("%1 bytes").arg(bytes) : QStringLiteral("%1 bytes, no decodable text").arg(bytes);
}
} // namespace

QString XmlRpcSubtitleService::standardDecoding(const QByteArray &bytes) const
{
    return SubtitleDecoding::standardDecoding(bytes);
}

std::optional<QString> XmlRpcSubtitleService::convertDownloadResult2(const QByteArray &bytes,
                                                                   const QString &encodingName) const
{
    return SubtitleDecoding::convertDownloadResult2(bytes, inLanguage, encodingName);
}

void XmlRpcSubtitleService::generateSubtitlesFromDecodedString(const QString &text)
{
    subtitles = SrtParser::parse(text, SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
}

void XmlRpcSubtitleService::generateSubtitlesFromDecodedStringUsingAltLineBreak(const QString &text)
{
    subtitles = SrtParser::parse(text, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
}

bool XmlRpcSubtitleService::generateSubtitlesInTwoPasses(const QString &text)
{
    subtitles = SubtitleIngest::parseInTwoPasses(text);
    return SrtParser::succeeded(subtitles);
}

XmlRpcSubtitleService::XmlRpcSubtitleService(QNetworkAccessManager *network, TimeSource &time,
                                             AnalyticsReporter &analytics, const UserSettings &settings,
                                             const ServiceAddresses &addresses, QObject *parent)
    : SubtitleProvider(parent),
      URL(addresses.subtitleServiceEndpoint),
      preferredLanguages(QLocale::system().uiLanguages()),
      m_network(network),
      m_time(time),
      m_analytics(&analytics),
      m_settings(&settings),
      m_blockPageHost(addresses.blockPageHost)
{
}

void XmlRpcSubtitleService::searchSubtitles(const QString &search, const QString &season, const QString &episode,
                                          Callback onData, Callback onError)
{
    errorMessage = QString();
    failure = FailureKind::None;
    searchString = search;
    searchSeason = season;
    searchEpisode = episode;
    receivedData = std::move(onData);
    errorCallBack = std::move(onError);
    if (!token.isEmpty() && connectionManager) {
        pendingCallType = QString();
        m_searchWithKeptToken = true;
        makeSearchCall();
    } else {
        makeLoginCall(callSearch);
    }
}

void XmlRpcSubtitleService::cancelSearch()
{
    if (!midCall)
        return;
    qInfo().noquote() << QStringLiteral("Search cancelled");
    m_call = -1; // before the connections close: nothing they report is for a call under way
    turnOffTimer();
    if (connectionManager)
        connectionManager->closeAllConnections();
    midCall = false;
    thereWasAnError = false;
    pendingCallType = QString();
}

void XmlRpcSubtitleService::makeLoginCall(const QString &pendingCall)
{
    m_searchWithKeptToken = false;
    pendingCallType = pendingCall;
    makeCall({URL, QStringLiteral("LogIn"),
              {QString(), QString(), QStringLiteral("eng"), QStringLiteral("Cinecue v2.0")}},
             callLogin);
}

void XmlRpcSubtitleService::makeSearchCall()
{
    languagesString = LanguageCatalogue::languageFilter(LanguageCatalogue::userLanguages(*m_settings, preferredLanguages));
    const QVariantMap query{{QStringLiteral("query"), searchString},
                            {QStringLiteral("sublanguageid"), languagesString},
                            {QStringLiteral("season"), searchSeason},
                            {QStringLiteral("episode"), searchEpisode}};
    makeCall({URL, QStringLiteral("SearchSubtitles"),
              {token, QVariantList{query}, QVariantMap{{QStringLiteral("limit"), QStringLiteral("100")}}}},
             callSearch);
}

void XmlRpcSubtitleService::makeCall(const XmlRpcRequest &request, const QString &type)
{
    callType = type;
    midCall = true;
    if (!connectionManager && m_network)
        connectionManager = new XmlRpcConnectionManager(m_network, this);
    thereWasAnError = false;
    if (connectionManager) {
        m_call = connectionManager->openConnection(request, this);
    } else {
        m_call = 0;
        QTimer::singleShot(0, this, [this] { xmlRpcFailure({tr("No network access"), 0, 0}); });
    }
    turnOffTimer();
    timer = m_time.createTimer(this);
    connect(timer, &Timer::timeout, this, &XmlRpcSubtitleService::onTick);
    timer->start(int(NetworkLimits::transferTimeLimit.count()), false);
}

void XmlRpcSubtitleService::onTick()
{
    turnOffTimer();
    if (connectionManager)
        connectionManager->closeAllConnections();
    callError(tr("Timed out. Perhaps try again in a few minutes."));
}

void XmlRpcSubtitleService::turnOffTimer()
{
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

void XmlRpcSubtitleService::callError(const QString &message)
{
    errorMessage = message;
    midCall = false;
    pendingCallType = QString(); // the call has ended: a later answer must not start the search
    if (callType == callSearch)
        notifyAnalyticsEvent(QStringLiteral("SearchFailure"), languagesString, message);
    run(errorCallBack);
}

void XmlRpcSubtitleService::notifyAnalyticsEvent(const QString &event, const QString &languages, const QString &msg)
{
    m_analytics->logEvent(event, {{QStringLiteral("languages"), languages}, {QStringLiteral("msg"), msg}});
}

void XmlRpcSubtitleService::xmlRpcResponse(const XmlRpcResponse &response)
{
    if (response.connection != m_call)
        return; // the body of an earlier call that failed; a newer call has started since
    turnOffTimer();
    if (response.isFault) {
        qInfo().noquote() << QStringLiteral("Fault code: %1").arg(response.faultCode);
        qInfo().noquote() << QStringLiteral("Fault string: %1").arg(Logging::escaped(response.faultString));
        midCall = false;
        callError(tr(genericError));
        return;
    }
    if (thereWasAnError) {
        if (Logging::verbose()) {
            qWarning().noquote() << QStringLiteral("ERROR response: %1, %2")
                                        .arg(Logging::escaped(response.text()), Logging::escaped(describe(response.value)));
        } else {
            qWarning().noquote() << QStringLiteral("ERROR response: %1 bytes").arg(response.body.size());
        }
        const QString &blockHost = m_blockPageHost;
        if (!blockHost.isEmpty() && response.text().contains(blockHost, Qt::CaseInsensitive))
            callError(tr("Your network is blocking access to opensubtitles."));
        else
            callError(tr(genericError));
        return;
    }
    if (!pendingCallType.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Successful login response");
        const QVariant newToken = response.value.toMap().value(QStringLiteral("token"));
        if (newToken.typeId() == QMetaType::QString)
            token = newToken.toString();
        if (pendingCallType == callSearch)
            makeSearchCall();
        pendingCallType = QString();
        return;
    }
    if (callType == callSearch) {
        qInfo().noquote() << QStringLiteral("Successful search response");
        handleSearchResponse(response.value);
        return;
    }
    midCall = false;
}

void XmlRpcSubtitleService::xmlRpcFailure(const XmlRpcFailure &failure)
{
    if (failure.connection != m_call)
        return;
    qInfo().noquote() << QStringLiteral("Error: %1").arg(Logging::escaped(failure.description));
    thereWasAnError = true;
    midCall = false;
    turnOffTimer(); // before the callback, which may start a new call with a new time-out
    // A challenge for credentials is never answered: the call ends with the plain message.
    callError(failure.authenticationChallenge ? tr(genericError)
                                              : tr("%1 (%2)").arg(tr(genericError), failure.description));
}

void XmlRpcSubtitleService::handleSearchResponse(const QVariant &answer)
{
    enum class Outcome { Results, NoResults, BadStatus };
    const Callback onData = receivedData;
    const QVariantMap members = answer.toMap();
    const QVariant data = members.value(QStringLiteral("data"));
    const QVariant status = members.value(QStringLiteral("status"));
    const bool statusIsText = status.typeId() == QMetaType::QString;
    const bool sessionRefused = statusIsText
        && (status.toString() == u"401 Unauthorized" || status.toString() == u"406 No session");
    if (sessionRefused) {
        token = QString(); // the session is gone
        if (m_searchWithKeptToken) {
            // The kept token has expired: log in and search once more, quietly. A refusal right
            // after a fresh log-in is reported below like any bad status.
            makeLoginCall(callSearch);
            return;
        }
    }

    Outcome outcome;
    if (SearchResultConversion::meansNoResults(data)) {
        outcome = Outcome::NoResults;
    } else if (statusIsText && status.toString() != u"200 OK") {
        outcome = Outcome::BadStatus;
    } else {
        // Anything but an array here is taken as nothing found.
        convertSearchResult(data.typeId() == QMetaType::QVariantList ? data.toList() : QVariantList());
        outcome = result.isEmpty() ? Outcome::NoResults : Outcome::Results;
    }
    midCall = false; // before the callbacks, so that one of them may start the next request

    switch (outcome) {
    case Outcome::Results:
        notifyAnalyticsEvent(QStringLiteral("SearchSuccessResults"), languagesString);
        run(onData);
        break;
    case Outcome::NoResults:
        result.clear();
        failure = FailureKind::NoResults;
        callError(tr("No search results for %1.").arg(searchString));
        notifyAnalyticsEvent(QStringLiteral("SearchSuccessNoResults"), languagesString);
        run(onData);
        break;
    case Outcome::BadStatus:
        result.clear();
        callError(tr(genericError));
        notifyAnalyticsEvent(QStringLiteral("SearchProblem"), languagesString);
        run(onData);
        break;
    }
}

void XmlRpcSubtitleService::convertSearchResult(const QVariantList &data)
{
    const QList<SubtitleDescription> kept = SearchResultConversion::convert(data);
    result.clear();
    result.append(kept);
}

void XmlRpcSubtitleService::downloadSubtitlesFromSearchURL(const QString &url, const QString &language,
                                                         const QString &encoding, Callback onData, Callback onError)
{
    qInfo().noquote() << QStringLiteral("Downloading %1").arg(Logging::escaped(url));
    errorMessage = QString();
    failure = FailureKind::None;
    inLanguage = language;
    receivedData = std::move(onData);
    errorCallBack = std::move(onError);
    if (!WebAddress::isWebAddress(url)) {
        // The address came from the service's answer: it must not make the app read a local file.
        qInfo().noquote() << QStringLiteral("Refused the download: not an http or https address");
        const int generation = ++m_download;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation != m_download)
                return;
            errorMessage = tr("The subtitle service named no web address for this subtitle: nothing was downloaded.");
            BoundedReply::Outcome refused;
            refused.error = QStringLiteral("not an http or https address");
            downloadFailed(refused);
        });
        return;
    }
    download(url, [this, encoding](const QByteArray &bytes) {
        completeDownload(convertDownloadResult2(bytes, encoding), bytes.size());
    });
}

void XmlRpcSubtitleService::downloadFailed(const BoundedReply::Outcome &transfer)
{
    downloadOutcome = DownloadOutcome::NetworkFailed;
    downloadNetworkError = transfer.error;
    downloadFailure = transfer;
    run(errorCallBack);
    notifyAnalyticsEvent(QStringLiteral("UploadConvertFailure"), QStringLiteral("upl"));
}

void XmlRpcSubtitleService::download(const QString &url, std::function<void(const QByteArray &)> completion)
{
    const int generation = ++m_download;
    if (!m_network) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation != m_download)
                return;
            BoundedReply::Outcome none;
            none.error = QStringLiteral("no network");
            downloadFailed(none);
        });
        return;
    }
    QNetworkReply *reply = m_network->get(QNetworkRequest(QUrl(url)));
    // Limited in size and in time (a deadline: bytes that trickle in do not put it off), so that a
    // stalled transfer ends.
    BoundedReply::read(reply, NetworkLimits::maximumDownloadSize, NetworkLimits::transferTimeLimit, m_time, this,
                       [this, generation, completion = std::move(completion)](const BoundedReply::Outcome &outcome) {
                           if (generation != m_download)
                               return;
                           if (outcome.timedOut)
                               errorMessage = tr("Timed out. Perhaps try again in a few minutes.");
                           if (outcome.body)
                               completion(*outcome.body);
                           else
                               downloadFailed(outcome);
                       });
}

void XmlRpcSubtitleService::completeDownload(const std::optional<QString> &text, qsizetype byteCount)
{
    qInfo().noquote() << QStringLiteral("Response: %1").arg(describeDownload(byteCount, text));
    downloadNetworkError = QString();
    downloadFailure = {};
    const bool parsed = generateSubtitlesInTwoPasses(text.value_or(QString()));
    downloadOutcome = parsed ? DownloadOutcome::Parsed
                      : text ? DownloadOutcome::TooFewCues
                             : DownloadOutcome::NoDecodableText;
    if (parsed) {
        run(receivedData);
        notifyAnalyticsEvent(QStringLiteral("UploadSuccess"), QStringLiteral("upl"));
    } else {
        run(errorCallBack);
        notifyAnalyticsEvent(QStringLiteral("UploadConvertFailure"), QStringLiteral("upl"));
    }
}
