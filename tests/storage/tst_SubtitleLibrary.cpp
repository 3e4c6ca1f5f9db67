// The library's own rules: each change runs after the ones asked for before it and is told with
// what it changed; reads wait for the changes; a download is stored whole or not at all; the
// library's files are finished before it goes.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "platform/JsonFile.h"
#include "platform/UserSettings.h"
#include "storage/SubtitleLibrary.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/SmallDisk.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SubtitleLibrary::Change)

namespace {
SubtitleDescription entry(const QString &id, std::optional<double> frameRate = std::nullopt)
{
    SubtitleDescription d;
    d.movieName = u"Film "_s + id;
    d.setLanguage(u"eng"_s);
    d.IDSubtitleFile = id;
    // As the list gives it back, with the frame rate a search result names (not part of the record).
    SubtitleDescription listed = SubtitleDescription::initWithDictionary(d.getDictionaryFromSubtitleDescription());
    listed.movieFPS.value = frameRate;
    return listed;
}

QList<Cue> twoCues(const QString &label)
{
    return {Cue::initWithIndex(u"1"_s, u"00:00:01,000"_s, u"00:00:02,000"_s, label + u" 1"_s),
            Cue::initWithIndex(u"2"_s, u"00:00:03,000"_s, u"00:00:04,000"_s, label + u" 2"_s)};
}

QStringList ids(const QList<SubtitleDescription> &list)
{
    QStringList result;
    for (const SubtitleDescription &d : list)
        result.append(d.IDSubtitleFile.value_or(QString()));
    return result;
}
} // namespace

class tst_SubtitleLibrary : public QObject
{
    Q_OBJECT

    ManualTimeSource m_time;
    RecordingAnalytics m_analytics;
    std::unique_ptr<UserSettings> m_settings;
    QString m_documents;

    Platform platform() { return {.time = &m_time, .analytics = &m_analytics, .settings = m_settings.get()}; }

    /** Records every change the library tells of, kind and identifiers, in order. */
    static QStringList told(const QSignalSpy &spy)
    {
        static const char *kinds[] = {"added", "removed", "recovered"};
        QStringList changes;
        for (const QList<QVariant> &arguments : spy) {
            const auto change = arguments.at(0).value<SubtitleLibrary::Change>();
            changes.append(QString::fromLatin1(kinds[change.kind]) + u' ' + ids(change.subtitles).join(u','));
        }
        return changes;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(u"Cinecue"_s);
        QCoreApplication::setApplicationName(u"Cinecue"_s);
        qRegisterMetaType<SubtitleLibrary::Change>();
        m_documents = JsonFile::documentsDirectory();
        m_settings = std::make_unique<UserSettings>(m_documents + u"/../settings.ini"_s);
    }

    void init()
    {
        QDir documents(m_documents);
        QVERIFY(documents.removeRecursively());
        QVERIFY(QDir().mkpath(m_documents));
    }

    void changesAreToldInTheOrderTheyWereAskedFor()
    {
        SubtitleLibrary library(platform());
        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        QStringList answers;
        const auto answer = [&answers](const QString &name) {
            return [&answers, name](const JsonFile::WriteOutcome &written) { answers.append(name + (written ? "" : " failed")); };
        };

        library.addDownload(twoCues(u"a"_s), entry(u"1"_s, 25.0), answer(u"1"_s));
        library.addDownload(twoCues(u"b"_s), entry(u"2"_s), answer(u"2"_s));
        library.remove(0, entry(u"1"_s));
        // Reading waits for every change asked for, though none has been told yet.
        QCOMPARE(ids(library.subtitles()), QStringList{u"2"_s});
        QVERIFY(changes.isEmpty());
        QVERIFY(!QFile::exists(library.cueFilePath(u"1"_s)));
        QCOMPARE(library.cues(u"2"_s).size(), 2);

        QTRY_COMPARE(changes.size(), 3);
        QCOMPARE(told(changes), QStringList({u"added 1"_s, u"added 2"_s, u"removed 1"_s}));
        QCOMPARE(answers, QStringList({u"1"_s, u"2"_s}));
        // The frame rate a download was timed for is kept until its subtitle goes.
        QVERIFY(library.playbackStates().read(u"1"_s).isEmpty());
    }

