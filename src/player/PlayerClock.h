#pragma once

#include <QList>
#include <QObject>
#include <optional>

#include "model/Cue.h"

class PlayerClockEffects;
class TimeSource;
class Timer;

/**
 * The player's clock: started together with the film, it counts wall-clock time from its last start
 * on top of the film time it stood at then, and ticks whenever what it shows can change: it shows
 * the cue whose start has passed, clears the one whose end has passed, and shows the elapsed film
 * time's new second; between those moments it sleeps (at most a second). The cue steps (rewind,
 * fast-forward, slider) land on a cue's start; a sync shift, a frame-rate correction and go-to-time
 * move the film time's match to the cues instead, and choose the cue for it once. The tick itself
 * advances one cue at a time.
 *
 * It needs no window: all it shows goes through `PlayerClockEffects`.
 */
class PlayerClock : public QObject
{
    Q_OBJECT

public:
    /** The longest time between two ticks, milliseconds. */
    static constexpr int longestTick = 1000;
    /** How long after a moment the tick for it comes, milliseconds: its tests compare strictly. */
    static constexpr int tickLateness = 1;
    /** Value of `nextSubtitleStartSeconds` when no further cue follows. */
    static constexpr double noNextCue = -1;

    PlayerClock(TimeSource &time, PlayerClockEffects &effects, QObject *parent = nullptr);

    /** Takes the cues to play (at least one) and resets the clock to its loaded state. */
    void load(const QList<Cue> &subtitles);
    /**
     * The same cues read again (another encoding): their texts and styles replace those played, the
     * clock and the cue on screen stay. False, and nothing changes, when their number or times differ.
     */
    bool replaceTexts(const QList<Cue> &subtitles);

    const QList<Cue> &subtitles() const { return m_subtitles; }
    qint64 currentSubtitlePartNo() const { return m_currentSubtitlePartNo; }
    /** The cue shown last, or nullptr before any was shown. */
    const Cue *currentSubtitlePart() const;
    /** Makes the cue at `currentSubtitlePartNo` current, if that number indexes a cue. */
    void selectCurrentSubtitlePart();
    std::optional<double> secondsUntilTimer() const { return m_secondsUntilTimer; }
    double nextSubtitleStartSeconds() const { return m_nextSubtitleStartSeconds; }
    /** Whether the tick exists, i.e. the clock runs. */
    bool isRunning() const { return m_timer != nullptr; }
    Timer *tickTimer() const { return m_timer; }
    /** Film time now: the offset plus the time since the last start. */
    double filmTime() const;
    /** The total-time text: the time code of the last cue's end, in film time. */
    QString totalTimeText() const;

    /**
     * How cue times map to film time: a cue timed at s seconds shows at film time
     * s × `rateFactor` + `shift`. The identity (factor 1, shift 0) is the clock as the cues are timed.
     */
    double shift() const { return m_shift; }
    double rateFactor() const { return m_rateFactor; }
    /** Film time of a cue time. */
    double filmTimeOfCueTime(double cueSeconds) const { return cueSeconds * m_rateFactor + m_shift; }
    /** Cue time of a film time. */
    double cueTimeOfFilmTime(double filmSeconds) const { return (filmSeconds - m_shift) / m_rateFactor; }
    /** Sets the mapping before the clock starts (a stored shift and correction); chooses no cue. */
    void setMapping(double shift, double rateFactor);
    /** The film time the clock stands at: running, the time now; paused, the paused time; else 0. */
    double currentFilmTime() const;

    void goTimer();
    void stopTimer();
    double secondsSinceTimer() const;
    void onTick();
    void showSubtitle();
    void goPlayAndSetSecondsUntilTimerToPartStartSeconds(bool setOffset);
    void goNextSubtitles();
    void endMovie();

    /** "hh:mm:ss" with hours not wrapped. */
    static QString timeCodeFromSeconds(qint32 seconds);

    void didPressPlay();
    void didPressPause();
    void didPressRewind();
    void didPressFastForward();
    void timeSliderChanged(double value);
    /** Start at the first cue. */
    void hitBigPlay();
    /** Start together with the film, at film time 0. */
    void hitBigPlayMovieBegins();

    /**
     * Shift: the whole subtitle shows `shift` seconds later (earlier when negative) against the
     * film. The film time stands; the cue for the new mapping is chosen at once.
     */
    void setShift(double shift);
    /** Frame-rate correction: cue times are stretched by `rateFactor` (> 0); the film time stands. */
    void setRateFactor(double rateFactor);
    /**
     * Puts the clock at film time `filmSeconds`: the cue at that moment shows (or none), and the
     * clock keeps running or stays paused as it was.
     */
    void goToFilmTime(double filmSeconds);
    /** Starts the clock at film time `filmSeconds` (resuming an earlier viewing). */
    void startAtFilmTime(double filmSeconds);

private:
    /** The wait until the next moment something shown can change, milliseconds. */
    int nextTickDelay() const;
    /** Starts the tick for the next moment something shown can change. */
    void scheduleTick();
    bool indexesCue(qint64 number) const;
    /** Chooses the cue for film time `t` by a binary search over start times and shows it or clears it. */
    void chooseCueAt(double t);
    void setFilmTime(double t);
    /** `nextSubtitleStartSeconds` after the current cue, by index. */
    void updateNextSubtitleStart();
    void changeMapping(double shift, double rateFactor);

    TimeSource &m_time;
    PlayerClockEffects &m_effects;
    QList<Cue> m_subtitles;
    qint64 m_currentSubtitlePartNo = 0;
    qsizetype m_currentSubtitlePart = -1;
    std::optional<double> m_secondsUntilTimer;
    double m_timerBeginDate = 0;
    double m_nextSubtitleStartSeconds = noNextCue;
    Timer *m_timer = nullptr;
    double m_shift = 0;
    double m_rateFactor = 1;
    /** A jump past the last cue's end: that cue is current and active, but not on screen. */
    bool m_heldPastEnd = false;
};
