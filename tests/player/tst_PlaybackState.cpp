/*
 * Tests PlaybackStateStore's file directly: per-identifier entries, the handling of damaged files
 * and out-of-range values, writes refused while the library lock is held, and
 * FrameRateCorrection::menuOrder. The two helpers read and write raw bytes at the store's
 * filePath, so tests can plant file contents and inspect the stored JSON directly. Before each
 * test, init requires the documents directory to report empty, so each test starts without a state
 * file.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSignalSpy>
#include <QtTest>

#include "PlayerFixture.h"
#include "platform/JsonFile.h"
#include "platform/SingleInstance.h"
#include "storage/PlaybackStateStore.h"
#include "support/LogCapture.h"

using namespace Qt::StringLiterals;
using PlayerTestCues::evenCues;

/**
 * The player's remembered state per subtitle (shift, frame-rate correction, resume position): its
 * file, and the correction menu's order. The commands that set and use it are tst_PlaybackAdjustments'.
 */
class tst_PlaybackState : public QObject
{
    Q_OBJECT

    static QByteArray stateFileBytes()
    {
        QFile file(PlaybackStateStore().filePath());
        // A missing file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeStateFile(const QByteArray &bytes)
    {
        QFile file(PlaybackStateStore().filePath());
        // Truncate keeps a shorter payload from leaving the tail of an older file behind it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        PlayerFixture::initSettingsAndDocuments();
        QLoggingCategory::setFilterRules(u"default.info=false"_s);
    }
    void init() { QVERIFY(PlayerFixture::emptyDocuments()); }

    void storeKeepsEachIdentifierApart();
    void damagedFileIsIgnoredAndReplaced_data();
    void damagedFileIsIgnoredAndReplaced();
    void valuesNoFilmHasAreIgnored_data();
    void valuesNoFilmHasAreIgnored();
    void aPlayerAloneWritesOnlyWhileTheLibraryIsFree();
    void correctionMenuOrder_data();
    void correctionMenuOrder();
};

void tst_PlaybackState::storeKeepsEachIdentifierApart()
{
    const PlaybackStateStore store;
    const PlaybackState a{.shift = -0.3, .correction = FrameRateCorrection::Ntsc_25, .resumeAt = 3733.5};
    const PlaybackState b{.shift = 2.0, .frameRate = 23.976};
    // An identifier can be a path with slashes.
    const QString path = u"/home/someone/films/Film.srt"_s;
    QVERIFY(store.write(u"1954"_s, a));
    QVERIFY(store.write(u"a/b"_s, b));
    QVERIFY(store.write(path, a));
    QCOMPARE(store.read(u"1954"_s), a);
    QCOMPARE(store.read(u"a/b"_s), b);
    QCOMPARE(store.read(path), a);
    // Encoded as the cue files' names are: an identifier that merely looks encoded is another one.
    QVERIFY(store.read(u"a%2Fb"_s).isEmpty());
    // An identifier that was never written reads as an empty state.
    QVERIFY(store.read(u"1955"_s).isEmpty());

    const QJsonObject file = QJsonDocument::fromJson(stateFileBytes()).object();
    // Keys come back sorted: '%' sorts before '1', and '1' before 'a'.
    QCOMPARE(file.keys(), QStringList({u"%2Fhome%2Fsomeone%2Ffilms%2FFilm.srt"_s, u"1954"_s, u"a%2Fb"_s}));
    QCOMPARE(file.value(u"1954"_s).toObject(),
             QJsonObject({{u"shift"_s, -0.3}, {u"correction"_s, u"23.976-25"_s}, {u"resumeAt"_s, 3733.5}}));

    // An empty state takes the entry away; removing one leaves the others.
    QVERIFY(store.write(u"a/b"_s, PlaybackState()));
    store.remove(u"1954"_s);
    QCOMPARE(QJsonDocument::fromJson(stateFileBytes()).object().keys(),
             QStringList({u"%2Fhome%2Fsomeone%2Ffilms%2FFilm.srt"_s}));
    // The cue files are not this file's business.
    QCOMPARE(QDir(JsonFile::documentsDirectory()).entryList(QDir::Files),
             QStringList({QString::fromLatin1(PlaybackStateStore::fileName)}));
}

void tst_PlaybackState::damagedFileIsIgnoredAndReplaced_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Truncated JSON.
    QTest::newRow("not JSON") << QByteArray("{\"1954\": {\"shift\": 0.3");
    // Valid JSON, but not an object.
    QTest::newRow("an array") << QByteArray("[1, 2]");
    QTest::newRow("empty") << QByteArray("");
}

