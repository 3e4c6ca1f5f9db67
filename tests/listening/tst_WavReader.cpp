#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

#include "listening/WavReader.h"

namespace {

/** More samples than any recording of these tests holds. */
constexpr qsizetype everything = 1 << 24;

/** A WAV file's bytes: `format` tag, `channels`, `rate`, `bits`, then the data chunk. */
QByteArray wav(quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray &data,
               quint32 declaredDataSize = 0)
{
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(format, fmt.data());
    qToLittleEndian<quint16>(channels, fmt.data() + 2);
    qToLittleEndian<quint32>(rate, fmt.data() + 4);
    qToLittleEndian<quint32>(rate * channels * bits / 8, fmt.data() + 8);
    qToLittleEndian<quint16>(quint16(channels * bits / 8), fmt.data() + 12);
    qToLittleEndian<quint16>(bits, fmt.data() + 14);
    auto chunk = [](const char *id, const QByteArray &body, quint32 size) {
        QByteArray out(id, 4);
        out.append(8 - 4, '\0');
        qToLittleEndian<quint32>(size, out.data() + 4);
        return out + body;
    };
    // A chunk the reader must skip (with an odd size, padded) before the format.
    const QByteArray body = QByteArray("WAVE") + chunk("LIST", QByteArray("abc\0", 4), 3) + chunk("fmt ", fmt, 16)
                            + chunk("data", data, declaredDataSize ? declaredDataSize : quint32(data.size()));
    return chunk("RIFF", body, quint32(body.size()));
}

/** `seconds` of a sine of `hz` at `rate`, as 16-bit samples in `channels` equal channels. */
QByteArray sine16(double hz, int rate, double seconds, int channels = 1)
{
    QByteArray out;
    for (int i = 0; i < int(seconds * rate); ++i) {
        const auto value = qint16(std::lround(12000 * std::sin(2 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c) {
            char bytes[2];
            qToLittleEndian<qint16>(value, bytes);
            out.append(bytes, 2);
        }
    }
    return out;
}

/**
 * Rising zero crossings per second: the frequency of a sine. The first samples are left out: the
 * rate converter's filter rings faintly about zero just before a sound starts from silence.
 */
double frequency(const QList<qint16> &samples, int rate)
{
    constexpr qsizetype settled = 100;
    int crossings = 0;
    for (qsizetype i = settled + 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings * double(rate) / double(samples.size() - settled);
}

} // namespace

class tst_WavReader : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void convertsToMonoAtTheRate_data();
    void convertsToMonoAtTheRate();
    void samplesAtTheSameRatePassUnchanged();
    void unreadableFilesSayWhy_data();
    void unreadableFilesSayWhy();
    void aShortDataChunkReadsWhatIsThere();
    void readInPiecesAsAtOnce_data() { convertsToMonoAtTheRate_data(); }
    void readInPiecesAsAtOnce();
    void passedOverSamplesAreNotRead();

private:
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.wav").arg(m_files++));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QTemporaryDir m_dir;
    int m_files = 0;
};

void tst_WavReader::convertsToMonoAtTheRate_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("sourceRate");

    QTest::newRow("16-bit stereo 44.1 kHz") << wav(1, 2, 44100, 16, sine16(440, 44100, 1, 2)) << 44100;
    QTest::newRow("16-bit mono 8 kHz") << wav(1, 1, 8000, 16, sine16(440, 8000, 1)) << 8000;
    QByteArray samples24, samplesFloat, samples8;
    for (int i = 0; i < 48000; ++i) {
        const double v = 0.4 * std::sin(2 * M_PI * 440 * i / 48000);
        const auto s24 = qint32(std::lround(v * 8388607));
        samples24.append(char(s24 & 0xFF)).append(char((s24 >> 8) & 0xFF)).append(char((s24 >> 16) & 0xFF));
        char bytes[4];
        qToLittleEndian<float>(float(v), bytes);
        samplesFloat.append(bytes, 4);
        samples8.append(char(quint8(128 + std::lround(v * 127))));
    }
    QTest::newRow("24-bit mono 48 kHz") << wav(1, 1, 48000, 24, samples24) << 48000;
    QTest::newRow("32-bit float 48 kHz") << wav(3, 1, 48000, 32, samplesFloat) << 48000;
    QTest::newRow("8-bit 48 kHz") << wav(1, 1, 48000, 8, samples8) << 48000;
}

void tst_WavReader::convertsToMonoAtTheRate()
{
    QFETCH(QByteArray, file);
    QFETCH(int, sourceRate);
    const WavReader::Result result = WavReader::read(write(file), 16000, everything);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // One second of audio, a 440 Hz tone at about the level it had.
    QVERIFY(std::abs(result.samples.size() - 16000) <= 2);
    QVERIFY2(std::abs(frequency(result.samples, 16000) - 440) < 3, qPrintable(QString::number(sourceRate)));
    const qint16 peak = *std::max_element(result.samples.begin(), result.samples.end());
    QVERIFY2(peak > 10000 && peak < 14000, qPrintable(QString::number(peak)));
}

void tst_WavReader::samplesAtTheSameRatePassUnchanged()
{
    QByteArray data;
    const QList<qint16> values{0, 1, -1, 32767, -32768, 1234, -4321, 7};
    for (qint16 value : values) {
        char bytes[2];
        qToLittleEndian<qint16>(value, bytes);
        data.append(bytes, 2);
    }
    const WavReader::Result result = WavReader::read(write(wav(1, 1, 16000, 16, data)), 16000, everything);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.samples, values);
}

