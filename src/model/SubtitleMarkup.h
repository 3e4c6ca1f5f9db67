#pragma once

#include <QString>
#include <QStringView>

/**
 * The markup that subtitle formats put in a cue's text, and the text the player shows for it.
 *
 * Every format ends in the same cue: its lines joined by one space, as SubRip's lines are, white
 * space (tab and Unicode blanks) trimmed from both ends, and the italics or bold flag set when that
 * style covers every visible character, as "<i>…</i>" around a whole SubRip cue does.
 */
namespace SubtitleMarkup {

/**
 * `text` with its character references decoded: "&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
 * "&nbsp;" (U+00A0) and the other common HTML names, "&#233;" and "&#xE9;". A bare "&", an
 * unknown name and a number that is no character stay as they are.
 */
QString decodeEntities(QStringView text);

/**
 * `text` with every "&" that an XML reader would refuse made acceptable to it: HTML's named
 * references become numeric ones ("&nbsp;" gives "&#160;"), and a bare "&" or an unknown name's
 * becomes "&amp;". The five XML names and numeric references stay.
 */
QString entitiesForXml(QStringView text);

/** Whether `c` is a tab or a Unicode blank (category Zs): what a cue's ends are trimmed of. */
bool isBlank(QChar c);

/** Removes blanks from both ends of `text`. */
void trimBlanks(QString &text);

/**
 * Finds the next occurrence of a character at or after positions that never go back, searching
 * each stretch of the text once: a text of many "<" and a distant ">" (or none) costs one pass, not
 * one pass for each "<".
 */
class ForwardFinder
{
public:
    ForwardFinder(QStringView text, QChar wanted)
        : m_text(text)
        , m_wanted(wanted)
    {
    }

    /** The first occurrence at or after `at` (no less than the last `at` asked), or -1. */
    qsizetype from(qsizetype at)
    {
        if (m_found >= at)
            return m_found;
        if (m_none)
            return -1;
        m_found = m_text.indexOf(m_wanted, at);
        m_none = m_found < 0;
        return m_found;
    }

private:
    QStringView m_text;
    QChar m_wanted;
    qsizetype m_found = -1;
    bool m_none = false;
};

/** A cue's text and the styles that cover all of it. */
struct Styled
{
    QString text;
    bool italics = false;
    bool bold = false;
};

/**
 * Builds a cue's text run by run. Each visible character is appended with the current style; a
 * line break joins lines with one space. In collapsing mode (markup formats: SAMI, TTML) runs of
 * white space are one space, lines are trimmed and empty lines dropped, as a browser lays them out.
 */
class StyledText
{
public:
    explicit StyledText(bool collapseWhiteSpace = false)
        : m_collapse(collapseWhiteSpace)
    {
    }

    bool italic = false;
    bool bold = false;

    void append(QStringView run);
    void append(QChar c);
    void lineBreak();

    bool isEmpty() const { return m_text.isEmpty(); }

    /** The text, trimmed, with the styles that covered every visible character; the builder is reset. */
    Styled finish();

private:
    void appendVisible(QChar c);

    QString m_text;
    qsizetype m_lineStart = 0;
    bool m_collapse;
    bool m_pendingSpace = false;
    bool m_anyVisible = false;
    bool m_allItalic = true;
    bool m_allBold = true;
};

/** How SubStation text is read. */
struct SubStationOptions
{
    /** "\N" and "\n" break lines and "\h" is a space (SubStation itself; not SubRip). */
    bool escapes = true;
    /** Every "{…}" is removed, as SubStation hides comments too; otherwise only blocks that begin "{\". */
    bool everyBrace = true;
};

/**
 * Appends SubStation text to `out`: override blocks removed, their "\i", "\b", "\r" and "\p" tags
 * followed (drawing commands between "\p1" and "\p0" skipped), `out`'s style at the start taken as
 * the line's own style, the one "\r" returns to.
 */
void appendSubStationText(QStringView text, StyledText &out, SubStationOptions options = {});

/** Whether `text` holds a SubStation override block, "{\". */
bool hasOverrideBlock(QStringView text);

/** How HTML-like text is read. */
struct TagOptions
{
    /** "<br>" breaks lines (SAMI); otherwise it is removed like any other tag. */
    bool brBreaks = false;
    /** Line breaks in the text itself break lines (WebVTT, SubViewer); otherwise they are white space. */
    bool lineBreaksBreak = true;
};

/**
 * Appends text with HTML-like tags to `out`: "<i>" and "<b>" (and "<em>", "<strong>") style what
 * they enclose, "<rt>" annotations and "<!-- -->" comments are left out, every other tag (WebVTT's
 * "<c.x>", "<v Name>", "<00:01.000>", "<font>", …) is removed, and character references are decoded.
 */
void appendTaggedText(QStringView text, StyledText &out, TagOptions options = {});

} // namespace SubtitleMarkup
