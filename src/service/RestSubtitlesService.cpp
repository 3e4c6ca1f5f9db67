#include "service/RestSubtitlesService.h"

#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>

#include "BuildSettings.h"
#include "model/LanguageCatalogue.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "platform/AnalyticsReporter.h"
#include "platform/BoundedReply.h"
#include "platform/Logging.h"
#include "platform/SameOriginRedirects.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/UserSettings.h"
#include "platform/WebAddress.h"
#include "service/PosterLookup.h"
#include "service/SearchResultConversion.h"

using namespace Qt::StringLiterals;

namespace {
using Text = SubtitleDescription::Text;

const char genericError[] = QT_TRANSLATE_NOOP("RestSubtitlesService", "Received an error. Perhaps try again a little later.");

void run(const SubtitleProvider::Callback &callback)
{
    const auto copy = callback; // a callback may start a new request, which replaces the stored one
    if (copy)
        copy();
}

/** A member as text: texts as they are, numbers in their text form; absent otherwise. */
Text textOf(const QJsonObject &object, QLatin1StringView name)
{
    const QJsonValue value = object.value(name);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number);
    }
    default:
        return std::nullopt;
    }
}

/** Whether a host given for a session belongs to the service's domain. */
bool isServiceHost(const QString &host)
{
    return host == u"opensubtitles.com" || host.endsWith(u".opensubtitles.com");
}

/** The host of a "base_url" member, which names a host or an address. */
QString hostOf(const QString &baseUrl)
{
    const QString trimmed = baseUrl.trimmed();
    if (trimmed.contains(u"://"))
        return QUrl(trimmed).host().toLower();
    return QUrl(u"https://"_s + trimmed).host().toLower();
}
} // namespace

RestSubtitlesService::RestSubtitlesService(QNetworkAccessManager *network, TimeSource &time,
                                           AnalyticsReporter &analytics, const UserSettings &settings,
                                           const ServiceAddresses &addresses, QObject *parent)
    : SubtitleProvider(parent),
      preferredLanguages(QLocale::system().uiLanguages()),
      m_network(network),
      m_time(time),
      m_analytics(&analytics),
      m_settings(&settings),
      m_addresses(addresses)
{
}

QByteArray RestSubtitlesService::userAgent()
{
    return QByteArray("Cinecue v") + BuildSettings::version;
}

QString RestSubtitlesService::apiKey() const
{
    if (m_addresses.restApiKeyOverridden)
        return m_addresses.restApiKey;
    const QString entered = m_settings->restApiKey();
    return entered.isEmpty() ? m_addresses.restApiKey : entered;
}

QUrl RestSubtitlesService::baseAddress() const
{
    QUrl base = m_addresses.restServiceBase;
    if (!m_sessionHost.isEmpty() && !m_addresses.restServiceBaseOverridden) {
        base.setScheme(u"https"_s);
        base.setHost(m_sessionHost);
        base.setPort(-1);
    }
    return base;
}

void RestSubtitlesService::setPosterLookup(PosterLookup *lookup)
{
    m_posterLookup = lookup;
}

// --- Addresses and results -------------------------------------------------------------------

namespace {
QUrl endpoint(const QUrl &base, QStringView path)
{
    QUrl url = base;
    QString basePath = url.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path.toString());
    url.setQuery(QString());
    return url;
}
} // namespace

