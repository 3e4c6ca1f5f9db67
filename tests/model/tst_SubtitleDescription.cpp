/*
 * Checks SubtitleDescription, a record whose fields are optional texts that can be absent
 * (std::nullopt) or empty. setLanguage derives languageImage and languageTitle from a language
 * code. getDictionaryFromSubtitleDescription writes a 16-key JSON object, and initWithDictionary
 * reads one back; together they must round-trip a filled description field for field. getDetail
 * builds a one-line summary from year, downloads, season and episode or duration, and rating.
 */
#include <QJsonObject>
#include <QtTest>

#include "model/SubtitleDescription.h"

using namespace Qt::StringLiterals;
using Text = SubtitleDescription::Text;

namespace {
// The 16 keys a written record must hold; the IMDBid field is stored under "IMDB". Tests sort this
// list before comparing, so its order does not matter.
const QStringList kKeys{u"movieName"_s, u"language"_s, u"languageTitle"_s, u"languageImage"_s,
                        u"IDSubtitleFile"_s, u"downloadURL"_s, u"thumbURL"_s, u"movieYear"_s,
                        u"downloadsCount"_s, u"subRating"_s, u"subHearingImpaired"_s, u"subEncoding"_s,
                        u"duration"_s, u"season"_s, u"episode"_s, u"IMDB"_s};

/** Every field, for comparing two descriptions field by field with readable failures. */
QList<Text> fields(const SubtitleDescription &d)
{
    // The order differs from kKeys but is the same on every call, which is all comparing two
    // descriptions needs; comparing lists gives QtTest a per-element failure message.
    return {d.movieName, d.language, d.languageTitle, d.languageImage, d.IDSubtitleFile, d.movieYear,
            d.downloadsCount, d.thumbURL, d.subRating, d.subHearingImpaired, d.subEncoding, d.duration,
            d.season, d.episode, d.IMDBid, d.downloadURL};
}

// Every field holds a non-empty value, and the language goes through setLanguage, so the derived
// image and title are "Germany.png" and "Deutsch", as recordRoundTrip checks.
SubtitleDescription filledDescription()
{
    SubtitleDescription d;
    d.movieName = u"Dr. Strangelove"_s;
    d.setLanguage(u"ger"_s);
    d.IDSubtitleFile = u"1954"_s;
    d.movieYear = u"1964"_s;
    d.downloadsCount = u"5321"_s;
    d.thumbURL = u"http://example.invalid/poster.jpg"_s;
    d.subRating = u"8.5"_s;
    d.subHearingImpaired = u"1"_s;
    d.subEncoding = u"CP1252"_s;
    d.duration = u"01:32:10"_s;
    d.season = u"0"_s;
    d.episode = u"0"_s;
    d.IMDBid = u"tt0057012"_s;
    d.downloadURL = u"http://example.invalid/sub/1954.gz"_s;
    return d;
}
} // namespace

class tst_SubtitleDescription : public QObject
{
    Q_OBJECT

private slots:
    void newDescriptionIsAllEmpty();
    void setLanguage_data();
    void setLanguage();
    void recordRoundTrip();
    void absentFieldsAreWrittenAsEmptyOrZero();
    void missingKeysReadAsAbsentOrEmpty();
    void storedTitleAndFlagReplaceDerivedOnes();
    void nonTextValuesReadAsMissing();
    void detail_data();
    void detail();
};

// A default description holds empty strings, not absent values. Its record contains exactly the
// kKeys keys; both lists are sorted before comparing, since the written keys need not follow
// kKeys' order.
void tst_SubtitleDescription::newDescriptionIsAllEmpty()
{
    const SubtitleDescription description;
    for (const Text &field : fields(description))
        QCOMPARE(field, u""_s);

    const QJsonObject record = description.getDictionaryFromSubtitleDescription();
    QStringList keys = record.keys();
    QStringList expected = kKeys;
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    for (const QString &key : kKeys)
        QCOMPARE(record.value(key), QJsonValue(u""_s));
}

