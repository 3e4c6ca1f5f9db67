/*
 * Tests the player's subtitle shift, frame-rate correction, go-to-time and resume position, and
 * how each is kept per identifier in PlaybackStateStore. Each test builds a PlayerFixture whose
 * manual time source play() advances while ticking the clock, so playback moves only when a test
 * asks. The tests check the controller, the clock, the on-screen text and controls, and what the
 * store reads back afterwards. Scopes that close a fixture and then open a second one show what
 * survives a reopen.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "PlayerFixture.h"
#include "player/PlaybackAdjustments.h"
#include "storage/PlaybackStateStore.h"
#include "player/PlayerClock.h"

using namespace Qt::StringLiterals;
using PlayerTestCues::evenCues;

/**
 * The shift, the frame-rate correction, go-to-time and the resume position, as the player's keys,
 * menu and start overlay use them, and how they are remembered per subtitle.
 */
class tst_PlaybackAdjustments : public QObject
{
    Q_OBJECT

    /** Ticks the fixture's clock every 0.05 s for `seconds`. */
    static void play(PlayerFixture &f, double seconds)
    {
        // The loop stops early once the clock stops, so playing past the end adds no ticks. The
        // 1e-9 margin keeps a sum of forty 0.05 steps that lands just under 2 from allowing a
        // forty-first tick.
        for (double t = 0; t < seconds - 1e-9 && f.clock().isRunning(); t += 0.05) {
            f.time.advance(0.05);
            f.clock().onTick();
        }
    }

private slots:
    void initTestCase()
    {
        // This runs once for the whole class. The filter rule hides info logging from the test
        // output.
        PlayerFixture::initSettingsAndDocuments();
        QLoggingCategory::setFilterRules(u"default.info=false"_s);
    }
    // Each test fails at once unless emptyDocuments() succeeds, so the store starts empty and no
    // test sees state left by another.
    void init() { QVERIFY(PlayerFixture::emptyDocuments()); }

    void filmTimeTexts_data();
    void filmTimeTexts();
    void filmTimesLookLikeTheTimeLabels_data();
    void filmTimesLookLikeTheTimeLabels();
    void nudgeKeysAndMessage();
    void newCommandsDoNothingBeforeAStart();
    void correctionMovesTheTotalTimeAndIsRemembered();
    void afterTheEndAShiftOrCorrectionWaitsForTheNextStart();
    void goToTimeKeepsRunningOrPaused();
    void resumeAfterCloseAndReopen();
    void finishingTheFilmForgetsTheResumePosition();
};

void tst_PlaybackAdjustments::filmTimeTexts_data()
{
    QTest::addColumn<QString>("typed");
    // parseFilmTime returns an optional, and value_or(-1) turns a refusal into this -1.
    QTest::addColumn<double>("seconds"); // -1: refused
    // 1 × 3600 + 2 × 60 + 13 = 3733.
    QTest::newRow("H:MM:SS") << u"1:02:13"_s << 3733.0;
    QTest::newRow("MM:SS") << u"02:13"_s << 133.0;
    QTest::newRow("seconds") << u" 45 "_s << 45.0;
    // Hours have no upper limit: 100 × 3600 = 360000.
    QTest::newRow("many hours") << u"100:00:00"_s << 360000.0;
    // Minute and second fields above the hour part must stay under 60.
    QTest::newRow("60 minutes") << u"1:60:00"_s << -1.0;
    QTest::newRow("60 seconds") << u"1:00:60"_s << -1.0;
    QTest::newRow("letters") << u"1:0a:00"_s << -1.0;
    QTest::newRow("negative") << u"-5"_s << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
    // At most three colon-separated parts are accepted.
    QTest::newRow("four parts") << u"1:1:1:1"_s << -1.0;
}

void tst_PlaybackAdjustments::filmTimeTexts()
{
    QFETCH(QString, typed);
    QFETCH(double, seconds);
    const std::optional<double> parsed = PlaybackAdjustments::parseFilmTime(typed);
    QCOMPARE(parsed.value_or(-1), seconds);
    // Checks the round trip: the text written for a parsed value parses back to the same value.
    if (parsed)
        QCOMPARE(PlaybackAdjustments::parseFilmTime(PlaybackAdjustments::filmTimeText(*parsed)),
                 parsed);
    // Fractions are dropped, not rounded: 3733.9 gives :13, not :14. Hours are padded to two
    // digits.
    QCOMPARE(PlaybackAdjustments::filmTimeText(3733.9), u"01:02:13"_s);
}

