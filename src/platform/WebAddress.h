#pragma once

#include <QString>
#include <QUrl>

/** Addresses that come from outside (a service's answer, a link) and may only name the web. */
namespace WebAddress {

/** Whether `url` is an `http` or `https` address with a host: never a local file, a path, a resource or data. */
inline bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

/** The same for an address as text, read strictly. */
inline bool isWebAddress(const QString &text)
{
    return isWebAddress(QUrl(text, QUrl::StrictMode));
}

} // namespace WebAddress
