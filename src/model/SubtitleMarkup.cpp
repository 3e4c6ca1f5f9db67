/*
 * Turns the markup that subtitle formats put in cue text into plain text plus whole-cue italics
 * and bold. readReference recognises one character reference, numeric or a name from the table.
 * decodeEntities uses it to replace references, and entitiesForXml uses it to rewrite them into
 * forms an XML reader accepts. StyledText collects characters under its current italic and bold
 * flags and tracks whether every visible character carried them. appendSubStationText and
 * appendTaggedText strip override blocks or tags, set those flags as tags open and close, and feed
 * the text between; finish trims the result and resets the builder for the next cue.
 */
#include "model/SubtitleMarkup.h"

#include <algorithm>
#include <optional>

namespace {

// A reference name without "&" and ";", matched case-sensitively, and the code point written for
// it.
struct NamedCharacter
{
    const char *name;
    char32_t code;
};

/** HTML's named references that subtitles use: the XML five, Latin-1's and typography's. */
constexpr NamedCharacter namedCharacters[] = {
    {"amp", 38},       {"lt", 60},        {"gt", 62},        {"quot", 34},      {"apos", 39},
    {"nbsp", 160},     {"iexcl", 161},    {"cent", 162},     {"pound", 163},    {"curren", 164},
    {"yen", 165},      {"brvbar", 166},   {"sect", 167},     {"uml", 168},      {"copy", 169},
    {"ordf", 170},     {"laquo", 171},    {"not", 172},      {"shy", 173},      {"reg", 174},
    {"macr", 175},     {"deg", 176},      {"plusmn", 177},   {"sup2", 178},     {"sup3", 179},
    {"acute", 180},    {"micro", 181},    {"para", 182},     {"middot", 183},   {"cedil", 184},
    {"sup1", 185},     {"ordm", 186},     {"raquo", 187},    {"frac14", 188},   {"frac12", 189},
    {"frac34", 190},   {"iquest", 191},   {"Agrave", 192},   {"Aacute", 193},   {"Acirc", 194},
    {"Atilde", 195},   {"Auml", 196},     {"Aring", 197},    {"AElig", 198},    {"Ccedil", 199},
    {"Egrave", 200},   {"Eacute", 201},   {"Ecirc", 202},    {"Euml", 203},     {"Igrave", 204},
    {"Iacute", 205},   {"Icirc", 206},    {"Iuml", 207},     {"ETH", 208},      {"Ntilde", 209},
    {"Ograve", 210},   {"Oacute", 211},   {"Ocirc", 212},    {"Otilde", 213},   {"Ouml", 214},
    {"times", 215},    {"Oslash", 216},   {"Ugrave", 217},   {"Uacute", 218},   {"Ucirc", 219},
    {"Uuml", 220},     {"Yacute", 221},   {"THORN", 222},    {"szlig", 223},    {"agrave", 224},
    {"aacute", 225},   {"acirc", 226},    {"atilde", 227},   {"auml", 228},     {"aring", 229},
    {"aelig", 230},    {"ccedil", 231},   {"egrave", 232},   {"eacute", 233},   {"ecirc", 234},
    {"euml", 235},     {"igrave", 236},   {"iacute", 237},   {"icirc", 238},    {"iuml", 239},
    {"eth", 240},      {"ntilde", 241},   {"ograve", 242},   {"oacute", 243},   {"ocirc", 244},
    {"otilde", 245},   {"ouml", 246},     {"divide", 247},   {"oslash", 248},   {"ugrave", 249},
    {"uacute", 250},   {"ucirc", 251},    {"uuml", 252},     {"yacute", 253},   {"thorn", 254},
    {"yuml", 255},     {"OElig", 338},    {"oelig", 339},    {"Scaron", 352},   {"scaron", 353},
    {"Yuml", 376},     {"circ", 710},     {"tilde", 732},    {"ensp", 8194},    {"emsp", 8195},
    {"thinsp", 8201},  {"zwnj", 8204},    {"zwj", 8205},     {"lrm", 8206},     {"rlm", 8207},
    {"ndash", 8211},   {"mdash", 8212},   {"lsquo", 8216},   {"rsquo", 8217},   {"sbquo", 8218},
    {"ldquo", 8220},   {"rdquo", 8221},   {"bdquo", 8222},   {"dagger", 8224},  {"Dagger", 8225},
    {"bull", 8226},    {"hellip", 8230},  {"permil", 8240},  {"lsaquo", 8249},  {"rsaquo", 8250},
    {"euro", 8364},    {"trade", 8482},   {"larr", 8592},    {"rarr", 8594},    {"hearts", 9829},
    {"sup", 8835},     {"hyphen", 8208},
};

// ASCII only, so reference and tag names never take in non-Latin letters.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/** A reference at `at` (which holds "&"): its length up to and with ";" and the character it names. */
struct Reference
{
    // Counted from the "&" through the ";", so the caller can step over exactly the reference:
    // "&#233;" gives 6.
    qsizetype length = 0;
    char32_t code = 0;
    // Numeric and XML-name references are the ones entitiesForXml keeps as written.
    bool numeric = false;
    bool xmlName = false; // one of the five names every XML reader knows
};

// Example "&#xE9;" at 0: "#" and "x" are skipped, digits E and 9 give 14*16+9 = 233, the ";" sits
// at 5, so the length is 5+1-0 = 6.
std::optional<Reference> readReference(QStringView text, qsizetype at)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    if (i < n && text[i] == u'#') {
        ++i;
        const bool hex = i < n && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digitsFrom = i;
        char32_t code = 0;
        // At most eight digits are read, so the code fits in char32_t even for eight hex digits; a
        // ninth digit is then not ";" and the reference is refused.
        while (i < n && i - digitsFrom < 8) {
            const char16_t c = text[i].unicode();
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + char32_t(digit);
            ++i;
        }
        // Refused when there are no digits, the text ends, or something other than ";" follows the
        // digits.
        if (i == digitsFrom || i >= n || text[i] != u';')
            return std::nullopt;
        // Zero, values past U+10FFFF and surrogates name no character, so such a reference stays
        // as text.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        return Reference{i + 1 - at, code, true, false};
    }
    const qsizetype nameFrom = i;
    // Names longer than eight characters fail on the ";" test below.
    while (i < n && i - nameFrom < 8 && (isAsciiLetter(text[i]) || isAsciiDigit(text[i])))
        ++i;
    if (i == nameFrom || i >= n || text[i] != u';')
        return std::nullopt;
    const QStringView name = text.sliced(nameFrom, i - nameFrom);
    for (const NamedCharacter &named : namedCharacters) {
        if (name == QLatin1StringView(named.name)) {
            // Relies on the table's first five entries being the XML names; reordering them
            // changes what entitiesForXml keeps.
            const bool xmlName = &named - namedCharacters < 5;
            return Reference{i + 1 - at, named.code, false, xmlName};
        }
    }
    return std::nullopt;
}

