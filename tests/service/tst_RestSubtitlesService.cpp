// The REST API's search and download: their requests, paging, result mapping and failures, and
// that no secret reaches a log line or a message.
#include <QEventLoop>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

#include "BuildSettings.h"
#include "platform/KeychainSecretStore.h"
#include "platform/NetworkLimits.h"
#include "service/PosterLookup.h"
#include "service/RestAccount.h"
#include "service/RestAccountSecrets.h"
#include "service/RestSubtitlesService.h"
#include "support/FakeSecretStore.h"
#include "support/LogCapture.h"
#include "support/RestApiSetup.h"

using namespace Qt::StringLiterals;
using namespace RestApiSetup;
using Response = FakeNetworkAccessManager::Response;
using Recorded = FakeNetworkAccessManager::Recorded;

namespace {
/** One search result as the API sends it. */
QJsonObject result(int fileId, int downloads, const QString &language = u"en"_s)
{
    // The feature's imdb_id is a bare number, and mapsAFullResult expects it padded to seven
    // digits after "tt" ("tt0133093"). The title "Lanterns" of this Movie feature becomes the
    // result's movieName.
    const QJsonObject feature{{"feature_id", 1},   {"feature_type", "Movie"}, {"year", 1999},
                              {"title", "Lanterns"}, {"movie_name", "1999 - Lanterns"}, {"imdb_id", 133093}};
    // hearing_impaired true is expected to map to "1". The single entry in "files" supplies the
    // file id, which the result's identifier ("rest-<id>") and download address are built from.
    const QJsonObject attributes{
        {"language", language},
        {"download_count", downloads},
        {"hearing_impaired", true},
        {"fps", 23.976},
        {"ratings", 8.5},
        {"upload_date", "2024-03-01T12:00:00Z"},
        {"release", "Lanterns.1999.1080p"},
        {"feature_details", feature},
        {"related_links", QJsonArray{QJsonObject{{"label", "x"}, {"img_url", "https://img.test/lanterns.jpg"}}}},
        {"files", QJsonArray{QJsonObject{{"file_id", fileId}, {"cd_number", 1}, {"file_name", "a.srt"}}}},
    };
    // The top-level "id" is fileId + 100, so it always differs from the file id. The identifier
    // checks in mapsAFullResult ("rest-4242") show that the file id is the one used.
    return {{"id", QString::number(fileId + 100)}, {"type", "subtitle"}, {"attributes", attributes}};
}

// total_count follows the array's size, and per_page and page are fixed at 60 and 1. Tests that
// serve several pages overwrite "page", and "per_page" where needed, from the requested page
// number.
QJsonObject page(const QJsonArray &data, int totalPages = 1)
{
    return {{"total_pages", totalPages}, {"total_count", int(data.size())}, {"per_page", 60}, {"page", 1}, {"data", data}};
}

// Two SubRip cues with CRLF line ends. The download tests expect cues().size() == 2 and the second
// cue's text to be "Two".
const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n";

/** The service over a fake network, or over the real one to a loopback server. */
template <typename Network>
struct BasicHarness : Setting<Network>
{
    // Held through a unique_ptr so withoutAnApiKeyNothingIsSent can replace it with a client built
    // after the key is cleared. The network, clock, analytics, settings and addresses live in the
    // base, so they are destroyed after client.
    std::unique_ptr<RestSubtitlesService> client;
    /** How long the clock runs on after a request starts (none: answers come in no time). */
    std::chrono::milliseconds unanswered{};

    // The default base stands for the service address. LoopbackHarness passes true with the
    // loopback server's address, so requests reach that server over real sockets.
    explicit BasicHarness(bool overridden = false, const QUrl &base = QUrl(u"https://api.test/api/v1"_s))
        : Setting<Network>(overridden, base)
    {
        // Three-letter language codes. The service sends them as "de,en,pt-br", sorted by name, as
        // the rows of searchRequestFollowsTheServiceRules expect.
        this->settings.setUserLanguages({u"pob"_s, u"ger"_s, u"eng"_s});
        client = std::make_unique<RestSubtitlesService>(&this->network, this->time, this->analytics, this->settings,
                                                        this->addresses);
    }

