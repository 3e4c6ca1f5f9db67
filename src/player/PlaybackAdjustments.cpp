/*
 * Keeps the shift, frame-rate correction and resume position of one subtitle in m_state, hands the
 * shift and correction to the clock as its mapping, and writes every change to the store through
 * save. load reads the state under the key and gives the clock its mapping, so the key needs
 * setting first. Each user command checks started() first and keeps the controls up. While
 * playback has ended, changes reach the clock only through setMapping, so no cue is re-placed;
 * otherwise setShift and setRateFactor re-place the current cue at once.
 */
#include "player/PlaybackAdjustments.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "player/PlayerClock.h"
#include "player/PlayerControls.h"

namespace {
/** The shift goes no further than an hour either way. */
constexpr double maximumShift = 3600;
} // namespace

PlaybackAdjustments::PlaybackAdjustments(PlayerClock &clock, PlayerControls &controls, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_controls(controls)
{
}

void PlaybackAdjustments::load()
{
    // A null key starts from a default state, and save never writes one either.
    m_state = m_stateKey.isNull() ? PlaybackState() : m_store.read(m_stateKey);
    m_clock.setMapping(m_state.shift, FrameRateCorrection::factor(m_state.correction));
    emit shiftChanged();
    emit correctionChoicesChanged();
    emit resumeChanged();
}

QString PlaybackAdjustments::shiftText() const
{
    const double shift = m_state.shift;
    // Zero shows ± so the text never suggests a direction; a negative shift uses the minus sign
    // U+2212 with its magnitude from abs.
    const QString sign = shift > 0 ? QStringLiteral("+") : shift < 0 ? QStringLiteral("\u2212") : QStringLiteral("\u00b1");
    return tr("%1 s").arg(sign + QLocale().toString(std::abs(shift), 'f', 1));
}

QVariantList PlaybackAdjustments::correctionChoices() const
{
    QVariantList choices;
    for (const FrameRateCorrection::Kind kind : FrameRateCorrection::menuOrder(m_state.frameRate))
        choices.append(QVariantMap{{QStringLiteral("kind"), int(kind)},
                                   {QStringLiteral("title"), FrameRateCorrection::title(kind)}});
    return choices;
}

QString PlaybackAdjustments::resumeText() const
{
    return m_state.resumeAt ? tr("Resume at %1").arg(filmTimeText(*m_state.resumeAt)) : QString();
}

QString PlaybackAdjustments::filmTimeText(double seconds)
{
    // Negative times show as 00:00:00, NaN or infinity as zero; e.g. 3725.9 truncates to 3725,
    // giving 01:02:05.
    const qint64 s = std::isfinite(seconds) ? qint64(std::max(0.0, seconds)) : 0;
    // As the time labels show it.
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

std::optional<double> PlaybackAdjustments::parseFilmTime(const QString &text)
{
    // A missing hours or minutes group captures empty and toInt gives 0. E.g. "1:02:13" gives 3733
    // and "90" fails, but "75:00" passes as 4500 s, since minutes are checked only when hours are
    // present.
    static const QRegularExpression form(QStringLiteral("^(?:(?:(\\d{1,3}):)?(\\d{1,2}):)?(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    // Minutes and seconds after a first part are below 60; a lone number of seconds too.
    if (seconds >= 60 || (!match.captured(1).isEmpty() && minutes >= 60))
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

void PlaybackAdjustments::nudge(double step)
{
    if (!started() || !std::isfinite(step))
        return;
    m_controls.keepPlayerControlsActive();
    applyShift(m_state.shift + step);
}

void PlaybackAdjustments::resetShift()
{
    if (!started())
        return;
    m_controls.keepPlayerControlsActive();
    applyShift(0);
}

void PlaybackAdjustments::applyShift(double shift)
{
    // Whole tenths, so that ten nudges of 0.1 s make exactly one second.
    shift = std::clamp(std::round(shift * 10) / 10, -maximumShift, maximumShift);
    // Rounding -0.04 gives -0.0, which compares equal to 0; assigning 0 drops the sign so
    // shiftText sees an exact zero.
    if (shift == 0)
        shift = 0; // no "-0.0"
    m_state.shift = shift;
    if (m_ended)
        m_clock.setMapping(shift, FrameRateCorrection::factor(m_state.correction));
    else
        m_clock.setShift(shift);
    save();
    emit shiftChanged();
    // The message shows the rounded, clamped value, e.g. a nudge of +0.1 from 3600 stays at
    // +3600.0 s.
    emit shiftMessage(shiftText());
}

void PlaybackAdjustments::setCorrection(int kind)
{
    // None and _24_Ntsc bound the kinds here; a number outside them, say from QML, is dropped
    // before the cast.
    if (!started() || kind < FrameRateCorrection::None || kind > FrameRateCorrection::_24_Ntsc)
        return;
    m_controls.keepPlayerControlsActive();
    m_state.correction = FrameRateCorrection::Kind(kind);
    const double factor = FrameRateCorrection::factor(m_state.correction);
    // After the end the total time label is refreshed here; while placed, the clock's
    // changeMapping refreshes it through its effects.
    if (m_ended) {
        m_clock.setMapping(m_state.shift, factor);
        m_controls.setTotalTimeText(m_clock.totalTimeText());
    } else {
        m_clock.setRateFactor(factor);
    }
    save();
    emit shiftChanged();
}

bool PlaybackAdjustments::goToTime(const QString &text)
{
    const std::optional<double> time = parseFilmTime(text);
    if (!time || !started())
        return false;
    m_controls.keepPlayerControlsActive();
    // A jump clears the ended state, so later shifts go through setShift again.
    m_ended = false;
    m_clock.goToFilmTime(*time);
    return true;
}

QString PlaybackAdjustments::currentFilmTimeText() const
{
    return filmTimeText(m_clock.currentFilmTime());
}

QString PlaybackAdjustments::sliderFilmTimeText(double value) const
{
    const QList<Cue> &cues = m_clock.subtitles();
    if (cues.isEmpty() || std::isnan(value))
        return filmTimeText(0);
    // The slider's far end, equal to the cue count, maps to the last cue's end; e.g. 2.7 with 5
    // cues uses cue 2's start.
    const qint64 index = qint64(std::clamp(value, 0.0, double(cues.size())));
    const double cueTime = index < cues.size() ? cues[index].startSeconds : cues.last().endSeconds;
    return filmTimeText(m_clock.filmTimeOfCueTime(cueTime));
}

bool PlaybackAdjustments::startAtResumePosition()
{
    if (started() || !m_state.resumeAt)
        return false;
    m_clock.startAtFilmTime(*m_state.resumeAt);
    return true;
}

bool PlaybackAdjustments::alignTo(double filmSeconds, FrameRateCorrection::Kind correction)
{
    // The correction as the menu sets it, then the shift back to none; the film time stands.
    setCorrection(int(correction));
    // The shift is cleared directly rather than through applyShift, so no shift message appears.
    if (m_state.shift != 0) {
        m_state.shift = 0;
        m_clock.setShift(0);
        save();
        emit shiftChanged();
    }
    m_ended = false;
    // Any clock not running is started there; the result tells the caller it had to.
    const bool startClock = !m_clock.isRunning();
    if (startClock)
        m_clock.startAtFilmTime(filmSeconds);
    else
        m_clock.goToFilmTime(filmSeconds);
    m_controls.setTotalTimeText(m_clock.totalTimeText());
    m_controls.keepPlayerControlsActive();
    return startClock;
}

void PlaybackAdjustments::rememberResumePosition()
{
    // A finished film forgets its position; a time of zero or an unstarted player leaves the
    // remembered one as it was.
    if (m_ended) {
        m_state.resumeAt.reset();
        save();
    } else if (started() && m_clock.currentFilmTime() > 0) {
        m_state.resumeAt = m_clock.currentFilmTime();
        save();
    }
}

bool PlaybackAdjustments::started() const
{
    return m_controls.playbackStarted();
}

void PlaybackAdjustments::save()
{
    if (!m_stateKey.isNull())
        m_store.write(m_stateKey, m_state);
}
