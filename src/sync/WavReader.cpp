/*
 * Decodes a RIFF/WAVE file in three stages. First it walks the chunks to find the format and the
 * start of the sample data, and rejects formats it cannot decode. It then reads frames in blocks
 * and averages each frame's channels into one value in [-1, 1] with sampleValue(). Each value goes
 * to RateConverter, which appends 16-bit samples at the wanted rate straight into the result. On
 * any error the result holds a translated sentence and no samples.
 */
#include "sync/WavReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// These are the WAVE format tags it knows. The extensible form carries its real tag further into
// the fmt chunk.
constexpr quint16 formatPcm = 1;
constexpr quint16 formatFloat = 3;
constexpr quint16 formatExtensible = 0xFFFE;

// Holds the fields of the fmt chunk. frameBytes is the block alignment: the bytes of one frame
// across all channels.
struct Format
{
    quint16 tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int frameBytes = 0;
};

/** One sample of `bytes` as a value in [-1, 1]. */
double sampleValue(const uchar *bytes, const Format &format)
{
    switch (format.bits) {
    case 8:
        // 8-bit samples are unsigned and centred on 128: byte 0 gives -1, 128 gives 0 and 255
        // gives 127/128.
        return (int(bytes[0]) - 128) / 128.0;
    case 16:
        return qFromLittleEndian<qint16>(bytes) / 32768.0;
    case 24: {
        // The top byte goes through qint8 so that it sign-extends: bytes FF FF FF give -1, then
        // divided by 2^23.
        qint32 value = qint32(bytes[0]) | (qint32(bytes[1]) << 8) | (qint32(qint8(bytes[2])) << 16);
        return value / 8388608.0;
    }
    default:
        // For 32-bit float data, the little-endian bits are reinterpreted as a float. NaN and
        // infinity become 0, and other values are clamped to [-1, 1].
        if (format.tag == formatFloat) {
            float value;
            const quint32 raw = qFromLittleEndian<quint32>(bytes);
            std::memcpy(&value, &raw, sizeof value);
            return std::isfinite(value) ? std::clamp(double(value), -1.0, 1.0) : 0.0;
        }
        // Any other width here is 32-bit integer PCM, because read() rejects the rest.
        return qFromLittleEndian<qint32>(bytes) / 2147483648.0;
    }
}

/**
 * Turns frames at the file's rate into samples at the wanted rate: a running average over one
 * output period (the low-pass) and linear interpolation between its values.
 */
class RateConverter
{
public:
    // m_step is input frames per output sample. For example, 44100 → 16000 gives a step of 2.75625
    // and a window of 2.
    RateConverter(int from, int to, QList<qint16> &out) : m_step(double(from) / to), m_out(out)
    {
        m_window = std::max(1, int(std::floor(m_step)));
    }

    void add(double value)
    {
        m_sum += value;
        m_history[m_count % historySize] = value;
        // Once the window is full, the value leaving it is subtracted, so m_sum covers the last
        // m_window inputs.
        if (m_count >= m_window)
            m_sum -= m_history[(m_count - m_window) % historySize];
        // Until the window fills, it divides by the inputs seen so far; the first input is its own
        // average.
        const double smoothed = m_sum / std::min<qint64>(m_count + 1, m_window);
        // Output samples that fall between the previous input and this one.
        while (m_next <= double(m_count)) {
            // The previous loop stopped once m_next passed m_count - 1, so t lies in (0, 1]. With
            // step 2.75625, the output at 2.75625 is produced at m_count 3 with t = 0.75625.
            const double t = m_next - double(m_count - 1);
            // The first input has no predecessor, so output sample 0 is that input's smoothed
            // value.
            const double v = m_count == 0 ? smoothed : m_previous + (smoothed - m_previous) * t;
            // The upper bound is 32767/32768 because 1.0 × 32768 would not fit in a qint16.
            m_out.append(qint16(std::lround(std::clamp(v, -1.0, 32767.0 / 32768.0) * 32768.0)));
            m_next += m_step;
        }
        m_previous = smoothed;
        ++m_count;
    }

private:
    static constexpr int historySize = 64;
    double m_step;
    int m_window;
    QList<qint16> &m_out;
    double m_history[historySize] = {};
    double m_sum = 0;
    double m_previous = 0;
    double m_next = 0;
    qint64 m_count = 0;
};

} // namespace

