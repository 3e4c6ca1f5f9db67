#pragma once

#include <QtGlobal>
#include <optional>

#include "model/FrameRateCorrection.h"

/**
 * Where a recording of the film lies in a subtitle's timing: the subtitle time heard at the
 * recording's first sample, and how fast subtitle time runs against film time.
 */
struct ListeningLock
{
    /** Subtitle seconds (the cues' own timing) heard at the recording's first sample. */
    double offset = 0;
    /** Subtitle seconds per film second: to ÷ from of the correction, 1 with none. */
    double ratio = 1;
    /** The frame-rate correction whose ratio this is. */
    FrameRateCorrection::Kind correction = FrameRateCorrection::None;
    /** Seconds of audio heard when the match first beat every other clearly. */
    double lockedAfter = 0;

    /** Subtitle time heard `filmSeconds` after the recording's first sample. */
    double subtitleTimeAfter(double filmSeconds) const { return offset + ratio * filmSeconds; }
};

/**
 * Listens to a film and finds where it stands in a subtitle: fed the recording in order, it answers
 * with a lock once one placement clearly beats every other, and refines it as more audio comes.
 * Feeding may do seconds of work at a time; the app keeps it off the screen's thread.
 */
class ListeningMatcher
{
public:
    /** The audio it takes: mono, 16-bit, at this rate. */
    static constexpr int sampleRate = 16000;

    virtual ~ListeningMatcher() = default;
    /** Adds the next `count` samples of the recording. */
    virtual void addSamples(const qint16 *samples, qsizetype count) = 0;
    /** Seconds of audio added so far. */
    virtual double heardSeconds() const = 0;
    /** The placement, once one clearly beats every other; none before. */
    virtual std::optional<ListeningLock> lock() const = 0;
};