void tst_PlaybackState::damagedFileIsIgnoredAndReplaced()
{
    QFETCH(QByteArray, bytes);
    writeStateFile(bytes);
    {
        // The capture collects log lines only within this scope.
        LogCapture log;
        PlayerFixture f(evenCues(5), u"eng"_s, QString(), u"1954"_s);
        QVERIFY(!log.lines.filter(u"ERROR: ignoring the damaged playback state"_s).isEmpty());
        // The player opens as if nothing was remembered.
        QVERIFY(f.controls().playStackViewVisible());
        QVERIFY(!f.player->resumeAvailable());
        QCOMPARE(f.player->shift(), 0.0);
        f.player->hitBigPlay();
        // A single nudge of 0.1 is the write that replaces the damaged file.
        f.player->handleKey(Qt::Key_BracketRight, u"]"_s);
    }
    // The next write replaced it with a sound file, and kept the damaged one beside it.
    QCOMPARE(PlaybackStateStore().read(u"1954"_s).shift, 0.1);
    const QDir documents(JsonFile::documentsDirectory());
    // Exactly one backup is kept, named after the state file with a damaged- suffix.
    const QStringList copies = documents.entryList({u"playbackState.json.damaged-*"_s}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QFile copy(documents.filePath(copies[0]));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The backup holds the damaged bytes unchanged.
    QCOMPARE(copy.readAll(), bytes);
}

void tst_PlaybackState::valuesNoFilmHasAreIgnored_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<PlaybackState>("read");
    // Out-of-range values are dropped when read, so the state comes back empty.
    QTest::newRow("resume past any film") << QByteArray(R"({"resumeAt": 1e308})") << PlaybackState{};
    QTest::newRow("resume before the start") << QByteArray(R"({"resumeAt": -5})") << PlaybackState{};
    // A number written as a string is not accepted.
    QTest::newRow("resume as text") << QByteArray(R"({"resumeAt": "3600"})") << PlaybackState{};
    // 36000 s, ten hours, is still accepted as a resume position.
    QTest::newRow("resume within a long film") << QByteArray(R"({"resumeAt": 36000})")
                                               << PlaybackState{.resumeAt = 36000.0};
    QTest::newRow("shift of years") << QByteArray(R"({"shift": -1e12})") << PlaybackState{};
    QTest::newRow("frame rate of nothing") << QByteArray(R"({"frameRate": 1e-300})") << PlaybackState{};
    QTest::newRow("frame rate past any camera") << QByteArray(R"({"frameRate": 1e9})") << PlaybackState{};
    // Values in range are all kept together.
    QTest::newRow("sound values, together") << QByteArray(R"({"shift": 1.5, "frameRate": 25, "resumeAt": 61})")
                                            << PlaybackState{.shift = 1.5, .resumeAt = 61.0, .frameRate = 25.0};
}

void tst_PlaybackState::valuesNoFilmHasAreIgnored()
{
    QFETCH(QByteArray, stored);
    QFETCH(PlaybackState, read);
    // The value is nested under "1954", the identifier read back below.
    writeStateFile("{\"1954\": " + stored + "}");
    QCOMPARE(PlaybackStateStore().read(u"1954"_s), read);
}

void tst_PlaybackState::aPlayerAloneWritesOnlyWhileTheLibraryIsFree()
{
    PlaybackStateStore store;
    // With this set, the store writes only while no other process holds the library's
    // single-instance lock.
    store.setWriteUnderLibraryLock(true);
    const QString path = u"/films/Film.srt"_s;
    QVERIFY(store.write(path, PlaybackState{.shift = 1.0}));
    QCOMPARE(store.read(path).shift, 1.0);

    // An app started meanwhile holds the library: it alone writes the file.
    QLockFile app(SingleInstance::lockFileName(JsonFile::documentsDirectory()));
    // tryLock(0) takes the lock without waiting, as a running app would hold it.
    QVERIFY(app.tryLock(0));
    LogCapture log;
    // The write is refused and logged, and the old value stays.
    QVERIFY(!store.write(path, PlaybackState{.shift = 2.0}));
    QVERIFY(log.lines.contains(u"ERROR: playback state not saved: the running app keeps it"_s));
    QCOMPARE(store.read(path).shift, 1.0);
    app.unlock();
    // Once the lock is released, writes go through again.
    QVERIFY(store.write(path, PlaybackState{.shift = 2.0}));
    QCOMPARE(store.read(path).shift, 2.0);
}

void tst_PlaybackState::correctionMenuOrder_data()
{
    using K = FrameRateCorrection::Kind;
    QTest::addColumn<std::optional<double>>("rate");
    QTest::addColumn<QList<K>>("order");
    // This order is used when the rate is unknown or is not 23.976, 25 or 24.
    const QList<K> fixed{K::None, K::Ntsc_25, K::_25_Ntsc, K::_24_25, K::_25_24, K::Ntsc_24, K::_24_Ntsc};
    QTest::newRow("unknown") << std::optional<double>() << fixed;
    QTest::newRow("30, not a rate of the menu") << std::optional<double>(30.0) << fixed;
    QTest::newRow("23.976") << std::optional<double>(23.976)
                            << QList<K>{K::None, K::Ntsc_25, K::Ntsc_24, K::_25_Ntsc, K::_24_25, K::_25_24, K::_24_Ntsc};
    QTest::newRow("25") << std::optional<double>(25.0)
                        << QList<K>{K::None, K::_25_Ntsc, K::_25_24, K::Ntsc_25, K::_24_25, K::Ntsc_24, K::_24_Ntsc};
    QTest::newRow("24") << std::optional<double>(24.0)
                        << QList<K>{K::None, K::_24_25, K::_24_Ntsc, K::Ntsc_25, K::_25_Ntsc, K::_25_24, K::Ntsc_24};
}

void tst_PlaybackState::correctionMenuOrder()
{
    using K = FrameRateCorrection::Kind;
    QFETCH(std::optional<double>, rate);
    QFETCH(QList<K>, order);
    QCOMPARE(FrameRateCorrection::menuOrder(rate), order);
}

QTEST_MAIN(tst_PlaybackState)
#include "tst_PlaybackState.moc"
