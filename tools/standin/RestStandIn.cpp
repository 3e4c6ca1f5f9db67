// The stand-in's REST API (version 1): search, download, sign-in, sign-out and account details,
// with the service's failure answers.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <algorithm>

#include "StandInServer.h"
#include "model/LanguageCatalogue.h"

using namespace Qt::StringLiterals;

namespace {
// Forty characters, each drawn from the 36 lowercase letters and digits; used for sign-in tokens
// and, cut to 12 characters, as the file name in download links.
QString restToken()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < 40; ++i)
        token += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return token;
}

/**
 * The query items of an address as a form sends them: "+" is a space, the rest percent-decoded.
 */
QList<std::pair<QString, QString>> formItems(const QUrl &url)
{
    QList<std::pair<QString, QString>> items;
    const QString query = url.query(QUrl::FullyEncoded);
    // The query is split by hand so that "+" can become a space before percent-decoding. An item
    // without "=" keeps its whole text as the name, because left(-1) returns the whole string, and
    // gets a null value: "a=1&flag" gives (a, 1) and (flag, empty).
    for (const QString &item : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        auto decoded = [](QString text) { return QUrl::fromPercentEncoding(text.replace(u'+', u' ').toLatin1()); };
        items.append({decoded(item.left(equals)), equals < 0 ? QString() : decoded(item.mid(equals + 1))});
    }
    return items;
}

/** The value of the form item `name`; empty when there is none. */
QString formItem(const QList<std::pair<QString, QString>> &items, QStringView name)
{
    // The first match wins, so a repeated name yields its first value; a missing name and an empty
    // value both give an empty string.
    for (const auto &[itemName, value] : items) {
        if (itemName == name)
            return value;
    }
    return {};
}

/**
 * The address with its query items in lower case, sorted by name and spaces written "+", as the
 * service wants them; invalid when the address already has them so.
 */
QUrl normalised(const QUrl &url)
{
    QList<std::pair<QString, QString>> items;
    for (const auto &[name, value] : formItems(url))
        items.append({name.toLower(), value.toLower()});
    // Names and values are both lower-cased before sorting, and stable_sort keeps repeated names
    // in the order they were sent.
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList parts;
    for (const auto &[name, value] : items) {
        auto encoded = [](const QString &text) {
            // Commas stay literal and encoded spaces become "+", so a value "Star Wars" is written
            // "star+wars".
            return QString::fromLatin1(QUrl::toPercentEncoding(text, ",").replace("%20", "+"));
        };
        parts.append(encoded(name) + u'=' + encoded(value));
    }
    const QString wanted = parts.join(u'&');
    // The received query may carry commas as %2C in either case, so folding them lets
    // "languages=en%2Cfr" count as already normalised. An invalid address signals that no redirect
    // is needed. For example, "query=Foo&languages=en" becomes "languages=en&query=foo", which
    // differs, so the caller gets that address back.
    if (wanted == url.query(QUrl::FullyEncoded).replace(u"%2C"_s, u","_s, Qt::CaseInsensitive))
        return {};
    QUrl out = url;
    out.setQuery(wanted, QUrl::StrictMode);
    return out;
}

QDateTime nextRenewal()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Midnight UTC of the following day, the moment the download quota renews.
    return QDateTime(now.date().addDays(1), QTime(0, 0), Qt::UTC);
}
} // namespace