void tst_PlaybackAdjustments::filmTimesLookLikeTheTimeLabels_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("under a minute") << 24.7;
    QTest::newRow("just under a minute") << 59.99;
    QTest::newRow("an hour") << 3600.0;
    QTest::newRow("a day less a second") << 86399.0;
    QTest::newRow("a hundred hours") << 360000.0;
}

void tst_PlaybackAdjustments::filmTimesLookLikeTheTimeLabels()
{
    // The go-to-time entry, the slider's drag, the resume choice and the lock message write film
    // times as the elapsed and total labels do.
    QFETCH(double, seconds);
    // The qint32 cast truncates 24.7 to 24 and 59.99 to 59, matching filmTimeText's dropped
    // fraction.
    QCOMPARE(PlaybackAdjustments::filmTimeText(seconds), PlayerClock::timeCodeFromSeconds(qint32(seconds)));
}

void tst_PlaybackAdjustments::nudgeKeysAndMessage()
{
    // The reads of "1954" below show that the fourth argument is the identifier under which this
    // subtitle's state is stored.
    PlayerFixture f(evenCues(5), u"eng"_s, QString(), u"1954"_s);
    QSignalSpy messages(f.player.get(), &PlayerController::shiftMessage);
    // A start is needed first, because adjustment commands do nothing before one (see
    // newCommandsDoNothingBeforeAStart).
    f.player->hitBigPlayMovieBegins();

    // Each ']' adds 0.1 s, and handleKey reports the key as handled.
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.player->handleKey(Qt::Key_BracketRight, u"]"_s));
    QCOMPARE(f.player->shift(), 0.3); // whole tenths, not 0.30000000000000004
    QCOMPARE(f.clock().shift(), 0.3);
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.last().first().toString(), u"+0.3 s"_s);
    // Every nudge is written to the store straight away, not only when the player closes.
    QCOMPARE(PlaybackStateStore().read(u"1954"_s).shift, 0.3);

    f.player->handleKey(Qt::Key_BraceLeft, u"{"_s);
    // '{' steps a whole second back: 0.3 − 1.0 = −0.7. The text uses the minus sign U+2212.
    QCOMPARE(f.player->shiftText(), u"\u22120.7 s"_s);
    // '[' takes 0.1 and '}' adds 1.0: −0.7 − 0.1 + 1.0 = 0.2.
    f.player->handleKey(Qt::Key_BracketLeft, u"["_s);
    f.player->handleKey(Qt::Key_BraceRight, u"}"_s);
    QCOMPARE(f.player->shift(), 0.2);
    QVERIFY(f.controls().playerControlsActive());

    QVERIFY(f.player->handleKey(Qt::Key_0, u"0"_s));
    QCOMPARE(f.player->shift(), 0.0);
    // A zero shift is written with ± instead of a sign.
    QCOMPARE(messages.last().first().toString(), u"\u00b10.0 s"_s);
    // Nothing left to remember: the entry is gone.
    QFile file(PlaybackStateStore().filePath());
    // A missing file reads as empty bytes and gives an empty object, so this passes whether the
    // file is gone or only the key is.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QVERIFY(!QJsonDocument::fromJson(bytes).object().contains(u"1954"_s));
}

void tst_PlaybackAdjustments::newCommandsDoNothingBeforeAStart()
{
    // A stored resume position must come through the whole test untouched.
    PlaybackStateStore().write(u"1954"_s, PlaybackState{.resumeAt = 30.0});
    PlayerFixture f(evenCues(5), u"eng"_s, QString(), u"1954"_s);
    QSignalSpy goTo(f.player.get(), &PlayerController::goToTimeRequested);
    // Before any start, each of these keys is still reported as handled, although none has an
    // effect.
    for (const auto &[key, text] : QList<std::pair<int, QString>>{
             {Qt::Key_BracketRight, u"]"_s}, {Qt::Key_BraceLeft, u"{"_s}, {Qt::Key_0, u"0"_s}, {Qt::Key_G, u"g"_s}})
        QVERIFY(f.player->handleKey(key, text));
    f.player->setCorrection(FrameRateCorrection::_25_24);
    // Go-to-time refuses without a start and emits no request.
    QVERIFY(!f.player->goToTime(u"0:00:10"_s));
    QCOMPARE(goTo.size(), 0);
    QCOMPARE(f.player->shift(), 0.0);
    QCOMPARE(f.player->correction(), int(FrameRateCorrection::None));
    QVERIFY(!f.clock().isRunning());
    QVERIFY(f.controls().playStackViewVisible());
    // The player was never started, so the stored entry is exactly as it was written.
    QCOMPARE(PlaybackStateStore().read(u"1954"_s), PlaybackState{.resumeAt = 30.0});

    f.player->hitBigPlay();
    // After a start, 'g' emits goToTimeRequested once.
    f.player->handleKey(Qt::Key_G, u"g"_s);
    QCOMPARE(goTo.size(), 1);
}

