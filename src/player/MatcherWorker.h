#pragma once

#include <QList>
#include <QObject>
#include <memory>

#include "listening/ListeningMatcher.h"

/**
 * Feeds a matcher on a thread of its own, so that its work never holds up the screen: `feed` runs
 * there (queued to it), and `fed` reports back after each piece.
 */
class MatcherWorker : public QObject
{
    Q_OBJECT

public:
    explicit MatcherWorker(std::unique_ptr<ListeningMatcher> matcher);
    ~MatcherWorker() override;

    /** Adds `samples` to the matcher; called on the worker's thread. */
    void feed(const QList<qint16> &samples);

signals:
    /**
     * The matcher has taken `samplesFed` samples in all; `locked` tells whether it has a lock, and
     * the lock's fields follow (`correction` a FrameRateCorrection::Kind).
     */
    void fed(qint64 samplesFed, bool locked, double offset, double ratio, int correction, double lockedAfter);

private:
    std::unique_ptr<ListeningMatcher> m_matcher;
    qint64 m_samplesFed = 0;
};
