/*
 * Builds synthetic voice-like and noise-only recordings, feeds them frame by frame into a
 * BandEnergySpeechActivity, and checks the mean per-frame activity over chosen time windows.
 * `signal` makes the samples, `run` cuts them into whole frames and collects one activity value
 * per frame, and `meanActivity` averages those values over a time range and a per-time filter. One
 * test expects high activity inside spoken syllables and low activity in the quiet between
 * phrases, with and without background noise. The other expects activity to stay near zero for
 * silence and for steady noise plus a chord.
 */
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

#include "listening/SpeechActivity.h"

namespace {

// Sample rate in Hz, used both to generate the samples and to turn frame indices back into
// seconds.
constexpr int rate = 16000;

/**
 * A voice-like sound: a 140 Hz buzz with its harmonics shaped by two moving formants, in syllables
 * of 180 ms with 70 ms gaps, for phrases of 2 s, each followed by 2 s of quiet. Plus, at `noise`
 * times the voice's level, white noise and a steady chord.
 */
std::vector<qint16> signal(double seconds, bool voice, double noise, quint32 seed)
{
    QRandomGenerator random(seed);
    // The length is truncated to whole samples: 24 s gives 384000 samples.
    std::vector<qint16> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0;
        // Phrase timing: t = 5.1 s gives 1.1 after the modulo, which is inside a phrase, while t =
        // 6.5 s gives 2.5, which is quiet.
        const bool inPhrase = std::fmod(t, 4.0) < 2.0;
        const bool inSyllable = std::fmod(t, 0.25) < 0.18;
        if (voice && inPhrase && inSyllable) {
            // The syllable index picks the formants, so neighbouring syllables differ. Syllable 5
            // gives f1 = 500 + 200·2 = 900 Hz and f2 = 1200 + 400·1 = 1600 Hz.
            const int syllable = int(t / 0.25);
            const double f1 = 500 + 200 * (syllable % 3), f2 = 1200 + 400 * (syllable % 4);
            // Harmonics stop below 4 kHz: h runs from 1 to 28 (28·140 = 3920, while 29·140 = 4060
            // is excluded).
            for (int h = 1; h * 140 < 4000; ++h) {
                const double f = h * 140.0;
                // Gaussian peaks at f1 and f2 weight the harmonics near the formants, and the 0.05
                // floor keeps every harmonic faintly present.
                const double shape = std::exp(-std::pow((f - f1) / 150, 2)) + 0.6 * std::exp(-std::pow((f - f2) / 250, 2))
                                     + 0.05;
                v += shape * std::sin(2 * M_PI * f * t);
            }
            v *= 0.12;
        }
        if (noise > 0) {
            // Dividing the three tones by 3 keeps the chord within [-1, 1]. It is mixed half and
            // half with uniform noise in [-1, 1), then scaled by noise·0.1, so noise 0.2 peaks
            // near 0.02.
            const double chord = std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277 * t) + std::sin(2 * M_PI * 330 * t);
            v += noise * 0.1 * (0.5 * chord / 3 + 0.5 * (random.generateDouble() * 2 - 1));
        }
        // Clamping to [-1, 1] before scaling by 32000 keeps the value inside qint16 range.
        samples[i] = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
    }
    return samples;
}

/** Mean activity over the frames from `from` to `to` seconds whose time passes `keep`. */
template <typename Keep>
double meanActivity(const std::vector<float> &frames, double from, double to, Keep keep)
{
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Frame i starts at i·frameSamples samples, which is converted to seconds at `rate`.
        const double t = double(i) * SpeechActivity::frameSamples / rate;
        if (t >= from && t < to && keep(t)) {
            sum += frames[i];
            ++count;
        }
    }
    // An empty window yields 0 instead of dividing by zero.
    return count ? sum / count : 0;
}

std::vector<float> run(SpeechActivity &activity, const std::vector<qint16> &samples)
{
    std::vector<float> frames;
    // A trailing partial frame is dropped, because `frame` reads a full frameSamples samples from
    // the pointer.
    for (std::size_t at = 0; at + SpeechActivity::frameSamples <= samples.size(); at += SpeechActivity::frameSamples)
        frames.push_back(activity.frame(samples.data() + at));
    return frames;
}

} // namespace

class tst_SpeechActivity : public QObject
{
    Q_OBJECT

private slots:
    void followsTheVoice_data();
    void followsTheVoice();
    void lastingSoundIsNotSpeech_data();
    void lastingSoundIsNotSpeech();
};

void tst_SpeechActivity::followsTheVoice_data()
{
    QTest::addColumn<double>("noise");
    QTest::newRow("voice alone") << 0.0;
    QTest::newRow("voice over noise and music a fifth as loud") << 0.2;
}

void tst_SpeechActivity::followsTheVoice()
{
    QFETCH(double, noise);
    BandEnergySpeechActivity activity;
    // The fixed seed makes the noise, and so the result, the same on every run.
    const std::vector<float> frames = run(activity, signal(24, true, noise, 1));
    // After the first phrase: high in the phrases' syllables, low in the quiet between phrases.
    const double speaking = meanActivity(frames, 4, 24, [](double t) {
        // Within each 4 s period, only 0.3–1.9 s is kept. This skips the first syllable's onset
        // and the phrase's last moments.
        return std::fmod(t, 4.0) > 0.3 && std::fmod(t, 4.0) < 1.9;
    });
    // Keeps only the part after 2.4 s, which leaves the 0.4 s following each phrase's end out of
    // the quiet average.
    const double quiet = meanActivity(frames, 4, 24, [](double t) { return std::fmod(t, 4.0) > 2.4; });
    QVERIFY2(speaking > 0.5, qPrintable(QString::number(speaking)));
    QVERIFY2(quiet < 0.15, qPrintable(QString::number(quiet)));
}

void tst_SpeechActivity::lastingSoundIsNotSpeech_data()
{
    QTest::addColumn<double>("noise");
    QTest::newRow("silence") << 0.0;
    QTest::newRow("noise and a chord") << 1.0;
    QTest::newRow("loud noise and a chord") << 8.0;
}

void tst_SpeechActivity::lastingSoundIsNotSpeech()
{
    QFETCH(double, noise);
    BandEnergySpeechActivity activity;
    const std::vector<float> frames = run(activity, signal(20, false, noise, 2));
    // The first 3 s are left out of the average, as they are in `followsTheVoice` where the first
    // phrase is skipped.
    const double mean = meanActivity(frames, 3, 20, [](double) { return true; });
    QVERIFY2(mean < 0.05, qPrintable(QString::number(mean)));
}

QTEST_GUILESS_MAIN(tst_SpeechActivity)
#include "tst_SpeechActivity.moc"
