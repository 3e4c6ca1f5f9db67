// cinecue-srt: runs the app's decoding and parsing (of every format it reads) on one file and prints the cues.
//
//   cinecue-srt [--import-encoding auto|N [--hint-language CODE]... [--explain]
//                | --language CODE --encoding-name NAME] [--summary] FILE
//
// Exit status: 0 parsed, 1 the parse failed (reason on standard error), 2 usage or read error.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <optional>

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

// Parsed is also what --help returns, and usage errors and read errors share 2, so a script tells
// "the file did not parse" (1) from a bad invocation or unreadable file (2).
enum ExitCode { Parsed = 0, ParseFailed = 1, UsageError = 2 };

/** What decided an import's encoding, on standard error: the candidates weighed and why the first won. */
void explainDecoding(const SubtitleDecoding::Decoded &decoded, const SubtitleDecoding::ImportChoice &choice)
{
    // This line is written before any branch, so it appears whether or not readings were weighed;
    // the number is the encoding's position, as --import-encoding's N and each candidate's
    // position below.
    QString out = QStringLiteral("Read as %1 (encoding %2).\n").arg(decoded.encodingName).arg(decoded.position);
    // No candidates means the encoding was settled without scoring; the wording depends on whether
    // the choice was automatic, and only a fixed choice names the position it chose.
    if (decoded.candidates.isEmpty()) {
        out += choice.automatic
            ? QStringLiteral("Nothing weighed: a byte-order mark, UTF-16's zero bytes, UTF-8 or plain ASCII decided.\n")
            : QStringLiteral("Nothing weighed: a byte-order mark, UTF-8, or the chosen encoding %1 decided.\n")
                  .arg(choice.position);
    } else {
        // Candidates are printed in the order they are stored and numbered from 1; the text calls
        // that order best first.
        out += QStringLiteral("Weighed %1 readings of the subtitle lines, best first:\n").arg(decoded.candidates.size());
        for (qsizetype i = 0; i < decoded.candidates.size(); ++i) {
            const SubtitleDecoding::Candidate &candidate = decoded.candidates.at(i);
            // Scores are shown with two decimals ('f', precision 2, no minimum width), as is the
            // margin printed below.
            out += QStringLiteral("%1. %2 (encoding %3) score %4: %5\n")
                       .arg(i + 1)
                       .arg(candidate.name)
                       .arg(candidate.position)
                       .arg(candidate.score, 0, 'f', 2)
                       .arg(candidate.reason);
        }
        // The winner is found by its position rather than taken as the first line, because it is
        // the best reading that decodes the whole file, which need not be the top score; e.g.
        // candidates at positions 5, 3, 7 with decoded.position 3 give the winner at index 1.
        const auto winner = std::find_if(decoded.candidates.cbegin(), decoded.candidates.cend(),
            [&](const SubtitleDecoding::Candidate &candidate) { return candidate.position == decoded.position; });
        if (winner != decoded.candidates.cend()) {
            // The margin is against the candidate listed right after the winner, not against the
            // best overall; in the example above it is score(3) minus score(7), and a winner
            // listed last gets no margin.
            const qsizetype next = winner - decoded.candidates.cbegin() + 1;
            out += QStringLiteral("%1 won").arg(winner->name);
            if (next < decoded.candidates.size())
                out += QStringLiteral(" by %1 over %2")
                           .arg(winner->score - decoded.candidates.at(next).score, 0, 'f', 2)
                           .arg(decoded.candidates.at(next).name);
            out += QStringLiteral(": the best score of the readings that decode the whole file.\n");
        } else {
            // Reached when decoded.position matches none of the weighed candidates.
            out += QStringLiteral("No reading decodes the whole file: read as ISO-8859-1.\n");
        }
    }
    // Goes to standard error so standard output keeps only the JSON that main prints.
    std::fputs(out.toUtf8().constData(), stderr);
}

} // namespace

