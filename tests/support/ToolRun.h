#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

/** One run of a program the build makes (build/bin): its exit code (-1 when it crashed or hung) and its output. */
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    static ToolRun run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
    {
        QProcess process;
        process.start(QStringLiteral(CINECUE_BIN_DIR "/") + program, arguments);
        const bool finished = process.waitForFinished(timeoutMs);
        return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
};
