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

ServiceAddresses ServiceAddresses::fromBuildSettings()
{
    return {
        QUrl(QStringLiteral("http://%1/xml-rpc").arg(QLatin1String(BuildSettings::subtitleServiceHost))),
        QString::fromUtf8(BuildSettings::posterServiceBase),
        QString::fromUtf8(BuildSettings::blockPageHost),
        QString::fromUtf8(BuildSettings::posterAccessKey),
        QUrl(QString::fromUtf8(BuildSettings::restServiceUrl)),
        false,
        QString::fromUtf8(BuildSettings::restApiKey),
        false,
        QString(),
    };
}

ServiceAddresses ServiceAddresses::fromEnvironment()
{
    ServiceAddresses addresses = fromBuildSettings();
    if (const QString endpoint = addressOverride("CINECUE_SUBTITLE_SERVICE_URL"); !endpoint.isEmpty())
        addresses.subtitleServiceEndpoint = QUrl(endpoint);
    if (const QString posters = addressOverride("CINECUE_POSTER_SERVICE_BASE"); !posters.isEmpty())
        addresses.posterServiceBase = posters;
    if (const QString rest = addressOverride("CINECUE_REST_SERVICE_URL"); !rest.isEmpty()) {
        addresses.restServiceBase = QUrl(rest);
        addresses.restServiceBaseOverridden = true;
    }
    if (const QString key = qEnvironmentVariable("CINECUE_REST_API_KEY").trimmed(); !key.isEmpty()) {
        addresses.restApiKey = key;
        addresses.restApiKeyOverridden = true;
    }
    if (const QString provider = qEnvironmentVariable("CINECUE_SUBTITLE_PROVIDER").trimmed(); !provider.isEmpty()) {
        if (provider == u"rest" || provider == u"xmlrpc")
            addresses.providerOverride = provider;
        else
            qWarning().noquote() << QStringLiteral("Ignoring CINECUE_SUBTITLE_PROVIDER: not \"rest\" or \"xmlrpc\"");
    }
    return addresses;
}
