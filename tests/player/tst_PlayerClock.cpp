/*
 * Drives PlayerClock against a ManualTimeSource and a RecordingClockEffects, so film time moves
 * only when a test moves it. After each start, tick, pause, step, slider move or shift, the tests
 * check the clock's state and the effects it recorded. Each test calls load first, which rebuilds
 * the time source, the recorder and the clock together, so nothing carries over from one test to
 * the next. Ticks are run by hand, except in the timer test, where runFor fires the clock's own
 * tick timer. Starts and ends count only once passed: a cue exactly at its start time is not yet
 * shown.
 */
#include <QtTest>

#include "support/ManualTimeSource.h"
#include "PlayerTestCues.h"
#include "RecordingClockEffects.h"
#include "player/PlayerClock.h"

using PlayerTestCues::cue;
using PlayerTestCues::evenCues;

using RecordingEffects = RecordingClockEffects;

// Each private slot is one Qt Test case, run in declaration order by QTEST_GUILESS_MAIN below.
class tst_PlayerClock : public QObject
{
    Q_OBJECT

private:
    // The film clock the PlayerClock reads; tests move it with advance, or with runFor to let its
    // timers fire.
    ManualTimeSource time;
    // Collects what the clock asks the screen to do: shown texts in order, text visibility,
    // playing state, countdown, position, time texts and an end counter.
    RecordingEffects effects;
    // Held through a pointer so that load can build a new clock on the freshly reset time source
    // and recorder.
    std::unique_ptr<PlayerClock> clock;

    // The order matters: the time source and recorder are reset first, then the clock is built
    // from them and given the cues. Every test therefore starts at the new source's time with
    // nothing recorded.
    void load(const QList<Cue> &cues)
    {
        time = ManualTimeSource();
        effects = RecordingEffects();
        clock = std::make_unique<PlayerClock>(time, effects);
        clock->load(cues);
    }
    /** Steps the film clock by `seconds` and runs one tick. */
    void tickAfter(double seconds)
    {
        // onTick is called directly, not through the clock's timer, so exactly one tick runs
        // however far time moved. The catch-up test relies on this.
        time.advance(seconds);
        clock->onTick();
    }

private slots:
    void loadedState();
    void startAtFirstCueShowsItAtOnce();
    void startWithFilmWalksThroughGapsTouchingCuesAndTheEnd();
    void pauseAndResumeContinueFromThePausedTime();
    void resumingInAGapShowsThePreviousCueForOneTick();
    void overlappingCueReplacesTextAndLeavesEarlierActive();
    void fastForwardShowsEveryNextCueAndEndsAfterTheLast();
    void singleCue();
    void rewind();
    void rewindBeforeTheFirstCueRestartsAtZero();
    void sliderJumpsToACue();
    void sliderAtItsMaximum_data();
    void sliderAtItsMaximum();
    void catchingUpAfterAStallAdvancesOneCuePerTick();
    void timeText_data();
    void timeText();
    void tickTimerRunsExactlyWhileTheClockRuns();
    void logLines();
};

// After load alone the clock points at cue 0 but has shown nothing, runs no timer and is not
// playing. The total is the last end, 7262.9 s, printed as whole seconds: 7262 = 2×3600 + 1×60 +
// 2, so 02:01:02.
void tst_PlayerClock::loadedState()
{
    load({cue(1, 2, "a"), cue(3, 7262.9, "b")});
    QCOMPARE(clock->currentSubtitlePartNo(), 0);
    QVERIFY(!clock->secondsUntilTimer().has_value());
    QVERIFY(!clock->isRunning());
    QCOMPARE(clock->currentSubtitlePart(), nullptr);
    QCOMPARE(clock->totalTimeText(), "02:01:02");
    QVERIFY(!effects.playing.has_value());
    QVERIFY(effects.shown.isEmpty());
}

