/*
 * Feeds one matcher piece by piece: each feed adds the samples, grows a running total, then
 * reports that total with the lock's fields, or neutral values (ratio 1, no correction) without a
 * lock.
 */
#include "player/MatcherWorker.h"

MatcherWorker::MatcherWorker(std::unique_ptr<ListeningMatcher> matcher)
    : m_matcher(std::move(matcher))
{
}

MatcherWorker::~MatcherWorker() = default;

void MatcherWorker::feed(const QList<qint16> &samples)
{
    if (!m_matcher)
        return;
    m_matcher->addSamples(samples.constData(), samples.size());
    m_samplesFed += samples.size();
    const std::optional<ListeningLock> lock = m_matcher->lock();
    if (lock)
        emit fed(m_samplesFed, true, lock->offset, lock->ratio, int(lock->correction), lock->lockedAfter);
    else
        emit fed(m_samplesFed, false, 0, 1, int(FrameRateCorrection::None), 0);
}
