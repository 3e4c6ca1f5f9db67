#pragma once

#include <QList>

#include "platform/AnalyticsReporter.h"

/** A reporter that keeps every call, for tests to compare. */
class RecordingAnalytics : public AnalyticsReporter
{
public:
    struct Call
    {
        QString kind; // "start", "event", "startTimed", "endTimed"
        QString name;
        Parameters parameters;
        bool operator==(const Call &) const = default;
    };
    QList<Call> calls;

    void start(const QString &key) override { calls.append({QStringLiteral("start"), key, {}}); }
    void logEvent(const QString &name, const Parameters &parameters = {}) override
    {
        calls.append({QStringLiteral("event"), name, parameters});
    }
    void startTimedEvent(const QString &name, const Parameters &parameters = {}) override
    {
        calls.append({QStringLiteral("startTimed"), name, parameters});
    }
    void endTimedEvent(const QString &name, const Parameters &parameters = {}) override
    {
        calls.append({QStringLiteral("endTimed"), name, parameters});
    }
};
