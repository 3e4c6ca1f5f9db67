/*
 * Recognizes a subtitle text's format from its opening and hands the text to that format's reader,
 * and implements the time and line helpers the readers share. recognize skips a leading byte-order
 * mark and white space, then decides by the first character and first line: a WEBVTT header,
 * SubStation section names, bracketed or braced numbers, an XML root element or a SubViewer time
 * line; otherwise an arrow in the first 4096 characters means SubRip. parse runs the matching
 * reader and, for all formats but SubRip, logs the format, cue count and first cue. CueCollector
 * turns readers' times and styled text into numbered, ordered cues.
 */
#include "model/SubtitleFormats.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "model/SubtitleFormatReaders.h"
#include "model/SubtitleIngest.h"
#include "platform/Logging.h"

using SubtitleFormats::Format;

namespace {

// Only 0 through 9 pass, unlike QChar::isDigit, which also accepts digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/** Passes over digits at `at`; whether there was at least one. */
bool skipDigits(QStringView text, qsizetype &at)
{
    const qsizetype from = at;
    while (at < text.size() && isAsciiDigit(text[at]))
        ++at;
    return at > from;
}

/** Whether `text` at `at` holds `open`, digits and `close`; `at` is moved past them. */
bool bracketedNumber(QStringView text, qsizetype &at, QChar open, QChar close)
{
    // On failure `at` may already be past the opening bracket or the digits; the callers here only
    // use it after success.
    if (at >= text.size() || text[at] != open)
        return false;
    ++at;
    if (!skipDigits(text, at) || at >= text.size() || text[at] != close)
        return false;
    ++at;
    return true;
}

// A line may end at "\r" alone, as LineReader also allows.
QStringView firstLine(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return text.first(end);
}

/** The root element's name of an XML or HTML text at its start (after declarations and comments). */
QStringView rootElementName(QStringView text)
{
    // Processing instructions, comments and a document type declaration are skipped in turn; text
    // not starting with "<", or any of them left unclosed, gives an empty name.
    qsizetype at = 0;
    for (;;) {
        while (at < text.size() && text[at].isSpace())
            ++at;
        if (at + 1 >= text.size() || text[at] != u'<')
            return {};
        const QStringView rest = text.sliced(at);
        qsizetype close = -1;
        qsizetype closeLength = 1;
        if (rest.startsWith(u"<?")) {
            close = text.indexOf(u"?>", at + 2);
            closeLength = 2;
        } else if (rest.startsWith(u"<!--")) {
            close = text.indexOf(u"-->", at + 4);
            closeLength = 3;
        } else if (rest.startsWith(u"<!")) {
            // A document type declaration, with its internal subset in brackets if it has one.
            close = text.indexOf(u'>', at + 2);
            // The "[" is only looked for before the first ">", so a bracket later in the document
            // is not taken for a subset; with a subset, the declaration ends at the first ">"
            // after its "]".
            const qsizetype subset = close < 0 ? -1 : text.first(close).indexOf(u'[', at + 2);
            if (subset >= 0) {
                const qsizetype subsetEnd = text.indexOf(u']', subset);
                close = subsetEnd < 0 ? -1 : text.indexOf(u'>', subsetEnd);
            }
        } else {
            break;
        }
        if (close < 0)
            return {};
        at = close + closeLength;
    }
    // The name runs to white space, ">" or "/", so "<tt xmlns=…>" gives "tt" and "<SAMI>" gives
    // "SAMI".
    qsizetype end = at + 1;
    while (end < text.size() && !text[end].isSpace() && text[end] != u'>' && text[end] != u'/')
        ++end;
    return text.sliced(at + 1, end - at - 1);
}

Format subStationKind(QStringView text)
{
    // The script's header and styles come before its events.
    text = text.first(std::min<qsizetype>(text.size(), 65536));
    // The styles' section names the version; else the script's type does.
    if (text.contains(u"[V4+ Styles]", Qt::CaseInsensitive))
        return Format::AdvancedSubStation;
    if (text.contains(u"[V4 Styles]", Qt::CaseInsensitive))
        return Format::SubStationAlpha;
    // A ScriptType of "v4.00" means SubStation Alpha; any other value, or none, is read as
    // Advanced SubStation Alpha.
    const qsizetype type = text.indexOf(u"ScriptType:", 0, Qt::CaseInsensitive);
    if (type >= 0) {
        const QStringView value = firstLine(text.sliced(type + 11)).trimmed();
        if (value.compare(u"v4.00", Qt::CaseInsensitive) == 0)
            return Format::SubStationAlpha;
    }
    return Format::AdvancedSubStation;
}

/** SubRip: a time line's arrow in the first lines. */
bool looksLikeSubRip(QStringView text)
{
    constexpr qsizetype lookAhead = 4096;
    return text.first(std::min(text.size(), lookAhead)).contains(u"-->");
}

} // namespace

