#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

#include "ui/AlertState.h"

class TimeSource;
class Timer;
class UserSettings;

/**
 * The player's control panel and time strip as the screen shows them: the start overlay, the
 * panel's and strip's visibility and opacity, play or pause, the running marks, the time texts and
 * slider, the auto-hide countdown of 20 seconds and the alert that is up.
 */
class PlayerControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player creates its controls.")

    Q_PROPERTY(bool playStackViewVisible READ playStackViewVisible NOTIFY playStackViewVisibleChanged)
    Q_PROPERTY(bool panelHidden READ panelHidden NOTIFY panelHiddenChanged)
    Q_PROPERTY(double panelOpacity READ panelOpacity NOTIFY panelOpacityChanged)
    Q_PROPERTY(bool playButtonVisible READ playButtonVisible NOTIFY playButtonVisibleChanged)
    Q_PROPERTY(bool pauseButtonVisible READ pauseButtonVisible NOTIFY pauseButtonVisibleChanged)
    Q_PROPERTY(bool playerActiveVisible READ playerActiveVisible NOTIFY playerActiveVisibleChanged)
    Q_PROPERTY(bool playerActiveRedVisible READ playerActiveRedVisible NOTIFY playerActiveRedVisibleChanged)
    Q_PROPERTY(bool playerControlsActive READ playerControlsActive NOTIFY playerControlsActiveChanged)
    Q_PROPERTY(bool statusHidden READ statusHidden NOTIFY statusHiddenChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(QString totalTimeText READ totalTimeText NOTIFY totalTimeTextChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY sliderValueChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY sliderMaximumChanged)
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)

public:
    /** The controls of the panel that a tap near them goes to, in the order that settles a tie. */
    enum Control { Rewind, Play, Pause, FastForward, Plus, Minus, Eye, Stop };
    Q_ENUM(Control)

    /** Auto-hide countdown, milliseconds. */
    static constexpr int countdownInterval = 20000;
    static constexpr int stopAlert = 0;
    static constexpr int ratingAlert = 2;
    /** The film has ended: "Stay" or "Close". */
    static constexpr int endAlert = 3;

    PlayerControls(TimeSource &time, const UserSettings &settings, QObject *parent = nullptr);

    bool playStackViewVisible() const { return m_playStackViewVisible; }
    /** A start (a start button, the resume choice or listening) has taken the start overlay away. */
    bool playbackStarted() const { return !m_playStackViewVisible; }
    /** The panel and the time strip are hidden and shown together. */
    bool panelHidden() const { return m_panelHidden; }
    /** Opacity of the panel and the time strip; the screen fades it to 0 over a second. */
    double panelOpacity() const { return m_panelOpacity; }
    bool playButtonVisible() const { return m_playButtonVisible; }
    bool pauseButtonVisible() const { return m_pauseButtonVisible; }
    bool playerActiveVisible() const { return m_playerActiveVisible; }
    bool playerActiveRedVisible() const { return m_playerActiveRedVisible; }
    bool playerControlsActive() const { return m_playerControlsActive; }
    bool statusHidden() const { return m_statusHidden; }
    QString timeText() const { return m_timeText; }
    QString totalTimeText() const { return m_totalTimeText; }
    double sliderValue() const { return m_sliderValue; }
    double sliderMaximum() const { return m_sliderMaximum; }
    /** The player's alert; its style is stopAlert, ratingAlert or endAlert. */
    AlertState *alert() const { return m_alert; }
    /** The auto-hide countdown is running. */
    bool countdownRunning() const;
    Timer *playerControlsTimer() const { return m_playerControlsTimer; }

    /** The loaded state: panel, strip, marks and pause hidden; overlay up; slider and total set. */
    void load(int cueCount, const QString &totalTimeText);
    void hidePlayStackView();
    void showPanel();
    void showPlayingLook(bool playing);
    void setTimeText(const QString &text);
    void setTotalTimeText(const QString &text);
    void setSliderValue(double value);
    void setStatusHidden(bool hidden);
    /**
     * End of playback: panel and strip at full opacity, marks hidden, the play symbol (nothing
     * runs) and the slider at its maximum, where the full time label stands.
     */
    void showEnded();

    void keepPlayerControlsActive();
    void turnOffControls();
    void goPlayerControlsTimer();
    void stopPlayerControlsTimer();
    void onTickPlayerControls();

    /**
     * The control horizontally nearest to `point`, of `controlFrames` ([{control: a Control, frame:
     * rect}] in any order); on a tie, the one first in the Control order. None without a control.
     */
    static std::optional<Control> nearestControl(QPointF point, const QVariantList &controlFrames);

    /**
     * Puts up an alert: "Not now" and "Rate now" for the rating prompt, "Stay" and "Close" at the end
     * of the film, "Not now" and "OK" otherwise.
     */
    void displayAlert(const QString &message, const QString &title, int style);
    void closeAlert();

signals:
    void playStackViewVisibleChanged();
    void panelHiddenChanged();
    void panelOpacityChanged();
    void playButtonVisibleChanged();
    void pauseButtonVisibleChanged();
    void playerActiveVisibleChanged();
    void playerActiveRedVisibleChanged();
    void playerControlsActiveChanged();
    void statusHiddenChanged();
    void timeTextChanged();
    void totalTimeTextChanged();
    void sliderValueChanged();
    void sliderMaximumChanged();

private:
    /** Sets `field` to `value`, and emits `changed` when that is a change. */
    template <typename T>
    void assign(T &field, const T &value, void (PlayerControls::*changed)());
    /** The running marks: the plain one, the red one (red text), or neither. */
    void setMarks(bool plain, bool red);

    const UserSettings &m_settings;
    Timer *m_playerControlsTimer;
    AlertState *m_alert;
    bool m_playStackViewVisible = true;
    bool m_panelHidden = true;
    double m_panelOpacity = 1.0;
    bool m_playButtonVisible = true;
    bool m_pauseButtonVisible = false;
    bool m_playerActiveVisible = false;
    bool m_playerActiveRedVisible = false;
    bool m_playerControlsActive = false;
    bool m_statusHidden = false;
    QString m_timeText = QStringLiteral("00:00:00");
    QString m_totalTimeText = QStringLiteral("00:00:00");
    double m_sliderValue = 0;
    double m_sliderMaximum = 0;
};
