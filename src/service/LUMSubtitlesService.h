#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "model/LUMSubtitlePart.h"

/**
 * The subtitle service client. It also owns turning a subtitle file's bytes into cues: decoding
 * (by the user's import encoding, or by the subtitle's language for downloads) and the two-pass
 * SubRip parse.
 */
class LUMSubtitlesService : public QObject
{
    Q_OBJECT

public:
    explicit LUMSubtitlesService(QObject *parent = nullptr);

    /** The cues of the last parse pass; each pass replaces the list. */
    QList<LUMSubtitlePart> subtitles;
    /** Three-letter language code of the subtitle being downloaded; selects the decoding rule. */
    QString inLanguage;

    /** UTF-8, else ISO-8859-1: always a text. */
    QString standardDecoding(const QByteArray &bytes) const;
    /** An imported file: the encoding chosen under "EncodingKey", else the standard decoding. */
    QString convertUploadResult(const QByteArray &bytes) const;
    /** A download of the service, by `inLanguage` and the service's encoding name; nothing when no candidate fits. */
    std::optional<QString> convertDownloadResult2(const QByteArray &bytes, const QString &encodingName) const;

    /** Parse pass 1: blocks separated by "\r\n\r\n", lines by "\r\n". */
    void generateSubtitlesFromDecodedString(const QString &text);
    /** Parse pass 2: blocks separated by "\n\n", lines by "\n". */
    void generateSubtitlesFromDecodedStringUsingAltLineBreak(const QString &text);
    /**
     * Pass 1, and pass 2 when pass 1 made fewer than two cues. Returns whether `subtitles` finally
     * holds at least two cues.
     */
    bool generateSubtitlesInTwoPasses(const QString &text);
};
