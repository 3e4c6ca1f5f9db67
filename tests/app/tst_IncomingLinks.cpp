/*
 * Tests how links handed to the application become IncomingLink values of three kinds. A web link
 * on the configured domain carrying a subtitle address becomes Web, a local path or file URL
 * becomes File, and any other absolute link becomes Other. parseWebLink handles web links alone,
 * classifyLink handles one link arriving as text, and classifyArguments handles a whole command
 * line against a working directory. describe turns each result into one line of text, so tables of
 * expected strings can compare several fields at once. The tests also check that the three entry
 * points agree, and that a file link sent to a running instance reads back to the same file.
 */
#include <QtTest>

#include "app/IncomingLinks.h"

namespace {

// Passed as the domain in most calls. Links on another host, on a subdomain, or on a host that
// only ends with this name are not web links of this domain.
const QString domain = QStringLiteral("cinecue.app");
// Relative command-line paths are resolved against this directory, so the expected file URLs can
// be written as fixed strings.
const QString workingDirectory = QStringLiteral("/home/ana/Films");

/** A link as one line of text, so that a table can say what is expected and a failure shows it. */
QString describe(const IncomingLink &link)
{
    switch (link.kind) {
    case IncomingLink::Kind::File:
        return QStringLiteral("File ") + link.subtitle.toString(QUrl::FullyEncoded);
    case IncomingLink::Kind::Web:
        return QStringLiteral("Web %1 thumb=%2 title=%3")
            .arg(link.subtitle.toString(QUrl::FullyEncoded), link.thumb.toString(QUrl::FullyEncoded),
                 link.title.isNull() ? QStringLiteral("<none>") : link.title);
    case IncomingLink::Kind::Other:
        return QStringLiteral("Other ") + link.original.toString(QUrl::FullyEncoded);
    }
    // Reached only for a kind value outside the three cases above.
    return {};
}

// One line per link, in order, so the tables also check the order in which links come out.
QStringList describe(const QList<IncomingLink> &links)
{
    QStringList lines;
    for (const IncomingLink &link : links)
        lines.append(describe(link));
    return lines;
}

} // namespace

class tst_IncomingLinks : public QObject
{
    Q_OBJECT

private slots:
    void webLink_data();
    void webLink();
    void webLinkKeepsWhatArrived();
    void commandLine_data();
    void commandLine();
    void filePathsSurviveTheHandOver_data();
    void filePathsSurviveTheHandOver();
    void linksOfOtherKinds_data();
    void linksOfOtherKinds();
    void defaultDomainIsTheBuildSetting();
};

