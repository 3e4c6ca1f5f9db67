#include "listening/SpeechMatcher.h"

SpeechMatcher::SpeechMatcher(const QList<Cue> &cues, std::optional<double> near, SpeechActivity::Kind detector)
    : m_activity(SpeechActivity::create(detector)), m_aligner(cues, near)
{
    m_nextSearch = m_aligner.lockableAfter();
}

SpeechMatcher::~SpeechMatcher() = default;

double SpeechMatcher::heardSeconds() const
{
    return double(m_samples) / sampleRate;
}

void SpeechMatcher::addSamples(const qint16 *samples, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        m_pending.push_back(samples[i]);
        if (m_pending.size() < std::size_t(SpeechActivity::frameSamples))
            continue;
        m_frames.push_back(m_activity->frame(m_pending.data()));
        m_pending.clear();
        m_samples += SpeechActivity::frameSamples;
        if (heardSeconds() + 1e-9 >= m_nextSearch) {
            m_aligner.addFrames(m_frames.data(), qsizetype(m_frames.size()));
            m_frames.clear();
            searchNow();
            m_nextSearch += searchInterval;
        }
    }
}

void SpeechMatcher::searchNow()
{
    if (heardSeconds() > CueAligner::maxSeconds + searchInterval)
        return;
    const std::optional<CueAligner::Placement> previous = m_last;
    m_last = m_aligner.search();
    if (!m_last || !m_aligner.passes(*m_last) || !previous || !m_aligner.confirms(*previous, *m_last))
        return;
    ListeningLock lock;
    lock.offset = m_last->offset;
    lock.ratio = m_last->ratio;
    lock.correction = m_last->correction;
    lock.lockedAfter = m_lock ? m_lock->lockedAfter : heardSeconds();
    m_lock = lock;
}
