/*
 * Drives subtitle playback from a time source: film time is m_secondsUntilTimer, the film time
 * when the timer began, plus the seconds since m_timerBeginDate. One timer ticks at the next whole
 * second, the shown cue's end or the next cue's start; each tick maps film time to cue time
 * through the shift and rate factor, compares it with those bounds, advances
 * m_currentSubtitlePartNo and reports through PlayerClockEffects. The number may be -1 before the
 * first cue, while m_currentSubtitlePart indexes the cue last selected. load comes before any play
 * call; jumps go through setFilmTime, then chooseCueAt.
 */
#include "player/PlayerClock.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "platform/TimeSource.h"
#include "platform/Logging.h"
#include "platform/Timer.h"
#include "player/PlayerClockEffects.h"

PlayerClock::PlayerClock(TimeSource &time, PlayerClockEffects &effects, QObject *parent)
    : QObject(parent)
    , m_time(time)
    , m_effects(effects)
{
    // A reference date from construction, so secondsSinceTimer has a start before any timer
    // exists; load and goTimer reset it.
    m_timerBeginDate = m_time.now();
}

void PlayerClock::load(const QList<Cue> &subtitles)
{
    Q_ASSERT_X(!subtitles.isEmpty(), "PlayerClock::load", "the player requires at least one cue");
    stopTimer();
    m_subtitles = subtitles;
    m_currentSubtitlePartNo = 0;
    // Number 0 with no selected part: the first play shows cue 0, and m_currentSubtitlePart stays
    // -1 until something is shown.
    m_currentSubtitlePart = -1;
    // With no stored offset, the next play takes its offset from the shown cue's start.
    m_secondsUntilTimer.reset();
    m_nextSubtitleStartSeconds = noNextCue;
    m_heldPastEnd = false;
    m_timerBeginDate = m_time.now();
}

bool PlayerClock::replaceTexts(const QList<Cue> &subtitles)
{
    // Only texts and styles may change; any difference in count or timing rejects the whole list,
    // so positions and indexes stay valid.
    if (subtitles.size() != m_subtitles.size())
        return false;
    for (qsizetype i = 0; i < subtitles.size(); ++i) {
        if (subtitles[i].startSeconds != m_subtitles[i].startSeconds || subtitles[i].endSeconds != m_subtitles[i].endSeconds)
            return false;
    }
    for (qsizetype i = 0; i < subtitles.size(); ++i) {
        Cue &cue = m_subtitles[i];
        cue.text = subtitles[i].text;
        cue.bold = subtitles[i].bold;
        cue.italics = subtitles[i].italics;
    }
    // The cue on screen shows its new text at once.
    if (m_currentSubtitlePart >= 0 && m_subtitles[m_currentSubtitlePart].active)
        m_effects.showCue(m_subtitles[m_currentSubtitlePart]);
    return true;
}

const Cue *PlayerClock::currentSubtitlePart() const
{
    return m_currentSubtitlePart < 0 ? nullptr : &m_subtitles[m_currentSubtitlePart];
}

bool PlayerClock::indexesCue(qint64 number) const
{
    // Read as unsigned, -1 lies above every index.
    return quint64(number) < quint64(m_subtitles.size());
}

void PlayerClock::selectCurrentSubtitlePart()
{
    // A number of -1 or past the end leaves the selected part as it was.
    if (indexesCue(m_currentSubtitlePartNo))
        m_currentSubtitlePart = qsizetype(m_currentSubtitlePartNo);
}

double PlayerClock::filmTime() const
{
    return m_secondsUntilTimer.value_or(0) + secondsSinceTimer();
}

QString PlayerClock::totalTimeText() const
{
    if (m_subtitles.isEmpty())
        return timeCodeFromSeconds(0);
    return timeCodeFromSeconds(qint32(filmTimeOfCueTime(m_subtitles.last().endSeconds)));
}

double PlayerClock::currentFilmTime() const
{
    // When not running only the stored offset counts, since the time since the timer began keeps
    // growing while paused.
    return isRunning() ? filmTime() : m_secondsUntilTimer.value_or(0);
}

void PlayerClock::goTimer()
{
    if (m_timer)
        stopTimer();
    m_timer = m_time.createTimer(this);
    connect(m_timer, &Timer::timeout, this, &PlayerClock::onTick);
    // The reference restarts, so the stored offset counts as the film time of this instant.
    m_timerBeginDate = m_time.now();
    scheduleTick();
}