// Options are parsed and their combinations checked, the file is read within the app's size limit
// and decoded either as a download or as an import, then parsed, and the cues or a summary are
// printed as JSON; each failure returns through fail with its exit code.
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
        "Without decoding options the file is decoded as an imported file with the stored import encoding\n"
        "(automatic unless a catalogue entry was chosen), the encoding of its byte-order mark, or UTF-8."));
    parser.addHelpOption();
    const QCommandLineOption importEncoding(
        QStringLiteral("import-encoding"),
        QStringLiteral("Decode as an imported file in the catalogue encoding at position N (0-%1), or find it "
                       "as an automatic import does (auto).")
            .arg(AllEncodings::encodings().size() - 1),
        QStringLiteral("auto|N"));
    const QCommandLineOption hintLanguage(QStringLiteral("hint-language"),
        QStringLiteral("A three-letter language code the subtitle may be in (rus, cze, jpn...), most likely "
                       "first; may be repeated. The file name is a hint too."),
        QStringLiteral("CODE"));
    const QCommandLineOption explain(QStringLiteral("explain"),
        QStringLiteral("Print on standard error the encodings weighed, their scores, and why the chosen one won."));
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
    parser.addOptions({importEncoding, hintLanguage, explain, language, encodingName, summary, verboseOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The subtitle file."));

    // parse() rather than process(), so a bad option ends here with exit status 2 through fail
    // instead of QCommandLineParser exiting on its own.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(UsageError, parser.errorText());
    // parse() does not act on --help, so the help text is printed here by hand, with exit status
    // 0.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        return Parsed;
    }
    CommandLineTool::setVerbose(parser.isSet(verboseOption));
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return fail(UsageError, QStringLiteral("expected one FILE (see --help)"));
    // Either download option switches to download mode, which needs both; e.g. --language rus
    // without --encoding-name ends with exit status 2.
    const bool asDownload = parser.isSet(language) || parser.isSet(encodingName);
    if (asDownload && !(parser.isSet(language) && parser.isSet(encodingName)))
        return fail(UsageError, QStringLiteral("--language and --encoding-name go together"));
    if (asDownload && parser.isSet(importEncoding))
        return fail(UsageError, QStringLiteral("--import-encoding cannot be combined with --language"));

    // The hints and the explanation belong to decodeImport, which download mode never calls.
    if (asDownload && (parser.isSet(hintLanguage) || parser.isSet(explain)))
        return fail(UsageError, QStringLiteral("--hint-language and --explain are for imported files, not --language"));

    // The stored choice, unless one is given.
    std::optional<SubtitleDecoding::ImportChoice> choice;
    // Only an explicit --import-encoding fills the choice here; left empty, it is filled from the
    // stored settings at the import branch, so download mode never reads them.
    if (parser.isSet(importEncoding)) {
        choice.emplace();
        const QString value = parser.value(importEncoding);
        // For "auto" the choice keeps its default-constructed fields; any other value must be a
        // whole-number position.
        if (value != QLatin1StringView("auto")) {
            bool ok = false;
            choice->automatic = false;
            choice->position = value.toInt(&ok);
            // toInt fails on text such as "12x"; with a catalogue of 40 encodings the accepted
            // positions run from 0 to 39, so "-1" and "40" end with exit status 2.
            if (!ok || choice->position < 0 || choice->position >= AllEncodings::encodings().size())
                return fail(UsageError, QStringLiteral("--import-encoding takes auto or a position from 0 to %1")
                                            .arg(AllEncodings::encodings().size() - 1));
        }
    }

    // The app's import limit: a larger file is refused without reading it to its end.
    BoundedFile::Outcome read = BoundedFile::read(files.first(), NetworkLimits::maximumDownloadSize);
    // A file that cannot be read, or is refused for its size, is a read error (exit status 2), not
    // a parse failure.
    if (!read.bytes)
        return fail(UsageError, QStringLiteral("cannot read %1: %2").arg(files.first(), read.error));
    // A reference into read.bytes: it stays valid only until those bytes are reset below, after
    // their last use.
    const QByteArray &bytes = *read.bytes;

    QString text;
    if (asDownload) {
        const auto decoded = SubtitleDecoding::convertDownloadResult2(bytes, parser.value(language),
                                                                      parser.value(encodingName));
        // Bytes that decode in none of the language's encodings count as a failed parse (1), not a
        // usage error.
        if (!decoded)
            return fail(ParseFailed, QStringLiteral("no decodable text: the bytes fit none of the encodings tried "
                                                    "for language \"%1\"")
                                         .arg(parser.value(language)));
        text = *decoded;
    } else {
        // The stored import encoding is read only now, for an import without --import-encoding.
        if (!choice)
            choice = SubtitleDecoding::storedImportChoice(UserSettings());
        SubtitleDecoding::Hints hints;
        // Languages keep the order given on the command line, most likely first; the file name
        // goes in as a further hint.
        hints.languages = parser.values(hintLanguage);
        hints.fileName = files.first();
        SubtitleDecoding::Decoded decoded = SubtitleDecoding::decodeImport(bytes, *choice, hints);
        // Printed before parsing, so the explanation appears even when the parse then fails.
        if (parser.isSet(explain))
            explainDecoding(decoded, *choice);
        text = std::move(decoded.text);
    }
    // The bytes are decoded: a large file's parse should not have them alongside.
    read.bytes.reset();

    // SubtitleFormats::parse picks the format from the text, and only its cues are kept.
    const QList<Cue> cues = SubtitleFormats::parse(text).cues;
    text = QString(); // the cues keep nothing of it
    // SrtParser's test is applied to the cues whatever format produced them; the failure line
    // reports how many were found.
    if (!SrtParser::succeeded(cues))
        return fail(ParseFailed, QStringLiteral("fewer than 2 cues (found %1): not a usable SubRip file")
                                     .arg(cues.size()));

    QJsonDocument output;
    // firstStart and lastEnd come from the first and last cues in list order, not from a search
    // for the earliest start and latest end; first() and last() rely on the check above having
    // left cues in the list.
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
    // printJson escapes characters that could drive a terminal, so cue text from the file is
    // printed as JSON escapes.
    CommandLineTool::printJson(output, QJsonDocument::Indented);
    return Parsed;
}
