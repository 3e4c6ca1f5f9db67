#pragma once

#include <QAtomicPointer>
#include <QThread>
#include <optional>

#include "listening/ListeningMatcher.h"

/** Locks with `lock` once it has heard `lockAfter` seconds (never without); notes the thread it is fed on. */
class FakeListeningMatcher : public ListeningMatcher
{
public:
    FakeListeningMatcher(std::optional<double> lockAfter, ListeningLock lock, QAtomicPointer<QThread> *fedOn = nullptr)
        : m_lockAfter(lockAfter)
        , m_lock(lock)
        , m_fedOn(fedOn)
    {
    }
    void addSamples(const qint16 *, qsizetype count) override
    {
        m_samples += count;
        if (m_fedOn)
            m_fedOn->storeRelaxed(QThread::currentThread());
    }
    double heardSeconds() const override { return double(m_samples) / sampleRate; }
    std::optional<ListeningLock> lock() const override
    {
        if (m_lockAfter && heardSeconds() >= *m_lockAfter - 1e-9)
            return m_lock;
        return std::nullopt;
    }

private:
    std::optional<double> m_lockAfter;
    ListeningLock m_lock;
    QAtomicPointer<QThread> *m_fedOn;
    qint64 m_samples = 0;
};
