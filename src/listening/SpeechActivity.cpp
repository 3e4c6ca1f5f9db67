#include "listening/SpeechActivity.h"

#include <kiss_fftr.h>
#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr int sampleRate = 16000;
/** The analysis window: 32 ms, of which each frame advances 10 ms. */
constexpr int windowSize = 512;

/** The WebRTC detector, as the audio processing module offers it: a yes or no per frame. */
class WebRtcSpeechActivity final : public SpeechActivity
{
public:
    WebRtcSpeechActivity() : m_apm(webrtc::AudioProcessing::Create())
    {
        m_apm->voice_detection()->Enable(true);
        m_apm->voice_detection()->set_likelihood(webrtc::VoiceDetection::kLowLikelihood);
        m_apm->voice_detection()->set_frame_size_ms(10);
    }

    float frame(const qint16 *samples) override
    {
        m_frame.UpdateFrame(0, 0, samples, frameSamples, sampleRate, webrtc::AudioFrame::kNormalSpeech,
                            webrtc::AudioFrame::kVadUnknown, 1);
        m_apm->ProcessStream(&m_frame);
        return m_apm->voice_detection()->stream_has_voice() ? 1.0f : 0.0f;
    }

private:
    std::unique_ptr<webrtc::AudioProcessing> m_apm;
    webrtc::AudioFrame m_frame;
};

} // namespace

std::unique_ptr<SpeechActivity> SpeechActivity::create(Kind kind)
{
    if (kind == Kind::WebRtc)
        return std::make_unique<WebRtcSpeechActivity>();
    return std::make_unique<BandEnergySpeechActivity>();
}

struct BandEnergySpeechActivity::Fft
{
    kiss_fftr_cfg config = kiss_fftr_alloc(windowSize, 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> spectrum = std::vector<kiss_fft_cpx>(windowSize / 2 + 1);
    std::vector<float> input = std::vector<float>(windowSize);
    ~Fft() { kiss_fftr_free(config); }
};

namespace {

/** The FFT bins of band `band`: 18 bands spaced evenly in log frequency from 300 Hz to 3.4 kHz. */
std::pair<int, int> bandBins(int band)
{
    const double low = 300.0, high = 3400.0;
    const double step = std::log(high / low) / BandEnergySpeechActivity::bandCount;
    const double from = low * std::exp(step * band), to = low * std::exp(step * (band + 1));
    const double binHz = double(sampleRate) / windowSize;
    const int first = int(std::lround(from / binHz));
    return {first, std::max(first + 1, int(std::lround(to / binHz)))};
}

/** How many frames of history each band keeps for its noise floor and its syllable pace. */
constexpr int historyFrames = 16;

} // namespace

BandEnergySpeechActivity::BandEnergySpeechActivity()
    : m_fft(std::make_unique<Fft>()),
      m_window(windowSize),
      m_history(std::size_t(windowSize), 0.0f),
      m_power(bandCount, 0.0),
      m_blockMinimum(std::size_t(bandCount) * floorBlocks, 0.0f),
      m_previous(std::size_t(bandCount) * historyFrames, 0.0f)
{
    for (int i = 0; i < windowSize; ++i)
        m_window[std::size_t(i)] = float(0.5 - 0.5 * std::cos(2 * M_PI * i / (windowSize - 1)));
}

BandEnergySpeechActivity::~BandEnergySpeechActivity() = default;

float BandEnergySpeechActivity::frame(const qint16 *samples)
{
    // Slide the window by one frame.
    std::move(m_history.begin() + frameSamples, m_history.end(), m_history.begin());
    for (int i = 0; i < frameSamples; ++i)
        m_history[std::size_t(windowSize - frameSamples + i)] = samples[i] / 32768.0f;
    for (int i = 0; i < windowSize; ++i)
        m_fft->input[std::size_t(i)] = m_history[std::size_t(i)] * m_window[std::size_t(i)];
    kiss_fftr(m_fft->config, m_fft->input.data(), m_fft->spectrum.data());

    const int slot = int(m_frames % historyFrames);
    const bool newBlock = m_frames % floorBlockFrames == 0;
    int risen = 0;
    float rise = 0;
    float pace = 0;
    for (int band = 0; band < bandCount; ++band) {
        const auto [first, last] = bandBins(band);
        double energy = 1e-10;
        for (int bin = first; bin < last; ++bin) {
            const kiss_fft_cpx &c = m_fft->spectrum[std::size_t(bin)];
            energy += double(c.r) * c.r + double(c.i) * c.i;
        }
        // The band's level, smoothed over about three frames so that noise flickers less.
        double &smoothed = m_power[std::size_t(band)];
        smoothed = m_frames == 0 ? energy : 0.6 * smoothed + 0.4 * energy;
        const float level = float(10 * std::log10(smoothed / (last - first)));

        // The noise floor: the lowest level of the last two seconds (minimum statistics), kept as
        // the minimum of each of `floorBlocks` blocks.
        float *blocks = &m_blockMinimum[std::size_t(band) * floorBlocks];
        const int block = int(m_frames / floorBlockFrames % floorBlocks);
        if (newBlock)
            blocks[block] = level;
        blocks[block] = std::min(blocks[block], level);
        float floor = blocks[block];
        for (int i = 0; i < std::min<qint64>(floorBlocks, m_frames / floorBlockFrames + 1); ++i)
            floor = std::min(floor, blocks[i]);
        // The minimum of smoothed noise lies some 4 dB under its mean.
        const float above = level - floor - 4;
        if (above > 6)
            ++risen;
        rise += std::clamp(above, 0.0f, 30.0f);
        // Syllables: the band's level changes by several dB within a sixth of a second.
        float *past = &m_previous[std::size_t(band) * historyFrames];
        float lowest = level, highest = level;
        for (int i = 0; i < historyFrames; ++i) {
            lowest = std::min(lowest, past[i]);
            highest = std::max(highest, past[i]);
        }
        pace += std::min(highest - lowest, 30.0f);
        past[slot] = level;
    }
    ++m_frames;
    if (m_frames <= historyFrames)
        return 0;

    // Speech spreads over several bands, well above their floor, and moves.
    const float spread = std::clamp((risen - 2) / 6.0f, 0.0f, 1.0f);
    const float strength = std::clamp((rise / bandCount - 2) / 8.0f, 0.0f, 1.0f);
    const float movement = std::clamp((pace / bandCount - 5) / 8.0f, 0.0f, 1.0f);
    return spread * strength * movement;
}
