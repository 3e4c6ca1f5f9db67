#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <memory>

#include "platform/XmlRpcCodec.h"
#include "platform/XmlRpcConnectionManager.h"
#include "platform/XmlRpcReceiver.h"
#include "support/StandInProcess.h"

namespace {
// kinds lists "response" or "failure" for each callback in the order they came; response is the
// last response seen.
struct Outcome
{
    QStringList kinds;
    XmlRpcResponse response;
};

class Receiver : public XmlRpcReceiver
{
public:
    Outcome outcome;
    void xmlRpcResponse(const XmlRpcResponse &response) override
    {
        outcome.kinds << QStringLiteral("response");
        outcome.response = response;
    }
    // A failure's details are dropped; only the fact that it happened is recorded.
    void xmlRpcFailure(const XmlRpcFailure &) override { outcome.kinds << QStringLiteral("failure"); }
};

// Builds the parameters of a SearchSubtitles call: the token, an array holding one criteria
// struct, and an options struct. Season and episode go as empty strings when not given, and the
// limit is sent as the text "100".
QVariantList searchParameters(const QString &token, const QString &query, const QString &languages,
                              const QString &season = {}, const QString &episode = {})
{
    return {token,
            QVariantList{QVariantMap{{"query", query}, {"sublanguageid", languages}, {"season", season}, {"episode", episode}}},
            QVariantMap{{"limit", "100"}}};
}
} // namespace

