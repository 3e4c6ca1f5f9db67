#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include "model/SubtitleDecoding.h"

/**
 * Finding the encoding of an imported subtitle file that has no byte-order mark and is not UTF-8:
 * every encoding that ICU's detector, the hinted languages or any language's usual files name is
 * tried on the file's subtitle lines, strictly; each clean reading is scored by how well its letters
 * fit a language (the hinted ones first), with the detector's confidence as a further weight.
 */
namespace EncodingDetection {

/** The title of the catalogue entry at `position`, the name people know it by ("Windows-1251"); empty for none. */
QString nameOf(int position);

/**
 * The catalogue position an encoding's name denotes ("windows-1251", "SHIFT_JIS", "KOI8-R", or an
 * entry's title); -1 for none.
 */
int positionNamed(QByteArrayView name);

/**
 * UTF-16 without a byte-order mark, told by its zero bytes (the high bytes of ASCII characters):
 * the position of UTF-16LE or UTF-16BE, or -1.
 */
int utf16WithoutMark(QByteArrayView bytes);

/**
 * The subtitle lines of a SubRip file (neither cue numbers nor timings), joined by line feeds, up to
 * about `limit` bytes; the start of the bytes when they hold no such line.
 */
QByteArray subtitleLines(QByteArrayView bytes, qsizetype limit);

/**
 * The readings of `bytes` (no byte-order mark, not UTF-8 beyond ASCII) weighed on their subtitle
 * lines, best first; `text` of each holds those lines (`sampled`). Readings that leave bytes undefined
 * in the lines are left out.
 */
QList<SubtitleDecoding::Candidate> weigh(QByteArrayView bytes, const SubtitleDecoding::Hints &hints);

/** The detector's own best answer that decodes the whole of `bytes` cleanly: catalogue position, or -1. */
int detectorAlone(QByteArrayView bytes);

} // namespace EncodingDetection
