#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

/** A subtitle file or link that another application, a web page or the desktop hands to the app. */
struct IncomingLink
{
    enum class Kind {
        File, ///< a file handed over by another application: `subtitle` is an absolute file:// link
        Web,  ///< a web link of the app's domain: `subtitle` is its http(s) `srt` address
        Other ///< any other link (the cloud chooser's return links): for the chooser's link handler
    };

    Kind kind = Kind::Other;
    QUrl subtitle;  ///< the subtitle file to import; empty for Other
    QUrl thumb;     ///< Web only: the poster address, http(s); empty when there is none
    QString title;  ///< Web only: the film's title; null when the link names none
    QUrl original;  ///< the link as it arrived (absolute file:// for a file given as a path)

    friend bool operator==(const IncomingLink &, const IncomingLink &) = default;
};

/**
 * Sorts what arrives from outside into files, web links of the app's domain and other links.
 * Pure functions: the working directory and the web domain are passed in.
 */
namespace IncomingLinks {

/** The web domain of incoming links, a build setting ("cinecue.app" unless configured otherwise). */
QString defaultWebDomain();

/**
 * The incoming links on the command line `arguments` (as QCoreApplication::arguments(): the program
 * name first, then the arguments), in their order.
 *
 * - An argument that starts with a scheme and "://", or with "file:", is a link; every other
 *   argument is a file path. So "Alien:Covenant.srt" is a file, "db-key://oauth/connect" a link.
 *   Relative paths (and relative file: links) are resolved against `workingDirectory` and made
 *   absolute file:// links; "." and ".." are resolved by name; "~" is the shell's business and
 *   stays as it is.
 * - "--play FILE", "--listen-file AUDIO" and their "=" forms are read elsewhere and skipped, as is
 *   every other argument that starts with "-" (options); after "--" every argument is a file or link,
 *   even one starting with "-".
 * - Links are classified as classifyLink() does; what it refuses is left out silently.
 */
QList<IncomingLink> classifyArguments(const QStringList &arguments, const QString &workingDirectory,
                                      const QString &webDomain = defaultWebDomain());

/**
 * One absolute link: a local file:// link is a File (with no host or "localhost"); an http(s) link
 * of `webDomain` is read by parseWebLink(); every other valid link is Other. Nothing (std::nullopt)
 * for an invalid link, a file link with a relative path or another host, and a web link of the
 * domain that parseWebLink() ignores.
 */
std::optional<IncomingLink> classifyLink(const QUrl &link, const QString &webDomain = defaultWebDomain());

/**
 * True when `link` is an http or https link whose host is `webDomain` or "www." + `webDomain`
 * (compared without regard to case). Other subdomains are not the app's: anyone may be given one
 * (user pages, previews), and the app's associated domains are exactly these two hosts.
 */
bool isWebDomainLink(const QUrl &link, const QString &webDomain = defaultWebDomain());

/**
 * The subtitle link that a web link of the app's domain names in its query items `srt`, `thumb` and
 * `title` (names compared exactly; the last occurrence of a name wins; other items are ignored).
 * In the query "%XX" is a byte of UTF-8 text and every other character stands for itself: "+" is
 * a plus sign (as in the subtitle address "https://example.org/a+b.srt"), not a space.
 *
 * Nothing (std::nullopt) when the link is not of the domain, or `srt` is missing, empty, or not an
 * absolute http(s) address: a web page must not make the app read a local file, so file:, data:,
 * ftp: and relative addresses are refused. A `thumb` that is not an http(s) address gives no poster;
 * a missing `title` gives a null title (an empty one stays empty).
 */
std::optional<IncomingLink> parseWebLink(const QUrl &link, const QString &webDomain = defaultWebDomain());

/** `path` as an absolute, cleaned path: relative paths are taken from `workingDirectory`. */
QString absolutePath(const QString &path, const QString &workingDirectory);

} // namespace IncomingLinks