// hitBigPlay starts on the first cue at once. Cue a is shown and film time is its start, 5 s, so
// secondsUntilTimer reads 5 and the next start is b's 8.
void tst_PlayerClock::startAtFirstCueShowsItAtOnce()
{
    load({cue(5, 6, "a"), cue(8, 9, "b")});
    clock->hitBigPlay();
    QCOMPARE(effects.shown, QStringList{"a"});
    QCOMPARE(effects.playing, true);
    QVERIFY(effects.countdown);
    QVERIFY(clock->isRunning());
    QCOMPARE(clock->secondsUntilTimer(), 5.0);
    QCOMPARE(clock->nextSubtitleStartSeconds(), 8.0);
    QCOMPARE(effects.position, 0.0f);
    QVERIFY(clock->subtitles()[0].active);

    tickAfter(1.0); // film time 6.0: not past the end yet
    QVERIFY(effects.textVisible);
    QCOMPARE(effects.timeText, "00:00:06");
    // At 6.01 the end at 6 has passed, so the text hides and cue 0 is no longer active.
    tickAfter(0.01);
    QVERIFY(!effects.textVisible);
    QVERIFY(!clock->subtitles()[0].active);
}

// hitBigPlayMovieBegins starts at film time 0, before every cue. The index is -1, there is no
// timer value, and the next start is the first cue's.
void tst_PlayerClock::startWithFilmWalksThroughGapsTouchingCuesAndTheEnd()
{
    load({cue(1, 2, "a"), cue(3, 4, "b"), cue(4, 5, "c")});
    clock->hitBigPlayMovieBegins();
    QCOMPARE(clock->currentSubtitlePartNo(), -1);
    QVERIFY(effects.shown.isEmpty());
    QVERIFY(!clock->secondsUntilTimer().has_value());
    QCOMPARE(clock->nextSubtitleStartSeconds(), 1.0);

    tickAfter(1.0); // exactly at the start: not yet
    QVERIFY(effects.shown.isEmpty());
    QCOMPARE(effects.position, -1.0f);
    // 1.05 is past a's start of 1, so a shows and the position moves from -1 to its index 0.
    tickAfter(0.05);
    QCOMPARE(effects.shown, QStringList{"a"});
    QCOMPARE(effects.position, 0.0f);

    tickAfter(1.0); // 2.05: the gap
    QVERIFY(!effects.textVisible);
    tickAfter(0.5);
    QVERIFY(!effects.textVisible);

    tickAfter(0.5); // 3.05
    QCOMPARE(effects.shown.last(), "b");
    QVERIFY(effects.textVisible);

    tickAfter(1.0); // 4.05: "b" ends where "c" begins, both in one tick
    QCOMPARE(effects.shown.last(), "c");
    QVERIFY(effects.textVisible);
    QVERIFY(!clock->subtitles()[1].active);
    QVERIFY(clock->subtitles()[2].active);
    // Once the last cue has started, nextSubtitleStartSeconds reports the constant noNextCue.
    QCOMPARE(clock->nextSubtitleStartSeconds(), PlayerClock::noNextCue);

    tickAfter(0.95); // 5.0: the last cue still on
    QCOMPARE(effects.ended, 0);
    // At 5.05 the last end has passed. The clock ends exactly once, stops running, stops the
    // countdown and hides the text.
    tickAfter(0.05);
    QCOMPARE(effects.ended, 1);
    QVERIFY(!clock->isRunning());
    QVERIFY(!effects.countdown);
    QVERIFY(!effects.textVisible);
}

