#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

#include "storage/SubtitleListStore.h"
#include "platform/Logging.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/SmallDisk.h"

using namespace Qt::StringLiterals;

namespace {
const char kWriteLimited[] = "--write-large-list-past-file-size-limit";
constexpr int kLargeListSize = 6000;
constexpr rlim_t kFileSizeLimit = 1024 * 1024; // well below the large list's size

void setUpApplication()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(u"Cinecue"_s);
    QCoreApplication::setApplicationName(u"Cinecue"_s);
}

SubtitleDescription description(const QString &id, const QString &name = u"Film"_s)
{
    SubtitleDescription d;
    d.movieName = name;
    d.setLanguage(u"fre"_s);
    d.IDSubtitleFile = id;
    d.movieYear = u"1963"_s;
    d.downloadsCount = u"812"_s;
    d.IMDBid = u"tt0057345"_s;
    return d;
}

QStringList ids(const QList<SubtitleDescription> &list)
{
    QStringList result;
    for (const SubtitleDescription &d : list)
        result.append(d.IDSubtitleFile.value_or(u"<absent>"_s));
    return result;
}

/**
 * The child's work: write a large list under a file-size limit, so that the system kills the writer with
 * SIGXFSZ in the middle of writing it.
 */
int writeLargeListPastFileSizeLimit()
{
    QList<SubtitleDescription> list;
    for (int i = 0; i < kLargeListSize; ++i)
        list.append(description(QString::number(i), u"A film with a longish title, number %1"_s.arg(i)));
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    SubtitleListStore().writeSubtitleList(list);
    return 0; // not reached when the limit works
}
} // namespace

class tst_SubtitleListStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstStartIsEmptyAndFirstAppendCreatesTheFile();
    void appendKeepsOrderAndDuplicates();
    void removeTakesOnlyTheFirstMatch();
    void removeOfUnknownRewritesUnchanged();
    void removingTheLastEntryLeavesAnEmptyArray();
    void recordsRoundTripThroughTheFile();
    void aDamagedListIsKeptAsideBeforeAnAppendReplacesIt_data();
    void aDamagedListIsKeptAsideBeforeAnAppendReplacesIt();
    void writeFailureIsLoggedAndReported();
    void aFullDiskLeavesTheListWhole();
    void writerKilledWhileWritingLeavesTheOldFileWhole();

private:
    QString m_documents;
    QString m_listPath;
};

void tst_SubtitleListStore::initTestCase()
{
    setUpApplication();
    m_documents = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_listPath = m_documents + u"/subtitleList.json"_s;
}

void tst_SubtitleListStore::init()
{
    QDir(m_documents).removeRecursively();
}

void tst_SubtitleListStore::firstStartIsEmptyAndFirstAppendCreatesTheFile()
{
    SubtitleListStore store;
    QCOMPARE(store.getSubtitlePath(), m_listPath);
    QCOMPARE(store.getDocumentDirectory(), m_documents);
    {
        LogCapture log;
        QVERIFY(store.readSubtitleList().isEmpty());
        QVERIFY(log.lines.isEmpty());
    }
    LogCapture log;
    store.appendToSubtitleList(description(u"1954"_s));
    QVERIFY(log.lines.isEmpty());

    QFile file(m_listPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("\n    {")); // pretty-printed
    const QJsonArray stored = QJsonDocument::fromJson(bytes).array();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].toObject().size(), 16);
    QCOMPARE(stored[0].toObject().value(u"IDSubtitleFile"_s), QJsonValue(u"1954"_s));

    const auto read = store.readSubtitleList();
    QCOMPARE(log.lines, QStringList({u"Subtitle list read"_s, u"Items: 1"_s}));
    QCOMPARE(ids(read), QStringList{u"1954"_s});
    log.lines.clear();
    Logging::setVerbose(true);
    store.readSubtitleList();
    Logging::setVerbose(false);
    QCOMPARE(log.lines.size(), 3);
    QVERIFY(log.lines[2].startsWith(u"Item: {"_s));
    QVERIFY(log.lines[2].contains(u"\"IDSubtitleFile\":\"1954\""_s));
}

