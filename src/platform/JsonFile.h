#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <optional>

/** Whole-file JSON storage in the app's documents directory. */
namespace JsonFile {
/** The documents directory (the app's data location), created when missing. */
QString documentsDirectory();

/**
 * Replaces the file at `path` with `bytes` atomically: the bytes are written aside and moved into place
 * only when complete, so a reader sees the old file or the new one, never part of one.
 */
bool writeAtomically(const QString &path, const QByteArray &bytes);

/**
 * The JSON array stored at `path`; nothing when the file cannot be opened. A file that is not a
 * JSON array gives nothing too, after logging `errorFormat` with the reason as "%1".
 */
std::optional<QJsonArray> readArray(const QString &path, const QString &errorFormat);

/**
 * The part of a file name (or a key) that stands for an identifier. Characters that could lead
 * outside a directory ("/", "\", NUL, a leading ".") and "%" are written as "%" and two hex digits, so
 * every identifier has its own name; ordinary identifiers ("1954", "Film.srt") are used as they are.
 */
QString safeFileNamePart(const QString &identifier);

/** One-line JSON text of a value, for log lines. */
QString compactText(const QJsonValue &value);
} // namespace JsonFile
