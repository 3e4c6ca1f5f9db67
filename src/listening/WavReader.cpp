/*
 * Reads a WAV file as mono 16-bit samples at a chosen rate. The header is walked chunk by chunk up
 * to the data chunk, which leaves the file at the first frame of the data. `next` then decodes
 * blocks of frames, averages their channels and passes them through the resampler. Any converted
 * samples beyond the request are kept in `m_pending` for the next call. `skip` drops converted
 * samples first and then seeks past the source frames of the rest. When the file cannot be opened
 * or its header fails, no resampler is made and `m_error` holds the reason; both calls then return
 * without reading.
 */
#include "listening/WavReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Resampler.h"

namespace {

constexpr quint16 formatPcm = 1;
constexpr quint16 formatFloat = 3;
constexpr quint16 formatExtensible = 0xFFFE;

/** Frames read from the file at a time. */
constexpr qint64 framesPerRead = 16384;

} // namespace

namespace {

/** One sample of `bytes` as a value in [-1, 1]. */
double sampleValue(const uchar *bytes, quint16 tag, int bits)
{
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned, centred on 128.
        return (int(bytes[0]) - 128) / 128.0;
    case 16:
        return qFromLittleEndian<qint16>(bytes) / 32768.0;
    case 24: {
        // The top byte is taken as signed, so the 24-bit value keeps its sign: bytes 0x00, 0x00,
        // 0x80 give -8388608, which is -1.
        qint32 value = qint32(bytes[0]) | (qint32(bytes[1]) << 8) | (qint32(qint8(bytes[2])) << 16);
        return value / 8388608.0;
    }
    default:
        // Only 32-bit samples reach here. Float ones that are infinite or NaN become silence, and
        // the others are clamped into [-1, 1].
        if (tag == formatFloat) {
            float value;
            const quint32 raw = qFromLittleEndian<quint32>(bytes);
            std::memcpy(&value, &raw, sizeof value);
            return std::isfinite(value) ? std::clamp(double(value), -1.0, 1.0) : 0.0;
        }
        return qFromLittleEndian<qint32>(bytes) / 2147483648.0;
    }
}

} // namespace

WavReader::Result WavReader::read(const QString &path, int rate, qsizetype maximumSamples)
{
    // Reads at most `maximumSamples` converted samples in one pass. On failure, `samples` holds
    // whatever was read before it, possibly nothing.
    WavReader reader(path, rate);
    Result result;
    result.samples = reader.next(maximumSamples);
    result.error = reader.error();
    return result;
}

WavReader::WavReader(const QString &path, int rate)
    : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = QCoreApplication::translate("WavReader", "“%1” cannot be opened: %2").arg(path, m_file.errorString());
        return;
    }
    // Without a valid header no resampler exists, and `next` and `skip` take that as nothing to
    // read.
    if (readHeader())
        m_resampler = std::make_unique<Resampler>(m_format.rate, rate);
}

WavReader::~WavReader() = default;

