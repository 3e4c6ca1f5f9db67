/*
 * Splits the recording into 10 ms frames and scores each one twice: the detector gives its speech
 * activity, and `levelOf` gives its loudness. The frames gathered since the last search are handed
 * to the aligner at each search time. The first search runs once the aligner could lock, and the
 * next ones follow every `searchInterval` seconds. A lock is taken only when the newest placement
 * passes the thresholds and each of the last `confirmations` searches confirms it.
 */
#include "listening/SpeechMatcher.h"

#include <algorithm>
#include <cmath>

SpeechMatcher::SpeechMatcher(const QList<Cue> &cues, std::optional<double> near, SpeechActivity::Kind detector)
    : m_activity(SpeechActivity::create(detector)), m_aligner(cues, near)
{
    m_nextSearch = m_aligner.lockableAfter();
}

SpeechMatcher::~SpeechMatcher() = default;

float SpeechMatcher::levelOf(const qint16 *frame)
{
    // Starting at 1 keeps a silent frame at 0 dB instead of the logarithm of zero.
    double energy = 1;
    for (int i = 0; i < SpeechActivity::frameSamples; ++i)
        energy += double(frame[i]) * frame[i];
    return float(10 * std::log10(energy));
}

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
        m_levels.push_back(levelOf(m_pending.data()));
        m_pending.clear();
        m_samples += SpeechActivity::frameSamples;
        // The tolerance keeps rounding from putting a search off by a frame: with `near` given,
        // 600 frames make 6 s and the first search runs there.
        if (heardSeconds() + 1e-9 >= m_nextSearch) {
            m_aligner.addFrames(m_frames.data(), qsizetype(m_frames.size()), m_levels.data());
            m_frames.clear();
            m_levels.clear();
            searchNow();
            m_nextSearch += searchInterval;
        }
    }
}

void SpeechMatcher::searchNow()
{
    if (heardSeconds() > CueAligner::maxSeconds + searchInterval)
        return;
    const std::optional<CueAligner::Placement> found = m_aligner.search();
    // The previous result, even none, joins the history only from the second search on, so
    // `m_earlier` holds every search before the last.
    if (m_searches++ > 0)
        m_earlier.push_back(m_last);
    m_last = found;
    if (!m_last || !m_aligner.passes(*m_last))
        return;
    const auto needed = std::size_t(m_aligner.thresholds(m_last->reach).confirmations);
    if (m_earlier.size() < needed
        || !std::all_of(m_earlier.end() - std::ptrdiff_t(needed), m_earlier.end(),
                        [&](const std::optional<CueAligner::Placement> &earlier) {
                            return earlier && m_aligner.confirms(*earlier, *m_last);
                        }))
        return;
    ListeningLock lock;
    lock.offset = m_last->offset;
    lock.ratio = m_last->ratio;
    lock.correction = m_last->correction;
    // A later lock refines the placement but keeps the time of the first lock.
    lock.lockedAfter = m_lock ? m_lock->lockedAfter : heardSeconds();
    m_lock = lock;
}