namespace SubtitleFormatReaders {

QString timeCode(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    const qint64 hours = ms / 3600000;
    const int minutes = int(ms / 60000 % 60);
    const int secs = int(ms / 1000 % 60);
    const int millis = int(ms % 1000);
    // Hours below 100 take two digits: 3723004 ms gives "01:02:03,004". From 100 hours on they are
    // written in full, with ":mm:ss,mmm" filling the last ten characters, so 360000000 ms gives
    // "100:00:00,000".
    QString code = hours < 100 ? QString(12, Qt::Uninitialized) : QString::number(hours) + QString(10, Qt::Uninitialized);
    QChar *out = code.data();
    qsizetype at = 0;
    if (hours < 100) {
        out[0] = QLatin1Char(char('0' + hours / 10));
        out[1] = QLatin1Char(char('0' + hours % 10));
        at = 2;
    } else {
        at = code.size() - 10;
    }
    const auto two = [&](int value) {
        out[at++] = QLatin1Char(char('0' + value / 10));
        out[at++] = QLatin1Char(char('0' + value % 10));
    };
    out[at++] = u':';
    two(minutes);
    out[at++] = u':';
    two(secs);
    out[at++] = u',';
    out[at++] = QLatin1Char(char('0' + millis / 100));
    two(millis % 100);
    return code;
}

double seconds(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    // Whole seconds and the millisecond remainder are added separately, so 1500 ms gives 1 + 0.5.
    return double(ms / 1000) + double(ms % 1000) / 1000.0;
}

qint64 milliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    if (!(ms < double(latestMilliseconds))) // NaN too
        return latestMilliseconds;
    // Rounding is to the nearest and negatives become 0, so 0.0014 s gives 1 ms and -2 s gives 0.
    return std::max<qint64>(0, std::llround(ms));
}

void CueCollector::add(qint64 startMs, qint64 endMs, SubtitleMarkup::Styled styled)
{
    // A cue without text is dropped before it takes a number, so the numbers stay consecutive.
    if (styled.text.isEmpty())
        return;
    startMs = std::clamp<qint64>(startMs, 0, latestMilliseconds);
    endMs = std::clamp<qint64>(endMs, 0, latestMilliseconds);
    Cue cue = Cue::initWithIndex(QString::number(m_cues.size() + 1), timeCode(startMs), timeCode(endMs), QString());
    cue.startSeconds = seconds(startMs);
    cue.endSeconds = seconds(endMs);
    cue.text = std::move(styled.text);
    cue.italics = styled.italics;
    cue.bold = styled.bold;
    // A start earlier than the one before marks the list for sorting in take(); equal starts keep
    // file order.
    if (startMs < m_lastStart)
        m_inOrder = false;
    m_lastStart = startMs;
    m_cues.append(std::move(cue));
}

QList<Cue> CueCollector::take()
{
    // The sort does not renumber, so each cue keeps the number of its place in the file, and cues
    // starting together keep their file order.
    if (!m_inOrder) {
        std::stable_sort(m_cues.begin(), m_cues.end(),
                         [](const Cue &a, const Cue &b) { return a.startSeconds < b.startSeconds; });
    }
    // The collector is reset and emptied, so it can gather another file.
    m_inOrder = true;
    m_lastStart = 0;
    return std::exchange(m_cues, {});
}

bool LineReader::next(QStringView &line)
{
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;
    const char16_t *data = m_text.utf16();
    qsizetype end = m_pos;
    while (end < n && data[end] != u'\n' && data[end] != u'\r')
        ++end;
    line = m_text.sliced(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos < n)
        m_pos += data[m_pos] == u'\r' && m_pos + 1 < n && data[m_pos + 1] == u'\n' ? 2 : 1;
    return true;
}

bool isBlankLine(QStringView line)
{
    // An empty line counts as blank.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
}

QStringView withoutLeadingSpace(QStringView text)
{
    qsizetype at = 0;
    // Byte-order marks and white space may be mixed in any order in the leading run.
    while (at < text.size() && (text[at] == QChar::ByteOrderMark || text[at].isSpace()))
        ++at;
    return text.sliced(at);
}

} // namespace SubtitleFormatReaders