QUrl RestSubtitlesService::searchAddress(const QUrl &base, const QString &query, const QString &languages,
                                         const QString &season, const QString &episode, int page)
{
    const bool episodeSearch = !season.isEmpty() && !episode.isEmpty();
    // The service redirects requests whose parameters are not in lower case and sorted by name.
    QList<std::pair<QString, QString>> items{
        {u"languages"_s, languages},
        {u"order_by"_s, u"download_count"_s},
        {u"order_direction"_s, u"desc"_s},
        {u"page"_s, QString::number(page)},
        {u"query"_s, query.trimmed().toLower()},
        {u"type"_s, episodeSearch ? u"episode"_s : u"movie"_s},
    };
    if (episodeSearch) {
        items.append({u"season_number"_s, season.trimmed()});
        items.append({u"episode_number"_s, episode.trimmed()});
    }
    std::sort(items.begin(), items.end());
    QUrlQuery parameters;
    for (const auto &[name, value] : items) {
        if (!value.isEmpty())
            parameters.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    QUrl url = endpoint(base, u"/subtitles");
    url.setQuery(parameters.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QUrl RestSubtitlesService::downloadAddress(const QUrl &base, const QString &fileId)
{
    QUrl url = endpoint(base, u"/download");
    url.setQuery(QUrlQuery{{u"file_id"_s, fileId}});
    return url;
}

QList<SubtitleDescription> RestSubtitlesService::convert(const QJsonArray &data, const QUrl &base,
                                                            QHash<QString, QString> *posters)
{
    QList<SubtitleDescription> converted;
    for (const QJsonValue &element : data) {
        const QJsonObject attributes = element.toObject().value("attributes"_L1).toObject();
        const QJsonArray files = attributes.value("files"_L1).toArray();
        const Text fileId = textOf(files.first().toObject(), "file_id"_L1);
        if (!fileId || fileId->isEmpty())
            continue; // nothing to download
        const QJsonObject feature = attributes.value("feature_details"_L1).toObject();

        SubtitleDescription description;
        const Text title = textOf(feature, "title"_L1);
        const Text parentTitle = textOf(feature, "parent_title"_L1);
        if (parentTitle && title && !parentTitle->isEmpty())
            description.movieName = u"\"%1\" %2"_s.arg(*parentTitle, *title); // as series episodes are named
        else
            description.movieName = title ? title : textOf(feature, "movie_name"_L1);
        const Text apiLanguage = textOf(attributes, "language"_L1);
        const std::optional<QString> language = apiLanguage ? LanguageCatalogue::languageCodeFromApi(*apiLanguage) : std::nullopt;
        description.setLanguage(language ? language : apiLanguage);
        description.IDSubtitleFile = fileIdPrefix + *fileId;
        description.downloadURL = downloadAddress(base, *fileId).toString(QUrl::FullyEncoded);
        description.downloadsCount = textOf(attributes, "download_count"_L1);
        const QJsonValue ratings = attributes.value("ratings"_L1);
        description.subRating = ratings.isDouble() ? Text(QString::number(ratings.toDouble(), 'f', 1)) : std::nullopt;
        const QJsonValue hearingImpaired = attributes.value("hearing_impaired"_L1);
        description.subHearingImpaired =
            hearingImpaired.isBool() ? Text(hearingImpaired.toBool() ? u"1"_s : u"0"_s) : std::nullopt;
        // The frame rate the subtitle was timed for, for the player's frame-rate correction.
        if (const QJsonValue fps = attributes.value("fps"_L1); fps.isDouble() && fps.toDouble() > 0)
            description.movieFPS.value = fps.toDouble();
        description.subEncoding = u"UTF-8"_s; // the service converts every file it hands out
        description.movieYear = textOf(feature, "year"_L1);
        description.duration = std::nullopt;
        description.season = textOf(feature, "season_number"_L1);
        description.episode = textOf(feature, "episode_number"_L1);
        const Text imdb = textOf(feature, "imdb_id"_L1);
        description.IMDBid = imdb && !imdb->isEmpty() ? Text(SearchResultConversion::imdbIdentifier(*imdb)) : std::nullopt;
        description.thumbURL = std::nullopt;
        if (posters && description.IMDBid) {
            for (const QJsonValue &link : attributes.value("related_links"_L1).toArray()) {
                const QString picture = link.toObject().value("img_url"_L1).toString();
                if (WebAddress::isWebAddress(picture)) {
                    posters->insert(*description.IMDBid, picture);
                    break;
                }
            }
        }
        converted.append(description);
    }
    return converted;
}

// --- Requests ----------------------------------------------------------------------------------

QJsonObject RestSubtitlesService::Answer::json() const
{
    return QJsonDocument::fromJson(body ? *body : errorBody).object();
}

void RestSubtitlesService::request(Verb verb, const QUrl &url, const QByteArray &body, Done done, bool retried)
{
    static const char *const verbs[] = {"GET", "POST", "DELETE"};
    qInfo().noquote() << u"REST %1 %2"_s.arg(QLatin1String(verbs[int(verb)]),
                                             Logging::escaped(url.toString(QUrl::RemoveUserInfo)));
    if (!m_network) {
        QTimer::singleShot(0, this, [done] {
            Answer answer;
            answer.networkError = u"No network access"_s;
            done(answer);
        });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Api-Key", apiKey().toUtf8());
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    // The key and the token go to the service's own origin only: a redirect elsewhere is refused.
    SameOriginRedirects::apply(request);
    QNetworkReply *reply = nullptr;
    switch (verb) {
    case Verb::Get:
        reply = m_network->get(request);
        break;
    case Verb::Post:
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        reply = m_network->post(request, body);
        break;
    case Verb::Delete:
        reply = m_network->deleteResource(request);
        break;
    }
    SameOriginRedirects::guard(reply);
    QPointer<QNetworkReply> guard(reply);
    BoundedReply::read(reply, maximumAnswerSize, NetworkLimits::transferTimeLimit, m_time, this,
                       [this, guard, verb, url, body, done, retried](const BoundedReply::Outcome &outcome) {
                           finishRequest(guard, verb, url, body, done, retried, outcome);
                       });
}

void RestSubtitlesService::finishRequest(QNetworkReply *reply, Verb verb, const QUrl &url, const QByteArray &body,
                                         Done done, bool retried, const BoundedReply::Outcome &outcome)
{
    Answer answer;
    answer.timedOut = outcome.timedOut;
    answer.body = outcome.body;
    answer.errorBody = outcome.errorBody;
    answer.networkError = outcome.error;
    if (reply) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.sentToken = reply->request().hasRawHeader("Authorization");
        bool ok = false;
        const int seconds = reply->rawHeader("Retry-After").trimmed().toInt(&ok);
        answer.retryAfter = ok && seconds >= 0 ? seconds : -1;
    }
    qInfo().noquote() << u"REST answer %1%2"_s.arg(answer.status).arg(answer.timedOut ? u" (timed out)"_s : QString());

    if (answer.status == 429 && !retried) {
        const std::chrono::milliseconds wait = std::chrono::seconds(std::max(answer.retryAfter, 1));
        if (wait <= longestRetryWait) {
            qInfo().noquote() << u"Too many requests: trying again in %1 s"_s.arg(wait.count() / 1000);
            Timer *timer = m_time.createTimer(this);
            connect(timer, &Timer::timeout, this, [this, timer, verb, url, body, done] {
                timer->deleteLater();
                request(verb, url, body, done, true);
            });
            timer->start(int(wait.count()), false);
            return;
        }
    }
    if (answer.status == 401 && answer.sentToken && verb != Verb::Delete) {
        // The session has ended on the service's side: forget it and ask once more without it, at
        // the configured base address if the session had its own host.
        QUrl again = url;
        if (!m_sessionHost.isEmpty() && url.host() == m_sessionHost) {
            const QUrl base = m_addresses.restServiceBase;
            again.setScheme(base.scheme());
            again.setHost(base.host());
            again.setPort(base.port());
        }
        forgetSession();
        request(verb, again, body, done, retried);
        return;
    }
    done(answer);
}

void RestSubtitlesService::fail(FailureKind kind, const QString &message)
{
    m_failureKind = kind;
    m_errorMessage = message;
}

bool RestSubtitlesService::describeFailure(const Answer &answer, bool download)
{
    if (answer.timedOut) {
        fail(FailureKind::None, tr("Timed out. Perhaps try again in a few minutes."));
        return false;
    }
    switch (answer.status) {
    case 401:
    case 403:
        fail(FailureKind::KeyRefused, tr("The subtitle service refused the API key. Check the key in Settings, "
                                         "under “Subtitle service”."));
        return true;
    case 406:
        if (download) {
            readAllowance(answer.json());
            const QString renewal = m_renewal.isValid()
                ? QLocale().toString(m_renewal.toLocalTime(), QLocale::ShortFormat)
                : answer.json().value("reset_time"_L1).toString();
            fail(FailureKind::AllowanceUsed,
                 renewal.isEmpty() ? tr("You have used all of today's downloads from the subtitle service.")
                                   : tr("You have used all of today's downloads from the subtitle service. "
                                        "They renew at %1.").arg(renewal));
            return true;
        }
        break;
    case 429:
        fail(FailureKind::TooManyRequests,
             answer.retryAfter > 1 ? tr("The subtitle service is busy with too many requests. Please try again in "
                                        "%1 seconds.").arg(answer.retryAfter)
                                   : tr("The subtitle service is busy with too many requests. Please try again in a "
                                        "moment."));
        return true;
    default:
        break;
    }
    const QString description = answer.networkError.isEmpty() ? u"HTTP %1"_s.arg(answer.status) : answer.networkError;
    fail(FailureKind::None, tr("%1 (%2)").arg(tr(genericError), description));
    return false;
}

void RestSubtitlesService::notifyAnalyticsEvent(const QString &event, const QString &msg)
{
    m_analytics->logEvent(event, {{u"languages"_s, m_languages}, {u"msg"_s, msg}});
}

// --- Search ------------------------------------------------------------------------------------

void RestSubtitlesService::searchSubtitles(const QString &search, const QString &season, const QString &episode,
                                           Callback onData, Callback onError)
{
    fail(FailureKind::None, QString());
    m_searchString = search;
    m_searchSeason = season;
    m_searchEpisode = episode;
    m_receivedData = std::move(onData);
    m_errorCallBack = std::move(onError);
    m_languages = LanguageCatalogue::apiLanguageFilter(LanguageCatalogue::userLanguages(*m_settings, preferredLanguages));
    m_pending.clear();
    m_listed = 0;
    m_posters.clear();
    m_searching = true;
    const int generation = ++m_searchGeneration;
    if (apiKey().isEmpty()) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation != m_searchGeneration)
                return;
            fail(FailureKind::NoApiKey, tr("No API key is set for the subtitle service. Enter one in Settings, "
                                           "under “Subtitle service”."));
            m_searching = false;
            m_results.clear();
            run(m_errorCallBack);
        });
        return;
    }
    fetchPage(generation, 1);
}

