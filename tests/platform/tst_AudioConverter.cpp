// A microphone's frames in the device's format, turned into mono 16 kHz samples.
#include <QtTest>
#include <cmath>

#include "platform/AudioConverter.h"

namespace {
QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

/** `seconds` of a sine of `hz` at `amplitude`, as float frames of `channels` equal channels. */
QByteArray floatSine(int rate, int channels, double hz, double amplitude, double seconds)
{
    QByteArray bytes;
    const int frames = int(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        const float value = float(amplitude * std::sin(2 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c)
            bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    return bytes;
}

double rms(const QList<qint16> &samples, qsizetype from)
{
    double sum = 0;
    for (qsizetype i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() - from)) / 32767.0;
}
} // namespace

class tst_AudioConverter : public QObject
{
    Q_OBJECT

private slots:
    void theWantedFormatPassesUnchanged()
    {
        QList<qint16> samples{0, 1, -1, 32767, -32768, 1234, -4321};
        const QByteArray bytes(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
        AudioConverter converter(format(16000, 1, QAudioFormat::Int16), 16000);
        QList<qint16> out = converter.convert(bytes.first(5)); // ends inside a sample
        out += converter.convert(bytes.mid(5));
        QCOMPARE(out, samples);
    }

    void aDevicesFormatIsMadeMonoAtSixteenKilohertz_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("48 kHz stereo") << 48000 << 2;
        QTest::newRow("44.1 kHz mono") << 44100 << 1;
        QTest::newRow("8 kHz stereo") << 8000 << 2;
    }
    void aDevicesFormatIsMadeMonoAtSixteenKilohertz()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        // Speech-band tone, one second, delivered in pieces that end anywhere.
        const QByteArray bytes = floatSine(rate, channels, 300, 0.5, 1.0);
        AudioConverter converter(format(rate, channels, QAudioFormat::Float), 16000);
        QList<qint16> out;
        for (qsizetype at = 0; at < bytes.size(); at += 1001)
            out += converter.convert(bytes.mid(at, 1001));
        QVERIFY2(std::abs(out.size() - 16000) <= 2, qPrintable(QString::number(out.size())));
        // The tone keeps its loudness (a sine of amplitude 0.5 has an RMS of 0.354).
        QVERIFY2(std::abs(rms(out, 100) - 0.5 / std::sqrt(2.0)) < 0.02, qPrintable(QString::number(rms(out, 100))));
    }

    void toneAboveWhatSixteenKilohertzCarriesIsDamped()
    {
        // 14 kHz at 48 kHz would fold back to 2 kHz, right in the speech band, if only picked from.
        const QByteArray bytes = floatSine(48000, 1, 14000, 0.5, 0.5);
        AudioConverter converter(format(48000, 1, QAudioFormat::Float), 16000);
        const QList<qint16> out = converter.convert(bytes);
        // At least 40 dB under the tone's RMS of 0.354, once the filter has filled.
        QVERIFY2(rms(out, 100) < 0.0035, qPrintable(QString::number(rms(out, 100))));
    }
};

QTEST_GUILESS_MAIN(tst_AudioConverter)
#include "tst_AudioConverter.moc"
