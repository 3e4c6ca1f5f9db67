#include "platform/SameOriginRedirects.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/Logging.h"

namespace {
constexpr char refusedProperty[] = "cinecue_refusedRedirect";

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}
} // namespace

namespace SameOriginRedirects {

bool sameOrigin(const QUrl &from, const QUrl &to)
{
    return to.isValid() && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
        && !to.host().isEmpty() && from.host().compare(to.host(), Qt::CaseInsensitive) == 0
        && effectivePort(from) == effectivePort(to);
}

bool followable(const QUrl &from, const QUrl &to)
{
    if (sameOrigin(from, to))
        return true;
    // http://host/ -> https://host/: the same service, over an encrypted connection.
    QUrl upgraded = from;
    upgraded.setScheme(QStringLiteral("https"));
    upgraded.setPort(-1);
    return from.scheme().compare(u"http", Qt::CaseInsensitive) == 0 && effectivePort(from) == 80
        && sameOrigin(upgraded, to);
}

void apply(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
}

void guard(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        const QUrl to = reply->url().resolved(target);
        if (followable(reply->request().url(), to)) {
            emit reply->redirectAllowed();
            return;
        }
        qInfo().noquote() << QStringLiteral("Refused a redirect to another host: %1")
                                 .arg(Logging::escaped(to.host()));
        reply->setProperty(refusedProperty, to);
        reply->abort();
    });
}

QUrl refusedRedirect(const QNetworkReply *reply)
{
    return reply ? reply->property(refusedProperty).toUrl() : QUrl();
}

QString refusalMessage(const QUrl &to)
{
    return QStringLiteral("The service redirected the request to another host (%1)").arg(Logging::escaped(to.host()));
}

} // namespace SameOriginRedirects
