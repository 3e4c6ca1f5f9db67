#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

/** Whole-file JSON storage in the app's documents directory. */
namespace JsonFile {
/** The documents directory (the app's data location), created when missing. */
QString documentsDirectory();

/**
 * Replaces the file at `path` with `bytes` atomically: the bytes are written aside and moved into place
 * only when complete, so a reader sees the old file or the new one, never part of one.
 */
bool writeAtomically(const QString &path, const QByteArray &bytes);

/** One-line JSON text of a value, for log lines. */
QString compactText(const QJsonValue &value);
} // namespace JsonFile
