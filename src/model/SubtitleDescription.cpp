/*
 * Converts a subtitle's description to and from the JSON record of the subtitle list, and builds
 * its translated detail line. initWithDictionary starts from an all-absent description and fills
 * each field only from a string value in the record, except that duration, season, episode and
 * IMDB fall back to empty text; an "imported" object becomes ImportDetails.
 * getDictionaryFromSubtitleDescription writes every field back, absent ones as empty text except
 * season and episode, which become "0". getDetail reads the same fields, while setLanguage keeps
 * the flag and title in step with the code.
 */
#include "model/SubtitleDescription.h"

#include <algorithm>

#include "model/Language.h"
#include "model/LanguageCatalogue.h"

#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// These are the stored record's keys, shared by the reader and the writer; renaming one makes
// records already written read that field as absent.
const QString kMovieName = u"movieName"_s;
const QString kLanguage = u"language"_s;
const QString kLanguageTitle = u"languageTitle"_s;
const QString kLanguageImage = u"languageImage"_s;
const QString kIDSubtitleFile = u"IDSubtitleFile"_s;
const QString kDownloadURL = u"downloadURL"_s;
const QString kThumbURL = u"thumbURL"_s;
const QString kMovieYear = u"movieYear"_s;
const QString kDownloadsCount = u"downloadsCount"_s;
const QString kSubRating = u"subRating"_s;
const QString kSubHearingImpaired = u"subHearingImpaired"_s;
const QString kSubEncoding = u"subEncoding"_s;
const QString kDuration = u"duration"_s;
const QString kSeason = u"season"_s;
const QString kEpisode = u"episode"_s;
const QString kIMDB = u"IMDB"_s;
const QString kImported = u"imported"_s;
const QString kImportedFormat = u"format"_s;
const QString kImportedEncoding = u"encoding"_s;
const QString kImportedEncodingPosition = u"encodingPosition"_s;
const QString kImportedCues = u"cues"_s;
const QString kImportedAdded = u"added"_s;

using Text = SubtitleDescription::Text;

/** A text member of a record; absent when the key is missing or holds no text. */
Text textOf(const QJsonObject &dictionary, const QString &key)
{
    // A number, boolean or null under the key also reads as absent, not as its text form.
    const QJsonValue value = dictionary.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool isEmpty(const Text &text)
{
    // Absent and empty text count alike here, although the stored record and operator== tell them
    // apart.
    return !text || text->isEmpty();
}

/** Whether a season or episode number names one: present, not empty and not "0". */
bool isNumbered(const Text &text)
{
    // The record writer stores "0" for an absent season or episode, so such a value reads back as
    // not numbered.
    return !isEmpty(text) && *text != u"0";
}
} // namespace

// Every field starts as empty text rather than absent, so such a description writes all sixteen
// keys as "" and shows no detail line.
SubtitleDescription::SubtitleDescription()
    : movieName(u""_s), language(u""_s), languageTitle(u""_s), languageImage(u""_s), IDSubtitleFile(u""_s),
      movieYear(u""_s), downloadsCount(u""_s), thumbURL(u""_s), subRating(u""_s), subHearingImpaired(u""_s),
      subEncoding(u""_s), duration(u""_s), season(u""_s), episode(u""_s), IMDBid(u""_s), downloadURL(u""_s)
{
}

// Title and flag are cleared first, so a code with no flag keeps none from the previous language;
// an absent code leaves all three absent.
void SubtitleDescription::setLanguage(const Text &code)
{
    language = code;
    languageImage.reset();
    languageTitle.reset();
    if (!code)
        return;
    const auto &images = Language::languageImages();
    if (const auto flag = images.constFind(*code); flag != images.constEnd())
        languageImage = *flag;
    languageTitle = LanguageCatalogue::sharedInstance().getLanguageTitleWithCode(*code);
}

SubtitleDescription SubtitleDescription::initWithDictionary(const QJsonObject &dictionary)
{
    // The tag constructor leaves every field absent, so keys the record lacks stay absent rather
    // than empty.
    SubtitleDescription description{AbsentTag{}};
    description.movieName = textOf(dictionary, kMovieName);
    // Setting the language derives a title and a flag, but the stored ones (or their absence) replace both.
    description.language = textOf(dictionary, kLanguage);
    description.languageTitle = textOf(dictionary, kLanguageTitle);
    description.languageImage = textOf(dictionary, kLanguageImage);
    description.IDSubtitleFile = textOf(dictionary, kIDSubtitleFile);
    description.downloadURL = textOf(dictionary, kDownloadURL);
    description.thumbURL = textOf(dictionary, kThumbURL);
    description.movieYear = textOf(dictionary, kMovieYear);
    description.downloadsCount = textOf(dictionary, kDownloadsCount);
    description.subRating = textOf(dictionary, kSubRating);
    description.subHearingImpaired = textOf(dictionary, kSubHearingImpaired);
    description.subEncoding = textOf(dictionary, kSubEncoding);
    // Records from before these keys existed read as empty, not absent.
    description.duration = textOf(dictionary, kDuration).value_or(u""_s);
    description.season = textOf(dictionary, kSeason).value_or(u""_s);
    description.episode = textOf(dictionary, kEpisode).value_or(u""_s);
    description.IMDBid = textOf(dictionary, kIMDB).value_or(u""_s);
    // An "imported" value that is not an object is ignored. Within it, a missing encodingPosition
    // reads as -1, missing cues as 0, and an unreadable date as an invalid QDateTime.
    if (const QJsonValue imported = dictionary.value(kImported); imported.isObject()) {
        const QJsonObject details = imported.toObject();
        description.imported = ImportDetails{
            details.value(kImportedFormat).toString(),
            details.value(kImportedEncoding).toString(),
            details.value(kImportedEncodingPosition).toInt(-1),
            details.value(kImportedCues).toInt(),
            QDateTime::fromString(details.value(kImportedAdded).toString(), Qt::ISODate),
        };
    }
    return description;
}