void tst_IncomingLinks::webLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected"); // empty: the link is ignored

    // An already percent-encoded subtitle address, reused by many rows below.
    const QString srt = QStringLiteral("srt=https%3A%2F%2Ffiles.example.org%2Ffilm.srt");
    QTest::newRow("srt, thumb and title")
        << "https://cinecue.app/open?srt=https://files.example.org/film.srt"
           "&thumb=https://img.example.org/poster.jpg&title=Le%20Voyage"
        << "Web https://files.example.org/film.srt thumb=https://img.example.org/poster.jpg title=Le Voyage";
    // The escaped value is decoded once, so its own "?id=7&lang=de" stays inside the subtitle
    // address instead of splitting into items of the outer link.
    QTest::newRow("percent-encoded srt with its own query")
        << "https://cinecue.app/?srt=http%3A%2F%2Ffiles.example.org%2Fget%3Fid%3D7%26lang%3Dde"
        << "Web http://files.example.org/get?id=7&lang=de thumb= title=<none>";
    // A "+" is the link's own character: an address with one in its path arrives unchanged.
    QTest::newRow("plus in the srt path stays a plus")
        << "https://cinecue.app/?srt=https://files.example.org/Romeo+Juliet/R+J.srt&thumb=https://img.example.org/a+b.jpg"
        << "Web https://files.example.org/Romeo+Juliet/R+J.srt thumb=https://img.example.org/a+b.jpg title=<none>";
    // Even inside a percent-encoded value, a plus is kept as a plus rather than turned into a
    // space.
    QTest::newRow("plus in an escaped srt stays a plus")
        << "https://cinecue.app/?srt=https%3A%2F%2Ffiles.example.org%2FR+J.srt%3Fq%3Da+b"
        << "Web https://files.example.org/R+J.srt?q=a+b thumb= title=<none>";
    // Worked example: "Romeo+%2B%20Juliet" gives "Romeo", "+" from the literal plus, "+" from %2B,
    // and a space from %20, which makes "Romeo++ Juliet".
    QTest::newRow("plus and %2B are both a plus, %20 a space")
        << "https://cinecue.app/?" + srt + "&title=Romeo+%2B%20Juliet"
        << "Web https://files.example.org/film.srt thumb= title=Romeo++ Juliet";
    // Percent-encoded UTF-8 in the title is decoded into its characters.
    QTest::newRow("UTF-8 title")
        << "https://cinecue.app/?" + srt + "&title=Am%C3%A9lie%20%E2%80%93%20%E6%98%A0%E7%94%BB"
        << QString::fromUtf8("Web https://files.example.org/film.srt thumb= title=Amélie – 映画");
    QTest::newRow("title left unencoded")
        << "https://cinecue.app/?" + srt + QString::fromUtf8("&title=Amélie")
        << QString::fromUtf8("Web https://files.example.org/film.srt thumb= title=Amélie");
    // An empty title is kept as an empty string rather than a null one, so it differs from no
    // title at all.
    QTest::newRow("empty title stays empty") << "https://cinecue.app/?" + srt + "&title="
                                             << "Web https://files.example.org/film.srt thumb= title=";
    // When an item repeats, the last value is taken, wherever the other items stand between the
    // repeats.
    QTest::newRow("last srt wins")
        << "https://cinecue.app/?srt=https://a.example.org/1.srt&title=A&srt=https://b.example.org/2.srt"
        << "Web https://b.example.org/2.srt thumb= title=A";
    QTest::newRow("last title and thumb win")
        << "https://cinecue.app/?title=A&thumb=https://a.example.org/a.jpg&" + srt
               + "&thumb=https://b.example.org/b.jpg&title=B"
        << "Web https://files.example.org/film.srt thumb=https://b.example.org/b.jpg title=B";
    // Only the last srt counts, so an unusable final one rejects the whole link even though an
    // earlier value was usable.
    QTest::newRow("a usable srt followed by an unusable one")
        << "https://cinecue.app/?srt=https://a.example.org/1.srt&srt=file:///etc/passwd" << "";
    // Item names must match exactly and in lower case: SRT, srt_ and Title are all ignored.
    QTest::newRow("names are compared exactly")
        << "https://cinecue.app/?SRT=https://a.example.org/1.srt&srt_=x&Title=T&" + srt
        << "Web https://files.example.org/film.srt thumb= title=<none>";
    QTest::newRow("other items ignored") << "https://cinecue.app/?utm_source=mail&" + srt + "&lang=fr"
                                         << "Web https://files.example.org/film.srt thumb= title=<none>";
    QTest::newRow("www host") << "http://www.cinecue.app/?" + srt
                              << "Web https://files.example.org/film.srt thumb= title=<none>";
    // The host is compared without regard to case.
    QTest::newRow("host in capitals") << "https://CineCue.App/?" + srt
                                      << "Web https://files.example.org/film.srt thumb= title=<none>";
    // A thumb that is a file URL or a relative address is dropped, leaving the thumb empty, while
    // the link itself is still accepted.
    QTest::newRow("thumb not http gives no poster")
        << "https://cinecue.app/?" + srt + "&thumb=file:///home/ana/poster.jpg&title=T"
        << "Web https://files.example.org/film.srt thumb= title=T";
    QTest::newRow("relative thumb gives no poster")
        << "https://cinecue.app/?" + srt + "&thumb=poster.jpg"
        << "Web https://files.example.org/film.srt thumb= title=<none>";

    QTest::newRow("no srt") << "https://cinecue.app/?thumb=https://img.example.org/p.jpg&title=T" << "";
    QTest::newRow("srt without value") << "https://cinecue.app/?srt&title=T" << "";
    QTest::newRow("empty srt") << "https://cinecue.app/?srt=&title=T" << "";
    QTest::newRow("no query") << "https://cinecue.app/open" << "";
    QTest::newRow("file srt") << "https://cinecue.app/?srt=file:///home/ana/.ssh/id_rsa" << "";
    QTest::newRow("data srt") << "https://cinecue.app/?srt=data:text/plain,1" << "";
    QTest::newRow("ftp srt") << "https://cinecue.app/?srt=ftp://files.example.org/film.srt" << "";
    QTest::newRow("relative srt") << "https://cinecue.app/?srt=/film.srt" << "";
    QTest::newRow("srt without host") << "https://cinecue.app/?srt=https:film.srt" << "";
    QTest::newRow("other domain") << "https://example.org/?" + srt << "";
    QTest::newRow("domain as a suffix") << "https://notcinecue.app/?" + srt << "";
    QTest::newRow("subdomain") << "https://files.cinecue.app/?" + srt << "";
    // The domain in the user part does not count: the host of this link is example.org.
    QTest::newRow("domain in the user part") << "https://cinecue.app@example.org/?" + srt << "";
    QTest::newRow("not http") << "ftp://cinecue.app/?" + srt << "";
}