void tst_PlaybackAdjustments::correctionMovesTheTotalTimeAndIsRemembered()
{
    // The last cue ends at 7200 s: two hours as timed.
    QList<Cue> cues = evenCues(3);
    // Ends the last cue at 7200 s, so the uncorrected total reads 02:00:00.
    cues.last().endSeconds = 7200;
    // A stored frame rate of 25 orders the correction menu, which puts 25 → 23.976 second.
    PlaybackStateStore().write(u"1954"_s, PlaybackState{.frameRate = 25.0});
    {
        PlayerFixture f(cues, u"eng"_s, QString(), u"1954"_s);
        QCOMPARE(f.controls().totalTimeText(), u"02:00:00"_s);
        QCOMPARE(f.player->correctionChoices().at(1).toMap().value(u"title"_s).toString(), u"25 → 23.976"_s);
        f.player->hitBigPlay();
        f.player->setCorrection(FrameRateCorrection::_25_24);
        QCOMPARE(f.clock().rateFactor(), 25.0 / 24.0);
        // 7200 × 25/24 = 7500 s, which is 02:05:00.
        QCOMPARE(f.controls().totalTimeText(), u"02:05:00"_s);
        // Slider value 3 is one past the last cue index, so it is the end and gives the corrected
        // total.
        QCOMPARE(f.player->sliderFilmTimeText(3), u"02:05:00"_s);
    }
    // The first fixture's scope has ended, so this fixture reads only what the store kept.
    PlayerFixture again(cues, u"eng"_s, QString(), u"1954"_s);
    QCOMPARE(again.player->correction(), int(FrameRateCorrection::_25_24));
    QCOMPARE(again.controls().totalTimeText(), u"02:05:00"_s);
    // Choosing a correction does not change the stored frame rate.
    QCOMPARE(PlaybackStateStore().read(u"1954"_s).frameRate, 25.0);
}

void tst_PlaybackAdjustments::afterTheEndAShiftOrCorrectionWaitsForTheNextStart()
{
    // Four cues: the end asks for a rating, and the player stays open.
    PlayerFixture f(evenCues(4), u"eng"_s, QString(), u"1954"_s);
    f.player->hitBigPlay();
    // Slider value 3 is the last cue of four. That cue runs from 7 to 8 s, so two seconds of play
    // go past its end.
    f.player->timeSliderChanged(3);
    play(f, 2);
    QVERIFY(!f.clock().isRunning());
    QVERIFY(f.player->adjustments().playbackEnded());
    QVERIFY(!f.text().textVisible());
    // At the end the slider rests on the cue count, 4.
    QCOMPARE(f.controls().sliderValue(), 4.0);

    // Only the mapping changes: no cue comes back, the slider stays at the end, nothing runs.
    f.player->nudge(1.0);
    f.player->setCorrection(FrameRateCorrection::_25_24);
    QCOMPARE(f.clock().shift(), 1.0);
    QCOMPARE(f.clock().rateFactor(), 25.0 / 24.0);
    QVERIFY(!f.clock().isRunning());
    QVERIFY(!f.text().textVisible());
    QCOMPARE(f.controls().sliderValue(), 4.0);
    QVERIFY(f.controls().playButtonVisible());
    // The last cue ends at 8 s as timed: 8 × 25/24 + 1 = 9.3 s of film.
    QCOMPARE(f.controls().totalTimeText(), u"00:00:09"_s);
    QCOMPARE(PlaybackStateStore().read(u"1954"_s),
             (PlaybackState{.shift = 1.0, .correction = FrameRateCorrection::_25_24}));

    // Go-to-time leaves the end: film time 3 is cue time 1.92, in cue 0, and the slider follows it.
    QVERIFY(f.player->goToTime(u"3"_s));
    QVERIFY(!f.player->adjustments().playbackEnded());
    QCOMPARE(f.text().text(), u"cue 0"_s);
    QVERIFY(f.text().textVisible());
    // The slider value follows the index of the cue now shown, 0.
    QCOMPARE(f.controls().sliderValue(), 0.0);
}

