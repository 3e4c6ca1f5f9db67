/*
 * Tests how App routes subtitle links to the library tab. Links from launch, or opened before the
 * tab interface exists, are held as pending and logged. They go to the library in order, once,
 * when checkPending() runs. Links that arrive while the tabs are up go straight through. Links
 * that are not subtitle links are dropped without switching tabs. Shell runs App on recording
 * analytics and no social network, and records every libraryLinkReceived emission as a Link.
 */
#include <QSignalSpy>
#include <QtTest>

#include "BuildSettings.h"
#include "app/App.h"
#include "app/MainTabsController.h"
#include "platform/SocialNetwork.h"
#include "platform/UserSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingAnalytics.h"

namespace {
using Link = App::SubtitleLink;

// film and other are local files with no thumbnail or title; web carries a thumbnail and a title.
const Link film{QUrl::fromLocalFile(QStringLiteral("/films/Film.srt")), {}, {}};
const Link web{QUrl(QStringLiteral("https://subs.example/b.srt")), QUrl(QStringLiteral("https://subs.example/b.jpg")),
               QStringLiteral("Night Train")};
/** The web link of the app's domain that names `web`. */
QUrl webPageLink()
{
    // The page link carries web's address, thumbnail and title as percent-encoded query items. The
    // tests expect App to turn it into exactly `web`.
    return QUrl(QStringLiteral("https://%1/open?srt=https%3A%2F%2Fsubs.example%2Fb.srt&thumb=https%3A%2F%2Fsubs.example%2Fb.jpg"
                               "&title=Night%20Train")
                    .arg(QLatin1String(BuildSettings::webDomain)));
}
const Link other{QUrl::fromLocalFile(QStringLiteral("/films/Other.srt")), {}, {}};

/** A delegate on fake platform services, with the links its tab interface hands to the library. */
struct Shell
{
    RecordingAnalytics analytics;
    NoSocialNetwork socialNetwork;
    UserSettings settings;
    // The Platform points at the members declared above, which are built before the delegate
    // because of their declaration order.
    App delegate{Platform{.analytics = &analytics, .settings = &settings, .socialNetwork = &socialNetwork},
                            ServiceAddresses::fromBuildSettings()};
    QList<Link> toLibrary;

    MainTabsController *begin()
    {
        MainTabsController *tabs = delegate.begin();
        // Using tabs as the context object drops the lambda when the tab controller is destroyed.
        QObject::connect(tabs, &MainTabsController::libraryLinkReceived, tabs,
                         [this](const QUrl &url, const QUrl &thumb, const QString &title) {
                             toLibrary.append({url, thumb, title});
                         });
        return tabs;
    }
    void open(const Link &link) { delegate.openSubtitles(link.subtitle, link.thumb, link.title); }
};
} // namespace

class tst_App : public QObject
{
    Q_OBJECT

private slots:
    void launchStartsReportingAndHoldsTheLaunchFile()
    {
        Shell shell;
        LogCapture log;
        // Launching with a file link returns true, starts analytics with the build's key, logs the
        // social kit line first and holds the link.
        QVERIFY(shell.delegate.didFinishLaunching({film.subtitle}));
        QCOMPARE(shell.analytics.calls,
                 (QList<RecordingAnalytics::Call>{{"start", QString::fromUtf8(BuildSettings::analyticsKey), {}}}));
        QCOMPARE(log.lines.first(), "Social network kit version: none");
        QCOMPARE(shell.delegate.pendingLinks(), QList<Link>{film});
    }

