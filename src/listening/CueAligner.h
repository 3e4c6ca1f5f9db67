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
 * the correlation at every offset comes from one FFT product per ratio. Where speech starts is
 * what tells one stretch of a film from another best, and it survives reverberation, voices in the
 * background and speech that fills its cue only in part: when the frames' sound levels are given,
 * the places where the sound rises to the dialogue's level are slid along the cues' starts the same
 * way, and the two correlations add up. The best placement is then refined to 10 ms against the cue
 * times themselves.
 *
 * A placement locks when its correlation stands clearly above the best one elsewhere (`margin`,
 * the best placement more than 2 s away at any ratio) and the searches of the seconds before found
 * the same place: subtitles are full of look-alike stretches, and a false lock is worse than none.
 */
class CueAligner
{
public:
    static constexpr double binSeconds = 0.1;
    /** Activity frames per second that `addFrames` takes (10 ms each). */
    static constexpr int framesPerSecond = 100;

    /** Where a search looked: near where the player believes the film is, or anywhere. */
    enum class Reach { WholeFilm, Near };

    struct Placement
    {
        double offset = 0;
        double ratio = 1;
        FrameRateCorrection::Kind correction = FrameRateCorrection::None;
        /**
         * Pearson correlation of the activity with the cues' speech at this placement, plus that of
         * the heard onsets with the cues' starts (`onsetWeight`) when the levels are known.
         */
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
        /** Seconds of audio the search had. */
        double heardSeconds = 0;
        /** Where it was found: near where the player believes the film is, or anywhere. */
        Reach reach = Reach::WholeFilm;
    };

    /** The thresholds a placement must pass to lock. */
    struct Thresholds
    {
        double minSeconds = 12;
        double minSpeechShare = 0.08;
        double margin = 1.2;
        double ratioMargin = 1.02;
        /**
         * The `confirmations` searches before must each have found the same place with at least this
         * margin: a look-alike stretch of the film may stand out in one search or two as the audio
         * grows, seldom in four running.
         */
        double confirmMargin = 1.0;
        int confirmations = 3;
    };

    /**
     * `near`: the subtitle time believed heard at the first sample. Placements within three minutes of
     * it are searched first and lock on less speech (`thresholds(Reach::Near)`); the whole subtitle is
     * searched as well.
     */
    explicit CueAligner(const QList<Cue> &cues, std::optional<double> near = std::nullopt);
    ~CueAligner();

    /** How much the onsets' correlation counts beside the activity's. */
    static constexpr double onsetWeight = 1.0;

    /**
     * Adds activity frames of 10 ms, with each frame's sound level in dB (any reference) when known.
     * Onsets count only while every frame came with its level.
     */
    void addFrames(const float *frames, qsizetype count, const float *levels = nullptr);
    double heardSeconds() const { return double(m_frames.size()) / framesPerSecond; }
    /** Searches all placements of what was heard so far; none while too little was heard. */
    std::optional<Placement> search() const;
    bool passes(const Placement &placement) const;
    /** Whether `earlier`, a search before `later`, found the same place clearly enough, on enough audio. */
    bool confirms(const Placement &earlier, const Placement &later) const;
    const Thresholds &thresholds(Reach reach = Reach::WholeFilm) const;
    /** Seconds of audio before a search can lock: fewer when told where the film is believed to be. */
    double lockableAfter() const { return thresholds(m_near ? Reach::Near : Reach::WholeFilm).minSeconds; }

    /** One ratio's correlation at every placement: `scores[d]` for the offset `start + d × binSeconds`. */
    struct Scan
    {
        FrameRateCorrection::Kind kind = FrameRateCorrection::None;
        double ratio = 1;
        /** The activity's correlation plus the onsets' (weighted): what placements are ranked by. */
        std::vector<float> scores;
        /** The onsets' share of `scores`, weighted; empty when the levels are not known. */
        std::vector<float> onsets;
    };
    /** How the scores of all placements spread: their median and a robust standard deviation. */
    struct Spread
    {
        double median = 0;
        double deviation = 1e-6;
    };

    // The stages of a search, in order; each can be tried on its own.

