#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/SingleInstance.h"
#include "platform/UserSettings.h"
#include "support/CinecueSearchRun.h"
#include "support/ManualTimeSource.h"
#include "support/StandInProcess.h"

using namespace Qt::StringLiterals;

/** cinecue-search against the stand-in service on loopback, each run with a home of its own. */
class tst_CinecueSearch : public QObject
{
    Q_OBJECT

    using Run = CinecueSearchRun;

    StandInProcess m_standIn;
    std::unique_ptr<QTemporaryDir> m_home;

    QString configHome() const { return m_home->filePath(u"config"_s); }
    /** The app's library in this home. */
    QString library() const { return m_home->filePath(u"data/Cinecue/Cinecue"_s); }

    Run cinecueSearch(const QStringList &arguments, const StandInProcess &standIn)
    {
        QHash<QString, QString> environment;
        environment.insert(u"XDG_CONFIG_HOME"_s, configHome());
        environment.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"data"_s));
        environment.insert(u"CINECUE_SUBTITLE_SERVICE_URL"_s, standIn.endpoint().toString());
        environment.insert(u"CINECUE_POSTER_SERVICE_BASE"_s, standIn.baseAddress() + u"/"_s);
        environment.insert(u"CINECUE_SUBTITLE_PROVIDER"_s, u"xmlrpc"_s); // the classic interface's behaviour
        return Run::run(arguments, environment);
    }
    Run cinecueSearch(const QStringList &arguments) { return cinecueSearch(arguments, m_standIn); }



private slots:
    void initTestCase() { QVERIFY(m_standIn.start()); }
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
    }

    void searchesPrintTheDescriptionsInTheAppsOrder_data();
    void searchesPrintTheDescriptionsInTheAppsOrder();
    void languagesDefaultToTheAppsStoredChoice();
    void failedSearchesSayTheAppsMessage_data();
    void failedSearchesSayTheAppsMessage();
    void usageErrors_data();
    void usageErrors();
    void downloadStoresTheCuesAndTheListEntryInDir();
    void downloadIntoTheAppsLibraryOnlyWhileNoAppHoldsIt();
    void downloadThatParsesIntoOneCueStoresNothing();
    void resultsKeepOutsideTextInJsonEscapes();
    void verboseLinesNameTheEntriesOnlyWhenAskedFor();
};

void tst_CinecueSearch::searchesPrintTheDescriptionsInTheAppsOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expectedIds");
    // By download count, largest first; the .sub file is left out.
    QTest::newRow("film") << QStringList{u"--languages"_s, u"eng,fre,rus"_s, u"lighthouse"_s}
                          << QStringList{u"1000001"_s, u"1000002"_s, u"1000005"_s};
    QTest::newRow("one language") << QStringList{u"--languages"_s, u"fre"_s, u"lighthouse"_s}
                                  << QStringList{u"1000002"_s};
    QTest::newRow("series episode") << QStringList{u"--tv"_s, u"--season"_s, u"1"_s, u"--episode"_s, u"1"_s,
                                                   u"--languages"_s, u"eng,fre"_s, u"harbour"_s}
                                    << QStringList{u"1000021"_s, u"1000022"_s};
}

void tst_CinecueSearch::searchesPrintTheDescriptionsInTheAppsOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expectedIds);
    const Run run = cinecueSearch(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(Run::identifiers(run.results()), expectedIds);
    QVERIFY(run.err.isEmpty());

    // As the library stores a description: its sixteen keys, the rewritten download address.
    const QJsonObject first = run.results().first().toObject();
    QCOMPARE(first.size(), 16);
    QVERIFY(first[u"downloadURL"_s].toString().contains(u"/download/subencoding-utf8/filead/"_s));
    QVERIFY(first[u"IMDB"_s].toString().startsWith(u"tt91000"_s));
    if (arguments.contains(u"--tv"_s)) {
        QCOMPARE(first[u"season"_s].toString(), u"1"_s);
        QCOMPARE(first[u"episode"_s].toString(), u"1"_s);
    }
    QVERIFY(!QFileInfo::exists(library() + u"/subtitleList.json"_s)); // a search stores nothing
}

