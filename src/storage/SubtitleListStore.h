#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include "model/SubtitleDescription.h"
#include "platform/JsonFile.h"

/**
 * The list of subtitles in the library: "subtitleList.json" in the documents directory, one description
 * record per subtitle in the order they were added. No cache: every operation reads the file afresh.
 *
 * A list file that cannot be read (cut short, not JSON, not a list of records) is moved aside to
 * "subtitleList.json.damaged-<UTC time>" before anything is written in its place; the cue files it
 * named stay, to be found again by the cue store's storedSubtitleIDs().
 *
 * Not synchronised: the app changes the library's files through SubtitleLibrary, which runs every
 * change on its one worker thread.
 */
class SubtitleListStore
{
public:
    /** The list in the app's documents directory, or in `documentDirectory` when one is given. */
    explicit SubtitleListStore(const QString &documentDirectory = {})
        : documentDirectory(documentDirectory)
    {
    }

    /** The documents directory (kept once worked out). */
    QString getDocumentDirectory();

    /** The list file's path. */
    QString getSubtitlePath();

    /**
     * The stored list; empty when there is no file or it cannot be parsed (a damaged file is then
     * moved aside, see the class comment).
     */
    QList<SubtitleDescription> readSubtitleList();

    /** Replaces the file with the list, atomically; a failure is logged, reported and leaves the old file. */
    JsonFile::WriteOutcome writeSubtitleList(const QList<SubtitleDescription> &list);

    /** Adds the descriptions at the end (duplicates allowed), in one write. */
    JsonFile::WriteOutcome appendToSubtitleList(const QList<SubtitleDescription> &descriptions);
    JsonFile::WriteOutcome appendToSubtitleList(const SubtitleDescription &description)
    {
        return appendToSubtitleList(QList<SubtitleDescription>{description});
    }

    /** Removes the first entry with the same IDSubtitleFile; writes the list back in every case. */
    JsonFile::WriteOutcome removeFromSubtitleList(const SubtitleDescription &description);

    /** The copies of damaged list files kept beside the list, oldest first. */
    QStringList damagedCopies();

    static QJsonArray getFoundationFromSubtitleList(const QList<SubtitleDescription> &list);
    static QList<SubtitleDescription> getSubtitleListFromFoundation(const QJsonArray &foundation);

private:
    /**
     * The list to change and write back; nothing when the file is damaged and could not be moved
     * aside, so that writing would lose it.
     */
    std::optional<QList<SubtitleDescription>> readForChange();

    QString documentDirectory;
};