void tst_IncomingLinks::webLink()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const std::optional<IncomingLink> parsed = IncomingLinks::parseWebLink(QUrl(link), domain);
    QCOMPARE(parsed ? describe(*parsed) : QString(), expected);
    // An incoming link reaches the same answer however it arrives.
    const std::optional<IncomingLink> classified = IncomingLinks::classifyLink(QUrl(link), domain);
    // A link on the domain that parseWebLink refuses must be refused by classifyLink too, rather
    // than passed on as Other. Refused links off the domain are not compared, since classifyLink
    // may still accept those as Other. Every accepted link must come out equal from both
    // functions.
    if (expected.isEmpty() && IncomingLinks::isWebDomainLink(QUrl(link), domain))
        QVERIFY(!classified);
    else if (!expected.isEmpty())
        QCOMPARE(classified, parsed);
}

// The link exactly as it arrived is kept in original, and a missing thumb leaves an empty URL.
void tst_IncomingLinks::webLinkKeepsWhatArrived()
{
    const QUrl link(QStringLiteral("https://cinecue.app/?srt=https://files.example.org/film.srt&title=Film"));
    const std::optional<IncomingLink> parsed = IncomingLinks::parseWebLink(link, domain);
    QVERIFY(parsed);
    QCOMPARE(parsed->kind, IncomingLink::Kind::Web);
    QCOMPARE(parsed->original, link);
    QVERIFY(parsed->thumb.isEmpty());
    // Another deployment's domain is not this one's.
    QVERIFY(!IncomingLinks::parseWebLink(link, QStringLiteral("example.org")));
    QVERIFY(!IncomingLinks::parseWebLink(link, QString()));
}