void tst_WavReader::unreadableFilesSayWhy_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not RIFF") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    QTest::newRow("no data chunk") << wav(1, 1, 16000, 16, {}).left(48);
    QTest::newRow("mu-law") << wav(7, 1, 8000, 8, QByteArray(100, 'x'));
    QTest::newRow("12-bit") << wav(1, 1, 16000, 12, QByteArray(100, 'x'));
    QTest::newRow("no channels") << wav(1, 0, 16000, 16, QByteArray(100, 'x'));
    QTest::newRow("rate 0") << wav(1, 1, 0, 16, QByteArray(100, 'x'));
}

void tst_WavReader::unreadableFilesSayWhy()
{
    QFETCH(QByteArray, file);
    const QString path = write(file);
    const WavReader::Result result = WavReader::read(path, 16000, everything);
    QVERIFY(result.samples.isEmpty());
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    const WavReader::Result missing = WavReader::read(m_dir.filePath(QStringLiteral("none.wav")), 16000, everything);
    QVERIFY(missing.error.contains(QStringLiteral("none.wav")));
}

void tst_WavReader::aShortDataChunkReadsWhatIsThere()
{
    // A recording cut off while it was written: the data chunk claims more than the file holds.
    const WavReader::Result result =
        WavReader::read(write(wav(1, 1, 16000, 16, sine16(440, 16000, 0.5), 0xFFFFFFFF)), 16000, everything);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.samples.size(), 8000);
}

void tst_WavReader::readInPiecesAsAtOnce()
{
    QFETCH(QByteArray, file);
    const QString path = write(file);
    const WavReader::Result atOnce = WavReader::read(path, 16000, everything);
    WavReader reader(path, 16000);
    QList<qint16> pieces;
    for (QList<qint16> piece; !(piece = reader.next(777)).isEmpty();) {
        QVERIFY(piece.size() == 777 || reader.next(1).isEmpty()); // only the last piece is shorter
        pieces += piece;
    }
    QCOMPARE(reader.error(), QString());
    QCOMPARE(pieces, atOnce.samples);
}

void tst_WavReader::passedOverSamplesAreNotRead()
{
    // Two seconds counting 0, 1, 2, ... at the rate read: each sample tells its place.
    QByteArray counting;
    for (int i = 0; i < 32000; ++i) {
        char bytes[2];
        qToLittleEndian<qint16>(qint16(i), bytes);
        counting.append(bytes, 2);
    }
    WavReader reader(write(wav(1, 1, 16000, 16, counting)), 16000);
    QCOMPARE(reader.next(3), (QList<qint16>{0, 1, 2}));
    reader.skip(20000); // past the block read so far, into the file
    QCOMPARE(reader.next(3), (QList<qint16>{20003, 20004, 20005}));
    reader.skip(5);
    QCOMPARE(reader.next(2), (QList<qint16>{20011, 20012}));
    reader.skip(1000000);
    QVERIFY(reader.next(1).isEmpty());
    QCOMPARE(reader.error(), QString());

    // At another rate, what follows the passed-over part is where it was in the film.
    const QString film = write(wav(1, 2, 44100, 16, sine16(440, 44100, 2, 2)));
    const QList<qint16> whole = WavReader::read(film, 16000, everything).samples;
    WavReader tone(film, 16000);
    tone.skip(12345);
    // The frames the filter needs around them are read again: the samples are those of the whole.
    QCOMPARE(tone.next(100), whole.mid(12345, 100));
}

QTEST_GUILESS_MAIN(tst_WavReader)
#include "tst_WavReader.moc"
