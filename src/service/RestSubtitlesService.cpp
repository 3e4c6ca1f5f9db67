/*
 * Implements the subtitle provider over the service's JSON REST API. A search resets the shared
 * search state, then fetchPage and searchPageAnswered ask for pages one after another, converting
 * each page and appending it to m_pending until a limit stops them; finishSearch then sorts, trims
 * and publishes the results. A download posts the file id, reads the link from the answer, fetches
 * that file and parses it into cues in completeDownload, or ends in downloadFailed. Search and
 * download each keep a generation counter that every asynchronous step captures, so answers
 * arriving after a newer call or a cancel are dropped. Both paths report through the one pair of
 * stored callbacks, which each new call replaces.
 */
#include "service/RestSubtitlesService.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>

#include "model/LanguageCatalogue.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "platform/AnalyticsReporter.h"
#include "platform/BoundedReply.h"
#include "platform/UserSettings.h"
#include "platform/WebAddress.h"
#include "service/PosterLookup.h"
#include "service/RestAccount.h"
#include "service/SearchResultConversion.h"

using namespace Qt::StringLiterals;

namespace {
using Text = SubtitleDescription::Text;
using Answer = RestClient::Answer;

// Calls a stored callback through a local copy, and does nothing when it is empty.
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
        // Whole numbers take the integer path so that all their digits are kept: 1234567 gives
        // "1234567", where the default double form would give "1.23457e+06"; 23.976 stays
        // "23.976".
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number);
    }
    // Booleans, null, arrays, objects and missing members give no text.
    default:
        return std::nullopt;
    }
}
} // namespace

// The account is built on the client made just before it, which works because m_client is declared
// before m_account; both have this object as parent.
RestSubtitlesService::RestSubtitlesService(QNetworkAccessManager *network, TimeSource &time,
                                           AnalyticsReporter &analytics, const UserSettings &settings,
                                           const ServiceAddresses &addresses, QObject *parent)
    : SubtitleProvider(parent),
      preferredLanguages(QLocale::system().uiLanguages()),
      m_client(new RestClient(network, time, settings, addresses, this)),
      m_account(new RestAccount(*m_client, this)),
      m_analytics(&analytics),
      m_settings(&settings),
      m_blockPageHost(addresses.blockPageHost)
{
}

// The lookup is held in a QPointer, so once it is destroyed it reads as null and finishSearch
// skips it.
void RestSubtitlesService::setPosterLookup(PosterLookup *lookup)
{
    m_posterLookup = lookup;
}

// --- Addresses and results -------------------------------------------------------------------