    /** The frames averaged into bins of `framesPerBin`, each less the mean of the `trendBins` bins either side. */
    static std::vector<double> detrendedBins(const std::vector<float> &frames, std::size_t framesPerBin,
                                             std::size_t trendBins);
    /**
     * The correlation of the `heard` bins with the cues at every placement, one scan per candidate
     * ratio, plus that of the `onsets` bins with the cues' starts when there are as many of them.
     */
    void scan(const std::vector<double> &heard, const std::vector<double> &onsets, std::vector<Scan> &scans) const;
    /**
     * Evidence of speech starting, one value per bin of `framesPerBin` frames, from the frames' levels
     * (dB): how far the sound rises within a third of a second to near the loudest tenth of what was
     * heard (the dialogue; voices in the background stay under it), on a log scale so that no one
     * loud onset outweighs the others.
     */
    static std::vector<double> onsetBins(const std::vector<float> &levels, std::size_t framesPerBin);
    static Spread spreadOf(const std::vector<Scan> &scans);
    /**
     * The bins in [`from`, `to`) where a scan peaks over `floor`, best first: at most `count`, each more
     * than `apart` bins from a better one.
     */
    static std::vector<std::size_t> peakPlaces(const std::vector<Scan> &scans, float floor, std::size_t from,
                                               std::size_t to, std::size_t apart, std::size_t count);
    /** The placement at `place` refined to 10 ms, at the ratio that scores best there. */
    Placement refine(std::size_t place, const std::vector<Scan> &scans) const;
    /** The best of `refined`, with its margin over the best one more than 2 s away. */
    static Placement best(const std::vector<Placement> &refined);

    /** Listening after this much audio adds nothing: placements are searched on the first part. */
    static constexpr double maxSeconds = 600;

private:
    struct Spectrum;
    struct Peak;
    /** The stages above, in the work space that a search keeps for the next one. */
    static void detrendedBins(const std::vector<float> &frames, std::size_t framesPerBin, std::size_t trendBins,
                              std::vector<double> &bins, std::vector<double> &running, std::vector<double> &detrended);
    static void onsetBins(const std::vector<float> &levels, std::size_t framesPerBin, std::vector<float> &smoothed,
                          std::vector<float> &rises, std::vector<double> &bins);
    /** What the heard bins are slid along: cue bins, with their spectrum and running sums. */
    struct Template;
    /**
     * Pearson correlation of `heard` stretched by `ratio` with `cues` at every placement, into
     * `scores`. False when `heard` does not vary.
     */
    bool correlate(const std::vector<double> &heard, double ratio, const Template &cues,
                   std::vector<float> &scores) const;
    static Spread spreadOf(const std::vector<Scan> &scans, std::vector<float> &sample);
    static std::vector<std::size_t> peakPlaces(const std::vector<Scan> &scans, float floor, std::size_t from,
                                               std::size_t to, std::size_t apart, std::size_t count,
                                               std::vector<Peak> &peaks);
    /** How much of a cue's time its speech takes, from the length of its text. */
    static double speechSeconds(const Cue &cue);
    /** Correlation of the heard frames with the cues at one exact placement. */
    double exactScore(double offset, double ratio) const;
    /** The offset near `offset` at which the heard speech starts line up best with the cues' starts. */
    double onsetOffset(double offset, double ratio) const;

    std::optional<double> m_near;
    std::vector<std::pair<double, double>> m_speech;
    std::vector<float> m_frames;
    std::vector<float> m_levels;
    bool m_levelsKnown = true;
    std::vector<float> m_cueBins;
    /** The cues' starts (with the delay before speech is heard), a count per bin. */
    std::vector<float> m_startBins;
    double m_start = 0;
    std::unique_ptr<Spectrum> m_spectrum;
    Thresholds m_thresholds;
    /**
     * Near the expected place far fewer placements compete, so less speech is as sure when the best
     * one there beats the others clearly (and is the best of the whole film, see `search`) and the
     * frame rate is settled: a few seconds of speech fit a neighbouring ratio as well.
     */
    Thresholds m_nearThresholds{6, 0.08, 1.2, 1.1, 1.0, 3};
};
