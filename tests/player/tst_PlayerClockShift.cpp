#include <QtTest>

#include "support/ManualTimeSource.h"
#include "PlayerTestCues.h"
#include "RecordingClockEffects.h"
#include "player/PlayerClock.h"

using PlayerTestCues::cue;
using PlayerTestCues::evenCues;

/**
 * The clock against a film that it does not match as timed: a shift (nudge), a frame-rate
 * correction, jumps to a film time and a start at a remembered film time. Cue times map to film
 * time as s × factor + shift; the tick itself stays one cue per tick, by index.
 */
class tst_PlayerClockShift : public QObject
{
    Q_OBJECT

private:
    ManualTimeSource time;
    RecordingClockEffects effects;
    std::unique_ptr<PlayerClock> clock;

    void load(const QList<Cue> &cues)
    {
        time = ManualTimeSource();
        effects = RecordingClockEffects();
        clock = std::make_unique<PlayerClock>(time, effects);
        clock->load(cues);
    }
    void tickAfter(double seconds)
    {
        time.advance(seconds);
        clock->onTick();
    }
    /** Ticks every 0.05 s until a cue other than the one on screen shows; its text ("" if none came). */
    QString nextShown(double within)
    {
        const qsizetype before = effects.shown.size();
        for (double waited = 0; waited < within && clock->isRunning(); waited += 0.05) {
            tickAfter(0.05);
            if (effects.shown.size() > before)
                return effects.shown.last();
        }
        return {};
    }

private slots:
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("default.info=false")); }
    void cleanup() { QLoggingCategory::setFilterRules({}); }

    void nudge_data();
    void nudge();
    void nudgeWhilePausedChangesNoFilmTime();
    void identityMappingKeepsTheClockAsTimed();
    void correctionOverATwoHourFilm_data();
    void correctionOverATwoHourFilm();
    void goToTime_data();
    void goToTime();
    void startAtAFilmTimeThenPauseAndStep();
};

void tst_PlayerClockShift::nudge_data()
{
    QTest::addColumn<double>("filmTime");
    QTest::addColumn<double>("shift");
    QTest::addColumn<QString>("onScreen"); // "" = no text
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QString>("next");

    // evenCues: cue i from 1 + 2i to 2 + 2i seconds.
    QTest::newRow("during a cue, later into the gap before it") << 3.5 << 1.0 << "" << qint64(0) << "cue 1";
    QTest::newRow("during a cue, earlier into the gap after it") << 3.5 << -1.0 << "" << qint64(1) << "cue 2";
    QTest::newRow("during a cue, a tenth stays on it") << 3.5 << 0.1 << "cue 1" << qint64(1) << "cue 2";
    QTest::newRow("between cues, earlier into the next") << 2.5 << -0.7 << "cue 1" << qint64(1) << "cue 2";
    QTest::newRow("between cues, later into the previous") << 2.5 << 1.0 << "cue 0" << qint64(0) << "cue 1";
    QTest::newRow("before the first, earlier into it") << 0.5 << -0.6 << "cue 0" << qint64(0) << "cue 1";
    QTest::newRow("before the first, later") << 0.5 << 0.3 << "" << qint64(-1) << "cue 0";
    QTest::newRow("far earlier skips cues, never replays them") << 10.5 << -5.0 << "cue 7" << qint64(7) << "cue 8";
    QTest::newRow("far later goes back without replaying") << 10.5 << 5.0 << "cue 2" << qint64(2) << "cue 3";
}

void tst_PlayerClockShift::nudge()
{
    QFETCH(double, filmTime);
    QFETCH(double, shift);
    QFETCH(QString, onScreen);
    QFETCH(qint64, current);
    QFETCH(QString, next);

    load(evenCues(20));
    clock->hitBigPlayMovieBegins();
    while (clock->filmTime() < filmTime - 1e-9)
        tickAfter(std::min(0.05, filmTime - clock->filmTime()));
    const QStringList shownBefore = effects.shown;
    const bool onScreenBefore = effects.textVisible;

    clock->setShift(shift);
    QVERIFY(clock->isRunning());
    // evenCues(20) ends at 40 s as timed; the total follows the shift.
    QCOMPARE(effects.totalTimeText, PlayerClock::timeCodeFromSeconds(qint32(40 + shift)));
    QCOMPARE(clock->filmTime(), filmTime); // the film goes on where it is
    QCOMPARE(clock->currentSubtitlePartNo(), current);
    QCOMPARE(effects.textVisible, !onScreen.isEmpty());
    if (!onScreen.isEmpty()) {
        QCOMPARE(effects.text, onScreen);
        QVERIFY(clock->subtitles()[current].active);
    }
    // A cue that stays on screen is not drawn (or announced) again.
    if (onScreenBefore && !shownBefore.isEmpty() && shownBefore.last() == onScreen)
        QCOMPARE(effects.shown, shownBefore);

    QCOMPARE(nextShown(10), next);
    // The next one is due at its shifted start, within one tick.
    const double dueAt = clock->subtitles()[clock->currentSubtitlePartNo()].startSeconds + shift;
    QVERIFY2(clock->filmTime() > dueAt && clock->filmTime() <= dueAt + 0.05 + 1e-9,
             qPrintable(QString::number(clock->filmTime())));
}