int PlayerClock::nextTickDelay() const
{
    const double now = filmTime();
    // The elapsed time's next second, the shown cue's end and the next cue's start, in film time.
    double due = std::floor(now) + 1;
    if (m_currentSubtitlePart >= 0 && m_subtitles[m_currentSubtitlePart].active)
        due = std::min(due, filmTimeOfCueTime(m_subtitles[m_currentSubtitlePart].endSeconds));
    if (m_nextSubtitleStartSeconds != noNextCue)
        due = std::min(due, filmTimeOfCueTime(m_nextSubtitleStartSeconds));
    // E.g. at film time 12.4 with the shown cue ending at 12.65, due is 12.65, so about 250 ms
    // plus tickLateness; a due time already past clamps to tickLateness, and a far one to
    // longestTick.
    const double ms = std::ceil((due - now) * 1000) + tickLateness;
    return int(std::clamp(ms, double(tickLateness), double(longestTick)));
}

void PlayerClock::scheduleTick()
{
    // Paused or ended there is no timer, and nothing is scheduled.
    if (m_timer)
        m_timer->start(nextTickDelay(), false);
}

void PlayerClock::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // The tick may be the one calling us: let it finish before it goes.
    m_timer->disconnect(this);
    m_timer->deleteLater();
    m_timer = nullptr;
}

double PlayerClock::secondsSinceTimer() const
{
    return m_time.now() - m_timerBeginDate;
}

void PlayerClock::onTick()
{
    const double filmSeconds = secondsSinceTimer() + m_secondsUntilTimer.value_or(0);
    m_effects.setElapsedTimeText(timeCodeFromSeconds(qint32(filmSeconds)));
    // The cues are compared in their own time; without a shift or correction it is the film time.
    const double t = cueTimeOfFilmTime(filmSeconds);

    if (m_currentSubtitlePart >= 0) {
        Cue &current = m_subtitles[m_currentSubtitlePart];
        // A cue past its end is hidden; if it was the last, playback ends here and no further tick
        // is scheduled.
        if (current.active && t > current.endSeconds) {
            current.active = false;
            m_effects.hideCueText();
            if (m_nextSubtitleStartSeconds == noNextCue) {
                qInfo().noquote() << "on tick end movie";
                endMovie();
                return;
            }
        }
    }

    // Strictly later than the start: a tick exactly at it does not advance.
    if (m_nextSubtitleStartSeconds != noNextCue && t > m_nextSubtitleStartSeconds) {
        qInfo().noquote() << QString::asprintf("Go next Subtitle because %f is greater than %f", t,
                                               m_nextSubtitleStartSeconds);
        qInfo().noquote() << QString::asprintf(
            "Go next Subtitle - currentSubtitlePartNo(%llu) < subtitlecount = %llu",
            static_cast<unsigned long long>(m_currentSubtitlePartNo),
            static_cast<unsigned long long>(m_subtitles.size() - 1));
        // Advances while a later cue exists, or from -1 before the first cue, which the unsigned
        // compare alone rejects since -1 reads as the largest value.
        if (quint64(m_currentSubtitlePartNo) < quint64(m_subtitles.size() - 1)
            || m_currentSubtitlePartNo == -1) {
            // One cue per tick: if several starts have passed, the following ticks catch up, each
            // at most tickLateness ms later.
            ++m_currentSubtitlePartNo;
            m_effects.showPlayingLook(true);
            showSubtitle();
            qInfo().noquote() << QStringLiteral("Showing subtitle - seconds Since Began = %1 text=%2")
                                     .arg(QString::asprintf("%f", t),
                                          Logging::escaped(m_subtitles[m_currentSubtitlePartNo].text));
        } else {
            // Otherwise the passed start has no cue after the current one, and playback ends.
            if (m_currentSubtitlePart >= 0)
                m_subtitles[m_currentSubtitlePart].active = false;
            m_effects.hideCueText();
            endMovie();
        }
    }

    // Runs on every tick that does not end the film, also when nothing changed, e.g. -1 before the
    // first cue.
    m_effects.setPositionIndicator(float(m_currentSubtitlePartNo));
    scheduleTick();
}

void PlayerClock::showSubtitle()
{
    // An out-of-range number shows nothing and leaves the next start as it was.
    if (!indexesCue(m_currentSubtitlePartNo))
        return;
    m_currentSubtitlePart = qsizetype(m_currentSubtitlePartNo);
    // Showing a cue ends the held-past-end case that chooseCueAt sets.
    m_heldPastEnd = false;
    Cue &cue = m_subtitles[m_currentSubtitlePart];
    cue.active = true;
    m_effects.showCue(cue);

    updateNextSubtitleStart();
    m_effects.setPositionIndicator(float(m_currentSubtitlePartNo));
}