WavReader::Result WavReader::read(const QString &path, int rate)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QCoreApplication::translate("WavReader", "“%1” cannot be opened: %2").arg(path, file.errorString());
        return result;
    }
    // The 12-byte RIFF header is "RIFF", a size, then "WAVE".
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") {
        result.error = QCoreApplication::translate("WavReader", "“%1” is not a WAV recording.").arg(path);
        return result;
    }

    Format format;
    qint64 dataSize = -1;
    // The walk ends at the data chunk. A short read or a failed seek leaves dataSize at -1, which
    // the check below reports.
    while (dataSize < 0) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // At most 64 bytes are read, enough for every field used. The seek below skips
            // whatever is left of the chunk.
            const QByteArray fmt = file.read(qMin<qint64>(size, 64));
            if (fmt.size() < 16)
                break;
            const auto *bytes = reinterpret_cast<const uchar *>(fmt.constData());
            format.tag = qFromLittleEndian<quint16>(bytes);
            format.channels = qFromLittleEndian<quint16>(bytes + 2);
            format.rate = int(qFromLittleEndian<quint32>(bytes + 4));
            format.frameBytes = qFromLittleEndian<quint16>(bytes + 12);
            format.bits = qFromLittleEndian<quint16>(bytes + 14);
            // In the extensible form, the sub-format starts at offset 24 and its first two bytes
            // carry the actual tag.
            if (format.tag == formatExtensible && fmt.size() >= 26)
                format.tag = qFromLittleEndian<quint16>(bytes + 24);
            // The seek is measured from where the fmt read began. It adds the pad byte that
            // follows an odd-sized chunk, because RIFF chunks are word-aligned.
            if (!file.seek(file.pos() - fmt.size() + size + (size & 1)))
                break;
        } else if (chunk.startsWith("data")) {
            // A recording still being written may give no size, or too large a one.
            dataSize = std::min<qint64>(size, file.size() - file.pos());
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            // A chunk that cannot be skipped ends the walk.
            break;
        }
    }

    const bool pcm = format.tag == formatPcm
                     && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floating = format.tag == formatFloat && format.bits == 32;
    // frameBytes must equal channels × bytes per sample (stereo 16-bit: 4), because the frame loop
    // steps through samples on that basis.
    if (dataSize < 0 || format.channels < 1 || format.rate < 1000 || format.rate > 384000
        || format.frameBytes != format.channels * format.bits / 8 || !(pcm || floating)) {
        result.error = QCoreApplication::translate("WavReader", "“%1” is not a WAV recording this app reads (PCM or 32-bit float).").arg(path);
        return result;
    }

    RateConverter converter(format.rate, rate, result.samples);
    const int sampleBytes = format.bits / 8;
    const qint64 frames = dataSize / format.frameBytes;
    // The size is estimated from the rate ratio, plus 2 for interpolation rounding.
    result.samples.reserve(qsizetype(double(frames) * rate / format.rate) + 2);
    constexpr qint64 framesPerRead = 16384;
    for (qint64 done = 0; done < frames;) {
        // It reads at most 16384 frames at a time. A trailing partial frame is dropped by the
        // division below.
        const QByteArray block = file.read(std::min(framesPerRead, frames - done) * format.frameBytes);
        const qint64 blockFrames = block.size() / format.frameBytes;
        // A truncated file stops here, keeping the samples decoded so far.
        if (blockFrames == 0)
            break;
        const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
        for (qint64 frame = 0; frame < blockFrames; ++frame) {
            double sum = 0;
            for (int channel = 0; channel < format.channels; ++channel)
                sum += sampleValue(bytes + frame * format.frameBytes + channel * sampleBytes, format);
            // The channels are averaged into one mono value.
            converter.add(sum / format.channels);
        }
        done += blockFrames;
    }
    return result;
}
