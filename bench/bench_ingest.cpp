// Ingest benchmark: decoding plus the two-pass SubRip parse, on generated films; and reading
// (recognising and parsing) a 2,000-cue film in every format read.
//
// Inputs: a feature film of 1,600 cues (about 110 KB) and a 50 MB file, each with CR LF and LF
// line ends, in UTF-8 (an "eng" download) and windows-1251 (a "rus" download named "CP1251"), and a
// hostile 50 MB LF file whose first cue text opens an element that never closes, so that pass 1
// reads the rest of the file as one cue's text, hands it to the XML reader and strips it.
// Targets: UTF-8 CR LF at least 300 MB/s, LF (two passes) at least 150 MB/s, the hostile file in no
// more than 3 times the time of the plain LF file; each format's 2,000 cues read in under 20 ms.

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <limits>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <sys/resource.h>

#include "model/SrtParser.h"
#include "model/SubtitleFormats.h"
#include "model/SubtitleIngest.h"

namespace {

const char *const englishWords[] = {"the", "film", "night", "you", "know", "what", "I", "mean", "we", "should",
                                    "go", "now", "café", "déjà", "vu", "naïve", "Where", "are", "they", "going"};
const char16_t *const russianWords[] = {u"мы", u"должны", u"идти", u"сейчас", u"ночь", u"кино", u"ты", u"знаешь",
                                        u"что", u"я", u"имею", u"в", u"виду", u"Где", u"они", u"ещё", u"Ёлка"};

QString timeCode(int ms)
{
    return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

/** SubRip text with `lineEnd` line ends: `cues` blocks, or as many as fill `targetBytes`. */
QString film(qsizetype targetBytes, int cues, bool russian, bool hostile, const QString &lineEnd)
{
    QString text;
    text.reserve(std::min<qsizetype>(targetBytes, qsizetype(cues) * 120) + 256);
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    int ms = 1000;
    for (int index = 1; text.size() < targetBytes && index <= cues; ++index) {
        text += QString::number(index) + lineEnd + timeCode(ms) + QLatin1String(" --> ") + timeCode(ms + 2500)
            + lineEnd;
        ms = (ms + 3100) % (11 * 3600000);
        if (hostile && index == 1)
            text += QLatin1String("<font color=\"#ffff00\">");
        else if (index % 9 == 0)
            text += QLatin1String("<i>");
        const int lines = 1 + int(next() % 2);
        for (int line = 0; line < lines; ++line) {
            const int words = 3 + int(next() % 4);
            for (int w = 0; w < words; ++w) {
                if (w)
                    text += u' ';
                if (russian)
                    text += QString::fromUtf16(russianWords[next() % std::size(russianWords)]);
                else
                    text += QString::fromUtf8(englishWords[next() % std::size(englishWords)]);
            }
            if (line + 1 < lines)
                text += lineEnd;
        }
        if (!(hostile && index == 1) && index % 9 == 0)
            text += QLatin1String("</i>");
        text += lineEnd;
        text += lineEnd;
    }
    return text;
}

/** windows-1251 bytes of text made of ASCII and Russian letters. */
QByteArray toWindows1251(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            bytes += char(0xC0 + (u - 0x0410));
        else if (u == 0x0451)
            bytes += char(0xB8);
        else if (u == 0x0401)
            bytes += char(0xA8);
        else
            bytes += '?';
    }
    return bytes;
}

struct Input
{
    QByteArray name;
    QByteArray bytes;
    QString language;
    QString encodingName;
};

struct InputRecipe
{
    QByteArray name;
    qsizetype targetBytes;
    int cues;
    bool russian;
    bool crlf;
    bool hostile;

