/*
 * Turns subtitle text or bytes into cues. parseInTwoPasses runs SrtParser with CRLF separators
 * and, when that pass does not succeed, runs it again with LF ones. The two byte entry points
 * first decode through SubtitleDecoding, then hand the text to SubtitleFormats::parse, which picks
 * the reader by content; SubRip text goes through the two-pass parse.
 */
#include "model/SubtitleIngest.h"

#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleFormats.h"

namespace SubtitleIngest {

QList<Cue> parseInTwoPasses(const QString &text)
{
    QList<Cue> cues = SrtParser::parse(text, SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
    if (!SrtParser::succeeded(cues)) {
        cues = {}; // pass 1's cue can hold the whole text: let it go before pass 2
        cues = SrtParser::parse(text, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
    }
    return cues;
}

QList<Cue> cuesOfImportedFile(
    QByteArrayView bytes, const SubtitleDecoding::ImportChoice &choice, const SubtitleDecoding::Hints &hints)
{
    // The format is recognised from the decoded content, so an imported file of any format read
    // gives cues, not only SubRip.
    return SubtitleFormats::parse(SubtitleDecoding::decodeImport(bytes, choice, hints).text).cues;
}

QList<Cue> cuesOfDownload(QByteArrayView bytes, const QString &language, const QString &encodingName)
{
    const auto text = SubtitleDecoding::convertDownloadResult2(bytes, language, encodingName);
    // An empty optional means no candidate encoding fitted; the result is then an empty list.
    return text ? SubtitleFormats::parse(*text).cues : QList<Cue>();
}

} // namespace SubtitleIngest
