#include "model/SrtParser.h"

#include <QtDebug>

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
    QString readUpToLineBreak()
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
    QString readUpTo(QStringView stop)
    {
        skip();
        const qsizetype from = m_pos;
        qsizetype found = m_text.indexOf(stop, from);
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

    QString take(qsizetype from, qsizetype to)
    {
        m_pos = to;
        if (to == from)
            return {};
        return m_text.sliced(from, to - from).toString();
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

/** Joins the block's lines with single spaces and trims blanks (not line breaks) from both ends. */
QString joinLines(const QString &raw, QStringView lineSeparator)
{
    if (raw.isNull())
        return raw;
    QString joined = raw.contains(lineSeparator) ? QString(raw).replace(lineSeparator.toString(), QStringLiteral(" ")) : raw;
    qsizetype first = 0;
    qsizetype last = joined.size();
    while (first < last && isBlank(joined[first].unicode()))
        ++first;
    while (last > first && isBlank(joined[last - 1].unicode()))
        --last;
    if (first == 0 && last == joined.size())
        return joined;
    return joined.sliced(first, last - first);
}

} // namespace

namespace SrtParser {

QList<LUMSubtitlePart> parse(QStringView text, QStringView blockSeparator, QStringView lineSeparator)
{
    static constexpr QStringView arrowWithSpaces = u" --> ";
    static constexpr QStringView arrow = u"-->";

    QList<LUMSubtitlePart> cues;
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        const QString index = cursor.readUpToLineBreak();
        const QString start = cursor.readUpTo(arrowWithSpaces);
        cursor.passOver(arrow);
        const QString end = cursor.readUpToLineBreak();
        const QString rawText = joinLines(cursor.readUpTo(blockSeparator), lineSeparator);
        cues.append(LUMSubtitlePart::initWithIndex(index, start, end, rawText));
        if (cues.size() == 1)
            qInfo().noquote() << cues.first().description();
    }
    return cues;
}

} // namespace SrtParser