void RestSubtitlesService::fetchPage(int generation, int page)
{
    const QUrl url = searchAddress(baseAddress(), m_searchString, m_languages, m_searchSeason, m_searchEpisode, page);
    request(Verb::Get, url, {}, [this, generation, page](const Answer &answer) {
        if (generation == m_searchGeneration)
            searchPageAnswered(generation, page, answer);
    });
}

void RestSubtitlesService::searchPageAnswered(int generation, int page, const Answer &answer)
{
    const QJsonDocument document = answer.body ? QJsonDocument::fromJson(*answer.body) : QJsonDocument();
    if (!answer.body || !document.isObject()) {
        if (answer.body)
            fail(FailureKind::None, tr(genericError));
        else
            describeFailure(answer, false);
        searchFailed(answer);
        return;
    }
    const QJsonObject object = document.object();
    const QJsonArray data = object.value("data"_L1).toArray();
    QList<SubtitleDescription> converted = convert(data, baseAddress(), &m_posters);
    m_pending.append(converted);
    // Every result a page lists counts towards the 200, usable or not, so that pages of results
    // without a file cannot keep the search going; and a search never asks for more than a few pages.
    m_listed += data.size();
    const int totalPages = object.value("total_pages"_L1).toInt(1);
    if (page < totalPages && page < maximumPages && m_listed < maximumResults && !data.isEmpty()) {
        fetchPage(generation, page + 1);
        return;
    }
    finishSearch();
}