// Code points above U+FFFF become a surrogate pair; readReference never passes zero or a surrogate
// here.
void appendCode(QString &out, char32_t code)
{
    if (code > 0xFFFF) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

// Only these ASCII characters collapse; a no-break space reaches appendVisible and is kept.
bool isXmlWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

} // namespace

namespace SubtitleMarkup {

// An unrecognised "&" is stepped over by one and later copied with the surrounding slice. "a &amp
// b &lt;" gives "a &amp b <", since "amp" is followed by a space, not ";".
QString decodeEntities(QStringView text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    // Output is never rescanned, so "&amp;lt;" decodes to "&lt;", not "<".
    for (; amp >= 0; amp = text.indexOf(u'&', amp)) {
        const auto reference = readReference(text, amp);
        if (!reference) {
            ++amp;
            continue;
        }
        out.append(text.sliced(copied, amp - copied));
        appendCode(out, reference->code);
        amp += reference->length;
        copied = amp;
    }
    out.append(text.sliced(copied));
    return out;
}

QString entitiesForXml(QStringView text)
{
    QString out;
    // Room for a few references growing longer.
    out.reserve(text.size() + 16);
    qsizetype copied = 0;
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', amp)) {
        // The text before each "&" is copied before the reference is judged.
        out.append(text.sliced(copied, amp - copied));
        const auto reference = readReference(text, amp);
        if (reference && (reference->numeric || reference->xmlName)) {
            out.append(text.sliced(amp, reference->length));
            amp += reference->length;
        } else if (reference) {
            // Any other table name becomes its code point in decimal, which every XML reader
            // accepts.
            out += QStringLiteral("&#%1;").arg(quint32(reference->code));
            amp += reference->length;
        } else {
            // A bare "&" or one readReference refuses is escaped; "&#0;" thus becomes "&amp;#0;".
            out += QLatin1StringView("&amp;");
            ++amp;
        }
        copied = amp;
    }
    out.append(text.sliced(copied));
    return out;
}

