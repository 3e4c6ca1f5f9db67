#pragma once

#include <QList>
#include <QObject>
#include <QtGlobal>

/**
 * Sound coming in, as mono 16-bit samples at `sampleRate`: the microphone in the app, a recording
 * for demonstrations, a fake in tests. Samples are handed on as they come and kept nowhere.
 */
class AudioInput : public QObject
{
    Q_OBJECT

public:
    /** The rate of the samples handed on. */
    static constexpr int sampleRate = 16000;

    enum class Failure {
        /** There is no input device (or no sound server to reach one). */
        NoDevice,
        /** The device exists but may not be opened. */
        AccessRefused,
        /** The device stopped delivering. */
        DeviceError,
        /** A recording has no more samples. */
        Ended,
    };
    Q_ENUM(Failure)

    using QObject::QObject;

    /** Starts delivering `samplesReady`; `failed` (possibly before this returns) when it cannot. */
    virtual void start() = 0;
    /** Stops delivering; nothing more is emitted. Harmless when stopped. */
    virtual void stop() = 0;

signals:
    void samplesReady(const QList<qint16> &samples);
    void failed(AudioInput::Failure failure);
};

/** Makes the app's audio inputs: one for each time the app starts listening. */
class AudioInputFactory
{
public:
    virtual ~AudioInputFactory() = default;
    /** A new, stopped input owned by `parent`. */
    virtual AudioInput *createAudioInput(QObject *parent) = 0;
};
