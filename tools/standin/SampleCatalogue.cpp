/*
 * Loads a JSON catalogue of films, each with its own subtitles and optionally episodes with
 * theirs, into one flat list in which every entry repeats its film's details. Lookups over that
 * list work by title, by id and by imdb number. load must run first, since it records the data
 * folder from which fileBytes later reads subtitle files. resultStruct turns one entry and its
 * file bytes into the field map of an XML-RPC search result.
 */
#include "SampleCatalogue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
SampleCatalogue::Subtitle fromJson(const QJsonObject &o)
{
    SampleCatalogue::Subtitle s;
    // Each field is read with toString, so catalogue values must be JSON strings; a number there
    // reads as an empty string.
    s.id = o.value("id").toString();
    s.file = o.value("file").toString();
    s.language = o.value("language").toString();
    s.encoding = o.value("encoding").toString();
    s.format = o.value("format").toString();
    s.downloads = o.value("downloads").toString();
    s.rating = o.value("rating").toString();
    s.hearingImpaired = o.value("hearingImpaired").toString();
    s.fps = o.value("fps").toString();
    return s;
}

int imdbNumber(const QString &text)
{
    QString digits = text;
    // Every "tt" is removed and the rest is parsed: "tt0012345" gives 12345, and anything
    // unparseable gives 0.
    digits.remove(QStringLiteral("tt"));
    return digits.toInt();
}

// The time code of the last cue's end, as the service states it ("00:01:23").
QString lastTimeStamp(const QByteArray &bytes)
{
    // The bytes are read as Latin-1 so that any encoding yields a matchable string. Every match is
    // visited and the last one kept: a final cue "00:00:01,000 --> 00:01:23,456" gives "00:01:23",
    // and a file without arrows gives an empty string.
    static const QRegularExpression arrow(QStringLiteral("-->\\s*(\\d\\d:\\d\\d:\\d\\d)"));
    QString last;
    auto it = arrow.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext())
        last = it.next().captured(1);
    return last;
}
} // namespace

bool SampleCatalogue::load(const QString &folder, QString *error)
{
    // The folder is kept even when loading fails.
    m_folder = folder;
    QFile file(folder + QStringLiteral("/catalogue.json"));
    // error must point to a string; it is written only on failure.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString() + QStringLiteral(": ") + file.fileName();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = parseError.errorString();
        return false;
    }
    // The list is cleared only after the file has parsed, so a failed load keeps any earlier
    // entries.
    m_subtitles.clear();
    for (const QJsonValue filmValue : document.object().value("films").toArray()) {
        const QJsonObject film = filmValue.toObject();
        auto add = [&](const QJsonObject &subtitle, const QJsonObject &episode) {
            Subtitle s = fromJson(subtitle);
            s.title = film.value("title").toString();
            s.movieYear = film.value("year").toString();
            s.kind = episode.isEmpty() ? film.value("kind").toString() : QStringLiteral("episode");
            s.plot = film.value("plot").toString();
            // A film without a "poster" key counts as having a poster.
            s.hasPoster = film.value("poster").toBool(true);
            if (episode.isEmpty()) {
                s.movieName = s.title;
                s.imdb = film.value("imdb").toString();
                s.season = s.episode = QStringLiteral("0");
                s.seriesImdb = QStringLiteral("0");
            } else {
                // Series "Show" with episode title "Pilot" gives movieName "\"Show\" Pilot". The
                // episode's imdb identifies the entry, and the film's imdb becomes seriesImdb.
                s.movieName = QStringLiteral("\"%1\" %2").arg(s.title, episode.value("title").toString());
                s.imdb = episode.value("imdb").toString();
                s.season = episode.value("season").toString();
                s.episode = episode.value("episode").toString();
                s.seriesImdb = film.value("imdb").toString();
            }
            m_subtitles.append(s);
        };
        // Film subtitles come before episode subtitles, each in file order, and search results
        // keep that order.
        for (const QJsonValue subtitle : film.value("subtitles").toArray())
            add(subtitle.toObject(), {});
        for (const QJsonValue episodeValue : film.value("episodes").toArray()) {
            const QJsonObject episode = episodeValue.toObject();
            for (const QJsonValue subtitle : episode.value("subtitles").toArray())
                add(subtitle.toObject(), episode);
        }
    }
    return true;
}