// At 12.34 s, pause stops playback and the countdown and keeps the film time as secondsUntilTimer.
// Ten seconds of wall time while paused do not move it, so play resumes at 12.34 with the same
// text.
void tst_PlayerClock::pauseAndResumeContinueFromThePausedTime()
{
    load(evenCues(20));
    clock->hitBigPlayMovieBegins();
    tickAfter(12.34);
    clock->didPressPause();
    QCOMPARE(effects.playing, false);
    QVERIFY(!effects.countdown);
    QVERIFY(!clock->isRunning());
    QVERIFY(clock->secondsUntilTimer().has_value());
    QCOMPARE(*clock->secondsUntilTimer(), 12.34);
    const QString shownBefore = effects.text;

    time.advance(10);
    clock->didPressPlay();
    QCOMPARE(effects.playing, true);
    QVERIFY(clock->isRunning());
    QCOMPARE(clock->filmTime(), 12.34);
    QCOMPARE(effects.text, shownBefore);
    // 12.39 s prints as 00:00:12: the time text truncates to whole seconds.
    tickAfter(0.05);
    QCOMPARE(effects.timeText, "00:00:12");
}

// Cue a ends at 2, so film time 3 lies in the gap. After pausing there, play draws a again; the
// next tick, at 3.05, finds a's end passed and hides it.
void tst_PlayerClock::resumingInAGapShowsThePreviousCueForOneTick()
{
    load({cue(1, 2, "a"), cue(5, 6, "b")});
    clock->hitBigPlay();
    tickAfter(2.0); // film time 3: in the gap
    QVERIFY(!effects.textVisible);
    clock->didPressPause();
    time.advance(30);
    clock->didPressPlay();
    QVERIFY(effects.textVisible);
    QCOMPARE(effects.text, "a");
    tickAfter(0.05);
    QVERIFY(!effects.textVisible);
    QCOMPARE(clock->filmTime(), 3.05);
}

// The cues overlap. Short starts while long is on and replaces its text. At 5.51 short's end
// clears it, but long, started earlier, stays marked active after its own end at 5.
void tst_PlayerClock::overlappingCueReplacesTextAndLeavesEarlierActive()
{
    load({cue(1, 5, "long"), cue(2, 3, "short"), cue(9, 10, "later")});
    clock->hitBigPlay();
    tickAfter(1.01); // 2.01
    QCOMPARE(effects.text, "short");
    tickAfter(3.5); // 5.51: past both ends
    QVERIFY(!effects.textVisible);
    QVERIFY(clock->subtitles()[0].active);
    QVERIFY(!clock->subtitles()[1].active);
}

// Fast-forward goes to the next cue's start and shows it: from a at 1 to b at 3, so
// secondsUntilTimer reads 3.
void tst_PlayerClock::fastForwardShowsEveryNextCueAndEndsAfterTheLast()
{
    load({cue(1, 2, "a"), cue(3, 4, "b"), cue(5, 6, "c")});
    clock->hitBigPlay();
    clock->didPressFastForward();
    QCOMPARE(effects.text, "b");
    QCOMPARE(clock->secondsUntilTimer(), 3.0);
    // From the second-to-last cue, fast-forward shows the last one.
    clock->didPressFastForward();
    QCOMPARE(effects.text, "c");
    QCOMPARE(clock->currentSubtitlePartNo(), 2);
    QCOMPARE(clock->secondsUntilTimer(), 5.0);
    QVERIFY(clock->isRunning());
    QCOMPARE(effects.ended, 0);
    // From the last, it ends.
    clock->didPressFastForward();
    // On the last cue fast-forward ends the film, and the last text recorded stays c.
    QCOMPARE(effects.ended, 1);
    QVERIFY(!clock->isRunning());
    QCOMPARE(effects.text, "c");

    // Fast-forward from a pause resumes playing.
    load(evenCues(4));
    // evenCues(4) starts on cue 0; after a pause, one fast-forward reaches cue 1 and sets the
    // clock running again.
    clock->hitBigPlay();
    clock->didPressPause();
    clock->didPressFastForward();
    QVERIFY(clock->isRunning());
    QCOMPARE(effects.playing, true);
    QCOMPARE(effects.text, "cue 1");
}

