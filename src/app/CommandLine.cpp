/*
 * Decides from the raw arguments whether the program should print text and end instead of starting
 * the app, and builds that text. Both public functions run the same scan, so they agree:
 * asksForText is true exactly when text is non-empty. The help is the version line followed by the
 * marked lines, translated when it is built, under the same "CommandLine" context that marks them.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>

#include "BuildSettings.h"

namespace CommandLine {
namespace {
enum class Asked { Nothing, Help, Version };

/** The first of help or version the options ask for; "--" ends the options, and option values are skipped. */
Asked asked(const QStringList &arguments)
{
    // Index 0 is the program's name. For example, "cinecue -v -h" gives Version, the first one
    // found, while "cinecue --play -h" gives Nothing, since "-h" is the file to play.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--play") || argument == QLatin1String("--listen-file"))
            ++i; // a file named "-h" may be played
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("-?"))
            return Asked::Help;
        else if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return Asked::Version;
    }
    return Asked::Nothing;
}

/** The help's lines after the version line; an empty one is a blank line. */
const char *const helpLines[] = {
    "",
    QT_TRANSLATE_NOOP("CommandLine", "Usage: cinecue [OPTION]… [FILE | LINK]…"),
    QT_TRANSLATE_NOOP("CommandLine", "Shows a film's subtitles on a second screen while the film plays elsewhere."),
    QT_TRANSLATE_NOOP("CommandLine", "Subtitle files and web links are imported into the library, by the Cinecue that "
                                     "is already running if there is one."),
    "",
    QT_TRANSLATE_NOOP("CommandLine", "Options:"),
    QT_TRANSLATE_NOOP("CommandLine", "  --play FILE          play FILE at once, outside the library"),
    QT_TRANSLATE_NOOP("CommandLine", "  --listen-file AUDIO  listening to the film hears the recording AUDIO instead "
                                     "of the microphone"),
    QT_TRANSLATE_NOOP("CommandLine", "  --verbose            log lines also show what downloaded files and the "
                                     "services' answers hold"),
    QT_TRANSLATE_NOOP("CommandLine", "  -h, --help           show this help and end"),
    QT_TRANSLATE_NOOP("CommandLine", "  -v, --version        show the version and end"),
};
} // namespace

bool asksForText(const QStringList &arguments)
{
    return asked(arguments) != Asked::Nothing;
}

QString text(const QStringList &arguments)
{
    // The line ends in its own newline, so the help's first, empty entry adds one blank line after
    // it.
    const QString version = QStringLiteral("Cinecue %1\n").arg(QString::fromLatin1(BuildSettings::version));
    switch (asked(arguments)) {
    case Asked::Nothing:
        return {};
    case Asked::Version:
        return version;
    // Help falls through to the building below, because every other case has already returned.
    case Asked::Help:
        break;
    }
    QString help = version;
    for (const char *line : helpLines)
        help += (*line ? QCoreApplication::translate("CommandLine", line) : QString()) + QLatin1Char('\n');
    return help;
}
} // namespace CommandLine
