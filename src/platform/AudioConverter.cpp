#include "platform/AudioConverter.h"

#include <algorithm>
#include <cmath>

AudioConverter::AudioConverter(const QAudioFormat &from, int toRate)
    : m_from(from)
    , m_step(from.sampleRate() > 0 && toRate > 0 ? double(from.sampleRate()) / toRate : 1)
    , m_window(std::max(1, int(std::lround(m_step))))
{
}

float AudioConverter::averagedFrame(const char *frame) const
{
    const int channels = std::max(1, m_from.channelCount());
    const int bytesPerSample = m_from.bytesPerSample();
    float sum = 0;
    for (int c = 0; c < channels; ++c)
        sum += m_from.normalizedSampleValue(frame + c * bytesPerSample);
    return sum / float(channels);
}

QList<qint16> AudioConverter::convert(const QByteArray &bytes)
{
    QList<qint16> out;
    const int frameBytes = m_from.bytesPerFrame();
    if (frameBytes <= 0)
        return out;
    m_partialFrame.append(bytes);
    const qsizetype frames = m_partialFrame.size() / frameBytes;
    out.reserve(qsizetype(double(frames) / m_step) + 1);
    for (qsizetype i = 0; i < frames; ++i) {
        // A moving average over the frames of one output sample keeps what the lower rate cannot
        // carry from folding back into the speech band.
        m_recent.append(averagedFrame(m_partialFrame.constData() + i * frameBytes));
        if (m_recent.size() > m_window)
            m_recent.removeFirst();
        float current = 0;
        for (const float value : std::as_const(m_recent))
            current += value;
        current /= float(m_recent.size());
        ++m_frameIndex;
        // Output samples that lie between the previous frame and this one.
        while (m_nextPosition <= double(m_frameIndex)) {
            const double fraction = m_frameIndex == 0 ? 1 : m_nextPosition - double(m_frameIndex - 1);
            const float value = float(m_previous + (current - m_previous) * fraction);
            out.append(qint16(std::clamp(std::lround(value * 32767.0f), -32768L, 32767L)));
            m_nextPosition += m_step;
        }
        m_previous = current;
    }
    m_partialFrame.remove(0, frames * frameBytes);
    // Keep the positions small on a long stream.
    if (m_frameIndex > (1 << 30)) {
        m_nextPosition -= double(m_frameIndex);
        m_frameIndex = 0;
    }
    return out;
}