// With one cue there is no next start from the beginning. Fast-forward while that cue is on ends
// the film at once.
void tst_PlayerClock::singleCue()
{
    load({cue(3, 4, "only")});
    clock->hitBigPlay();
    QCOMPARE(clock->nextSubtitleStartSeconds(), PlayerClock::noNextCue);
    clock->didPressFastForward();
    QCOMPARE(effects.ended, 1);

    load({cue(3, 4, "only")});
    clock->hitBigPlayMovieBegins();
    // 3.01 passes the start at 3 and shows the cue; one second later, 4.01 passes its end at 4 and
    // ends the film.
    tickAfter(3.01);
    QCOMPARE(effects.shown, QStringList{"only"});
    QCOMPARE(effects.ended, 0);
    tickAfter(1.0);
    QCOMPARE(effects.ended, 1);

    // Waiting for the only cue, fast-forward shows it instead of ending.
    load({cue(3, 4, "only")});
    clock->hitBigPlayMovieBegins();
    clock->didPressFastForward();
    QCOMPARE(effects.shown, QStringList{"only"});
    QCOMPARE(effects.ended, 0);
    QCOMPARE(clock->secondsUntilTimer(), 3.0);
}

void tst_PlayerClock::rewind()
{
    // With evenCues, cue i runs from 1 + 2i to 2 + 2i. Two fast-forwards reach cue 2 at 5; half a
    // second later, rewind goes back to cue 1 and its start at 3.
    load(evenCues(5));
    clock->hitBigPlay();
    clock->didPressFastForward();
    clock->didPressFastForward();
    tickAfter(0.5);
    clock->didPressRewind();
    QCOMPARE(effects.text, "cue 1");
    QCOMPARE(clock->secondsUntilTimer(), 3.0);
    QCOMPARE(clock->filmTime(), 3.0);
    clock->didPressRewind();
    // On cue 0 there is nothing before it, so rewind restarts cue 0 at its start of 1.
    clock->didPressRewind(); // on cue 0: restarts cue 0
    QCOMPARE(clock->currentSubtitlePartNo(), 0);
    QCOMPARE(effects.text, "cue 0");
    QCOMPARE(clock->secondsUntilTimer(), 1.0);

    // Rewind while paused also resumes playing.
    clock->didPressPause();
    clock->didPressRewind();
    QVERIFY(clock->isRunning());
    QCOMPARE(effects.playing, true);
}

// Before the first cue, rewind has no cue to go to: index -1, no timer value and film time 0. The
// first cue then shows only once its start has passed: 0.05 + 4.0 = 4.05 > 4.
void tst_PlayerClock::rewindBeforeTheFirstCueRestartsAtZero()
{
    load({cue(4, 5, "a"), cue(6, 7, "b")});
    clock->hitBigPlayMovieBegins();
    tickAfter(2.5);
    QCOMPARE(effects.timeText, "00:00:02");
    clock->didPressRewind();
    QCOMPARE(clock->currentSubtitlePartNo(), -1);
    QVERIFY(!clock->secondsUntilTimer().has_value());
    QCOMPARE(clock->filmTime(), 0.0);
    tickAfter(0.05);
    QCOMPARE(effects.timeText, "00:00:00");
    QVERIFY(effects.shown.isEmpty());
    tickAfter(4.0);
    QCOMPARE(effects.shown, QStringList{"a"});
}

// Slider values are cue indices. 6.9 lands on cue 6 and puts film time at its start, 1 + 2×6 = 13,
// with the countdown still running.
void tst_PlayerClock::sliderJumpsToACue()
{
    load(evenCues(10));
    clock->hitBigPlay();
    clock->timeSliderChanged(6.9);
    QCOMPARE(clock->currentSubtitlePartNo(), 6);
    QCOMPARE(effects.text, "cue 6");
    QCOMPARE(clock->secondsUntilTimer(), 13.0);
    QCOMPARE(effects.position, 6.0f);
    QVERIFY(effects.countdown);
}

void tst_PlayerClock::sliderAtItsMaximum_data()
{
    QTest::addColumn<bool>("cueShownBefore");
    QTest::newRow("after a cue was shown") << true;
    QTest::newRow("before any cue was shown") << false;
}