class tst_StandInService : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_network;
    StandInProcess m_service;

    // Manager and receiver are local, so every call starts clean. The wait result is ignored: if
    // nothing answers within waitMs, the Outcome comes back empty, which the "no answer" row
    // expects. The extra 10 ms spins the event loop once more before the outcome is copied.
    Outcome call(StandInProcess &service, const QString &method, const QVariantList &parameters, int waitMs = 10000)
    {
        XmlRpcConnectionManager manager(&m_network);
        Receiver receiver;
        manager.openConnection({service.endpoint(), method, parameters}, &receiver);
        (void)QTest::qWaitFor([&] { return manager.openConnectionCount() == 0; }, waitMs);
        QTest::qWait(10);
        return receiver.outcome;
    }

    QByteArray get(const QString &address, QByteArray *contentType = nullptr)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(QUrl(address)));
        (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
        reply->deleteLater();
        if (contentType)
            *contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // Any network error, including an HTTP error status, yields an empty array, so a missing
        // file reads as empty.
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(m_service.start()); }

    void logInAndSearch()
    {
        // An anonymous sign-in: empty user name and password, then a language and a user agent.
        const Outcome login = call(m_service, "LogIn", {QString(), QString(), "eng", "Cinecue v2.0"});
        const QString token = login.response.value.toMap().value("token").toString();
        QVERIFY(!token.isEmpty());

        const QVariantMap films = call(m_service, "SearchSubtitles", searchParameters(token, "lighthouse", "eng,fre")).response.value.toMap();
        QCOMPARE(films.value("status"), QVariant("200 OK"));
        const QVariantList data = films.value("data").toList();
        QCOMPARE(data.size(), 3); // English srt, English sub, French srt
        QStringList formats;
        for (const QVariant &result : data) {
            const QVariantMap r = result.toMap();
            formats << r.value("SubFormat").toString();
            // Each result must carry all of these members.
            for (const char *member : {"MovieName", "SubLanguageID", "IDSubtitleFile", "SubDownloadLink", "SubDownloadsCnt",
                                       "SubRating", "SubHearingImpaired", "SubEncoding", "MovieYear", "SubLastTS",
                                       "SeriesSeason", "SeriesEpisode", "IDMovieImdb", "InfoFormat", "MovieFPS"})
                QVERIFY2(r.contains(member), member);
            QVERIFY(r.value("SubDownloadLink").toString().startsWith(m_service.baseAddress() + "/en/download/filead/"));
        }
        // Sorted because the order of the results is not checked.
        formats.sort();
        QCOMPARE(formats, (QStringList{"srt", "srt", "sub"}));

        // Season 1, episode 2, with no language filter, matches one episode.
        const QVariantList episode = call(m_service, "SearchSubtitles", searchParameters(token, "harbour", "", "1", "2"))
                                         .response.value.toMap().value("data").toList();
        QCOMPARE(episode.size(), 1);
        QCOMPARE(episode[0].toMap().value("MovieName"), QVariant("\"Harbour Lights\" Torn Nets"));

        const QVariantMap none = call(m_service, "SearchSubtitles", searchParameters(token, "no such film", "")).response.value.toMap();
        // With no match, data is the boolean false rather than an empty array.
        QCOMPARE(none.value("data"), QVariant(false));

        const QVariantMap stale = call(m_service, "SearchSubtitles", searchParameters("stale", "lighthouse", "")).response.value.toMap();
        // An unknown token gets a status and no data at all.
        QCOMPARE(stale.value("status"), QVariant("406 No session"));
        QVERIFY(!stale.contains("data"));
    }

    void downloads()
    {
        // The .gz address yields compressed bytes; the subencoding-utf8 one yields text, read here
        // as UTF-8.
        const QByteArray gz = get(m_service.baseAddress() + "/en/download/filead/1000005.gz");
        QVERIFY(gz.startsWith("\x1f\x8b"));
        const QByteArray utf8 = get(m_service.baseAddress() + "/en/download/subencoding-utf8/filead/1000005");
        QVERIFY(QString::fromUtf8(utf8).contains(QStringLiteral("Часы снова остановились.")));
        // An unknown file id fails, which get() turns into an empty array.
        QVERIFY(get(m_service.baseAddress() + "/en/download/subencoding-utf8/filead/999").isEmpty());
    }

    void posters()
    {
        // A lookup by id answers JSON whose Response is the text True or False, not a boolean.
        const QJsonObject found = QJsonDocument::fromJson(get(m_service.baseAddress() + "/?plot=short&r=json&apikey=&i=tt9100001")).object();
        QCOMPARE(found.value("Response").toString(), QStringLiteral("True"));
        QByteArray type;
        // The Poster address is then fetched and must come back as a PNG image.
        const QByteArray png = get(found.value("Poster").toString(), &type);
        QCOMPARE(type, QByteArray("image/png"));
        QVERIFY(png.startsWith("\x89PNG"));
        const QJsonObject withoutPoster = QJsonDocument::fromJson(get(m_service.baseAddress() + "/?plot=short&r=json&apikey=&i=tt9100003")).object();
        QCOMPARE(withoutPoster.value("Poster").toString(), QStringLiteral("N/A"));
        const QJsonObject unknown = QJsonDocument::fromJson(get(m_service.baseAddress() + "/?plot=short&r=json&apikey=&i=tt0000001")).object();
        QCOMPARE(unknown.value("Response").toString(), QStringLiteral("False"));
    }

    void misbehaviour_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("expect");
        // kinds holds the callbacks expected, in order. expect is read by misbehaviour(): "fault",
        // "data false" and "token" are special, and any other text is a status or, when the answer
        // is not XML-RPC, a fragment of its text.
        QTest::newRow("status") << QStringList{"--status", "401 Unauthorized"} << "SearchSubtitles" << QStringList{"response"} << "401 Unauthorized";
        QTest::newRow("data false") << QStringList{"--data-false"} << "SearchSubtitles" << QStringList{"response"} << "data false";
        QTest::newRow("fault at log-in") << QStringList{"--fault", "--calls", "login"} << "LogIn" << QStringList{"response"} << "fault";
        // The block page gives both callbacks, a failure and then a response, and its text names
        // the blocking host.
        QTest::newRow("block page") << QStringList{"--block-page", "--block-host", "filter.test"} << "SearchSubtitles"
                                    << QStringList{"failure", "response"} << "filter.test";
        // No callback at all, and nothing to check in the answer.
        QTest::newRow("no answer") << QStringList{"--no-answer", "--calls", "all"} << "LogIn" << QStringList{} << "";
        QTest::newRow("slow") << QStringList{"--slow", "200", "--calls", "login"} << "LogIn" << QStringList{"response"} << "token";
        QTest::newRow("other call behaves") << QStringList{"--fault", "--calls", "login"} << "SearchSubtitles" << QStringList{"response"} << "200 OK";
    }
    void misbehaviour()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, method);
        QFETCH(QStringList, kinds);
        QFETCH(QString, expect);
        StandInProcess service;
        QVERIFY(service.start(options));
        // Rows that expect silence wait only 1 s instead of 10.
        const Outcome outcome = call(service, method, searchParameters("", "lighthouse", "eng"), kinds.isEmpty() ? 1000 : 10000);
        QCOMPARE(outcome.kinds, kinds);
        const QVariantMap value = outcome.response.value.toMap();
        if (expect == u"fault")
            QVERIFY(outcome.response.isFault);
        else if (expect == u"data false")
            QCOMPARE(value.value("data"), QVariant(false));
        else if (expect == u"token")
            QVERIFY(value.contains("token"));
        else if (!expect.isEmpty() && outcome.response.isXmlRpc)
            QCOMPARE(value.value("status").toString(), expect);
        else if (!expect.isEmpty())
            QVERIFY(outcome.response.text().contains(expect));
    }

    void endlessAnswers()
    {
        StandInProcess service;
        QVERIFY(service.start({"--endless", "files,posters"}));
        for (const QString &path : {QStringLiteral("/en/download/subencoding-utf8/filead/1000005"),
                                    QStringLiteral("/posters/tt9100001.png")}) {
            // Read 5 MiB of it: it goes on, the file's bytes again and again, without a length.
            const QByteArray whole = get(m_service.baseAddress() + path);
            QVERIFY(!whole.isEmpty());
            // Fetched from the endless service; the unique_ptr deletes the reply at the end of
            // each pass.
            std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(QUrl(service.baseAddress() + path))));
            QByteArray received;
            QVERIFY(QTest::qWaitFor([&] {
                received += reply->readAll();
                // 5 * 1024 * 1024 is 5242880 bytes; stopping also on a finished reply keeps the
                // wait from running its full 20 s if the stream ends.
                return received.size() >= 5 * 1024 * 1024 || reply->isFinished();
            }, 20000));
            QVERIFY2(!reply->isFinished(), qPrintable(path));
            QVERIFY(!reply->header(QNetworkRequest::ContentLengthHeader).isValid());
            // The stream must repeat the file from its start, with at least two copies back to
            // back.
            QVERIFY(received.startsWith(whole + whole));
            reply->abort();
        }
        // QTRY_VERIFY retries, since the log line appears only after the service notices the
        // aborted reply; there are two lines, one per path.
        QTRY_VERIFY(service.requestLog().filter(QStringLiteral("bytes sent before the client hung up")).size() == 2);
        QVERIFY2(service.requestLog().filter(QStringLiteral("-> 200 (endless)")).size() == 2,
                 qPrintable(service.requestLog().join(u'\n')));

        // The chosen XML-RPC call streams too; the client refuses it at its size limit.
        StandInProcess endlessLogIn;
        QVERIFY(endlessLogIn.start({"--endless", "xml-rpc", "--calls", "login"}));
        XmlRpcConnectionManager manager(&m_network);
        Receiver receiver;
        manager.openConnection({endlessLogIn.endpoint(), "LogIn", {}}, &receiver);
        QVERIFY(QTest::qWaitFor([&] { return manager.openConnectionCount() == 0; }, 30000));
        // The response never ends, so the manager reports a failure and never a response.
        QCOMPARE(receiver.outcome.kinds, QStringList{"failure"});
    }

    void drippingAnswers()
    {
        StandInProcess service;
        QVERIFY(service.start({"--drip", "files", "--drip-interval", "20"}));
        const QString path = QStringLiteral("/en/download/subencoding-utf8/filead/1000005");
        const QByteArray whole = get(m_service.baseAddress() + path);
        std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(QUrl(service.baseAddress() + path))));
        QByteArray received;
        QVERIFY(QTest::qWaitFor([&] {
            received += reply->readAll();
            // Three bytes are enough to see that the stream has begun.
            return received.size() >= 3;
        }, 10000));
        // A byte at a time: the start of the file, its true length declared, far from its end.
        QVERIFY2(received.size() < whole.size() / 2, qPrintable(QString::number(received.size())));
        QVERIFY(whole.startsWith(received));
        // Content-Length gives the full size even though the bytes come slowly.
        QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), qint64(whole.size()));
        QVERIFY(!reply->isFinished());
        reply->abort();
        // The log records the dripping once the reply is aborted.
        QTRY_VERIFY(!service.requestLog().filter(QStringLiteral("(dripping: ")).isEmpty());
        // Other answers are whole.
        QVERIFY(!get(service.baseAddress() + "/?plot=short&r=json&apikey=&i=tt9100001").isEmpty());
    }

    void redirectingAnswers()
    {
        StandInProcess service;
        QVERIFY(service.start({"--redirect-to", "http://127.0.0.1:9/elsewhere", "--calls", "login"}));
        // Returns the status and Location of one request, with redirects not followed; "200 "
        // means there was no Location.
        auto location = [&](QNetworkAccessManager::Operation operation, const QString &path, const QByteArray &body = {}) {
            QNetworkRequest request(QUrl(service.baseAddress() + path));
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml");
            std::unique_ptr<QNetworkReply> reply(operation == QNetworkAccessManager::PostOperation
                                                     ? m_network.post(request, body)
                                                     : m_network.get(request));
            (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
            return QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) + ' '
                + QString::fromUtf8(reply->rawHeader("Location"));
        };
        // The redirect keeps the asked path and query and replaces only the scheme, host and port,
        // dropping the target's /elsewhere path. REST searches and lookups are redirected even
        // though --calls names only login.
        QCOMPARE(location(QNetworkAccessManager::GetOperation, "/api/v1/subtitles?query=x"),
                 QStringLiteral("302 http://127.0.0.1:9/api/v1/subtitles?query=x"));
        QCOMPARE(location(QNetworkAccessManager::GetOperation, "/?plot=short&r=json&apikey=k&i=tt9100001"),
                 QStringLiteral("302 http://127.0.0.1:9/?plot=short&r=json&apikey=k&i=tt9100001"));
        QCOMPARE(location(QNetworkAccessManager::PostOperation, "/xml-rpc",
                          XmlRpcCodec::writeCall("LogIn", {QString(), QString(), "eng", "x"})),
                 QStringLiteral("302 http://127.0.0.1:9/xml-rpc"));
        // Not the calls left alone, nor downloads.
        QCOMPARE(location(QNetworkAccessManager::PostOperation, "/xml-rpc",
                          XmlRpcCodec::writeCall("SearchSubtitles", searchParameters("", "lighthouse", "eng"))),
                 QStringLiteral("200 "));
        QCOMPARE(location(QNetworkAccessManager::GetOperation, "/en/download/subencoding-utf8/filead/1000005"),
                 QStringLiteral("200 "));
    }

    void hostileOptionsAreChecked_data()
    {
        QTest::addColumn<QStringList>("options");
        // Each row must be refused at start-up.
        QTest::newRow("unknown answer kind") << QStringList{"--endless", "everything"};
        QTest::newRow("drip of nothing known") << QStringList{"--drip", "files,pictures"};
        QTest::newRow("no interval") << QStringList{"--drip", "files", "--drip-interval", "0"};
        QTest::newRow("redirect to a file") << QStringList{"--redirect-to", "file:///etc/passwd"};
    }
    void hostileOptionsAreChecked()
    {
        QFETCH(QStringList, options);
        QProcess standIn;
        // The binary runs directly, so its exit code and standard error can be read.
        standIn.start(QStringLiteral(CINECUE_BIN_DIR "/cinecue-standin"), options);
        QVERIFY(standIn.waitForFinished(20000));
        // Exit code 2, within 20 s, is the refusal of the options.
        QCOMPARE(standIn.exitCode(), 2);
        // One line says why (Qt may print its own notices before it).
        const QList<QByteArray> lines = standIn.readAllStandardError().split('\n');
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QByteArray &line) { return line.startsWith("cinecue-standin: "); }));
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_StandInService)
#include "tst_StandInService.moc"