namespace SubtitleFormats {

Format recognize(QStringView text)
{
    const QStringView head = SubtitleFormatReaders::withoutLeadingSpace(text);
    if (head.isEmpty())
        return Format::Unknown;
    const QStringView line = firstLine(head);
    // "WEBVTT" must be followed by white space or end the text, so "WEBVTTX" is not taken as
    // WebVTT.
    switch (head[0].unicode()) {
    case u'W':
        if (head.startsWith(u"WEBVTT") && (head.size() == 6 || head[6].isSpace()))
            return Format::WebVtt;
        break;
    case u'[': {
        // The section name must open the first line; the first 64K characters of the text then
        // decide between SSA and ASS.
        for (const QStringView section : {u"[Script Info]", u"[Events]", u"[V4+ Styles]", u"[V4 Styles]"}) {
            if (line.startsWith(section, Qt::CaseInsensitive))
                return subStationKind(head);
        }
        if (line.startsWith(u"[INFORMATION]", Qt::CaseInsensitive))
            return Format::SubViewer2;
        qsizetype at = 0;
        // Two bracketed numbers such as "[10][25]" mark MPL2, and below two braced ones such as
        // "{10}{25}" mark MicroDVD.
        if (bracketedNumber(line, at, u'[', u']') && bracketedNumber(line, at, u'[', u']'))
            return Format::Mpl2;
        break;
    }
    case u'{': {
        qsizetype at = 0;
        if (bracketedNumber(line, at, u'{', u'}') && bracketedNumber(line, at, u'{', u'}'))
            return Format::MicroDvd;
        break;
    }
    case u'<': {
        const QStringView root = rootElementName(head);
        // A namespace prefix is dropped, so "tt:tt" and "tt" both mean TTML; with no colon
        // lastIndexOf gives -1 and sliced(0) keeps the whole name. TTML's name is compared
        // exactly, SAMI's in any case.
        const qsizetype colon = root.lastIndexOf(u':');
        if (root.sliced(colon + 1) == u"tt")
            return Format::Ttml;
        if (root.compare(u"sami", Qt::CaseInsensitive) == 0)
            return Format::Sami;
        break;
    }
    default:
        if (isAsciiDigit(head[0]) && SubtitleFormatReaders::readSubViewerTimes(line))
            return Format::SubViewer2;
        break;
    }
    // A first line that matched none of the tests above still becomes SubRip when an arrow follows
    // soon enough.
    return looksLikeSubRip(head) ? Format::SubRip : Format::Unknown;
}

Parsed parse(const QString &text)
{
    Parsed parsed;
    parsed.format = recognize(text);
    switch (parsed.format) {
    case Format::Unknown:
        return parsed;
    case Format::SubRip:
        parsed.cues = SubtitleIngest::parseInTwoPasses(text);
        return parsed; // the parse logs its first cue
    case Format::WebVtt:
        parsed.cues = SubtitleFormatReaders::readWebVtt(text);
        break;
    case Format::SubStationAlpha:
    case Format::AdvancedSubStation:
        parsed.cues = SubtitleFormatReaders::readSubStation(text);
        break;
    case Format::MicroDvd: {
        SubtitleFormatReaders::MicroDvd microDvd = SubtitleFormatReaders::readMicroDvd(text);
        parsed.cues = std::move(microDvd.cues);
        parsed.frameRate = microDvd.frameRate;
        parsed.frameRateAssumed = microDvd.frameRateAssumed;
        break;
    }
    case Format::SubViewer2:
        parsed.cues = SubtitleFormatReaders::readSubViewer2(text);
        break;
    case Format::Mpl2:
        parsed.cues = SubtitleFormatReaders::readMpl2(text);
        break;
    case Format::Sami:
        parsed.cues = SubtitleFormatReaders::readSami(text);
        break;
    case Format::Ttml:
        parsed.cues = SubtitleFormatReaders::readTtml(text);
        break;
    }
    QString format = displayName(parsed.format);
    // Only MicroDVD sets a frame rate, so the line reads, for example, "MicroDVD (25 frames per
    // second, assumed)".
    if (parsed.frameRate)
        format += QStringLiteral(" (%1 frames per second%2)")
                      .arg(*parsed.frameRate)
                      .arg(parsed.frameRateAssumed ? QStringLiteral(", assumed") : QString());
    qInfo().noquote() << QStringLiteral("Subtitle format: %1, %2 cues").arg(format).arg(parsed.cues.size());
    if (!parsed.cues.isEmpty())
        qInfo().noquote() << Logging::escaped(parsed.cues.first().description());
    return parsed;
}

QString displayName(Format format)
{
    switch (format) {
    case Format::Unknown:
        break;
    case Format::SubRip:
        return QStringLiteral("SubRip");
    case Format::WebVtt:
        return QStringLiteral("WebVTT");
    case Format::SubStationAlpha:
        return QStringLiteral("SubStation Alpha");
    case Format::AdvancedSubStation:
        return QStringLiteral("Advanced SubStation Alpha");
    case Format::MicroDvd:
        return QStringLiteral("MicroDVD");
    case Format::SubViewer2:
        return QStringLiteral("SubViewer");
    case Format::Mpl2:
        return QStringLiteral("MPL2");
    case Format::Sami:
        return QStringLiteral("SAMI");
    case Format::Ttml:
        return QStringLiteral("TTML");
    }
    return QStringLiteral("Unknown");
}

QStringList fileNamePatterns()
{
    // MPL2 files are usually named .txt and TTML ones .xml.
    return {QStringLiteral("*.srt"),  QStringLiteral("*.vtt"),  QStringLiteral("*.ass"),  QStringLiteral("*.ssa"),
            QStringLiteral("*.sub"),  QStringLiteral("*.txt"),  QStringLiteral("*.smi"),  QStringLiteral("*.sami"),
            QStringLiteral("*.ttml"), QStringLiteral("*.dfxp"), QStringLiteral("*.xml")};
}

} // namespace SubtitleFormats
