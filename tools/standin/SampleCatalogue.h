#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

/** The stand-in service's sample films and their subtitle files, read from a data folder. */
class SampleCatalogue
{
public:
    struct Subtitle
    {
        QString id, file, language, encoding, format, downloads, rating, hearingImpaired, fps;
        QString movieName, movieYear, imdb, kind, season, episode, seriesImdb, plot, title;
        bool hasPoster = true;
    };

    /** Reads `catalogue.json` and the subtitle files' names; false with a reason on failure. */
    bool load(const QString &folder, QString *error);

    /** Subtitles whose film or series title contains the query, filtered by season, episode and languages. */
    QList<Subtitle> search(const QString &query, const QString &season, const QString &episode,
                           const QStringList &languages) const;
    std::optional<Subtitle> subtitle(const QString &id) const;
    /** The film or episode with this IMDb number (digits, leading zeros ignored). */
    std::optional<Subtitle> film(const QString &imdb) const;
    /** The bytes of a subtitle's file as stored. */
    QByteArray fileBytes(const Subtitle &subtitle) const;

    /** The search answer's struct for one subtitle, with download links on `baseAddress`. */
    static QVariantMap resultStruct(const Subtitle &subtitle, const QString &baseAddress, const QByteArray &bytes);

private:
    QString m_folder;
    QList<Subtitle> m_subtitles;
};