StandInServer::Answer StandInServer::json(int status, const QByteArray &reason, const QJsonObject &object)
{
    // Every JSON answer is compact and starts with no extra headers; callers append headers such
    // as Location or Retry-After afterwards.
    return {status, reason, "application/json; charset=utf-8", QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

int StandInServer::downloadsLeft(bool signedIn) const
{
    // One counter, m_downloads, serves both cases and only the allowance differs. With an
    // allowance of 5 and 7 downloads made, the result is clamped to 0 rather than -2.
    return std::max(0, (signedIn ? m_options.accountAllowance : m_options.allowance) - m_downloads);
}

StandInServer::Answer StandInServer::restAnswer(const Request &request, const QUrl &url)
{
    // The counter rises before the comparison. With tooManyRequests set to 2, the first two API
    // requests of the server's life get 429 and the third goes through; a setting of zero or less
    // never throttles.
    if (++m_restRequests <= m_options.tooManyRequests) {
        Answer answer = json(429, "Too Many Requests", {{"message", "Throttle limit reached. Retry later."}});
        answer.headers.append({"Retry-After", QByteArray::number(m_options.retryAfter)});
        return answer;
    }
    // Checks run in a fixed order: throttle, key, user agent, token, then routing. A request that
    // fails several checks gets the earliest failure, and an empty configured key refuses every
    // request.
    if (request.headers.value("api-key") != m_options.apiKey.toUtf8() || m_options.apiKey.isEmpty())
        return json(401, "Unauthorized", {{"message", "You cannot consume this service"}, {"status", 401}});
    if (!request.headers.value("user-agent").startsWith("Cinecue v"))
        return json(400, "Bad Request", {{"message", "Missing or unknown User-Agent"}, {"status", 400}});
    const QByteArray authorization = request.headers.value("authorization");
    // A token counts only after "Bearer " and only if a sign-in issued it. A request with no
    // Authorization header stays anonymous, but one that carries an unknown token is refused
    // rather than treated as anonymous.
    const bool signedIn = authorization.startsWith("Bearer ")
        && m_restSessions.contains(QString::fromLatin1(authorization.mid(7).trimmed()));
    if (!authorization.isEmpty() && !signedIn)
        return json(401, "Unauthorized", {{"message", "Invalid token"}, {"status", 401}});

    const QString path = url.path();
    if (request.method == "GET" && path == u"/api/v1/subtitles") {
        // A search address not already lower-cased and sorted gets a 301 to the normalised path
        // and query, without scheme or host. This check runs before the status option, so a forced
        // status only reaches searches that are already normalised.
        if (const QUrl wanted = normalised(url); wanted.isValid()) {
            Answer answer = json(301, "Moved Permanently", {{"message", "Parameters must be in lower case and sorted"}});
            answer.headers.append({"Location", wanted.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).toUtf8()});
            return answer;
        }
        // --status gives the search answers that HTTP status ("503 Service Unavailable").
        if (const QString status = m_options.status.trimmed(); status != u"200 OK") {
            // "503 Service Unavailable" gives code 503 with reason "Service Unavailable", and a
            // bare "503" gives reason "Error". Text whose first word is not a number from 100 to
            // 599 falls through to a normal search.
            const int code = status.section(u' ', 0, 0).toInt();
            if (code >= 100 && code <= 599) {
                const QByteArray reason = status.section(u' ', 1).toUtf8();
                return json(code, reason.isEmpty() ? QByteArray("Error") : reason,
                            {{"message", status}, {"status", code}});
            }
        }
        return restSearch(url);
    }
    if (request.method == "POST" && path == u"/api/v1/download")
        return restDownload(request, signedIn);
    if (request.method == "POST" && path == u"/api/v1/login")
        return restLogin(request);
    if (request.method == "DELETE" && path == u"/api/v1/logout") {
        // Sign-out removes whatever follows the first seven characters of the header and answers
        // 200 even when no such session existed.
        m_restSessions.remove(QString::fromLatin1(authorization.mid(7).trimmed()));
        return json(200, "OK", {{"message", "token successfully destroyed"}, {"status", 200}});
    }
    if (request.method == "GET" && path == u"/api/v1/infos/user")
        return restUserInfo(signedIn);
    return json(404, "Not Found", {{"message", "Not found"}, {"status", 404}});
}

StandInServer::Answer StandInServer::restSearch(const QUrl &url)
{
    const QList<std::pair<QString, QString>> items = formItems(url);
    const QUrlQuery query(url);
    QStringList languages;
    // Codes the catalogue cannot map are dropped silently.
    for (const QString &code : formItem(items, u"languages").split(u',', Qt::SkipEmptyParts)) {
        if (const auto stored = LanguageCatalogue::languageCodeFromApi(code))
            languages.append(*stored);
    }
    // When the parameter was sent but none of its codes mapped, the list gets the single entry
    // "none". The search then filters by language instead of treating an empty list as any
    // language.
    if (languages.isEmpty() && query.hasQueryItem(u"languages"_s))
        languages.append(u"none"_s);
    const QString type = formItem(items, u"type");
    QList<SampleCatalogue::Subtitle> found =
        m_catalogue.search(formItem(items, u"query"), formItem(items, u"season_number"),
                           formItem(items, u"episode_number"), languages);
    if (m_options.dataFalse)
        found.clear();
    // The service converts the files it lists to SubRip; the stand-in lists only those it has as SubRip.
    found.removeIf([](const SampleCatalogue::Subtitle &s) { return s.format != u"srt"; });
    if (type == u"movie" || type == u"episode") {
        // "movie" keeps everything except episodes, and "episode" keeps only episodes; any other
        // type leaves the list unfiltered.
        found.removeIf([&](const SampleCatalogue::Subtitle &s) { return (s.kind == u"episode") != (type == u"episode"); });
    }
    if (query.queryItemValue(u"order_by"_s) == u"download_count") {
        const bool ascending = query.queryItemValue(u"order_direction"_s) == u"asc";
        // Download counts are compared as integers, and stable_sort keeps catalogue order among
        // equal counts. Any order_direction other than "asc" sorts descending.
        std::stable_sort(found.begin(), found.end(), [ascending](const auto &a, const auto &b) {
            return ascending ? a.downloads.toInt() < b.downloads.toInt() : a.downloads.toInt() > b.downloads.toInt();
        });
    }
    const int perPage = std::max(1, m_options.perPage);
    // This is ceiling division with at least one page: 45 results at 20 per page give 3 pages, and
    // no results still give 1.
    const int totalPages = std::max(1, int((found.size() + perPage - 1) / perPage));
    // A missing, zero or unreadable page number means page 1, and a page past the end yields an
    // empty data array rather than an error. Page 3 at 20 per page covers indices 40 to 59, cut at
    // the end of the list.
    const int page = std::max(1, query.queryItemValue(u"page"_s).toInt());
    QJsonArray data;
    for (qsizetype i = qsizetype(page - 1) * perPage; i < found.size() && i < qsizetype(page) * perPage; ++i) {
        const SampleCatalogue::Subtitle &s = found.at(i);
        const bool episode = s.kind == u"episode";
        // For an episode, the catalogue's movieName has the form "\"Show\" Pilot", and the text
        // after the closing quote and space ("Pilot") becomes the title.
        QJsonObject feature{{"feature_id", s.imdb.toInt()},
                            {"feature_type", episode ? "Episode" : "Movie"},
                            {"year", s.movieYear.toInt()},
                            {"title", episode ? s.movieName.section(u"\" "_s, 1) : s.title},
                            {"movie_name", episode ? u"%1 - S%2E%3"_s.arg(s.title, s.season, s.episode) : s.movieYear + u" - "_s + s.title},
                            {"imdb_id", s.imdb.toInt()}};
        if (episode) {
            feature.insert("season_number", s.season.toInt());
            feature.insert("episode_number", s.episode.toInt());
            feature.insert("parent_title", s.title);
            feature.insert("parent_imdb_id", s.seriesImdb.toInt());
        }
        QJsonArray related;
        QJsonObject link{{"label", "All subtitles for " + s.title}, {"url", baseAddress() + "/en/movies/" + s.imdb}};
        if (s.hasPoster)
            link.insert("img_url", u"%1/posters/tt%2.png"_s.arg(baseAddress()).arg(s.imdb.toInt(), 7, 10, QLatin1Char('0')));
        related.append(link);
        // The subtitle id is the catalogue id offset by 5000000, while file_id and
        // legacy_subtitle_id keep the plain catalogue id that restDownload looks up. The release
        // drops the last dot-separated part of the file name: "Film.2020.srt" gives "Film.2020".
        const QJsonObject attributes{
            {"subtitle_id", QString::number(s.id.toInt() + 5000000)},
            {"language", LanguageCatalogue::apiLanguageCode(s.language).value_or(s.language)},
            {"download_count", s.downloads.toInt()},
            {"new_download_count", 0},
            {"hearing_impaired", s.hearingImpaired == u"1"},
            {"hd", false},
            {"fps", s.fps.toDouble()},
            {"votes", 3},
            {"ratings", s.rating.toDouble()},
            {"from_trusted", true},
            {"foreign_parts_only", false},
            {"ai_translated", false},
            {"machine_translated", false},
            {"upload_date", "2024-03-01T12:00:00Z"},
            {"release", s.file.section(QLatin1Char('.'), 0, -2)},
            {"comments", ""},
            {"legacy_subtitle_id", s.id.toInt()},
            {"uploader", QJsonObject{{"uploader_id", 1}, {"name", "stand-in"}, {"rank", "trusted"}}},
            {"feature_details", feature},
            {"url", baseAddress() + "/en/subtitles/" + s.id},
            {"related_links", related},
            {"files", QJsonArray{QJsonObject{{"file_id", s.id.toInt()}, {"cd_number", 1}, {"file_name", s.file}}}},
        };
        data.append(QJsonObject{{"id", QString::number(s.id.toInt() + 5000000)}, {"type", "subtitle"}, {"attributes", attributes}});
    }
    return json(200, "OK", {{"total_pages", totalPages}, {"total_count", int(found.size())}, {"per_page", perPage},
                            {"page", page}, {"data", data}});
}

StandInServer::Answer StandInServer::restDownload(const Request &request, bool signedIn)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // The id is read as an integer and written back as decimal text, so a missing or non-numeric
    // file_id becomes "0".
    const QString id = QString::number(body.value("file_id").toInteger());
    const auto subtitle = m_catalogue.subtitle(id);
    if (!subtitle)
        return json(404, "Not Found", {{"message", "Invalid file_id"}, {"status", 404}});
    const QDateTime renewal = nextRenewal();
    const qint64 seconds = QDateTime::currentDateTimeUtc().secsTo(renewal);
    // At 21:30 UTC, 9000 seconds remain, giving "02 hours and 30 minutes".
    const QString resetTime = u"%1 hours and %2 minutes"_s.arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                                  .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
    const QString resetUtc = renewal.toString(Qt::ISODateWithMs);
    const int allowed = signedIn ? m_options.accountAllowance : m_options.allowance;
    // The quota is checked before counting. A refusal reports requests as one more than the count
    // and leaves m_downloads unchanged.
    if (downloadsLeft(signedIn) == 0) {
        return json(406, "Not Acceptable",
                    {{"requests", m_downloads + 1},
                     {"remaining", 0},
                     {"message", u"You have downloaded your allowed %1 subtitles for 24h.Your quota will be renewed in %2 (%3 UTC)"_s
                                     .arg(allowed).arg(resetTime, renewal.toString(u"yyyy-MM-dd HH:mm:ss"_s))},
                     {"reset_time", resetTime},
                     {"reset_time_utc", resetUtc}});
    }
    // Only successful downloads use up the allowance.
    ++m_downloads;
    // The 12 random characters only make each link distinct; the rest-files route accepts any
    // lowercase letters and digits there and serves the file by id.
    return json(200, "OK",
                {{"link", u"%1/rest-files/%2/%3.srt"_s.arg(baseAddress(), id, restToken().left(12))},
                 {"file_name", subtitle->file},
                 {"requests", m_downloads},
                 {"remaining", downloadsLeft(signedIn)},
                 {"message", u"Your quota will be renewed in %1 (%2 UTC)"_s.arg(resetTime, renewal.toString(u"yyyy-MM-dd HH:mm:ss"_s))},
                 {"reset_time", resetTime},
                 {"reset_time_utc", resetUtc}});
}