void PlayerClock::updateNextSubtitleStart()
{
    // With n cues, the last index n-1 plus 2 exceeds n, so it has no next; e.g. with 5 cues,
    // number 3 gets cue 4's start and number 4 gets noNextCue.
    if (m_currentSubtitlePartNo + 2 > m_subtitles.size()) {
        qInfo().noquote() << "Setting to -1";
        m_nextSubtitleStartSeconds = noNextCue;
    } else {
        m_nextSubtitleStartSeconds = m_subtitles[m_currentSubtitlePartNo + 1].startSeconds;
    }
}

void PlayerClock::goPlayAndSetSecondsUntilTimerToPartStartSeconds(bool setOffset)
{
    m_effects.showPlayingLook(true);
    showSubtitle();
    goTimer();
    m_effects.restartControlsCountdown();
    // Set after goTimer restarted the reference, so film time starts at the shown cue's start;
    // with setOffset false the earlier offset carries on.
    if (setOffset) {
        if (const Cue *cue = currentSubtitlePart())
            m_secondsUntilTimer = filmTimeOfCueTime(cue->startSeconds);
        else
            m_secondsUntilTimer.reset();
    }
    // goTimer already scheduled with the old offset; this reschedules with the new one.
    scheduleTick();
}

void PlayerClock::goNextSubtitles()
{
    // Any cue but the last has a next one to show; the last (or none at all) ends the playback.
    if (m_currentSubtitlePartNo < qint64(m_subtitles.size()) - 1) {
        ++m_currentSubtitlePartNo;
        goPlayAndSetSecondsUntilTimerToPartStartSeconds(true);
    } else {
        qInfo().noquote() << "goNextSubtitles end movie";
        endMovie();
    }
}

void PlayerClock::endMovie()
{
    stopTimer();
    m_effects.stopControlsCountdown();
    m_effects.endPresentation();
}