    /** The callbacks a request made, in order: "data", "error". */
    QStringList wait(const std::function<void(SubtitleProvider::Callback, SubtitleProvider::Callback)> &start)
    {
        // Collects the callbacks in the order they ran. The error-then-data pair of an empty
        // search therefore comes back as {"error", "data"}.
        QStringList calls;
        QEventLoop loop;
        // Each callback ends the loop through a zero timer instead of at once. A second callback
        // made in the same turn is therefore still recorded before wait returns.
        start([&] { calls << u"data"_s; QTimer::singleShot(0, &loop, &QEventLoop::quit); },
              [&] { calls << u"error"_s; QTimer::singleShot(0, &loop, &QEventLoop::quit); });
        // A request the fake network never answers only times out once the fake clock has run past
        // the transfer limit. searchFailures sets unanswered for that row.
        if (unanswered.count() > 0)
            this->time.runFor(unanswered);
        // After 20 s the loop ends anyway, so a callback that never comes fails the comparison
        // with an empty list instead of hanging the test.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        // Runs events still queued by the callbacks before the caller inspects the client's state.
        QTest::qWait(0);
        return calls;
    }
    // With season and episode empty, the request is a film search (type=movie). With both set, it
    // carries season_number, episode_number and type=episode.
    QStringList search(const QString &title, const QString &season = {}, const QString &episode = {})
    {
        return wait([&](auto onData, auto onError) { client->searchSubtitles(title, season, episode, onData, onError); });
    }
    QStringList download(const QString &url)
    {
        return wait([&](auto onData, auto onError) {
            // The download is asked for in "eng" and "UTF-8", the same for every test that uses
            // this helper.
            client->downloadSubtitlesFromSearchURL(url, u"eng"_s, u"UTF-8"_s, onData, onError);
        });
    }
    // True only if the account's success callback ran. A failure, or the 20 s guard, leaves ok
    // false.
    bool signIn()
    {
        bool ok = false;
        QEventLoop loop;
        // Only one of the two callbacks is expected, so each quits the loop directly.
        client->account().signIn(u"someone"_s, password, [&] { ok = true; loop.quit(); }, [&] { loop.quit(); });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return ok;
    }
};
using Harness = BasicHarness<FakeNetworkAccessManager>;
/** Over the real network; the base address is the loopback server's, never replaced by a session's host. */
using LoopbackHarness = BasicHarness<QNetworkAccessManager>;
} // namespace

class tst_RestSubtitlesService : public QObject
{
    Q_OBJECT

private slots:
    void searchRequestFollowsTheServiceRules_data();
    void searchRequestFollowsTheServiceRules();
    void pagesUntilAllOrTwoHundredAreIn_data();
    void pagesUntilAllOrTwoHundredAreIn();
    void pagingEndsWhateverThePagesBring_data();
    void pagingEndsWhateverThePagesBring();
    void theFileLinkGetsNeitherKeyNorToken();
    void mapsAFullResult();
    void mapsAResultWithMissingMembers();
    void noResultsReportsLikeTheXmlRpcClient();
    void aCancelledSearchReportsNothing();
    void searchFailures_data();
    void searchFailures();
    void withoutAnApiKeyNothingIsSent();
    void downloadAsksForTheFileThenFetchesTheLink();
    void downloadFailures_data();
    void downloadFailures();
    void noSecretReachesALogLineOrAMessage();
};

// Each row gives a title, a season and an episode, and the exact query the service must send. The
// query keys are in name order and the title is lower case.
void tst_RestSubtitlesService::searchRequestFollowsTheServiceRules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("season");
    QTest::addColumn<QString>("episode");
    QTest::addColumn<QString>("query");
    // Spaces as "+", never "%20": the service redirects the other form, one more round trip a search.
    QTest::newRow("film") << u"The Harbour"_s << QString() << QString()
                          << u"languages=de,en,pt-br&order_by=download_count&order_direction=desc&page=1&query=the+harbour&type=movie"_s;
    QTest::newRow("episode") << u"The Harbour"_s << u"2"_s << u"11"_s
                             << u"episode_number=11&languages=de,en,pt-br&order_by=download_count&order_direction=desc&page=1"
                                u"&query=the+harbour&season_number=2&type=episode"_s;
    // The title is trimmed and lower-cased. "+" and "&" are percent-encoded so they are not read
    // as a space or a separator, and the inner double space stays as "++".
    QTest::newRow("plus and ampersand in the title")
        << u"  C++ & Co  Ltd "_s << QString() << QString()
        << u"languages=de,en,pt-br&order_by=download_count&order_direction=desc&page=1&query=c%2B%2B+%26+co++ltd&type=movie"_s;
}

