#include "model/SubtitleIngest.h"

#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleFormats.h"

namespace SubtitleIngest {

QList<Cue> parseInTwoPasses(const QString &text)
{
    QList<Cue> cues = SrtParser::parse(text, SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
    if (!SrtParser::succeeded(cues))
        cues = SrtParser::parse(text, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
    return cues;
}

QList<Cue> cuesOfImportedFile(QByteArrayView bytes, int encodingPosition)
{
    return SubtitleFormats::parse(SubtitleDecoding::convertUploadResult(bytes, encodingPosition)).cues;
}

QList<Cue> cuesOfDownload(QByteArrayView bytes, const QString &language, const QString &encodingName)
{
    const auto text = SubtitleDecoding::convertDownloadResult2(bytes, language, encodingName);
    return text ? SubtitleFormats::parse(*text).cues : QList<Cue>();
}

} // namespace SubtitleIngest
