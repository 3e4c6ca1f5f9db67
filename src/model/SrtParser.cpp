#include "model/SrtParser.h"

#include <QtDebug>
#include <algorithm>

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

/**
 * The first occurrence of `needle` at or after `from`, or -1. The needles are a few characters long
 * and the stretches searched are mostly short, so a plain loop beats a general string matcher.
 */
qsizetype find(QStringView text, qsizetype from, QStringView needle)
{
    const char16_t *data = text.utf16();
    const char16_t *wanted = needle.utf16();
    const qsizetype length = needle.size();
    const char16_t first = wanted[0];
    for (qsizetype i = from, last = text.size() - length; i <= last; ++i) {
        if (data[i] != first)
            continue;
        qsizetype k = 1;
        while (k < length && data[i + k] == wanted[k])
            ++k;
        if (k == length)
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
        const qsizetype from = m_pos;
        const char16_t *data = m_text.utf16();
        const qsizetype n = m_text.size();
        qsizetype i = from;
        while (i < n && !isLineBreak(data[i]))
            ++i;
        return take(from, i);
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
        if (m_text.sliced(m_pos).startsWith(literal))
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

/** Joins the block's lines with single spaces and trims blanks (not line breaks) from both ends. */
QString joinLines(QStringView raw, QStringView lineSeparator)
{
    if (raw.isNull())
        return {};
    QString joined(raw.size(), Qt::Uninitialized);
    QChar *out = joined.data();
    qsizetype length = 0;
    qsizetype copied = 0;
    for (qsizetype at = find(raw, 0, lineSeparator); at >= 0; at = find(raw, copied, lineSeparator)) {
        std::copy(raw.begin() + copied, raw.begin() + at, out + length);
        length += at - copied;
        out[length++] = QLatin1Char(' ');
        copied = at + lineSeparator.size();
    }
    std::copy(raw.begin() + copied, raw.end(), out + length);
    length += raw.size() - copied;

    qsizetype first = 0;
    while (first < length && isBlank(out[first].unicode()))
        ++first;
    while (length > first && isBlank(out[length - 1].unicode()))
        --length;
    joined.truncate(length);
    if (first > 0)
        joined.remove(0, first);
    return joined;
}

} // namespace

namespace SrtParser {

QList<LUMSubtitlePart> parse(const QString &text, QStringView blockSeparator, QStringView lineSeparator)
{
    static constexpr QStringView arrowWithSpaces = u" --> ";
    static constexpr QStringView arrow = u"-->";

    QList<LUMSubtitlePart> cues;
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        const QStringView index = cursor.readUpToLineBreak();
        const QStringView start = cursor.readUpTo(arrowWithSpaces);
        cursor.passOver(arrow);
        const QStringView end = cursor.readUpToLineBreak();
        QString rawText = joinLines(cursor.readUpTo(blockSeparator), lineSeparator);
        cues.append(LUMSubtitlePart::initWithFieldsIn(text, index, start, end, std::move(rawText)));
        if (cues.size() == 1)
            qInfo().noquote() << cues.first().description();
    }
    return cues;
}

} // namespace SrtParser
