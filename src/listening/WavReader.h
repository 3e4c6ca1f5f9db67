#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class Resampler;

/**
 * Reads a WAV recording (PCM of 8, 16, 24 or 32 bits, or 32-bit float; any channel count and rate)
 * as mono 16-bit samples at `rate`: channels are averaged and the rate converted by the Resampler,
 * as the microphone's sound is.
 *
 * The recording is read as its samples are asked for, a block at a time: however long it is (or
 * claims to be), only what is used is read and held.
 */
class WavReader
{
public:
    struct Result
    {
        QList<qint16> samples;
        /** Empty on success; a sentence naming the file and what is wrong with it otherwise. */
        QString error;
    };

    /** The first `maximumSamples` samples of the recording at `path` (fewer when it is shorter), at once. */
    static Result read(const QString &path, int rate, qsizetype maximumSamples);

    /** Opens the recording at `path` and reads its header; `error()` says when it cannot be read. */
    WavReader(const QString &path, int rate);
    ~WavReader();

    /** Empty while the recording can be read; a sentence naming the file and what is wrong otherwise. */
    const QString &error() const { return m_error; }

    /**
     * The next `count` samples, or fewer at the recording's end; none once it has ended (or when it
     * cannot be read).
     */
    QList<qint16> next(qsizetype count);
    /** Passes over the next `count` samples without reading them. */
    void skip(qsizetype count);

private:
    struct Format
    {
        quint16 tag = 0;
        int channels = 0;
        int rate = 0;
        int bits = 0;
        int frameBytes = 0;
    };

    /** Reads the header up to the data; false (with `m_error` set) when it is no WAV this reads. */
    bool readHeader();

    QFile m_file;
    QString m_error;
    Format m_format;
    /** Frames of the data chunk not read yet. */
    qint64 m_framesLeft = 0;
    std::unique_ptr<Resampler> m_resampler;
    /** Samples converted but not handed out yet. */
    QList<qint16> m_pending;
};
