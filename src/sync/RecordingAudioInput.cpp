/*
 * Plays a decoded recording as if it were live sound, on a shared clock. The factory decodes the
 * WAV file once at the input sample rate. It also keeps the moment playback began, and that moment
 * is shared by every input it creates. Each input polls that clock on a timer and emits the
 * samples between its last position and now. So an input created later joins the recording where
 * it has already reached. When the recording runs out, the input stops and reports Ended.
 */
#include "sync/RecordingAudioInput.h"

#include <algorithm>

#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "sync/WavReader.h"

std::unique_ptr<RecordingAudioInputFactory> RecordingAudioInputFactory::open(const QString &path,
                                                                             TimeSource &time, QString *error)
{
    // Decoding at AudioInput::sampleRate is what lets positionNow() turn elapsed seconds straight
    // into a sample index.
    WavReader::Result read = WavReader::read(path, AudioInput::sampleRate);
    if (!read.error.isEmpty()) {
        if (error)
            *error = read.error;
        return nullptr;
    }
    return std::make_unique<RecordingAudioInputFactory>(std::move(read.samples), time);
}

RecordingAudioInputFactory::RecordingAudioInputFactory(QList<qint16> samples, TimeSource &time)
    : m_samples(std::move(samples))
    , m_time(time)
{
}

qsizetype RecordingAudioInputFactory::positionNow()
{
    // The first call from any input fixes the start; every later call measures from it.
    if (!m_startedAt)
        m_startedAt = m_time.now();
    // A clock reading before the start gives sample 0, and the end caps the index. For example,
    // 2.5 s at rate r gives sample 2.5·r, unless the recording is shorter.
    const double seconds = std::max(0.0, m_time.now() - *m_startedAt);
    return std::min(m_samples.size(), qsizetype(seconds * AudioInput::sampleRate));
}

RecordingAudioInput::RecordingAudioInput(RecordingAudioInputFactory &recording, QObject *parent)
    : AudioInput(parent)
    , m_recording(recording)
{
}

void RecordingAudioInput::start()
{
    // A second start() while running is ignored.
    if (m_timer)
        return;
    // A new input starts at the film's current sample, not at sample 0.
    m_position = m_recording.positionNow();
    m_timer = m_recording.time().createTimer(this);
    connect(m_timer, &Timer::timeout, this, &RecordingAudioInput::feed);
    m_timer->start(feedInterval, true);
}

void RecordingAudioInput::stop()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Cut off before deleteLater(), so the timer, while it waits to be deleted, no longer reaches
    // feed().
    m_timer->disconnect(this);
    m_timer->deleteLater();
    m_timer = nullptr;
}

void RecordingAudioInput::feed()
{
    const qsizetype now = m_recording.positionNow();
    if (now > m_position) {
        // Only the slice played since the last feed is handed on, so no sample is delivered twice.
        const QList<qint16> samples = m_recording.samples().mid(m_position, now - m_position);
        m_position = now;
        emit samplesReady(samples);
    }
    // If a samplesReady() slot already stopped this input, m_timer is null and Ended is not
    // reported.
    if (m_timer && m_position >= m_recording.samples().size()) {
        stop();
        emit failed(Failure::Ended);
    }
}