void tst_RestSubtitlesService::searchRequestFollowsTheServiceRules()
{
    QFETCH(QString, title);
    QFETCH(QString, season);
    QFETCH(QString, episode);
    QFETCH(QString, query);
    Harness h;
    // A single result on a page that announces one page, so exactly one request is made.
    h.network.defaultResponse = json(page({result(1, 5)}));
    QCOMPARE(h.search(title, season, episode), QStringList{u"data"_s});
    QCOMPARE(h.network.requests.size(), 1);
    const Recorded &request = h.network.requests.first();
    QCOMPARE(request.operation, QNetworkAccessManager::GetOperation);
    QCOMPARE(request.url().path(), u"/api/v1/subtitles"_s);
    // Lower case, sorted by name: the service redirects anything else.
    QCOMPARE(request.url().query(QUrl::FullyEncoded).replace(u"%2C"_s, u","_s), query);
    // Every service request carries the configured key in Api-Key. The user agent is a name
    // followed by the build version.
    QCOMPARE(request.request.rawHeader("Api-Key"), apiKey.toUtf8());
    QCOMPARE(request.request.header(QNetworkRequest::UserAgentHeader).toByteArray(),
             QByteArray("Cinecue v") + BuildSettings::version);
    // Nobody is signed in here, so no Authorization header is sent.
    QVERIFY(!request.request.hasRawHeader("Authorization"));
}

// With 60 results per page, two announced pages give two requests and 120 results. With nine
// announced pages, three pages bring 180 (under 200), a fourth brings 240, paging stops there, and
// the list is cut to 200.
void tst_RestSubtitlesService::pagesUntilAllOrTwoHundredAreIn_data()
{
    QTest::addColumn<int>("totalPages");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("results");
    QTest::newRow("two pages") << 2 << 2 << 120;
    QTest::newRow("stops at 200") << 9 << 4 << 200;
}

void tst_RestSubtitlesService::pagesUntilAllOrTwoHundredAreIn()
{
    QFETCH(int, totalPages);
    QFETCH(int, requests);
    QFETCH(int, results);
    Harness h;
    // Each page is built from the page number it was asked for. The ids number * 1000 + i stay
    // unique across pages.
    h.network.respond = [&](const Recorded &request) {
        const int number = QUrlQuery(request.url()).queryItemValue(u"page"_s).toInt();
        QJsonArray data;
        for (int i = 0; i < 60; ++i) // each page in the service's order; the client sorts the whole
            data.append(result(number * 1000 + i, (i * 7919 + number * 31) % 1000));
        QJsonObject object = page(data, totalPages);
        object.insert("page", number);
        return json(object);
    };
    QCOMPARE(h.search(u"lanterns"_s), QStringList{u"data"_s});
    QCOMPARE(h.network.requests.size(), requests);
    // Pages are requested in order, 1, 2, 3, with no page skipped or repeated.
    for (int i = 0; i < requests; ++i)
        QCOMPARE(QUrlQuery(h.network.requests.at(i).url()).queryItemValue(u"page"_s), QString::number(i + 1));
    const auto &found = h.client->searchResults();
    QCOMPARE(found.size(), results);
    // The whole merged list is in descending download order, not only each page.
    for (int i = 1; i < found.size(); ++i)
        QVERIFY(found.at(i - 1).downloadsCount->toInt() >= found.at(i).downloadsCount->toInt());
}

void tst_RestSubtitlesService::pagingEndsWhateverThePagesBring_data()
{
    QTest::addColumn<int>("perPage");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("results");
    // A million pages announced; the search stops at the pages that 200 results need.
    QTest::newRow("pages of 60 results without a file") << 60 << false << 4 << 0;
    QTest::newRow("pages of 25 results without a file") << 25 << false << 8 << 0;
    // ... and never asks for more than a few, however small the pages.
    QTest::newRow("pages of 1 result without a file") << 1 << false << RestSubtitlesService::maximumPages << 0;
    // One usable result per page gives exactly maximumPages results, because the page cap ends the
    // search long before 200.
    QTest::newRow("pages of 1 usable result") << 1 << true << RestSubtitlesService::maximumPages << RestSubtitlesService::maximumPages;
}

void tst_RestSubtitlesService::pagingEndsWhateverThePagesBring()
{
    QFETCH(int, perPage);
    QFETCH(bool, usable);
    QFETCH(int, requests);
    QFETCH(int, results);
    Harness h;
    h.network.respond = [&](const Recorded &request) {
        const int number = QUrlQuery(request.url()).queryItemValue(u"page"_s).toInt();
        QJsonArray data;
        for (int i = 0; i < perPage; ++i) {
            QJsonObject entry = result(number * 1000 + i, 10);
            // The entry stays in the page's data but loses its "files" member.
            // mapsAResultWithMissingMembers shows that such entries are dropped from the results.
            if (!usable) { // listed, but with no file to download
                QJsonObject attributes = entry.value("attributes").toObject();
                attributes.remove("files");
                entry.insert("attributes", attributes);
            }
            data.append(entry);
        }
        // One million announced pages, so only the 200-entry count or the page cap can end paging.
        QJsonObject object = page(data, 1000000);
        object.insert("page", number);
        object.insert("per_page", perPage);
        return json(object);
    };
    const QStringList outcome = h.search(u"lanterns"_s);
    // No results is reported as the XML-RPC client reports it: the failure, then the (empty) data.
    const QStringList expected = results > 0 ? QStringList{u"data"_s} : QStringList{u"error"_s, u"data"_s};
    QCOMPARE(outcome, expected);
    QCOMPARE(h.network.requests.size(), requests);
    QCOMPARE(h.client->searchResults().size(), results);
    // Once paging ends, whether or not results were found, the client reports itself idle.
    QVERIFY(!h.client->busy());
    if (results == 0)
        QCOMPARE(h.client->failureMessage(), u"No search results for lanterns."_s);
}

