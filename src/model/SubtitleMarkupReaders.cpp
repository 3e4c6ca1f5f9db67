// The readers of the markup formats: SAMI (HTML-like, read tag by tag) and TTML / DFXP (XML).

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "model/SubtitleFormatReaders.h"

using SubtitleMarkup::StyledText;

namespace {

/**
 * How long the last cue of a SAMI file (which no later SYNC ends) and a TTML paragraph without an
 * end are shown.
 */
constexpr qint64 openCueMilliseconds = 4000;

/** Elements deeper than this in a TTML document end its reading. */
constexpr int deepestElement = 200;

const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/** The name at the start of a tag's text ("SYNC Start=1" gives "SYNC"). */
QStringView tagName(QStringView tag)
{
    qsizetype end = 0;
    while (end < tag.size() && (isAsciiLetter(tag[end]) || isAsciiDigit(tag[end])))
        ++end;
    return tag.first(end);
}

/** The value of an HTML tag's attribute, quoted or not; its name in any case. Null when absent. */
QStringView htmlAttribute(QStringView tag, QStringView wanted)
{
    qsizetype at = tagName(tag).size();
    const qsizetype n = tag.size();
    while (at < n) {
        while (at < n && (tag[at].isSpace() || tag[at] == u'/'))
            ++at;
        const qsizetype nameFrom = at;
        while (at < n && !tag[at].isSpace() && tag[at] != u'=')
            ++at;
        const QStringView name = tag.sliced(nameFrom, at - nameFrom);
        while (at < n && tag[at].isSpace())
            ++at;
        QStringView value(u"");
        if (at < n && tag[at] == u'=') {
            ++at;
            while (at < n && tag[at].isSpace())
                ++at;
            if (at < n && (tag[at] == u'"' || tag[at] == u'\'')) {
                const QChar quote = tag[at++];
                qsizetype close = tag.indexOf(quote, at);
                if (close < 0)
                    close = n;
                value = tag.sliced(at, close - at);
                at = std::min(n, close + 1);
            } else {
                const qsizetype valueFrom = at;
                while (at < n && !tag[at].isSpace())
                    ++at;
                value = tag.sliced(valueFrom, at - valueFrom);
            }
        }
        if (name.isEmpty())
            break;
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool isName(QStringView name, QStringView wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace SubtitleFormatReaders {

QList<Cue> readSami(QStringView text)
{
    struct Segment
    {
        QStringView text;
        QStringView languageClass; // null outside a P or for a P without a class
    };
    struct Sync
    {
        qint64 start = 0;
        QVarLengthArray<Segment, 2> segments;
    };
    QList<Sync> syncs;
    // The first language class of the body's paragraphs is the one read.
    QStringView chosenClass;

    bool inSync = false;
    qsizetype segmentFrom = -1;
    QStringView segmentClass;
    const auto endSegment = [&](qsizetype at) {
        if (inSync && segmentFrom >= 0 && at > segmentFrom)
            syncs.last().segments.append({text.sliced(segmentFrom, at - segmentFrom), segmentClass});
        segmentFrom = -1;
    };
    const auto beginSegment = [&](qsizetype at, QStringView languageClass) {
        segmentFrom = at;
        segmentClass = languageClass;
    };

    SubtitleMarkup::ForwardFinder closeAngle(text, u'>');
    for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
        if (text.sliced(lt).startsWith(u"<!--")) {
            const qsizetype end = text.indexOf(u"-->", lt + 4);
            if (end < 0)
                break;
            lt = end + 2;
            continue;
        }
        const qsizetype gt = closeAngle.from(lt + 1);
        if (gt < 0)
            break;
        QStringView tag = text.sliced(lt + 1, gt - lt - 1);
        const bool closing = tag.startsWith(u'/');
        if (closing)
            tag = tag.sliced(1);
        const QStringView name = tagName(tag);
        const qsizetype tagStart = lt;
        lt = gt; // the next tag begins after this one
        if (isName(name, u"sync")) {
            endSegment(tagStart);
            inSync = false;
            if (closing)
                continue;
            QStringView start = htmlAttribute(tag, u"start");
            qsizetype digits = 0;
            while (digits < start.size() && isAsciiDigit(start[digits]))
                ++digits;
            if (digits == 0)
                continue; // a SYNC without a time: its text is not read
            bool ok = false;
            const qint64 startMs = start.first(digits).toLongLong(&ok);
            if (!ok)
                continue;
            syncs.append(Sync{std::min(startMs, latestMilliseconds), {}});
            inSync = true;
            beginSegment(gt + 1, {});
        } else if (isName(name, u"p")) {
            endSegment(tagStart);
            if (!inSync)
                continue;
            QStringView languageClass = closing ? QStringView() : htmlAttribute(tag, u"class");
            if (languageClass.isEmpty())
                languageClass = {};
            if (chosenClass.isNull() && !languageClass.isNull())
                chosenClass = languageClass;
            beginSegment(gt + 1, languageClass);
        } else if (isName(name, u"body") && closing) {
            endSegment(tagStart);
            inSync = false;
            break;
        }
    }
    endSegment(text.size());

    // Each SYNC of the chosen language sets what shows from its time on: a cue, or nothing for a
    // SYNC whose text is empty ("&nbsp;"). A SYNC with only other languages' paragraphs is not one.
    struct Event
    {
        qint64 start;
        SubtitleMarkup::Styled styled;
    };
    QList<Event> events;
    events.reserve(syncs.size());
    for (const Sync &sync : std::as_const(syncs)) {
        StyledText out(true);
        bool ours = false;
        for (const Segment &segment : sync.segments) {
            const bool matches = segment.languageClass.isNull()
                ? !segment.text.trimmed().isEmpty()
                : segment.languageClass.compare(chosenClass, Qt::CaseInsensitive) == 0;
            if (!matches)
                continue;
            if (ours)
                out.lineBreak();
            ours = true;
            SubtitleMarkup::appendTaggedText(segment.text, out, {.brBreaks = true, .lineBreaksBreak = false});
        }
        if (ours)
            events.append({sync.start, out.finish()});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.start < b.start; });

    CueCollector cues;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const qint64 end = i + 1 < events.size() ? events[i + 1].start : events[i].start + openCueMilliseconds;
        cues.add(events[i].start, end, std::move(events[i].styled));
    }
    return cues.take();
}

namespace {

/** The parameters of a TTML document's timing. */
struct TtmlTiming
{
    double frameRate = 30;
    double subFrameRate = 1;
    double tickRate = 1;

    /** Seconds of a time expression: a clock time, with frames or not, or an offset; nothing when it is none. */
    std::optional<double> seconds(QStringView expression) const
    {
        expression = expression.trimmed();
        if (expression.isEmpty())
            return std::nullopt;
        if (expression.contains(u':')) {
            // hh:mm:ss(.fraction) or hh:mm:ss:frames(.subframes)
            const auto parts = expression.split(u':');
            if (parts.size() != 3 && parts.size() != 4)
                return std::nullopt;
            bool okHours = false, okMinutes = false, okSeconds = false;
            const double hours = parts[0].toInt(&okHours);
            const double minutes = parts[1].toInt(&okMinutes);
            const double secs = QLocale::c().toDouble(parts[2], &okSeconds);
            if (!okHours || !okMinutes || !okSeconds || secs < 0 || hours < 0 || minutes < 0)
                return std::nullopt;
            double total = hours * 3600 + minutes * 60 + secs;
            if (parts.size() == 4) {
                const auto frameParts = parts[3].split(u'.');
                bool okFrames = false, okSubFrames = true;
                const double frames = frameParts[0].toInt(&okFrames);
                const double subFrames = frameParts.size() > 1 ? frameParts[1].toInt(&okSubFrames) : 0;
                if (!okFrames || !okSubFrames || frameParts.size() > 2)
                    return std::nullopt;
                total += (frames + subFrames / subFrameRate) / frameRate;
            }
            return total;
        }
        qsizetype unit = 0;
        while (unit < expression.size() && (isAsciiDigit(expression[unit]) || expression[unit] == u'.'))
            ++unit;
        bool ok = false;
        const double value = QLocale::c().toDouble(expression.first(unit), &ok);
        if (!ok)
            return std::nullopt;
        const QStringView metric = expression.sliced(unit);
        if (metric == u"h")
            return value * 3600;
        if (metric == u"m")
            return value * 60;
        if (metric == u"s")
            return value;
        if (metric == u"ms")
            return value / 1000;
        if (metric == u"f")
            return value / frameRate;
        if (metric == u"t")
            return value / tickRate;
        return std::nullopt;
    }
};

/** A style's italics and bold, each unset until an attribute or a referenced style sets it. */
struct TtmlStyle
{
    std::optional<bool> italic;
    std::optional<bool> bold;
    QStringList references; // the styles it refers to, by identifier

    void readAttributes(const QXmlStreamAttributes &attributes)
    {
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView name = attribute.name();
            if (name == u"fontStyle")
                italic = attribute.value() == u"italic" || attribute.value() == u"oblique";
            else if (name == u"fontWeight")
                bold = attribute.value() == u"bold";
            else if (name == u"style" && attribute.namespaceUri().isEmpty())
                references = attribute.value().toString().split(u' ', Qt::SkipEmptyParts);
        }
    }
};

/** One open element of the document's body. */
struct TtmlScope
{
    double begin = 0;             // seconds, from the document's start
    std::optional<double> end;    // seconds, from the document's start
    bool italic = false;
    bool bold = false;
    bool preserveSpace = false;
    bool carriesText = false;     // a paragraph or a span in one: its character data is the cue's
};

} // namespace

QList<Cue> readTtml(const QString &text)
{
    QXmlStreamReader xml(text);
    TtmlTiming timing;
    QHash<QString, TtmlStyle> styles;
    QList<TtmlScope> scopes;
    CueCollector cues;

    // A paragraph being read: its times and its text so far.
    std::optional<StyledText> paragraph;
    double paragraphBegin = 0;
    std::optional<double> paragraphEnd;
    int paragraphDepth = 0;
    int depth = 0;
    bool inHead = false;

    // Italics and bold a style gives, through the styles it refers to (each once).
    const auto resolve = [&styles](const TtmlStyle &own, bool &italic, bool &bold) {
        std::optional<bool> italicSet = own.italic, boldSet = own.bold;
        QSet<QString> seen;
        QStringList pending = own.references;
        while ((!italicSet || !boldSet) && !pending.isEmpty()) {
            const QString id = pending.takeFirst();
            if (seen.contains(id) || !styles.contains(id))
                continue;
            seen.insert(id);
            const TtmlStyle &referenced = styles[id];
            if (!italicSet)
                italicSet = referenced.italic;
            if (!boldSet)
                boldSet = referenced.bold;
            pending.append(referenced.references);
        }
        if (italicSet)
            italic = *italicSet;
        if (boldSet)
            bold = *boldSet;
    };

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // A document type declaration may declare entities; none is ever read.
            return {};
        case QXmlStreamReader::StartElement: {
            if (++depth > deepestElement)
                return cues.take(); // no subtitle nests so deep: what follows is not read

            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 1) {
                if (name != u"tt")
                    return {};
                // The parameters, whatever their order: the tick rate follows the frame rate.
                std::optional<double> frameRate, subFrameRate, tickRate;
                double multiplier = 1;
                for (const QXmlStreamAttribute &attribute : attributes) {
                    const QStringView value = attribute.value().trimmed();
                    bool ok = false;
                    const double number = QLocale::c().toDouble(value, &ok);
                    const bool positive = ok && number > 0;
                    if (attribute.name() == u"frameRate" && positive) {
                        frameRate = number;
                    } else if (attribute.name() == u"subFrameRate" && positive) {
                        subFrameRate = number;
                    } else if (attribute.name() == u"tickRate" && positive) {
                        tickRate = number;
                    } else if (attribute.name() == u"frameRateMultiplier") {
                        const auto parts = value.split(u' ', Qt::SkipEmptyParts);
                        bool okNumerator = false, okDenominator = false;
                        const double numerator = parts.size() == 2 ? QLocale::c().toDouble(parts[0], &okNumerator) : 0;
                        const double denominator = parts.size() == 2 ? QLocale::c().toDouble(parts[1], &okDenominator) : 0;
                        if (okNumerator && okDenominator && numerator > 0 && denominator > 0)
                            multiplier = numerator / denominator;
                    }
                }
                timing.frameRate = frameRate.value_or(30) * multiplier;
                timing.subFrameRate = subFrameRate.value_or(1);
                timing.tickRate = tickRate.value_or(frameRate ? timing.frameRate * timing.subFrameRate : 1);
                scopes.append(TtmlScope{});
                break;
            }
            if (name == u"head") {
                inHead = true;
            }
            if (inHead) {
                if (name == u"style") {
                    const QString id = attributes.value(xmlNamespace, QStringLiteral("id")).toString();
                    if (!id.isEmpty())
                        styles[id].readAttributes(attributes);
                }
                scopes.append(scopes.last());
                break;
            }
            const TtmlScope &parent = scopes.last();
            TtmlScope scope = parent;
            scope.carriesText = false;
            const QStringView space = attributes.value(xmlNamespace, QStringLiteral("space"));
            if (!space.isEmpty())
                scope.preserveSpace = space == u"preserve";
            TtmlStyle own;
            own.readAttributes(attributes);
            resolve(own, scope.italic, scope.bold);

            const bool timed = name == u"body" || name == u"div" || name == u"p";
            if (timed) {
                // Begin and end count from the parent's begin; dur from the element's own.
                const auto begin = timing.seconds(attributes.value(QStringLiteral("begin")));
                const auto end = timing.seconds(attributes.value(QStringLiteral("end")));
                const auto duration = timing.seconds(attributes.value(QStringLiteral("dur")));
                scope.begin = parent.begin + begin.value_or(0);
                if (end)
                    scope.end = parent.begin + *end;
                else if (duration)
                    scope.end = scope.begin + *duration;
                else
                    scope.end = parent.end;
                if (scope.end && parent.end)
                    scope.end = std::min(*scope.end, *parent.end);
            }
            if (name == u"p" && !paragraph) {
                paragraph.emplace(!scope.preserveSpace);
                paragraphBegin = scope.begin;
                paragraphEnd = scope.end;
                paragraphDepth = depth;
                scope.carriesText = true;
            } else if (paragraph && name == u"span" && parent.carriesText) {
                scope.carriesText = true;
            } else if (paragraph && name == u"br" && parent.carriesText) {
                paragraph->lineBreak();
            }
            scopes.append(scope);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"head" && inHead)
                inHead = false;
            if (paragraph && depth == paragraphDepth) {
                const double end = paragraphEnd.value_or(paragraphBegin + openCueMilliseconds / 1000.0);
                cues.add(milliseconds(paragraphBegin), milliseconds(end), paragraph->finish());
                paragraph.reset();
            }
            --depth;
            if (!scopes.isEmpty())
                scopes.removeLast();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (paragraph && !scopes.isEmpty() && scopes.last().carriesText) {
                const TtmlScope &scope = scopes.last();
                paragraph->italic = scope.italic;
                paragraph->bold = scope.bold;
                const QStringView characters = xml.text();
                if (!scope.preserveSpace) {
                    paragraph->append(characters);
                } else {
                    // Kept as written: its line breaks break lines.
                    qsizetype from = 0;
                    for (qsizetype at = characters.indexOf(u'\n'); at >= 0; at = characters.indexOf(u'\n', from)) {
                        paragraph->append(characters.sliced(from, at - from));
                        paragraph->lineBreak();
                        from = at + 1;
                    }
                    paragraph->append(characters.sliced(from));
                }
            }
            break;
        default:
            break;
        }
    }
    // A document cut short or spoilt before its end keeps the cues before the fault, as a SubRip
    // file does.
    return cues.take();
}

} // namespace SubtitleFormatReaders
