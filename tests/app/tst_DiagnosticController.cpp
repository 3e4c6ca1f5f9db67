/*
 * Tests a controller that, once its view loads, fetches an echo page from the host of the site it
 * was given and logs the reply. A fake network manager records each request and answers with a
 * response set by the test, and a log capture collects the lines the controller writes. A
 * successful body is logged as text, a refused connection or an HTTP error status as the word
 * "error". The reply always arrives through the event loop, and destroying the controller before
 * the answer ends the fetch, so that nothing is logged.
 */
#include <QTest>

#include "app/DiagnosticController.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LogCapture.h"

namespace {
// A fake reply carrying these bytes as its body. The other fields keep the Response defaults,
// which the tests below expect to count as a successful page.
FakeNetworkAccessManager::Response body(const QByteArray &bytes)
{
    FakeNetworkAccessManager::Response response;
    response.body = bytes;
    return response;
}
} // namespace

class tst_DiagnosticController : public QObject
{
    Q_OBJECT

private slots:
    void fetchesTheEchoPageOfTheServiceSiteWhenItsViewLoads_data()
    {
        QTest::addColumn<QString>("homePage");
        QTest::addColumn<QString>("fetched");
        // Whatever path the home page has, the echo page is fetched from the same scheme and host
        // at /addons/show_my_ip.php. The loopback row shows that the port is kept too.
        QTest::newRow("site") << "https://www.opensubtitles.org"
                              << "https://www.opensubtitles.org/addons/show_my_ip.php";
        QTest::newRow("page of the site") << "https://www.opensubtitles.org/en/search?q=x"
                                          << "https://www.opensubtitles.org/addons/show_my_ip.php";
        QTest::newRow("loopback with port") << "http://127.0.0.1:8080/"
                                            << "http://127.0.0.1:8080/addons/show_my_ip.php";
    }
    void fetchesTheEchoPageOfTheServiceSiteWhenItsViewLoads()
    {
        QFETCH(QString, homePage);
        QFETCH(QString, fetched);
        FakeNetworkAccessManager network;
        network.defaultResponse = body("203.0.113.7");
        DiagnosticController controller(&network, QUrl(homePage));
        // Constructing the controller sends nothing: the request goes out only in viewDidLoad.
        QCOMPARE(network.requests.size(), 0);

        LogCapture log;
        controller.viewDidLoad();
        QCOMPARE(network.requests.size(), 1);
        QCOMPARE(network.requests[0].operation, QNetworkAccessManager::GetOperation);
        QCOMPARE(network.requests[0].url().toString(), fetched);
        QCOMPARE(log.lines, QStringList()); // the answer comes later, through the event loop
        // QTRY_COMPARE runs the event loop until the line appears or the wait times out.
        QTRY_COMPARE(log.lines, QStringList{"203.0.113.7"});
    }

    void logsTheBodyAsTextOrError_data()
    {
        QTest::addColumn<FakeNetworkAccessManager::Response>("response");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("address") << body("203.0.113.7") << QStringList{"203.0.113.7"};
        QTest::newRow("UTF-8 text") << body("Adresse: 203.0.113.7 \xe2\x80\x93 M\xc3\xbcnchen")
                                    << QStringList{QStringLiteral("Adresse: 203.0.113.7 \u2013 M\u00fcnchen")};
        // An empty body still logs one line, an empty one, rather than nothing.
        QTest::newRow("empty page") << body("") << QStringList{""};
        QTest::newRow("no connection") << FakeNetworkAccessManager::failure(QNetworkReply::ConnectionRefusedError,
                                                                            "Connection refused")
                                       << QStringList{"error"};
        // A 404 status is an error even though a body came with it, so the body is not logged.
        FakeNetworkAccessManager::Response notFound = body("<html>Not Found</html>");
        notFound.status = 404;
        notFound.reason = "Not Found";
        QTest::newRow("page not found") << notFound << QStringList{"error"};
    }
    void logsTheBodyAsTextOrError()
    {
        QFETCH(FakeNetworkAccessManager::Response, response);
        QFETCH(QStringList, logged);
        FakeNetworkAccessManager network;
        network.defaultResponse = response;
        DiagnosticController controller(&network, QUrl("https://www.opensubtitles.org"));

        LogCapture log;
        controller.viewDidLoad();
        // Waiting until the fake has no reply outstanding means the answer has been handled before
        // the log is checked.
        QTRY_COMPARE(network.pendingReplies(), 0);
        QCOMPARE(log.lines, logged);
    }

    void aScreenGoneBeforeTheAnswerLogsNothing()
    {
        FakeNetworkAccessManager network;
        // With never set, the fake keeps the reply pending, so the controller can be destroyed
        // while it waits.
        network.defaultResponse.never = true;
        auto controller = std::make_unique<DiagnosticController>(&network, QUrl("https://www.opensubtitles.org"));

        LogCapture log;
        controller->viewDidLoad();
        QCOMPARE(network.pendingReplies(), 1);
        controller.reset();
        // Destroying the controller must end its pending reply. Processing events afterwards would
        // deliver any late finished signal, so the empty log shows none arrived.
        QCOMPARE(network.pendingReplies(), 0); // the fetch ended with the screen
        QCoreApplication::processEvents();
        QCOMPARE(log.lines, QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_DiagnosticController)
#include "tst_DiagnosticController.moc"