void tst_RestSubtitlesService::theFileLinkGetsNeitherKeyNorToken()
{
    // A second loopback server plays the file host, so the headers of the file request can be
    // checked as they arrived over a socket.
    LoopbackHttpServer files([](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Answer answer;
        answer.body = srt;
        return answer;
    });
    // Requests are routed by path with the query cut off. Login gives a token, the user query
    // gives an allowance, and download gives a link on the file server. Any other path gets a page
    // of one result.
    LoopbackHttpServer service([&](const LoopbackHttpServer::Request &request) {
        const QByteArray path = request.target.split('?').first();
        if (path == "/api/v1/login")
            return jsonAnswer({{"token", token}});
        if (path == "/api/v1/infos/user")
            return jsonAnswer({{"data", QJsonObject{{"remaining_downloads", 99}}}});
        if (path == "/api/v1/download")
            return jsonAnswer({{"link", files.url(u"/file/abc.srt"_s).toString()}, {"remaining", 98}});
        return jsonAnswer(page({result(1, 1)}));
    });
    LoopbackHarness h(true, service.url(u"/api/v1"_s));
    // Signing in first means a token exists, so the checks below show the token is still kept off
    // the file request.
    QVERIFY(h.signIn());
    QCOMPARE(h.download(service.url(u"/api/v1/download?file_id=1"_s).toString()), QStringList{u"data"_s});
    QCOMPARE(files.requests.size(), 1);
    QCOMPARE(files.requests[0].target, QByteArray("/file/abc.srt"));
    // Header names are looked up in lower case, the form in which the loopback server's records
    // are read here.
    QVERIFY(!files.requests[0].headers.contains("api-key"));
    QVERIFY(!files.requests[0].headers.contains("authorization"));
    QVERIFY(files.requests[0].headers.value("user-agent").startsWith("Cinecue v"));
    // The last request the service server saw was the download request, so it shows the key did go
    // to the service.
    QCOMPARE(service.requests.last().headers.value("api-key"), apiKey.toUtf8()); // the download request had it
    QCOMPARE(h.client->cues().size(), 2);
}

