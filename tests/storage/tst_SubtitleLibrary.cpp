// The library's own rules: each change runs after the ones asked for before it and is told with
// what it changed; reads wait for the changes; a download is stored whole or not at all; the
// library's files are finished before it goes; imports read files and links within the app's
// limits, in the chosen import encoding. (The library screen's tests cover the imports' order,
// names and failures as a person meets them.)
#include <QDir>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <QTcpServer>

#include "model/AllEncodings.h"
#include "model/SubtitleDecoding.h"
#include "platform/JsonFile.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/UserSettings.h"
#include "storage/SubtitleLibrary.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/SmallDisk.h"

using namespace Qt::StringLiterals;

// Change is carried by the changed signal and stored in a QVariant by QSignalSpy, so it needs a
// metatype.
Q_DECLARE_METATYPE(SubtitleLibrary::Change)

namespace {
// The movie name is "Film " plus the identifier, and the frame rate stays empty unless given; a
// download with a frame rate passes it on to the stored playback state.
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

// Two timed cues whose texts are the label followed by 1 and 2, so a test can tell whose download
// a cue file holds.
QList<Cue> twoCues(const QString &label)
{
    return {Cue::initWithIndex(u"1"_s, u"00:00:01,000"_s, u"00:00:02,000"_s, label + u" 1"_s),
            Cue::initWithIndex(u"2"_s, u"00:00:03,000"_s, u"00:00:04,000"_s, label + u" 2"_s)};
}

// Three SubRip cues with CRLF line ends; an import reads them as 3 cues, and several rows change
// the text of the first or second cue.
const QByteArray threeBlocks = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n"
                               "Two\r\n\r\n3\r\n00:00:05,000 --> 00:00:06,000\r\nThree\r\n";

/** What one import came to: the failures told, the subtitles added, the analytics events. */
struct Imported
{
    // Messages from the failed signal, in the order they came.
    QStringList failures;
    // Subtitles of every change told during the import, whatever its kind.
    QList<SubtitleDescription> added;
    // Names of the analytics calls made during this import only.
    QStringList events;
};

// Identifiers in list order, with an empty string where a description has none.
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
    // Keeps every analytics call in order; importOne reads the new ones by position.
    RecordingAnalytics m_analytics;
    // Made in initTestCase once test mode is on; the file sits one level above the documents
    // folder, so init's wipe leaves it.
    std::unique_ptr<UserSettings> m_settings;
    QNetworkAccessManager m_network;
    QString m_documents;

    // Every library in a test gets this fixture's clock, analytics, settings and network manager,
    // so a second library in the same test shares the clock and settings with the first.
    Platform platform()
    {
        return {.time = &m_time, .analytics = &m_analytics, .settings = m_settings.get(), .network = &m_network};
    }

    /** Imports `address` as "Film.srt" and waits until the library has listed it or told why not. */
    Imported importOne(SubtitleLibrary &library, const QString &address)
    {
        Imported imported;
        // Calls from earlier imports on the same fixture are skipped by starting from this count.
        const qsizetype eventsBefore = m_analytics.calls.size();
        // Both lambdas capture imported by reference, so both connections are cut before it is
        // returned.
        const QMetaObject::Connection failed = connect(&library, &SubtitleLibrary::failed, this,
                                                       [&](const QString &message) { imported.failures << message; });
        const QMetaObject::Connection changed = connect(&library, &SubtitleLibrary::changed, this,
                                                        [&](const SubtitleLibrary::Change &change) { imported.added << change.subtitles; });
        SubtitleDescription description = entry(u"Film.srt"_s);
        // The movie name is what failure messages quote, as “Film.srt”, and entry made the
        // identifier Film.srt too.
        description.movieName = u"Film.srt"_s;
        library.importSubtitles(address, description);
        // qWaitFor runs the event loop until importing() is false or 60 seconds pass; it does not
        // fail by itself on timeout, the caller's checks do.
        QTest::qWaitFor([&] { return !library.importing(); }, 60000);
        disconnect(failed);
        disconnect(changed);
        for (qsizetype i = eventsBefore; i < m_analytics.calls.size(); ++i)
            imported.events << m_analytics.calls.at(i).name;
        return imported;
    }

