#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "model/FrameRateCorrection.h"

/** What the player remembers of one subtitle. */
struct PlaybackState
{
    /** Shift, seconds: positive shows the subtitle later. */
    double shift = 0;
    FrameRateCorrection::Kind correction = FrameRateCorrection::None;
    /** Film time at which the player closed before the end. */
    std::optional<double> resumeAt = std::nullopt;
    /** The frame rate the subtitle was timed for, as the search result gave it. */
    std::optional<double> frameRate = std::nullopt;

    bool isEmpty() const { return shift == 0 && correction == FrameRateCorrection::None && !resumeAt && !frameRate; }
    QJsonObject toJson() const;
    static PlaybackState fromJson(const QJsonObject &object);
    bool operator==(const PlaybackState &) const = default;
};

/**
 * The player's per-subtitle state: "playbackState.json" in the documents directory, one JSON object
 * keyed by subtitle identifier (encoded as the cue files' names are), written whole and atomically.
 * A file opened outside the library is keyed by its absolute path. No cache: every operation reads
 * the file afresh. A damaged file reads as empty (with a log line); a change moves it aside to
 * "playbackState.json.damaged-<UTC time>" and starts a new file. Values out of any film's range are ignored.
 *
 * Not synchronised: in the app, the players and SubtitleLibrary write it on the main thread only.
 */
class PlaybackStateStore
{
public:
    static constexpr auto fileName = "playbackState.json";

    /** The file in the app's documents directory, or in `documentDirectory` when one is given. */
    explicit PlaybackStateStore(const QString &documentDirectory = {});

    QString filePath() const;
    /** The key of an identifier in the file. */
    static QString keyFor(const QString &identifier);

    PlaybackState read(const QString &identifier) const;
    /** Replaces the identifier's state; an empty state removes its entry. False when not written. */
    bool write(const QString &identifier, const PlaybackState &state) const;
    /** Removes the identifier's entry, if there is one. */
    void remove(const QString &identifier) const;

    /**
     * For a player that does not run in the app's single instance (`cinecue --play` with no app
     * running): write only while the library's lock can be taken, so that a running app remains the
     * file's only writer.
     */
    void setWriteUnderLibraryLock(bool underLock) { m_underLock = underLock; }

private:
    /** The whole file; `toReplace`: a damaged file is moved aside, as it is about to be replaced. */
    QJsonObject readAll(bool toReplace) const;
    bool writeAll(const QJsonObject &all) const;

    QString m_directory;
    bool m_underLock = false;
};
