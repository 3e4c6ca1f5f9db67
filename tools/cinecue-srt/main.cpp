// cinecue-srt: runs the app's decoding and parsing (of every format it reads) on one file and prints the cues.
//
//   cinecue-srt [--import-encoding N | --language CODE --encoding-name NAME] [--summary] FILE
//
// Exit status: 0 parsed, 1 the parse failed (reason on standard error), 2 usage or read error.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "model/AllEncodings.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleFormats.h"
#include "common/CommandLineTool.h"
#include "platform/BoundedFile.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "platform/NetworkLimits.h"

namespace {

using CommandLineTool::fail;

enum ExitCode { Parsed = 0, ParseFailed = 1, UsageError = 2 };

} // namespace

int main(int argc, char *argv[])
{
    Logging::install();
    CommandLineTool::install("cinecue-srt");
    QCoreApplication app(argc, argv);
    // Reads the same settings as the app, for the stored import encoding.
    UserSettings::applyApplicationNames();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Decodes and parses a subtitle file exactly as Cinecue does (SubRip, or another format its content\n"
        "shows), and prints its cues as JSON.\n"
        "Without decoding options the file is decoded as an imported file in the stored import encoding\n"
        "(or in the encoding of its byte-order mark)."));
    parser.addHelpOption();
    const QCommandLineOption importEncoding(
        QStringLiteral("import-encoding"),
        QStringLiteral("Decode as an imported file in the catalogue encoding at position N (0-%1).")
            .arg(AllEncodings::encodings().size() - 1),
        QStringLiteral("N"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Decode as a download of the subtitle service in language CODE "
                                                     "(as UTF-8 when the bytes are UTF-8 beyond ASCII)."),
                                      QStringLiteral("CODE"));
    const QCommandLineOption encodingName(QStringLiteral("encoding-name"),
                                          QStringLiteral("The service's name of the file's encoding (with --language)."),
                                          QStringLiteral("NAME"));
    const QCommandLineOption summary(QStringLiteral("summary"),
                                     QStringLiteral("Print {\"cues\", \"firstStart\", \"lastEnd\"} instead of the cues."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print the app's log lines."));
    parser.addOptions({importEncoding, language, encodingName, summary, verboseOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The subtitle file."));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(UsageError, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        return Parsed;
    }
    CommandLineTool::setVerbose(parser.isSet(verboseOption));
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return fail(UsageError, QStringLiteral("expected one FILE (see --help)"));
    const bool asDownload = parser.isSet(language) || parser.isSet(encodingName);
    if (asDownload && !(parser.isSet(language) && parser.isSet(encodingName)))
        return fail(UsageError, QStringLiteral("--language and --encoding-name go together"));
    if (asDownload && parser.isSet(importEncoding))
        return fail(UsageError, QStringLiteral("--import-encoding cannot be combined with --language"));

    int position = -1;
    if (parser.isSet(importEncoding)) {
        bool ok = false;
        position = parser.value(importEncoding).toInt(&ok);
        if (!ok || position < 0 || position >= AllEncodings::encodings().size())
            return fail(UsageError, QStringLiteral("--import-encoding takes a position from 0 to %1")
                                        .arg(AllEncodings::encodings().size() - 1));
    }

    // The app's import limit: a larger file is refused without reading it to its end.
    const BoundedFile::Outcome read = BoundedFile::read(files.first(), NetworkLimits::maximumDownloadSize);
    if (!read.bytes)
        return fail(UsageError, QStringLiteral("cannot read %1: %2").arg(files.first(), read.error));
    const QByteArray &bytes = *read.bytes;

    QString text;
    if (asDownload) {
        const auto decoded = SubtitleDecoding::convertDownloadResult2(bytes, parser.value(language),
                                                                      parser.value(encodingName));
        if (!decoded)
            return fail(ParseFailed, QStringLiteral("no decodable text: the bytes fit none of the encodings tried "
                                                    "for language \"%1\"")
                                         .arg(parser.value(language)));
        text = *decoded;
    } else {
        if (position < 0)
            position = SubtitleDecoding::storedEncodingPosition(UserSettings());
        text = SubtitleDecoding::convertUploadResult(bytes, position);
    }

    const QList<Cue> cues = SubtitleFormats::parse(text).cues;
    if (!SrtParser::succeeded(cues))
        return fail(ParseFailed, QStringLiteral("fewer than 2 cues (found %1): not a usable SubRip file")
                                     .arg(cues.size()));

    QJsonDocument output;
    if (parser.isSet(summary)) {
        output.setObject(QJsonObject{
            {QStringLiteral("cues"), cues.size()},
            {QStringLiteral("firstStart"), cues.first().start()},
            {QStringLiteral("lastEnd"), cues.last().end()},
        });
    } else {
        QJsonArray array;
        for (const auto &cue : cues)
            array.append(cue.getDictionaryFromSubtitlePart());
        output.setArray(array);
    }
    CommandLineTool::printJson(output, QJsonDocument::Indented);
    return Parsed;
}
