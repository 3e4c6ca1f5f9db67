#pragma once

#include <QMap>
#include <QString>

/**
 * The usage-analytics reporter: named events with text parameters, and timed events.
 * The app's default records events in its debug log and sends nothing anywhere.
 */
class AnalyticsReporter
{
public:
    using Parameters = QMap<QString, QString>;

    virtual ~AnalyticsReporter() = default;

    virtual void start(const QString &key) = 0;
    virtual void logEvent(const QString &name, const Parameters &parameters = {}) = 0;
    virtual void startTimedEvent(const QString &name, const Parameters &parameters = {}) = 0;
    virtual void endTimedEvent(const QString &name, const Parameters &parameters = {}) = 0;
};

/** Records every event as a debug-level log line; nothing leaves the machine. */
class LogAnalyticsReporter : public AnalyticsReporter
{
public:
    void start(const QString &key) override;
    void logEvent(const QString &name, const Parameters &parameters = {}) override;
    void startTimedEvent(const QString &name, const Parameters &parameters = {}) override;
    void endTimedEvent(const QString &name, const Parameters &parameters = {}) override;
};
