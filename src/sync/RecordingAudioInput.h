#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "platform/AudioInput.h"

class TimeSource;
class Timer;
class RecordingAudioInputFactory;

/**
 * A recording of the film in place of the microphone, for demonstrations and tests: it plays on
 * `TimeSource`'s clock from the moment listening first starts, as a film would, and each input
 * delivers what the film sounds like while it runs, at real time.
 */
class RecordingAudioInput : public AudioInput
{
    Q_OBJECT

public:
    /** How often the samples of the time gone by are handed on, milliseconds. */
    static constexpr int feedInterval = 100;

    RecordingAudioInput(RecordingAudioInputFactory &recording, QObject *parent = nullptr);

    void start() override;
    void stop() override;

private:
    void feed();

    RecordingAudioInputFactory &m_recording;
    Timer *m_timer = nullptr;
    qsizetype m_position = 0;
};

/** The inputs of one recording: all share its samples and the moment it started playing. */
class RecordingAudioInputFactory : public AudioInputFactory
{
public:
    /** The recording at `path` (a WAV file), on `time`'s clock; an error sentence when it cannot be read. */
    static std::unique_ptr<RecordingAudioInputFactory> open(const QString &path, TimeSource &time, QString *error);

    RecordingAudioInputFactory(QList<qint16> samples, TimeSource &time);

    AudioInput *createAudioInput(QObject *parent) override { return new RecordingAudioInput(*this, parent); }

    const QList<qint16> &samples() const { return m_samples; }
    TimeSource &time() const { return m_time; }
    /** The sample the film has reached now; the first listening starts the film at its first sample. */
    qsizetype positionNow();

private:
    QList<qint16> m_samples;
    TimeSource &m_time;
    std::optional<double> m_startedAt;
};
