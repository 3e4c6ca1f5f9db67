#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "model/Cue.h"

/**
 * The subtitle formats the app reads, recognised by their content (never by a file's name), each
 * read into the cues a SubRip file gives: index the cue's number in the file, time codes written
 * "hh:mm:ss,mmm", lines joined by one space, markup removed, italics and bold as SubRip's "<i>" and
 * "<b>" around a whole cue give them, and cues without text left out. SubRip keeps its file order;
 * the other formats are sorted by start, cues that start together in file order.
 *
 * Times of 12 hours and more are written as they are ("13:05:00,000") and the cue's seconds are
 * the file's; Cue::getSecondsFromTime reads its 12-hour clock only below that.
 */
namespace SubtitleFormats {

enum class Format { Unknown, SubRip, WebVtt, SubStationAlpha, AdvancedSubStation, MicroDvd, SubViewer2, Mpl2, Sami, Ttml };

/** The format the text is written in, by its content; Unknown when none. */
Format recognize(QStringView text);

struct Parsed {
    Format format = Format::Unknown;
    QList<Cue> cues;                 // sorted by start; fewer than 2 means refused
    std::optional<double> frameRate; // MicroDVD: frames per second the cues were timed in
    bool frameRateAssumed = false;   // MicroDVD without a rate line: 23.976 assumed
};

/** Reads `text` in the format its content shows (SubRip through the two-pass parse). */
Parsed parse(const QString &text);

/** A name people know: "SubRip", "WebVTT", "SubStation Alpha", "Advanced SubStation Alpha", "MicroDVD", "SubViewer", "MPL2", "SAMI", "TTML". */
QString displayName(Format format);

/** File name patterns of every format read, for file dialogs: "*.srt", "*.vtt", ... (lower case). */
QStringList fileNamePatterns();

/** The frame rate a MicroDVD file without a rate line is taken to be timed in. */
inline constexpr double defaultMicroDvdFrameRate = 23.976;

} // namespace SubtitleFormats