// Known language codes give both an image and a title; the import codes "upl" and "srt" give only
// an image. Unknown, uppercase and absent codes give neither.
void tst_SubtitleDescription::setLanguage_data()
{
    QTest::addColumn<Text>("code");
    QTest::addColumn<Text>("image");
    QTest::addColumn<Text>("title");
    QTest::newRow("French") << Text(u"fre"_s) << Text(u"France.png"_s) << Text(u"français"_s);
    QTest::newRow("traditional Chinese") << Text(u"zht"_s) << Text(u"China.png"_s) << Text(u"漢語"_s);
    QTest::newRow("cloud chooser import") << Text(u"upl"_s) << Text(u"dropbox-flag.png"_s) << Text();
    QTest::newRow("file import") << Text(u"srt"_s) << Text(u"folder-flag.png"_s) << Text();
    QTest::newRow("Czech has neither") << Text(u"cze"_s) << Text() << Text();
    QTest::newRow("case matters") << Text(u"FRE"_s) << Text() << Text();
    QTest::newRow("absent") << Text() << Text() << Text();
}

void tst_SubtitleDescription::setLanguage()
{
    QFETCH(Text, code);
    QFETCH(Text, image);
    QFETCH(Text, title);
    SubtitleDescription description;
    // Setting "eng" first means a code that maps to nothing must clear the earlier image and
    // title, not keep them.
    description.setLanguage(u"eng"_s); // earlier values must not linger
    description.setLanguage(code);
    QCOMPARE(description.language, code);
    QCOMPARE(description.languageImage, image);
    QCOMPARE(description.languageTitle, title);
}

// Beyond the round trip, the record must use "IMDB" and never "IMDBid", and must carry the derived
// language image and title.
void tst_SubtitleDescription::recordRoundTrip()
{
    const SubtitleDescription original = filledDescription();
    const QJsonObject record = original.getDictionaryFromSubtitleDescription();
    QCOMPARE(record.size(), 16);
    QCOMPARE(record.value(u"IMDB"_s).toString(), u"tt0057012"_s);
    QVERIFY(!record.contains(u"IMDBid"_s));
    QCOMPARE(record.value(u"languageImage"_s).toString(), u"Germany.png"_s);
    QCOMPARE(record.value(u"languageTitle"_s).toString(), u"Deutsch"_s);

    const SubtitleDescription read = SubtitleDescription::initWithDictionary(record);
    QCOMPARE(fields(read), fields(original));
}

// Absent fields are written as empty strings, except season and episode, which are written as "0".
void tst_SubtitleDescription::absentFieldsAreWrittenAsEmptyOrZero()
{
    SubtitleDescription absent;
    for (Text *field : {&absent.movieName, &absent.language, &absent.languageTitle, &absent.languageImage,
                        &absent.IDSubtitleFile, &absent.movieYear, &absent.downloadsCount, &absent.thumbURL,
                        &absent.subRating, &absent.subHearingImpaired, &absent.subEncoding, &absent.duration,
                        &absent.season, &absent.episode, &absent.IMDBid, &absent.downloadURL})
        field->reset();
    const QJsonObject record = absent.getDictionaryFromSubtitleDescription();
    QCOMPARE(record.size(), 16);
    for (const QString &key : kKeys) {
        const QString expected = key == u"season" || key == u"episode" ? u"0"_s : u""_s;
        QCOMPARE(record.value(key), QJsonValue(expected));
    }

    // Absent season and episode come back as "0", which still means no season.
    SubtitleDescription episode = filledDescription();
    episode.season.reset();
    episode.episode.reset();
    // Read back, the "0" season and episode make getDetail take the duration line, not a season
    // line.
    const SubtitleDescription read =
        SubtitleDescription::initWithDictionary(episode.getDictionaryFromSubtitleDescription());
    QCOMPARE(read.season, u"0"_s);
    QCOMPARE(read.episode, u"0"_s);
    QCOMPARE(read.getDetail(), u"Year: 1964  Downloads: 5321 \rLast Subtitle: 01:32:10 Rating 8.5"_s);
}