StandInServer::Answer StandInServer::restLogin(const Request &request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString given = body.value("username").toString() + u':' + body.value("password").toString();
    // The configured account is "name:password". An empty user name is refused even if the joined
    // text would match.
    if (body.value("username").toString().isEmpty() || given != m_options.account)
        return json(401, "Unauthorized", {{"message", "Error, invalid username/password"}, {"status", 401}});
    const QString token = restToken();
    // Each sign-in adds a new token, and earlier tokens stay valid until signed out.
    m_restSessions.insert(token);
    return json(200, "OK",
                {{"user", QJsonObject{{"allowed_translations", 1},
                                      {"allowed_downloads", m_options.accountAllowance},
                                      {"level", "Sub leecher"},
                                      {"user_id", 1},
                                      {"ext_installed", false},
                                      {"vip", false}}},
                 {"base_url", m_options.sessionHost},
                 {"token", token},
                 {"status", 200}});
}

StandInServer::Answer StandInServer::restUserInfo(bool signedIn)
{
    // This route requires a token, and remaining_downloads always uses the signed-in allowance.
    if (!signedIn)
        return json(401, "Unauthorized", {{"message", "You must be signed in"}, {"status", 401}});
    return json(200, "OK",
                {{"data", QJsonObject{{"allowed_downloads", m_options.accountAllowance},
                                      {"allowed_translations", 1},
                                      {"level", "Sub leecher"},
                                      {"user_id", 1},
                                      {"ext_installed", false},
                                      {"vip", false},
                                      {"downloads_count", m_downloads},
                                      {"remaining_downloads", downloadsLeft(true)}}}});
}

StandInServer::Answer StandInServer::restFile(const QString &id)
{
    const auto subtitle = m_catalogue.subtitle(id);
    if (!subtitle)
        return {404, "Not Found", "text/plain", "No such file\n", {}};
    // Every file comes converted to UTF-8, as the service hands them out.
    Answer answer = download(id, true);
    return answer;
}
