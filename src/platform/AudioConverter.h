#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QtGlobal>

/**
 * Turns a stream of audio frames in a device's format (any sample format, channel count and rate)
 * into mono 16-bit samples at another rate: channels are averaged, the rate is converted by linear
 * interpolation after a moving average over the frames that fall into one output sample. Pieces
 * of the stream may end anywhere, also inside a frame.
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
    double m_step; ///< input frames per output sample
    int m_window;  ///< input frames averaged for one output sample (1 when not lowering the rate)
    QByteArray m_partialFrame;
    QList<float> m_recent; ///< the last `m_window` input frames, newest last
    float m_previous = 0;  ///< the averaged frame before the current one
    qint64 m_frameIndex = -1;
    double m_nextPosition = 0; ///< the input position (in frames) of the next output sample
};
