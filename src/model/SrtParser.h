#pragma once

#include <QList>
#include <QStringView>

#include "model/Cue.h"

/**
 * One parse pass of SubRip text into cues, with a cursor that skips white space and line breaks
 * before every read.
 *
 * Pass 1 separates blocks by "\r\n\r\n" and lines by "\r\n"; pass 2 by "\n\n" and "\n". Each block
 * gives one cue, in file order: the index line, the start time up to " --> ", the end time up to
 * the line break, and the text up to the block separator with its lines joined by single spaces,
 * read as SubRip markup (Cue::Markup::SubRip).
 */
namespace SrtParser {

inline constexpr QStringView crlfBlockSeparator = u"\r\n\r\n";
inline constexpr QStringView crlfLineSeparator = u"\r\n";
inline constexpr QStringView lfBlockSeparator = u"\n\n";
inline constexpr QStringView lfLineSeparator = u"\n";

/** Parses `text`, logging the first cue's debug text. The cues keep nothing of `text` itself. */
QList<Cue> parse(const QString &text, QStringView blockSeparator, QStringView lineSeparator);

/** Whether a parse result is a usable subtitle: the player needs at least two cues. */
inline bool succeeded(const QList<Cue> &cues)
{
    return cues.size() >= 2;
}

} // namespace SrtParser
