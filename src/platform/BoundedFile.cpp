#include "platform/BoundedFile.h"

#include "platform/HugePages.h"

#include <QFile>
#include <algorithm>

namespace BoundedFile {

Outcome read(const QString &path, qint64 maximumSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    const Outcome tooLarge{std::nullopt, QStringLiteral("larger than %1 bytes").arg(maximumSize)};
    // A regular file says its size; a device or a pipe says 0 and is read up to the limit.
    if (file.size() > maximumSize)
        return tooLarge;

    QByteArray bytes;
    // A regular file is read straight into a buffer of its size: no copies while it grows.
    if (const qint64 expected = file.size(); expected > 0) {
        bytes.resize(expected);
        HugePages::advise(bytes.data(), bytes.size());
        qint64 done = 0;
        while (done < expected) {
            const qint64 got = file.read(bytes.data() + done, expected - done);
            if (got < 0)
                return {std::nullopt, file.errorString()};
            if (got == 0)
                break;
            done += got;
        }
        bytes.truncate(done); // it shrank while read
    }
    // Whatever follows (a file that grew, a device or a pipe) in chunks, up to the limit.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 wanted = std::min<qint64>(sizeof chunk, maximumSize + 1 - bytes.size());
        const qint64 got = file.read(chunk, wanted);
        if (got < 0)
            return {std::nullopt, file.errorString()};
        if (got == 0)
            return {std::move(bytes), {}};
        bytes.append(chunk, got);
        if (bytes.size() > maximumSize)
            return tooLarge;
    }
}

} // namespace BoundedFile
