#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

/** Writes `samples` as a 16-bit PCM WAV file of `channels` interleaved channels at `rate`. */
inline bool writeWavFile(const QString &path, const QList<qint16> &samples, int rate, int channels = 1)
{
    QByteArray bytes;
    auto put32 = [&bytes](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto put16 = [&bytes](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    const quint32 dataSize = quint32(samples.size() * 2);
    bytes.append("RIFF");
    put32(36 + dataSize);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(channels));
    put32(quint32(rate));
    put32(quint32(rate * channels * 2));
    put16(quint16(channels * 2));
    put16(16);
    bytes.append("data");
    put32(dataSize);
    for (const qint16 s : samples)
        put16(quint16(s));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/**
 * A 16-bit mono WAV file at `rate` that begins with `samples` and whose data chunk claims `dataBytes`
 * in all: the rest is silence, in a sparse file that takes no room on disk however long it claims
 * to be.
 */
inline bool writeLongWavFile(const QString &path, const QList<qint16> &samples, int rate, quint32 dataBytes)
{
    if (!writeWavFile(path, samples, rate))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    char size[4];
    qToLittleEndian(dataBytes, size);
    // The data chunk's size, and the RIFF chunk's (near enough where it would overflow).
    for (const qint64 field : {40, 4}) {
        if (!file.seek(field) || file.write(size, 4) != 4)
            return false;
    }
    return file.resize(44 + qint64(dataBytes));
}
