/*
 * Stands in for the clock's screen: each effect the clock calls is kept in a public field for a
 * test to read back afterwards. Showing a cue sets the text, makes it visible and appends it to
 * `shown`, so a test can check both what is on screen now and every cue shown, in order.
 */
#pragma once

#include <QStringList>
#include <optional>

#include "model/Cue.h"
#include "player/PlayerClockEffects.h"

/** Keeps what the clock shows, as a screen would. */
class RecordingClockEffects : public PlayerClockEffects
{
public:
    void showPlayingLook(bool isPlaying) override { playing = isPlaying; }
    void showCue(const Cue &cue) override
    {
        text = cue.text;
        textVisible = true;
        shown.append(cue.text);
    }
    void hideCueText() override { textVisible = false; }
    void setElapsedTimeText(const QString &elapsed) override { timeText = elapsed; }
    void setTotalTimeText(const QString &total) override { totalTimeText = total; }
    void setPositionIndicator(float value) override { position = value; }
    void restartControlsCountdown() override { countdown = true; }
    void stopControlsCountdown() override { countdown = false; }
    void endPresentation() override { ++ended; }

    /* Empty until showPlayingLook is first called. */
    std::optional<bool> playing;
    QString text;
    bool textVisible = true;
    QStringList shown;
    QString timeText;
    QString totalTimeText;
    float position = -100;
    bool countdown = false;
    int ended = 0;
};
