// The search screen's rules, on its real service client and poster service over a fake network.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QValidator>

#include "storage/SubtitleListStore.h"
#include "platform/UserSettings.h"
#include "platform/XmlRpcCodec.h"
#include "player/PlayerController.h"
#include "storage/PlaybackStateStore.h"
#include "storage/SubtitleLibrary.h"
#include "player/PlayerFactory.h"
#include "search/NumberFieldValidator.h"
#include "search/SearchController.h"
#include "service/PosterLookup.h"
#include "service/XmlRpcSubtitleService.h"
#include "support/FakeIdleTimer.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LogCapture.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingRating.h"
#include "ui/AlertState.h"

using Response = FakeNetworkAccessManager::Response;

namespace {
// Three SubRip cues with CRLF line ends, each one second long, starting at 1, 3 and 5 seconds.
// This is the default download answer, so a played result holds three cues.
const QByteArray threeCues = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n"
                             "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n"
                             "3\r\n00:00:05,000 --> 00:00:06,000\r\nThree\r\n\r\n";

// Builds one search result in the service's map form. id sets the file identifier, the name "Film
// <id>" and the download link ending "<id>.gz", and results left on the default IMDb number 42
// count as the same film.
QVariantMap result(const QString &id, const QString &downloads, const QString &imdb = QStringLiteral("42"),
                   const QString &language = QStringLiteral("eng"))
{
    return {{"SubFormat", "srt"},
            {"IDSubtitleFile", id},
            {"SubDownloadsCnt", downloads},
            {"MovieName", "Film " + id},
            {"MovieYear", "1999"},
            {"SubLanguageID", language},
            {"SubEncoding", "UTF-8"},
            {"SubHearingImpaired", "0"},
            {"IDMovieImdb", imdb},
            {"MovieFPS", "25.000"},
            {"SubDownloadLink", "http://dl.test/download/filead/" + id + ".gz"}};
}

// Encodes value as an XML-RPC response body for the fake network.
Response xmlRpc(const QVariant &value)
{
    Response response;
    response.body = XmlRpcCodec::writeResponse(value);
    return response;
}

// A plain answer body, delivered after delayMs milliseconds.
Response body(const QByteArray &bytes, int delayMs = 0)
{
    Response response;
    response.body = bytes;
    response.delayMs = delayMs;
    return response;
}

/** The screen on fake platform services, a fake network and a clean library. */
struct Harness
{
    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    UserSettings settings;
    FakeNetworkAccessManager network;
    // Points the platform at the fakes declared above. Members are built in declaration order, so
    // each one exists before a later member takes its address.
    Platform platform{.time = &time, .idleTimer = &idleTimer, .rating = &rating, .analytics = &analytics,
                      .settings = &settings, .network = &network};

    // What the service answers; a test changes them before it acts.
    QVariant searchData = QVariantList{result("1", "10"), result("2", "250", "77"), result("3", "40")};
    // Together with searchData above, a search answers with results 1, 2 and 3, with download
    // counts 10, 250 and 40 and status 200 OK; results 1 and 3 share IMDb 42 and result 2 has 77.
    QString searchStatus = QStringLiteral("200 OK");
    // Any request to a host other than the service or the poster host, that is a subtitle
    // download, gets this answer.
    Response download = body(threeCues);
    // Delay in milliseconds before each poster answer.
    int posterDelayMs = 0;
    /** How long the subtitle service takes to answer each call. */
    int serviceDelayMs = 0;
    /** What the poster service names as every film's poster; empty: "http://img.test/<id>.jpg". */
    QString posterAddress;

    // What the screen asked of its surroundings.
    int checkPendingCalls = 0;
    // What checkPending returns; true pretends that a link was waiting at load.
    bool pendingAnswer = false;
    // Every address the screen asked the environment to open, in order.
    QList<QUrl> openedUrls;
    // Guarded pointers, so a player that has been deleted reads as null instead of dangling.
    QList<QPointer<PlayerController>> presented;
    /** The library list as it stood when each player was presented. */
    QList<QList<SubtitleDescription>> libraryAtPresentation;
    // Reads the stored subtitle list, to see what the library has kept.
    SubtitleListStore list;
    SubtitleLibrary library{platform};
    // Called for each player the factory presents. It records the player and a snapshot of the
    // list at that moment, so a test can check that a download was stored before its player came
    // up.
    PlayerFactory players{platform, library.playbackStates(), [this](PlayerController *player) {
                              player->setParent(screen); // the window would own it
                              presented << player;
                              libraryAtPresentation << list.readSubtitleList();
                          }};
    // Owned here and passed to the screen by reference. The destructor body deletes the screen
    // before these members are destroyed.
    std::unique_ptr<XmlRpcSubtitleService> provider;
    std::unique_ptr<PosterLookup> posters;

    // Deleting it in the destructor also deletes every presented player, since the presentation
    // callback makes them its children.
    SearchController *screen = nullptr;