// A slider value equal to the cue count, here 3, is one past the last index. The clock takes index
// 3, shows nothing new and keeps both film time and the stored next start. It ends once that next
// start has passed.
void tst_PlayerClock::sliderAtItsMaximum()
{
    QFETCH(bool, cueShownBefore);
    load(evenCues(3)); // cues at 1, 3, 5
    if (cueShownBefore) {
        clock->hitBigPlay();
        // From cue 1, at 3, the stored next start is cue 2's, 5.
        clock->didPressFastForward(); // "cue 1", next start 5
    } else {
        clock->hitBigPlayMovieBegins(); // next start 1
    }
    const QStringList shownBefore = effects.shown;

    clock->timeSliderChanged(3.0);
    QCOMPARE(clock->currentSubtitlePartNo(), 3);
    QCOMPARE(effects.shown, shownBefore);
    QVERIFY(clock->isRunning());
    // Film time stays where it was: 3 after the fast-forward, 0 after the start with the film.
    QCOMPARE(clock->filmTime(), cueShownBefore ? 3.0 : 0.0);

    const double nextStart = clock->nextSubtitleStartSeconds();
    QCOMPARE(nextStart, cueShownBefore ? 5.0 : 1.0);
    // The first tick stops 0.01 s before the stored next start, so nothing has ended. The next
    // tick, 0.05 s later, passes it and ends the film without showing a cue.
    tickAfter(nextStart - clock->filmTime() - 0.01);
    QCOMPARE(effects.ended, 0);
    tickAfter(0.05);
    QCOMPARE(effects.ended, 1);
    QVERIFY(!clock->isRunning());
    QCOMPARE(effects.shown, shownBefore);
}

void tst_PlayerClock::catchingUpAfterAStallAdvancesOneCuePerTick()
{
    load(evenCues(10)); // starts at 1, 3, 5, ...
    clock->hitBigPlayMovieBegins();
    // At 8.5 the starts 1, 3, 5 and 7 have all passed, yet one tick advances one cue and shows cue
    // 0 only.
    tickAfter(8.5); // due: cues 0 to 3
    QCOMPARE(effects.shown, QStringList{"cue 0"});
    clock->onTick();
    clock->onTick();
    QCOMPARE(effects.shown, (QStringList{"cue 0", "cue 1", "cue 2"}));
    // The third extra tick shows cue 3. The two after it find nothing further due: cue 4 starts at
    // 9.
    clock->onTick();
    clock->onTick();
    clock->onTick();
    QCOMPARE(effects.shown.size(), 4);
    QCOMPARE(effects.text, "cue 3");
    QCOMPARE(effects.position, 3.0f);
}

// Seconds are truncated (59.99 gives 59), and hours are neither wrapped at 24 nor held to two
// digits.
void tst_PlayerClock::timeText_data()
{
    QTest::addColumn<double>("filmTime");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << "00:00:00";
    QTest::newRow("just under a minute") << 59.99 << "00:00:59";
    QTest::newRow("an hour") << 3600.0 << "01:00:00";
    QTest::newRow("last second of a day") << 86399.0 << "23:59:59";
    QTest::newRow("hours are not wrapped") << 360000.0 << "100:00:00";
}

void tst_PlayerClock::timeText()
{
    QFETCH(double, filmTime);
    QFETCH(QString, text);
    // The only cue starts far beyond every row's film time, so the clock keeps running without
    // showing or ending anything.
    load({cue(400000, 400001, "far")});
    clock->hitBigPlayMovieBegins();
    tickAfter(filmTime);
    QCOMPARE(effects.timeText, text);
    // The static formatter gives the same text for the seconds truncated to qint32.
    QCOMPARE(PlayerClock::timeCodeFromSeconds(qint32(filmTime)), text);
}

