#pragma once

// The readers behind SubtitleFormats::parse, one for each format but SubRip, and what they share.

#include <QList>
#include <QStringView>
#include <optional>
#include <utility>

#include "model/Cue.h"
#include "model/SubtitleMarkup.h"

namespace SubtitleFormatReaders {

/** The latest time a cue may have, in milliseconds (some 30 years): later ones are taken as this. */
inline constexpr qint64 latestMilliseconds = 1'000'000'000'000;

/** "hh:mm:ss,mmm" of a time in milliseconds (at least two digits of hours; negative times are 0). */
QString timeCode(qint64 milliseconds);

/** Seconds of a time in milliseconds, computed as Cue::getSecondsFromTime computes them from its time code. */
double seconds(qint64 milliseconds);

/** Milliseconds of a time in seconds, to the nearest, from 0 to latestMilliseconds. */
qint64 milliseconds(double seconds);

/**
 * Gathers a file's cues: numbers them in file order, leaves out those without text and sorts
 * them by start (stable) when the file did not.
 */
class CueCollector
{
public:
    void add(qint64 startMilliseconds, qint64 endMilliseconds, SubtitleMarkup::Styled styled);
    QList<Cue> take();

private:
    QList<Cue> m_cues;
    qint64 m_lastStart = 0;
    bool m_inOrder = true;
};

/** The lines of a text, split at "\r\n", "\n" and "\r", as views into it. */
class LineReader
{
public:
    explicit LineReader(QStringView text)
        : m_text(text)
    {
    }

    /** The next line (without its line break); false at the end of the text. */
    bool next(QStringView &line);

    /** The text from the start of `first` to the end of `last`, line breaks and all. */
    QStringView span(QStringView first, QStringView last) const
    {
        return m_text.sliced(first.data() - m_text.data(), last.data() + last.size() - first.data());
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

/**
 * A clock time at `at` of `text`, "[h:]m:s" with an optional fraction after "." (or after "," when
 * `commaFraction`), in milliseconds; `at` is moved past it. Nothing when there is none.
 */
std::optional<qint64> readClockTime(QStringView text, qsizetype &at, bool commaFraction);

/** SubViewer's time line "hh:mm:ss.cc,hh:mm:ss.cc": its start and end in milliseconds. */
std::optional<std::pair<qint64, qint64>> readSubViewerTimes(QStringView line);

/** Whether a line holds nothing but white space. */
bool isBlankLine(QStringView line);

/** The text after a leading byte-order mark and white space. */
QStringView withoutLeadingSpace(QStringView text);

QList<Cue> readWebVtt(QStringView text);
QList<Cue> readSubStation(QStringView text);
QList<Cue> readSubViewer2(QStringView text);
QList<Cue> readMpl2(QStringView text);
QList<Cue> readSami(QStringView text);
/** No cues for a document with a document type declaration; the cues before its first fault for one not well formed. */
QList<Cue> readTtml(const QString &text);

struct MicroDvd
{
    QList<Cue> cues;
    double frameRate = 0;
    bool frameRateAssumed = true;
};
MicroDvd readMicroDvd(QStringView text);

} // namespace SubtitleFormatReaders
