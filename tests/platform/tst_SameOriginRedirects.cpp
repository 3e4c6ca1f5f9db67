/*
 * Table-driven checks of two URL predicates from SameOriginRedirects. sameOrigin must compare the
 * scheme, the host without regard to case, and the port with the scheme's default filled in, while
 * paths and queries don't count. followable must accept the same origin and, beyond that, only an
 * upgrade from http to https on the same host where both sides use their scheme's default port.
 */
#include <QTest>

#include "platform/SameOriginRedirects.h"

class tst_SameOriginRedirects : public QObject
{
    Q_OBJECT

private slots:
    void sameOrigin_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("same");
        // Only scheme, host and port decide; the path and query differ freely.
        QTest::newRow("other path and query") << "https://api.test/api/v1/subtitles?q=a" << "https://api.test/api/v1/x?b=c" << true;
        QTest::newRow("host in another case") << "https://api.test/a" << "https://API.Test/b" << true;
        // An explicit 443 on https equals the omitted default port.
        QTest::newRow("default port written out") << "https://api.test/a" << "https://api.test:443/b" << true;
        QTest::newRow("http default port") << "http://127.0.0.1:80/a" << "http://127.0.0.1/b" << true;
        QTest::newRow("other host") << "https://api.test/a" << "https://evil.test/a" << false;
        // A subdomain is a different host, not a match by suffix.
        QTest::newRow("a subdomain") << "https://api.test/a" << "https://x.api.test/a" << false;
        QTest::newRow("other port") << "http://127.0.0.1:8765/a" << "http://127.0.0.1:8766/a" << false;
        QTest::newRow("https to http") << "https://api.test/a" << "http://api.test/a" << false;
        QTest::newRow("http to https") << "http://api.test/a" << "https://api.test/a" << false;
        QTest::newRow("a file") << "https://api.test/a" << "file:///etc/passwd" << false;
        // QUrl parses api.test here as user info and evil.test as the host, so the target is
        // another origin.
        QTest::newRow("user info does not make a host") << "https://api.test/a" << "https://api.test@evil.test/a" << false;
    }
    void sameOrigin()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, same);
        QCOMPARE(SameOriginRedirects::sameOrigin(QUrl(from), QUrl(to)), same);
    }

    void followable_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        QTest::newRow("the same origin") << "http://api.test/xml-rpc" << "http://api.test/other" << true;
        // The services' http addresses (the XML-RPC endpoint, the poster look-up) may move to https.
        QTest::newRow("http to https on the same host") << "http://api.test/xml-rpc" << "https://api.test/xml-rpc" << true;
        // Port 80 on http and 443 on https written out count as the defaults, so this is still the
        // plain upgrade.
        QTest::newRow("with the default ports written out") << "http://api.test:80/a" << "https://api.test:443/a" << true;
        QTest::newRow("https to http") << "https://api.test/a" << "http://api.test/a" << false;
        QTest::newRow("http to https on another host") << "http://api.test/a" << "https://evil.test/a" << false;
        // A non-default source port rules out the upgrade even though the target uses https's
        // default port.
        QTest::newRow("http to https from another port") << "http://api.test:8080/a" << "https://api.test/a" << false;
        QTest::newRow("http to https on another port") << "http://api.test/a" << "https://api.test:8443/a" << false;
        // Loopback gets no exception: the port must still match.
        QTest::newRow("another port on loopback") << "http://127.0.0.1:8765/a" << "http://127.0.0.1:8766/a" << false;
    }
    void followable()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        QCOMPARE(SameOriginRedirects::followable(QUrl(from), QUrl(to)), followed);
    }
};

QTEST_GUILESS_MAIN(tst_SameOriginRedirects)
#include "tst_SameOriginRedirects.moc"