void tst_PlayerClock::tickTimerRunsExactlyWhileTheClockRuns()
{
    using namespace std::chrono_literals;
    load(evenCues(3)); // 1-2, 3-4, 5-6
    // The clock holds a tick timer only while it runs: none after load, and none after a pause
    // (checked at the end).
    QCOMPARE(clock->tickTimer(), nullptr);
    clock->hitBigPlayMovieBegins();
    auto *tick = qobject_cast<ManualTimer *>(clock->tickTimer());
    QVERIFY(tick);
    // A one-shot timer: each tick starts it again for the next moment, and the starts counter
    // records every restart.
    QVERIFY(!tick->repeating);
    // It sleeps until the first cue's start, and comes just after it.
    QVERIFY(tick->interval >= 1000 && tick->interval <= 1000 + 2 * PlayerClock::tickLateness);
    // At 998 ms the first start, at 1 s, has not passed. By 1003 ms the timer has fired just after
    // it and shown cue 0.
    time.runFor(998ms);
    QVERIFY(effects.shown.isEmpty());
    time.runFor(5ms);
    QCOMPARE(effects.shown, QStringList{"cue 0"});

    // Through the film it ticks once for each change (an end, a start, a new second of the
    // elapsed time, here all on whole seconds), never more than a second apart.
    const int startsBefore = tick->starts;
    // From about 1 s to 5 s the changes are cue 0's end at 2, cue 1's start at 3 and end at 4, and
    // cue 2's start at 5. That makes four ticks and four timer starts.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(tick->interval <= PlayerClock::longestTick);
        time.runFor(1000ms);
    }
    QCOMPARE(tick->starts - startsBefore, 4);
    QCOMPARE(effects.shown, QStringList({"cue 0", "cue 1", "cue 2"}));
    QCOMPARE(effects.timeText, QStringLiteral("00:00:05"));

    // A shift moves the next moment: cue 2 ends at film time 6, or 5.5 shifted by half a second back.
    clock->setShift(-0.5);
    // At about 5 s, cue 2's shifted end at 5.5 is at most half a second away, so the timer waits
    // no longer than 500 ms.
    QVERIFY(tick->interval <= 500);
    time.runFor(500ms);
    QVERIFY(!effects.textVisible);

    // A new start replaces the tick; the begin date is the moment of the start.
    clock->didPressRewind();
    // The timer that ran before the rewind is stopped, and the clock holds a different one.
    QVERIFY(!tick->isActive());
    QVERIFY(clock->tickTimer() != tick);

    clock->didPressPause();
    // Pausing leaves the clock with no timer at all.
    QCOMPARE(clock->tickTimer(), nullptr);
}

// QTest::ignoreMessage keeps each expected info line out of the output, and the test fails if that
// line is never logged.
void tst_PlayerClock::logLines()
{
    load({cue(1, 2, "first"), cue(3, 4, "second")});
    clock->hitBigPlayMovieBegins();
    QTest::ignoreMessage(QtInfoMsg, "Go next Subtitle because 1.500000 is greater than 1.000000");
    QTest::ignoreMessage(QtInfoMsg,
                         "Go next Subtitle - currentSubtitlePartNo(18446744073709551615) < subtitlecount = 1");
    QTest::ignoreMessage(QtInfoMsg, "Showing subtitle - seconds Since Began = 1.500000 text=first");
    // 1.5 passes first's start at 1, so one tick logs the comparison, the step to the next cue and
    // the shown text.
    tickAfter(1.5);
    QTest::ignoreMessage(QtInfoMsg, "Setting to -1");
    clock->didPressFastForward();
    QTest::ignoreMessage(QtInfoMsg, "on tick end movie");
    // Fast-forward has moved to second at 3; 1.5 s later, 4.5 is past its end at 4, and the tick
    // ends the film and logs that it did.
    tickAfter(1.5);
    QTest::ignoreMessage(QtInfoMsg, "goNextSubtitles end movie");
    // A fast-forward after the end reaches the end through the step instead, with its own log
    // line.
    clock->didPressFastForward();
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication.
QTEST_GUILESS_MAIN(tst_PlayerClock)
#include "tst_PlayerClock.moc"
