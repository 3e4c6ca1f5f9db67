#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "model/SubtitleDescription.h"
#include "model/Cue.h"
#include "player/PlaybackAdjustments.h"
#include "storage/PlaybackStateStore.h"
#include "player/PlayerClockEffects.h"
#include "player/PlayerControls.h"
#include "platform/Platform.h"
#include "player/PlayerTextDisplay.h"

class PlayerClock;

/**
 * The subtitle player screen. An opener sets `language`, the cues (at least one) and
 * `currentSubtitleDescription`, then shows `PlayerScreen.qml` with it; the screen calls
 * `viewDidLoad` and `viewDidAppear`, binds to `controls` and `textDisplay`, and calls the actions
 * below. `dismissRequested` asks the opener to
 * take the screen away.
 *
 * The clock (`PlayerClock`), the control panel (`PlayerControls`), the cue text
 * (`PlayerTextDisplay`) and the shift, correction, go-to-time and resume position
 * (`PlaybackAdjustments`) are separate parts; this class wires them together and to the platform.
 */
class PlayerController : public QObject, private PlayerClockEffects
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player is made by its opener, with its cues")

    Q_PROPERTY(PlayerControls *controls READ controls CONSTANT)
    Q_PROPERTY(PlayerTextDisplay *textDisplay READ textDisplay CONSTANT)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool padIdiom READ padIdiom WRITE setPadIdiom NOTIFY padIdiomChanged)
    Q_PROPERTY(int subtitleCount READ subtitleCount NOTIFY subtitlesChanged)
    Q_PROPERTY(QString filmName READ filmName WRITE setFilmName NOTIFY filmNameChanged)
    Q_PROPERTY(double shift READ shift NOTIFY shiftChanged)
    Q_PROPERTY(QString shiftText READ shiftText NOTIFY shiftChanged)
    Q_PROPERTY(int correction READ correction NOTIFY shiftChanged)
    /** The frame-rate corrections for the menu, in its order: [{kind, title}]. */
    Q_PROPERTY(QVariantList correctionChoices READ correctionChoices NOTIFY correctionChoicesChanged)
    Q_PROPERTY(bool resumeAvailable READ resumeAvailable NOTIFY resumeChanged)
    Q_PROPERTY(QString resumeText READ resumeText NOTIFY resumeChanged)