void tst_CinecueSearch::languagesDefaultToTheAppsStoredChoice()
{
    UserSettings(configHome() + u"/Cinecue/Cinecue.conf"_s).setUserLanguages({u"rus"_s, u"ger"_s});
    const Run run = cinecueSearch({u"lighthouse"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(Run::identifiers(run.results()), (QStringList{u"1000005"_s, u"1000003"_s}));
}

void tst_CinecueSearch::failedSearchesSayTheAppsMessage_data()
{
    QTest::addColumn<QStringList>("standInOptions");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no results") << QStringList{}
                                << u"cinecue-search: No search results for nothing like this.\n"_s;
    QTest::newRow("bad status") << QStringList{u"--status"_s, u"401 Unauthorized"_s}
                                << u"cinecue-search: Received an error. Perhaps try again a little later.\n"_s;
}

void tst_CinecueSearch::failedSearchesSayTheAppsMessage()
{
    QFETCH(QStringList, standInOptions);
    QFETCH(QString, expected);
    StandInProcess standIn;
    QVERIFY(standIn.start(standInOptions));
    const QString title = standInOptions.isEmpty() ? u"nothing like this"_s : u"lighthouse"_s;
    const Run run = cinecueSearch({u"--languages"_s, u"eng"_s, title}, standIn);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, expected);
    QVERIFY(run.out.isEmpty());
}

void tst_CinecueSearch::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no title") << QStringList{u"--languages"_s, u"eng"_s} << u"expected one TITLE"_s;
    QTest::newRow("season without --tv") << QStringList{u"--season"_s, u"1"_s, u"harbour"_s}
                                         << u"--season and --episode go with --tv"_s;
    QTest::newRow("--tv without episode") << QStringList{u"--tv"_s, u"--season"_s, u"1"_s, u"harbour"_s}
                                          << u"--tv takes --season N and --episode N"_s;
    QTest::newRow("letters in the season") << QStringList{u"--tv"_s, u"--season"_s, u"one"_s, u"--episode"_s,
                                                          u"1"_s, u"harbour"_s}
                                           << u"--tv takes --season N and --episode N"_s;
    QTest::newRow("not a language code") << QStringList{u"--languages"_s, u"eng,English"_s, u"lighthouse"_s}
                                         << u"--languages takes three-letter codes"_s;
    QTest::newRow("--out without --download") << QStringList{u"--out"_s, u"x"_s, u"lighthouse"_s}
                                              << u"--out goes with --download"_s;
    QTest::newRow("download 0") << QStringList{u"--download"_s, u"0"_s, u"lighthouse"_s}
                                << u"--download takes a result number from 1"_s;
    // Known only once the results are in: printed, then refused.
    QTest::newRow("download past the last result")
        << QStringList{u"--languages"_s, u"eng,fre"_s, u"--download"_s, u"3"_s, u"--out"_s, u"x"_s, u"lighthouse"_s}
        << u"--download takes a result number from 1 to 2"_s;
}

void tst_CinecueSearch::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = cinecueSearch(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(u"cinecue-search: "_s + message), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
}

void tst_CinecueSearch::downloadStoresTheCuesAndTheListEntryInDir()
{
    const QString dir = m_home->filePath(u"out"_s);
    // The second result: French, stored by the service in windows-1252 and asked for in UTF-8.
    const Run run = cinecueSearch({u"--languages"_s, u"eng,fre"_s, u"--download"_s, u"2"_s, u"--out"_s, dir,
                                   u"lighthouse"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(Run::identifiers(run.results()), (QStringList{u"1000001"_s, u"1000002"_s}));

    const QJsonArray cues = Run::readArray(dir + u"/sub1000002.json"_s);
    QCOMPARE(cues.size(), 6);
    QCOMPARE(cues.first()[u"text"_s].toString(), u"L'horloge s'est encore arrêtée."_s);
    const QJsonArray list = Run::readArray(dir + u"/subtitleList.json"_s);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()[u"IDSubtitleFile"_s].toString(), u"1000002"_s);
    QCOMPARE(list.first()[u"language"_s].toString(), u"fre"_s);
    // The poster address, as the preview would have kept it.
    QVERIFY2(list.first()[u"thumbURL"_s].toString().startsWith(m_standIn.baseAddress()),
             qPrintable(list.first()[u"thumbURL"_s].toString()));
    QVERIFY(!QFileInfo::exists(library())); // the app's library is left alone

    // A second download appends.
    QCOMPARE(cinecueSearch({u"--languages"_s, u"eng"_s, u"--download"_s, u"1"_s, u"--out"_s, dir, u"harbour"_s})
                 .exitCode,
             0);
    QCOMPARE(Run::identifiers(Run::readArray(dir + u"/subtitleList.json"_s)), (QStringList{u"1000002"_s, u"1000021"_s}));
}

void tst_CinecueSearch::downloadIntoTheAppsLibraryOnlyWhileNoAppHoldsIt()
{
    const QStringList arguments{u"--languages"_s, u"eng"_s, u"--download"_s, u"1"_s, u"lighthouse"_s};
    {
        ManualTimeSource time;
        SingleInstance runningApp(library(), time);
        QVERIFY(runningApp.lockLibraryForWriting());
        const Run refused = cinecueSearch(arguments);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.startsWith(u"cinecue-search: Cinecue is running and holds the library"_s),
                 qPrintable(refused.err));
        QCOMPARE(refused.err.count(u'\n'), 1);
        QVERIFY(!QFileInfo::exists(library() + u"/subtitleList.json"_s));
    }

    const Run stored = cinecueSearch(arguments);
    QVERIFY2(stored.exitCode == 0, qPrintable(stored.err));
    QCOMPARE(Run::identifiers(Run::readArray(library() + u"/subtitleList.json"_s)), QStringList{u"1000001"_s});
    QCOMPARE(Run::readArray(library() + u"/sub1000001.json"_s).size(), 6);
    QVERIFY(QFileInfo::exists(SingleInstance::lockFileName(library())) == false); // given back at exit
}

