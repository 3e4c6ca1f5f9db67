#pragma once

#include <QAudioDevice>
#include <QPointer>
#include <memory>

#include "platform/AudioConverter.h"
#include "platform/AudioInput.h"

class QAudioSource;
class QIODevice;

/**
 * The system's default microphone through Qt Multimedia, as mono 16 kHz samples: asked for in that
 * format, or taken in the device's preferred format and converted. Nothing is written anywhere.
 */
class MicrophoneAudioInput : public AudioInput
{
    Q_OBJECT

public:
    explicit MicrophoneAudioInput(QObject *parent = nullptr);
    ~MicrophoneAudioInput() override;

    void start() override;
    void stop() override;

private:
    void readAvailable();
    void fail(Failure failure);

    QAudioSource *m_source = nullptr;
    QPointer<QIODevice> m_device;
    std::unique_ptr<AudioConverter> m_converter;
};

class MicrophoneAudioInputFactory : public AudioInputFactory
{
public:
    AudioInput *createAudioInput(QObject *parent) override { return new MicrophoneAudioInput(parent); }
};
