// The readers of the line-based formats: WebVTT, SubStation Alpha (and Advanced), SubViewer 2,
// MicroDVD and MPL2.

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>
#include <cmath>

#include "model/SubtitleFormatReaders.h"
#include "model/SubtitleFormats.h"

using SubtitleMarkup::StyledText;

namespace {

// Only '0' to '9' pass, which callers rely on when they get a digit's value by subtracting '0'.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void skipBlanks(QStringView text, qsizetype &at)
{
    // Skips spaces and tabs only, never a line break, and stops at the end of the view, so `at`
    // may equal text.size() afterwards.
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
}

/** A number of digits at `at` ("{25}" gives 25 from the "2"); `at` is moved past them. */
std::optional<qint64> readNumber(QStringView text, qsizetype &at)
{
    const qsizetype from = at;
    qint64 value = 0;
    while (at < text.size() && isAsciiDigit(text[at])) {
        // Digits past the fifteenth are still skipped but no longer added, which keeps the value
        // below 10^15 and clear of qint64 overflow: "1234567890123456" reads as 123456789012345.
        if (at - from < 15)
            value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    // No digit at all leaves `at` where it was, so a sign or a blank before the digits makes the
    // read fail.
    if (at == from)
        return std::nullopt;
    return value;
}

/** "{12}{34}" or "[12][34]" at the start of `line`: the two numbers and the text after them. */
struct NumberedLine
{
    // The two bracketed numbers as written, with no unit of their own: MicroDVD reads them as
    // frames, MPL2 as tenths of a second.
    qint64 start = 0;
    qint64 end = 0;
    QStringView text;
};

std::optional<NumberedLine> readNumberedLine(QStringView line, QChar open, QChar close)
{
    qsizetype at = 0;
    // Blanks before the first bracket are skipped, but none inside or between the brackets: "{
    // 12}{34}" and "{12} {34}" both fail.
    skipBlanks(line, at);
    NumberedLine numbered;
    // The same steps read the start and then the end through a pointer to each field; any missing
    // bracket or digit rejects the whole line, so "{12}Text" gives nothing.
    for (qint64 *value : {&numbered.start, &numbered.end}) {
        if (at >= line.size() || line[at] != open)
            return std::nullopt;
        ++at;
        const auto number = readNumber(line, at);
        if (!number || at >= line.size() || line[at] != close)
            return std::nullopt;
        ++at;
        *value = *number;
    }
    // The rest is kept untrimmed: "{10}{20} Hi" gives start 10, end 20 and text " Hi".
    numbered.text = line.sliced(at);
    return numbered;
}

/** Whether `line` begins with `word` standing alone: followed by nothing, a space or a tab. */
bool startsWithWord(QStringView line, QStringView word)
{
    // "NOTE" and "NOTE about" match, "NOTES" does not; the length test comes first so
    // line[word.size()] stays in range.
    return line.startsWith(word) && (line.size() == word.size() || line[word.size()] == u' ' || line[word.size()] == u'\t');
}

/** `value` split at its first `count - 1` commas: the last field keeps the rest, commas and all. */
bool splitFields(QStringView value, qsizetype count, QVarLengthArray<QStringView, 12> &fields)
{
    // Earlier contents are dropped, so on success the array holds exactly `count` fields: with
    // count 10, "0,a,b,c,d,e,f,g,h,Hi, there" puts "Hi, there" in the tenth. Too few commas gives
    // false with the array partly filled.
    fields.clear();
    qsizetype from = 0;
    for (qsizetype field = 0; field + 1 < count; ++field) {
        const qsizetype comma = value.indexOf(u',', from);
        if (comma < 0)
            return false;
        fields.append(value.sliced(from, comma - from));
        from = comma + 1;
    }
    fields.append(value.sliced(from));
    return true;
}

} // namespace

namespace SubtitleFormatReaders {

std::optional<qint64> readClockTime(QStringView text, qsizetype &at, bool commaFraction)
{
    // Up to three colon-separated groups: with two they are minutes and seconds, with three hours,
    // minutes and seconds.
    qint64 groups[3] = {};
    int count = 0;
    for (;;) {
        const qsizetype from = at;
        const auto group = readNumber(text, at);
        // A group of more than six digits rejects the whole time; `at` is not restored after a
        // failure.
        if (!group || at - from > 6)
            return std::nullopt;
        groups[count++] = *group;
        // A colon separates groups only when a digit follows it, and at most two colons are taken,
        // so in "1:2:3:4" reading stops before the third colon.
        if (count < 3 && at + 1 < text.size() && text[at] == u':' && isAsciiDigit(text[at + 1])) {
            ++at;
            continue;
        }
        break;
    }
    // A lone number such as "90" is not a clock time.
    if (count < 2)
        return std::nullopt;
    qint64 fraction = 0;
    // With commaFraction a comma may also start the fraction, as in "00:00:01,500"; without it the
    // comma is left for the caller, which SubViewer needs to split its two times.
    if (at + 1 < text.size() && (text[at] == u'.' || (commaFraction && text[at] == u',')) && isAsciiDigit(text[at + 1])) {
        ++at;
        // Digits are weighed 100, 10, 1 and then 0 milliseconds, so ".5" gives 500, ".05" gives 50
        // and ".1234" gives 123; later digits are still skipped.
        for (int scale = 100; at < text.size() && isAsciiDigit(text[at]); ++at, scale /= 10)
            fraction += (text[at].unicode() - u'0') * scale;
    }
    const qint64 hours = count == 3 ? groups[0] : 0;
    // Example: "01:02:03.5" gives ((1 * 60 + 2) * 60 + 3) * 1000 + 500 = 3723500 ms, and "02:03"
    // gives (2 * 60 + 3) * 1000 = 123000 ms.
    return ((hours * 60 + groups[count - 2]) * 60 + groups[count - 1]) * 1000 + fraction;
}

std::optional<std::pair<qint64, qint64>> readSubViewerTimes(QStringView line)
{
    qsizetype at = 0;
    // Reads "00:00:01.00,00:00:02.00": the comma is not taken as a fraction here because it
    // separates the start from the end.
    const auto start = readClockTime(line, at, false);
    if (!start || at >= line.size() || line[at] != u',')
        return std::nullopt;
    ++at;
    const auto end = readClockTime(line, at, false);
    // Only blanks may follow the end time; anything else means this is not a timing line, and
    // readSubViewer2 then treats it as text.
    skipBlanks(line, at);
    if (!end || at != line.size())
        return std::nullopt;
    return std::pair{*start, *end};
}

QList<Cue> readWebVtt(QStringView text)
{
    LineReader lines(withoutLeadingSpace(text));
    QStringView line;
    // The header: "WEBVTT" and what follows it up to the first blank line.
    while (lines.next(line) && !isBlankLine(line)) {
    }
    // A file with no blank line after its header is read to its end by the loop above and gives no
    // cues.
    CueCollector cues;
    QVarLengthArray<QStringView, 8> block;
    bool more = true;
    while (more) {
        // Blank lines between blocks are skipped; `more` turns false at the end of the text, which
        // ends both this loop and the outer one.
        while ((more = lines.next(line)) && isBlankLine(line)) {
        }
        if (!more)
            break;
        block.clear();
        do {
            block.append(line);
        } while ((more = lines.next(line)) && !isBlankLine(line));

        const QStringView first = block.first();
        // Comment, style and region blocks are skipped whole; startsWithWord keeps a cue whose
        // identifier merely begins with such a word, such as "NOTES".
        if (startsWithWord(first, u"NOTE") || startsWithWord(first, u"STYLE") || startsWithWord(first, u"REGION"))
            continue;
        // An identifier may stand before the timing line.
        const qsizetype timing = first.contains(u"-->") ? 0 : (block.size() > 1 && block[1].contains(u"-->") ? 1 : -1);
        // The timing line is the block's first or, after an identifier, its second line: ["1",
        // "00:01.000 --> 00:02.000", "Hi"] gives 1. A block with no timing line or no text after
        // it is dropped.
        if (timing < 0 || timing + 1 >= block.size())
            continue;
        const QStringView times = block[timing];
        qsizetype at = 0;
        skipBlanks(times, at);
        const auto start = readClockTime(times, at, true);
        skipBlanks(times, at);
        // Blanks may stand around the arrow; anything else between the start time and the arrow
        // skips the cue.
        if (!start || !times.sliced(at).startsWith(u"-->"))
            continue;
        at += 3;
        skipBlanks(times, at);
        const auto end = readClockTime(times, at, true);
        if (!end)
            continue; // the cue settings after the end time are for placing the text: not read
        StyledText out;
        // The text is passed as one span from the line after the timing line to the block's last
        // line, so a cue of several lines is read together.
        SubtitleMarkup::appendTaggedText(lines.span(block[timing + 1], block.last()), out);
        cues.add(*start, *end, out.finish());
    }
    return cues.take();
}

QList<Cue> readSubStation(QStringView text)
{
    // Lines are read only inside the styles and events sections; any other bracketed header
    // switches reading off until the next recognised one.
    enum class Section { Other, Styles, Events } section = Section::Other;
    struct Style
    {
        bool italic = false;
        bool bold = false;
    };
    QHash<QString, Style> styles;
    // Style columns stay unknown until a styles Format line gives them; until then styleName is -1
    // and every Style line is ignored.
    qsizetype styleColumns = 0, styleName = -1, styleBold = -1, styleItalic = -1;
    // Both versions' events have these columns when no format line says otherwise.
    qsizetype columns = 10, startColumn = 1, endColumn = 2, styleColumn = 3, textColumn = 9;

    // Names are compared trimmed, without a leading '*', and in lower case, so "*Default", "
    // default" and "DEFAULT" find the same style.
    const auto styleKey = [](QStringView name) {
        name = name.trimmed();
        if (name.startsWith(u'*')) // SubStation's "*Default"
            name = name.sliced(1);
        return name.toString().toLower();
    };
    // Any non-empty value other than "0" is true, so both "-1" and "1" turn bold or italic on.
    const auto isTrue = [](QStringView value) {
        value = value.trimmed();
        return !value.isEmpty() && value != u"0";
    };

    CueCollector cues;
    QVarLengthArray<QStringView, 12> fields;
    LineReader lines(withoutLeadingSpace(text));
    QStringView line;
    while (lines.next(line)) {
        qsizetype at = 0;
        skipBlanks(line, at);
        line = line.sliced(at);
        if (line.startsWith(u'[')) {
            // Headers are matched at the line's start and without regard to case, so "[events]"
            // also switches to events.
            if (line.startsWith(u"[Events]", Qt::CaseInsensitive))
                section = Section::Events;
            else if (line.startsWith(u"[V4+ Styles]", Qt::CaseInsensitive) || line.startsWith(u"[V4 Styles]", Qt::CaseInsensitive))
                section = Section::Styles;
            else
                section = Section::Other;
            continue;
        }
        if (section == Section::Other)
            continue;
        // Lines without a colon are skipped; the value keeps the blank after the colon, which
        // falls into the first field.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView key = line.first(colon).trimmed();
        const QStringView value = line.sliced(colon + 1);
        if (key.compare(u"Format", Qt::CaseInsensitive) == 0) {
            // Column names are trimmed and lower-cased, and their positions replace the defaults;
            // a Format line affects only the lines after it.
            QList<QString> names;
            for (const QStringView name : value.split(u','))
                names.append(name.trimmed().toString().toLower());
            if (section == Section::Styles) {
                styleColumns = names.size();
                styleName = names.indexOf(QStringLiteral("name"));
                styleBold = names.indexOf(QStringLiteral("bold"));
                styleItalic = names.indexOf(QStringLiteral("italic"));
            } else {
                columns = names.size();
                // A missing start or end column becomes -1, so every later Dialogue line is
                // skipped; a missing style column only turns style lookup off.
                startColumn = names.indexOf(QStringLiteral("start"));
                endColumn = names.indexOf(QStringLiteral("end"));
                styleColumn = names.indexOf(QStringLiteral("style"));
                textColumn = names.indexOf(QStringLiteral("text"));
                // Without a named text column the last one is used, since splitFields puts the
                // rest of the line, commas included, there.
                if (textColumn < 0)
                    textColumn = columns - 1;
            }
        } else if (section == Section::Styles && key.compare(u"Style", Qt::CaseInsensitive) == 0) {
            // splitFields yields exactly styleColumns fields, and the indices come from the same
            // Format line, so each is below the field count.
            if (styleName < 0 || !splitFields(value, styleColumns, fields))
                continue;
            Style style;
            style.italic = styleItalic >= 0 && isTrue(fields[styleItalic]);
            style.bold = styleBold >= 0 && isTrue(fields[styleBold]);
            // A later style with the same key replaces the earlier one.
            styles.insert(styleKey(fields[styleName]), style);
        } else if (section == Section::Events && key.compare(u"Dialogue", Qt::CaseInsensitive) == 0) {
            // Comment lines hold events that are not shown.
            if (startColumn < 0 || endColumn < 0 || !splitFields(value, columns, fields))
                continue;
            qsizetype startAt = 0, endAt = 0;
            const QStringView startField = fields[startColumn].trimmed();
            const QStringView endField = fields[endColumn].trimmed();
            // Times such as "0:00:01.50" read ".50" as 500 ms, so this start is 1500 ms.
            const auto start = readClockTime(startField, startAt, false);
            const auto end = readClockTime(endField, endAt, false);
            if (!start || !end)
                continue;
            StyledText out;
            if (styleColumn >= 0 && !styles.isEmpty()) {
                // An unknown style name gives a default Style, neither italic nor bold; when no
                // style was read at all the lookup is skipped.
                const Style style = styles.value(styleKey(fields[styleColumn]));
                out.italic = style.italic;
                out.bold = style.bold;
            }
            // The text field holds the rest of the line, so commas in the dialogue stay in it.
            SubtitleMarkup::appendSubStationText(fields[textColumn], out);
            cues.add(*start, *end, out.finish());
        }
    }
    return cues.take();
}

QList<Cue> readSubViewer2(QStringView text)
{
    CueCollector cues;
    std::optional<std::pair<qint64, qint64>> times;
    QString cueText;
    // Emits the collected cue only when both a timing line and some text have been seen, and
    // always clears both, so a cue with no text is dropped.
    const auto flush = [&] {
        if (times && !cueText.isEmpty()) {
            // "[br]" breaks a line as a line break does.
            cueText.replace(QLatin1StringView("[br]"), QLatin1StringView("\n"), Qt::CaseInsensitive);
            StyledText out;
            SubtitleMarkup::appendTaggedText(cueText, out);
            cues.add(times->first, times->second, out.finish());
        }
        times.reset();
        cueText.clear();
    };
    // Lines from "[INFORMATION]" up to and including "[END INFORMATION]" are skipped; without the
    // closing line the rest of the file is.
    bool inInformation = false;
    LineReader lines(withoutLeadingSpace(text));
    QStringView line;
    while (lines.next(line)) {
        const QStringView trimmed = line.trimmed();
        if (inInformation) {
            inInformation = trimmed.compare(u"[END INFORMATION]", Qt::CaseInsensitive) != 0;
            continue;
        }
        if (trimmed.compare(u"[INFORMATION]", Qt::CaseInsensitive) == 0) {
            inInformation = true;
            continue;
        }
        // Only a line starting with a digit is tried as a timing line, and "1984 was long" stays
        // text because it holds no clock time. A new timing line ends the cue before it even
        // without a blank line between them.
        if (const auto lineTimes = isAsciiDigit(trimmed.isEmpty() ? QChar() : trimmed[0]) ? readSubViewerTimes(trimmed)
                                                                                         : std::nullopt) {
            flush();
            times = lineTimes;
        } else if (trimmed.isEmpty()) {
            flush();
        } else if (times) {
            if (!cueText.isEmpty())
                cueText += u'\n';
            cueText += line;
        }
        // Settings before the first cue ("[COLF]&HFFFFFF,[SIZE]24") are not read.
    }
    // Emits the last cue when the file does not end with a blank line.
    flush();
    return cues.take();
}

MicroDvd readMicroDvd(QStringView text)
{
    MicroDvd result;
    result.frameRate = SubtitleFormats::defaultMicroDvdFrameRate;
    CueCollector cues;
    bool first = true;
    LineReader lines(withoutLeadingSpace(text));
    QStringView line;
    while (lines.next(line)) {
        const auto numbered = readNumberedLine(line, u'{', u'}');
        if (!numbered)
            continue;
        // Only the first numbered line may set the rate: std::exchange reads `first` and clears it
        // in one step, and the line's start and end must be equal and at most 1.
        if (std::exchange(first, false) && numbered->start == numbered->end && numbered->start <= 1) {
            // "{1}{1}23.976": the frame rate the file was timed in, not a cue.
            bool ok = false;
            // The C locale reads "23.976" with a dot whatever the user's locale.
            const double rate = QLocale::c().toDouble(numbered->text.trimmed(), &ok);
            // Text that is not a number, or a rate of 0 or above 1000, leaves the line to be read
            // as an ordinary cue.
            if (ok && rate > 0 && rate <= 1000) {
                result.frameRate = rate;
                result.frameRateAssumed = false;
                continue;
            }
        }

        // "|" breaks lines; "{y:i}" styles its line, "{Y:i}" the whole cue; other "{x:…}" codes set
        // colours, fonts and sizes.
        struct Piece
        {
            // A view of the segment, used when it had no codes, so no copy is made.
            QStringView text;
            QString cleaned; // the text without its codes, when it had some
            bool italic = false;
            bool bold = false;
        };
        QVarLengthArray<Piece, 4> pieces;
        bool cueItalic = false, cueBold = false;
        for (const QStringView segment : numbered->text.split(u'|')) {
            Piece piece;
            qsizetype copied = 0;
            SubtitleMarkup::ForwardFinder closeBrace(segment, u'}');
            for (qsizetype open = segment.indexOf(u'{'); open >= 0; open = segment.indexOf(u'{', open + 1)) {
                // A code is '{', a letter, ':' and at least one more character; anything else,
                // such as "{Hi}", stays in the text.
                if (open + 3 >= segment.size() || segment[open + 2] != u':' || !segment[open + 1].isLetter())
                    continue;
                const qsizetype close = closeBrace.from(open + 3);
                // With no closing brace after this code, no later code can find one either, so the
                // search ends and the rest stays as text.
                if (close < 0)
                    break;
                const QChar code = segment[open + 1];
                // Only y and Y change the style, by the letters i and b in either case anywhere in
                // the value, so "{y:bi}" sets both; other codes are removed without effect.
                if (code == u'y' || code == u'Y') {
                    const QStringView value = segment.sliced(open + 3, close - open - 3);
                    const bool italic = value.contains(u'i', Qt::CaseInsensitive);
                    const bool bold = value.contains(u'b', Qt::CaseInsensitive);
                    (code == u'y' ? piece.italic : cueItalic) |= italic;
                    (code == u'y' ? piece.bold : cueBold) |= bold;
                }
                // Text between the previous removed code and this one is copied; setting open to
                // close makes the loop's next search start just past the closing brace.
                piece.cleaned += segment.sliced(copied, open - copied);
                copied = close + 1;
                open = close;
            }
            // Example: "{y:i}Hi" gives cleaned "Hi" in italics; a segment with no code keeps a
            // view in `text` instead.
            if (copied > 0)
                piece.cleaned += segment.sliced(copied);
            else
                piece.text = segment;
            pieces.append(std::move(piece));
        }
        StyledText out;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                out.lineBreak();
            // Cue-wide styles apply to every line on top of the line's own:
            // "{0}{25}{Y:i}Hello|{y:b}World" sets "Hello" in italics and "World" in bold italics.
            out.italic = cueItalic || pieces[i].italic;
            out.bold = cueBold || pieces[i].bold;
            out.append(pieces[i].cleaned.isNull() ? pieces[i].text : QStringView(pieces[i].cleaned));
        }
        const double rate = result.frameRate;
        // Frames divided by frames per second give seconds: at 25 frames per second {25}{50} spans
        // 1 to 2 seconds.
        cues.add(milliseconds(double(numbered->start) / rate), milliseconds(double(numbered->end) / rate), out.finish());
    }
    result.cues = cues.take();
    return result;
}

QList<Cue> readMpl2(QStringView text)
{
    CueCollector cues;
    LineReader lines(withoutLeadingSpace(text));
    QStringView line;
    while (lines.next(line)) {
        const auto numbered = readNumberedLine(line, u'[', u']');
        if (!numbered)
            continue;
        // Tenths of a second; "|" breaks lines, and "/" at a line's start sets it in italics.
        StyledText out;
        bool firstLine = true;
        for (QStringView lineText : numbered->text.split(u'|')) {
            // std::exchange makes every line but the first start with a line break.
            if (!std::exchange(firstLine, false))
                out.lineBreak();
            // Italics are set anew for each line, so "/Hi|there" sets only "Hi" in italics and
            // drops its slash.
            out.italic = lineText.startsWith(u'/');
            if (out.italic)
                lineText = lineText.sliced(1);
            out.append(lineText);
        }
        // Tenths to milliseconds: [12][34] spans 1200 to 3400 ms.
        cues.add(numbered->start * 100, numbered->end * 100, out.finish());
    }
    return cues.take();
}

} // namespace SubtitleFormatReaders
