#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

#include "storage/PlaybackStateStore.h"

class PlayerClock;
class PlayerControls;

/**
 * Where the subtitles stand against the film: the sync shift (whole tenths of a second, an hour at
 * most either way), the frame-rate correction, go-to-time and the resume position. The shift, the
 * correction and the resume position are remembered per subtitle in the playback state store, under
 * the key the opener sets; a null key remembers nothing.
 *
 * The commands act only once a start has taken the start overlay away, and keep the controls up.
 * After the end of playback a shift or a correction only changes the clock's mapping, for whatever
 * starts the clock next.
 */
class PlaybackAdjustments : public QObject
{
    Q_OBJECT

public:
    PlaybackAdjustments(PlayerClock &clock, PlayerControls &controls, QObject *parent = nullptr);

    void setStateKey(const QString &identifier) { m_stateKey = identifier; }
    QString stateKey() const { return m_stateKey; }
    PlaybackStateStore &store() { return m_store; }
    const PlaybackState &state() const { return m_state; }
    /** Reads the state remembered under the key and maps the clock's cue times by it. */
    void load();

    /** Playback has ended and nothing has started it again. */
    bool playbackEnded() const { return m_ended; }
    void setPlaybackEnded(bool ended) { m_ended = ended; }

    /** Shift, seconds (positive: the subtitles show later). */
    double shift() const { return m_state.shift; }
    /** "+0.3 s": the shift as the player shows it. */
    QString shiftText() const;
    FrameRateCorrection::Kind correction() const { return m_state.correction; }
    /** The frame-rate corrections for the menu, in its order: [{kind, title}]. */
    QVariantList correctionChoices() const;
    bool resumeAvailable() const { return m_state.resumeAt.has_value(); }
    /** "Resume at 01:02:13"; empty without a remembered position. */
    QString resumeText() const;

    /** Film time as "HH:MM:SS", the time labels' form (more hours take more digits). */
    static QString filmTimeText(double seconds);
    /** A typed film time: "H:MM:SS", "MM:SS" or "SS" (minutes and seconds below 60 after the first part). */
    static std::optional<double> parseFilmTime(const QString &text);

    /** Moves the subtitles `step` seconds later (earlier when negative), to a tenth of a second. */
    void nudge(double step);
    /** Back to no shift. */
    void resetShift();
    /** The frame-rate correction, a FrameRateCorrection::Kind; other numbers are ignored. */
    void setCorrection(int kind);
    /** Jumps to a typed film time; false (and nothing changes) when the text is no time. */
    bool goToTime(const QString &text);
    /** The film time the clock stands at, as the go-to-time entry starts with it. */
    QString currentFilmTimeText() const;
    /** The film time of the cue at a position of the slider, shown while it is dragged. */
    QString sliderFilmTimeText(double value) const;

    /**
     * Starts the clock at the remembered position; false, and nothing happens, once the player has
     * started or with no position remembered.
     */
    bool startAtResumePosition();
    /**
     * Film time `filmSeconds` now, with `correction` (remembered like a choice of the menu) and no
     * shift: a running clock jumps there, a paused or ended one starts there. The player must have
     * started. Returns whether the clock had to be started.
     */
    bool alignTo(double filmSeconds, FrameRateCorrection::Kind correction);
    /** The player closes: remembers where the clock stands, or forgets it when the film was finished. */
    void rememberResumePosition();

signals:
    void shiftChanged();
    void correctionChoicesChanged();
    void resumeChanged();
    /** Shows `text` (the shift) briefly. */
    void shiftMessage(const QString &text);

private:
    bool started() const;
    void applyShift(double shift);
    void save();

    PlayerClock &m_clock;
    PlayerControls &m_controls;
    PlaybackStateStore m_store;
    QString m_stateKey;
    PlaybackState m_state;
    bool m_ended = false;
};
