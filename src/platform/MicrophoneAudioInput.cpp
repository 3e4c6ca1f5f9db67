#include "platform/MicrophoneAudioInput.h"

#include <QAudioSource>
#include <QMediaDevices>

MicrophoneAudioInput::MicrophoneAudioInput(QObject *parent)
    : AudioInput(parent)
{
}

MicrophoneAudioInput::~MicrophoneAudioInput()
{
    stop();
}

void MicrophoneAudioInput::start()
{
    if (m_source)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        fail(Failure::NoDevice);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    if (!format.isValid()) {
        fail(Failure::NoDevice);
        return;
    }
    m_converter = std::make_unique<AudioConverter>(format, sampleRate);
    m_source = new QAudioSource(device, format, this);
    // Room for a fifth of a second of sound between reads.
    m_source->setBufferSize(format.bytesForDuration(200000));
    connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state != QAudio::StoppedState || !m_source)
            return;
        switch (m_source->error()) {
        case QAudio::NoError:
            break;
        case QAudio::OpenError:
            fail(Failure::AccessRefused);
            break;
        default:
            fail(Failure::DeviceError);
            break;
        }
    });
    m_device = m_source->start();
    if (!m_device || m_source->error() == QAudio::OpenError) {
        fail(Failure::AccessRefused);
        return;
    }
    connect(m_device, &QIODevice::readyRead, this, &MicrophoneAudioInput::readAvailable);
}

void MicrophoneAudioInput::readAvailable()
{
    if (!m_device || !m_converter)
        return;
    const QList<qint16> samples = m_converter->convert(m_device->readAll());
    if (!samples.isEmpty())
        emit samplesReady(samples);
}

void MicrophoneAudioInput::stop()
{
    if (!m_source)
        return;
    QAudioSource *source = std::exchange(m_source, nullptr);
    if (m_device)
        m_device->disconnect(this);
    source->disconnect(this);
    source->stop();
    source->deleteLater();
    m_device = nullptr;
    m_converter.reset();
}

void MicrophoneAudioInput::fail(Failure failure)
{
    stop();
    emit failed(failure);
}
