// The resampler the microphone and recordings share: levels kept and lost, pieces, lengths, skipping.
#include <QtTest>
#include <cmath>
#include <complex>
#include <vector>

#include "platform/Resampler.h"

namespace {

/** `count` samples of a sine of `hz` at `rate`, at `amplitude` in 16-bit steps. */
std::vector<float> sine(double hz, int rate, qsizetype count, double amplitude = 10000)
{
    std::vector<float> out(std::size_t(count), 0.0f);
    for (qsizetype i = 0; i < count; ++i)
        out[std::size_t(i)] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return out;
}

/**
 * The amplitude of the component of `hz` in `samples` at `rate`, past the first `from` samples (the
 * filter filling): the sine's projection over a whole number of its periods.
 */
double amplitudeAt(const QList<qint16> &samples, int rate, double hz, qsizetype from)
{
    const double period = rate / hz;
    const auto count = qsizetype(std::floor(double(samples.size() - from) / period) * period);
    std::complex<double> sum;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(samples[from + i]) * std::polar(1.0, -2 * M_PI * hz * double(i) / rate);
    return 2 * std::abs(sum) / double(count);
}

/** The frequency that `hz` is heard at after sampling at `rate`. */
double folded(double hz, int rate)
{
    const double f = std::fmod(hz, rate);
    return f > rate / 2.0 ? rate - f : f;
}

/** `input` given in pieces of the sizes in `pieces`, over and over. */
QList<qint16> inPieces(Resampler &resampler, const std::vector<float> &input, const QList<int> &pieces)
{
    QList<qint16> out;
    qsizetype at = 0;
    for (int piece = 0; at < qsizetype(input.size()); piece = (piece + 1) % pieces.size()) {
        const qsizetype count = std::min<qsizetype>(pieces[piece], qsizetype(input.size()) - at);
        out += resampler.process(input.data() + at, count);
        at += count;
    }
    return out;
}

} // namespace

class tst_Resampler : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatTheNewRateCarriesAndDropsTheRest_data();
    void keepsWhatTheNewRateCarriesAndDropsTheRest();
    void piecesGiveTheSameOutputAsTheWhole_data();
    void piecesGiveTheSameOutputAsTheWhole();
    void theOutputLastsAsLongAsTheInput_data();
    void theOutputLastsAsLongAsTheInput();
    void equalRatesPassSamplesUnchanged();
    void skippedOutputNeedsNoInputAndLeavesTheRestAsItWas_data();
    void skippedOutputNeedsNoInputAndLeavesTheRestAsItWas();
};

void tst_Resampler::keepsWhatTheNewRateCarriesAndDropsTheRest_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("hz");
    // Whether the new rate carries the tone: kept within 0.1 dB; otherwise it must not come out,
    // at its own frequency or folded back into what the new rate carries, above -40 dB.
    QTest::addColumn<bool>("carried");

    QTest::newRow("48 kHz, speech band") << 48000 << 16000 << 300.0 << true;
    QTest::newRow("48 kHz, 6 kHz") << 48000 << 16000 << 6000.0 << true;
    QTest::newRow("48 kHz, 9 kHz (folds to 7 kHz)") << 48000 << 16000 << 9000.0 << false;
    QTest::newRow("48 kHz, 14 kHz (folds to 2 kHz)") << 48000 << 16000 << 14000.0 << false;
    QTest::newRow("44.1 kHz, 3 kHz") << 44100 << 16000 << 3000.0 << true;
    QTest::newRow("44.1 kHz, 12.5 kHz (folds to 3.5 kHz)") << 44100 << 16000 << 12500.0 << false;
    QTest::newRow("22.05 kHz, 1 kHz") << 22050 << 16000 << 1000.0 << true;
    QTest::newRow("22.05 kHz, 10 kHz (folds to 6 kHz)") << 22050 << 16000 << 10000.0 << false;
    QTest::newRow("96 kHz, 40 kHz (folds to 8 kHz)") << 96000 << 16000 << 40000.0 << false;
    QTest::newRow("an odd rate, 11.9 kHz (folds to 4.1 kHz)") << 31999 << 16000 << 11900.0 << false;
    // Raising the rate: the tone stays, its mirror image about the old Nyquist frequency does not.
    QTest::newRow("8 kHz, 1 kHz") << 8000 << 16000 << 1000.0 << true;
    QTest::newRow("8 kHz, 3 kHz") << 8000 << 16000 << 3000.0 << true;
    QTest::newRow("11.025 kHz, 4 kHz") << 11025 << 16000 << 4000.0 << true;
}

void tst_Resampler::keepsWhatTheNewRateCarriesAndDropsTheRest()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, hz);
    QFETCH(bool, carried);
    constexpr double amplitude = 10000;
    Resampler resampler(from, to);
    const QList<qint16> out = resampler.process(sine(hz, from, from / 2, amplitude));
    const qsizetype settled = 200; // past the filter's first fill from silence

    if (carried) {
        const double level = amplitudeAt(out, to, hz, settled);
        QVERIFY2(std::abs(20 * std::log10(level / amplitude)) < 0.1, qPrintable(QString::number(level)));
        if (from < to) {
            const double image = amplitudeAt(out, to, from - hz, settled);
            QVERIFY2(20 * std::log10(image / amplitude) < -40, qPrintable(QString::number(image)));
        }
    } else {
        const double alias = amplitudeAt(out, to, folded(hz, to), settled);
        QVERIFY2(20 * std::log10(alias / amplitude) < -40, qPrintable(QString::number(alias)));
    }
}

