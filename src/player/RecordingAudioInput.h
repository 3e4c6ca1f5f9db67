#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "platform/AudioInput.h"

class TimeSource;
class Timer;
class RecordingAudioInputFactory;
class WavReader;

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

/**
 * The inputs of one recording: all share it and the moment it started playing. The recording is
 * read as the film reaches it; only its last `keptSeconds` are held.
 */
class RecordingAudioInputFactory : public AudioInputFactory
{
public:
    /** How far an input may fall behind the film and still hear all of it. */
    static constexpr int keptSeconds = 10;

    /** The recording at `path` (a WAV file), on `time`'s clock; an error sentence when it cannot be read. */
    static std::unique_ptr<RecordingAudioInputFactory> open(const QString &path, TimeSource &time, QString *error);

    RecordingAudioInputFactory(std::unique_ptr<WavReader> recording, TimeSource &time);
    ~RecordingAudioInputFactory() override;

    AudioInput *createAudioInput(QObject *parent) override { return new RecordingAudioInput(*this, parent); }

    TimeSource &time() const { return m_time; }
    /** The sample the film has reached now; the first listening starts the film at its first sample. */
    qsizetype positionNow();
    /**
     * The samples from `position` up to the film's position now, as far as the recording goes (of
     * those more than `keptSeconds` behind, none); moves `position` on past them.
     */
    QList<qint16> samplesSince(qsizetype &position);
    /** Whether the recording ends at `position`. */
    bool endsAt(qsizetype position) const { return m_ended && position >= m_keptFrom + m_kept.size(); }

private:
    std::unique_ptr<WavReader> m_recording;
    TimeSource &m_time;
    std::optional<double> m_startedAt;
    /** The latest samples read, from the sample at `m_keptFrom` on. */
    QList<qint16> m_kept;
    qsizetype m_keptFrom = 0;
    bool m_ended = false;
};
