// The cost of turning sound into what the listening takes (mono 16 kHz): the microphone's whole
// conversion (a device's frames made mono, then resampled) and the resampler alone, at the rates
// devices and recordings come in. Sound is given as a device gives it, 10 ms at a time; each figure
// is the median of 9 runs over 20 s of sound, as this thread's CPU time: nanoseconds per output
// sample and the share of one core while listening. Target: the microphone's 48 kHz stereo at most
// 1 % of one core (the phone listens in real time, beside the matcher and the screen).
#include <QAudioFormat>
#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "platform/AudioConverter.h"
#include "platform/Resampler.h"

namespace {
constexpr int runs = 9;
constexpr double seconds = 20;
constexpr int outputRate = 16000;

/** Speech-like test sound: a few tones and a little noise, `channels` slightly different channels. */
std::vector<float> sound(int rate, int channels)
{
    std::vector<float> out(std::size_t(rate * seconds) * channels);
    unsigned noise = 12345;
    for (std::size_t frame = 0; frame < out.size() / channels; ++frame) {
        const double t = double(frame) / rate;
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1103515245u + 12345u;
            out[frame * channels + c] = float(0.3 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * (1800 + c) * t)
                                              + 0.05 * (double(noise >> 16) / 32768.0 - 1));
        }
    }
    return out;
}

/** Prints the median cost; against `targetPercent` of one core when there is one (> 0). */
void report(const char *what, std::vector<double> cpuMs, double targetPercent = 0)
{
    const double ms = BenchTiming::percentile(cpuMs, 0.5);
    const double outputs = seconds * outputRate;
    const double percent = 100 * ms / (seconds * 1000);
    std::printf("  %-34s %7.1f ns per output sample, %.3f %% of one core", what, ms * 1e6 / outputs, percent);
    if (targetPercent > 0)
        std::printf(" (target <= %g %%: %.2f of it) %s", targetPercent, percent / targetPercent,
                    percent <= targetPercent ? "met" : "MISSED");
    std::printf("\n");
}

void microphone(int rate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    const std::vector<float> frames = sound(rate, channels);
    const QByteArray bytes(reinterpret_cast<const char *>(frames.data()), qsizetype(frames.size() * sizeof(float)));
    const qsizetype piece = format.bytesForDuration(10000);
    std::vector<double> cpu;
    qsizetype produced = 0;
    for (int run = 0; run < runs; ++run) {
        AudioConverter converter(format, outputRate);
        produced = 0;
        const double start = BenchTiming::threadCpuMs();
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            produced += converter.convert(bytes.mid(at, piece)).size();
        cpu.push_back(BenchTiming::threadCpuMs() - start);
    }
    char what[64];
    std::snprintf(what, sizeof what, "microphone %g kHz, %d ch, float", rate / 1000.0, channels);
    report(what, cpu, rate == 48000 && channels == 2 ? 1.0 : 0.0);
    if (produced != qsizetype(seconds * outputRate))
        std::printf("  (!) %lld samples out, %lld expected\n", qlonglong(produced), qlonglong(seconds * outputRate));
}

void resampler(int rate)
{
    const std::vector<float> input = sound(rate, 1);
    const std::size_t piece = std::size_t(rate / 100);
    std::vector<double> cpu;
    int half = 0;
    for (int run = 0; run < runs; ++run) {
        Resampler resampler(rate, outputRate);
        half = resampler.halfLength();
        const double start = BenchTiming::threadCpuMs();
        for (std::size_t at = 0; at < input.size(); at += piece)
            resampler.process(input.data() + at, qsizetype(std::min(piece, input.size() - at)));
        cpu.push_back(BenchTiming::threadCpuMs() - start);
    }
    char what[64];
    std::snprintf(what, sizeof what, "resampler %g kHz (%d taps)", rate / 1000.0, 2 * half);
    report(what, cpu);
}
} // namespace

int main()
{
    std::printf("to mono %d Hz, %g s of sound in 10 ms pieces, median of %d runs (CPU time)\n", outputRate, seconds, runs);
    microphone(48000, 2);
    microphone(44100, 2);
    microphone(16000, 1);
    for (const int rate : {8000, 11025, 22050, 44100, 48000, 96000})
        resampler(rate);
    return 0;
}