QJsonObject SubtitleDescription::getDictionaryFromSubtitleDescription() const
{
    const auto orEmpty = [](const Text &text) { return text.value_or(u""_s); };
    // An absent field does not survive a round trip: it is written as "" (season and episode as
    // "0") and reads back as that text.
    QJsonObject record{
        {kMovieName, orEmpty(movieName)},
        {kLanguage, orEmpty(language)},
        {kLanguageTitle, orEmpty(languageTitle)},
        {kLanguageImage, orEmpty(languageImage)},
        {kIDSubtitleFile, orEmpty(IDSubtitleFile)},
        {kDownloadURL, orEmpty(downloadURL)},
        {kThumbURL, orEmpty(thumbURL)},
        {kMovieYear, orEmpty(movieYear)},
        {kDownloadsCount, orEmpty(downloadsCount)},
        {kSubRating, orEmpty(subRating)},
        {kSubHearingImpaired, orEmpty(subHearingImpaired)},
        {kSubEncoding, orEmpty(subEncoding)},
        {kDuration, orEmpty(duration)},
        {kSeason, season.value_or(u"0"_s)},
        {kEpisode, episode.value_or(u"0"_s)},
        {kIMDB, orEmpty(IMDBid)},
    };
    // Only imports get the "imported" key, so other records keep exactly the sixteen keys above.
    if (imported) {
        record.insert(kImported, QJsonObject{
                                     {kImportedFormat, imported->format},
                                     {kImportedEncoding, imported->encoding},
                                     {kImportedEncodingPosition, imported->encodingPosition},
                                     {kImportedCues, imported->cueCount},
                                     {kImportedAdded, imported->added.toString(Qt::ISODate)},
                                 });
    }
    return record;
}

QString SubtitleDescription::getDetail() const
{
    // For an import, the detail is how the file was read. The service fields are ignored, the cue
    // count uses the locale's digit grouping, and the day is taken in local time, with the year
    // added only when it is not the current one.
    if (imported) {
        const QLocale locale;
        const QDate added = imported->added.toLocalTime().date();
        // Kept on one line: "17 Dec" never breaks in two.
        const QString day = locale.toString(added, added.year() == QDate::currentDate().year() ? u"d MMM"_s
                                                                                              : u"d MMM yyyy"_s)
                                .replace(u' ', QChar::Nbsp);
        return tr("%1 · %2 · %3 cues · %4")
            .arg(imported->format, imported->encoding, locale.toString(imported->cueCount), day);
    }
    // A record from the service with no year gets no detail at all, even if it has downloads or a
    // rating.
    if (isEmpty(movieYear))
        return u""_s;
    const auto orEmpty = [](const Text &text) { return text.value_or(u""_s); };
    // A rating the record does not carry is left out rather than shown blank.
    const QString rating = isEmpty(subRating) || *subRating == u"0.0" ? u""_s : tr(" Rating %1").arg(*subRating);
    // A count that is no whole number (the service sent something else) is left out, not shown as it came.
    const QString downloads = orEmpty(downloadsCount).trimmed();
    // Trimming comes first, so " 1234 " counts, while "1,234", "n/a" or an empty count does not
    // and is left out of the line.
    const bool counted = !downloads.isEmpty() && std::all_of(downloads.begin(), downloads.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    // Season and episode must both be numbered. A season alone falls through to the duration or
    // year-only forms.
    if (isNumbered(season) && isNumbered(episode)) {
        if (!counted)
            return tr("Year: %1  \rSeason: %2 Episode %3%4").arg(*movieYear, *season, *episode, rating);
        return tr("Year: %1  Downloads: %2 \rSeason: %3 Episode %4%5")
            .arg(*movieYear, downloads, *season, *episode, rating);
    }
    // With neither an episode nor a duration, the downloads go after the year instead of beside
    // it.
    if (isEmpty(duration)) {
        if (!counted)
            return tr("Year: %1%2").arg(*movieYear, rating);
        return tr("Year: %1  \rDownloads: %2%3").arg(*movieYear, downloads, rating);
    }
    if (!counted)
        return tr("Year: %1  \rLast Subtitle: %2%3").arg(*movieYear, *duration, rating);
    return tr("Year: %1  Downloads: %2 \rLast Subtitle: %3%4")
        .arg(*movieYear, downloads, *duration, rating);
}
