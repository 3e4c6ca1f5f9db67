#pragma once

#include <QList>
#include <QPointer>
#include <optional>

#include "platform/AudioInput.h"

/** An input that delivers what a test hands it; it may fail as soon as it starts. */
class FakeAudioInput : public AudioInput
{
    Q_OBJECT

public:
    using AudioInput::AudioInput;

    void start() override
    {
        running = true;
        ++starts;
        if (failOnStart) {
            running = false;
            emit failed(*failOnStart);
        }
    }
    void stop() override { running = false; }

    /** Delivers `seconds` of a steady tone of `amplitude` (0..1 of full scale) in pieces of a tenth of a second. */
    void deliver(double seconds, double amplitude = 0.3)
    {
        const qsizetype piece = sampleRate / 10;
        for (qsizetype left = qsizetype(seconds * sampleRate); left > 0 && running; left -= piece) {
            QList<qint16> samples(std::min(piece, left));
            for (qsizetype i = 0; i < samples.size(); ++i)
                samples[i] = qint16((i % 2 ? 1 : -1) * amplitude * 32767);
            emit samplesReady(samples);
        }
    }

    std::optional<Failure> failOnStart;
    bool running = false;
    int starts = 0;
};

class FakeAudioInputFactory : public AudioInputFactory
{
public:
    AudioInput *createAudioInput(QObject *parent) override
    {
        auto *input = new FakeAudioInput(parent);
        input->failOnStart = failOnStart;
        inputs.append(input);
        return input;
    }
    /** The input made last; null before any. */
    FakeAudioInput *last() const { return inputs.isEmpty() ? nullptr : inputs.last().data(); }

    std::optional<AudioInput::Failure> failOnStart;
    QList<QPointer<FakeAudioInput>> inputs;
};
