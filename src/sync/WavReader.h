#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * Reads a WAV recording (PCM of 8, 16, 24 or 32 bits, or 32-bit float; any channel count and rate)
 * as mono 16-bit samples at `rate`: channels are averaged and the rate converted by linear
 * interpolation after a low-pass of the rate being dropped.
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

    static Result read(const QString &path, int rate);
};