QUrl RestSubtitlesService::searchAddress(const QUrl &base, const QString &query, const QString &languages,
                                         const QString &season, const QString &episode, int page)
{
    // Season and episode must both be non-empty; with only one of them, the search is a movie
    // search and neither is sent.
    const bool episodeSearch = !season.isEmpty() && !episode.isEmpty();
    // The service redirects requests whose parameters are not in lower case and sorted by name, or
    // whose spaces are not written "+".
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
    // The names are unique, so sorting the pairs orders them by name: episode_number, languages,
    // order_by, order_direction, page, query, season_number, type.
    std::sort(items.begin(), items.end());
    QUrlQuery parameters;
    for (const auto &[name, value] : items) {
        // Empty values send no parameter at all. Values are percent-encoded here with spaces as
        // "+", so "star wars" becomes query=star+wars.
        if (!value.isEmpty())
            parameters.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value).replace("%20", "+")));
    }
    QUrl url = RestClient::endpoint(base, u"/subtitles");
    // The query is handed over as already encoded text, in strict mode, keeping the "+" and "%"
    // sequences built above.
    url.setQuery(parameters.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QUrl RestSubtitlesService::downloadAddress(const QUrl &base, const QString &fileId)
{
    QUrl url = RestClient::endpoint(base, u"/download");
    // This address becomes a result's downloadURL; downloadSubtitlesFromSearchURL later reads
    // file_id back out of it.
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
        // Only a result's first file is used; a result whose first file has no id, or an empty
        // one, is skipped. A numeric id such as 123456 becomes the text "123456".
        const Text fileId = textOf(files.first().toObject(), "file_id"_L1);
        if (!fileId || fileId->isEmpty())
            continue; // nothing to download
        const QJsonObject feature = attributes.value("feature_details"_L1).toObject();

        SubtitleDescription description;
        const Text title = textOf(feature, "title"_L1);
        const Text parentTitle = textOf(feature, "parent_title"_L1);
        // An episode with a non-empty parent title gets the series title quoted and then its own
        // title: parent "Lost" and title "Pilot" give "\"Lost\" Pilot". Otherwise the title is
        // used, or movie_name when there is no title.
        if (parentTitle && title && !parentTitle->isEmpty())
            description.movieName = u"\"%1\" %2"_s.arg(*parentTitle, *title); // as series episodes are named
        else
            description.movieName = title ? title : textOf(feature, "movie_name"_L1);
        const Text apiLanguage = textOf(attributes, "language"_L1);
        // The API's language is mapped to the app's code when the catalogue knows it; otherwise
        // the API's text is kept as it is.
        const std::optional<QString> language = apiLanguage ? LanguageCatalogue::languageCodeFromApi(*apiLanguage) : std::nullopt;
        description.setLanguage(language ? language : apiLanguage);
        // The id is the API's file id behind fileIdPrefix, for example "rest-123456".
        description.IDSubtitleFile = fileIdPrefix + *fileId;
        description.downloadURL = downloadAddress(base, *fileId).toString(QUrl::FullyEncoded);
        description.downloadsCount = textOf(attributes, "download_count"_L1);
        const QJsonValue ratings = attributes.value("ratings"_L1);
        // A numeric rating is shown with one decimal, so 7 becomes "7.0"; any other rating is
        // absent.
        description.subRating = ratings.isDouble() ? Text(QString::number(ratings.toDouble(), 'f', 1)) : std::nullopt;
        // true and false become "1" and "0"; a value that is not a boolean leaves the field
        // absent.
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
        // An id such as 1234 becomes "tt0001234" through imdbIdentifier; an absent or empty id
        // leaves IMDBid absent.
        description.IMDBid = imdb && !imdb->isEmpty() ? Text(SearchResultConversion::imdbIdentifier(*imdb)) : std::nullopt;
        // No thumbnail address is set on the description; pictures go into the posters hash
        // instead.
        description.thumbURL = std::nullopt;
        // Only the first related link whose img_url is a web address is kept, under the result's
        // id. When several results share an id, QHash::insert lets the last result's picture
        // replace the earlier ones.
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

// --- Failures ----------------------------------------------------------------------------------

void RestSubtitlesService::fail(FailureKind kind, const QString &message)
{
    m_failureKind = kind;
    m_errorMessage = message;
}

bool RestSubtitlesService::describeFailure(const Answer &answer, bool download)
{
    // A 406 to a download that did not time out means the day's downloads are used up. The
    // allowance is read from the answer, and the renewal is shown in the local short format, or as
    // the answer's reset_time text when the account has no valid renewal.
    if (download && answer.status == 406 && !answer.timedOut) {
        m_account->readAllowance(answer.json());
        const QDateTime renewal = m_account->renewal();
        const QString when = renewal.isValid() ? QLocale().toString(renewal.toLocalTime(), QLocale::ShortFormat)
                                               : answer.json().value("reset_time"_L1).toString();
        fail(FailureKind::AllowanceUsed,
             when.isEmpty() ? tr("You have used all of today's downloads from the subtitle service.")
                            : tr("You have used all of today's downloads from the subtitle service. "
                                 "They renew at %1.").arg(when));
        return true;
    }
    // Every other answer is described by the client. The message is set in every case, and the
    // result is true only when the kind is not None.
    const RestClient::Failure failure = RestClient::describe(answer);
    fail(failure.kind, failure.message);
    return failure.kind != FailureKind::None;
}

void RestSubtitlesService::notifyAnalyticsEvent(const QString &event, const QString &msg)
{
    // Every event carries the language filter of the latest search.
    m_analytics->logEvent(event, {{u"languages"_s, m_languages}, {u"msg"_s, msg}});
}

// --- Search ------------------------------------------------------------------------------------

void RestSubtitlesService::searchSubtitles(const QString &search, const QString &season, const QString &episode,
                                           Callback onData, Callback onError)
{
    // Starting a search clears the previous failure, replaces both callbacks, drops the pages
    // collected so far and bumps the generation, so answers to any earlier search are ignored.
    fail(FailureKind::None, QString());
    m_searchString = search;
    m_searchSeason = season;
    m_searchEpisode = episode;
    m_receivedData = std::move(onData);
    m_errorCallBack = std::move(onError);
    // The language filter is fixed here for every page of this search.
    m_languages = LanguageCatalogue::apiLanguageFilter(LanguageCatalogue::userLanguages(*m_settings, preferredLanguages));
    m_pending.clear();
    m_listed = 0;
    m_posters.clear();
    m_searching = true;
    const int generation = ++m_searchGeneration;
    // Without an API key no request is made. The failure is reported on the next event-loop turn,
    // so the callbacks never run before searchSubtitles returns, and a search or cancel started in
    // between discards it.
    if (m_client->apiKey().isEmpty()) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation != m_searchGeneration)
                return;
            fail(FailureKind::NoApiKey, RestClient::noApiKeyMessage());
            m_searching = false;
            m_results.clear();
            run(m_errorCallBack);
        });
        return;
    }
    fetchPage(generation, 1);
}

