#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "model/SubtitleDescription.h"

/** How the members of a SearchSubtitles answer become subtitle descriptions. */
namespace SearchResultConversion {

/**
 * The integer value of a text the way the service's counters are read: leading white space
 * skipped, an optional sign, the digits up to the first other character; 0 without digits.
 * Values beyond the int range are clamped.
 */
int integerValue(const QString &text);

/** "download/filead" becomes "download/subencoding-utf8/filead"; every ".gz" is deleted. */
QString rewriteDownloadLink(const QString &link);

/** "tt" and the integer value of the member, zero-padded to at least seven digits. */
QString imdbIdentifier(const QString &member);

/** Whether the "data" member says there is nothing: a zero number or false, the empty text, an empty array. */
bool meansNoResults(const QVariant &data);

/**
 * The kept results of a "data" array, sorted by download count, largest first (equal counts keep
 * the service's order). Only elements whose "SubFormat" is exactly "srt" are kept; members that
 * are missing leave their fields absent. Logs "-->%@, %@, %@" for each kept result.
 */
QList<SubtitleDescription> convert(const QVariantList &data);

} // namespace SearchResultConversion