    void routingWaitsForTheRootScreenAndTheTabInterface()
    {
        Shell shell;
        LogCapture log;
        shell.open(film);
        // Before rootScreenShown(), an opened link logs "No intro!"; afterwards, with no tabs yet,
        // it logs "No main tab bar!". Both links stay held, in order.
        QCOMPARE(log.lines, QStringList{"No intro!"});
        shell.delegate.rootScreenShown();
        shell.open(web);
        QCOMPARE(log.lines, (QStringList{"No intro!", "No main tab bar!"}));
        QCOMPARE(shell.delegate.pendingLinks(), (QList<Link>{film, web}));

        MainTabsController *tabs = shell.begin();
        QCOMPARE(tabs->selectedIndex(), int(MainTabsController::SearchTab));
        QVERIFY(shell.toLibrary.isEmpty()); // nothing moves until the search screen asks

        // The search screen loads: every held link reaches the library, in order, once.
        QVERIFY(shell.delegate.checkPending());
        QCOMPARE(shell.toLibrary, (QList<Link>{film, web}));
        QCOMPARE(tabs->selectedIndex(), int(MainTabsController::LibraryTab));
        QVERIFY(shell.delegate.pendingLinks().isEmpty());
        // A second checkPending() finds nothing held and returns false. The library list stays at
        // two links, so nothing is delivered twice.
        QVERIFY(!shell.delegate.checkPending());
        QCOMPARE(shell.toLibrary.size(), 2);
    }

    void linksWhileTheTabsAreUpGoStraightToTheLibrary()
    {
        Shell shell;
        shell.delegate.rootScreenShown();
        MainTabsController *tabs = shell.begin();
        QCOMPARE(shell.delegate.begin(), tabs); // "begin" presents the tab interface once
        LogCapture log;

        // Both calls return false even though the links were routed. The page link arrives as the
        // same Link as `web`.
        QCOMPARE(shell.delegate.openURL(other.subtitle), false);
        QCOMPARE(shell.delegate.continueUserActivity(webPageLink()), false);
        QCOMPARE(shell.toLibrary, (QList<Link>{other, web}));
        QCOMPARE(tabs->selectedIndex(), int(MainTabsController::LibraryTab));
        QVERIFY(!log.lines.contains("No main tab bar!"));
    }

    void launchLinksKeepTheirOrderAndKind()
    {
        Shell shell;
        QUrl noSubtitle = webPageLink();
        // The query is replaced so that only a title remains; with no subtitle address, the link
        // is dropped.
        noSubtitle.setQuery(QStringLiteral("title=Nothing"));
        // The other-scheme link is dropped as well. The remaining three keep launch order, and the
        // page link becomes `web`.
        shell.delegate.didFinishLaunching({film.subtitle, noSubtitle, QUrl(QStringLiteral("db-abc://oauth/x")),
                                           webPageLink(), other.subtitle});
        QCOMPARE(shell.delegate.pendingLinks(), (QList<Link>{film, web, other}));
    }

    void aLinkOfAnotherKindDoesNotSwitchTabs()
    {
        Shell shell;
        shell.delegate.rootScreenShown();
        MainTabsController *tabs = shell.begin();
        LogCapture log;
        // A link of another scheme sends nothing to the library, leaves the search tab selected
        // and is not held.
        QCOMPARE(shell.delegate.openURL(QUrl(QStringLiteral("db-abc123://1/connect"))), false);
        QVERIFY(shell.toLibrary.isEmpty());
        QCOMPARE(tabs->selectedIndex(), int(MainTabsController::SearchTab));
        QVERIFY(shell.delegate.pendingLinks().isEmpty());
    }

    void linkLinesShowNoControlCharacters_data()
    {
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QString>("line");
        // Decoded for display, a link's C1 controls and bidirectional controls would reach the terminal.
        QTest::newRow("a file") << QUrl(QStringLiteral("file:///films/%C2%9B31m%E2%80%AEtrs.srt"))
                                << QStringLiteral("Opening file:///films/\\x9B31m\\u{202E}trs.srt in the library");
        QTest::newRow("a link of another kind") << QUrl(QStringLiteral("db-abc://oauth/%C2%85%E2%80%8F%E2%81%A6x"))
                                                << QStringLiteral("Not a subtitle link: db-abc://oauth/\\x85\\u{200F}\\u{2066}x");
    }
    void linkLinesShowNoControlCharacters()
    {
        QFETCH(QUrl, link);
        QFETCH(QString, line);
        Shell shell;
        shell.delegate.rootScreenShown();
        shell.begin();
        // The capture starts after begin(), so only the line for this link is compared.
        LogCapture log;
        shell.delegate.openURL(link);
        QCOMPARE(log.lines, QStringList{line});
    }
};

// No GUI is needed; the tests drive App and its controllers directly.
QTEST_GUILESS_MAIN(tst_App)
#include "tst_App.moc"
