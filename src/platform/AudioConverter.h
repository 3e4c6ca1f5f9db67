#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include "platform/Resampler.h"

/**
 * Turns a stream of audio frames in a device's format (any sample format, channel count and rate)
 * into mono 16-bit samples at another rate: channels are averaged, the rate is converted by the
 * Resampler. Pieces of the stream may end anywhere, also inside a frame.
 */
class AudioConverter
{
public:
    AudioConverter(const QAudioFormat &from, int toRate);

    /** The samples that the next piece `bytes` of the stream completes. */
    QList<qint16> convert(const QByteArray &bytes);

private:
    float averagedFrame(const char *frame) const;

    QAudioFormat m_from;
    Resampler m_resampler;
    QByteArray m_partialFrame;
    /** The frames of one piece, made mono (kept to spare an allocation a piece). */
    std::vector<float> m_mono;
};