void tst_PlaybackAdjustments::goToTimeKeepsRunningOrPaused()
{
    // This fixture has no identifier, and this test reads nothing from the store.
    PlayerFixture f(evenCues(5));
    f.player->hitBigPlay();
    QVERIFY(f.player->goToTime(u"0:00:05"_s)); // cue 2: 5 to 6
    QVERIFY(f.clock().isRunning());
    QCOMPARE(f.text().text(), u"cue 2"_s);
    QCOMPARE(f.player->currentFilmTimeText(), u"00:00:05"_s);
    QCOMPARE(f.controls().sliderValue(), 2.0);

    f.player->didPressPause();
    // Text that doesn't parse is refused and leaves the position where it was.
    QVERIFY(!f.player->goToTime(u"five"_s));
    QCOMPARE(f.player->currentFilmTimeText(), u"00:00:05"_s);
    // 7 s falls in cue 3 (7 to 8). A paused player stays paused but shows the cue.
    QVERIFY(f.player->goToTime(u"7"_s));
    QVERIFY(!f.clock().isRunning());
    QVERIFY(f.controls().playButtonVisible());
    QCOMPARE(f.text().text(), u"cue 3"_s);
    QVERIFY(f.text().textVisible());
}

void tst_PlaybackAdjustments::resumeAfterCloseAndReopen()
{
    {
        // A hundred cues keep the film running well past 100 s.
        PlayerFixture f(evenCues(100), u"eng"_s, QString(), u"1954"_s);
        // Nothing is stored yet, so there is no resume choice.
        QVERIFY(!f.player->resumeAvailable());
        f.player->hitBigPlayMovieBegins();
        f.player->setCorrection(FrameRateCorrection::_24_25);
        f.player->nudge(1.0);
        play(f, 100.02); // film time 100 and a little
        // Closing the view is what stores the resume position.
        f.player->closeSubtitlesView();
    }
    const PlaybackState stored = PlaybackStateStore().read(u"1954"_s);
    QVERIFY(stored.resumeAt.has_value());
    // Play stops at some tick within a tenth of a second after 100.
    QVERIFY(*stored.resumeAt >= 100 && *stored.resumeAt < 100.1);

    PlayerFixture f(evenCues(100), u"eng"_s, QString(), u"1954"_s);
    QVERIFY(f.player->resumeAvailable());
    // 100 s is 00:01:40.
    QCOMPARE(f.player->resumeText(), u"Resume at 00:01:40"_s);
    QCOMPARE(f.player->shift(), 1.0);
    // Turning the idle timer on lets the test see hitResume turn it off again.
    f.idleTimer.disabled = false;

    f.player->hitResume();
    // As a start button does around the clock.
    QVERIFY(!f.controls().playStackViewVisible());
    QVERIFY(!f.controls().panelHidden());
    QVERIFY(f.idleTimer.disabled);
    QVERIFY(f.clock().isRunning());
    // The clock restarts exactly at the stored film time.
    QCOMPARE(f.clock().filmTime(), *stored.resumeAt);
    // Film time 100 is cue time (100 - 1) × 25/24 = 103.1: cue 51 (103 to 104).
    QCOMPARE(f.text().text(), u"cue 51"_s);
    QVERIFY(f.text().textVisible());

    // The overlay is gone for good: a second resume changes nothing.
    f.player->didPressPause();
    // A second resume after a pause does not start the clock.
    f.player->hitResume();
    QVERIFY(!f.clock().isRunning());
}

void tst_PlaybackAdjustments::finishingTheFilmForgetsTheResumePosition()
{
    // The stored shift of 0.5 must outlive the end of the film. The resume position must not.
    PlaybackStateStore().write(u"1954"_s, PlaybackState{.shift = 0.5, .resumeAt = 2.5});
    PlayerFixture f(evenCues(3), u"eng"_s, QString(), u"1954"_s);
    f.player->hitResume();
    // Three cues end at 6 s cue time, 6.5 s film time with the shift, so ten seconds reach the
    // end. play() stops ticking once the clock stops.
    play(f, 10);
    QVERIFY(!f.clock().isRunning());
    f.player->closeSubtitlesView(); // closing again after the end changes nothing
    // Only resumeAt is dropped. The shift stays stored.
    QCOMPARE(PlaybackStateStore().read(u"1954"_s), PlaybackState{.shift = 0.5});
}

QTEST_MAIN(tst_PlaybackAdjustments)
#include "tst_PlaybackAdjustments.moc"
