#include "service/ServiceAddresses.h"

#include <QDebug>

#include "BuildSettings.h"

namespace {
QString addressOverride(const char *variable)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (value.isEmpty())
        return {};
    const QUrl url(value, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https"))
        return value;
    qWarning().noquote() << QStringLiteral("Ignoring %1: not an http address").arg(QLatin1String(variable));
    return {};
}
} // namespace

namespace ServiceAddresses {

QUrl subtitleServiceEndpoint()
{
    const QString address = addressOverride("CINECUE_SUBTITLE_SERVICE_URL");
    if (!address.isEmpty())
        return QUrl(address);
    return QUrl(QStringLiteral("http://%1/xml-rpc").arg(QLatin1String(BuildSettings::subtitleServiceHost)));
}

QString posterServiceBase()
{
    const QString address = addressOverride("CINECUE_POSTER_SERVICE_BASE");
    return address.isEmpty() ? QString::fromUtf8(BuildSettings::posterServiceBase) : address;
}

QString blockPageHost()
{
    return QString::fromUtf8(BuildSettings::blockPageHost);
}

QString posterAccessKey()
{
    return QString::fromUtf8(BuildSettings::posterAccessKey);
}

} // namespace ServiceAddresses
