#pragma once

// What the command-line tools share: a failure is one line on standard error, the app's own log
// lines are printed only when asked for (--verbose), and outside text never reaches the terminal raw.
#include <QJsonDocument>
#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "platform/Logging.h"

namespace CommandLineTool {

/** The program's name at the start of a failure line. */
inline const char *program = "";
/** Whether the app's log lines reach standard error; critical and fatal lines always do. */
inline bool verbose = false;

inline void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (verbose || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(Logging::escaped(message)));
}

/** --verbose: the app's log lines reach standard error, the ones with outside contents in full too. */
inline void setVerbose(bool on)
{
    verbose = on;
    Logging::setVerbose(on);
}

/** Names the program in its failure lines and sends Qt's log lines through `verbose`. */
inline void install(const char *name)
{
    program = name;
    qInstallMessageHandler(messageHandler);
}

/**
 * Writes `document` on standard output, as `format` lays it out, with JSON's escapes for the
 * characters that could drive a terminal.
 */
inline void printJson(const QJsonDocument &document, QJsonDocument::JsonFormat format)
{
    const QByteArray json = Logging::escapedJson(document.toJson(format));
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
}

/** Writes "<program>: <reason>" on standard error, control characters escaped, and returns `code`. */
inline int fail(int code, const QString &reason)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(Logging::escaped(reason)));
    return code;
}

} // namespace CommandLineTool