    void aDownloadKeepsItsFrameRateForThePlayer()
    {
        SubtitleLibrary library(platform());
        bool stored = false;
        library.addDownload(twoCues(u"a"_s), entry(u"7"_s, 23.976), [&](const JsonFile::WriteOutcome &written) {
            stored = written.written;
        });
        QTRY_VERIFY(stored);
        QCOMPARE(library.playbackStates().read(u"7"_s).frameRate, 23.976);
    }

    void aDownloadThatCannotBeListedLeavesNoCueFile()
    {
        // A disk with room for the cue file but not for the list beside it.
        SmallDisk disk(512 * 1024, m_documents);
        if (!disk.isMounted())
            QSKIP("mounting a small file system needs root");
        QList<SubtitleDescription> many;
        for (int i = 0; i < 200; ++i)
            many.append(entry(QString::number(i)));
        QVERIFY(SubtitleListStore(m_documents).writeSubtitleList(many));
        QVERIFY(disk.fill(2 * 4096));

        SubtitleLibrary library(platform());
        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        std::optional<JsonFile::WriteOutcome> outcome;
        library.addDownload(twoCues(u"a"_s), entry(u"new"_s, 25.0), [&](const JsonFile::WriteOutcome &written) {
            outcome = written;
        });
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(!*outcome);
        QVERIFY(outcome->diskFull);
        QVERIFY(!QFile::exists(library.cueFilePath(u"new"_s)));
        QCOMPARE(library.subtitles().size(), 200);
        QVERIFY(library.playbackStates().read(u"new"_s).isEmpty());
        QVERIFY(changes.isEmpty());
    }

    void recoveryListsTheCueFilesNoEntryNames()
    {
        SubtitleLibrary library(platform());
        library.addDownload(twoCues(u"a"_s), entry(u"1"_s));
        library.addDownload(twoCues(u"b"_s), entry(u"2"_s));
        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        library.waitForFiles();
        QVERIFY(QFile::remove(m_documents + u"/subtitleList.json"_s));
        QCOMPARE(ids(library.recoverableSubtitles()), QStringList({u"1"_s, u"2"_s}));

        library.recover();
        QTRY_COMPARE(told(changes), QStringList({u"added 1"_s, u"added 2"_s, u"recovered 1,2"_s}));
        QCOMPARE(ids(library.subtitles()), QStringList({u"1"_s, u"2"_s}));
        QVERIFY(library.recoverableSubtitles().isEmpty());
    }

    void theFilesAreFinishedBeforeTheLibraryGoes()
    {
        QList<SubtitleDescription> many;
        {
            SubtitleLibrary library(platform());
            for (int i = 0; i < 30; ++i)
                library.addDownload(twoCues(QString::number(i)), entry(QString::number(i)));
            library.remove(0, entry(u"0"_s));
        }
        SubtitleLibrary again(platform());
        QCOMPARE(again.subtitles().size(), 29);
        QVERIFY(!QFile::exists(again.cueFilePath(u"0"_s)));
    }

    void distinctIdentifiers_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("a new name stays") << QStringList{u"1954"_s} << u"Film.srt"_s << u"Film.srt"_s;
        QTest::newRow("taken once") << QStringList{u"Film.srt"_s} << u"Film.srt"_s << u"Film (2).srt"_s;
        QTest::newRow("the first free number")
            << QStringList{u"Film.srt"_s, u"Film (2).srt"_s, u"Film (4).srt"_s} << u"Film.srt"_s << u"Film (3).srt"_s;
        QTest::newRow("before the last .srt") << QStringList{u"a.srt.srt"_s} << u"a.srt.srt"_s << u"a.srt (2).srt"_s;
        QTest::newRow(".srt inside the name") << QStringList{u"film.srt.txt"_s} << u"film.srt.txt"_s
                                               << u"film (2).srt.txt"_s;
        QTest::newRow("no .srt: at the end") << QStringList{u"download"_s} << u"download"_s << u"download (2)"_s;
        QTest::newRow("case matters") << QStringList{u"film.srt"_s} << u"Film.srt"_s << u"Film.srt"_s;
    }

    void distinctIdentifiers()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        QTEST(SubtitleLibrary::distinctIdentifier(name, [&](const QString &candidate) { return taken.contains(candidate); }),
              "identifier");
    }
};

QTEST_GUILESS_MAIN(tst_SubtitleLibrary)
#include "tst_SubtitleLibrary.moc"