QString PlayerClock::timeCodeFromSeconds(qint32 seconds)
{
    // E.g. 3725 gives 01:02:05; more than 99 hours take more digits.
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

void PlayerClock::didPressPlay()
{
    // Resumes from the paused offset when one is stored; otherwise the shown cue plays from its
    // own start.
    goPlayAndSetSecondsUntilTimerToPartStartSeconds(!m_secondsUntilTimer.has_value());
}

void PlayerClock::didPressPause()
{
    m_effects.showPlayingLook(false);
    // Folds the time played since the timer began into the offset before the timer goes, e.g.
    // offset 10 plus 4.2 s played gives 14.2.
    m_secondsUntilTimer = m_secondsUntilTimer.value_or(0) + secondsSinceTimer();
    stopTimer();
    m_effects.stopControlsCountdown();
}

void PlayerClock::didPressRewind()
{
    // At cue 0 this replays that cue from its start.
    if (m_currentSubtitlePartNo > 0)
        --m_currentSubtitlePartNo;
    goPlayAndSetSecondsUntilTimerToPartStartSeconds(true);
}

void PlayerClock::didPressFastForward()
{
    goNextSubtitles();
}

void PlayerClock::timeSliderChanged(double value)
{
    // The slider runs from 0 to the number of cues; anything else is held to that range.
    if (std::isnan(value))
        return;
    value = std::clamp(value, 0.0, double(m_subtitles.size()));
    // E.g. 3.9 selects cue 3; the far end, equal to the cue count, indexes no cue, so showSubtitle
    // leaves the selected one.
    m_currentSubtitlePartNo = qint64(std::trunc(value));
    goPlayAndSetSecondsUntilTimerToPartStartSeconds(true);
}

void PlayerClock::hitBigPlay()
{
    goPlayAndSetSecondsUntilTimerToPartStartSeconds(!m_secondsUntilTimer.has_value());
}

void PlayerClock::hitBigPlayMovieBegins()
{
    if (m_subtitles.isEmpty())
        return;
    // -1 with the first cue's start as the next start: film time runs on from the stored offset,
    // none after load and so 0, and the first tick past that start shows cue 0.
    m_currentSubtitlePartNo = -1;
    m_nextSubtitleStartSeconds = m_subtitles.first().startSeconds;
    goPlayAndSetSecondsUntilTimerToPartStartSeconds(false);
}

void PlayerClock::setMapping(double shift, double rateFactor)
{
    // A non-positive, NaN or infinite factor, or a non-finite shift, is ignored and the old
    // mapping stays; !(x > 0) also catches NaN.
    if (!(rateFactor > 0) || !std::isfinite(rateFactor) || !std::isfinite(shift))
        return;
    m_shift = shift;
    m_rateFactor = rateFactor;
}

void PlayerClock::setShift(double shift)
{
    changeMapping(shift, m_rateFactor);
}

void PlayerClock::setRateFactor(double rateFactor)
{
    changeMapping(m_shift, rateFactor);
}

void PlayerClock::changeMapping(double shift, double rateFactor)
{
    // The film goes on where it is; only which cue belongs to this moment changes.
    const bool placed = isRunning() || m_secondsUntilTimer.has_value();
    // Captured first; setFilmTime then re-anchors it to now, and chooseCueAt finds its cue under
    // the new mapping.
    const double t = currentFilmTime();
    setMapping(shift, rateFactor);
    m_effects.setTotalTimeText(totalTimeText());
    // Never placed, there is no cue to choose again; only the total time label changes.
    if (placed) {
        setFilmTime(t);
        chooseCueAt(t);
    }
    scheduleTick();
}

void PlayerClock::goToFilmTime(double filmSeconds)
{
    if (std::isnan(filmSeconds))
        return;
    // Negative times go to 0.
    const double t = std::max(0.0, filmSeconds);
    setFilmTime(t);
    chooseCueAt(t);
    scheduleTick();
}

void PlayerClock::startAtFilmTime(double filmSeconds)
{
    // Unlike goToFilmTime, this starts a timer, so a paused or ended clock runs again.
    if (std::isnan(filmSeconds) || m_subtitles.isEmpty())
        return;
    const double t = std::max(0.0, filmSeconds);
    m_effects.showPlayingLook(true);
    goTimer();
    m_effects.restartControlsCountdown();
    // After goTimer, so the new offset counts from its fresh reference.
    setFilmTime(t);
    chooseCueAt(t);
    scheduleTick();
}

void PlayerClock::setFilmTime(double t)
{
    m_secondsUntilTimer = t;
    m_timerBeginDate = m_time.now();
}

void PlayerClock::chooseCueAt(double t)
{
    if (m_subtitles.isEmpty())
        return;
    m_effects.setElapsedTimeText(timeCodeFromSeconds(qint32(t)));
    const double u = cueTimeOfFilmTime(t);
    // Remembered so that a jump landing inside the cue already on screen does not redraw it.
    const bool wasActive = m_currentSubtitlePart >= 0 && m_subtitles[m_currentSubtitlePart].active;
    if (m_currentSubtitlePart >= 0)
        m_subtitles[m_currentSubtitlePart].active = false;

    // The cues whose start has come; from the last of them on, the tick's index rules take over.
    const auto begun = std::partition_point(m_subtitles.cbegin(), m_subtitles.cend(),
                                            [u](const Cue &cue) { return cue.startSeconds <= u; });
    // The binary search takes the starts as in order; e.g. starts 1, 5, 9 and u = 6 give count 2,
    // with cue 1 as the candidate.
    const qint64 count = begun - m_subtitles.cbegin();
    if (count == 0) {
        // Before the first cue: as when started with the film, nothing shows until it comes.
        m_currentSubtitlePartNo = -1;
        m_currentSubtitlePart = -1;
        m_heldPastEnd = false;
        m_nextSubtitleStartSeconds = m_subtitles.first().startSeconds;
        m_effects.hideCueText();
        m_effects.setPositionIndicator(float(m_currentSubtitlePartNo));
        return;
    }
    // Within that cue's end it shows; e.g. cue 1 ending at 7 with u = 6.
    const bool onScreen = u <= m_subtitles[count - 1].endSeconds;
    if (onScreen && m_currentSubtitlePart == count - 1 && wasActive && !m_heldPastEnd) {
        // The cue on screen stays: nothing to draw or announce again.
        m_subtitles[m_currentSubtitlePart].active = true;
        m_currentSubtitlePartNo = count - 1;
        return;
    }
    m_heldPastEnd = false;
    m_currentSubtitlePartNo = count - 1;
    if (onScreen) {
        showSubtitle();
        return;
    }
    // Between two cues, or past the last one: nothing shows. The last cue stays the current one
    // as if it had been shown, so that the next tick ends the playback, as its end passing does.
    m_currentSubtitlePart = qsizetype(m_currentSubtitlePartNo);
    // Only the last cue is held active while hidden, so the next tick's end check ends playback;
    // between two cues it stays inactive and the next start shows the following cue.
    m_heldPastEnd = m_currentSubtitlePartNo == m_subtitles.size() - 1;
    m_subtitles[m_currentSubtitlePart].active = m_heldPastEnd;
    m_effects.hideCueText();
    updateNextSubtitleStart();
    m_effects.setPositionIndicator(float(m_currentSubtitlePartNo));
}