void tst_PlayerClockShift::nudgeWhilePausedChangesNoFilmTime()
{
    load(evenCues(5));
    clock->hitBigPlay(); // cue 0 at film time 1
    tickAfter(0.5);
    clock->didPressPause();
    time.advance(20);
    clock->setShift(2.0); // film 1.5 is cue time -0.5: before the first cue
    QVERIFY(!clock->isRunning());
    QCOMPARE(clock->currentSubtitlePartNo(), -1);
    QVERIFY(!effects.textVisible);
    QCOMPARE(*clock->secondsUntilTimer(), 1.5);

    clock->didPressPlay();
    QCOMPARE(clock->filmTime(), 1.5);
    QCOMPARE(nextShown(5), "cue 0");
    QVERIFY(clock->filmTime() > 3.0 && clock->filmTime() <= 3.05 + 1e-9);

    // Stepping lands on cue starts in film time.
    clock->didPressFastForward();
    QCOMPARE(effects.text, "cue 1");
    QCOMPARE(clock->filmTime(), 5.0);
    clock->setShift(0); // film time 5 is cue 2's start
    QCOMPARE(effects.text, "cue 2");
    QCOMPARE(clock->currentSubtitlePartNo(), 2);
}

void tst_PlayerClockShift::identityMappingKeepsTheClockAsTimed()
{
    load({cue(1, 2, "a"), cue(3, 4, "b")});
    clock->setMapping(0, 1);
    clock->hitBigPlayMovieBegins();
    tickAfter(1.0); // exactly at the start: not yet, as without a mapping
    QVERIFY(effects.shown.isEmpty());
    tickAfter(0.05);
    QCOMPARE(effects.shown, QStringList{"a"});
    QCOMPARE(clock->totalTimeText(), "00:00:04");
}

void tst_PlayerClockShift::correctionOverATwoHourFilm_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("shift");

    const double ntsc = 24000.0 / 1001.0;
    QTest::newRow("23.976 -> 25") << ntsc << 25.0 << 0.0;
    QTest::newRow("25 -> 23.976") << 25.0 << ntsc << 0.0;
    QTest::newRow("24 -> 25") << 24.0 << 25.0 << 0.0;
    QTest::newRow("25 -> 24") << 25.0 << 24.0 << 0.0;
    QTest::newRow("23.976 -> 24") << ntsc << 24.0 << 0.0;
    QTest::newRow("24 -> 23.976") << 24.0 << ntsc << 0.0;
    QTest::newRow("25 -> 23.976 with a nudge of -1.3 s") << 25.0 << ntsc << -1.3;
}

void tst_PlayerClockShift::correctionOverATwoHourFilm()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, shift);

    // A cue of three seconds every 4.5 seconds: the last starts at 7197.5 s, almost two hours in.
    QList<Cue> cues;
    for (int i = 0; i < 1600; ++i)
        cues.append(cue(2.0 + 4.5 * i, 5.0 + 4.5 * i, QStringLiteral("cue %1").arg(i)));
    load(cues);
    const double factor = from / to;
    clock->setMapping(shift, factor);
    QCOMPARE(clock->totalTimeText(), PlayerClock::timeCodeFromSeconds(qint32(cues.last().endSeconds * factor + shift)));

    clock->hitBigPlayMovieBegins();
    double lastShownAt = -1;
    while (clock->isRunning()) {
        tickAfter(0.05);
        if (lastShownAt < 0 && effects.shown.size() == cues.size())
            lastShownAt = clock->filmTime();
    }
    // Every cue once, in order: none skipped, none replayed.
    QCOMPARE(effects.shown.size(), cues.size());
    QCOMPARE(effects.shown.first(), "cue 0");
    QCOMPARE(effects.shown.last(), "cue 1599");
    const double expected = cues.last().startSeconds * factor + shift;
    QVERIFY2(lastShownAt > expected && lastShownAt <= expected + 0.05 + 1e-6,
             qPrintable(QStringLiteral("shown at %1, due at %2").arg(lastShownAt).arg(expected)));
    QCOMPARE(effects.ended, 1);
    QVERIFY(clock->filmTime() > cues.last().endSeconds * factor + shift);
}

