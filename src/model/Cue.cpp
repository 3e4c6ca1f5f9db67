#include "model/Cue.h"

#include <QJsonValue>
#include <QXmlStreamReader>
#include <algorithm>
#include <new>
#include <optional>
#include <QtDebug>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/SubtitleMarkup.h"
#include "platform/Logging.h"

namespace {

const QString kIndex = QStringLiteral("index");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kStartSeconds = QStringLiteral("startSeconds");
const QString kEndSeconds = QStringLiteral("endSeconds");
const QString kText = QStringLiteral("text");

struct SingleElement
{
    QString tag;
    QString content;
};

bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

/** Character data that an XML reader hands back unchanged: no markup, references or line-end normalisation. */
bool isPlainCharacter(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n';
    return c != u'<' && c != u'>' && c != u'&' && (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

/** The single element of a plain cue: its tag, and where its content lies in the cue's text. */
struct PlainElement
{
    QStringView tag;
    qsizetype contentStart;
    qsizetype contentEnd;
};

/**
 * The common cue "<i>text</i>": an element without attributes holding plain character data. Reads
 * it without an XML reader, with the same result; nothing for any other text.
 */
std::optional<PlainElement> readPlainElement(QStringView raw)
{
    const qsizetype n = raw.size();
    qsizetype i = 1;
    if (n < 2 || !isNameStart(raw[i].unicode()))
        return std::nullopt;
    while (i < n && isNameChar(raw[i].unicode()))
        ++i;
    if (i >= n || raw[i] != QLatin1Char('>'))
        return std::nullopt;
    const QStringView name = raw.sliced(1, i - 1);
    const qsizetype contentStart = i + 1;
    const qsizetype contentEnd = n - name.size() - 3; // before "</name>"
    if (contentEnd < contentStart || raw.sliced(contentEnd, 2) != u"</"
        || raw.sliced(contentEnd + 2, name.size()) != name || raw[n - 1] != QLatin1Char('>'))
        return std::nullopt;
    for (const QChar c : raw.sliced(contentStart, contentEnd - contentStart)) {
        if (!isPlainCharacter(c.unicode()))
            return std::nullopt;
    }
    return PlainElement{name, contentStart, contentEnd};
}

/**
 * Reads `raw` as one XML document. Returns the root element's qualified name ("x:i" stays "x:i") and
 * its character data when the document is well formed; logs the reader's error and returns nothing
 * otherwise.
 */
std::optional<SingleElement> readSingleElement(const QString &raw)
{
    // A well-formed document ends with ">" (its root's end tag, or a comment or processing
    // instruction after it), give or take white space. Any other text would only make the reader
    // fail after reading all of it, which for a whole file read as one cue is most of the parse.
    qsizetype last = raw.size() - 1;
    while (last >= 0 && (raw[last] == u' ' || raw[last] == u'\t' || raw[last] == u'\n' || raw[last] == u'\r'))
        --last;
    if (last < 0 || raw[last] != QLatin1Char('>')) {
        qInfo().noquote() << QStringLiteral("caught exception! The text does not end with a tag.");
        return std::nullopt;
    }
    QXmlStreamReader xml(raw.toUtf8());
    SingleElement element;
    bool haveRoot = false;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 0) {
                element.tag = xml.qualifiedName().toString();
                haveRoot = true;
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth > 0)
                element.content += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        qInfo().noquote() << QStringLiteral("caught exception! %1").arg(Logging::escaped(xml.errorString()));
        return std::nullopt;
    }
    if (!haveRoot)
        return std::nullopt;
    return element;
}

/** Whether `text` holds "&" or "{", the characters SubRip's markup adds to the tags': one pass, eight at a time. */
bool holdsReferenceOrBrace(QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
#if defined(__SSE2__)
    const __m128i ampersand = _mm_set1_epi16(u'&');
    const __m128i brace = _mm_set1_epi16(u'{');
    for (; end - at >= 8; at += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, ampersand), _mm_cmpeq_epi16(v, brace))))
            return true;
    }
#endif
    for (; at < end; ++at) {
        if (*at == u'&' || *at == u'{')
            return true;
    }
    return false;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int twoDigits(QStringView s, qsizetype at)
{
    if (!isAsciiDigit(s[at]) || !isAsciiDigit(s[at + 1]))
        return -1;
    return (s[at].unicode() - '0') * 10 + (s[at + 1].unicode() - '0');
}

QString cut(const QString &s, qsizetype limit, qsizetype keep)
{
    if (s.isNull())
        return QStringLiteral("(null)");
    return s.size() > limit ? s.left(keep) : s;
}

} // namespace