void RestSubtitlesService::finishSearch()
{
    qInfo().noquote() << u"Successful search response"_s;
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const SubtitleDescription &a, const SubtitleDescription &b) {
        return SearchResultConversion::integerValue(a.downloadsCount.value_or(QString()))
            > SearchResultConversion::integerValue(b.downloadsCount.value_or(QString()));
    });
    if (m_pending.size() > maximumResults)
        m_pending.resize(maximumResults);
    m_results = std::exchange(m_pending, {});
    if (m_posterLookup) {
        for (auto it = m_posters.constBegin(); it != m_posters.constEnd(); ++it)
            m_posterLookup->setKnownPoster(it.key(), it.value());
    }
    m_searching = false;
    const Callback onData = m_receivedData;
    if (m_results.isEmpty()) {
        fail(FailureKind::None, tr("No search results for %1.").arg(m_searchString));
        notifyAnalyticsEvent(u"SearchFailure"_s, m_errorMessage);
        run(m_errorCallBack);
        notifyAnalyticsEvent(u"SearchSuccessNoResults"_s);
        run(onData);
        return;
    }
    notifyAnalyticsEvent(u"SearchSuccessResults"_s);
    run(onData);
}

void RestSubtitlesService::searchFailed(const Answer &)
{
    m_searching = false;
    m_pending.clear();
    m_results.clear();
    notifyAnalyticsEvent(u"SearchFailure"_s, m_errorMessage);
    run(m_errorCallBack);
}