    Input generate() const
    {
        const QString text = film(targetBytes, cues, russian, hostile, crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        // windows-1251 keeps one byte a letter, so the QString's size counts its bytes.
        if (russian)
            return {name, toWindows1251(text), "rus", "CP1251"};
        return {name, text.toUtf8(), "eng", "UTF-8"};
    }
};

long peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

/** CPU time of this thread, user and system, in seconds: steadier than wall time on a shared machine. */
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Timing
{
    double first = 0;
    QList<double> later; // the runs after the first, sorted

    double best() const { return later.first(); }
    double median() const { return later[later.size() / 2]; }
};

/** CPU times of `runs` ingests, in seconds; checks that each one parses. */
Timing ingest(const Input &input, int runs, qsizetype *cues)
{
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        const double started = cpuSeconds();
        const QList<Cue> parsedCues =
            SubtitleIngest::cuesOfDownload(input.bytes, input.language, input.encodingName);
        const bool parsed = SrtParser::succeeded(parsedCues);
        const double seconds = cpuSeconds() - started;
        if (!parsed) {
            std::fprintf(stderr, "%s did not parse\n", input.name.constData());
            std::exit(1);
        }
        *cues = parsedCues.size();
        if (run == 0)
            timing.first = seconds;
        else
            timing.later.append(seconds);
    }
    std::sort(timing.later.begin(), timing.later.end());
    return timing;
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

/** One cue of the films written in every format: times in milliseconds, lines, styles. */
struct FilmCue
{
    qint64 start;
    qint64 end;
    QStringList lines;
    bool italic;
    bool bold;
};

/** `count` cues of one or two lines, a ninth of them in italics and a thirteenth in bold, some with commas and "&". */
QList<FilmCue> filmCues(int count)
{
    quint32 seed = 777;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    QList<FilmCue> cues;
    qint64 ms = 1000;
    for (int index = 1; index <= count; ++index) {
        FilmCue cue{ms, ms + 2400, {}, index % 9 == 0, index % 13 == 0};
        ms += 3200;
        const int lines = 1 + int(next() % 2);
        for (int line = 0; line < lines; ++line) {
            QString text;
            const int words = 3 + int(next() % 4);
            for (int w = 0; w < words; ++w) {
                if (w)
                    text += next() % 7 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
                text += QString::fromUtf8(englishWords[next() % std::size(englishWords)]);
            }
            if (next() % 11 == 0)
                text += QStringLiteral(" & co.");
            cue.lines.append(text);
        }
        cues.append(cue);
    }
    return cues;
}

QString clock(qint64 ms, const char *format, int fractionDivisor)
{
    return QString::asprintf(format, int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60),
                             int(ms % 1000 / fractionDivisor));
}

QString escapedForMarkup(const QString &line)
{
    return QString(line).replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

/** `cues` written in `format`, as such files are written. */
QString written(SubtitleFormats::Format format, const QList<FilmCue> &cues)
{
    using SubtitleFormats::Format;
    QString text;
    const auto tagged = [](const FilmCue &cue, const QString &joined) {
        QString t = joined;
        if (cue.italic)
            t = "<i>" + t + "</i>";
        if (cue.bold)
            t = "<b>" + t + "</b>";
        return t;
    };
    switch (format) {
    case Format::SubRip:
        for (qsizetype i = 0; i < cues.size(); ++i) {
            const FilmCue &cue = cues[i];
            QStringList lines;
            for (const QString &line : cue.lines)
                lines << escapedForMarkup(line);
            text += QString::number(i + 1) + "\r\n" + clock(cue.start, "%02d:%02d:%02d,%03d", 1) + " --> "
                + clock(cue.end, "%02d:%02d:%02d,%03d", 1) + "\r\n" + tagged(cue, lines.join("\r\n")) + "\r\n\r\n";
        }
        break;
    case Format::WebVtt:
        text = "WEBVTT\n\nNOTE generated\n\n";
        for (const FilmCue &cue : cues) {
            QStringList lines;
            for (const QString &line : cue.lines)
                lines << escapedForMarkup(line);
            text += clock(cue.start, "%02d:%02d:%02d.%03d", 1) + " --> " + clock(cue.end, "%02d:%02d:%02d.%03d", 1)
                + " align:center\n" + tagged(cue, lines.join("\n")) + "\n\n";
        }
        break;
    case Format::SubStationAlpha:
    case Format::AdvancedSubStation: {
        const bool advanced = format == Format::AdvancedSubStation;
        text = QStringLiteral("[Script Info]\r\nScriptType: %1\r\n\r\n[Events]\r\nFormat: %2, Start, End, Style, "
                              "Name, MarginL, MarginR, MarginV, Effect, Text\r\n")
                   .arg(advanced ? "v4.00+" : "v4.00", advanced ? "Layer" : "Marked");
        for (const FilmCue &cue : cues) {
            text += QStringLiteral("Dialogue: %1,%2,%3,Default,,0,0,0,,%4%5%6\r\n")
                        .arg(advanced ? "0" : "Marked=0", clock(cue.start, "%d:%02d:%02d.%02d", 10),
                             clock(cue.end, "%d:%02d:%02d.%02d", 10), cue.italic ? "{\\i1}" : "",
                             cue.bold ? "{\\b1}" : "", cue.lines.join("\\N"));
        }
        break;
    }
    case Format::MicroDvd:
        text = "{1}{1}23.976\r\n";
        for (const FilmCue &cue : cues) {
            text += QStringLiteral("{%1}{%2}%3%4%5\r\n")
                        .arg(std::llround(cue.start * 23.976 / 1000))
                        .arg(std::llround(cue.end * 23.976 / 1000))
                        .arg(cue.italic ? "{Y:i}" : "", cue.bold ? "{Y:b}" : "", cue.lines.join(u'|'));
        }
        break;
    case Format::SubViewer2:
        text = "[INFORMATION]\r\n[TITLE]Film\r\n[END INFORMATION]\r\n[SUBTITLE]\r\n";
        for (const FilmCue &cue : cues) {
            text += clock(cue.start, "%02d:%02d:%02d.%02d", 10) + "," + clock(cue.end, "%02d:%02d:%02d.%02d", 10) + "\r\n"
                + cue.lines.join("[br]") + "\r\n\r\n";
        }
        break;
    case Format::Mpl2:
        for (const FilmCue &cue : cues) {
            QStringList lines;
            for (const QString &line : cue.lines)
                lines << (cue.italic ? "/" + line : line);
            text += QStringLiteral("[%1][%2]%3\r\n").arg(cue.start / 100).arg(cue.end / 100).arg(lines.join(u'|'));
        }
        break;
    case Format::Sami:
        text = "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n.ENUSCC { Name: English; lang: en-US; }\r\n-->\r\n"
               "</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
        for (const FilmCue &cue : cues) {
            QStringList lines;
            for (const QString &line : cue.lines)
                lines << escapedForMarkup(line);
            text += QStringLiteral("<SYNC Start=%1>\r\n  <P Class=ENUSCC>%2\r\n<SYNC Start=%3>\r\n  <P Class=ENUSCC>&nbsp;\r\n")
                        .arg(cue.start)
                        .arg(tagged(cue, lines.join("<br>\r\n")))
                        .arg(cue.end);
        }
        text += "</BODY>\r\n</SAMI>\r\n";
        break;
    case Format::Ttml:
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" "
               "xmlns:tts=\"http://www.w3.org/ns/ttml#styling\">\n  <body>\n    <div>\n";
        for (const FilmCue &cue : cues) {
            QStringList lines;
            for (const QString &line : cue.lines)
                lines << escapedForMarkup(line);
            const QString style = QString(cue.italic ? " tts:fontStyle=\"italic\"" : "")
                + (cue.bold ? " tts:fontWeight=\"bold\"" : "");
            text += QStringLiteral("      <p begin=\"%1\" end=\"%2\"%3>%4</p>\n")
                        .arg(clock(cue.start, "%02d:%02d:%02d.%03d", 1), clock(cue.end, "%02d:%02d:%02d.%03d", 1), style,
                             lines.join("<br/>\n        "));
        }
        text += "    </div>\n  </body>\n</tt>\n";
        break;
    case Format::Unknown:
        break;
    }
    return text;
}

/** CPU times, ms, of `runs` readings (recognise and parse) of `text`; checks that each gives `cues` cues. */
QList<double> readings(const QString &text, SubtitleFormats::Format format, qsizetype cues, int runs)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        const double started = cpuSeconds();
        const SubtitleFormats::Parsed parsed = SubtitleFormats::parse(text);
        const double ms = (cpuSeconds() - started) * 1000;
        if (parsed.format != format || parsed.cues.size() != cues) {
            std::fprintf(stderr, "%s: read as %s, %lld cues\n", qPrintable(SubtitleFormats::displayName(format)),
                         qPrintable(SubtitleFormats::displayName(parsed.format)), qlonglong(parsed.cues.size()));
            std::exit(1);
        }
        times.append(ms);
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    // An optional argument runs only the inputs whose names contain it, e.g. "film".
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    qInstallMessageHandler(quiet);
    // On these virtual machines the first write to memory fresh from the kernel costs more than
    // the parse itself. Keep freed memory in the process so that repeated runs measure the ingest
    // ("warm": median and best); the first run of each input shows the cost with fresh memory ("cold").
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    const qsizetype large = 50 * 1000 * 1000;

    const qsizetype unlimited = std::numeric_limits<qsizetype>::max();
    const int allCues = std::numeric_limits<int>::max();
    QList<InputRecipe> recipes;
    for (const bool isFilm : {true, false}) {
        const QByteArray label = isFilm ? "film 1,600-cue" : "50 MB";
        for (const bool crlf : {true, false}) {
            const QByteArray ends = crlf ? " CRLF" : " LF";
            for (const bool russian : {false, true}) {
                recipes.append({label + (russian ? " windows-1251" : " UTF-8") + ends, isFilm ? unlimited : large,
                              isFilm ? 1600 : allCues, russian, crlf, false});
            }
        }
    }
    recipes.append({"50 MB hostile UTF-8 LF", large, allCues, false, false, true});

    std::printf("%-34s %10s %9s %12s %10s %12s %10s\n", "input", "bytes", "cues", "cold CPU ms", "cold MB/s",
                "warm median", "warm best");
    double plainLf = 0, hostile = 0;
    for (const auto &recipe : std::as_const(recipes)) {
        if (!recipe.name.contains(only))
            continue;
        const Input input = recipe.generate();
        const bool isSmall = input.bytes.size() < 1000000;
        qsizetype cues = 0;
        const Timing timing = ingest(input, isSmall ? 200 : 4, &cues);
        const double megabytes = double(input.bytes.size()) / 1e6;
        std::printf("%-34s %10lld %9lld %12.2f %10.1f %12.1f %10.1f\n", input.name.constData(),
                    qlonglong(input.bytes.size()), qlonglong(cues), timing.first * 1000, megabytes / timing.first,
                    megabytes / timing.median(), megabytes / timing.best());
        const double seconds = timing.median();
        if (input.name == "50 MB UTF-8 LF")
            plainLf = seconds;
        if (input.name.startsWith("50 MB hostile"))
            hostile = seconds;
    }
    if (plainLf > 0 && hostile > 0)
        std::printf("\nhostile / plain LF time: %.2f (target at most 3)\n", hostile / plainLf);

    // Every format: the same 2,000 cues, recognised and parsed from decoded text.
    if (QByteArray("formats 2,000-cue").contains(only)) {
        using SubtitleFormats::Format;
        const QList<FilmCue> cues = filmCues(2000);
        std::printf("\n%-34s %10s %9s %12s %12s %10s\n", "reading 2,000 cues", "bytes", "cues", "cold CPU ms",
                    "warm median", "warm best");
        double slowest = 0;
        for (const Format format : {Format::SubRip, Format::WebVtt, Format::SubStationAlpha, Format::AdvancedSubStation,
                                    Format::MicroDvd, Format::SubViewer2, Format::Mpl2, Format::Sami, Format::Ttml}) {
            const QString text = written(format, cues);
            QList<double> times = readings(text, format, cues.size(), 100);
            const double cold = times.takeFirst();
            std::sort(times.begin(), times.end());
            slowest = std::max(slowest, times[times.size() / 2]);
            std::printf("%-34s %10lld %9lld %12.2f %12.2f %10.2f\n", qPrintable(SubtitleFormats::displayName(format)),
                        qlonglong(text.toUtf8().size()), qlonglong(cues.size()), cold, times[times.size() / 2],
                        times.first());
        }
        std::printf("slowest format, warm median: %.2f ms (target under 20 ms)\n", slowest);
    }
    std::printf("\npeak resident memory: %ld MiB (largest input 50 MB, one at a time, held with its decoded text)\n", peakRssMiB());
    std::printf("MB/s of CPU time; warm: the runs after the first, memory kept in the process\n");
    std::printf("targets: UTF-8 CRLF >= 300 MB/s; LF (two passes) >= 150 MB/s\n");
    return 0;
}
