#pragma once

#include <QList>
#include <optional>
#include <vector>

#include "model/Cue.h"
#include "listening/ListeningMatcher.h"

/**
 * Finds where a stretch of heard speech activity lies in a subtitle's cues.
 *
 * The cues say when speech should be heard: from each cue's start for as long as its text takes
 * to say, at most to its end. The heard activity, one value per `binSeconds`, is stretched by each
 * candidate ratio (none and the six frame-rate corrections) and slid along the whole subtitle;
 * the correlation at every offset comes from one FFT product per ratio. The best placement is
 * then refined to 10 ms against the cue times themselves.
 *
 * A placement locks when its correlation stands clearly above the best one elsewhere (`margin`,
 * the best placement more than 2 s away at any ratio) and the search two seconds earlier found
 * the same place: subtitles are full of look-alike stretches, and a false lock is worse than none.
 */
class CueAligner
{
public:
    static constexpr double binSeconds = 0.1;
    /** Activity frames per second that `addFrames` takes (10 ms each). */
    static constexpr int framesPerSecond = 100;

    struct Placement
    {
        double offset = 0;
        double ratio = 1;
        FrameRateCorrection::Kind correction = FrameRateCorrection::None;
        /** Pearson correlation of the activity with the cues at this placement. */
        double score = 0;
        /** The score over the best score at a placement more than 2 s away. */
        double margin = 0;
        /**
         * The score over the best score at the same place of a ratio more than 0.5 % away: how
         * clearly the frame rate is settled. Until speech has been heard over long enough, the
         * ratios slide into one another.
         */
        double ratioMargin = 0;
        /** Share of the heard frames that held speech. */
        double speechShare = 0;
    };

    /** The thresholds a placement must pass to lock. */
    struct Thresholds
    {
        double minSeconds = 12;
        double minSpeechShare = 0.08;
        double margin = 1.2;
        double ratioMargin = 1.02;
        /** The search before must have found the same place with at least this margin. */
        double confirmMargin = 1.1;
    };

    explicit CueAligner(const QList<Cue> &cues, std::optional<double> near = std::nullopt);
    ~CueAligner();

    /** Adds activity frames of 10 ms. */
    void addFrames(const float *frames, qsizetype count);
    double heardSeconds() const { return double(m_frames.size()) / framesPerSecond; }
    /** Searches all placements of what was heard so far; none while too little was heard. */
    std::optional<Placement> search() const;
    bool passes(const Placement &placement) const;
    /** Whether `earlier`, the search before `later`, found the same place clearly enough. */
    bool confirms(const Placement &earlier, const Placement &later) const;
    const Thresholds &thresholds() const { return m_thresholds; }

    /** Listening after this much audio adds nothing: placements are searched on the first part. */
    static constexpr double maxSeconds = 600;

private:
    struct Spectrum;
    /** How much of a cue's time its speech takes, from the length of its text. */
    static double speechSeconds(const Cue &cue);
    /** Correlation of the heard frames with the cues at one exact placement. */
    double exactScore(double offset, double ratio) const;
    /** The offset near `offset` at which the heard speech starts line up best with the cues' starts. */
    double onsetOffset(double offset, double ratio) const;

    std::optional<double> m_near;
    std::vector<std::pair<double, double>> m_speech;
    std::vector<float> m_frames;
    std::vector<float> m_cueBins;
    double m_start = 0;
    std::unique_ptr<Spectrum> m_spectrum;
    Thresholds m_thresholds;
};