void tst_SubtitleListStore::appendKeepsOrderAndDuplicates()
{
    SubtitleListStore store;
    LogCapture log;
    for (const QString &id : {u"3"_s, u"1"_s, u"2"_s, u"1"_s})
        store.appendToSubtitleList(description(id));
    QCOMPARE(ids(store.readSubtitleList()), (QStringList{u"3"_s, u"1"_s, u"2"_s, u"1"_s}));
}

void tst_SubtitleListStore::removeTakesOnlyTheFirstMatch()
{
    SubtitleListStore store;
    LogCapture log;
    store.appendToSubtitleList(description(u"1"_s, u"first"_s));
    store.appendToSubtitleList(description(u"2"_s));
    store.appendToSubtitleList(description(u"1"_s, u"second"_s));
    store.removeFromSubtitleList(description(u"1"_s, u"any name"_s));
    const auto read = store.readSubtitleList();
    QCOMPARE(ids(read), (QStringList{u"2"_s, u"1"_s}));
    QCOMPARE(read[1].movieName, u"second"_s);

    store.removeFromSubtitleList(description(u"film.srt"_s)); // identity is case-sensitive
    store.appendToSubtitleList(description(u"Film.srt"_s));
    store.removeFromSubtitleList(description(u"film.srt"_s));
    QCOMPARE(ids(store.readSubtitleList()), (QStringList{u"2"_s, u"1"_s, u"Film.srt"_s}));
}

void tst_SubtitleListStore::removeOfUnknownRewritesUnchanged()
{
    SubtitleListStore store;
    LogCapture log;
    store.appendToSubtitleList(description(u"1"_s));
    store.appendToSubtitleList(description(u"2"_s));
    const auto before = store.readSubtitleList();
    QFile::remove(m_listPath + u".unused"_s);
    const QDateTime writtenBefore = QFileInfo(m_listPath).lastModified();
    QTest::qSleep(20);
    store.removeFromSubtitleList(description(u"99"_s));
    QVERIFY(QFileInfo(m_listPath).lastModified() > writtenBefore); // written again
    QCOMPARE(store.readSubtitleList(), before);
}

void tst_SubtitleListStore::removingTheLastEntryLeavesAnEmptyArray()
{
    SubtitleListStore store;
    {
        LogCapture log;
        store.appendToSubtitleList(description(u"1"_s));
        store.removeFromSubtitleList(description(u"1"_s));
    }
    QFile file(m_listPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QVERIFY(document.isArray());
    QVERIFY(document.array().isEmpty());

    LogCapture log;
    QVERIFY(store.readSubtitleList().isEmpty());
    QCOMPARE(log.lines, QStringList({u"Subtitle list read"_s, u"Items: 0"_s}));
}

void tst_SubtitleListStore::recordsRoundTripThroughTheFile()
{
    SubtitleListStore store;
    SubtitleDescription series = description(u"42"_s, u"Épisode \"un\"\n/\\"_s);
    series.season = u"1"_s;
    series.episode = u"3"_s;
    series.duration = u"00:42:10,100"_s;
    SubtitleDescription imported; // everything empty, as an import makes it before filling in
    imported.setLanguage(u"upl"_s);
    imported.IDSubtitleFile = u"Film.srt"_s;
    SubtitleDescription absentSeason = description(u"7"_s);
    absentSeason.season.reset();
    absentSeason.episode.reset();

    LogCapture log;
    store.writeSubtitleList({series, imported, absentSeason});
    const auto read = store.readSubtitleList();
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[0], series);
    QCOMPARE(read[0].getDetail(), u"Year: 1963  Downloads: 812 \rSeason: 1 Episode 3"_s);
    SubtitleDescription importedAsStored = imported;
    QCOMPARE(imported.languageTitle, std::nullopt); // "upl" has a flag but no title
    importedAsStored.languageTitle = u""_s;         // written as the empty text, read back so
    QCOMPARE(read[1], importedAsStored);
    QCOMPARE(read[2].season, u"0"_s);
    QCOMPARE(read[2].episode, u"0"_s);
    QCOMPARE(read[2].IMDBid, u"tt0057345"_s);
}

