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

    /** Where a search looked: near where the player believes the film is, or anywhere. */
    enum class Reach { WholeFilm, Near };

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
        /** The search before must have found the same place with at least this margin. */
        double confirmMargin = 1.1;
    };

    /**
     * `near`: the subtitle time believed heard at the first sample. Placements within three minutes of
     * it are searched first and lock on less speech (`thresholds(Reach::Near)`); the whole subtitle is
     * searched as well.
     */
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
    const Thresholds &thresholds(Reach reach = Reach::WholeFilm) const;
    /** Seconds of audio before a search can lock: fewer when told where the film is believed to be. */
    double lockableAfter() const { return thresholds(m_near ? Reach::Near : Reach::WholeFilm).minSeconds; }

    /** One ratio's correlation at every placement: `scores[d]` for the offset `start + d × binSeconds`. */
    struct Scan
    {
        FrameRateCorrection::Kind kind = FrameRateCorrection::None;
        double ratio = 1;
        std::vector<float> scores;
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
    /** The correlation of the `heard` bins with the cues at every placement, one scan per candidate ratio. */
    void scan(const std::vector<double> &heard, std::vector<Scan> &scans) const;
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
    std::vector<float> m_cueBins;
    double m_start = 0;
    std::unique_ptr<Spectrum> m_spectrum;
    Thresholds m_thresholds;
    /**
     * Near the expected place far fewer placements compete, so less speech is as sure when the best
     * one there beats the others more clearly (and is the best of the whole film, see `search`).
     */
    Thresholds m_nearThresholds{6, 0.08, 1.3, 1.02, 1.2};
};