QList<SampleCatalogue::Subtitle> SampleCatalogue::search(const QString &query, const QString &season,
                                                         const QString &episode, const QStringList &languages) const
{
    const bool anyLanguage = languages.isEmpty() || languages.contains(QStringLiteral("all"));
    const QString wanted = query.trimmed();
    QList<Subtitle> found;
    for (const Subtitle &s : m_subtitles) {
        // An empty or blank query finds nothing rather than everything. The title test is a
        // case-insensitive substring match on the film or series title.
        if (wanted.isEmpty() || !s.title.contains(wanted, Qt::CaseInsensitive))
            continue;
        if (!anyLanguage && !languages.contains(s.language))
            continue;
        // A season limits results to episodes of that season. An episode number is only considered
        // together with a season.
        if (!season.isEmpty() && (s.kind != u"episode" || s.season != season))
            continue;
        if (!season.isEmpty() && !episode.isEmpty() && s.episode != episode)
            continue;
        found.append(s);
    }
    return found;
}

std::optional<SampleCatalogue::Subtitle> SampleCatalogue::subtitle(const QString &id) const
{
    // This is a linear scan, so with duplicate ids the first entry wins.
    for (const Subtitle &s : m_subtitles) {
        if (s.id == id)
            return s;
    }
    return std::nullopt;
}

std::optional<SampleCatalogue::Subtitle> SampleCatalogue::film(const QString &imdb) const
{
    const int number = imdbNumber(imdb);
    for (const Subtitle &s : m_subtitles) {
        // A query number of 0 never matches, so an unreadable id does not pick up entries whose
        // own imdb is unreadable. Leading zeros and the "tt" prefix are ignored on both sides.
        if (number != 0 && imdbNumber(s.imdb) == number)
            return s;
    }
    return std::nullopt;
}

QByteArray SampleCatalogue::fileBytes(const Subtitle &subtitle) const
{
    QFile file(m_folder + QStringLiteral("/subtitles/") + subtitle.file);
    // A missing or unreadable file gives empty bytes, which then report size 0 and the hash of
    // nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariantMap SampleCatalogue::resultStruct(const Subtitle &s, const QString &baseAddress, const QByteArray &bytes)
{
    // The hash is the MD5 of the bytes as stored, in lowercase hex.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    const QString fileName = s.file;
    // IDSubtitle uses the same 5000000 offset as the REST ids, and IDMovie is the imdb number less
    // 9000000. MovieReleaseName keeps only the text before the first dot, unlike the REST release
    // field. ISO639 is the first two letters of the stored language code.
    return {
        {"MatchedBy", "fulltext"},
        {"IDSubMovieFile", "0"},
        {"IDSubtitleFile", s.id},
        {"SubFileName", fileName},
        {"SubActualCD", "1"},
        {"SubSize", QString::number(bytes.size())},
        {"SubHash", hash},
        {"SubLastTS", lastTimeStamp(bytes)},
        {"IDSubtitle", QString::number(s.id.toInt() + 5000000)},
        {"SubLanguageID", s.language},
        {"SubFormat", s.format},
        {"SubSumCD", "1"},
        {"SubAddDate", "2024-03-01 12:00:00"},
        {"SubBad", "0"},
        {"SubRating", s.rating},
        {"SubDownloadsCnt", s.downloads},
        {"MovieReleaseName", fileName.section(QLatin1Char('.'), 0, 0)},
        {"MovieFPS", s.fps},
        {"IDMovie", QString::number(s.imdb.toInt() - 9000000)},
        {"IDMovieImdb", s.imdb},
        {"MovieName", s.movieName},
        {"MovieNameEng", ""},
        {"MovieYear", s.movieYear},
        {"MovieImdbRating", "7.1"},
        {"SubFeatured", "0"},
        {"ISO639", s.language.left(2)},
        {"SubHearingImpaired", s.hearingImpaired},
        {"SeriesSeason", s.season},
        {"SeriesEpisode", s.episode},
        {"SeriesIMDBParent", s.seriesImdb},
        {"MovieKind", s.kind},
        {"SubEncoding", s.encoding},
        {"InfoFormat", "web"},
        {"QueryNumber", "0"},
        {"SubDownloadLink", QStringLiteral("%1/en/download/filead/%2.gz").arg(baseAddress, s.id)},
        {"ZipDownloadLink", QStringLiteral("%1/en/subtitleserve/sub/%2").arg(baseAddress, s.id)},
        {"SubtitlesLink", QStringLiteral("%1/en/subtitles/%2").arg(baseAddress, s.id)},
    };
}