void tst_SubtitleListStore::aDamagedListIsKeptAsideBeforeAnAppendReplacesIt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("movieName=Film");
    QTest::newRow("cut off") << QByteArray("[\n    {\n        \"IDSubtitleFile\": \"1\"");
    QTest::newRow("object, not array") << QByteArray("{}");
    QTest::newRow("array of no records") << QByteArray("[1, \"two\"]");
}

void tst_SubtitleListStore::aDamagedListIsKeptAsideBeforeAnAppendReplacesIt()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(m_documents);
    QFile file(m_listPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    SubtitleListStore store;
    LogCapture log;
    QVERIFY(store.readSubtitleList().isEmpty());
    QCOMPARE(log.lines.size(), 2);
    QVERIFY2(log.lines[0].startsWith(u"ERROR parsing JSON in subtitles list: "_s), qPrintable(log.lines[0]));
    const QStringList copies = store.damagedCopies();
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies[0].startsWith(u"subtitleList.json.damaged-"_s));
    QFile copy(m_documents + u'/' + copies[0]);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), content);

    // Set aside once: later reads find no list, and an append starts a new one.
    log.lines.clear();
    QVERIFY(store.readSubtitleList().isEmpty());
    QVERIFY(log.lines.isEmpty());
    QVERIFY(store.appendToSubtitleList(description(u"5"_s)));
    QCOMPARE(ids(store.readSubtitleList()), QStringList{u"5"_s});
    QCOMPARE(store.damagedCopies(), copies);
}

void tst_SubtitleListStore::writeFailureIsLoggedAndReported()
{
    SubtitleListStore store;
    QVERIFY(store.appendToSubtitleList(description(u"1"_s)));
    LogCapture log;
    JsonFile::WriteOutcome appended;
    {
        const FileSizeLimit limit(256); // the list of two entries no longer fits
        QVERIFY(limit.isSet());
        appended = store.appendToSubtitleList(description(u"2"_s));
    }
    QVERIFY(!appended);
    QVERIFY(!appended.reason.isEmpty());
    QCOMPARE(log.lines.constLast(), u"ERROR: couldn't create subtitle list - Write failed."_s);
    QCOMPARE(ids(store.readSubtitleList()), QStringList{u"1"_s});
}

void tst_SubtitleListStore::aFullDiskLeavesTheListWhole()
{
    SmallDisk disk(64 * 1024);
    if (!disk.isMounted())
        QSKIP("mounting a small file system needs root");
    SubtitleListStore store(disk.path());
    QList<SubtitleDescription> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.append(description(QString::number(i)));
    QVERIFY(store.writeSubtitleList(thirty));
    QVERIFY(disk.fill());

    const JsonFile::WriteOutcome appended = store.appendToSubtitleList(description(u"31"_s));
    QVERIFY(!appended);
    QVERIFY(appended.diskFull);
    QCOMPARE(store.readSubtitleList(), thirty);
    QVERIFY(!store.removeFromSubtitleList(description(u"0"_s)));
    QCOMPARE(store.readSubtitleList(), thirty);
}

void tst_SubtitleListStore::writerKilledWhileWritingLeavesTheOldFileWhole()
{
    SubtitleListStore store;
    const QList<SubtitleDescription> previous{description(u"1"_s), description(u"2"_s), description(u"3"_s)};
    store.writeSubtitleList(previous);
    const QByteArray previousBytes = [this] {
        QFile file(m_listPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kWriteLimited)});
    QVERIFY(writer.waitForFinished(120000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    QCOMPARE(writer.exitCode(), SIGXFSZ); // killed by the system while writing the new list

    QFile file(m_listPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previousBytes);
    LogCapture log;
    QCOMPARE(store.readSubtitleList(), previous);
    QVERIFY(!log.lines.join(u'\n').contains(u"ERROR"_s));
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], kWriteLimited) == 0) {
        QCoreApplication app(argc, argv);
        setUpApplication();
        return writeLargeListPastFileSizeLimit();
    }
    QCoreApplication app(argc, argv);
    tst_SubtitleListStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SubtitleListStore.moc"