Cue::Fields::Fields(QStringView index, QStringView start, QStringView end)
{
    const QStringView fields[3] = {index, start, end};
    const qsizetype total = index.size() + start.size() + end.size();
    const bool latin1 = std::all_of(std::begin(fields), std::end(fields), [](QStringView field) {
        return std::all_of(field.begin(), field.end(), [](QChar c) { return c.unicode() < 0x100; });
    });
    if (latin1 && total <= kInlineCharacters) {
        new (&m_inline) Inline{};
        char *out = m_inline.characters;
        for (int i = 0; i < 3; ++i) {
            m_inline.lengths[i] = fields[i].isNull() ? qint8(-1) : qint8(fields[i].size());
            for (const QChar c : fields[i])
                *out++ = char(c.unicode());
        }
        return;
    }
    new (&m_wide) Wide{};
    m_isWide = true;
    m_wide.characters.reserve(total);
    for (int i = 0; i < 3; ++i) {
        m_wide.lengths[i] = fields[i].isNull() ? -1 : qint32(fields[i].size());
        m_wide.characters.append(fields[i]);
    }
}

Cue Cue::initWithIndex(const QString &index, const QString &start, const QString &end,
                       QString rawText, Markup markup)
{
    Cue part;
    part.m_fields = Fields(index, start, end);
    part.startSeconds = getSecondsFromTime(start);
    part.endSeconds = getSecondsFromTime(end);
    if (markup == Markup::SubRip)
        part.setSubRipText(std::move(rawText));
    else
        part.setRawText(std::move(rawText));
    return part;
}

Cue Cue::initWithFields(QStringView index, QStringView start, QStringView end, QStringView rawText, Markup markup)
{
    Cue part;
    part.m_fields = Fields(index, start, end);
    part.startSeconds = getSecondsFromTime(start);
    part.endSeconds = getSecondsFromTime(end);
    part.setText(rawText, markup);
    return part;
}

void Cue::setText(QStringView rawText, Markup markup)
{
    // The common cases copy just the text shown, at its size; the rest go the way of an owned text.
    if (markup == Markup::SubRip && holdsReferenceOrBrace(rawText)) {
        setSubRipText(rawText.toString());
        return;
    }
    if (!rawText.startsWith(QLatin1Char('<'))) {
        text = rawText.isNull() ? QStringLiteral("") : rawText.toString();
        return;
    }
    if (const auto plain = readPlainElement(rawText); plain && plain->contentEnd > plain->contentStart) {
        italics = plain->tag == u"i";
        bold = plain->tag == u"b";
        text = rawText.sliced(plain->contentStart, plain->contentEnd - plain->contentStart).toString();
        return;
    }
    setRawText(rawText.toString());
}

void Cue::setRawText(QString rawText)
{
    const auto takeStyle = [this](QStringView tag) {
        italics = tag == u"i";
        bold = tag == u"b";
    };
    if (!rawText.startsWith(QLatin1Char('<'))) {
        text = std::move(rawText);
    } else if (const auto plain = readPlainElement(rawText); plain && plain->contentEnd > plain->contentStart) {
        takeStyle(plain->tag);
        // Cut the content out in place: the text is usually the parser's own copy.
        rawText.truncate(plain->contentEnd);
        rawText.remove(0, plain->contentStart);
        text = std::move(rawText);
    } else if (plain) { // an empty element
        text = stringByStrippingXML(rawText);
    } else if (const auto element = readSingleElement(rawText); element && !element->content.isEmpty()) {
        takeStyle(element->tag);
        text = element->content;
    } else {
        text = stringByStrippingXML(rawText);
    }
    if (text.isNull())
        text = QStringLiteral("");
}

void Cue::setSubRipText(QString rawText)
{
    // Most cues hold neither character: they are read as tags alone, with nothing more to do.
    if (!holdsReferenceOrBrace(rawText)) {
        setRawText(std::move(rawText));
        return;
    }
    bool overrideItalics = false;
    bool overrideBold = false;
    if (SubtitleMarkup::hasOverrideBlock(rawText)) {
        SubtitleMarkup::StyledText out;
        SubtitleMarkup::appendSubStationText(rawText, out, {.escapes = false, .everyBrace = false});
        SubtitleMarkup::Styled styled = out.finish();
        overrideItalics = styled.italics;
        overrideBold = styled.bold;
        rawText = std::move(styled.text);
    }
    if (!rawText.contains(QLatin1Char('&'))) {
        setRawText(std::move(rawText));
    } else if (!rawText.startsWith(QLatin1Char('<'))) {
        text = SubtitleMarkup::decodeEntities(rawText);
    } else if (const auto element = readSingleElement(SubtitleMarkup::entitiesForXml(rawText));
               element && !element->content.isEmpty()) {
        // The reader resolves the references: HTML's names were handed to it as numbers.
        italics = element->tag == u"i";
        bold = element->tag == u"b";
        text = element->content;
    } else {
        text = SubtitleMarkup::decodeEntities(stringByStrippingXML(rawText));
    }
    italics = italics || overrideItalics;
    bold = bold || overrideBold;
    if (text.isNull())
        text = QStringLiteral("");
}

