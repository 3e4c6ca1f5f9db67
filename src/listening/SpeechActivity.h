#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

/**
 * How likely each 10 ms of a recording holds speech: 0 to 1 per frame of `frameSamples` samples
 * at 16 kHz. Two detectors share this face, so that the benchmark can compare them on the same
 * recordings; the app listens with `bandEnergy()`.
 */
class SpeechActivity
{
public:
    static constexpr int frameSamples = 160;

    enum class Kind { BandEnergy, WebRtc };

    virtual ~SpeechActivity() = default;
    /** The activity of the next frame of `frameSamples` samples. */
    virtual float frame(const qint16 *samples) = 0;

    static std::unique_ptr<SpeechActivity> create(Kind kind);
};

/**
 * Our own detector. The speech bands' energy (300 Hz to 3.4 kHz in 18 bands), each measured
 * against a noise floor that follows its quiet moments, counts as speech where several bands
 * rise well over their floor and the rise comes and goes at the pace of syllables: steady
 * music and hum raise their floor instead, and a single loud band (a note) is not enough.
 */
class BandEnergySpeechActivity final : public SpeechActivity
{
public:
    BandEnergySpeechActivity();
    ~BandEnergySpeechActivity() override;
    float frame(const qint16 *samples) override;

    static constexpr int bandCount = 18;

private:
    struct Fft;
    std::unique_ptr<Fft> m_fft;
    std::vector<float> m_window;
    std::vector<float> m_history;
    static constexpr int floorBlocks = 8;
    static constexpr int floorBlockFrames = 25;
    std::vector<double> m_power;
    std::vector<float> m_blockMinimum;
    std::vector<float> m_previous;
    qint64 m_frames = 0;
};