void tst_IncomingLinks::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    // The first argument is the program name and is never taken as a file, even when it is a path.
    QTest::newRow("nothing") << QStringList{"cinecue"} << QStringList{};
    QTest::newRow("program name is not a file") << QStringList{"/usr/bin/cinecue"} << QStringList{};
    QTest::newRow("relative path") << QStringList{"cinecue", "film.srt"}
                                   << QStringList{"File file:///home/ana/Films/film.srt"};
    // Relative paths are resolved against the working directory and cleaned: "./a/../film.srt"
    // becomes film.srt directly inside it, and "../Other/x.srt" moves up one level.
    QTest::newRow("dot and dot-dot") << QStringList{"cinecue", "./a/../film.srt", "../Other/x.srt"}
                                     << QStringList{"File file:///home/ana/Films/film.srt",
                                                    "File file:///home/ana/Other/x.srt"};
    QTest::newRow("absolute path") << QStringList{"cinecue", "/tmp/film.srt"}
                                   << QStringList{"File file:///tmp/film.srt"};
    // A leading ~ is not expanded: it is kept as a directory name under the working directory.
    QTest::newRow("tilde is not ours to expand") << QStringList{"cinecue", "~/film.srt"}
                                                 << QStringList{"File file:///home/ana/Films/~/film.srt"};
    // Characters with a meaning in URLs are percent-encoded in the file URL: é as %C3%A9, % as
    // %25, a space as %20 and # as %23.
    QTest::newRow("awkward characters")
        << QStringList{"cinecue", QString::fromUtf8("Amélie 100% #1.srt")}
        << QStringList{"File file:///home/ana/Films/Am%C3%A9lie%20100%25%20%231.srt"};
    // A colon in a plain name does not make it a scheme, so the argument is still a relative path.
    QTest::newRow("colon in a file name") << QStringList{"cinecue", "Alien:Covenant.srt"}
                                          << QStringList{"File file:///home/ana/Films/Alien:Covenant.srt"};
    // An argument that is already a file URL is kept as a URL rather than read as a path.
    QTest::newRow("file link") << QStringList{"cinecue", "file:///tmp/Am%C3%A9lie%20%231.srt"}
                               << QStringList{"File file:///tmp/Am%C3%A9lie%20%231.srt"};
    // A file URL with raw spaces and non-ASCII characters is accepted and comes out encoded.
    QTest::newRow("file link written loosely")
        << QStringList{"cinecue", QString::fromUtf8("file:///tmp/a b/é.srt")}
        << QStringList{"File file:///tmp/a%20b/%C3%A9.srt"};
    // A localhost host is dropped, and a relative file: link is resolved against the working
    // directory, as a plain path would be.
    QTest::newRow("file link of localhost") << QStringList{"cinecue", "file://localhost/tmp/film.srt"}
                                            << QStringList{"File file:///tmp/film.srt"};
    QTest::newRow("relative file link") << QStringList{"cinecue", "file:sub/film.srt"}
                                        << QStringList{"File file:///home/ana/Films/sub/film.srt"};
    // A file URL naming another host gives no link at all.
    QTest::newRow("file link of another host") << QStringList{"cinecue", "file://nas/films/film.srt"}
                                               << QStringList{};
    // --play and --listen-file each consume the argument that follows them. --play=value consumes
    // nothing more. A trailing --play with nothing after it consumes nothing.
    QTest::newRow("play and its file skipped")
        << QStringList{"cinecue", "--play", "a.srt", "b.srt"}
        << QStringList{"File file:///home/ana/Films/b.srt"};
    QTest::newRow("play= skipped") << QStringList{"cinecue", "--play=a.srt", "b.srt"}
                                   << QStringList{"File file:///home/ana/Films/b.srt"};
    QTest::newRow("listen-file and its recording skipped")
        << QStringList{"cinecue", "--play", "a.srt", "--listen-file", "a.wav", "b.srt"}
        << QStringList{"File file:///home/ana/Films/b.srt"};
    QTest::newRow("play at the end") << QStringList{"cinecue", "b.srt", "--play"}
                                     << QStringList{"File file:///home/ana/Films/b.srt"};
    // Other options, and a lone "-", are skipped.
    QTest::newRow("other options ignored") << QStringList{"cinecue", "-v", "--reverse", "-", "b.srt"}
                                           << QStringList{"File file:///home/ana/Films/b.srt"};
    // After "--", every argument is a path, even one that starts with a dash.
    QTest::newRow("after -- everything is a file")
        << QStringList{"cinecue", "--", "--play", "-x.srt"}
        << QStringList{"File file:///home/ana/Films/--play", "File file:///home/ana/Films/-x.srt"};
    QTest::newRow("empty argument") << QStringList{"cinecue", ""} << QStringList{};
    // Arguments of every kind come out in command-line order. A custom-scheme link and a web link
    // off the domain pass as Other, while a link on the domain without an srt is dropped.
    QTest::newRow("every kind, in order")
        << QStringList{"cinecue", "db-appkey://oauth/connect?oauth_token=x",
                       "https://cinecue.app/?srt=https://f.example.org/a.srt&title=A", "a.srt",
                       "https://cinecue.app/?title=no+srt", "https://example.org/b.srt"}
        << QStringList{"Other db-appkey://oauth/connect?oauth_token=x",
                       "Web https://f.example.org/a.srt thumb= title=A", "File file:///home/ana/Films/a.srt",
                       "Other https://example.org/b.srt"};
}