// The page holds a Movie with 90 downloads and a pt-br Episode with 310. The episode must come
// first, and every field of both must be mapped.
void tst_RestSubtitlesService::mapsAFullResult()
{
    Harness h;
    // Built on the same fake network and clock. Once it is handed to the client, search results
    // can pass their images on to it.
    PosterLookup posters(&h.network, h.time, u"http://posters.test/"_s, u"k"_s);
    h.client->setPosterLookup(&posters);
    QJsonObject episode = result(4242, 310, u"pt-br"_s);
    QJsonObject attributes = episode.value("attributes").toObject();
    attributes.insert("hearing_impaired", false);
    // For an Episode, movieName is built from the quoted parent title followed by the episode's
    // own title. The seven-digit imdb_id needs no padding.
    attributes.insert("feature_details", QJsonObject{{"feature_type", "Episode"}, {"year", 2021}, {"title", "The Tide"},
                                                     {"parent_title", "Harbour"}, {"imdb_id", 7654321},
                                                     {"season_number", 1}, {"episode_number", 2}});
    episode.insert("attributes", attributes);
    h.network.defaultResponse = json(page({result(17, 90), episode}));
    QCOMPARE(h.search(u"harbour"_s), QStringList{u"data"_s});
    const auto &found = h.client->searchResults();
    QCOMPARE(found.size(), 2);
    const SubtitleDescription &d = found.first(); // the most downloaded first
    QCOMPARE(d.movieName, std::optional(u"\"Harbour\" The Tide"_s));
    // "pt-br" from the answer maps to "pob", the three-letter code used in the settings.
    QCOMPARE(d.language, std::optional(u"pob"_s));
    QVERIFY(d.languageImage.has_value()); // the catalogue's flag
    QCOMPARE(d.languageTitle, std::optional(u"português brasil"_s));
    // The identifier is "rest-" followed by the file id, not the result's top-level id.
    QCOMPARE(d.IDSubtitleFile, std::optional(u"rest-4242"_s));
    QCOMPARE(d.movieYear, std::optional(u"2021"_s));
    QCOMPARE(d.downloadsCount, std::optional(u"310"_s));
    // The result's image is not put here; as the end of this test shows, it goes to the poster
    // lookup.
    QCOMPARE(d.thumbURL, std::nullopt);
    QCOMPARE(d.subRating, std::optional(u"8.5"_s));
    // hearing_impaired false gives "0", and the other result's true gives "1" below.
    QCOMPARE(d.subHearingImpaired, std::optional(u"0"_s));
    QCOMPARE(d.subEncoding, std::optional(u"UTF-8"_s));
    QCOMPARE(d.movieFPS.value, std::optional(23.976));
    QCOMPARE(d.duration, std::nullopt);
    QCOMPARE(d.season, std::optional(u"1"_s));
    QCOMPARE(d.episode, std::optional(u"2"_s));
    QCOMPARE(d.IMDBid, std::optional(u"tt7654321"_s));
    // Built from the base address and the file id. downloadAsksForTheFileThenFetchesTheLink reads
    // the id back out of such an address.
    QCOMPARE(d.downloadURL, std::optional(u"https://api.test/api/v1/download?file_id=4242"_s));
    QCOMPARE(found.at(1).subHearingImpaired, std::optional(u"1"_s));
    QCOMPARE(found.at(1).movieName, std::optional(u"Lanterns"_s));
    // 133093 has six digits and is padded with one leading zero.
    QCOMPARE(found.at(1).IMDBid, std::optional(u"tt0133093"_s));
    // The answer's poster reaches the poster lookup, which then asks its service nothing for it.
    QCOMPARE(posters.getURL(u"tt7654321"_s), u"https://img.test/lanterns.jpg"_s);
    // The request count taken before loadIdentifiers must not grow, which shows the poster came
    // from the search answer.
    const qsizetype before = h.network.requests.size();
    posters.loadIdentifiers({u"tt7654321"_s}, [] {});
    QCOMPARE(h.network.requests.size(), before);
}

void tst_RestSubtitlesService::mapsAResultWithMissingMembers()
{
    Harness h;
    // bare has nothing but one file id. noFiles has a language and 1000 downloads but no files.
    const QJsonObject bare{{"attributes", QJsonObject{{"files", QJsonArray{QJsonObject{{"file_id", 9}}}}}}};
    const QJsonObject noFiles{{"attributes", QJsonObject{{"language", "en"}, {"download_count", 1000}}}};
    h.network.defaultResponse = json(page({bare, noFiles}));
    QCOMPARE(h.search(u"x"_s), QStringList{u"data"_s});
    // Even with 1000 downloads, the entry without a file is dropped, so the only result is the one
    // with a file id.
    QCOMPARE(h.client->searchResults().size(), 1); // a result without a file cannot be downloaded
    const SubtitleDescription &d = h.client->searchResults().first();
    QCOMPARE(d.IDSubtitleFile, std::optional(u"rest-9"_s));
    // Members missing from the answer leave their fields empty (nullopt), not filled with empty
    // text or zero.
    QCOMPARE(d.movieName, std::nullopt);
    QCOMPARE(d.language, std::nullopt);
    QCOMPARE(d.downloadsCount, std::nullopt);
    QCOMPARE(d.subRating, std::nullopt);
    QCOMPARE(d.subHearingImpaired, std::nullopt);
    QCOMPARE(d.movieYear, std::nullopt);
    QCOMPARE(d.IMDBid, std::nullopt);
    QCOMPARE(d.season, std::nullopt);
    QCOMPARE(d.movieFPS.value, std::nullopt);
    // The encoding is "UTF-8" even though the answer gave none, as in mapsAFullResult.
    QCOMPARE(d.subEncoding, std::optional(u"UTF-8"_s));
}

void tst_RestSubtitlesService::noResultsReportsLikeTheXmlRpcClient()
{
    Harness h;
    // Zero pages and no data is read as no results, not as a failure of the request.
    h.network.defaultResponse = json(page({}, 0));
    QCOMPARE(h.search(u"Nothing"_s), (QStringList{u"error"_s, u"data"_s}));
    QCOMPARE(h.client->failureMessage(), u"No search results for Nothing."_s);
    QCOMPARE(h.client->failureKind(), SubtitleProvider::FailureKind::NoResults); // no fault: the screen says so plainly
    QVERIFY(h.client->searchResults().isEmpty());
    QVERIFY(!h.client->busy());
}

