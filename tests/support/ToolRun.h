#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

/** One run of a program the build makes (build/bin): its exit code (-1 when it crashed or hung) and its output. */
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    /**
     * With `memoryLimit` (bytes of address space), a program that tries to take more fails there
     * rather than taking the machine's memory.
     */
    static ToolRun run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
                       rlim_t memoryLimit = RLIM_INFINITY)
    {
        QProcess process;
        if (memoryLimit != RLIM_INFINITY) {
            process.setChildProcessModifier([memoryLimit] {
                const rlimit limit{memoryLimit, memoryLimit};
                setrlimit(RLIMIT_AS, &limit);
            });
        }
        process.start(QStringLiteral(CINECUE_BIN_DIR "/") + program, arguments);
        const bool finished = process.waitForFinished(timeoutMs);
        return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
};
