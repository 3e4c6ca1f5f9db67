#pragma once

#include <QString>

class Cue;

/** Everything the playback clock makes visible; the player screen implements it. */
class PlayerClockEffects
{
public:
    virtual ~PlayerClockEffects() = default;

    /** Playing look (pause control shown, play control hidden) or the paused look. */
    virtual void showPlayingLook(bool playing) = 0;
    /** Draws `cue` in the text area and makes the area visible. */
    virtual void showCue(const Cue &cue) = 0;
    /** Hides the text area; its text stays in it. */
    virtual void hideCueText() = 0;
    virtual void setElapsedTimeText(const QString &text) = 0;
    /** The total time: the last cue's end in film time, which moves with a shift or a correction. */
    virtual void setTotalTimeText(const QString &text) = 0;
    virtual void setPositionIndicator(float value) = 0;
    /** Restarts the controls' auto-hide countdown. */
    virtual void restartControlsCountdown() = 0;
    virtual void stopControlsCountdown() = 0;
    /** Shows the end of playback, once the clock has stopped. */
    virtual void endPresentation() = 0;
};