// Missing keys split two ways: most fields read as absent, but duration, season, episode and
// IMDBid read as empty strings. Although "fre" has a known title, a missing languageTitle key
// stays absent rather than being derived.
void tst_SubtitleDescription::missingKeysReadAsAbsentOrEmpty()
{
    const SubtitleDescription read = SubtitleDescription::initWithDictionary(
        {{u"language"_s, u"fre"_s}, {u"languageImage"_s, u"France.png"_s}, {u"unknownKey"_s, u"x"_s}});
    QCOMPARE(read.movieName, std::nullopt);
    QCOMPARE(read.language, u"fre"_s);
    QCOMPARE(read.languageImage, u"France.png"_s);
    QCOMPARE(read.languageTitle, std::nullopt); // the key is missing, so the derived title goes too
    for (const Text &field : {read.IDSubtitleFile, read.downloadURL, read.thumbURL, read.movieYear,
                              read.downloadsCount, read.subRating, read.subHearingImpaired, read.subEncoding})
        QCOMPARE(field, std::nullopt);
    for (const Text &field : {read.duration, read.season, read.episode, read.IMDBid})
        QCOMPARE(field, u""_s);

    const SubtitleDescription noLanguage = SubtitleDescription::initWithDictionary({});
    QCOMPARE(noLanguage.language, std::nullopt);
    QCOMPARE(noLanguage.languageImage, std::nullopt);
    QCOMPARE(noLanguage.languageTitle, std::nullopt);
}

// "ger" would derive "Deutsch" and "Germany.png"; stored values, even an empty title, take
// precedence over the derived ones.
void tst_SubtitleDescription::storedTitleAndFlagReplaceDerivedOnes()
{
    const SubtitleDescription read = SubtitleDescription::initWithDictionary(
        {{u"language"_s, u"ger"_s}, {u"languageTitle"_s, u""_s}, {u"languageImage"_s, u"Custom.png"_s}});
    QCOMPARE(read.languageTitle, u""_s);
    QCOMPARE(read.languageImage, u"Custom.png"_s);
}

// Numbers, null and arrays are treated like missing keys, so movieName and movieYear are absent
// while IMDB reads as empty.
void tst_SubtitleDescription::nonTextValuesReadAsMissing()
{
    const SubtitleDescription read = SubtitleDescription::initWithDictionary(
        {{u"movieName"_s, 12}, {u"movieYear"_s, QJsonValue::Null}, {u"IMDB"_s, QJsonArray{}}});
    QCOMPARE(read.movieName, std::nullopt);
    QCOMPARE(read.movieYear, std::nullopt);
    QCOMPARE(read.IMDBid, u""_s);
}

