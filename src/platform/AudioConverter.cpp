/*
 * Each convert() call appends the new bytes to those left over from the last call and averages the
 * channels of every whole frame into a float. It hands those floats to the resampler and keeps the
 * bytes of an unfinished frame for the next call.
 */
#include "platform/AudioConverter.h"

#include <algorithm>

AudioConverter::AudioConverter(const QAudioFormat &from, int toRate)
    : m_from(from)
    , m_resampler(from.sampleRate(), toRate)
{
}

float AudioConverter::averagedFrame(const char *frame) const
{
    // A format that reports zero channels counts as one, which avoids dividing by zero.
    const int channels = std::max(1, m_from.channelCount());
    const int bytesPerSample = m_from.bytesPerSample();
    float sum = 0;
    for (int c = 0; c < channels; ++c)
        sum += m_from.normalizedSampleValue(frame + c * bytesPerSample);
    return sum / float(channels);
}

QList<qint16> AudioConverter::convert(const QByteArray &bytes)
{
    const int frameBytes = m_from.bytesPerFrame();
    if (frameBytes <= 0)
        return {};
    m_partialFrame.append(bytes);
    const qsizetype frames = m_partialFrame.size() / frameBytes;
    m_mono.resize(std::size_t(frames));
    // Qt's normalized values have 1 at the format's largest value: 16-bit input keeps its values.
    for (qsizetype i = 0; i < frames; ++i)
        m_mono[std::size_t(i)] = averagedFrame(m_partialFrame.constData() + i * frameBytes) * 32767.0f;
    // For example, with 4-byte stereo frames and 10 bytes held, 2 frames are converted and 2 bytes
    // wait for the next piece.
    m_partialFrame.remove(0, frames * frameBytes);
    return m_resampler.process(m_mono);
}
