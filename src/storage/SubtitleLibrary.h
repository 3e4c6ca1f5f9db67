#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "model/Cue.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleDescription.h"
#include "model/SubtitleFormats.h"
#include "platform/BoundedReply.h"
#include "platform/JsonFile.h"
#include "platform/Platform.h"
#include "storage/CueStore.h"
#include "storage/PlaybackStateStore.h"
#include "storage/SubtitleListStore.h"

/**
 * The subtitles kept on this device, and the one way to change them: add a download of the
 * subtitle service, import a file or web link, delete, recover, re-read and open. The app makes one,
 * in its composition root, and hands it to the search screen, the library screen and the players.
 *
 * Its files lie in the documents directory: "subtitleList.json" (the list, in the order the
 * subtitles were added), one cue file per identifier ("sub<identifier>.json") and
 * "playbackState.json" (what each player remembers). Every change of the list and the cue files
 * runs on the library's own worker thread, one after another in the order they were asked for, so
 * that no screen waits for the disk; every read first waits for the changes asked for before it.
 * The playback state is written on the library's thread only, as the players write it, so the two
 * never meet. Each finished change is told by `changed`, each failure by `failed`.
 *
 * Imports run one at a time, in the order they arrived: the file is fetched (a local file or a web
 * link, at most NetworkLimits::maximumDownloadSize bytes within NetworkLimits::transferTimeLimit),
 * decoded in the encoding found or chosen, read in the subtitle format its content shows, and stored
 * under its own identifier with the bytes it came as ("sub<identifier>.orig"), so that it can be read
 * again in another encoding; a batch of imports is listed in one write when the last is in, or after
 * every `importsPerListWrite`.
 */
class SubtitleLibrary : public QObject
{
    Q_OBJECT

public:
    /** What a finished change did to the list. */
    struct Change
    {
        /** Updated: read again in another encoding. */
        enum Kind { Added, Removed, Recovered, Updated };
        Kind kind = Added;
        /** The entries added, removed, recovered or updated (as they are now). */
        QList<SubtitleDescription> subtitles;
    };
    /** Called on the library's thread once a change is written, or has failed. */
    using Done = std::function<void(const JsonFile::WriteOutcome &)>;

    /**
     * The library in `documentDirectory` (the app's documents directory when empty), importing over
     * `platform`'s network on its time source, in the import encoding of its settings, and telling
     * its analytics how imports went.
     */
    explicit SubtitleLibrary(const Platform &platform, const QString &documentDirectory = {},
                             QObject *parent = nullptr);
    /** Waits for the changes under way: quitting never leaves a file half changed. */
    ~SubtitleLibrary() override;

    QString documentDirectory() const { return m_directory; }
    /** Where players remember their shift, correction and resume position. */
    PlaybackStateStore playbackStates() const { return PlaybackStateStore(m_directory); }
    /** The path of an identifier's cue file. */
    QString cueFilePath(const QString &subtitleID) const;

    // --- Reading, after every change asked for so far ----------------------------------------

    /** The stored subtitles, in the order they were added. */
    QList<SubtitleDescription> subtitles();
    /** Opens a subtitle: its stored cues; none when its cue file is missing, damaged or empty. */
    QList<Cue> cues(const QString &subtitleID);
    /** The copies of damaged list files kept beside the list, oldest first. */
    QStringList damagedCopies();
    /**
     * The subtitles whose cue files remain but that no entry of the list names, oldest file first,
     * each named after its identifier.
     */
    QList<SubtitleDescription> recoverableSubtitles();
    /** Waits until the files hold every change asked for. */
    void waitForFiles();

    // --- Changing ----------------------------------------------------------------------------