// A season and a non-"0" episode replace the duration in the second part; episode "0" falls back
// to the duration. Rating "0.0" is hidden but "0" is shown, because the comparison is on text.
// "\r" comes after the downloads field when a season or duration part follows, and before it
// otherwise. An empty or absent year gives an empty detail.
void tst_SubtitleDescription::detail_data()
{
    QTest::addColumn<Text>("year");
    QTest::addColumn<Text>("downloads");
    QTest::addColumn<Text>("season");
    QTest::addColumn<Text>("episode");
    QTest::addColumn<Text>("duration");
    QTest::addColumn<Text>("rating");
    QTest::addColumn<QString>("detail");
    // Absent, which the rows keep distinct from an empty Text(u""_s).
    const Text none;
    QTest::newRow("film with last subtitle and rating")
        << Text(u"1999"_s) << Text(u"5321"_s) << none << none << Text(u"01:52:10"_s) << Text(u"8.5"_s)
        << "Year: 1999  Downloads: 5321 \rLast Subtitle: 01:52:10 Rating 8.5";
    QTest::newRow("episode, zero rating")
        << Text(u"2011"_s) << Text(u"100"_s) << Text(u"1"_s) << Text(u"3"_s) << Text(u"00:42:00"_s) << Text(u"0.0"_s)
        << "Year: 2011  Downloads: 100 \rSeason: 1 Episode 3";
    QTest::newRow("episode with rating")
        << Text(u"2011"_s) << Text(u"100"_s) << Text(u"1"_s) << Text(u"3"_s) << none << Text(u"7.0"_s)
        << "Year: 2011  Downloads: 100 \rSeason: 1 Episode 3 Rating 7.0";
    QTest::newRow("episode 0 falls back to duration")
        << Text(u"2011"_s) << Text(u"100"_s) << Text(u"2"_s) << Text(u"0"_s) << Text(u"00:42:00"_s) << Text(u"0.0"_s)
        << "Year: 2011  Downloads: 100 \rLast Subtitle: 00:42:00";
    QTest::newRow("season absent, no duration")
        << Text(u"2011"_s) << Text(u"100"_s) << none << Text(u"3"_s) << Text(u""_s) << Text(u"0.0"_s)
        << "Year: 2011  \rDownloads: 100";
    QTest::newRow("no duration, rating")
        << Text(u"2011"_s) << Text(u"100"_s) << Text(u"0"_s) << Text(u"0"_s) << none << Text(u"6.5"_s)
        << "Year: 2011  \rDownloads: 100 Rating 6.5";
    QTest::newRow("rating 0 is not 0.0")
        << Text(u"2011"_s) << Text(u"100"_s) << none << none << none << Text(u"0"_s)
        << "Year: 2011  \rDownloads: 100 Rating 0";
    QTest::newRow("no rating at all")
        << Text(u"2011"_s) << Text(u"100"_s) << none << none << none << none << "Year: 2011  \rDownloads: 100";
    // Values containing %1, %2 or %3 must appear literally, with no placeholder substitution
    // between fields.
    QTest::newRow("placeholders in values stay as they are")
        << Text(u"%2"_s) << Text(u"7"_s) << none << none << Text(u"%3"_s) << Text(u"%1"_s)
        << "Year: %2  Downloads: 7 \rLast Subtitle: %3 Rating %1";
    // A download count that is no whole number is left out, never shown as the service sent it.
    QTest::newRow("film, count not a number")
        << Text(u"1999"_s) << Text(u"abc"_s) << none << none << Text(u"01:52:10"_s) << Text(u"8.5"_s)
        << "Year: 1999  \rLast Subtitle: 01:52:10 Rating 8.5";
    QTest::newRow("episode, count with a sign")
        << Text(u"2011"_s) << Text(u"-5"_s) << Text(u"1"_s) << Text(u"3"_s) << none << none
        << "Year: 2011  \rSeason: 1 Episode 3";
    QTest::newRow("no duration, count absent")
        << Text(u"2011"_s) << none << none << none << none << Text(u"6.5"_s) << "Year: 2011 Rating 6.5";
    QTest::newRow("no duration, count empty, placeholder year")
        << Text(u"%1"_s) << Text(u""_s) << none << none << none << none << "Year: %1";
    QTest::newRow("empty year")
        << Text(u""_s) << Text(u"100"_s) << Text(u"1"_s) << Text(u"3"_s) << Text(u"00:42:00"_s) << Text(u"8.0"_s)
        << "";
    QTest::newRow("absent year") << none << Text(u"100"_s) << none << none << none << Text(u"8.0"_s) << "";
}

// Starts from a default description, so every field not set here is an empty string.
void tst_SubtitleDescription::detail()
{
    QFETCH(Text, year);
    QFETCH(Text, downloads);
    QFETCH(Text, season);
    QFETCH(Text, episode);
    QFETCH(Text, duration);
    QFETCH(Text, rating);
    QFETCH(QString, detail);
    SubtitleDescription description;
    description.movieYear = year;
    description.downloadsCount = downloads;
    description.season = season;
    description.episode = episode;
    description.duration = duration;
    description.subRating = rating;
    QCOMPARE(description.getDetail(), detail);
}

QTEST_GUILESS_MAIN(tst_SubtitleDescription)
#include "tst_SubtitleDescription.moc"
