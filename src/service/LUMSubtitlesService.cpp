/*
 * Decoding of subtitle bytes is handed to SubtitleDecoding and parsing to SrtParser, with parsed
 * cues kept in the public `subtitles` list. Downloads are decoded by `inLanguage`, so that field
 * must be set before convertDownloadResult2 is called. The two-pass parse tries CRLF separators
 * first and falls back to LF, each pass replacing `subtitles`.
 */
#include "service/LUMSubtitlesService.h"

#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"

LUMSubtitlesService::LUMSubtitlesService(QObject *parent)
    : QObject(parent)
{
}

QString LUMSubtitlesService::standardDecoding(const QByteArray &bytes) const
{
    return SubtitleDecoding::standardDecoding(bytes);
}

QString LUMSubtitlesService::convertUploadResult(const QByteArray &bytes) const
{
    // Imports go by the stored encoding choice, never by `inLanguage`.
    return SubtitleDecoding::convertUploadResult(bytes, SubtitleDecoding::storedEncodingPosition());
}

std::optional<QString> LUMSubtitlesService::convertDownloadResult2(const QByteArray &bytes,
                                                                   const QString &encodingName) const
{
    return SubtitleDecoding::convertDownloadResult2(bytes, inLanguage, encodingName);
}

void LUMSubtitlesService::generateSubtitlesFromDecodedString(const QString &text)
{
    subtitles = SrtParser::parse(text, SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
}

void LUMSubtitlesService::generateSubtitlesFromDecodedStringUsingAltLineBreak(const QString &text)
{
    subtitles = SrtParser::parse(text, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
}

bool LUMSubtitlesService::generateSubtitlesInTwoPasses(const QString &text)
{
    generateSubtitlesFromDecodedString(text);
    // Pass 2 runs only when pass 1 failed, and its cues overwrite those of pass 1.
    if (!SrtParser::succeeded(subtitles))
        generateSubtitlesFromDecodedStringUsingAltLineBreak(text);
    return SrtParser::succeeded(subtitles);
}