void tst_Resampler::piecesGiveTheSameOutputAsTheWhole_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("48 kHz, one sample at a time") << 48000 << QList<int>{1};
    QTest::newRow("44.1 kHz, odd pieces") << 44100 << QList<int>{7, 1001, 3, 4410, 1};
    QTest::newRow("8 kHz, odd pieces") << 8000 << QList<int>{13, 1, 777};
    QTest::newRow("an odd rate, pieces shorter than the filter") << 12345 << QList<int>{5, 2, 11};
}

void tst_Resampler::piecesGiveTheSameOutputAsTheWhole()
{
    QFETCH(int, from);
    QFETCH(QList<int>, pieces);
    // Two tones and a step: every phase of the filter takes part.
    std::vector<float> input = sine(440, from, from);
    const std::vector<float> high = sine(3700, from, from, 5000);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] += high[i] + (i > input.size() / 2 ? 8000.0f : 0.0f);
    Resampler whole(from, 16000);
    Resampler pieced(from, 16000);
    const QList<qint16> expected = whole.process(input);
    QCOMPARE(inPieces(pieced, input, pieces), expected);
}

void tst_Resampler::theOutputLastsAsLongAsTheInput_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::newRow("48 kHz, a second") << 48000 << 16000 << 48000 << 16000;
    QTest::newRow("48 kHz, a sample more") << 48000 << 16000 << 48001 << 16001;
    QTest::newRow("44.1 kHz, a second") << 44100 << 16000 << 44100 << 16000;
    QTest::newRow("44.1 kHz, 1000 samples") << 44100 << 16000 << 1000 << 363; // 362.8...
    QTest::newRow("8 kHz, a second") << 8000 << 16000 << 8000 << 16000;
    QTest::newRow("8 kHz, one sample") << 8000 << 16000 << 1 << 2;
    QTest::newRow("11.025 kHz, a second") << 11025 << 16000 << 11025 << 16000;
    QTest::newRow("an odd rate, a second") << 12345 << 16000 << 12345 << 16000;
}

void tst_Resampler::theOutputLastsAsLongAsTheInput()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    Resampler whole(from, to);
    QCOMPARE(whole.process(sine(100, from, inputs)).size(), outputs);
    Resampler pieced(from, to);
    QCOMPARE(inPieces(pieced, sine(100, from, inputs), {333, 1}).size(), outputs);
}

void tst_Resampler::equalRatesPassSamplesUnchanged()
{
    const std::vector<float> input{0, 1, -1, 32767, -32768, 1234, -4321, 7, 40000, -40000};
    const QList<qint16> expected{0, 1, -1, 32767, -32768, 1234, -4321, 7, 32767, -32768};
    Resampler resampler(16000, 16000);
    QCOMPARE(resampler.process(input.data(), 4) + resampler.process(input.data() + 4, 6), expected);
    QCOMPARE(resampler.skip(100), 100);
}

void tst_Resampler::skippedOutputNeedsNoInputAndLeavesTheRestAsItWas_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("skipAt"); // input samples given before the skip
    QTest::addColumn<int>("skipped");
    QTest::newRow("44.1 kHz, far ahead") << 44100 << 1000 << 9000;
    QTest::newRow("44.1 kHz, within the filter") << 44100 << 1000 << 3;
    QTest::newRow("48 kHz, from the start") << 48000 << 0 << 5000;
    QTest::newRow("8 kHz, far ahead") << 8000 << 4000 << 5001;
    QTest::newRow("an odd rate, far ahead") << 12345 << 777 << 10000;
}

void tst_Resampler::skippedOutputNeedsNoInputAndLeavesTheRestAsItWas()
{
    QFETCH(int, from);
    QFETCH(int, skipAt);
    QFETCH(int, skipped);
    const std::vector<float> input = sine(440, from, 2 * from);
    Resampler whole(from, 16000);
    const QList<qint16> all = whole.process(input);

    Resampler resampler(from, 16000);
    const QList<qint16> before = resampler.process(input.data(), skipAt);
    const qint64 leftOut = resampler.skip(skipped);
    // Of the input under what was passed over, only what the filter needs for what follows is wanted.
    const double passedOver = double(skipped) * from / 16000;
    if (passedOver > 4 * resampler.halfLength())
        QVERIFY2(leftOut >= qint64(passedOver) - 2 * resampler.halfLength() - 2, qPrintable(QString::number(leftOut)));
    else
        QCOMPARE(leftOut, 0);
    const qsizetype resume = skipAt + leftOut;
    const QList<qint16> after = resampler.process(input.data() + resume, qsizetype(input.size()) - resume);
    QCOMPARE(before.size() + skipped + after.size(), all.size());
    QCOMPARE(after, all.mid(before.size() + skipped));
}

QTEST_GUILESS_MAIN(tst_Resampler)
#include "tst_Resampler.moc"