void tst_RestSubtitlesService::aCancelledSearchReportsNothing()
{
    Harness h;
    // Three announced pages and a 100 ms delay. If the first answer were still handled, it would
    // start a second page request.
    h.network.defaultResponse = json(page({result(1, 5)}, 3));
    h.network.defaultResponse.delayMs = 100;
    QStringList calls;
    h.client->searchSubtitles(u"Late"_s, {}, {}, [&] { calls << u"data"_s; }, [&] { calls << u"error"_s; });
    QVERIFY(h.client->busy());
    // cancelSearch makes the client idle at once, before the delayed answer arrives.
    h.client->cancelSearch();
    QVERIFY(!h.client->busy());
    // 400 ms is well past the 100 ms delay, so the late answer has had time to arrive and be
    // dropped.
    QTest::qWait(400);
    // The first page's late answer is dropped: no callback, no further page, no results.
    QCOMPARE(calls, QStringList{});
    QCOMPARE(h.network.requests.size(), 1);
    QVERIFY(h.client->searchResults().isEmpty());

    // A search after a cancelled one runs normally and reports its own results.
    h.network.defaultResponse = json(page({result(2, 5)}));
    QCOMPARE(h.search(u"Next"_s), QStringList{u"data"_s});
    QCOMPARE(h.client->searchResults().size(), 1);
}

void tst_RestSubtitlesService::searchFailures_data()
{
    // Each row gives an answer, the expected failure kind and a part of the message it must
    // contain.
    QTest::addColumn<Response>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("key refused") << json({{"message", "You cannot consume this service"}}, 401)
                                 << int(SubtitleProvider::FailureKind::KeyRefused) << u"refused the API key"_s;
    // 403 is treated like 401, as a refused key. A 503 or a body that is not JSON gives the
    // generic error with kind None.
    QTest::newRow("forbidden") << json({}, 403) << int(SubtitleProvider::FailureKind::KeyRefused) << u"API key"_s;
    QTest::newRow("server error") << json({}, 503) << int(SubtitleProvider::FailureKind::None) << u"Received an error"_s;
    Response garbage;
    garbage.body = "<html>not json</html>";
    QTest::newRow("not JSON") << garbage << int(SubtitleProvider::FailureKind::None) << u"Received an error"_s;
    Response huge;
    // One byte more than maximumAnswerSize is enough to trip the size limit.
    huge.body = QByteArray(RestClient::maximumAnswerSize + 1, ' ');
    QTest::newRow("too large") << huge << int(SubtitleProvider::FailureKind::None) << u"larger than"_s;
    Response never;
    // The fake never answers this request. searchFailures advances the clock by the transfer limit
    // so the time-out fires.
    never.never = true;
    QTest::newRow("no answer") << never << int(SubtitleProvider::FailureKind::None) << u"Timed out."_s;
    Response blocked;
    // A page linking to BuildSettings::blockPageHost is recognised as a DNS filter's block page
    // and gets its own message, not a JSON parse error.
    blocked.body = QByteArray("<html><body>This site is blocked. <a href=\"http://") + BuildSettings::blockPageHost
        + QByteArray("/main\">Why?</a></body></html>");
    QTest::newRow("a DNS filter's block page") << blocked << int(SubtitleProvider::FailureKind::None)
                                               << u"Your network is blocking access to opensubtitles."_s;
}

void tst_RestSubtitlesService::searchFailures()
{
    QFETCH(Response, answer);
    QFETCH(int, kind);
    QFETCH(QString, message);
    Harness h;
    h.network.defaultResponse = answer;
    if (answer.never)
        h.unanswered = NetworkLimits::transferTimeLimit;
    // Unlike an empty search, a failed search calls only the error callback.
    QCOMPARE(h.search(u"Lanterns"_s), QStringList{u"error"_s});
    QCOMPARE(int(h.client->failureKind()), kind);
    QVERIFY2(h.client->failureMessage().contains(message), qPrintable(h.client->failureMessage()));
    QVERIFY(!h.client->busy());
    QVERIFY(h.client->searchResults().isEmpty());
}