void tst_CinecueSearch::downloadThatParsesIntoOneCueStoresNothing()
{
    const QString dir = m_home->filePath(u"out"_s);
    const Run run = cinecueSearch({u"--languages"_s, u"eng"_s, u"--download"_s, u"1"_s, u"--out"_s, dir,
                                   u"A Single Line"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"cinecue-search: fewer than 2 cues (found 1): not a usable SubRip file\n"_s);
    QCOMPARE(Run::identifiers(run.results()), QStringList{u"1000041"_s}); // the results were printed
    QVERIFY(!QFileInfo::exists(dir + u"/subtitleList.json"_s));
    QVERIFY(!QFileInfo::exists(dir + u"/sub1000041.json"_s));
}

void tst_CinecueSearch::resultsKeepOutsideTextInJsonEscapes()
{
    // A service whose film name holds a C1 CSI, a right-to-left override and mark, and an isolate.
    const QString title = QString::fromUtf8("Mirror \xc2\x9b" "31m\xe2\x80\xae" "evil\xe2\x80\x8f\xe2\x81\xa6");
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkpath(u"subtitles"_s));
    const QJsonObject film{
        {u"title"_s, title}, {u"year"_s, u"2020"_s}, {u"imdb"_s, u"9100099"_s}, {u"kind"_s, u"movie"_s},
        {u"subtitles"_s, QJsonArray{QJsonObject{{u"id"_s, u"1000099"_s}, {u"file"_s, u"mirror.srt"_s},
                                                {u"language"_s, u"eng"_s}, {u"encoding"_s, u"UTF-8"_s},
                                                {u"format"_s, u"srt"_s}, {u"downloads"_s, u"1"_s}}}}};
    QFile catalogue(data.filePath(u"catalogue.json"_s));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    catalogue.write(QJsonDocument(QJsonObject{{u"films"_s, QJsonArray{film}}}).toJson());
    catalogue.close();
    StandInProcess standIn;
    QVERIFY(standIn.start({u"--data"_s, data.path()}));

    const Run run = cinecueSearch({u"--languages"_s, u"eng"_s, u"mirror"_s}, standIn);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(R"("movieName": "Mirror \u009b31m\u202eevil\u200f\u2066")"), run.out.constData());
    for (const QChar c : QString::fromUtf8(run.out))
        QVERIFY2(c == u'\n' || (c >= u' ' && !(c >= u'\x7f' && c <= u'\x9f') && c != QChar(0x202E) && c != QChar(0x200F)
                                && c != QChar(0x2066)),
                 qPrintable(QString::number(c.unicode(), 16)));
    QCOMPARE(run.results().first().toObject()[u"movieName"_s].toString(), title);
}

void tst_CinecueSearch::verboseLinesNameTheEntriesOnlyWhenAskedFor()
{
    // A download reads the list it appends to: its entries are contents, the count is not.
    const QString dir = m_home->filePath(u"out"_s);
    const QStringList download{u"--languages"_s, u"eng"_s, u"--download"_s, u"1"_s, u"--out"_s, dir, u"lighthouse"_s};
    const Run quiet = cinecueSearch(download);
    QVERIFY2(quiet.exitCode == 0, qPrintable(quiet.err));
    QCOMPARE(quiet.err, QString());

    const Run verbose = cinecueSearch(QStringList{u"--verbose"_s} + download);
    QVERIFY2(verbose.exitCode == 0, qPrintable(verbose.err));
    QVERIFY2(verbose.err.contains(u"\nItems: 1\n"_s), qPrintable(verbose.err));
    QVERIFY2(verbose.err.contains(u"\nItem: {\"IDSubtitleFile\":\"1000001\""_s), qPrintable(verbose.err));
}

QTEST_GUILESS_MAIN(tst_CinecueSearch)
#include "tst_CinecueSearch.moc"