void RestSubtitlesService::cancelSearch()
{
    // Bumping the generation makes fetchPage's reply handler ignore the page in flight. No
    // callback runs, and the results published earlier stay.
    if (!m_searching)
        return;
    qInfo().noquote() << u"Search cancelled"_s;
    ++m_searchGeneration;
    m_searching = false;
    m_pending.clear();
    m_posters.clear();
}

void RestSubtitlesService::fetchPage(int generation, int page)
{
    const QUrl url =
        searchAddress(m_client->baseAddress(), m_searchString, m_languages, m_searchSeason, m_searchEpisode, page);
    // The generation and the page travel with the request; the answer is handed on only if no
    // newer search or cancel has happened since.
    m_client->request(RestClient::Verb::Get, url, {}, [this, generation, page](const Answer &answer) {
        if (generation == m_searchGeneration)
            searchPageAnswered(generation, page, answer);
    });
}

void RestSubtitlesService::searchPageAnswered(int generation, int page, const Answer &answer)
{
    // A missing body, or a body that is not a JSON object, ends the search.
    const QJsonDocument document = answer.body ? QJsonDocument::fromJson(*answer.body) : QJsonDocument();
    if (!answer.body || !document.isObject()) {
        const QByteArray &text = answer.body ? *answer.body : answer.errorBody;
        // Text naming the block-page host means a DNS filter answered. Any other non-JSON body
        // gives the generic error, and a failure without a body is described by describeFailure.
        if (!m_blockPageHost.isEmpty() && !document.isObject()
            && QString::fromUtf8(text).contains(m_blockPageHost, Qt::CaseInsensitive))
            fail(FailureKind::None, tr("Your network is blocking access to opensubtitles."));
        else if (answer.body)
            fail(FailureKind::None, RestClient::genericError());
        else
            describeFailure(answer, false);
        searchFailed(answer);
        return;
    }
    const QJsonObject object = document.object();
    const QJsonArray data = object.value("data"_L1).toArray();
    // Posters collect in m_posters across pages and are passed on only when the search finishes.
    QList<SubtitleDescription> converted = convert(data, m_client->baseAddress(), &m_posters);
    m_pending.append(converted);
    // Every result a page lists counts towards the 200, usable or not, so that pages of results
    // without a file cannot keep the search going; and a search never asks for more than a few pages.
    m_listed += data.size();
    // Without total_pages the answer counts as one page. For example, four full pages of 60 bring
    // m_listed to 240, which is past maximumResults, so no fifth page is asked for.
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
    // The stable sort keeps the service's order among equal counts; a missing or non-numeric count
    // sorts as 0.
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const SubtitleDescription &a, const SubtitleDescription &b) {
        return SearchResultConversion::integerValue(a.downloadsCount.value_or(QString()))
            > SearchResultConversion::integerValue(b.downloadsCount.value_or(QString()));
    });
    // Only the maximumResults most downloaded are kept.
    if (m_pending.size() > maximumResults)
        m_pending.resize(maximumResults);
    // m_pending is left empty as the results move out.
    m_results = std::exchange(m_pending, {});
    if (m_posterLookup) {
        for (auto it = m_posters.constBegin(); it != m_posters.constEnd(); ++it)
            m_posterLookup->setKnownPoster(it.key(), it.value());
    }
    m_searching = false;
    // The data callback is copied first, because the error callback run below may start a new
    // search that replaces m_receivedData.
    const Callback onData = m_receivedData;
    // With no results, the NoResults failure is set and the error callback runs, and then the data
    // callback runs as well with the empty results.
    if (m_results.isEmpty()) {
        fail(FailureKind::NoResults, tr("No search results for %1.").arg(m_searchString));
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
    // Both the pending and the published results are cleared, so searchResults is empty after a
    // failed search. The message set before the call goes to analytics.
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
    // The file id is read back from the downloadURL that convert built; it must parse as a
    // non-negative integer.
    const QString fileId = QUrlQuery(QUrl(url)).queryItemValue(u"file_id"_s);
    bool numeric = false;
    const qint64 number = fileId.toLongLong(&numeric);
    const bool noKey = m_client->apiKey().isEmpty();
    // Without a key, the outcome is Refused with the no-key message. An id that is not a number
    // gives NetworkFailed with a note. Either is reported on the next event-loop turn unless a
    // newer download has started in between.
    if (noKey || !numeric || number < 0) {
        QTimer::singleShot(0, this, [this, generation, noKey] {
            if (generation != m_downloadGeneration)
                return;
            if (noKey)
                fail(FailureKind::NoApiKey, RestClient::noApiKeyMessage());
            BoundedReply::Outcome refused;
            if (!noKey)
                refused.error = u"not a download address of the REST API"_s;
            downloadFailed(noKey ? DownloadOutcome::Refused : DownloadOutcome::NetworkFailed, refused);
        });
        return;
    }
    // The id goes into the JSON body as a number, along with a request for the file in srt form.
    const QByteArray body =
        QJsonDocument(QJsonObject{{u"file_id"_s, double(number)}, {u"sub_format"_s, u"srt"_s}}).toJson(QJsonDocument::Compact);
    const QUrl address = RestClient::endpoint(m_client->baseAddress(), u"/download");
    m_client->request(RestClient::Verb::Post, address, body, [this, generation](const Answer &answer) {
        if (generation == m_downloadGeneration)
            downloadAnswered(answer);
    });
}