void tst_RestSubtitlesService::withoutAnApiKeyNothingIsSent()
{
    Harness h;
    h.addresses.restApiKey.clear();
    // The client is rebuilt after the key is cleared, so it is constructed from addresses without
    // a key.
    h.client = std::make_unique<RestSubtitlesService>(&h.network, h.time, h.analytics, h.settings, h.addresses);
    QCOMPARE(h.search(u"Lanterns"_s), QStringList{u"error"_s});
    QCOMPARE(h.client->failureKind(), SubtitleProvider::FailureKind::NoApiKey);
    QCOMPARE(h.download(u"https://api.test/api/v1/download?file_id=1"_s), QStringList{u"error"_s});
    // Neither the search nor the download reached the network: the missing key stops both before
    // any request.
    QVERIFY(h.network.requests.isEmpty());
    // A key the person entered is used.
    h.settings.setRestApiKey(u"  own-key  "_s);
    h.network.defaultResponse = json(page({result(1, 1)}));
    QCOMPARE(h.search(u"Lanterns"_s), QStringList{u"data"_s});
    QCOMPARE(h.network.requests.last().request.rawHeader("Api-Key"), QByteArray("own-key"));
}

void tst_RestSubtitlesService::downloadAsksForTheFileThenFetchesTheLink()
{
    Harness h;
    h.network.respond = [&](const Recorded &request) {
        // Requests to dl.test get the SubRip file. Every other request gets the download answer,
        // with its link, remaining count and renewal time.
        if (request.url().host() == u"dl.test") {
            Response file;
            file.body = srt;
            return file;
        }
        return json({{"link", "https://dl.test/file/abc.srt"}, {"remaining", 17}, {"reset_time_utc", "2030-01-02T00:00:00.000Z"}});
    };
    // The download answer updates the account's allowance, which must be announced through
    // accountChanged.
    QSignalSpy account(&h.client->account(), &RestAccount::accountChanged);
    QCOMPARE(h.download(u"https://api.test/api/v1/download?file_id=4242"_s), QStringList{u"data"_s});
    QCOMPARE(h.network.requests.size(), 2);
    const Recorded &ask = h.network.requests.first();
    QCOMPARE(ask.operation, QNetworkAccessManager::PostOperation);
    QCOMPARE(ask.url(), QUrl(u"https://api.test/api/v1/download"_s));
    // The file id 4242 is read from the download address and sent as a JSON number, along with the
    // requested format.
    QCOMPARE(QJsonDocument::fromJson(ask.body).object(), (QJsonObject{{"file_id", 4242}, {"sub_format", "srt"}}));
    QCOMPARE(ask.request.rawHeader("Api-Key"), apiKey.toUtf8());
    // The key stays with the service: the file's host never sees it.
    QVERIFY(!h.network.requests.at(1).request.hasRawHeader("Api-Key"));
    QCOMPARE(h.client->cues().size(), 2);
    QCOMPARE(h.client->cues().at(1).text, u"Two"_s);
    QCOMPARE(h.client->lastDownloadOutcome(), SubtitleProvider::DownloadOutcome::Parsed);
    // The remaining count and renewal time are taken from the download answer.
    QCOMPARE(h.client->account().remainingDownloads(), 17);
    QCOMPARE(h.client->account().renewal(), QDateTime(QDate(2030, 1, 2), QTime(0, 0), Qt::UTC));
    QVERIFY(!account.isEmpty());
}

void tst_RestSubtitlesService::downloadFailures_data()
{
    QTest::addColumn<Response>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("httpStatus");
    // The 406 message must contain the reset time, converted to local time in the short locale
    // format. The expected text is computed with QLocale so the row holds in any time zone or
    // locale.
    QTest::newRow("allowance used up")
        << json({{"remaining", 0}, {"reset_time", "07 hours and 12 minutes"}, {"reset_time_utc", "2030-01-02T06:00:00.000Z"},
                 {"message", "You have downloaded your allowed 20 subtitles for 24h."}}, 406)
        << int(SubtitleProvider::DownloadOutcome::Refused) << int(SubtitleProvider::FailureKind::AllowanceUsed)
        << QLocale().toString(QDateTime(QDate(2030, 1, 2), QTime(6, 0), Qt::UTC).toLocalTime(), QLocale::ShortFormat)
        << 406;
    // Without a reset time, the message falls back to a general phrase about today's downloads.
    QTest::newRow("allowance without a time") << json({{"remaining", 0}}, 406)
        << int(SubtitleProvider::DownloadOutcome::Refused) << int(SubtitleProvider::FailureKind::AllowanceUsed)
        << u"today's downloads"_s << 406;
    QTest::newRow("key refused") << json({}, 401) << int(SubtitleProvider::DownloadOutcome::Refused)
                                 << int(SubtitleProvider::FailureKind::KeyRefused) << u"API key"_s << 401;
    // A 200 answer without a link counts as a network failure with no HTTP status (0). The empty
    // expected message matches any text.
    QTest::newRow("no link") << json({{"remaining", 3}}) << int(SubtitleProvider::DownloadOutcome::NetworkFailed)
                             << int(SubtitleProvider::FailureKind::None) << QString() << 0;
    // The status is kept, for the screen to say what the service answered.
    QTest::newRow("file not found") << json({{"message", "Invalid file_id"}}, 404)
                                    << int(SubtitleProvider::DownloadOutcome::NetworkFailed)
                                    << int(SubtitleProvider::FailureKind::None) << u"Received an error"_s << 404;
}

