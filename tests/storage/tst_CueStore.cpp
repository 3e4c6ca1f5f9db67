/*
 * Tests CueStore, which keeps each subtitle's cues as a pretty-printed JSON array in a file named
 * from the subtitle's identifier inside the app-data folder. Every test function starts from a
 * removed folder, writes through writeSubtitles, and then checks three things: the file on disk,
 * the cues that readSubtitles gives back, and the log lines that LogCapture collects. The mapping
 * from identifier to file name is checked both ways, through getSubtitlePath and
 * subtitleIDOfFileName. That includes the percent-escaping that keeps each tested identifier in
 * its own file directly inside the folder and apart from the subtitle list file. Refused or failed
 * writes are expected to return false and log exactly one ERROR line.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

#include "storage/CueStore.h"
#include "platform/JsonFile.h"
#include "platform/Logging.h"
#include "support/LogCapture.h"

using namespace Qt::StringLiterals;

namespace {
// Builds three cues that cover the stored forms. Two have an index and times, and the second has a
// newline and italic tags in the text it was made with. The checks later show those tags are gone
// from its stored text. The third has only text, so its null index and times and default seconds
// go through a write and a read.
QList<Cue> sampleCues()
{
    QList<Cue> cues{
        Cue::initWithIndex(u"1"_s, u"00:00:01,000"_s, u"00:00:04,000"_s, u"Hello"_s),
        Cue::initWithIndex(u"2"_s, u"00:00:05,000"_s, u"00:00:06,500"_s, u"<i>Två\nrader</i>"_s),
    };
    Cue cutShort; // the last block of a file that ends early: no index, no times
    cutShort.text = u"Bye"_s;
    cues.append(cutShort);
    return cues;
}

// Gives the whole file, or an empty array when it cannot be opened, so a missing file shows up in
// the checks that follow rather than in the helper.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_CueStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writtenCuesReadBack();
    void secondWriteReplacesTheFirst();
    void missingFileReadsEmptyWithoutLog();
    void unparsableFileReadsEmptyWithLog_data();
    void unparsableFileReadsEmptyWithLog();
    void deleteRemovesAndLogsWhenMissing();
    void invalidNumbersAreNotWritten();
    void writeFailureIsReported();
    void fileNames_data();
    void fileNames();
    void hostileIdentifiersStayInside();
    void theListIsNeverACueFile();

private:
    // The app-data folder under Qt's test-mode locations; each cue file is expected directly
    // inside it.
    QString m_documents;
};

void tst_CueStore::initTestCase()
{
    // Test mode moves the standard locations to a test-only folder, so the removal in init touches
    // no real user data.
    QStandardPaths::setTestModeEnabled(true);
    // The organization and application names are part of the AppDataLocation path, so they must be
    // set before it is read.
    QCoreApplication::setOrganizationName(u"Cinecue"_s);
    QCoreApplication::setApplicationName(u"Cinecue"_s);
    m_documents = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void tst_CueStore::init()
{
    // init runs before every test function and every data row, so no file from an earlier test can
    // be read back.
    QDir(m_documents).removeRecursively();
}

void tst_CueStore::writtenCuesReadBack()
{
    CueStore store;
    const QList<Cue> cues = sampleCues();
    QVERIFY(store.writeSubtitles(cues, u"1954"_s));

    // The file name is sub, then the identifier, then .json: identifier 1954 gives sub1954.json.
    const QString path = m_documents + u"/sub1954.json"_s;
    QCOMPARE(store.getSubtitlePath(u"1954"_s), path);
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.contains("\n    {")); // pretty-printed
    const QJsonArray stored = QJsonDocument::fromJson(bytes).array();
    QCOMPARE(stored.size(), 3);
    // The third cue's null index and start are written as empty strings, not left out and not
    // written as JSON null.
    QCOMPARE(stored[2].toObject().value(u"index"_s), QJsonValue(u""_s));
    QCOMPARE(stored[2].toObject().value(u"start"_s), QJsonValue(u""_s));

    LogCapture log;
    const QList<Cue> read = store.readSubtitles(u"1954"_s);
    // The log counts the cues; their texts only when asked for.
    QCOMPARE(log.lines, QStringList({u"Subtitles read"_s, u"Items: 3"_s}));
    log.lines.clear();
    // Verbose logging adds one Item line per cue after the two summary lines, so 2 + 3 = 5 lines;
    // the first cue is at position 2 and the third at position 4, each shown as compact JSON.
    Logging::setVerbose(true);
    store.readSubtitles(u"1954"_s);
    // Turned off at once so verbose output does not carry into the next reads or tests.
    Logging::setVerbose(false);
    QCOMPARE(log.lines.size(), 5);
    QVERIFY(log.lines[2].startsWith(u"Item: {"_s));
    QVERIFY(log.lines[2].contains(u"\"text\":\"Hello\""_s));
    QVERIFY(log.lines[4].contains(u"\"text\":\"Bye\""_s));

    QCOMPARE(read.size(), cues.size());
    for (qsizetype i = 0; i < cues.size(); ++i) {
        // Null strings come back empty, so the expected value turns null into empty; seconds and
        // text must come back unchanged.
        QCOMPARE(read[i].index(), cues[i].index().isNull() ? u""_s : cues[i].index());
        QCOMPARE(read[i].start(), cues[i].start().isNull() ? u""_s : cues[i].start());
        QCOMPARE(read[i].end(), cues[i].end().isNull() ? u""_s : cues[i].end());
        QCOMPARE(read[i].startSeconds, cues[i].startSeconds);
        QCOMPARE(read[i].endSeconds, cues[i].endSeconds);
        QCOMPARE(read[i].text, cues[i].text);
    }
    // The newline inside the text survives the JSON round trip.
    QCOMPARE(read[1].text, u"Två\nrader"_s);
}

void tst_CueStore::secondWriteReplacesTheFirst()
{
    CueStore store;
    QVERIFY(store.writeSubtitles(sampleCues(), u"7"_s));
    // mid(0, 1) keeps only the first cue, and the read finds one cue, so a second write replaces
    // the whole file rather than adding to it.
    QVERIFY(store.writeSubtitles(sampleCues().mid(0, 1), u"7"_s));
    LogCapture log;
    const auto read = store.readSubtitles(u"7"_s);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().text, u"Hello"_s);
    // Reading the replaced file must produce no ERROR line.
    QVERIFY(!log.lines.join(u'\n').contains(u"ERROR"_s));
}

void tst_CueStore::missingFileReadsEmptyWithoutLog()
{
    CueStore store;
    LogCapture log;
    // An identifier that was never written has no file, and reading it returns empty and logs
    // nothing, unlike an existing file that cannot be parsed.
    QVERIFY(store.readSubtitles(u"never"_s).isEmpty());
    QVERIFY(log.lines.isEmpty());
}

void tst_CueStore::unparsableFileReadsEmptyWithLog_data()
{
    // Each row is a file that exists but holds no JSON array: SubRip text, a cut-off array, zero
    // bytes, or a single object.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    QTest::newRow("cut off") << QByteArray("[{\"index\": \"1\"");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("object, not array") << QByteArray("{\"index\": \"1\"}");
}

void tst_CueStore::unparsableFileReadsEmptyWithLog()
{
    QFETCH(QByteArray, content);
    CueStore store;
    // The bad content is written at the very path the store reads from.
    QFile file(store.getSubtitlePath(u"bad"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    LogCapture log;
    QVERIFY(store.readSubtitles(u"bad"_s).isEmpty());
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines[0].startsWith(u"ERROR: Error parsing JSON in subtitles: "_s), qPrintable(log.lines[0]));
    // The line must go on past the fixed prefix, so it says more than that an error happened.
    QVERIFY(log.lines[0].size() > u"ERROR: Error parsing JSON in subtitles: "_s.size());
}

void tst_CueStore::deleteRemovesAndLogsWhenMissing()
{
    CueStore store;
    // An identifier with a dot still maps to one file: sub, then Film.srt, then .json.
    QVERIFY(store.writeSubtitles(sampleCues(), u"Film.srt"_s));
    {
        LogCapture log;
        store.deleteSubtitles(u"Film.srt"_s);
        QVERIFY(log.lines.isEmpty());
    }
    QVERIFY(!QFile::exists(store.getSubtitlePath(u"Film.srt"_s)));
    LogCapture log;
    QVERIFY(store.readSubtitles(u"Film.srt"_s).isEmpty());
    // With the file already gone, the read above is empty and silent, while this second delete
    // logs exactly one ERROR line.
    store.deleteSubtitles(u"Film.srt"_s);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines[0].startsWith(u"ERROR: couldn't delete subtitles "_s), qPrintable(log.lines[0]));
}

void tst_CueStore::invalidNumbersAreNotWritten()
{
    CueStore store;
    QVERIFY(store.writeSubtitles(sampleCues(), u"nan"_s));
    QList<Cue> cues = sampleCues();
    // A NaN end time makes the whole write refused with the single "not valid object" line, and
    // writeSubtitles returns false.
    cues[1].endSeconds = std::numeric_limits<double>::quiet_NaN();
    LogCapture log;
    QVERIFY(!store.writeSubtitles(cues, u"nan"_s));
    QCOMPARE(log.lines, QStringList{u"ERROR: couldn't create subtitles - not valid object."_s});
    log.lines.clear();
    QCOMPARE(store.readSubtitles(u"nan"_s).size(), 3); // the earlier file stays
}

void tst_CueStore::writeFailureIsReported()
{
    CueStore store;
    // A folder where the file should go: the file cannot be put in place.
    QVERIFY(QDir().mkpath(store.getSubtitlePath(u"blocked"_s) + u"/inside"_s));
    LogCapture log;
    // The folder in the way makes the write fail with one "Write failed." line, and that folder is
    // left as it was.
    QVERIFY(!store.writeSubtitles(sampleCues(), u"blocked"_s));
    QCOMPARE(log.lines, QStringList{u"ERROR: couldn't create subtitles - Write failed."_s});
    QVERIFY(QFileInfo(store.getSubtitlePath(u"blocked"_s) + u"/inside"_s).isDir());
}

void tst_CueStore::fileNames_data()
{
    // Each row pairs an identifier with the bare file name expected inside the folder; fileNames
    // checks the mapping in both directions.
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("service identifier") << "1954" << "sub1954.json";
    QTest::newRow("imported file name") << "Film.srt" << "subFilm.srt.json";
    QTest::newRow("blanks and unicode") << u"Le Mépris (1963).srt"_s << u"subLe Mépris (1963).srt.json"_s;
    QTest::newRow("dot inside") << "a..b" << "suba..b.json";
    // Slash, backslash, NUL and the escape character % itself are percent-encoded with uppercase
    // hex, so the name stays a single path segment: a%2Fb becomes suba%252Fb, because its % is
    // encoded as %25.
    QTest::newRow("slash") << "a/b" << "suba%2Fb.json";
    QTest::newRow("backslash") << "a\\b" << "suba%5Cb.json";
    QTest::newRow("nul") << QString(u"a"_s + QChar(0) + u"b"_s) << "suba%00b.json";
    // Only a leading dot is encoded: .hidden starts with %2E, while the dots inside a..b stay as
    // they are.
    QTest::newRow("leading dot") << ".hidden" << "sub%2Ehidden.json";
    // In ../../../etc/passwd only the first dot and every slash are escaped, which leaves a single
    // name with no separators.
    QTest::newRow("climbing out") << "../../../etc/passwd" << "sub%2E.%2F..%2F..%2Fetc%2Fpasswd.json";
    QTest::newRow("percent") << "a%2Fb" << "suba%252Fb.json";
    // An empty identifier is accepted and gives sub.json.
    QTest::newRow("empty") << "" << "sub.json";
    // The list's own file is no subtitle's.
    QTest::newRow("the list's name") << "titleList" << "sub%74itleList.json";
    // Encoding the first letter of the identifier, t as %74 and T as %54, keeps sub plus
    // identifier plus .json from spelling subtitleList.json in either case.
    QTest::newRow("the list's name, other case") << "TITLELIST" << "sub%54ITLELIST.json";
}

void tst_CueStore::fileNames()
{
    QFETCH(QString, identifier);
    QFETCH(QString, fileName);
    CueStore store;
    const QString path = store.getSubtitlePath(identifier);
    QCOMPARE(path, m_documents + u'/' + fileName);
    // getDocumentDirectory is the folder joined with the sub prefix, so every subtitle path
    // continues this string.
    QCOMPARE(store.getDocumentDirectory(), m_documents + u"/sub"_s);
    // subtitleIDOfFileName must turn each expected name back into its identifier, so the encoding
    // is reversible for every row.
    QCOMPARE(CueStore::subtitleIDOfFileName(fileName), std::optional<QString>(identifier));
}

void tst_CueStore::theListIsNeverACueFile()
{
    // The subtitle list lives in the same folder as subtitleList.json, a name that the identifier
    // titleList would produce if it were not escaped.
    const QByteArray list = "[\n    {\"IDSubtitleFile\": \"1954\"}\n]\n";
    QVERIFY(QDir().mkpath(m_documents));
    // The list is written before any cue, so the comparison of its bytes further down shows that
    // no cue write touched it.
    QVERIFY(JsonFile::writeAtomically(m_documents + u"/subtitleList.json"_s, list));
    CueStore store;
    QVERIFY(store.writeSubtitles(sampleCues(), u"titleList"_s));
    QVERIFY(store.writeSubtitles(sampleCues(), u"1954"_s));
    // The titleList cue file is dated a minute back, so storedSubtitleIDs, which orders oldest
    // first, puts it before 1954.
    QFile older(store.getSubtitlePath(u"titleList"_s));
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));

    QFile file(m_documents + u"/subtitleList.json"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), list);
    QCOMPARE(store.readSubtitles(u"titleList"_s).size(), sampleCues().size());
    // Only the cue files are stored subtitles, the oldest first.
    QCOMPARE(store.storedSubtitleIDs(), QStringList({u"titleList"_s, u"1954"_s}));
    // The list file, a .orig file and a name without the sub prefix give no identifier at all.
    QCOMPARE(CueStore::subtitleIDOfFileName(u"subtitleList.json"_s), std::nullopt);
    QCOMPARE(CueStore::subtitleIDOfFileName(u"sub1954.orig"_s), std::nullopt);
    QCOMPARE(CueStore::subtitleIDOfFileName(u"playbackState.json"_s), std::nullopt);
}

void tst_CueStore::hostileIdentifiersStayInside()
{
    // Identifiers with slashes, backslashes, dot segments, an encoded dot and a NUL. The last two
    // differ only by the NUL, so they too need distinct files.
    const QStringList identifiers{u"../../escape"_s, u"a/b"_s, u"a%2Fb"_s, u"a\\b"_s, u"..\\x"_s,
                                  u".."_s,           u"."_s,   u"%2E."_s,  u"x"_s + QChar(0), u"x"_s};
    CueStore store;
    QSet<QString> paths;
    for (int i = 0; i < identifiers.size(); ++i) {
        const QString path = store.getSubtitlePath(identifiers[i]);
        // The parent of every path is the documents folder itself, never a folder above it or a
        // subfolder.
        QCOMPARE(QFileInfo(path).absolutePath(), m_documents);
        paths.insert(path);
        QList<Cue> cues = sampleCues();
        // Each write puts its position in the first cue's text, so a read that lands on another
        // identifier's file is caught.
        cues[0].text = QString::number(i);
        QVERIFY(store.writeSubtitles(cues, identifiers[i]));
    }
    QCOMPARE(paths.size(), identifiers.size()); // one file each

    // Counting every entry, hidden files and folders included, shows the ten writes made ten files
    // and nothing else.
    const QStringList files = QDir(m_documents).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(files.size(), identifiers.size());
    LogCapture log;
    for (int i = 0; i < identifiers.size(); ++i)
        QCOMPARE(store.readSubtitles(identifiers[i]).first().text, QString::number(i));
}

QTEST_GUILESS_MAIN(tst_CueStore)
#include "tst_CueStore.moc"