    // The default locale de_DE lets searches go straight out, while en_AU brings up the notice
    // first.
    explicit Harness(const QString &locale = QStringLiteral("de_DE"))
    {
        // The two user languages become the query's sublanguageid "eng,ger".
        settings.setUserLanguages({QStringLiteral("eng"), QStringLiteral("ger")});
        // Routes each request by host: the subtitle service, the poster service, and anything else
        // treated as a download.
        network.respond = [this](const FakeNetworkAccessManager::Recorded &request) {
            const QString host = request.url().host();
            if (host == u"service.test") {
                // A LogIn call gets a token. Any other call gets searchStatus and searchData as
                // they stand, so changing those fields between searches changes the next answer.
                Response answer = XmlRpcCodec::readCall(request.body)->methodName == u"LogIn"
                    ? xmlRpc(QVariantMap{{"token", "tok"}, {"status", "200 OK"}})
                    : xmlRpc(QVariantMap{{"status", searchStatus}, {"data", searchData}});
                answer.delayMs = serviceDelayMs;
                return answer;
            }
            if (host == u"posters.test") {
                const QString id = request.url().query().section(QStringLiteral("&i="), 1);
                const QString poster = posterAddress.isEmpty() ? "http://img.test/" + id + ".jpg" : posterAddress;
                return body(QJsonDocument(QJsonObject{{"Poster", poster}}).toJson(), posterDelayMs);
            }
            return download;
        };
        ServiceAddresses addresses = ServiceAddresses::fromBuildSettings();
        // The real build addresses, with the subtitle endpoint and the poster base moved to the
        // fake hosts.
        addresses.subtitleServiceEndpoint = QUrl(QStringLiteral("http://service.test/xml-rpc"));
        addresses.posterServiceBase = QStringLiteral("http://posters.test/");
        provider = std::make_unique<XmlRpcSubtitleService>(&network, time, analytics, settings, addresses);
        provider->URL = addresses.subtitleServiceEndpoint;
        posters = std::make_unique<PosterLookup>(&network, time, addresses.posterServiceBase, QStringLiteral("k"));
        // The service uses the same poster lookup that the screen is given.
        provider->setPosterLookup(posters.get());

        SearchController::Environment environment;
        environment.localeName = locale;
        // The page that the notice's More info choice opens.
        environment.noticePage = QUrl(QStringLiteral("https://cinecue.test/subtitlesAustralia.html"));
        // Records the address and reports that it opened.
        environment.openUrl = [this](const QUrl &url) {
            openedUrls << url;
            return true;
        };
        // Counts each call and returns pendingAnswer; after load the tests expect exactly one
        // call.
        environment.checkPending = [this] {
            ++checkPendingCalls;
            return pendingAnswer;
        };
        // The environment's lambdas capture this, and the destructor deletes the screen first, so
        // they never run on a harness that is gone.
        screen = new SearchController(platform, *provider, *posters, library, players, std::move(environment));
    }
    ~Harness() { delete screen; }

    // Casts the screen's service back to reach midCall, which assumes the screen still holds the
    // XML-RPC service.
    XmlRpcSubtitleService &service() { return *qobject_cast<XmlRpcSubtitleService *>(screen->subtitlesService()); }

    // The two callbacks that a screen coming into view receives, in the order a window gives them.
    void load()
    {
        screen->viewDidLoad();
        screen->viewDidAppear();
    }

    /** Waits until the network has answered everything. */
    bool settle()
    {
        // Waits up to 5 seconds until no reply is open and no service call is under way, and
        // returns false if either is still pending.
        const bool settled = QTest::qWaitFor([this] { return network.pendingReplies() == 0 && !service().midCall; }, 5000);
        // The library stores a download on its worker, then answers on this thread.
        library.waitForFiles();
        // Delivers the answers that the library queued back to this thread.
        QCoreApplication::processEvents();
        return settled;
    }

    // Begins editing, types the text and presses Search, as a person would, then returns whether
    // everything settled.
    bool search(const QString &text)
    {
        screen->searchBarTextDidBeginEditing();
        screen->setSearchText(text);
        screen->searchBarSearchButtonClicked();
        return settle();
    }

    QList<QUrl> requested(const QString &host) const
    {
        QList<QUrl> urls;
        for (const auto &request : network.requests)
            if (request.url().host() == host)
                urls << request.url();
        return urls;
    }

    // Walks the requests from newest to oldest, skipping other hosts and other methods, and
    // returns the query map: the first element of the second parameter of the latest
    // SearchSubtitles call, or an empty map if there is none.
    QVariantMap lastSearchQuery() const
    {
        for (qsizetype i = network.requests.size() - 1; i >= 0; --i) {
            if (network.requests[i].url().host() != u"service.test")
                continue;
            const auto call = XmlRpcCodec::readCall(network.requests[i].body);
            if (call->methodName == u"SearchSubtitles")
                return call->parameters[1].toList().value(0).toMap();
        }
        return {};
    }

    /** Taps the result at `row` and waits for its poster. */
    PosterController *preview(int row)
    {
        // The controller is read straight after the tap, and it is null when the tap opened
        // nothing.
        screen->tableViewDidSelectRow(row);
        return screen->posterController();
    }

    /** Play in the open preview; the sheet finishes leaving; the download is answered. */
    bool play()
    {
        // Follows the sheet's order: Play is touched, then the sheet reports that it has gone,
        // then the test waits for the download and the storing.
        screen->posterController()->touchPlay();
        screen->posterViewDismissed();
        return settle();
    }
};

// Reads one role of one row through the screen's list model.
QVariant rowData(SearchController &screen, int row, SubtitleRowModel::Role role)
{
    return screen.rows()->data(screen.rows()->index(row), role);
}

// The film names in order, with an empty string for a description that has no name.
QStringList titles(const QList<SubtitleDescription> &descriptions)
{
    QStringList names;
    for (const auto &description : descriptions)
        names << description.movieName.value_or(QString());
    return names;
}
} // namespace