// --- Download ----------------------------------------------------------------------------------

void RestSubtitlesService::downloadSubtitlesFromSearchURL(const QString &url, const QString &language,
                                                          const QString &, Callback onData, Callback onError)
{
    fail(FailureKind::None, QString());
    m_downloadLanguage = language;
    m_receivedData = std::move(onData);
    m_errorCallBack = std::move(onError);
    const int generation = ++m_downloadGeneration;
    const QString fileId = QUrlQuery(QUrl(url)).queryItemValue(u"file_id"_s);
    bool numeric = false;
    const qint64 number = fileId.toLongLong(&numeric);
    if (apiKey().isEmpty() || !numeric || number < 0) {
        const bool noKey = apiKey().isEmpty();
        QTimer::singleShot(0, this, [this, generation, noKey] {
            if (generation != m_downloadGeneration)
                return;
            if (noKey)
                fail(FailureKind::NoApiKey, tr("No API key is set for the subtitle service. Enter one in Settings, "
                                               "under “Subtitle service”."));
            downloadFailed(noKey ? DownloadOutcome::Refused : DownloadOutcome::NetworkFailed,
                           noKey ? QString() : u"not a download address of the REST API"_s);
        });
        return;
    }
    const QByteArray body =
        QJsonDocument(QJsonObject{{u"file_id"_s, double(number)}, {u"sub_format"_s, u"srt"_s}}).toJson(QJsonDocument::Compact);
    request(Verb::Post, endpoint(baseAddress(), u"/download"), body, [this, generation](const Answer &answer) {
        if (generation == m_downloadGeneration)
            downloadAnswered(answer);
    });
}

void RestSubtitlesService::downloadAnswered(const Answer &answer)
{
    const QJsonObject object = answer.json();
    if (!answer.body) {
        const bool particular = describeFailure(answer, true);
        downloadFailed(particular ? DownloadOutcome::Refused : DownloadOutcome::NetworkFailed, answer.networkError);
        return;
    }
    readAllowance(object);
    const QUrl link(object.value("link"_L1).toString(), QUrl::StrictMode);
    if (!WebAddress::isWebAddress(link)) {
        downloadFailed(DownloadOutcome::NetworkFailed, u"the answer names no file"_s);
        return;
    }
    fetchFile(link);
}

void RestSubtitlesService::fetchFile(const QUrl &link)
{
    const int generation = m_downloadGeneration;
    qInfo().noquote() << u"Downloading the file of the download request"_s; // the link is for one use: not logged
    if (!m_network) {
        downloadFailed(DownloadOutcome::NetworkFailed, u"no network"_s);
        return;
    }
    // The link is on the file's own host: it carries neither the key nor the token.
    QNetworkRequest request(link);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    QNetworkReply *reply = m_network->get(request);
    BoundedReply::read(reply, NetworkLimits::maximumDownloadSize, NetworkLimits::transferTimeLimit, m_time, this,
                       [this, generation](const BoundedReply::Outcome &outcome) {
        if (generation != m_downloadGeneration)
            return;
        if (outcome.body)
            completeDownload(*outcome.body);
        else
            downloadFailed(DownloadOutcome::NetworkFailed, outcome.error);
    });
}