void tst_PlayerClockShift::goToTime_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<double>("shift");
    QTest::addColumn<double>("target");
    QTest::addColumn<QString>("onScreen");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QString>("timeText");

    for (const bool running : {true, false}) {
        const char *state = running ? "running" : "paused";
        // evenCues(5): the last cue runs from 9 to 10.
        QTest::addRow("%s: into a cue", state) << running << 0.0 << 5.5 << "cue 2" << qint64(2) << "00:00:05";
        QTest::addRow("%s: between cues", state) << running << 0.0 << 6.5 << "" << qint64(2) << "00:00:06";
        QTest::addRow("%s: past the end", state) << running << 0.0 << 3725.0 << "" << qint64(4) << "01:02:05";
        QTest::addRow("%s: before the start", state) << running << 0.0 << 0.5 << "" << qint64(-1) << "00:00:00";
        QTest::addRow("%s: before zero is zero", state) << running << 0.0 << -8.0 << "" << qint64(-1) << "00:00:00";
        QTest::addRow("%s: into a shifted cue", state) << running << 30.0 << 35.5 << "cue 2" << qint64(2) << "00:00:35";
    }
}

void tst_PlayerClockShift::goToTime()
{
    QFETCH(bool, running);
    QFETCH(double, shift);
    QFETCH(double, target);
    QFETCH(QString, onScreen);
    QFETCH(qint64, current);
    QFETCH(QString, timeText);

    load(evenCues(5));
    clock->setMapping(shift, 1);
    clock->hitBigPlay();
    tickAfter(0.3);
    if (!running)
        clock->didPressPause();

    clock->goToFilmTime(target);
    QCOMPARE(clock->isRunning(), running);
    QCOMPARE(clock->currentFilmTime(), std::max(0.0, target));
    QCOMPARE(clock->currentSubtitlePartNo(), current);
    QCOMPARE(effects.textVisible, !onScreen.isEmpty());
    if (!onScreen.isEmpty())
        QCOMPARE(effects.text, onScreen);
    QCOMPARE(effects.timeText, timeText);
    QCOMPARE(effects.position, float(current));
    const qsizetype shownAfterJump = effects.shown.size();

    if (!running) {
        time.advance(60); // the paused clock stays at the target
        clock->didPressPlay();
        QCOMPARE(clock->filmTime(), std::max(0.0, target));
    }
    tickAfter(0.05);
    // Past the end, the next tick ends the playback, as the last cue's end passing does.
    QCOMPARE(effects.ended, target > 10 + shift ? 1 : 0);
    // From the jump on, the cues follow one by one from the chosen one: none before it shows. (Play
    // after a pause in a gap shows the cue before the gap once more, for one tick, as always.)
    if (target <= 10 + shift) {
        while (clock->isRunning())
            tickAfter(0.05);
        for (qsizetype i = shownAfterJump; i < effects.shown.size(); ++i) {
            const qint64 number = effects.shown[i].mid(4).toLongLong();
            QVERIFY2(number > current || (number == current && (!onScreen.isEmpty() || !running)),
                     qPrintable(effects.shown[i]));
        }
        QCOMPARE(effects.ended, 1);
    }
}

void tst_PlayerClockShift::startAtAFilmTimeThenPauseAndStep()
{
    load(evenCues(10));
    clock->setMapping(0.5, 25.0 / 24.0);
    clock->startAtFilmTime(7.9); // cue time (7.9 - 0.5) × 24/25 = 7.104: cue 3 (7 to 8)
    QVERIFY(clock->isRunning());
    QCOMPARE(effects.playing, true);
    QVERIFY(effects.countdown);
    QCOMPARE(effects.shown, QStringList{"cue 3"});
    QCOMPARE(clock->filmTime(), 7.9);

    clock->didPressPause();
    time.advance(100);
    clock->didPressPlay();
    QCOMPARE(clock->filmTime(), 7.9);

    // Rewind lands on the previous cue's start in film time: 5 × 25/24 + 0.5.
    clock->didPressRewind();
    QCOMPARE(effects.text, "cue 2");
    QCOMPARE(clock->filmTime(), 5.0 * 25.0 / 24.0 + 0.5);
    QCOMPARE(nextShown(5), "cue 3");
    QVERIFY(clock->filmTime() > 7.0 * 25.0 / 24.0 + 0.5);
}

QTEST_GUILESS_MAIN(tst_PlayerClockShift)
#include "tst_PlayerClockShift.moc"
