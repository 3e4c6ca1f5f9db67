#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "PlayerFixture.h"
#include "platform/JsonFile.h"
#include "platform/SingleInstance.h"
#include "storage/PlaybackStateStore.h"
#include "player/PlayerClock.h"
#include "support/LogCapture.h"

using namespace Qt::StringLiterals;
using PlayerTestCues::evenCues;

/**
 * The player's remembered state per subtitle (shift, frame-rate correction, resume position) and the
 * commands that set and use it: the nudge keys, the correction, go-to-time and the resume choice.
 */
class tst_PlaybackState : public QObject
{
    Q_OBJECT

    static QByteArray stateFileBytes()
    {
        QFile file(PlaybackStateStore().filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeStateFile(const QByteArray &bytes)
    {
        QFile file(PlaybackStateStore().filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    /** Ticks the fixture's clock every 0.05 s for `seconds`. */
    static void play(PlayerFixture &f, double seconds)
    {
        for (double t = 0; t < seconds - 1e-9 && f.clock().isRunning(); t += 0.05) {
            f.time.advance(0.05);
            f.clock().onTick();
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        PlayerFixture::initSettings();
        QLoggingCategory::setFilterRules(u"default.info=false"_s);
    }
    void init()
    {
        QDir documents(JsonFile::documentsDirectory());
        QVERIFY(documents.removeRecursively());
        QVERIFY(QDir().mkpath(documents.path()));
    }

    void storeKeepsEachIdentifierApart();
    void damagedFileIsIgnoredAndReplaced_data();
    void damagedFileIsIgnoredAndReplaced();
    void valuesNoFilmHasAreIgnored_data();
    void valuesNoFilmHasAreIgnored();
    void aPlayerAloneWritesOnlyWhileTheLibraryIsFree();
    void correctionMenuOrder_data();
    void correctionMenuOrder();
    void filmTimeTexts_data();
    void filmTimeTexts();
    void nudgeKeysAndMessage();
    void newCommandsDoNothingBeforeAStart();
    void correctionMovesTheTotalTimeAndIsRemembered();
    void goToTimeKeepsRunningOrPaused();
    void resumeAfterCloseAndReopen();
    void finishingTheFilmForgetsTheResumePosition();
};

void tst_PlaybackState::storeKeepsEachIdentifierApart()
{
    const PlaybackStateStore store;
    const PlaybackState a{.shift = -0.3, .correction = FrameRateCorrection::Ntsc_25, .resumeAt = 3733.5};
    const PlaybackState b{.shift = 2.0, .frameRate = 23.976};
    const QString path = u"/home/someone/films/Film.srt"_s;
    QVERIFY(store.write(u"1954"_s, a));
    QVERIFY(store.write(u"a/b"_s, b));
    QVERIFY(store.write(path, a));
    QCOMPARE(store.read(u"1954"_s), a);
    QCOMPARE(store.read(u"a/b"_s), b);
    QCOMPARE(store.read(path), a);
    // Encoded as the cue files' names are: an identifier that merely looks encoded is another one.
    QVERIFY(store.read(u"a%2Fb"_s).isEmpty());
    QVERIFY(store.read(u"1955"_s).isEmpty());

    const QJsonObject file = QJsonDocument::fromJson(stateFileBytes()).object();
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
    QTest::newRow("not JSON") << QByteArray("{\"1954\": {\"shift\": 0.3");
    QTest::newRow("an array") << QByteArray("[1, 2]");
    QTest::newRow("empty") << QByteArray("");
}

void tst_PlaybackState::damagedFileIsIgnoredAndReplaced()
{
    QFETCH(QByteArray, bytes);
    writeStateFile(bytes);
    {
        LogCapture log;
        PlayerFixture f(evenCues(5), u"eng"_s, true, u"1954"_s);
        QVERIFY(!log.lines.filter(u"ERROR: ignoring the damaged playback state"_s).isEmpty());
        // The player opens as if nothing was remembered.
        QVERIFY(f.controls().playStackViewVisible());
        QVERIFY(!f.player->resumeAvailable());
        QCOMPARE(f.player->shift(), 0.0);
        f.player->hitBigPlay();
        f.player->handleKey(Qt::Key_BracketRight, u"]"_s);
    }
    // The next write replaced it with a sound file, and kept the damaged one beside it.
    QCOMPARE(PlaybackStateStore().read(u"1954"_s).shift, 0.1);
    const QDir documents(JsonFile::documentsDirectory());
    const QStringList copies = documents.entryList({u"playbackState.json.damaged-*"_s}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QFile copy(documents.filePath(copies[0]));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
}

void tst_PlaybackState::valuesNoFilmHasAreIgnored_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<PlaybackState>("read");
    QTest::newRow("resume past any film") << QByteArray(R"({"resumeAt": 1e308})") << PlaybackState{};
    QTest::newRow("resume before the start") << QByteArray(R"({"resumeAt": -5})") << PlaybackState{};
    QTest::newRow("resume as text") << QByteArray(R"({"resumeAt": "3600"})") << PlaybackState{};
    QTest::newRow("resume within a long film") << QByteArray(R"({"resumeAt": 36000})")
                                               << PlaybackState{.resumeAt = 36000.0};
    QTest::newRow("shift of years") << QByteArray(R"({"shift": -1e12})") << PlaybackState{};
    QTest::newRow("frame rate of nothing") << QByteArray(R"({"frameRate": 1e-300})") << PlaybackState{};
    QTest::newRow("frame rate past any camera") << QByteArray(R"({"frameRate": 1e9})") << PlaybackState{};
    QTest::newRow("sound values, together") << QByteArray(R"({"shift": 1.5, "frameRate": 25, "resumeAt": 61})")
                                            << PlaybackState{.shift = 1.5, .resumeAt = 61.0, .frameRate = 25.0};
}

void tst_PlaybackState::valuesNoFilmHasAreIgnored()
{
    QFETCH(QByteArray, stored);
    QFETCH(PlaybackState, read);
    writeStateFile("{\"1954\": " + stored + "}");
    QCOMPARE(PlaybackStateStore().read(u"1954"_s), read);
}

void tst_PlaybackState::aPlayerAloneWritesOnlyWhileTheLibraryIsFree()
{
    PlaybackStateStore store;
    store.setWriteUnderLibraryLock(true);
    const QString path = u"/films/Film.srt"_s;
    QVERIFY(store.write(path, PlaybackState{.shift = 1.0}));
    QCOMPARE(store.read(path).shift, 1.0);

    // An app started meanwhile holds the library: it alone writes the file.
    QLockFile app(SingleInstance::lockFileName(JsonFile::documentsDirectory()));
    QVERIFY(app.tryLock(0));
    LogCapture log;
    QVERIFY(!store.write(path, PlaybackState{.shift = 2.0}));
    QVERIFY(log.lines.contains(u"ERROR: playback state not saved: the running app keeps it"_s));
    QCOMPARE(store.read(path).shift, 1.0);
    app.unlock();
    QVERIFY(store.write(path, PlaybackState{.shift = 2.0}));
    QCOMPARE(store.read(path).shift, 2.0);
}

void tst_PlaybackState::correctionMenuOrder_data()
{
    using K = FrameRateCorrection::Kind;
    QTest::addColumn<std::optional<double>>("rate");
    QTest::addColumn<QList<K>>("order");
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

void tst_PlaybackState::filmTimeTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("seconds"); // -1: refused
    QTest::newRow("H:MM:SS") << u"1:02:13"_s << 3733.0;
    QTest::newRow("MM:SS") << u"02:13"_s << 133.0;
    QTest::newRow("seconds") << u" 45 "_s << 45.0;
    QTest::newRow("many hours") << u"100:00:00"_s << 360000.0;
    QTest::newRow("60 minutes") << u"1:60:00"_s << -1.0;
    QTest::newRow("60 seconds") << u"1:00:60"_s << -1.0;
    QTest::newRow("letters") << u"1:0a:00"_s << -1.0;
    QTest::newRow("negative") << u"-5"_s << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
    QTest::newRow("four parts") << u"1:1:1:1"_s << -1.0;
}

void tst_PlaybackState::filmTimeTexts()
{
    QFETCH(QString, typed);
    QFETCH(double, seconds);
    const std::optional<double> parsed = PlayerController::parseFilmTime(typed);
    QCOMPARE(parsed.value_or(-1), seconds);
    if (parsed)
        QCOMPARE(PlayerController::parseFilmTime(PlayerController::filmTimeText(*parsed)),
                 parsed);
    QCOMPARE(PlayerController::filmTimeText(3733.9), u"1:02:13"_s);
}

void tst_PlaybackState::nudgeKeysAndMessage()
{
    PlayerFixture f(evenCues(5), u"eng"_s, true, u"1954"_s);
    QSignalSpy messages(f.player.get(), &PlayerController::shiftMessage);
    f.player->hitBigPlayMovieBegins();

    for (int i = 0; i < 3; ++i)
        QVERIFY(f.player->handleKey(Qt::Key_BracketRight, u"]"_s));
    QCOMPARE(f.player->shift(), 0.3); // whole tenths, not 0.30000000000000004
    QCOMPARE(f.clock().shift(), 0.3);
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.last().first().toString(), u"+0.3 s"_s);
    QCOMPARE(PlaybackStateStore().read(u"1954"_s).shift, 0.3);

    f.player->handleKey(Qt::Key_BraceLeft, u"{"_s);
    QCOMPARE(f.player->shiftText(), u"\u22120.7 s"_s);
    f.player->handleKey(Qt::Key_BracketLeft, u"["_s);
    f.player->handleKey(Qt::Key_BraceRight, u"}"_s);
    QCOMPARE(f.player->shift(), 0.2);
    QVERIFY(f.controls().playerControlsActive());

    QVERIFY(f.player->handleKey(Qt::Key_0, u"0"_s));
    QCOMPARE(f.player->shift(), 0.0);
    QCOMPARE(messages.last().first().toString(), u"\u00b10.0 s"_s);
    // Nothing left to remember: the entry is gone.
    QVERIFY(!QJsonDocument::fromJson(stateFileBytes()).object().contains(u"1954"_s));
}

void tst_PlaybackState::newCommandsDoNothingBeforeAStart()
{
    PlaybackStateStore().write(u"1954"_s, PlaybackState{.resumeAt = 30.0});
    PlayerFixture f(evenCues(5), u"eng"_s, true, u"1954"_s);
    QSignalSpy goTo(f.player.get(), &PlayerController::goToTimeRequested);
    for (const auto &[key, text] : QList<std::pair<int, QString>>{
             {Qt::Key_BracketRight, u"]"_s}, {Qt::Key_BraceLeft, u"{"_s}, {Qt::Key_0, u"0"_s}, {Qt::Key_G, u"g"_s}})
        QVERIFY(f.player->handleKey(key, text));
    f.player->setCorrection(FrameRateCorrection::_25_24);
    QVERIFY(!f.player->goToTime(u"0:00:10"_s));
    QCOMPARE(goTo.size(), 0);
    QCOMPARE(f.player->shift(), 0.0);
    QCOMPARE(f.player->correction(), int(FrameRateCorrection::None));
    QVERIFY(!f.clock().isRunning());
    QVERIFY(f.controls().playStackViewVisible());
    QCOMPARE(PlaybackStateStore().read(u"1954"_s), PlaybackState{.resumeAt = 30.0});

    f.player->hitBigPlay();
    f.player->handleKey(Qt::Key_G, u"g"_s);
    QCOMPARE(goTo.size(), 1);
}

void tst_PlaybackState::correctionMovesTheTotalTimeAndIsRemembered()
{
    // The last cue ends at 7200 s: two hours as timed.
    QList<Cue> cues = evenCues(3);
    cues.last().endSeconds = 7200;
    PlaybackStateStore().write(u"1954"_s, PlaybackState{.frameRate = 25.0});
    {
        PlayerFixture f(cues, u"eng"_s, true, u"1954"_s);
        QCOMPARE(f.controls().totalTimeText(), u"02:00:00"_s);
        QCOMPARE(f.player->correctionChoices().at(1).toMap().value(u"title"_s).toString(), u"25 → 23.976"_s);
        f.player->hitBigPlay();
        f.player->setCorrection(FrameRateCorrection::_25_24);
        QCOMPARE(f.clock().rateFactor(), 25.0 / 24.0);
        QCOMPARE(f.controls().totalTimeText(), u"02:05:00"_s);
        QCOMPARE(f.player->sliderFilmTimeText(3), u"2:05:00"_s);
    }
    PlayerFixture again(cues, u"eng"_s, true, u"1954"_s);
    QCOMPARE(again.player->correction(), int(FrameRateCorrection::_25_24));
    QCOMPARE(again.controls().totalTimeText(), u"02:05:00"_s);
    QCOMPARE(PlaybackStateStore().read(u"1954"_s).frameRate, 25.0);
}

void tst_PlaybackState::goToTimeKeepsRunningOrPaused()
{
    PlayerFixture f(evenCues(5));
    f.player->hitBigPlay();
    QVERIFY(f.player->goToTime(u"0:00:05"_s)); // cue 2: 5 to 6
    QVERIFY(f.clock().isRunning());
    QCOMPARE(f.text().text(), u"cue 2"_s);
    QCOMPARE(f.player->currentFilmTimeText(), u"0:00:05"_s);
    QCOMPARE(f.controls().sliderValue(), 2.0);

    f.player->didPressPause();
    QVERIFY(!f.player->goToTime(u"five"_s));
    QCOMPARE(f.player->currentFilmTimeText(), u"0:00:05"_s);
    QVERIFY(f.player->goToTime(u"7"_s));
    QVERIFY(!f.clock().isRunning());
    QVERIFY(f.controls().playButtonVisible());
    QCOMPARE(f.text().text(), u"cue 3"_s);
    QVERIFY(f.text().textVisible());
}

void tst_PlaybackState::resumeAfterCloseAndReopen()
{
    {
        PlayerFixture f(evenCues(100), u"eng"_s, true, u"1954"_s);
        QVERIFY(!f.player->resumeAvailable());
        f.player->hitBigPlayMovieBegins();
        f.player->setCorrection(FrameRateCorrection::_24_25);
        f.player->nudge(1.0);
        play(f, 100.02); // film time 100 and a little
        f.player->closeSubtitlesView();
    }
    const PlaybackState stored = PlaybackStateStore().read(u"1954"_s);
    QVERIFY(stored.resumeAt.has_value());
    QVERIFY(*stored.resumeAt >= 100 && *stored.resumeAt < 100.1);

    PlayerFixture f(evenCues(100), u"eng"_s, true, u"1954"_s);
    QVERIFY(f.player->resumeAvailable());
    QCOMPARE(f.player->resumeText(), u"Resume at 0:01:40"_s);
    QCOMPARE(f.player->shift(), 1.0);
    f.idleTimer.disabled = false;

    f.player->hitResume();
    // As a start button does around the clock.
    QVERIFY(!f.controls().playStackViewVisible());
    QVERIFY(!f.controls().panelHidden());
    QVERIFY(f.idleTimer.disabled);
    QVERIFY(f.clock().isRunning());
    QCOMPARE(f.clock().filmTime(), *stored.resumeAt);
    // Film time 100 is cue time (100 - 1) × 25/24 = 103.1: cue 51 (103 to 104).
    QCOMPARE(f.text().text(), u"cue 51"_s);
    QVERIFY(f.text().textVisible());

    // The overlay is gone for good: a second resume changes nothing.
    f.player->didPressPause();
    f.player->hitResume();
    QVERIFY(!f.clock().isRunning());
}

void tst_PlaybackState::finishingTheFilmForgetsTheResumePosition()
{
    PlaybackStateStore().write(u"1954"_s, PlaybackState{.shift = 0.5, .resumeAt = 2.5});
    PlayerFixture f(evenCues(3), u"eng"_s, true, u"1954"_s);
    f.player->hitResume();
    play(f, 10);
    QVERIFY(!f.clock().isRunning());
    f.player->closeSubtitlesView(); // closing again after the end changes nothing
    QCOMPARE(PlaybackStateStore().read(u"1954"_s), PlaybackState{.shift = 0.5});
}

QTEST_MAIN(tst_PlaybackState)
#include "tst_PlaybackState.moc"
