#pragma once

#include <QList>
#include <memory>
#include <vector>

#include "model/Cue.h"
#include "listening/CueAligner.h"
#include "listening/SpeechActivity.h"
#include "listening/ListeningMatcher.h"

/**
 * The matcher the app listens with: speech activity (`SpeechActivity`) and the sound level of
 * each 10 ms of the recording, placed among the cues (`CueAligner`) every two seconds of audio. A
 * placement locks when it passes the aligner's thresholds and the searches before found the same
 * place; later searches over the longer recording refine it while they still do.
 */
class SpeechMatcher final : public ListeningMatcher
{
public:
    /** `near`: the subtitle time believed heard at the first sample, searched first (see CueAligner). */
    explicit SpeechMatcher(const QList<Cue> &cues, std::optional<double> near = std::nullopt,
                           SpeechActivity::Kind detector = SpeechActivity::Kind::BandEnergy);
    ~SpeechMatcher() override;

    void addSamples(const qint16 *samples, qsizetype count) override;
    double heardSeconds() const override;
    std::optional<ListeningLock> lock() const override { return m_lock; }

    /** The last search's best placement, locked or not (for tracing and tuning). */
    const std::optional<CueAligner::Placement> &lastPlacement() const { return m_last; }

    /** Seconds of audio between searches. */
    static constexpr double searchInterval = 2;
    /** Seconds of a recording that count: the aligner's span and the search that follows it. */
    static constexpr double countedSeconds = CueAligner::maxSeconds + searchInterval;

private:
    void searchNow();
    /** A frame's sound level, dB over one unit of a sample. */
    static float levelOf(const qint16 *frame);

    std::unique_ptr<SpeechActivity> m_activity;
    CueAligner m_aligner;
    std::vector<qint16> m_pending;
    std::vector<float> m_frames;
    std::vector<float> m_levels;
    qint64 m_samples = 0;
    double m_nextSearch = 0;
    std::optional<CueAligner::Placement> m_last;
    /** What the searches before the last found, oldest first. */
    std::vector<std::optional<CueAligner::Placement>> m_earlier;
    int m_searches = 0;
    std::optional<ListeningLock> m_lock;
};