bool WavReader::readHeader()
{
    const QString path = m_file.fileName();
    const QByteArray header = m_file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") {
        m_error = QCoreApplication::translate("WavReader", "“%1” is not a WAV recording.").arg(path);
        return false;
    }

    Format &format = m_format;
    qint64 dataSize = -1;
    while (dataSize < 0) {
        const QByteArray chunk = m_file.read(8);
        // A file that ends before its data chunk leaves `dataSize` negative, and the check below
        // rejects it.
        if (chunk.size() < 8)
            break;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // At most 64 bytes of the format chunk are read. The seek then passes whatever is left
            // of the chunk, plus the pad byte that keeps every chunk at an even length.
            const QByteArray fmt = m_file.read(qMin<qint64>(size, 64));
            if (fmt.size() < 16)
                break;
            const auto *bytes = reinterpret_cast<const uchar *>(fmt.constData());
            format.tag = qFromLittleEndian<quint16>(bytes);
            format.channels = qFromLittleEndian<quint16>(bytes + 2);
            format.rate = int(qFromLittleEndian<quint32>(bytes + 4));
            format.frameBytes = qFromLittleEndian<quint16>(bytes + 12);
            format.bits = qFromLittleEndian<quint16>(bytes + 14);
            // Extensible headers keep the real tag in the first two bytes of their sub-format, at
            // byte 24.
            if (format.tag == formatExtensible && fmt.size() >= 26)
                format.tag = qFromLittleEndian<quint16>(bytes + 24);
            if (!m_file.seek(m_file.pos() - fmt.size() + size + (size & 1)))
                break;
        } else if (chunk.startsWith("data")) {
            // A recording still being written may give no size, or too large a one: it is read to
            // where it ends.
            dataSize = size;
        } else if (!m_file.seek(m_file.pos() + size + (size & 1))) {
            break;
        }
    }

    const bool pcm = format.tag == formatPcm
                     && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floating = format.tag == formatFloat && format.bits == 32;
    // The stated frame size must match the channels and bits: stereo 16-bit needs 4 bytes.
    if (dataSize < 0 || format.channels < 1 || format.rate < 1000 || format.rate > 384000
        || format.frameBytes != format.channels * format.bits / 8 || !(pcm || floating)) {
        m_error = QCoreApplication::translate("WavReader", "“%1” is not a WAV recording this app reads (PCM or 32-bit float).").arg(path);
        return false;
    }
    // A partial frame at the end is dropped: 1002 data bytes at 4 bytes per frame give 250 frames.
    m_framesLeft = dataSize / format.frameBytes;
    return true;
}

QList<qint16> WavReader::next(qsizetype count)
{
    const int sampleBytes = m_format.bits / 8;
    while (m_resampler && m_pending.size() < count && m_framesLeft > 0) {
        const QByteArray block = m_file.read(std::min(framesPerRead, m_framesLeft) * m_format.frameBytes);
        const qint64 blockFrames = block.size() / m_format.frameBytes;
        if (blockFrames == 0) {
            // The file ends before its data chunk says (a recording cut off), or cannot be read on.
            if (m_file.error() != QFileDevice::NoError)
                m_error = QCoreApplication::translate("WavReader", "“%1” cannot be read: %2")
                              .arg(m_file.fileName(), m_file.errorString());
            m_framesLeft = 0;
            break;
        }
        const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
        std::vector<float> mono(static_cast<std::size_t>(blockFrames));
        for (qint64 frame = 0; frame < blockFrames; ++frame) {
            double sum = 0;
            for (int channel = 0; channel < m_format.channels; ++channel)
                sum += sampleValue(bytes + frame * m_format.frameBytes + channel * sampleBytes, m_format.tag,
                                   m_format.bits);
            // The channels' mean, scaled back to the range of 16-bit samples.
            mono[std::size_t(frame)] = float(sum / m_format.channels * 32768.0);
        }
        m_pending += m_resampler->process(mono);
        m_framesLeft -= blockFrames;
    }
    // When no more than the request has been converted, all of it is returned. An empty list
    // therefore means the data is done or could not be read.
    if (m_pending.size() <= count)
        return std::exchange(m_pending, {});
    QList<qint16> samples = m_pending.first(count);
    m_pending.remove(0, count);
    return samples;
}

void WavReader::skip(qsizetype count)
{
    const qsizetype converted = std::min(count, m_pending.size());
    m_pending.remove(0, converted);
    if (!m_resampler || count == converted)
        return;
    // The frames of the samples passed over are not read at all.
    const qint64 frames = std::min(m_resampler->skip(count - converted), m_framesLeft);
    m_framesLeft -= frames;
    // A failed seek ends reading.
    if (!m_file.seek(m_file.pos() + frames * m_format.frameBytes))
        m_framesLeft = 0;
}
