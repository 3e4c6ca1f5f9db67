/*
 * Plays a WAV recording back as live audio input, paced by a TimeSource. The factory owns the
 * reader and the clock, and counts positions in samples at AudioInput::sampleRate from its first
 * positionNow() call. samplesSince() keeps a sliding window of the last keptSeconds of audio, so
 * several inputs can read from one reader. Each RecordingAudioInput keeps its own position and, on
 * each timer tick, emits the samples it has not had yet; it stops with Failure::Ended once the
 * recording is used up.
 */
#include "player/RecordingAudioInput.h"

#include <algorithm>

#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "listening/WavReader.h"

std::unique_ptr<RecordingAudioInputFactory> RecordingAudioInputFactory::open(const QString &path,
                                                                             TimeSource &time, QString *error)
{
    auto recording = std::make_unique<WavReader>(path, AudioInput::sampleRate);
    // A non-empty reader error means no factory is made; the message is copied out only when the
    // caller passed somewhere to put it.
    if (!recording->error().isEmpty()) {
        if (error)
            *error = recording->error();
        return nullptr;
    }
    return std::make_unique<RecordingAudioInputFactory>(std::move(recording), time);
}

RecordingAudioInputFactory::RecordingAudioInputFactory(std::unique_ptr<WavReader> recording, TimeSource &time)
    : m_recording(std::move(recording))
    , m_time(time)
{
}

RecordingAudioInputFactory::~RecordingAudioInputFactory() = default;

// The clock starts on the first call, not when the factory is built. Negative elapsed time counts
// as 0, and 1.5 seconds gives 1.5 × sampleRate samples, truncated.
qsizetype RecordingAudioInputFactory::positionNow()
{
    if (!m_startedAt)
        m_startedAt = m_time.now();
    const double seconds = std::max(0.0, m_time.now() - *m_startedAt);
    return qsizetype(seconds * AudioInput::sampleRate);
}

QList<qint16> RecordingAudioInputFactory::samplesSince(qsizetype &position)
{
    const qsizetype now = positionNow();
    constexpr qsizetype keptSamples = qsizetype(keptSeconds) * AudioInput::sampleRate;
    // read is the first sample not yet taken from the reader. Once a short read has set m_ended,
    // the reader is never asked again.
    qsizetype read = m_keptFrom + m_kept.size();
    if (!m_ended && now > read) {
        // What no input can hear any more is passed over unread.
        if (const qsizetype passed = now - read - keptSamples; passed > 0) {
            m_recording->skip(passed);
            m_kept.clear();
            // read moves together with m_keptFrom, so the next() below continues from the point
            // that was skipped to.
            m_keptFrom = read += passed;
        }
        const QList<qint16> samples = m_recording->next(now - read);
        m_ended = samples.size() < now - read;
        m_kept += samples;
        if (const qsizetype old = m_kept.size() - keptSamples; old > 0) {
            m_kept.remove(0, old);
            m_keptFrom += old;
        }
    }
    const qsizetype end = m_keptFrom + m_kept.size();
    // A caller behind the window starts at its oldest sample: with the window at 100 to 200 and a
    // position of 50, reading starts at 100. The position never moves backward, so a position of
    // 300 with the end at 250 stays at 300 and gets no samples.
    const qsizetype from = std::clamp(position, m_keptFrom, end);
    position = std::max(position, std::min(now, end));
    return m_kept.mid(from - m_keptFrom, std::max<qsizetype>(0, position - from));
}

RecordingAudioInput::RecordingAudioInput(RecordingAudioInputFactory &recording, QObject *parent)
    : AudioInput(parent)
    , m_recording(recording)
{
}

void RecordingAudioInput::start()
{
    // A second start() does nothing. The position begins at the present, so this input only gets
    // audio from the moment it started.
    if (m_timer)
        return;
    m_position = m_recording.positionNow();
    m_timer = m_recording.time().createTimer(this);
    connect(m_timer, &Timer::timeout, this, &RecordingAudioInput::feed);
    m_timer->start(feedInterval, true);
}

void RecordingAudioInput::stop()
{
    if (!m_timer)
        return;
    // The timer is disconnected and deleted later rather than at once, because stop() can run
    // inside feed(), which is that timer's own timeout handler.
    m_timer->stop();
    m_timer->disconnect(this);
    m_timer->deleteLater();
    m_timer = nullptr;
}

void RecordingAudioInput::feed()
{
    const QList<qint16> samples = m_recording.samplesSince(m_position);
    if (!samples.isEmpty())
        emit samplesReady(samples);
    // The m_timer check stops failed from being emitted again once stop() has already run, for
    // example from a samplesReady handler.
    if (m_timer && m_recording.endsAt(m_position)) {
        stop();
        emit failed(Failure::Ended);
    }
}
