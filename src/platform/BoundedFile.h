#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

/**
 * Reads a whole file that must not be larger than a given number of bytes, whatever it is: a
 * regular file, a device that never ends (/dev/zero), a pipe or a file still growing. At most one
 * byte more than the limit is ever read.
 */
namespace BoundedFile {

struct Outcome
{
    /** The file's bytes, when it could be read to its end within the limit. */
    std::optional<QByteArray> bytes;
    /** Why there are none: the system's reason, or that the file is larger than the limit. */
    QString error;
};

Outcome read(const QString &path, qint64 maximumSize);

} // namespace BoundedFile
