#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

#include "model/Cue.h"
#include "platform/JsonFile.h"

/**
 * The cues of every subtitle in the library: one pretty-printed JSON file per subtitle in the documents
 * directory, "sub" + identifier + ".json". No cache: every read goes to the file.
 *
 * Beside the cue file of an imported subtitle lie the bytes it was read from, "sub" + identifier +
 * ".orig", so that it can be read again in another encoding; they go with the cue file.
 */
class CueStore
{
public:
    /** Cue files in the app's documents directory, or in `documentDirectory` when one is given. */
    explicit CueStore(const QString &documentDirectory = {})
        : documentDirectory(documentDirectory.isEmpty() ? QString() : documentDirectory + QStringLiteral("/sub"))
    {
    }

    /** The base of every cue file: the documents directory with "sub" appended (kept once worked out). */
    QString getDocumentDirectory();

    /**
     * The cue file of a subtitle identifier. Characters that could lead outside the documents directory
     * ("/", "\", NUL, a leading ".") and "%" are written as "%" and two hex digits, so every identifier has
     * its own file in that directory; ordinary identifiers ("1954", "Film.srt") are used as they are. An
     * identifier whose file would be another file of the library ("titleList" would give the list,
     * "subtitleList.json") has its first character written so too.
     */
    QString getSubtitlePath(const QString &subtitleID);

    static QJsonArray getFoundationFromSubtitles(const QList<Cue> &subtitles);
    static QList<Cue> getSubtitlesFromFoundation(const QJsonArray &foundation);

    /** Writes the cue file atomically, replacing an earlier one; a failure is logged and reported. */
    JsonFile::WriteOutcome writeSubtitles(const QList<Cue> &subtitles, const QString &subtitleID);

    /** The stored cues; empty when there is no file or it cannot be parsed. */
    QList<Cue> readSubtitles(const QString &subtitleID);

    /** Removes the cue file and the original bytes beside it; a failure is only logged. */
    void deleteSubtitles(const QString &subtitleID);

    /** The file of the bytes a subtitle was read from: its cue file's name with ".orig" for ".json". */
    QString originalPath(const QString &subtitleID);
    /** Keeps the bytes a subtitle was read from, atomically. */
    JsonFile::WriteOutcome writeOriginal(const QByteArray &bytes, const QString &subtitleID);
    /** The bytes a subtitle was read from; nothing when none were kept (subtitles stored before they were). */
    std::optional<QByteArray> readOriginal(const QString &subtitleID);

    /** The file name part for an identifier (see getSubtitlePath). */
    static QString safeFileNamePart(const QString &subtitleID);

    /** The identifier whose cue file is named `fileName`; nothing for any other file. */
    static std::optional<QString> subtitleIDOfFileName(const QString &fileName);

    /** The identifiers of every cue file in the documents directory, the oldest file first. */
    QStringList storedSubtitleIDs();

private:
    QString documentDirectory;
};