bool isBlank(QChar c)
{
    // ASCII fast path: only space and tab, so a trailing newline is not trimmed.
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

// The end is found first so an all-blank text stops the start scan at 0. Truncating before
// removing keeps both indices valid.
void trimBlanks(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    qsizetype first = 0;
    while (first < end && isBlank(text[first]))
        ++first;
    if (end < text.size())
        text.truncate(end);
    if (first > 0)
        text.remove(0, first);
}

// White space is kept but leaves the flags alone, so an unstyled space between two italic words
// does not clear italics.
void StyledText::appendVisible(QChar c)
{
    m_text += c;
    if (!c.isSpace()) {
        m_anyVisible = true;
        m_allItalic = m_allItalic && italic;
        m_allBold = m_allBold && bold;
    }
}

void StyledText::append(QChar c)
{
    if (!m_collapse) {
        appendVisible(c);
        return;
    }
    // A run of white space becomes one pending space, recorded only once the line has text and
    // written only before the next visible character. This drops spaces at both ends: "  a \n b "
    // collects "a b".
    if (isXmlWhiteSpace(c)) {
        if (m_text.size() > m_lineStart)
            m_pendingSpace = true;
        return;
    }
    if (m_pendingSpace) {
        m_text += u' ';
        m_pendingSpace = false;
    }
    appendVisible(c);
}

void StyledText::append(QStringView run)
{
    if (!m_collapse && italic && bold) {
        // Nothing this run holds can clear a flag.
        if (!m_anyVisible)
            m_anyVisible = std::any_of(run.begin(), run.end(), [](QChar c) { return !c.isSpace(); });
        m_text.append(run);
        return;
    }
    // Character by character so each visible one updates the flags and collapsing applies.
    for (const QChar c : run)
        append(c);
}

void StyledText::lineBreak()
{
    // Each call adds one space, so an empty line between two lines gives two.
    if (!m_collapse) {
        m_text += u' ';
        return;
    }
    // A pending space is dropped, and an empty line adds nothing. Moving m_lineStart past the
    // space keeps white space at the next line's start from becoming pending.
    m_pendingSpace = false;
    if (m_text.size() > m_lineStart) {
        m_text += u' ';
        m_lineStart = m_text.size();
    }
}

Styled StyledText::finish()
{
    Styled styled;
    // A cue of only spaces gets neither style, since nothing visible was added.
    trimBlanks(m_text);
    styled.text = std::move(m_text);
    styled.italics = m_anyVisible && m_allItalic;
    styled.bold = m_anyVisible && m_allBold;
    // The builder returns to its starting state for the next cue; the public italic and bold stay
    // as the caller set them.
    m_text = QString();
    m_lineStart = 0;
    m_pendingSpace = false;
    m_anyVisible = false;
    m_allItalic = true;
    m_allBold = true;
    return styled;
}

bool hasOverrideBlock(QStringView text)
{
    // Only the opening "{\" is looked for; a closing brace is not required.
    return text.contains(u"{\\");
}

void appendSubStationText(QStringView text, StyledText &out, SubStationOptions options)
{
    // The style on entry is the line's own: "\r" and "\i" or "\b" without a number return to it.
    const bool lineItalic = out.italic;
    const bool lineBold = out.bold;
    bool drawing = false;

    // The number that follows a tag's name, or -1 when none does; `at` is moved past it.
    const auto number = [](QStringView block, qsizetype &at) {
        int value = -1;
        // Reading stops once the value reaches 100000, so the int cannot overflow; digits left
        // over are passed by the search for the next backslash.
        while (at < block.size() && isAsciiDigit(block[at]) && value < 100000) {
            value = std::max(value, 0) * 10 + (block[at].unicode() - u'0');
            ++at;
        }
        return value;
    };
    const auto readBlock = [&](QStringView block) {
        for (qsizetype at = block.indexOf(u'\\'); at >= 0; at = block.indexOf(u'\\', at)) {
            ++at;
            if (at >= block.size())
                break;
            const QChar tag = block[at++];
            // A tag is one letter and a number here; "\blur", "\iclip", "\pos", "\pbo" are others.
            const bool ends = at >= block.size() || block[at] == u'\\' || isAsciiDigit(block[at]);
            if (!ends && tag != u'r')
                continue;
            const int value = number(block, at);
            // "\i0" turns italics off and any other number turns them on. For "\b", 1 or a weight
            // of at least 600 is bold: "\b700" is bold, "\b400" is not.
            if (tag == u'i')
                out.italic = value < 0 ? lineItalic : value != 0;
            else if (tag == u'b')
                out.bold = value < 0 ? lineBold : (value == 1 || value >= 600);
            else if (tag == u'p')
                drawing = value > 0;
            else if (tag == u'r') {
                out.italic = lineItalic;
                out.bold = lineBold;
            }
        }
    };

    const qsizetype n = text.size();
    qsizetype from = 0;
    // Positions asked only grow (i+1 increases), as ForwardFinder requires.
    ForwardFinder closeBrace(text, u'}');
    const auto flush = [&](qsizetype to) {
        if (!drawing && to > from)
            out.append(text.sliced(from, to - from));
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        // A "{" with no "}" after it falls through to ++i and stays as text.
        if (c == u'{' && (options.everyBrace || (i + 1 < n && text[i + 1] == u'\\'))) {
            const qsizetype close = closeBrace.from(i + 1);
            if (close >= 0) {
                // Text before the block is flushed with the style before it; reading the block
                // first would restyle that text.
                flush(i);
                readBlock(text.sliced(i + 1, close - i - 1));
                i = from = close + 1;
                continue;
            }
        } else if (c == u'\\' && options.escapes && i + 1 < n) {
            const QChar escaped = text[i + 1];
            if (escaped == u'N' || escaped == u'n' || escaped == u'h') {
                flush(i);
                if (!drawing) {
                    if (escaped == u'h')
                        out.append(QChar(u' '));
                    else
                        out.lineBreak();
                }
                i = from = i + 2;
                continue;
            }
        }
        ++i;
    }
    // Whatever follows the last block or escape, unless a drawing is still open.
    flush(n);
}

void appendTaggedText(QStringView text, StyledText &out, TagOptions options)
{
    // Depth counters let nested "<i><i>x</i></i>" stay italic until the last close. Clamping at 0
    // keeps stray closing tags harmless, and OR-ing with the base means no tag can clear the
    // caller's style.
    const bool baseItalic = out.italic;
    const bool baseBold = out.bold;
    int italicDepth = 0;
    int boldDepth = 0;
    int annotationDepth = 0;

    const auto appendSegment = [&](QStringView segment) {
        if (segment.isEmpty() || annotationDepth > 0)
            return;
        // Decoding runs after tags are split off, so "&lt;i&gt;" is shown as "<i>" and not taken
        // as a tag; text without "&" is not copied.
        const QString decoded = segment.contains(u'&') ? decodeEntities(segment) : QString();
        const QStringView plain = decoded.isNull() ? segment : QStringView(decoded);
        if (!options.lineBreaksBreak) {
            out.append(plain);
            return;
        }
        qsizetype from = 0;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (plain[i] != u'\n' && plain[i] != u'\r')
                continue;
            out.append(plain.sliced(from, i - from));
            out.lineBreak();
            // "\r\n" is one break, and a lone "\r" or "\n" is one each.
            if (plain[i] == u'\r' && i + 1 < plain.size() && plain[i + 1] == u'\n')
                ++i;
            from = i + 1;
        }
        out.append(plain.sliced(from));
    };

    const qsizetype n = text.size();
    qsizetype from = 0;
    ForwardFinder closeAngle(text, u'>');
    for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
        if (text.sliced(lt).startsWith(u"<!--")) {
            appendSegment(text.sliced(from, lt - from));
            const qsizetype end = text.indexOf(u"-->", lt + 4);
            // An unclosed comment drops the rest of the text; otherwise the next "<" is searched
            // from just after "-->".
            from = end < 0 ? n : end + 3;
            if (end < 0)
                break;
            lt = from - 1;
            continue;
        }
        const qsizetype gt = closeAngle.from(lt + 1);
        // Without a ">", the rest of the text, "<" included, is appended as text below.
        if (gt < 0)
            break;
        QStringView tag = text.sliced(lt + 1, gt - lt - 1);
        const bool closing = tag.startsWith(u'/');
        if (closing)
            tag = tag.sliced(1);
        // "<>" and "</>" stay in the text, since from is not moved.
        if (tag.isEmpty())
            continue;
        // "<3 you>" stays as text and "<00:01.000>" is removed; a closing tag starting with a
        // digit is always text.
        if (isAsciiDigit(tag[0])) {
            // WebVTT's timestamps, "<00:01.000>"; anything else with a digit is text ("<3").
            const bool timestamp = !closing && std::all_of(tag.begin(), tag.end(), [](QChar c) {
                return isAsciiDigit(c) || c == u':' || c == u'.';
            });
            if (!timestamp)
                continue;
        } else if (!isAsciiLetter(tag[0])) {
            // "< b>" or "<-" stays as text.
            continue;
        }
        qsizetype nameLength = 0;
        // The name is the leading letters and digits: "c.x" gives "c", "v Name" gives "v", "br/"
        // gives "br".
        while (nameLength < tag.size() && (isAsciiLetter(tag[nameLength]) || isAsciiDigit(tag[nameLength])))
            ++nameLength;
        const QStringView name = tag.first(nameLength);
        appendSegment(text.sliced(from, lt - from));
        from = gt + 1;
        lt = gt; // the next tag begins after this one
        const int step = closing ? -1 : 1;
        const auto is = [&name](QLatin1StringView wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; };
        if (is(QLatin1StringView("i")) || is(QLatin1StringView("em")))
            italicDepth = std::max(0, italicDepth + step);
        else if (is(QLatin1StringView("b")) || is(QLatin1StringView("strong")))
            boldDepth = std::max(0, boldDepth + step);
        else if (is(QLatin1StringView("rt")))
            annotationDepth = std::max(0, annotationDepth + step);
        else if (is(QLatin1StringView("br")) && options.brBreaks)
            out.lineBreak();
        // The new style applies from the next segment on.
        out.italic = baseItalic || italicDepth > 0;
        out.bold = baseBold || boldDepth > 0;
    }
    appendSegment(text.sliced(from));
    // Styles left open ("<i>a") end with this call, leaving the caller's flags as they were.
    out.italic = baseItalic;
    out.bold = baseBold;
}

} // namespace SubtitleMarkup