class tst_SearchController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode moves the standard paths to test folders, so the library written here stays
        // apart from real data.
        QStandardPaths::setTestModeEnabled(true);
        UserSettings::applyApplicationNames();
    }

    void init()
    {
        // Each test starts from an empty application data folder, so no stored list or cue file
        // carries over from an earlier test.
        QDir documents(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        documents.removeRecursively();
        QVERIFY(QDir().mkpath(documents.path()));
    }

    void aSearchListsTheResultsInTheServicesOrderWithTheirPosters()
    {
        Harness h;
        h.load();
        // Loading asks exactly once whether a link is pending.
        QCOMPARE(h.checkPendingCalls, 1);
        QVERIFY(h.screen->hintVisible());
        QVERIFY(h.screen->titleViewVisible());

        // Beginning to edit hides the hint and the title, shows the overlay and Cancel, and blocks
        // the table.
        h.screen->searchBarTextDidBeginEditing();
        QVERIFY(!h.screen->hintVisible());
        QVERIFY(!h.screen->titleViewVisible());
        QVERIFY(h.screen->overlayVisible());
        QVERIFY(h.screen->cancelButtonVisible());
        QVERIFY(!h.screen->tableInteractive());

        QSignalSpy resign(h.screen, &SearchController::searchBarResignRequested);
        h.screen->setSearchText(QStringLiteral("Film"));
        // Search asks the bar to resign once, hides Cancel, empties the old results at once and
        // shows the thinking state until the answers arrive.
        h.screen->searchBarSearchButtonClicked();
        QVERIFY(h.screen->thinking());
        QCOMPARE(resign.size(), 1);
        QVERIFY(!h.screen->cancelButtonVisible());
        QCOMPARE(h.screen->resultCount(), 0);
        QVERIFY(h.settle());

        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(h.screen->tableInteractive());
        // The expected order 2, 3, 1 matches the download counts 250, 40 and 10 from high to low.
        QCOMPARE(titles(h.screen->searchResult()), (QStringList{"Film 2", "Film 3", "Film 1"}));
        // One poster request per film: results 1 and 3 share one.
        QCOMPARE(h.requested(QStringLiteral("posters.test")).size(), 2);
        // Poster addresses follow the listed order: row 0 is Film 2 with IMDb 77, row 1 is Film 3
        // with 42, and an index past the three results gives an empty address.
        QCOMPARE(h.screen->posterURL(0), QUrl(QStringLiteral("http://img.test/tt0000077.jpg")));
        QCOMPARE(h.screen->posterURL(1), QUrl(QStringLiteral("http://img.test/tt0000042.jpg")));
        QCOMPARE(h.screen->posterURL(3), QUrl());
        // The rows show the same, in the same order.
        QCOMPARE(h.screen->rows()->count(), 3);
        QCOMPARE(rowData(*h.screen, 0, SubtitleRowModel::PosterRole).toUrl(), QUrl(QStringLiteral("http://img.test/tt0000077.jpg")));
        QCOMPARE(rowData(*h.screen, 2, SubtitleRowModel::TitleRole).toString(), QStringLiteral("Film 1"));
        QCOMPARE(rowData(*h.screen, 2, SubtitleRowModel::FlagImageRole).toString(), QStringLiteral("United_Kingdom.png"));
        QVERIFY(!h.screen->alert()->visible());
        QVERIFY(!h.screen->titleViewVisible()); // gone for good

        // A second search empties the list at once.
        h.screen->searchBarSearchButtonClicked();
        QCOMPARE(h.screen->resultCount(), 0);
        QCOMPARE(h.screen->rows()->count(), 0);
        QVERIFY(h.settle());
        QCOMPARE(h.screen->resultCount(), 3);
        QCOMPARE(h.screen->rows()->count(), 3);
    }

    void theSeasonAndEpisodeAreSentOnlyInTelevisionMode_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("season");
        QTest::addColumn<QString>("episode");
        QTest::newRow("films: the fields are ignored") << 0 << "" << "";
        QTest::newRow("television") << 1 << "2" << "7";
    }
    // The fields are filled while in TV mode and the mode is set from the row afterwards. The film
    // row therefore shows that typed numbers go out as empty strings once film mode is chosen.
    void theSeasonAndEpisodeAreSentOnlyInTelevisionMode()
    {
        QFETCH(int, segment);
        QFETCH(QString, season);
        QFETCH(QString, episode);
        Harness h;
        h.load();
        h.screen->changeMovieTelevision(1);
        h.screen->setSeasonText(QStringLiteral("2"));
        h.screen->setEpisodeText(QStringLiteral("7"));
        h.screen->changeMovieTelevision(segment);
        QVERIFY(h.search(QStringLiteral("Harbour")));
        // The query always carries the season and episode keys, empty in film mode, with the user
        // languages joined as "eng,ger".
        QCOMPARE(h.lastSearchQuery(),
                 (QVariantMap{{"query", "Harbour"}, {"sublanguageid", "eng,ger"}, {"season", season}, {"episode", episode}}));
    }

    void theTelevisionBarFadesAndHidesOnlyWhenItsFadeFinished()
    {
        Harness h;
        h.load();
        QVERIFY(!h.screen->televisionBarVisible());

        h.screen->changeMovieTelevision(1);
        QVERIFY(h.screen->searchingForTelevisionNotMovie());
        QVERIFY(!h.screen->hintVisible());
        QVERIFY(h.screen->televisionBarVisible());
        h.screen->televisionBarAnimationEnded(true); // the fade in
        QVERIFY(h.screen->televisionBarVisible());

        // Back to films, the fade interrupted: the bar stays, transparent.
        h.screen->changeMovieTelevision(0);
        QVERIFY(h.screen->televisionBarVisible());
        // false reports an interrupted fade, so the bar stays shown even though film mode is on.
        h.screen->televisionBarAnimationEnded(false);
        QVERIFY(h.screen->televisionBarVisible());

        // To TV and back, this time to the end of the fade.
        h.screen->changeMovieTelevision(1);
        h.screen->changeMovieTelevision(0);
        h.screen->televisionBarAnimationEnded(true);
        QVERIFY(!h.screen->televisionBarVisible());
        QVERIFY(!h.screen->searchingForTelevisionNotMovie());
    }

    void theSeasonAndEpisodeFieldsTakeDigitsAndDotsOnly_data()
    {
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digits") << "12" << true;
        QTest::newRow("a dot") << "1.5" << true;
        // Empty text, as left after deleting, is accepted.
        QTest::newRow("deleting") << "" << true;
        QTest::newRow("pasted text with a letter") << "1a" << false;
        QTest::newRow("a blank") << "1 " << false;
        QTest::newRow("a minus") << "-1" << false;
        // A digit from another script is refused, just like letters, blanks and signs.
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << false;
    }
    // The static check and the validator that the screen hands to its fields must agree on every
    // row.
    void theSeasonAndEpisodeFieldsTakeDigitsAndDotsOnly()
    {
        QFETCH(QString, inserted);
        QFETCH(bool, accepted);
        QCOMPARE(NumberFieldValidator::accepts(inserted), accepted);
        Harness h;
        // The cursor sits at the end of the text, as it would after typing.
        int position = int(inserted.size());
        QCOMPARE(h.screen->numberFieldValidator()->validate(inserted, position) == QValidator::Acceptable, accepted);
    }

    void theFieldsReturnKeySearchesOnlyWithATitle()
    {
        Harness h;
        h.load();
        h.screen->changeMovieTelevision(1);
        h.screen->textFieldDidBeginEditing();
        QVERIFY(!h.screen->returnKeyIsSearch()); // "Done"
        // With no title, Return in the fields sends nothing and starts no search.
        h.screen->textFieldShouldReturn();
        QVERIFY(h.network.requests.isEmpty());
        QVERIFY(!h.screen->thinking());

        h.screen->setSearchText(QStringLiteral("Harbour"));
        h.screen->setSeasonText(QStringLiteral("1"));
        h.screen->setEpisodeText(QStringLiteral("2"));
        h.screen->textFieldDidBeginEditing();
        // Once a title is typed, the key becomes Search, and Return starts the search with the
        // typed season and episode.
        QVERIFY(h.screen->returnKeyIsSearch());
        h.screen->textFieldShouldReturn();
        QVERIFY(h.screen->thinking());
        QVERIFY(h.settle());
        QCOMPARE(h.screen->resultCount(), 3);
    }

    void aSeriesIsSearchedOnlyWithItsSeasonAndEpisode_data()
    {
        QTest::addColumn<QString>("season");
        QTest::addColumn<QString>("episode");
        QTest::newRow("neither") << "" << "";
        QTest::newRow("no episode") << "2" << "";
        QTest::newRow("no season") << "" << "7";
        // A season made only of dots has no digit and counts as missing.
        QTest::newRow("dots, no digit") << "." << "3";
    }
    void aSeriesIsSearchedOnlyWithItsSeasonAndEpisode()
    {
        QFETCH(QString, season);
        QFETCH(QString, episode);
        Harness h;
        h.load();
        h.screen->changeMovieTelevision(1);
        h.screen->setSeasonText(season);
        h.screen->setEpisodeText(episode);
        QVERIFY(h.search(QStringLiteral("Harbour")));
        // Asked for the numbers instead of searching films and finding nothing.
        QVERIFY(h.network.requests.isEmpty());
        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.screen->searching());
        // An alert asks for both numbers, and the screen returns to its idle look with the table
        // usable.
        QVERIFY(h.screen->alert()->visible());
        QCOMPARE(h.screen->alert()->title(), QStringLiteral("Season and episode"));
        QCOMPARE(h.screen->alert()->message(),
                 QStringLiteral("To search a TV series, give the numbers of its season and episode."));
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(h.screen->tableInteractive());
    }

    // The delays are set around the 100 ms wait. At 150 ms the log-in is still pending when the
    // search is cancelled; at 60 ms the log-in answers and the search call, due at about 120 ms,
    // is the one pending.
    void aRunningSearchEndsOnCancelAndItsLateAnswerIsDropped_data()
    {
        QTest::addColumn<bool>("cancelButton");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("Cancel, during the log-in") << true << 150;
        QTest::newRow("Escape, during the log-in") << false << 150;
        QTest::newRow("Escape, during the search") << false << 60;
    }
    void aRunningSearchEndsOnCancelAndItsLateAnswerIsDropped()
    {
        QFETCH(bool, cancelButton);
        QFETCH(int, delayMs);
        Harness h;
        h.serviceDelayMs = delayMs;
        h.load();
        h.screen->setSearchText(QStringLiteral("Film"));
        h.screen->searchBarSearchButtonClicked();
        QVERIFY(h.screen->searching());
        QVERIFY(h.screen->thinking());
        QTest::qWait(100); // the log-in has answered when it is quick
        QVERIFY(h.service().midCall);

        // Cancel clears the typed text, while cancelSearch, the Escape path, keeps it. Both end
        // the search and the service call at once.
        if (cancelButton) {
            h.screen->searchBarTextDidBeginEditing(); // the field again, for its Cancel
            h.screen->searchBarCancelButtonClicked();
            QCOMPARE(h.screen->searchText(), QString());
        } else {
            h.screen->cancelSearch();
            QCOMPARE(h.screen->searchText(), QStringLiteral("Film"));
        }
        QVERIFY(!h.screen->searching());
        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.service().midCall);
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(h.screen->tableInteractive());

        // The answer would have come by now: nothing shows.
        QTest::qWait(3 * delayMs);
        QVERIFY(h.settle());
        // The late answer is dropped: it brings no results and no alert.
        QCOMPARE(h.screen->resultCount(), 0);
        QVERIFY(!h.screen->alert()->visible());
        QVERIFY(!h.screen->thinking());

        // The next search runs as usual.
        h.serviceDelayMs = 0;
        QVERIFY(h.search(QStringLiteral("Film")));
        QCOMPARE(h.screen->resultCount(), 3);
    }

    // A link waiting at load must not stop the screen from finishing its setup, so it still loads
    // and can search from the fields.
    void aLinkDeliveredAtLoadStillLeavesTheScreenSetUp()
    {
        Harness h;
        h.pendingAnswer = true;
        h.load();
        QCOMPARE(h.checkPendingCalls, 1);
        QVERIFY(h.screen->viewLoaded());
        h.screen->setSearchText(QStringLiteral("Harbour"));
        h.screen->textFieldDidBeginEditing();
        QVERIFY(h.screen->returnKeyIsSearch());
        h.screen->textFieldShouldReturn();
        QVERIFY(h.screen->thinking());
    }

    void theOverlayIgnoresTapsWhileACallIsUnderWay()
    {
        Harness h;
        h.load();
        h.screen->setSearchText(QStringLiteral("Film"));
        h.screen->searchBarSearchButtonClicked();
        QVERIFY(h.service().midCall);
        h.screen->searchBarTextDidBeginEditing(); // editing again while the search runs
        QVERIFY(h.screen->overlayVisible());
        // While the call runs, a tap on the overlay changes nothing, and Cancel stays available.
        h.screen->deactivateDisable();
        QVERIFY(h.screen->overlayVisible());
        QVERIFY(h.screen->cancelButtonVisible());
        QVERIFY(h.settle());

        h.screen->searchBarTextDidBeginEditing();
        QSignalSpy resign(h.screen, &SearchController::searchBarResignRequested);
        // Once settled, the same tap ends editing: the overlay and Cancel go, the table works
        // again, and the bar is asked once to resign.
        h.screen->deactivateDisable();
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(!h.screen->cancelButtonVisible());
        QVERIFY(h.screen->tableInteractive());
        QCOMPARE(resign.size(), 1);
    }

    void cancelAndTheKeyboardGoingAwayEndEditing()
    {
        Harness h;
        h.load();
        h.screen->searchBarTextDidBeginEditing();
        h.screen->setSearchText(QStringLiteral("Fil"));
        h.screen->searchBarCancelButtonClicked();
        QCOMPARE(h.screen->searchText(), QString());
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(!h.screen->cancelButtonVisible());

        h.screen->searchBarTextDidBeginEditing();
        // The keyboard going away also ends editing and frees the table.
        h.screen->keyboardDidHide();
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(h.screen->tableInteractive());
        QVERIFY(!h.screen->cancelButtonVisible());

        // Not watched while the screen is away; watched again when it reappears.
        h.screen->viewWillDisappear();
        h.screen->searchBarTextDidBeginEditing();
        h.screen->keyboardDidHide();
        QVERIFY(h.screen->overlayVisible());
        h.screen->viewDidAppear();
        h.screen->keyboardDidHide();
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(!h.screen->hintVisible()); // once per launch
    }

    // With the en_AU locale, each search first raises a notice and sends nothing until the person
    // chooses to search anyway.
    void inAustraliaTheNoticeComesFirst()
    {
        Harness h(QStringLiteral("en_AU"));
        h.load();
        h.screen->setSearchText(QStringLiteral("Film"));
        // search() settles at once because nothing was sent, and the notice is up instead of a
        // search.
        QVERIFY(h.search(QStringLiteral("Film")) && h.screen->noticeVisible());
        QVERIFY(h.network.requests.isEmpty());

        // More info opens the notice page and closes the notice without searching.
        h.screen->noticeActionChosen(SearchController::MoreInfo);
        QCOMPARE(h.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://cinecue.test/subtitlesAustralia.html"))});
        QVERIFY(!h.screen->noticeVisible());
        QVERIFY(h.network.requests.isEmpty());

        h.screen->searchBarSearchButtonClicked();
        // Cancelling the notice sends nothing, and no results appear even after settling.
        h.screen->noticeActionChosen(SearchController::CancelNotice);
        QVERIFY(h.settle());
        QVERIFY(h.network.requests.isEmpty());
        QCOMPARE(h.screen->resultCount(), 0);

        h.screen->searchBarSearchButtonClicked();
        // Search anyway sends the search at once.
        h.screen->noticeActionChosen(SearchController::SearchAnyway);
        QVERIFY(h.screen->thinking());
        QVERIFY(h.settle());
        QCOMPARE(h.screen->resultCount(), 3);

        // While the screen presents something, the notice stays away and nothing is searched.
        QVERIFY(h.preview(0));
        const auto requests = h.network.requests.size();
        h.screen->searchBarSearchButtonClicked();
        QVERIFY(!h.screen->noticeVisible());
        // No new request is made while the preview is presented.
        QCOMPARE(h.network.requests.size(), requests);
    }

    void aSearchWithoutResultsSaysSoPlainly()
    {
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        QCOMPARE(h.screen->resultCount(), 3);
        // false as the data makes the service answer with no results.
        h.searchData = false;
        QVERIFY(h.search(QStringLiteral("Nothing")));
        QCOMPARE(h.screen->resultCount(), 0);
        QVERIFY(h.screen->alert()->visible());
        QCOMPARE(h.screen->alert()->title(), QStringLiteral("No results")); // finding nothing is no fault
        // The message repeats the searched text.
        QCOMPARE(h.screen->alert()->message(), QStringLiteral("No search results for Nothing."));
        QCOMPARE(h.screen->alert()->defaultText(), QStringLiteral("OK"));
        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.screen->overlayVisible());
    }

    void aFailureWhileTheAlertIsUpOnlyChangesItsMessage()
    {
        Harness h;
        h.load();
        h.searchData = false;
        QVERIFY(h.search(QStringLiteral("First")));
        // Spies on the title of the alert that is already up, which shows "No results" after the
        // first search.
        QSignalSpy titles(h.screen->alert(), &AlertState::titleChanged);
        // A 401 status makes the second search fail while that alert is still up.
        h.searchStatus = QStringLiteral("401 Unauthorized");
        h.searchData = QVariantList{result("1", "1")};
        QVERIFY(h.search(QStringLiteral("Second")));
        QVERIFY(h.screen->alert()->visible());
        // The one alert takes the new failure's title with its message: never "No results" over an error.
        QCOMPARE(h.screen->alert()->title(), QStringLiteral("Search problem"));
        QCOMPARE(h.screen->alert()->message(), QStringLiteral("Received an error. Perhaps try again a little later."));
        // Exactly one title change, from "No results" to "Search problem", on the same alert.
        QCOMPARE(titles.size(), 1);

        // Dismissed, the next failure comes up as a new alert.
        h.screen->alert()->choose(true);
        h.searchData = false;
        h.searchStatus = QStringLiteral("200 OK");
        QVERIFY(h.search(QStringLiteral("Third")));
        QVERIFY(h.screen->alert()->visible());
        QCOMPARE(h.screen->alert()->message(), QStringLiteral("No search results for Third."));
    }

    void playingDownloadsStoresAndThenOpensThePlayer()
    {
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        // Row 1 is Film 3, whose poster for IMDb 42 arrived with the search, and the screen's
        // current description carries the same address.
        PosterController *preview = h.preview(1);
        QVERIFY(preview);
        QVERIFY(h.screen->posterPresented());
        QCOMPARE(preview->subtitleDescription()->IDSubtitleFile, QStringLiteral("3"));
        QCOMPARE(preview->posterSource(), QUrl(QStringLiteral("http://img.test/tt0000042.jpg")));
        QCOMPARE(h.screen->currentSubtitleDescription()->thumbURL, QStringLiteral("http://img.test/tt0000042.jpg"));

        // Play closes the preview at once and shows the overlay and the thinking state until the
        // download ends.
        preview->touchPlay();
        QVERIFY(!h.screen->posterPresented());
        QVERIFY(h.screen->overlayVisible());
        QVERIFY(h.screen->thinking());
        // The preview controller is gone once the sheet reports that it has left.
        h.screen->posterViewDismissed();
        QVERIFY(!h.screen->posterController());
        QVERIFY(h.settle());

        // The result's link ends in filead/3.gz, but the request goes to filead/3 under
        // subencoding-utf8.
        QCOMPARE(h.requested(QStringLiteral("dl.test")),
                 QList<QUrl>{QUrl(QStringLiteral("http://dl.test/download/subencoding-utf8/filead/3"))});
        QCOMPARE(h.presented.size(), 1);
        PlayerController *player = h.presented[0];
        // The result's language eng, its three cues and its description reach the player.
        QCOMPARE(player->language(), QStringLiteral("eng"));
        QCOMPARE(player->subtitleCount(), 3);
        QCOMPARE(player->currentSubtitleDescription()->IDSubtitleFile, QStringLiteral("3"));
        QVERIFY(h.screen->playerPresented());
        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.screen->overlayVisible());

        // Stored before the player came up, with the poster address.
        QCOMPARE(h.libraryAtPresentation[0].size(), 1);
        const SubtitleDescription stored = h.libraryAtPresentation[0][0];
        QCOMPARE(stored.IDSubtitleFile, QStringLiteral("3"));
        QCOMPARE(stored.thumbURL, QStringLiteral("http://img.test/tt0000042.jpg"));
        QCOMPARE(CueStore().readSubtitles(QStringLiteral("3")).size(), 3);
        // The result's frame rate is kept for the player's frame-rate correction.
        QCOMPARE(PlaybackStateStore().read(QStringLiteral("3")).frameRate, 25.0);

        // While the player is up a failure presents nothing; once it closes, alerts come again.
        h.screen->displayAlert(QStringLiteral("late"), QStringLiteral("Search problem"));
        QVERIFY(!h.screen->alert()->visible());
        // Closing the player makes alerts show again.
        player->closeSubtitlesView();
        QVERIFY(!h.screen->playerPresented());
        h.screen->displayAlert(QStringLiteral("now"), QStringLiteral("Search problem"));
        QVERIFY(h.screen->alert()->visible());
    }

    void playingTheSameResultTwiceKeepsOneRow()
    {
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        QVERIFY(h.preview(1));
        QVERIFY(h.play());
        h.presented.last()->closeSubtitlesView();
        QVERIFY(h.preview(0));
        QVERIFY(h.play());
        h.presented.last()->closeSubtitlesView();
        QVERIFY(h.preview(1));
        QVERIFY(h.play());

        // Playing result 3 a second time downloads and presents it again with its three cues.
        QCOMPARE(h.presented.size(), 3);
        QCOMPARE(h.presented.last()->subtitleCount(), 3);
        // One row per subtitle, in the order each was first played.
        const QList<SubtitleDescription> stored = h.list.readSubtitleList();
        QCOMPARE(titles(stored), (QStringList{QStringLiteral("Film 3"), QStringLiteral("Film 2")}));
        QCOMPARE(CueStore().readSubtitles(QStringLiteral("3")).size(), 3);
    }

    void aSubtitleThatCouldNotBeStoredIsPlayedOnlyWhenAsked()
    {
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        // A folder where the cue file should go: the write fails.
        QVERIFY(QDir().mkpath(CueStore().getSubtitlePath(QStringLiteral("2"))));
        QVERIFY(h.preview(0));
        // Captures the log lines, so the storing error can be checked.
        LogCapture log;
        QVERIFY(h.play());
        // Nothing says it was kept; the person may still watch it.
        QVERIFY(h.presented.empty());
        QVERIFY(h.screen->alert()->visible());
        QCOMPARE(h.screen->alert()->title(), QStringLiteral("Storage problem"));
        QVERIFY2(h.screen->alert()->message().contains(QStringLiteral("could not be stored in the library")),
                 qPrintable(h.screen->alert()->message()));
        // The alert's default button is Play. Choosing it presents a player from the downloaded
        // cues, although the list stays empty and an ERROR line has been logged.
        QCOMPARE(h.screen->alert()->defaultText(), QStringLiteral("Play"));
        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.screen->overlayVisible());

        h.screen->alert()->choose(true);
        QCOMPARE(h.presented.size(), 1);
        QCOMPARE(h.presented[0]->subtitleCount(), 3);
        QVERIFY(h.list.readSubtitleList().isEmpty());
        QVERIFY(log.lines.filter(QStringLiteral("ERROR")).size() >= 1);
        QVERIFY(PlaybackStateStore().read(QStringLiteral("2")).isEmpty()); // nothing stored, nothing kept
    }

    void aFailedDownloadShowsTheDownloadProblemAndNoPlayer_data()
    {
        QTest::addColumn<Response>("download");
        QTest::addColumn<QString>("message");
        // Each says why, as the library's imports do, naming the film.
        QTest::newRow("network error")
            << FakeNetworkAccessManager::failure(QNetworkReply::ConnectionRefusedError, "Connection refused")
            << "“Film 2” could not be downloaded: the server could not be reached (Connection refused). Check the "
               "connection to the internet, and try again.";
        // A 404 answer with its reason text, though the expected message names only the status
        // number.
        Response missing;
        missing.status = 404;
        missing.reason = "Not Found";
        QTest::newRow("the server's error status")
            << missing
            << "“Film 2” could not be downloaded: the server answered with the error 404. Check the link, or try again "
               "later.";
        // One cue is too few, because the player needs at least two.
        QTest::newRow("a single cue")
            << body("1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n")
            << "“Film 2” holds a single subtitle, and the player needs at least two. Check that the file is whole.";
        // An empty body holds no cues.
        QTest::newRow("no text") << body(QByteArray()) << "“Film 2” is a SubRip file that holds no subtitles.";
        // A single cue whose text is the service's notice for non-members is refused as a notice.
        QTest::newRow("the notice for non-members")
            << body("1\r\n00:00:01,000 --> 00:00:05,000\r\nThis subtitle is only available to VIP members. "
                    "Please become a member at www.opensubtitles.org/vip\r\n\r\n")
            << "The subtitle service sent only a notice instead of the subtitle";
    }
    void aFailedDownloadShowsTheDownloadProblemAndNoPlayer()
    {
        QFETCH(Response, download);
        QFETCH(QString, message);
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        h.download = download;
        QVERIFY(h.preview(0));
        QVERIFY(h.play());
        QVERIFY(h.presented.isEmpty());
        QVERIFY(h.screen->alert()->visible());
        QCOMPARE(h.screen->alert()->title(), QStringLiteral("Download problem"));
        // Only the start is compared, because the message may continue past the expected text.
        QVERIFY2(h.screen->alert()->message().startsWith(message), qPrintable(h.screen->alert()->message()));
        QVERIFY(!h.screen->thinking());
        QVERIFY(!h.screen->overlayVisible());
        QVERIFY(h.list.readSubtitleList().isEmpty());
        // The current description stays the tapped one, result 2 in row 0.
        QCOMPARE(h.screen->currentSubtitleDescription()->IDSubtitleFile, QStringLiteral("2"));
    }

    void aHostileAnswerCannotMakeTheAppReadLocalFiles()
    {
        // A secret local file that the service's answer names as the subtitle and as the poster.
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("passwd.srt"));
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Puts a marker text in the second cue, which must never reach the log.
        file.write(QByteArray(threeCues).replace("Two", "root:x:0:0"));
        file.close();
        Harness h;
        QVariantMap hostile = result("9", "999", "66");
        // Both the download link and the poster address name the local file by its file URL.
        hostile.insert("SubDownloadLink", QUrl::fromLocalFile(secret).toString());
        h.searchData = QVariantList{hostile};
        h.posterAddress = QUrl::fromLocalFile(secret).toString();
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        QCOMPARE(h.screen->rows()->count(), 1);
        QCOMPARE(h.screen->posterURL(0), QUrl()); // no poster rather than a file
        QCOMPARE(rowData(*h.screen, 0, SubtitleRowModel::PosterRole).toUrl(), QUrl());
        QVERIFY(h.preview(0));
        QCOMPARE(h.screen->posterController()->posterSource(), QUrl());
        // The file address is not kept as the description's poster.
        QCOMPARE(h.screen->currentSubtitleDescription()->thumbURL, std::nullopt);
        LogCapture log;
        QVERIFY(h.play());
        // Polls until the download failure alert comes up.
        QTRY_VERIFY(h.screen->alert()->visible());
        QCOMPARE(h.screen->alert()->title(), QStringLiteral("Download problem"));
        // The file URL counts as no web address at all, so nothing is requested for it.
        QCOMPARE(h.screen->alert()->message(),
                 QStringLiteral("The subtitle service named no web address for this subtitle: nothing was downloaded."));
        QVERIFY(h.presented.isEmpty());
        QVERIFY(h.list.readSubtitleList().isEmpty());
        // No request to any host pointed at a local file.
        for (const auto &request : std::as_const(h.network.requests))
            QVERIFY2(!request.url().isLocalFile(), qPrintable(request.url().toString()));
        // The file's contents never reached the log.
        QVERIFY(!log.lines.join(u'\n').contains(QStringLiteral("root:x")));
    }

    void aPosterArrivingWhileThePreviewIsOpenFillsIt()
    {
        Harness h;
        // Posters arrive 200 ms after they are asked for, so the results show first without them.
        h.posterDelayMs = 200;
        h.load();
        h.screen->setSearchText(QStringLiteral("Film"));
        h.screen->searchBarSearchButtonClicked();
        // Waits only for the three results, not for the posters.
        QVERIFY(QTest::qWaitFor([&] { return h.screen->resultCount() == 3; }, 5000));
        QSignalSpy posters(h.screen, &SearchController::postersChanged);

        QCOMPARE(rowData(*h.screen, 0, SubtitleRowModel::PosterRole).toUrl(), QUrl());
        PosterController *preview = h.preview(0);
        QVERIFY(preview);
        QCOMPARE(preview->posterSource(), QUrl());
        QCOMPARE(h.screen->currentSubtitleDescription()->thumbURL, std::nullopt);
        // Settling lets the delayed poster arrive. It then fills the row, the open preview and the
        // current description.
        QVERIFY(h.settle());
        // At least two postersChanged emissions, since two films had their posters asked for.
        QVERIFY(posters.size() >= 2);
        QCOMPARE(rowData(*h.screen, 0, SubtitleRowModel::PosterRole).toUrl(), QUrl(QStringLiteral("http://img.test/tt0000077.jpg")));
        QCOMPARE(preview->posterSource(), QUrl(QStringLiteral("http://img.test/tt0000077.jpg")));
        QCOMPARE(h.screen->currentSubtitleDescription()->thumbURL, QStringLiteral("http://img.test/tt0000077.jpg"));

        // Cancel: logged, the preview goes, and a later poster answer leaves it alone.
        preview->touchCancel();
        QVERIFY(!h.screen->posterPresented());
        // Analytics records PosterCancel with no parameters.
        QCOMPARE(h.analytics.calls.last().name, QStringLiteral("PosterCancel"));
        QVERIFY(h.analytics.calls.last().parameters.isEmpty());
        h.screen->posterViewDismissed();
        QVERIFY(!h.screen->posterController());
    }

    void aFailureWhileThePreviewIsUpPresentsNothing()
    {
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        QVERIFY(h.preview(0));
        // An alert raised while the preview is up is not shown.
        h.screen->displayAlert(QStringLiteral("message"), QStringLiteral("Search problem"));
        QVERIFY(!h.screen->alert()->visible());
        // A second tap while the preview is up opens no second one.
        PosterController *first = h.screen->posterController();
        // Tapping row 2 while the preview is up keeps the first preview and its description,
        // result 2 from row 0.
        h.screen->tableViewDidSelectRow(2);
        QCOMPARE(h.screen->posterController(), first);
        QCOMPARE(h.screen->currentSubtitleDescription()->IDSubtitleFile, QStringLiteral("2"));
    }

    void selectingNoResultOpensNothing()
    {
        Harness h;
        h.load();
        QVERIFY(h.search(QStringLiteral("Film")));
        LogCapture log;
        // Row 3 is past the last of the three results, so nothing opens and exactly one error line
        // is logged.
        h.screen->tableViewDidSelectRow(3);
        QVERIFY(!h.screen->posterController());
        QCOMPARE(log.lines, QStringList{QStringLiteral("ERROR: Selected an invalid element")});
    }
};

QTEST_MAIN(tst_SearchController)
#include "tst_SearchController.moc"