Cue Cue::initWithDictionary(const QJsonObject &dictionary)
{
    Cue part;
    part.m_fields = Fields(dictionary.value(kIndex).toString(), dictionary.value(kStart).toString(),
                           dictionary.value(kEnd).toString());
    part.startSeconds = dictionary.value(kStartSeconds).toDouble();
    part.endSeconds = dictionary.value(kEndSeconds).toDouble();
    part.text = dictionary.value(kText).toString();
    if (part.text.isNull())
        part.text = QStringLiteral("");
    return part;
}

QJsonObject Cue::getDictionaryFromSubtitlePart() const
{
    // A cue cut short at the end of a file has no index or times; it is stored with empty texts.
    const auto orEmpty = [](const QString &field) { return field.isNull() ? QStringLiteral("") : field; };
    return QJsonObject{
        {kIndex, orEmpty(index())},
        {kStart, orEmpty(start())},
        {kEnd, orEmpty(end())},
        {kStartSeconds, startSeconds},
        {kEndSeconds, endSeconds},
        {kText, text.isNull() ? QStringLiteral("") : text},
    };
}

double Cue::getSecondsFromTime(QStringView t)
{
    // h:mm:ss,SSS or hh:mm:ss,SSS (the separator may be a full stop), then the end or white space.
    const qsizetype hourDigits = t.size() >= 2 && isAsciiDigit(t[1]) ? 2 : 1;
    const qsizetype length = hourDigits + 10;
    if (t.size() < length || (t.size() > length && !t[length].isSpace()))
        return 0;
    const qsizetype m0 = hourDigits + 1, s0 = m0 + 3, ms0 = s0 + 3;
    if (t[m0 - 1] != QLatin1Char(':') || t[s0 - 1] != QLatin1Char(':'))
        return 0;
    if (t[ms0 - 1] != QLatin1Char(',') && t[ms0 - 1] != QLatin1Char('.'))
        return 0;
    int hours = hourDigits == 2 ? twoDigits(t, 0) : (isAsciiDigit(t[0]) ? t[0].unicode() - '0' : -1);
    const int minutes = twoDigits(t, m0);
    const int seconds = twoDigits(t, s0);
    if (hours < 0 || minutes < 0 || seconds < 0 || !isAsciiDigit(t[ms0]) || !isAsciiDigit(t[ms0 + 1])
        || !isAsciiDigit(t[ms0 + 2]))
        return 0;
    if (hours > 12 || minutes > 59 || seconds > 59)
        return 0;
    if (hours == 12) // the 12-hour clock: "12" is the first hour
        hours = 0;
    const int millis = (t[ms0].unicode() - '0') * 100 + (t[ms0 + 1].unicode() - '0') * 10
        + (t[ms0 + 2].unicode() - '0');
    return double(hours * 3600 + minutes * 60 + seconds) + millis / 1000.0;
}

QString Cue::stringByStrippingXML(QStringView text)
{
    // Deleting the leftmost "<[^>]+>" never creates a new match to the left of the deletion: a "<"
    // left there is either followed by ">" (which stays) or has no ">" after it at all. So one left
    // to right pass, skipping each deleted tag, gives the same text as repeated deletion.
    const qsizetype n = text.size();
    const qsizetype lastClose = text.lastIndexOf(QLatin1Char('>'));
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        i = text.indexOf(QLatin1Char('<'), i);
        if (i < 0 || lastClose <= i + 1)
            break;
        if (text[i + 1] == QLatin1Char('>')) {
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('>'), i + 2);
        if (out.isNull())
            out.reserve(n);
        out.append(text.sliced(copied, i - copied));
        copied = close + 1;
        i = close + 1;
    }
    if (copied == 0)
        return text.toString();
    out.append(text.sliced(copied));
    return out;
}

QString Cue::description() const
{
    return QStringLiteral("Subtitle: Index=%1 Start=%2 End=%3 Text=%4")
        .arg(cut(index(), 20, 20), cut(start(), 20, 20), cut(end(), 20, 20), cut(text, 200, 100));
}
