#include "app/IncomingLinks.h"

#include <QDir>
#include <QRegularExpression>

#include "BuildSettings.h"

namespace IncomingLinks {

namespace {

bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

/** `text` as an absolute http(s) address, or an empty link. */
QUrl httpAddress(const QString &text)
{
    const QUrl url(text);
    if (!url.isValid() || !isHttp(url) || url.host().isEmpty())
        return {};
    return url;
}

/**
 * One name or value of a query: "%XX" is a byte of UTF-8 text, every other character stands for
 * itself. A "+" is the link's own character, not a space: a subtitle address with a "+" in its path
 * must reach the app unchanged.
 */
QString decodeQueryComponent(QStringView encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

/** True when the command-line `argument` is written as a link rather than as a path. */
bool isWrittenAsLink(const QString &argument)
{
    static const QRegularExpression schemeAndAuthority(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
        || schemeAndAuthority.match(argument).hasMatch();
}

IncomingLink fileLink(const QString &absoluteFilePath)
{
    IncomingLink link;
    link.kind = IncomingLink::Kind::File;
    link.subtitle = QUrl::fromLocalFile(absoluteFilePath);
    link.original = link.subtitle;
    return link;
}

/** The path of a local file: link (no host, or "localhost"); null for a file on another host. */
QString localFilePath(const QUrl &link)
{
    const QString host = link.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    const QString path = link.path(QUrl::FullyDecoded);
    return path.isNull() ? QStringLiteral("") : path;
}

} // namespace

QString defaultWebDomain()
{
    return QString::fromUtf8(BuildSettings::webDomain);
}

QString absolutePath(const QString &path, const QString &workingDirectory)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(workingDirectory).filePath(path));
}

bool isWebDomainLink(const QUrl &link, const QString &webDomain)
{
    if (webDomain.isEmpty() || !link.isValid() || !isHttp(link))
        return false;
    const QString host = link.host();
    return host.compare(webDomain, Qt::CaseInsensitive) == 0
        || host.compare(QLatin1String("www.") + webDomain, Qt::CaseInsensitive) == 0;
}

std::optional<IncomingLink> parseWebLink(const QUrl &link, const QString &webDomain)
{
    if (!isWebDomainLink(link, webDomain) || !link.hasQuery())
        return std::nullopt;

    // The encoded query keeps "&", "=" and their escapes apart, so items split cleanly.
    QString srt, thumb, title;
    const QString query = link.query(QUrl::FullyEncoded);
    for (const QStringView item : QStringView(query).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = decodeQueryComponent(equals < 0 ? item : item.left(equals));
        const QString value = equals < 0 ? QStringLiteral("") : decodeQueryComponent(item.mid(equals + 1));
        if (name == QLatin1String("srt"))
            srt = value;
        else if (name == QLatin1String("thumb"))
            thumb = value;
        else if (name == QLatin1String("title"))
            title = value;
    }

    const QUrl subtitle = httpAddress(srt);
    if (subtitle.isEmpty())
        return std::nullopt;
    IncomingLink result;
    result.kind = IncomingLink::Kind::Web;
    result.subtitle = subtitle;
    result.thumb = httpAddress(thumb);
    result.title = title;
    result.original = link;
    return result;
}

std::optional<IncomingLink> classifyLink(const QUrl &link, const QString &webDomain)
{
    if (!link.isValid() || link.isRelative())
        return std::nullopt;
    if (link.isLocalFile()) {
        const QString path = localFilePath(link);
        if (!QDir::isAbsolutePath(path))
            return std::nullopt;
        return fileLink(QDir::cleanPath(path));
    }
    if (isWebDomainLink(link, webDomain))
        return parseWebLink(link, webDomain);
    IncomingLink other;
    other.kind = IncomingLink::Kind::Other;
    other.original = link;
    return other;
}

QList<IncomingLink> classifyArguments(const QStringList &arguments, const QString &workingDirectory,
                                      const QString &webDomain)
{
    QList<IncomingLink> links;
    bool options = true; // until "--"
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.isEmpty())
            continue;
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (options && (argument == QLatin1String("--play") || argument == QLatin1String("--listen-file"))) {
            ++i; // its FILE is played (or heard), not imported
            continue;
        }
        if (options && argument.startsWith(QLatin1Char('-')))
            continue;

        if (!isWrittenAsLink(argument)) {
            links.append(fileLink(absolutePath(argument, workingDirectory)));
            continue;
        }
        QUrl link(argument);
        if (link.isLocalFile()) {
            // "file:film.srt" names a file of the working directory.
            const QString path = localFilePath(link);
            if (!path.isNull() && !path.isEmpty() && !QDir::isAbsolutePath(path))
                link = QUrl::fromLocalFile(absolutePath(path, workingDirectory));
        }
        if (std::optional<IncomingLink> classified = classifyLink(link, webDomain))
            links.append(*classified);
    }
    return links;
}

} // namespace IncomingLinks