    /** Records every change the library tells of, kind and identifiers, in order. */
    static QStringList told(const QSignalSpy &spy)
    {
        // Change's kind values index this array, so its order must follow theirs.
        static const char *kinds[] = {"added", "removed", "recovered", "updated"};
        QStringList changes;
        for (const QList<QVariant> &arguments : spy) {
            const auto change = arguments.at(0).value<SubtitleLibrary::Change>();
            // Each change becomes a kind and comma-joined identifiers, for example "recovered 1,2"
            // for one change carrying two subtitles.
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
        // QSignalSpy copies the arguments of changed, which needs the type registered at run time
        // as well.
        qRegisterMetaType<SubtitleLibrary::Change>();
        // The library's own documents folder, inside the test-mode locations.
        m_documents = JsonFile::documentsDirectory();
        m_settings = std::make_unique<UserSettings>(m_documents + u"/../settings.ini"_s);
    }

    void init()
    {
        // Every test starts with an empty folder that exists; if removeRecursively fails, the test
        // stops here.
        QDir documents(m_documents);
        QVERIFY(documents.removeRecursively());
        QVERIFY(QDir().mkpath(m_documents));
    }

    void changesAreToldInTheOrderTheyWereAskedFor()
    {
        SubtitleLibrary library(platform());
        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        QStringList answers;
        // answer(name) makes a write callback that records the name, with " failed" added when the
        // outcome is false, so the order of completions can be compared.
        const auto answer = [&answers](const QString &name) {
            return [&answers, name](const JsonFile::WriteOutcome &written) { answers.append(name + (written ? "" : " failed")); };
        };

        library.addDownload(twoCues(u"a"_s), entry(u"1"_s, 25.0), answer(u"1"_s));
        library.addDownload(twoCues(u"b"_s), entry(u"2"_s), answer(u"2"_s));
        // The removal of 1 is asked for after both downloads, so it must run after them.
        library.remove(0, entry(u"1"_s));
        // Reading waits for every change asked for, though none has been told yet.
        QCOMPARE(ids(library.subtitles()), QStringList{u"2"_s});
        // No change has been told yet, although the list, the file check and the cues already
        // reflect all three requests.
        QVERIFY(changes.isEmpty());
        // The cue file of 1 is already gone when this check runs.
        QVERIFY(!QFile::exists(library.cueFilePath(u"1"_s)));
        QCOMPARE(library.cues(u"2"_s).size(), 2);

        // The three changes arrive later in the order they were asked for; only the two downloads
        // took a callback, so answers holds two names.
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
            // written is the outcome's success flag; QTRY_VERIFY waits on it while events run.
            stored = written.written;
        });
        QTRY_VERIFY(stored);
        // The 23.976 given with the download is what the stored playback state holds for 7.
        QCOMPARE(library.playbackStates().read(u"7"_s).frameRate, 23.976);
    }

    void aSubtitleDownloadedAgainKeepsItsOneEntry()
    {
        SubtitleLibrary library(platform());
        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        library.addDownload(twoCues(u"first"_s), entry(u"1"_s));
        library.addDownload(twoCues(u"b"_s), entry(u"2"_s));
        // The second download of 1 brings a frame rate and a thumbnail that the first lacked.
        SubtitleDescription again = entry(u"1"_s, 25.0);
        again.thumbURL = u"http://img.test/1.jpg"_s; // known by now
        library.addDownload(twoCues(u"again"_s), again);

        // In its place, brought up to date, with the cues of the latest download.
        const QList<SubtitleDescription> stored = library.subtitles();
        // Still two entries, with 1 first as before rather than moved to the end.
        QCOMPARE(ids(stored), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(stored.first().thumbURL, u"http://img.test/1.jpg"_s);
        QCOMPARE(library.cues(u"1"_s).first().text, u"again 1"_s);
        QTRY_COMPARE(changes.size(), 3);
        // The repeat is told as updated, not as a second added.
        QCOMPARE(told(changes), (QStringList{u"added 1"_s, u"added 2"_s, u"updated 1"_s}));
    }

    void aDownloadThatCannotBeListedLeavesNoCueFile()
    {
        // A disk with room for the cue file but not for the list beside it.
        SmallDisk disk(512 * 1024, m_documents);
        if (!disk.isMounted())
            QSKIP("mounting a small file system needs root");
        // Two hundred entries make a list file large enough that rewriting it with one more entry
        // runs out of room on the small disk.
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
        // The outcome is false and marks a full disk. The cue file is removed again, no playback
        // state is kept, the list still has 200 entries and no change is told.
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
        // The spy is made after both downloads, yet it is expected to see their added changes, so
        // those are told later, from the event loop.
        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        // Every queued file write is finished before the list file is deleted from under the
        // library.
        library.waitForFiles();
        QVERIFY(QFile::remove(m_documents + u"/subtitleList.json"_s));
        // With the list gone, the cue files on disk name what can be recovered, here 1 and then 2.
        QCOMPARE(ids(library.recoverableSubtitles()), QStringList({u"1"_s, u"2"_s}));

        // Recovering is told as one recovered change that carries both subtitles, after which
        // nothing is left to recover.
        library.recover();
        QTRY_COMPARE(told(changes), QStringList({u"added 1"_s, u"added 2"_s, u"recovered 1,2"_s}));
        QCOMPARE(ids(library.subtitles()), QStringList({u"1"_s, u"2"_s}));
        QVERIFY(library.recoverableSubtitles().isEmpty());
    }

    void theFilesAreFinishedBeforeTheLibraryGoes()
    {
        QList<SubtitleDescription> many;
        {
            // This library is destroyed right after 30 downloads and one removal are queued; a
            // second library then finds 29 subtitles and no cue file for 0, so all of them were
            // finished on disk.
            SubtitleLibrary library(platform());
            for (int i = 0; i < 30; ++i)
                library.addDownload(twoCues(QString::number(i)), entry(QString::number(i)));
            library.remove(0, entry(u"0"_s));
        }
        SubtitleLibrary again(platform());
        QCOMPARE(again.subtitles().size(), 29);
        QVERIFY(!QFile::exists(again.cueFilePath(u"0"_s)));
    }

    // --- Importing -------------------------------------------------------------------------

    void importsFilesAndLinks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asLink"); // "file://..." or the bare path, as a launch hands it over
        QTest::addColumn<QString>("firstCue"); // empty: refused
        QTest::addColumn<QString>("told");     // the refusal's cause, or how the row tells the import
        // WebVTT with two cues, to show that a second format is read too.
        const QByteArray webVtt = "WEBVTT\n\n00:01.000 --> 00:02.000\nOne\n\n00:03.000 --> 00:04.000\nTwo\n";
        QTest::newRow("file link") << threeBlocks << true << u"One"_s << u"SubRip · UTF-8 · 3 cues"_s;
        QTest::newRow("bare path") << threeBlocks << false << u"One"_s << u"SubRip · UTF-8 · 3 cues"_s;
        QTest::newRow("another format") << webVtt << true << u"One"_s << u"WebVTT · UTF-8 · 2 cues"_s;
        // A single-byte é makes the file invalid UTF-8. The cue must still read as Café, and only
        // the start of the detail is checked, so the encoding picked is left open.
        QTest::newRow("Latin-1") << QByteArray(threeBlocks).replace("One", "Caf\xe9") << true << u"Café"_s << u"SubRip · "_s;
        QTest::newRow("UTF-8 beyond ASCII") << QByteArray(threeBlocks).replace("One", "Caf\xc3\xa9") << true << u"Café"_s
                                            << u"SubRip · UTF-8 · 3 cues"_s;
        QTest::newRow("one cue") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nOnly\n") << true << QString()
                                 << u"“Film.srt” holds a single subtitle, and the player needs at least two."_s;
        QTest::newRow("no subtitle file") << QByteArray("Dear Sir,\nplease find the film attached.\n") << true << QString()
                                          << u"“Film.srt” is not a subtitle file in a format Cinecue reads"_s;
        QTest::newRow("missing file") << QByteArray() << true << QString() << u"There is no file at "_s;
    }
    void importsFilesAndLinks()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asLink);
        QFETCH(QString, firstCue);
        QFETCH(QString, told);
        QTemporaryDir dir;
        // The name on disk differs from the description's Film.srt, so the identifier and the
        // quoted name come from the description.
        const QString path = dir.filePath(u"Film name.srt"_s);
        // With empty content nothing is written, which is how the missing-file row finds no file
        // at the path.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        SubtitleLibrary library(platform());
        const Imported imported = importOne(library, asLink ? QUrl::fromLocalFile(path).toString() : path);
        if (firstCue.isEmpty()) {
            // A refusal is told once, adds nothing, records UploadConvertFailure, and leaves no
            // file in the documents folder.
            QCOMPARE(imported.failures.size(), 1);
            QVERIFY2(imported.failures[0].contains(told), qPrintable(imported.failures[0]));
            QVERIFY(library.subtitles().isEmpty());
            QCOMPARE(imported.events, QStringList{u"UploadConvertFailure"_s});
            QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList()); // nothing kept
        } else {
            QCOMPARE(imported.failures, QStringList());
            QCOMPARE(ids(imported.added), QStringList{u"Film.srt"_s});
            QCOMPARE(library.cues(u"Film.srt"_s).value(0).text, firstCue);
            QCOMPARE(imported.events, QStringList{u"UploadSuccess"_s});
            // Listed with how it was read, and kept as it came, to be read again.
            const SubtitleDescription listed = library.subtitles().value(0);
            // The detail starts with format, encoding and cue count, such as "SubRip · UTF-8 · 3
            // cues".
            QVERIFY2(listed.getDetail().startsWith(told), qPrintable(listed.getDetail()));
            QVERIFY(library.hasOriginal(listed));
            // The imported bytes are kept beside the cue file under the same name with .orig in
            // place of .json, and must match byte for byte.
            QFile original(library.cueFilePath(u"Film.srt"_s).replace(u".json"_s, u".orig"_s));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QCOMPARE(original.readAll(), content);
        }
    }

    void aFailedFetchSaysWhy_data()
    {
        QTest::addColumn<int>("status"); // 0: nobody answers
        QTest::addColumn<QString>("told");
        QTest::newRow("not found") << 404 << u"“Film.srt” could not be downloaded: the server answered with the error 404."_s;
        QTest::newRow("server error") << 503 << u"the server answered with the error 503"_s;
        QTest::newRow("nobody answers") << 0 << u"“Film.srt” could not be downloaded: the server could not be reached"_s;
    }
    void aFailedFetchSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, told);
        QUrl address;
        std::unique_ptr<LoopbackHttpServer> server;
        // A non-zero status gets a local server that answers every request with that status and a
        // short HTML body.
        if (status) {
            server = std::make_unique<LoopbackHttpServer>([status](const LoopbackHttpServer::Request &) {
                LoopbackHttpServer::Answer answer;
                answer.status = status;
                answer.body = "<html>no</html>";
                return answer;
            });
            address = server->url(u"/film.srt"_s);
        } else {
            // A port that was just free: nothing listens there.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            // closed is destroyed at the end of this block, which frees the port, so the fetch
            // finds nothing to connect to.
            address = QUrl(u"http://127.0.0.1:%1/film.srt"_s.arg(closed.serverPort()));
        }
        SubtitleLibrary library(platform());
        QSignalSpy failures(&library, &SubtitleLibrary::failed);
        const Imported imported = importOne(library, address.toString());
        QCOMPARE(imported.failures.size(), 1);
        QVERIFY2(imported.failures[0].contains(told), qPrintable(imported.failures[0]));
        // failed carries a second argument, which is "Import problem" for these failures.
        QCOMPARE(failures.at(0).at(1).toString(), u"Import problem"_s);
    }

    void aSubtitleIsReadAgainInTheEncodingChosen()
    {
        // Russian in Windows-1251, which reads cleanly as Windows-1252 too: the person can tell.
        const QByteArray russian = QByteArray(threeBlocks).replace("One", "\xc3\xe4\xe5 \xf2\xfb?");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Film.srt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(russian);
        file.close();
        SubtitleLibrary library(platform());
        QCOMPARE(importOne(library, path).failures, QStringList());
        const SubtitleDescription imported = library.subtitles().value(0);

        // readings lists the encodings the kept original could be read in; kept() is true because
        // the import stored the original.
        const SubtitleLibrary::Readings readings = library.readings(imported);
        QVERIFY(readings.kept());
        QVERIFY(!readings.candidates.isEmpty());
        // Windows-1252's position in AllEncodings is found by probing for the encoding that gives
        // € for byte 0x80 and Ã for byte 0xC3.
        const int windows1252 = [] {
            for (int position = 0; position < AllEncodings::kCount; ++position) {
                if (SubtitleDecoding::decodeAs("\x80", position) == u"€"_s
                    && SubtitleDecoding::decodeAs("\xc3", position) == u"Ã"_s)
                    return position;
            }
            return -1;
        }();
        QVERIFY(windows1252 >= 0);

        QSignalSpy changes(&library, &SubtitleLibrary::changed);
        // readAs reads the kept original again in that encoding and tells one Updated change.
        library.readAs(imported, windows1252);
        QTRY_COMPARE(changes.size(), 1);
        const auto change = changes.at(0).at(0).value<SubtitleLibrary::Change>();
        QCOMPARE(change.kind, SubtitleLibrary::Change::Updated);
        QCOMPARE(library.cues(u"Film.srt"_s).value(0).text, u"Ãäå òû?"_s);
        const SubtitleDescription reread = library.subtitles().value(0);
        // The entry now records its encoding position, and the listed entry equals the one the
        // change carried.
        QCOMPARE(reread.imported->encodingPosition, windows1252);
        QCOMPARE(reread, change.subtitles.value(0));
        // Its readings now name the encoding it is read in.
        const SubtitleLibrary::Readings again = library.readings(reread);
        QVERIFY(std::any_of(again.candidates.cbegin(), again.candidates.cend(),
                            [&](const SubtitleDecoding::Candidate &c) { return c.position == windows1252; }));

        // Deleting it takes its original too.
        library.remove(0, reread);
        // The removal is finished on disk before the folder is listed; only the list file is left
        // with the sub prefix, so both the .json and the .orig are gone.
        library.waitForFiles();
        QCOMPARE(QDir(m_documents).entryList({u"sub*"_s}, QDir::Files), QStringList{u"subtitleList.json"_s});
    }

    void subtitlesStoredBeforeOriginalsWereKeptCannotBeReadAgain()
    {
        SubtitleLibrary library(platform());
        // A download keeps no original, so this subtitle cannot be read in another encoding.
        library.addDownload(twoCues(u"Old"_s), entry(u"1954"_s));
        const SubtitleDescription stored = library.subtitles().value(0);
        QVERIFY(!library.hasOriginal(stored));
        QVERIFY(!library.readings(stored).kept());
        QSignalSpy failures(&library, &SubtitleLibrary::failed);
        // Asking for any encoding fails with a "was not kept" message and leaves the cues as they
        // were.
        library.readAs(stored, 0);
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(failures.at(0).at(0).toString().contains(u"was not kept"_s));
        QCOMPARE(library.cues(u"1954"_s).value(0).text, u"Old 1"_s); // unchanged
    }

    void importsAreLimitedInSize_data()
    {
        using Framing = LoopbackHttpServer::Framing;
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("refusedBeforeTheEnd"); // the app hangs up while the server still sends
        // Sizes are measured from the app's download limit: just over is 64 KiB past it, far over
        // is twice it.
        const qint64 limit = NetworkLimits::maximumDownloadSize;
        const qint64 justOver = limit + 64 * 1024;
        // A declared length over the limit is refused before the body ends even when only just
        // over. Without a declared length, a hang-up is expected only when far over, since a body
        // just over may be sent in full before the app stops.
        QTest::newRow("declared length, just over") << Framing::ContentLength << justOver << false << true;
        QTest::newRow("declared length, far over") << Framing::ContentLength << 2 * limit << false << true;
        QTest::newRow("chunked, just over") << Framing::Chunked << justOver << false << false;
        QTest::newRow("chunked, far over") << Framing::Chunked << 2 * limit << false << true;
        QTest::newRow("ends when closed, just over") << Framing::ConnectionClose << justOver << false << false;
        QTest::newRow("ends when closed, far over") << Framing::ConnectionClose << 2 * limit << false << true;
        // One MiB, well inside the limit, is stored with either framing.
        QTest::newRow("within the limit, chunked") << Framing::Chunked << qint64(1024 * 1024) << true << false;
        QTest::newRow("within the limit, ends when closed") << Framing::ConnectionClose << qint64(1024 * 1024) << true << false;
    }
    void importsAreLimitedInSize()
    {
        QFETCH(LoopbackHttpServer::Framing, framing);
        QFETCH(qint64, size);
        QFETCH(bool, stored);
        QFETCH(bool, refusedBeforeTheEnd);
        // A well-formed file of any length: one cue repeated.
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer;
            answer.body = "1\r\n00:00:01,000 --> 00:00:02,000\r\nAgain and again\r\n\r\n";
            answer.framing = framing;
            answer.streamedSize = size;
            return answer;
        });
        SubtitleLibrary library(platform());
        const Imported imported = importOne(library, server.url(u"/big.srt"_s).toString());
        // Inside the limit the import adds one subtitle and tells no failure; over it, one failure
        // names the 32 MB limit and nothing is added.
        QCOMPARE(imported.added.size(), stored ? 1 : 0);
        QCOMPARE(imported.failures.size(), stored ? 0 : 1);
        if (!stored)
            QVERIFY2(imported.failures[0].contains(u"is too large for a subtitle file: Cinecue imports files of up to 32 MB"_s),
                     qPrintable(imported.failures[0]));
        QCOMPARE(imported.events, QStringList{stored ? u"UploadSuccess"_s : u"UploadConvertFailure"_s});
        // An early refusal shows as one abandoned stream, with fewer body bytes written than the
        // full size.
        if (refusedBeforeTheEnd) {
            QTRY_COMPARE(server.abandonedStreams(), 1);
            QVERIFY2(server.bodyBytesWritten() < size, qPrintable(QString::number(server.bodyBytesWritten())));
        }
    }

    void stalledAndDrippingImportsTimeOut_data()
    {
        QTest::addColumn<int>("dripIntervalMs"); // 0: the body never comes
        QTest::newRow("stalled") << 0;
        QTest::newRow("dripping") << 20;
    }
    void stalledAndDrippingImportsTimeOut()
    {
        QFETCH(int, dripIntervalMs);
        // The server never finishes the body: with interval 0 none of it comes, with 20 it
        // trickles at that interval in milliseconds.
        LoopbackHttpServer server(LoopbackHttpServer::neverEnding(threeBlocks, dripIntervalMs));
        SubtitleLibrary library(platform());
        QStringList failures;
        connect(&library, &SubtitleLibrary::failed, this, [&](const QString &message) { failures << message; });
        library.importSubtitles(server.url(u"/film.srt"_s).toString(), entry(u"film.srt"_s));
        // Waits in real time until the request has arrived and, when trickling, a few body bytes
        // have gone out, so the deadline applies to a transfer already under way.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() == 1 && (dripIntervalMs == 0 || server.bodyBytesWritten() > 5),
                                 10000);
        // The app's limit of every transfer, a deadline from the request on.
        m_time.runFor(NetworkLimits::transferTimeLimit - std::chrono::milliseconds(1));
        // runFor moved only the manual clock, to one millisecond short of the limit; this real
        // wait lets pending events run, and still no failure may come.
        QTest::qWait(dripIntervalMs * 2);
        QVERIFY(failures.isEmpty()); // not before its time
        // The last millisecond reaches the limit: one failure quoting the description's name, the
        // connection dropped by the app, the import over, and nothing listed.
        m_time.runFor(std::chrono::milliseconds(1));
        QTRY_COMPARE(failures, QStringList{u"“Film film.srt” did not arrive within 30 seconds. Try again in a few minutes."_s});
        QTRY_COMPARE(server.abandonedStreams(), 1); // the app hung up
        QTRY_VERIFY(!library.importing());
        QVERIFY(library.subtitles().isEmpty());
    }

    void importLogLinesEscapeTheFile()
    {
        Logging::setVerbose(true); // the file's text shows only in verbose log lines
        // The guard turns verbose logging off even when a failed check leaves the test early.
        const auto quiet = qScopeGuard([] { Logging::setVerbose(false); });
        QTemporaryDir dir;
        // The file name carries an escape sequence, and the second cue's text gets control
        // characters and the character U+202E in front of it.
        const QString path = dir.filePath(QString::fromUtf8("film\x1b[2J.srt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(threeBlocks).replace("Two", "\x1b]0;owned\x07\xe2\x80\xae" "Two"));
        file.close();
        SubtitleLibrary library(platform());
        LogCapture log;
        const Imported imported = importOne(library, path);
        QCOMPARE(imported.added.size(), 1);
        // The cue text is stored unchanged; only the log lines escape it.
        QCOMPARE(library.cues(u"Film.srt"_s).value(1).text, QString::fromUtf8("\x1b]0;owned\x07\xe2\x80\xaeTwo")); // kept
        const QString all = log.lines.join(u'\n');
        const QByteArray shown = all.toUtf8().toPercentEncoding(" =:/\\\n"); // for failure messages
        QVERIFY2(all.contains(u"Downloading "_s + dir.path() + u"/film\\x1B[2J.srt"_s), shown.constData());
        QVERIFY2(all.contains(u"Response: "_s) && all.contains(u"\\x1B]0;owned\\x07\\u{202E}Two"_s), shown.constData());
        // No captured line may hold any character below space, nor U+202E.
        for (const QString &line : log.lines) {
            for (const QChar c : line)
                QVERIFY2(c >= u' ' && c != QChar(0x202E), shown.constData());
        }
        Logging::setVerbose(false);
        log.lines.clear();
        importOne(library, path);
        // Without verbose logging, the response appears only as its size, which is the file's byte
        // count.
        QCOMPARE(log.lines.filter(u"Response: "_s), QStringList{u"Response: %1 bytes"_s.arg(QFileInfo(path).size())});
    }

    void distinctIdentifiers_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        // A free name is kept; otherwise " (n)" with the lowest free n from 2 goes before the last
        // subtitle extension, so Film.srt with Film (2).srt and Film (4).srt taken gives Film
        // (3).srt.
        QTest::newRow("a new name stays") << QStringList{u"1954"_s} << u"Film.srt"_s << u"Film.srt"_s;
        QTest::newRow("taken once") << QStringList{u"Film.srt"_s} << u"Film.srt"_s << u"Film (2).srt"_s;
        QTest::newRow("the first free number")
            << QStringList{u"Film.srt"_s, u"Film (2).srt"_s, u"Film (4).srt"_s} << u"Film.srt"_s << u"Film (3).srt"_s;
        QTest::newRow("before the last .srt") << QStringList{u"a.srt.srt"_s} << u"a.srt.srt"_s << u"a.srt (2).srt"_s;
        QTest::newRow("before the last subtitle extension") << QStringList{u"film.srt.txt"_s} << u"film.srt.txt"_s
                                                             << u"film.srt (2).txt"_s;
        // In film.srt.pdf the last extension, .pdf, is not a subtitle one, so the number goes
        // before .srt instead.
        QTest::newRow("a subtitle extension inside the name") << QStringList{u"film.srt.pdf"_s} << u"film.srt.pdf"_s
                                                               << u"film (2).srt.pdf"_s;
        QTest::newRow("no .srt: at the end") << QStringList{u"download"_s} << u"download"_s << u"download (2)"_s;
        // Whether a name is taken is decided by the callback, here QStringList::contains, which is
        // case-sensitive, so film.srt does not block Film.srt.
        QTest::newRow("case matters") << QStringList{u"film.srt"_s} << u"Film.srt"_s << u"Film.srt"_s;
        QTest::newRow("any subtitle format") << QStringList{u"Film.vtt"_s} << u"Film.vtt"_s << u"Film (2).vtt"_s;
        // The extension is recognised in capitals too, and its case is kept.
        QTest::newRow("in capitals") << QStringList{u"FILM.SRT"_s} << u"FILM.SRT"_s << u"FILM (2).SRT"_s;
        // .subtitles is not a subtitle extension, so the number goes at the end.
        QTest::newRow("not an extension") << QStringList{u"Film.subtitles"_s} << u"Film.subtitles"_s
                                          << u"Film.subtitles (2)"_s;
    }

    void distinctIdentifiers()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        // QTEST compares the result with the row's identifier column; the lambda tells whether a
        // candidate is already taken.
        QTEST(SubtitleLibrary::distinctIdentifier(name, [&](const QString &candidate) { return taken.contains(candidate); }),
              "identifier");
    }
};

QTEST_GUILESS_MAIN(tst_SubtitleLibrary)
#include "tst_SubtitleLibrary.moc"