    /**
     * Stores a download of the subtitle service: its cues under its own identifier, then its entry
     * at the end of the list (a cue file that no entry names is removed again), and the frame rate
     * it was timed for in its playback state. A subtitle the list already names (downloaded before)
     * keeps its entry, brought up to date in place, and `changed` tells Updated.
     */
    void addDownload(const QList<Cue> &cues, const SubtitleDescription &description, Done done = {});
    /**
     * Imports the subtitle file at `address` (a file or web link) after the imports before it. The
     * entry is `description` under an identifier no other subtitle has (see distinctIdentifier).
     */
    void importSubtitles(const QString &address, const SubtitleDescription &description);
    /** An import is under way or waiting. */
    bool importing() const { return m_importing; }
    /**
     * Deletes the subtitle that stood at `row` of the list as the screen showed it: that entry (or
     * the first equal to it, should the list have changed), and its cue file and playback state once
     * no other entry names its identifier.
     */
    void remove(int row, const SubtitleDescription &description);
    /** Lists the recoverable subtitles again, in one write. */
    void recover(Done done = {});

    /** The ways an imported subtitle can be read again. */
    struct Readings
    {
        /** The bytes it was imported from; empty when they were not kept (stored before they were). */
        QByteArray original;
        /** The best readings, and those in the encoding it was read in and in the chosen import encoding. */
        QList<SubtitleDecoding::Candidate> candidates;
        bool kept() const { return !original.isNull(); }
    };
    /** Whether the bytes a subtitle was imported from were kept, after the changes asked for so far. */
    bool hasOriginal(const SubtitleDescription &description);
    /** The best `count` readings of a subtitle's original bytes, after the changes asked for so far. */
    Readings readings(const SubtitleDescription &description, int count = 4);
    /**
     * Reads a subtitle again from its original bytes, in the catalogue's encoding at `position`: its cues
     * and its entry's details are replaced, and `changed` tells Updated.
     */
    void readAs(const SubtitleDescription &description, int position);

    /**
     * The identifier under which an import named `name` is stored: `name`, or "name (2).srt",
     * "name (3).srt", … while `taken` says a name is taken.
     */
    static QString distinctIdentifier(const QString &name, const std::function<bool(const QString &)> &taken);
    /** What an alert says when `name` (at `address`, a file or web link) could not be fetched, by its cause. */
    static QString fetchFailureMessage(const QString &name, const QString &address,
                                       const BoundedReply::Outcome &outcome);
    /**
     * What an alert says when `name` was fetched but gave no subtitle: no format that is read, a
     * single cue, or none.
     */
    static QString readFailureMessage(const QString &name, SubtitleFormats::Format format, qsizetype cueCount);
    /** What an alert says when `name` could not be stored, as `outcome` tells. */
    static QString storageFailureMessage(const QString &name, const JsonFile::WriteOutcome &outcome);

    /** Imports stored between two writes of the list, at most. */
    static constexpr int importsPerListWrite = 50;

signals:
    void changed(const SubtitleLibrary::Change &change);
    void importingChanged();
    /** A change or an import failed: what to tell the person, and the alert's title. */
    void failed(const QString &message, const QString &title);

private:
    struct Import
    {
        QString address;
        SubtitleDescription description;
    };

    /** Runs `work` on the worker after the changes before it; `then` on this object's thread. */
    template<typename Result>
    void change(std::function<Result()> work, std::function<void(const Result &)> then);

    void startNextImport();
    void fetched(const Import &import, const BoundedReply::Outcome &outcome);
    /** What helps find an import's encoding: the search languages and its file name. */
    SubtitleDecoding::Hints decodingHints(const QString &fileName) const;
    /** Keeps the frame rate a subtitle was timed in, for the player's corrections. */
    void rememberFrameRate(const QString &subtitleID, std::optional<double> rate);
    void importFinished();
    /** Lists the imports stored since the last write, in one write. */
    void storePendingImports();
    void setImporting(bool importing);

    Platform m_platform;
    QString m_directory;
    SubtitleListStore m_list;
    CueStore m_cueStore;
    QList<Import> m_imports;
    bool m_importRunning = false;
    bool m_importing = false;
    /** List writes of imports under way on the worker. */
    int m_listWritesRunning = 0;
    /** Imports whose cues are stored and whose entries wait for the next write of the list. */
    QList<SubtitleDescription> m_pendingEntries;
    /** The changes of the files, one at a time in order; last, so that it finishes before the rest goes. */
    QThreadPool m_worker;
};