void RestSubtitlesService::completeDownload(const QByteArray &bytes)
{
    const std::optional<QString> text = SubtitleDecoding::convertDownloadResult2(bytes, m_downloadLanguage, u"UTF-8"_s);
    m_downloadNetworkError = QString();
    m_cues = SubtitleIngest::parseInTwoPasses(text.value_or(QString()));
    const bool parsed = SrtParser::succeeded(m_cues);
    m_downloadOutcome = parsed ? DownloadOutcome::Parsed
                        : text ? DownloadOutcome::TooFewCues
                               : DownloadOutcome::NoDecodableText;
    if (parsed) {
        run(m_receivedData);
        m_analytics->logEvent(u"UploadSuccess"_s, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
        return;
    }
    if (const QString placeholder = placeholderMessage(m_cues); !placeholder.isEmpty())
        fail(FailureKind::Placeholder, placeholder);
    run(m_errorCallBack);
    m_analytics->logEvent(u"UploadConvertFailure"_s, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
}

void RestSubtitlesService::downloadFailed(DownloadOutcome outcome, const QString &networkError)
{
    m_downloadOutcome = outcome;
    m_downloadNetworkError = networkError;
    run(m_errorCallBack);
    m_analytics->logEvent(u"UploadConvertFailure"_s, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
}

// --- Account -----------------------------------------------------------------------------------

void RestSubtitlesService::readAllowance(const QJsonObject &object)
{
    bool changed = false;
    if (object.contains("remaining"_L1)) {
        m_remainingDownloads = std::max(0, object.value("remaining"_L1).toInt());
        changed = true;
    }
    const QString reset = object.value("reset_time_utc"_L1).toString();
    if (!reset.isEmpty()) {
        QDateTime when = QDateTime::fromString(reset, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(reset, Qt::ISODate);
        if (when.isValid()) {
            m_renewal = when.toUTC();
            changed = true;
        }
    }
    if (changed)
        emit accountChanged();
}

void RestSubtitlesService::forgetSession()
{
    const bool had = !m_token.isEmpty();
    m_token.clear();
    m_sessionHost.clear();
    m_remainingDownloads = -1;
    m_allowedDownloads = -1;
    if (had)
        emit accountChanged();
}

void RestSubtitlesService::restoreSession(const QString &token, const QString &baseHost)
{
    m_token = token;
    m_sessionHost = isServiceHost(baseHost) ? baseHost : QString();
    emit accountChanged();
}

void RestSubtitlesService::signIn(const QString &userName, const QString &password, Callback onDone, Callback onError)
{
    fail(FailureKind::None, QString());
    if (apiKey().isEmpty()) {
        QTimer::singleShot(0, this, [this, onError] {
            fail(FailureKind::NoApiKey, tr("No API key is set for the subtitle service. Enter one in Settings, "
                                           "under “Subtitle service”."));
            run(onError);
        });
        return;
    }
    forgetSession();
    const QByteArray body = QJsonDocument(QJsonObject{{u"username"_s, userName}, {u"password"_s, password}})
                                .toJson(QJsonDocument::Compact);
    request(Verb::Post, endpoint(baseAddress(), u"/login"), body, [this, onDone, onError](const Answer &answer) {
        const QJsonObject object = answer.json();
        const QString token = object.value("token"_L1).toString();
        if (!answer.body || token.isEmpty()) {
            if (answer.status == 401 || (answer.body && token.isEmpty()))
                fail(FailureKind::SignInRefused, tr("The subtitle service refused the user name or password."));
            else
                describeFailure(answer, false);
            run(onError);
            return;
        }
        m_token = token;
        const QString host = hostOf(object.value("base_url"_L1).toString());
        if (!host.isEmpty() && !isServiceHost(host))
            qInfo().noquote() << u"Ignoring the sign-in's base address: outside the service's domain"_s;
        m_sessionHost = isServiceHost(host) ? host : QString();
        const QJsonObject user = object.value("user"_L1).toObject();
        if (user.contains("allowed_downloads"_L1))
            m_allowedDownloads = user.value("allowed_downloads"_L1).toInt();
        qInfo().noquote() << u"Signed in to the subtitle service"_s;
        emit accountChanged();
        fetchUserInfo(onDone, onDone); // the allowance is a detail: the sign-in stands without it
    });
}

void RestSubtitlesService::fetchUserInfo(Callback onDone, Callback onError)
{
    request(Verb::Get, endpoint(baseAddress(), u"/infos/user"), {}, [this, onDone, onError](const Answer &answer) {
        if (!answer.body) {
            describeFailure(answer, false);
            run(onError);
            return;
        }
        const QJsonObject data = answer.json().value("data"_L1).toObject();
        if (data.contains("allowed_downloads"_L1))
            m_allowedDownloads = data.value("allowed_downloads"_L1).toInt();
        if (data.contains("remaining_downloads"_L1))
            m_remainingDownloads = std::max(0, data.value("remaining_downloads"_L1).toInt());
        emit accountChanged();
        run(onDone);
    });
}

void RestSubtitlesService::signOut(Callback onDone)
{
    if (m_token.isEmpty()) {
        QTimer::singleShot(0, this, [onDone] { run(onDone); });
        return;
    }
    request(Verb::Delete, endpoint(baseAddress(), u"/logout"), {}, [this, onDone](const Answer &) {
        forgetSession();
        qInfo().noquote() << u"Signed out of the subtitle service"_s;
        run(onDone);
    });
}
