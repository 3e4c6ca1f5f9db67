#pragma once

#include <QFile>
#include <QtGlobal>

/** The test process's own memory, from Linux's /proc/self (0 where it cannot be read). */
namespace MemoryUse {

/** One "VmXXX:" line of /proc/self/status, in bytes. */
inline qint64 statusValue(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

/** The most resident memory the process has had since it started or since `resetPeak`. */
inline qint64 peakResident()
{
    return statusValue("VmHWM");
}

inline qint64 resident()
{
    return statusValue("VmRSS");
}

/** Starts a new peak from the memory resident now (Linux 4.0 and later). */
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace MemoryUse
