/*
 * Implements the reporter that only logs: each call writes one debug line to the
 * "cinecue.analytics" category, and describe() flattens event parameters into escaped "key=value"
 * pairs.
 */
#include "platform/AnalyticsReporter.h"

#include <QLoggingCategory>

#include "platform/Logging.h"

// Messages below warning level are off unless logging rules enable this category, so these debug
// lines are dropped by default.
Q_LOGGING_CATEGORY(lcAnalytics, "cinecue.analytics", QtWarningMsg)

namespace {
QString describe(const AnalyticsReporter::Parameters &parameters)
{
    QStringList parts;
    // QMap iterates by key, so parameters given as {b: 2, a: 1} are logged as "a=1, b=2".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    return Logging::escaped(parts.join(QLatin1String(", ")));
}
} // namespace

void LogAnalyticsReporter::start(const QString &key)
{
    // The key itself is a deployment secret of the reporter; only whether one is set is logged.
    qCDebug(lcAnalytics) << "analytics: start" << (key.isEmpty() ? "without a key" : "with a key");
}

void LogAnalyticsReporter::logEvent(const QString &name, const Parameters &parameters)
{
    qCDebug(lcAnalytics).noquote() << "analytics: event" << name << describe(parameters);
}

void LogAnalyticsReporter::startTimedEvent(const QString &name, const Parameters &parameters)
{
    qCDebug(lcAnalytics).noquote() << "analytics: start timed event" << name << describe(parameters);
}

void LogAnalyticsReporter::endTimedEvent(const QString &name, const Parameters &parameters)
{
    qCDebug(lcAnalytics).noquote() << "analytics: end timed event" << name << describe(parameters);
}
