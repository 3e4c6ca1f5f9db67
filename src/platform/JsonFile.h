#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <optional>

/** Whole-file JSON storage in the app's documents directory. */
namespace JsonFile {
/** The documents directory (the app's data location), created when missing. */
QString documentsDirectory();

/** How writing a file went. */
struct WriteOutcome
{
    bool written = false;
    /** The disk holds too little free space for the file. */
    bool diskFull = false;
    /** The system's words for a failure ("No space left on device"). */
    QString reason;

    explicit operator bool() const { return written; }
};

/**
 * Replaces the file at `path` with `bytes` atomically: the bytes are written aside and moved into place
 * only when every step (write, flush, commit) succeeded, so a reader sees the old file or the new one,
 * never part of one, and a failed write (a full disk, a read-only file) leaves the old file whole.
 */
WriteOutcome writeAtomically(const QString &path, const QByteArray &bytes);

/** What reading a JSON file found. */
struct ReadOutcome
{
    enum Status {
        Read,
        /** There is no file. */
        Missing,
        /** The file is there but cannot be opened, or holds no JSON. */
        Damaged,
    };
    Status status = Missing;
    QJsonDocument document;
    /** Why a damaged file could not be read. */
    QString reason;
};

/** Reads the JSON document at `path`. */
ReadOutcome readDocument(const QString &path);

/**
 * The JSON array stored at `path`; nothing when the file cannot be opened. A file that is not a
 * JSON array gives nothing too, after logging `errorFormat` with the reason as "%1".
 */
std::optional<QJsonArray> readArray(const QString &path, const QString &errorFormat);

/**
 * Moves a damaged file aside, to "<path>.damaged-<UTC time>" beside it, so that nothing written in its
 * place loses what it held. The copy's path, or an empty text (and a log line) when it could not be moved.
 */
QString keepDamagedCopy(const QString &path);

/**
 * The part of a file name (or a key) that stands for an identifier. Characters that could lead
 * outside a directory ("/", "\", NUL, a leading ".") and "%" are written as "%" and two hex digits, so
 * every identifier has its own name; ordinary identifiers ("1954", "Film.srt") are used as they are.
 * `escapeFirst` writes the first character as "%" and two hex digits too, whatever it is.
 */
QString safeFileNamePart(const QString &identifier, bool escapeFirst = false);

/** The identifier that safeFileNamePart() wrote as `part`; nothing when `part` is no such name. */
std::optional<QString> identifierOfFileNamePart(const QString &part);

/** One-line JSON text of a value, for log lines. */
QString compactText(const QJsonValue &value);
} // namespace JsonFile
