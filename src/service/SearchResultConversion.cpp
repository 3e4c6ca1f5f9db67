/*
 * Turns service answers into subtitle descriptions and reads their numbers. A lenient integer
 * reading sorts results by download count and formats film ids. Other helpers rewrite download
 * links and test whether an answer means no results. convert handles XML-RPC result maps: it keeps
 * only srt results, logs each kept result's format, frame rate and encoding, and sorts them most
 * downloaded first.
 */
#include "service/SearchResultConversion.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Logging.h"

namespace {
using Text = SubtitleDescription::Text;

// A member as the service sent it: texts as they are, numbers in their text form, anything else absent.
Text member(const QVariantMap &result, const char *name)
{
    const auto it = result.constFind(QLatin1String(name));
    if (it == result.constEnd())
        return std::nullopt;
    // Scalars become text, so 5 gives "5" and true gives "true"; lists, maps and any other types
    // are absent.
    switch (it->typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return it->toString();
    default:
        return std::nullopt;
    }
}

QString orNull(const Text &text)
{
    // An absent member is logged as "(null)".
    return text ? *text : QStringLiteral("(null)");
}
} // namespace

namespace SearchResultConversion {

// Skips leading white space, reads an optional sign and then the leading decimal digits, ignoring
// anything after them: " -12abc" gives -12, while "abc" and "" give 0.
int integerValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // The value is held at INT_MAX + 1, so "-2147483648" still gives INT_MIN after negation,
        // while larger magnitudes clamp: "99999999999" gives INT_MAX.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            value = qint64(std::numeric_limits<int>::max()) + 1; // keeps growing in check; clamped below
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString rewriteDownloadLink(const QString &link)
{
    QString rewritten = link;
    // Points the link at the file re-encoded to UTF-8 and removes every ".gz":
    // "download/filead/1.gz" becomes "download/subencoding-utf8/filead/1".
    rewritten.replace(QStringLiteral("download/filead"), QStringLiteral("download/subencoding-utf8/filead"));
    rewritten.remove(QStringLiteral(".gz"));
    return rewritten;
}

QString imdbIdentifier(const QString &member)
{
    // Writes "tt" and the number padded to seven digits: "123" gives "tt0000123", and longer
    // numbers keep all their digits.
    return QString::asprintf("tt%07d", integerValue(member));
}

bool meansNoResults(const QVariant &data)
{
    // A number or boolean means no results when its integer value is 0, as with 0, false or 0.5.
    // So do an empty text and an empty list. Any other type, such as a map, counts as results.
    switch (data.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return data.toDouble() > -1.0 && data.toDouble() < 1.0; // the integer value is 0
    case QMetaType::QString:
        return data.toString().isEmpty();
    case QMetaType::QVariantList:
        return data.toList().isEmpty();
    default:
        return false;
    }
}

QList<SubtitleDescription> convert(const QVariantList &data)
{
    QList<SubtitleDescription> kept;
    for (const QVariant &element : data) {
        const QVariantMap result = element.toMap();
        // A result without a SubFormat member is dropped as well.
        if (member(result, "SubFormat") != QStringLiteral("srt"))
            continue;
        SubtitleDescription description;
        description.movieName = member(result, "MovieName");
        description.setLanguage(member(result, "SubLanguageID"));
        description.IDSubtitleFile = member(result, "IDSubtitleFile");
        const Text link = member(result, "SubDownloadLink");
        description.downloadURL = link ? Text(rewriteDownloadLink(*link)) : std::nullopt;
        description.downloadsCount = member(result, "SubDownloadsCnt");
        description.subRating = member(result, "SubRating");
        description.subHearingImpaired = member(result, "SubHearingImpaired");
        description.subEncoding = member(result, "SubEncoding");
        description.movieYear = member(result, "MovieYear");
        description.duration = member(result, "SubLastTS");
        description.season = member(result, "SeriesSeason");
        description.episode = member(result, "SeriesEpisode");
        // A missing id reads as 0 and gives "tt0000000".
        description.IMDBid = imdbIdentifier(member(result, "IDMovieImdb").value_or(QString()));
        if (const Text fps = member(result, "MovieFPS")) {
            bool isNumber = false;
            const double rate = fps->toDouble(&isNumber);
            // A rate that is not a number, not positive or not finite leaves the frame rate unset.
            if (isNumber && rate > 0 && std::isfinite(rate))
                description.movieFPS.value = rate;
        }
        const QString formats = QStringLiteral("-->%1, %2, %3")
                                    .arg(orNull(member(result, "InfoFormat")),
                                         orNull(member(result, "MovieFPS")),
                                         orNull(member(result, "SubEncoding")));
        qInfo().noquote() << Logging::escaped(formats);
        kept.append(description);
    }
    // The sort is stable, so equal counts keep the service's order.
    std::stable_sort(kept.begin(), kept.end(), [](const SubtitleDescription &a, const SubtitleDescription &b) {
        return integerValue(a.downloadsCount.value_or(QString())) > integerValue(b.downloadsCount.value_or(QString()));
    });
    return kept;
}

} // namespace SearchResultConversion
