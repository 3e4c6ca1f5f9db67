#pragma once

#include <QList>
#include <QObject>
#include <optional>

#include "model/LUMSubtitlePart.h"

class PlayerClockEffects;
class TimeSource;
class Timer;

/**
 * The player's clock: started together with the film, it counts wall-clock time from its last start
 * on top of the film time it stood at then, and twenty times a second shows the cue whose start has
 * passed and clears the one whose end has passed. Every jump lands on a cue's start.
 *
 * It needs no window: all it shows goes through `PlayerClockEffects`.
 */
class PlayerClock : public QObject
{
    Q_OBJECT

public:
    /** Tick interval, milliseconds. */
    static constexpr int tickInterval = 50;
    /** Value of `nextSubtitleStartSeconds` when no further cue follows. */
    static constexpr double noNextCue = -1;

    PlayerClock(TimeSource &time, PlayerClockEffects &effects, QObject *parent = nullptr);

    /** Takes the cues to play (at least one) and resets the clock to its loaded state. */
    void load(const QList<LUMSubtitlePart> &subtitles);

    const QList<LUMSubtitlePart> &subtitles() const { return m_subtitles; }
    qint64 currentSubtitlePartNo() const { return m_currentSubtitlePartNo; }
    /** The cue shown last, or nullptr before any was shown. */
    const LUMSubtitlePart *currentSubtitlePart() const;
    /** Makes the cue at `currentSubtitlePartNo` current, if that number indexes a cue. */
    void selectCurrentSubtitlePart();
    std::optional<double> secondsUntilTimer() const { return m_secondsUntilTimer; }
    double nextSubtitleStartSeconds() const { return m_nextSubtitleStartSeconds; }
    /** Whether the tick exists, i.e. the clock runs. */
    bool isRunning() const { return m_timer != nullptr; }
    Timer *tickTimer() const { return m_timer; }
    /** Film time now: the offset plus the time since the last start. */
    double filmTime() const;
    /** The total-time text: the time code of the last cue's end. */
    QString totalTimeText() const;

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

private:
    bool indexesCue(qint64 number) const;

    TimeSource &m_time;
    PlayerClockEffects &m_effects;
    QList<LUMSubtitlePart> m_subtitles;
    qint64 m_currentSubtitlePartNo = 0;
    qsizetype m_currentSubtitlePart = -1;
    std::optional<double> m_secondsUntilTimer;
    double m_timerBeginDate = 0;
    double m_nextSubtitleStartSeconds = noNextCue;
    Timer *m_timer = nullptr;
};
