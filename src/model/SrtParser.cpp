#include "model/SrtParser.h"

#include <QtDebug>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/HugePages.h"
#include "platform/Logging.h"

namespace {

bool isLineBreak(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

/** White space of category Zs, or a tab. */
bool isBlank(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return QChar::category(c) == QChar::Separator_Space;
}

bool isSkippable(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t' || (c >= 0x0A && c <= 0x0D);
    return isLineBreak(c) || QChar::category(c) == QChar::Separator_Space;
}

/** The first line break at or after `from`, or `n`. */
qsizetype findLineBreak(const char16_t *data, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi16(0x0A);
    const __m128i three = _mm_set1_epi16(3);
    const __m128i nextLine = _mm_set1_epi16(0x85);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i paragraphSeparator = _mm_set1_epi16(0x2029);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // U+000A to U+000D: v - 0x0A is at most 3, unsigned.
        const __m128i controls =
            _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, lineFeed), three), _mm_setzero_si128());
        // U+2028 and U+2029 alike once the lowest bit is set.
        const __m128i separators = _mm_cmpeq_epi16(_mm_or_si128(v, one), paragraphSeparator);
        const __m128i breaks = _mm_or_si128(_mm_or_si128(controls, separators), _mm_cmpeq_epi16(v, nextLine));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(breaks)))
            return i + std::countr_zero(mask) / 2;
    }
#endif
    while (i < n && !isLineBreak(data[i]))
        ++i;
    return i;
}

/** The first occurrence of `needle` (at least one character) at or after `from`, or -1. */
qsizetype find(QStringView text, qsizetype from, QStringView needle)
{
    const char16_t *data = text.utf16();
    const char16_t *wanted = needle.utf16();
    const qsizetype length = needle.size();
    const qsizetype end = text.size() - length + 1; // one past the last place a match can start
    const auto matchesAt = [&](qsizetype i) { return std::equal(wanted, wanted + length, data + i); };
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight places at a time: those whose first and last characters both match, then a full check.
    // The needles' first and last characters together are rare in subtitle text.
    const __m128i first = _mm_set1_epi16(short(wanted[0]));
    const __m128i last = _mm_set1_epi16(short(wanted[length - 1]));
    for (; i + 8 <= end; i += 8) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + length - 1));
        // Two mask bits for each 16-bit place.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(atFirst, first),
                                                                 _mm_cmpeq_epi16(atLast, last))));
        while (mask) {
            const qsizetype candidate = i + std::countr_zero(mask) / 2;
            if (matchesAt(candidate))
                return candidate;
            mask &= mask - 1; // both bits of this place
            mask &= mask - 1;
        }
    }
#endif
    for (; i < end; ++i) {
        if (data[i] == wanted[0] && matchesAt(i))
            return i;
    }
    return -1;
}

class Cursor
{
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd()
    {
        skip();
        return m_pos == m_text.size();
    }

    /** Characters up to the next line break (or the end); null when there are none. */
    QStringView readUpToLineBreak()
    {
        skip();
        return take(m_pos, findLineBreak(m_text.utf16(), m_pos, m_text.size()));
    }

    /** Characters up to the next occurrence of `stop` (or the end); null when there are none. */
    QStringView readUpTo(QStringView stop)
    {
        skip();
        const qsizetype from = m_pos;
        qsizetype found = find(m_text, from, stop);
        if (found < 0)
            found = m_text.size();
        return take(from, found);
    }

    /** Passes over `literal` when it stands at the cursor after skipping. */
    void passOver(QStringView literal)
    {
        skip();
        if (m_text.size() - m_pos >= literal.size()
            && std::equal(literal.begin(), literal.end(), m_text.begin() + m_pos))
            m_pos += literal.size();
    }

private:
    void skip()
    {
        const char16_t *data = m_text.utf16();
        const qsizetype n = m_text.size();
        while (m_pos < n && isSkippable(data[m_pos]))
            ++m_pos;
    }

    QStringView take(qsizetype from, qsizetype to)
    {
        m_pos = to;
        if (to == from)
            return {};
        return m_text.sliced(from, to - from);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

/**
 * The block's lines joined with single spaces, blanks (not line breaks) trimmed from both ends:
 * a view of `raw` itself when it is one line, else of `joined`, which is reused from block to
 * block. Null when `raw` is null.
 */
QStringView joinLines(QStringView raw, QStringView lineSeparator, QString &joined)
{
    if (raw.isNull())
        return {};
    QStringView lines = raw;
    qsizetype at = find(raw, 0, lineSeparator);
    if (at >= 0) {
        if (joined.size() < raw.size())
            joined.resize(raw.size());
        QChar *out = joined.data();
        qsizetype length = 0;
        qsizetype copied = 0;
        for (; at >= 0; at = find(raw, copied, lineSeparator)) {
            std::copy(raw.begin() + copied, raw.begin() + at, out + length);
            length += at - copied;
            out[length++] = QLatin1Char(' ');
            copied = at + lineSeparator.size();
        }
        std::copy(raw.begin() + copied, raw.end(), out + length);
        length += raw.size() - copied;
        lines = QStringView(out, length);
    }
    qsizetype first = 0;
    qsizetype length = lines.size();
    while (first < length && isBlank(lines[first].unicode()))
        ++first;
    while (length > first && isBlank(lines[length - 1].unicode()))
        --length;
    return lines.sliced(first, length - first);
}

/** About how many cues `text` holds, from its size: room for the cues of most films without growing. */
qsizetype expectedCues(qsizetype size)
{
    // A cue of a film takes some 60 to 120 characters with its index and time codes.
    return size / 64 + 16;
}

} // namespace

namespace SrtParser {

QList<Cue> parse(const QString &text, QStringView blockSeparator, QStringView lineSeparator)
{
    static constexpr QStringView arrowWithSpaces = u" --> ";
    static constexpr QStringView arrow = u"-->";

    QList<Cue> cues;
    cues.reserve(expectedCues(text.size()));
    HugePages::advise(cues.data(), cues.capacity() * qsizetype(sizeof(Cue)));
    QString joined;
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        const QStringView index = cursor.readUpToLineBreak();
        const QStringView start = cursor.readUpTo(arrowWithSpaces);
        cursor.passOver(arrow);
        const QStringView end = cursor.readUpToLineBreak();
        const QStringView rawText = joinLines(cursor.readUpTo(blockSeparator), lineSeparator, joined);
        cues.append(Cue::initWithFields(index, start, end, rawText, Cue::Markup::SubRip));
        if (cues.size() == 1)
            qInfo().noquote() << Logging::escaped(cues.first().description());
    }
    // A file of far fewer, longer cues than expected gives back the room it did not use.
    if (cues.capacity() > 2 * cues.size() + 64)
        cues.squeeze();
    return cues;
}

} // namespace SrtParser