void tst_IncomingLinks::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(IncomingLinks::classifyArguments(arguments, workingDirectory, domain)), expected);
}

void tst_IncomingLinks::filePathsSurviveTheHandOver_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("path");
    QTest::newRow("spaces") << "My Films/The Film.srt" << "/home/ana/Films/My Films/The Film.srt";
    // "%25" and "%zz" here are literal characters of the file name, not escapes, and they must
    // come back unchanged from toLocalFile.
    QTest::newRow("percent") << "/tmp/100%25 %zz.srt" << "/tmp/100%25 %zz.srt";
    QTest::newRow("hash and question mark") << "/tmp/#1 ?.srt" << "/tmp/#1 ?.srt";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Frühstück 映画 فيلم.srt")
                               << QString::fromUtf8("/home/ana/Films/Frühstück 映画 فيلم.srt");
    QTest::newRow("plus and ampersand") << "/tmp/a+b&c=d.srt" << "/tmp/a+b&c=d.srt";
}

void tst_IncomingLinks::filePathsSurviveTheHandOver()
{
    QFETCH(QString, argument);
    QFETCH(QString, path);
    const QList<IncomingLink> links
        = IncomingLinks::classifyArguments({"cinecue", argument}, workingDirectory, domain);
    QCOMPARE(links.size(), 1);
    QCOMPARE(links[0].kind, IncomingLink::Kind::File);
    QCOMPARE(links[0].subtitle.toLocalFile(), path);
    // For a File link, original and subtitle are the same URL.
    QCOMPARE(links[0].original, links[0].subtitle);

    // A running instance receives the link as text and reads it back to the same file.
    const QString sent = links[0].original.toString(QUrl::FullyEncoded);
    const std::optional<IncomingLink> received = IncomingLinks::classifyLink(QUrl(sent), domain);
    QVERIFY(received);
    QCOMPARE(*received, links[0]);
    // So does a launch that is handed the link itself.
    QCOMPARE(IncomingLinks::classifyArguments({"cinecue", sent}, QStringLiteral("/elsewhere"), domain),
             links);
}

void tst_IncomingLinks::linksOfOtherKinds_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected"); // empty: refused
    // classifyLink has no working directory to use, so unlike classifyArguments it refuses
    // relative file links and relative paths. It accepts custom schemes and off-domain web links
    // as Other, and absolute file URLs as File.
    QTest::newRow("chooser return") << "db-appkey://oauth/connect?oauth_token=x&state=y"
                                    << "Other db-appkey://oauth/connect?oauth_token=x&state=y";
    QTest::newRow("other web site") << "https://example.org/?srt=https://f.example.org/a.srt"
                                    << "Other https://example.org/?srt=https://f.example.org/a.srt";
    QTest::newRow("local file") << "file:///tmp/a.srt" << "File file:///tmp/a.srt";
    QTest::newRow("relative file link") << "file:a.srt" << "";
    QTest::newRow("relative link") << "a.srt" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_IncomingLinks::linksOfOtherKinds()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const std::optional<IncomingLink> classified = IncomingLinks::classifyLink(QUrl(link), domain);
    QCOMPARE(classified ? describe(*classified) : QString(), expected);
    // An Other link keeps the URL exactly as given and leaves subtitle empty.
    if (classified && classified->kind == IncomingLink::Kind::Other) {
        QCOMPARE(classified->original, QUrl(link));
        QVERIFY(classified->subtitle.isEmpty());
    }
}

// parseWebLink called without a domain uses defaultWebDomain, which must not be empty.
void tst_IncomingLinks::defaultDomainIsTheBuildSetting()
{
    QVERIFY(!IncomingLinks::defaultWebDomain().isEmpty());
    const QUrl link("https://" + IncomingLinks::defaultWebDomain() + "/?srt=https://f.example.org/a.srt");
    QVERIFY(IncomingLinks::parseWebLink(link));
}

QTEST_GUILESS_MAIN(tst_IncomingLinks)
#include "tst_IncomingLinks.moc"