public:
    /**
     * A player on `platform`'s time source, idle timer, rating requester, analytics reporter and
     * user settings; all must outlive it.
     */
    explicit PlayerController(const Platform &platform, QObject *parent = nullptr);
    ~PlayerController() override;

    PlayerControls *controls() const { return m_controls; }
    PlayerTextDisplay *textDisplay() const { return m_text; }
    PlayerClock &clock() const { return *m_clock; }

    QString language() const;
    void setLanguage(const QString &language);
    bool padIdiom() const;
    void setPadIdiom(bool pad);
    const QList<Cue> &subtitles() const;
    /** The cues to play, handed over before the screen loads; at least one. */
    void setSubtitles(const QList<Cue> &subtitles);
    /**
     * The cues played, read again in another encoding: their texts change where the film is, the clock
     * goes on. False when they are not the same cues (their number or times differ).
     */
    bool replaceSubtitleTexts(const QList<Cue> &subtitles);
    int subtitleCount() const;
    /** The stored description of the subtitle being played, as the opener hands it over; the player only keeps it. */
    const std::optional<SubtitleDescription> &currentSubtitleDescription() const
    {
        return m_currentSubtitleDescription;
    }
    /** Also names the film after the description's movie name, when it has one. */
    void setCurrentSubtitleDescription(const std::optional<SubtitleDescription> &description);
    /** The name of the film the subtitles belong to, for the window title; empty when unknown. */
    QString filmName() const { return m_filmName; }
    void setFilmName(const QString &name);

    /**
     * Where the player remembers its shift, correction and resume position: under `identifier` (a
     * library subtitle's identifier, or a file's absolute path). A null identifier remembers nothing.
     * The description's identifier is taken by setCurrentSubtitleDescription.
     */
    void setPlaybackStateKey(const QString &identifier) { m_adjustments->setStateKey(identifier); }
    QString playbackStateKey() const { return m_adjustments->stateKey(); }
    PlaybackStateStore &playbackStateStore() { return m_adjustments->store(); }
    const PlaybackState &playbackState() const { return m_adjustments->state(); }
    PlaybackAdjustments &adjustments() const { return *m_adjustments; }

    double shift() const { return m_adjustments->shift(); }
    QString shiftText() const { return m_adjustments->shiftText(); }
    int correction() const { return int(m_adjustments->correction()); }
    QVariantList correctionChoices() const { return m_adjustments->correctionChoices(); }
    bool resumeAvailable() const { return m_adjustments->resumeAvailable(); }
    QString resumeText() const { return m_adjustments->resumeText(); }

    /** The user accepted the rating prompt once (setting "rated"). */
    bool rated() const;

    Q_INVOKABLE void viewDidLoad();
    Q_INVOKABLE void viewDidAppear();
    Q_INVOKABLE void viewDidDisappear();
    /** The text area's designed frame (screen coordinates) and font size, after every layout. */
    Q_INVOKABLE void setDesignedTextArea(const QRectF &frame, int fontSize);

    Q_INVOKABLE void hitBigPlay();
    Q_INVOKABLE void hitBigPlayMovieBegins();
    Q_INVOKABLE void didPressPlay();
    Q_INVOKABLE void didPressPause();
    Q_INVOKABLE void didPressRewind();
    Q_INVOKABLE void didPressFastForward();
    Q_INVOKABLE void timeSliderChanged(double value);
    Q_INVOKABLE void didPressStop();
    Q_INVOKABLE void didPressPlus();
    Q_INVOKABLE void didPressMinus();
    Q_INVOKABLE void didPressEye();

    /** The shift, correction and go-to-time commands, as PlaybackAdjustments takes them. */
    Q_INVOKABLE void nudge(double step) { m_adjustments->nudge(step); }
    Q_INVOKABLE void resetShift() { m_adjustments->resetShift(); }
    Q_INVOKABLE void setCorrection(int kind) { m_adjustments->setCorrection(kind); }
    Q_INVOKABLE bool goToTime(const QString &text) { return m_adjustments->goToTime(text); }
    Q_INVOKABLE QString currentFilmTimeText() const { return m_adjustments->currentFilmTimeText(); }
    Q_INVOKABLE QString sliderFilmTimeText(double value) const { return m_adjustments->sliderFilmTimeText(value); }
    /** A control of the panel's own (its menu, the go-to-time entry) is in use: the controls stay up. */
    Q_INVOKABLE void keepControlsUp();
    /** Starts at the remembered position: the third choice of the start overlay. */
    Q_INVOKABLE void hitResume();
    /**
     * Puts the player where listening to the film found it: film time `filmSeconds` now, the
     * frame-rate `correction` (stored like a choice of the menu) and no shift. A player that has
     * not started starts there, as a start button does; a running one jumps; a paused or ended one
     * runs again from there.
     */
    void alignToFilmTime(double filmSeconds, FrameRateCorrection::Kind correction);

    /** The platform services the player was made with. */
    const Platform &platform() const { return m_platform; }

    /**
     * A tap at `locationInPanel` (the control panel's coordinates). `controlFrames` name the panel's
     * controls and their frames in it: [{control: a PlayerControls::Control, frame: rect}], in any
     * order. A tap on the panel goes to the horizontally nearest control (on a tie, the one first in
     * the Control order); elsewhere it shows or fades the controls.
     */
    Q_INVOKABLE void tapScreen(QPointF locationInPanel, const QVariantList &controlFrames);
    Q_INVOKABLE void slideTorRightRecognizer();
    Q_INVOKABLE void slideToLeftRecognizer();
    Q_INVOKABLE void slideToUpRecognizer();
    Q_INVOKABLE void slideToDownRecognizer();
    Q_INVOKABLE void volumeUp();
    Q_INVOKABLE void volumeDown();
    /**
     * A key press: the volume keys, and on a keyboard Space (like volume-up), Left / Right (previous
     * and next cue), Up / Down (move the text), + / - (size), Escape (stop) and F (full screen).
     * Returns whether the key means something to the player.
     */
    Q_INVOKABLE bool handleKey(int key, const QString &text);
    /** The user chose an action of the alert that is up: its default action ("OK", "Rate now") or "Not now". */
    Q_INVOKABLE void alertActionChosen(bool defaultAction);

    Q_INVOKABLE void closeSubtitlesView();
    void inviteRating();
    void doRating();

signals:
    void languageChanged();
    void padIdiomChanged();
    void subtitlesChanged();
    void filmNameChanged();
    void shiftChanged();
    void correctionChoicesChanged();
    void resumeChanged();
    /** Shows `text` (the shift) briefly. */
    void shiftMessage(const QString &text);
    /** The go-to-time entry is asked for (the G key). */
    void goToTimeRequested();
    /** The player has closed: the opener takes the screen away. */
    void dismissRequested();
    void fullScreenToggleRequested();

private:
    // Effects of the clock.
    void showPlayingLook(bool playing) override;
    void showCue(const Cue &cue) override;
    void hideCueText() override;
    void setElapsedTimeText(const QString &text) override;
    void setTotalTimeText(const QString &text) override;
    void setPositionIndicator(float value) override;
    void restartControlsCountdown() override;
    void stopControlsCountdown() override;
    void endPresentation() override;

    void keepScreenAwake(bool awake);
    /** What every start does besides the clock's: the overlay goes, the screen stays awake, the panel shows. */
    void leaveStartOverlay();
    bool started() const;

    Platform m_platform;
    PlayerClock *m_clock;
    PlayerControls *m_controls;
    PlayerTextDisplay *m_text;
    std::optional<SubtitleDescription> m_currentSubtitleDescription;
    QString m_filmName;
    PlaybackAdjustments *m_adjustments;
    bool m_firstTime = true;
    bool m_closed = false;
};