void tst_RestSubtitlesService::downloadFailures()
{
    QFETCH(Response, answer);
    QFETCH(int, outcome);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(int, httpStatus);
    Harness h;
    h.network.defaultResponse = answer;
    QCOMPARE(h.download(u"https://api.test/api/v1/download?file_id=4242"_s), QStringList{u"error"_s});
    QCOMPARE(int(h.client->lastDownloadOutcome()), outcome);
    QCOMPARE(int(h.client->failureKind()), kind);
    QVERIFY2(h.client->failureMessage().contains(message), qPrintable(h.client->failureMessage()));
    // The HTTP status the service answered is kept with the failure: 406, 401 or 404 in the rows
    // above.
    QCOMPARE(h.client->lastDownloadFailure().httpStatus, httpStatus);
}

void tst_RestSubtitlesService::noSecretReachesALogLineOrAMessage()
{
    // Capturing starts before the harness exists, so every line it logs is caught, including any
    // logged as it is destroyed.
    LogCapture log;
    QStringList messages;
    {
        Harness h;
        // Login gives a token and a base_url, download is refused with 406, and search is refused
        // with 401. Any other path gets 500.
        h.network.respond = [&](const Recorded &request) {
            const QString path = request.url().path();
            if (path.endsWith(u"/login"))
                return json({{"token", token}, {"base_url", "api.opensubtitles.com"}});
            if (path.endsWith(u"/download"))
                return json({{"remaining", 0}, {"reset_time_utc", "2030-01-02T06:00:00Z"}}, 406);
            if (path.endsWith(u"/subtitles"))
                return json({{"message", "You cannot consume this service"}}, 401);
            return json({}, 500);
        };
        // The secrets go to the store, come back from it, and leave it.
        FakeSecretStore store;
        RestAccountSecrets secrets(store, h.client->account(), h.settings);
        h.settings.setRestUserName(u"someone"_s);
        QVERIFY(h.signIn());
        secrets.keepPassword(password);
        // Waits until the store holds two secrets after sign-in and keepPassword.
        QTRY_VERIFY(store.secrets.size() == 2);
        // Clearing the session means restore() has to read the secrets back from the store and
        // sign in with them again.
        h.client->account().restoreSession({}, {});
        secrets.restore();
        QTRY_VERIFY(h.client->account().signedIn());
        // The system's own store, which may have no service on this machine: whatever it answers,
        // its log lines name no secret.
        KeychainSecretStore keychain;
        int answers = 0;
        keychain.write(RestAccountSecrets::passwordName + u"-test"_s, password, [&](SecretStore::Outcome) { ++answers; });
        keychain.read(RestAccountSecrets::passwordName + u"-test"_s, [&](SecretStore::Outcome, const QString &) { ++answers; });
        keychain.remove(RestAccountSecrets::passwordName + u"-test"_s, [&](SecretStore::Outcome) { ++answers; });
        // Up to 30 s for all three answers from the system store, whichever outcome each one has.
        QTRY_COMPARE_WITH_TIMEOUT(answers, 3, 30000);
        // The search and the download fail on purpose, so their failure messages, which may quote
        // the service's answers, join the checked texts.
        h.search(u"Lanterns"_s);
        messages << h.client->failureMessage();
        h.download(u"https://api.test/api/v1/download?file_id=1"_s);
        messages << h.client->failureMessage();
        // With the path handler removed, the 401 default answer meets the next sign-in, which must
        // fail.
        h.network.respond = nullptr;
        h.network.defaultResponse = json({{"message", "Error, invalid username/password"}}, 401);
        QVERIFY(!h.signIn());
        messages << h.client->account().failureMessage();
        // The analytics events' parameter values are checked as well, so no secret leaves through
        // them.
        for (const auto &call : h.analytics.calls)
            messages << call.parameters.values();
    }
    // The log must hold more than five lines, so the scan below checks real request lines rather
    // than nothing.
    QVERIFY(log.lines.size() > 5); // the requests were logged
    for (const QString &line : log.lines + messages) {
        for (const QString &secret : {apiKey, password, token})
            QVERIFY2(!line.contains(secret), qPrintable(u"leaked in: "_s + line));
    }
}

QTEST_GUILESS_MAIN(tst_RestSubtitlesService)
#include "tst_RestSubtitlesService.moc"