void RestSubtitlesService::downloadAnswered(const Answer &answer)
{
    const QJsonObject object = answer.json();
    if (!answer.body) {
        // Without a body, the outcome is Refused only when describeFailure found a particular
        // kind, such as the used-up allowance; otherwise it is NetworkFailed, carrying the
        // transfer's error, status and time-out.
        const bool particular = describeFailure(answer, true);
        BoundedReply::Outcome transfer;
        transfer.error = answer.networkError;
        transfer.httpStatus = answer.status;
        transfer.timedOut = answer.timedOut;
        downloadFailed(particular ? DownloadOutcome::Refused : DownloadOutcome::NetworkFailed, transfer);
        return;
    }
    // A successful answer also updates the day's allowance.
    m_account->readAllowance(object);
    const QUrl link(object.value("link"_L1).toString(), QUrl::StrictMode);
    // The link is parsed strictly; an answer whose link is not a web address fails as
    // NetworkFailed.
    if (!WebAddress::isWebAddress(link)) {
        BoundedReply::Outcome none;
        none.error = u"the answer names no file"_s;
        downloadFailed(DownloadOutcome::NetworkFailed, none);
        return;
    }
    fetchFile(link);
}

void RestSubtitlesService::fetchFile(const QUrl &link)
{
    // The generation is the one current when the link arrived, so a download started in the
    // meantime drops this file.
    const int generation = m_downloadGeneration;
    qInfo().noquote() << u"Downloading the file of the download request"_s; // the link is for one use: not logged
    m_client->fetchFile(link, [this, generation](const BoundedReply::Outcome &outcome) {
        if (generation != m_downloadGeneration)
            return;
        if (outcome.body)
            completeDownload(*outcome.body);
        else
            downloadFailed(DownloadOutcome::NetworkFailed, outcome);
    });
}

void RestSubtitlesService::completeDownload(const QByteArray &bytes)
{
    // The bytes are decoded for the result's language with UTF-8 as the stated encoding; when
    // nothing decodes, an empty text is parsed.
    const std::optional<QString> text = SubtitleDecoding::convertDownloadResult2(bytes, m_downloadLanguage, u"UTF-8"_s);
    // Any earlier transfer failure is cleared before the new outcome is set.
    m_downloadNetworkError = QString();
    m_downloadFailure = {};
    m_cues = SubtitleIngest::parseInTwoPasses(text.value_or(QString()));
    const bool parsed = SrtParser::succeeded(m_cues);
    // The outcome is Parsed when the parser accepts the cues, TooFewCues when text was decoded but
    // not accepted, and NoDecodableText otherwise.
    m_downloadOutcome = parsed ? DownloadOutcome::Parsed
                        : text ? DownloadOutcome::TooFewCues
                               : DownloadOutcome::NoDecodableText;
    if (parsed) {
        run(m_receivedData);
        m_analytics->logEvent(u"UploadSuccess"_s, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
        return;
    }
    // A placeholder file gets its own failure kind and message. Otherwise the empty failure set
    // when the download started stays.
    if (const QString placeholder = placeholderMessage(m_cues); !placeholder.isEmpty())
        fail(FailureKind::Placeholder, placeholder);
    run(m_errorCallBack);
    m_analytics->logEvent(u"UploadConvertFailure"_s, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
}

void RestSubtitlesService::downloadFailed(DownloadOutcome outcome, const BoundedReply::Outcome &transfer)
{
    // The whole transfer outcome and its error text are kept for lastDownloadFailure and
    // lastDownloadNetworkError.
    m_downloadOutcome = outcome;
    m_downloadNetworkError = transfer.error;
    m_downloadFailure = transfer;
    run(m_errorCallBack);
    m_analytics->logEvent(u"UploadConvertFailure"_s, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
}
