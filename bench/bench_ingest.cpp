// Ingest benchmark: decoding plus the two-pass SubRip parse, on generated films; reading
// (recognising and parsing) a 2,000-cue film in every format read; and `cinecue-srt --summary`
// as a whole process beside the npm SubRip parsers run by Node.
//
// Inputs: a feature film of 1,600 cues (about 110 KB) and a 50 MB file, each with CR LF and LF
// line ends, in UTF-8 (an "eng" download) and windows-1251 (a "rus" download named "CP1251"), and a
// hostile 50 MB LF file whose first cue text opens an element that never closes, so that pass 1
// reads the rest of the file as one cue's text, hands it to the XML reader and strips it.
//
// Every ingest is the first in a fresh process: the benchmark runs itself as a child per
// measurement ("--once FILE LANGUAGE ENCODING"), which reads the file, decodes it, lets the bytes
// go, parses, and reports its CPU time and peak memory (getrusage), so no warm caches or allocator
// pools of earlier runs help. Figures are medians of the children.
//
// Targets, on the 50 MB files (a film's 0.1 MB in a fresh process is mostly one-time costs): UTF-8
// CR LF at least 300 MB/s, LF (two passes) at least 150 MB/s, the hostile file in no more than 3
// times the time of the plain LF file; the memory an ingest adds at most 3 times the file; each format's 2,000 cues read in under 20 ms; `cinecue-srt --summary` at least 5 times as
// fast as the fastest of the npm packages subtitles-parser, subsrt-ts and subtitle on the same file
// (installed by this benchmark into build/bench-npm on its first run; skipped without npm).

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <limits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/SubtitleDecoding.h"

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

/** CPU time of this thread, user and system, in seconds: steadier than wall time on a shared machine. */
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/** Resident memory of this process now, KiB. */
long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/** What a child run of a program gave. */
struct Run
{
    int status = -1;
    double wallSeconds = 0;
    long peakKiB = 0;
    QByteArray out;
};

/** Runs `arguments` (the program first) with its standard output caught; standard error is dropped. */
Run runChild(const QStringList &arguments)
{
    Run run;
    const QString outPath = QDir::tempPath() + QStringLiteral("/bench_ingest-%1.out").arg(getpid());
    QList<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = outPath.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double started = wallSeconds();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.wallSeconds = wallSeconds() - started;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.peakKiB = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    QFile file(outPath);
    if (file.open(QIODevice::ReadOnly))
        run.out = file.readAll().trimmed();
    file.remove();
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

/**
 * The child's side: one ingest of `path` as a download in `language` / `encodingName`, as the app and
 * cinecue-srt do it (the bytes let go once decoded). Prints "cues cpuSeconds parseCpuSeconds
 * addedKiB" on one line: the memory is the peak less what the process held before reading the file.
 */
int ingestOnce(const char *path, const QString &language, const QString &encodingName)
{
    const long before = residentKiB();
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    std::optional<QByteArray> bytes = file.readAll();
    file.close();
    const double started = cpuSeconds();
    std::optional<QString> text = SubtitleDecoding::convertDownloadResult2(*bytes, language, encodingName);
    bytes.reset();
    if (!text)
        return 1;
    const double parseStarted = cpuSeconds();
    const QList<Cue> cues = SubtitleFormats::parse(*text).cues;
    const double parsed = cpuSeconds();
    text.reset();
    if (!SrtParser::succeeded(cues))
        return 1;
    std::printf("%lld %.6f %.6f %ld\n", qlonglong(cues.size()), parsed - started, parsed - parseStarted,
                peakResidentKiB() - before);
    return 0;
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


/** The npm peers: package, script file, script. Each prints the number of cues it read. */
struct Peer
{
    const char *package;
    const char *script;
    const char *source;
};

const Peer peers[] = {
    {"subtitles-parser", "subtitles-parser.cjs",
     "const fs = require('fs');\n"
     "const text = fs.readFileSync(process.argv[2], 'utf8');\n"
     "console.log(require('subtitles-parser').fromSrt(text).length);\n"},
    {"subsrt-ts", "subsrt-ts.mjs",
     "import fs from 'fs';\nimport subsrt from 'subsrt-ts';\n"
     "const text = fs.readFileSync(process.argv[2], 'utf8');\n"
     "console.log(subsrt.parse(text, { format: 'srt' }).filter((c) => c.type === 'caption').length);\n"},
    {"subtitle", "subtitle.cjs",
     "const fs = require('fs');\nconst { parseSync } = require('subtitle');\n"
     "const text = fs.readFileSync(process.argv[2], 'utf8');\n"
     "console.log(parseSync(text).filter((n) => n.type === 'cue').length);\n"},
};

/** The npm peers installed under `prefix` (once), with their scripts; false, said why, when they cannot be. */
bool installPeers(const QString &prefix)
{
    QDir().mkpath(prefix);
    bool installed = true;
    for (const Peer &peer : peers)
        installed = installed && QFileInfo::exists(prefix + "/node_modules/" + peer.package + "/package.json");
    if (!installed) {
        std::printf("installing the npm peers into %s ...\n", qPrintable(prefix));
        std::fflush(stdout);
        QStringList install{"npm", "install", "--no-audit", "--no-fund", "--prefix", prefix};
        for (const Peer &peer : peers)
            install << peer.package;
        if (runChild({"sh", "-c", "command -v npm && command -v node"}).status != 0) {
            std::printf("whole process against npm peers: SKIPPED (npm or node is not installed)\n");
            return false;
        }
        if (runChild(install).status != 0) {
            std::printf("whole process against npm peers: SKIPPED (npm install failed: no registry?)\n");
            return false;
        }
    }
    for (const Peer &peer : peers) {
        QFile script(prefix + "/" + peer.script);
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        script.write(peer.source);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--once") {
        qInstallMessageHandler(quiet);
        return ingestOnce(argv[2], QString::fromLatin1(argv[3]), QString::fromLatin1(argv[4]));
    }
    // An optional argument runs only the inputs whose names contain it, e.g. "film".
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    qInstallMessageHandler(quiet);
    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString work = QStringLiteral(CINECUE_BUILD_DIR "/bench-ingest");
    QDir().mkpath(work);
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

    std::printf("Each ingest (decode and parse) is the first of a fresh process; medians of the runs.\n");
    std::printf("%-32s %9s %7s %8s %8s %10s %7s  %s\n", "input", "bytes", "cues", "CPU ms", "MB/s", "parse MB/s",
                "memory", "targets");
    double plainLf = 0, hostile = 0;
    for (const auto &recipe : std::as_const(recipes)) {
        if (!recipe.name.contains(only))
            continue;
        const Input input = recipe.generate();
        const QString path = work + "/input.srt";
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input.bytes) != input.bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        const bool isSmall = input.bytes.size() < 1000000;
        QList<double> seconds, parseSeconds, addedKiB;
        qsizetype cues = 0;
        for (int run = 0; run < (isSmall ? 9 : 3); ++run) {
            const Run child = runChild({self, "--once", path, input.language, input.encodingName});
            const QList<QByteArray> fields = child.out.split(' ');
            if (child.status != 0 || fields.size() != 4) {
                std::fprintf(stderr, "%s did not parse in the child (status %d)\n", input.name.constData(), child.status);
                return 1;
            }
            cues = fields[0].toLongLong();
            seconds.append(fields[1].toDouble());
            parseSeconds.append(fields[2].toDouble());
            addedKiB.append(fields[3].toDouble());
        }
        const double megabytes = double(input.bytes.size()) / 1e6;
        const double rate = megabytes / median(seconds);
        const double memory = median(addedKiB) * 1024 / double(input.bytes.size());
        // The targets are the large file's: a film's 0.1 MB in a fresh process is mostly one-time costs.
        const bool lf = input.name.endsWith(" LF");
        QString targets = QStringLiteral("no target (one-time costs of a fresh process)");
        if (!isSmall) {
            targets.clear();
            if (input.name.contains("UTF-8 CRLF"))
                targets += QString::asprintf("speed %.2fx of 300 MB/s: %s; ", rate / 300, verdict(rate >= 300));
            else if (lf && !recipe.hostile)
                targets += QString::asprintf("speed %.2fx of 150 MB/s: %s; ", rate / 150, verdict(rate >= 150));
            targets += recipe.hostile ? QStringLiteral("memory: no target (pass 1 reads the file as one cue)")
                                      : QString::asprintf("memory target 3x: %s", verdict(memory <= 3));
        }
        std::printf("%-32s %9lld %7lld %8.1f %8.1f %10.1f %6.2fx  %s\n", input.name.constData(),
                    qlonglong(input.bytes.size()), qlonglong(cues), median(seconds) * 1000, rate,
                    megabytes / median(parseSeconds), memory, qPrintable(targets));
        std::fflush(stdout);
        if (input.name == "50 MB UTF-8 LF")
            plainLf = median(seconds);
        if (recipe.hostile)
            hostile = median(seconds);
    }
    QFile::remove(work + "/input.srt");
    if (plainLf > 0 && hostile > 0)
        std::printf("hostile / plain LF time: %.2f, target at most 3: %s\n", hostile / plainLf,
                    verdict(hostile / plainLf <= 3));
    std::printf("MB/s: file megabytes per CPU second of decoding and parsing; parse MB/s: of the parse alone;\n"
                "memory: the peak resident memory the ingest added to the process, as a multiple of the file\n");

    // The whole tool beside the npm parsers, on one file the tool accepts (the app's import limit).
    if (QByteArray("whole process").contains(only)) {
        const QString prefix = QStringLiteral(CINECUE_BUILD_DIR "/bench-npm");
        const QString tool = QStringLiteral(CINECUE_BUILD_DIR "/bin/cinecue-srt");
        const qsizetype size = 30 * 1000 * 1000;
        const Input input = InputRecipe{"30 MB UTF-8 CRLF", size, allCues, false, true, false}.generate();
        const QString path = work + "/whole.srt";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(input.bytes);
        file.close();
        std::printf("\nwhole process, %s (%lld bytes), wall time, median of 3 runs:\n", input.name.constData(),
                    qlonglong(input.bytes.size()));
        const auto timed = [](const QStringList &arguments, QByteArray *out, long *peakKiB) {
            QList<double> times;
            for (int run = 0; run < 3; ++run) {
                const Run child = runChild(arguments);
                if (child.status != 0)
                    return -1.0;
                times.append(child.wallSeconds);
                *out = child.out;
                *peakKiB = child.peakKiB;
            }
            return median(times);
        };
        QByteArray summary;
        long toolPeak = 0;
        const double toolSeconds = timed({tool, "--summary", path}, &summary, &toolPeak);
        const qsizetype toolCues = summary.isEmpty() ? -1 : summary.mid(summary.indexOf(':') + 1).split(',').first().trimmed().toLongLong();
        const double toolMemory = double(toolPeak) * 1024 / double(input.bytes.size());
        std::printf("%-30s %8.3f s  %lld cues  peak %ld MiB (%.2fx the file, the whole process)\n", "cinecue-srt --summary",
                    toolSeconds, qlonglong(toolCues), toolPeak / 1024, toolMemory);
        if (toolSeconds > 0 && installPeers(prefix)) {
            double fastest = 0;
            const char *fastestName = "";
            for (const Peer &peer : peers) {
                QByteArray out;
                long peak = 0;
                const double peerSeconds = timed({"node", prefix + "/" + peer.script, path}, &out, &peak);
                const bool same = out.toLongLong() == toolCues;
                std::printf("%-30s %8.3f s  %s cues%s  peak %ld MiB\n", peer.package, peerSeconds, out.constData(),
                            same ? "" : " (NOT the same count)", peak / 1024);
                if (peerSeconds > 0 && (fastest == 0 || peerSeconds < fastest)) {
                    fastest = peerSeconds;
                    fastestName = peer.package;
                }
            }
            if (fastest > 0)
                std::printf("cinecue-srt is %.2fx as fast as the fastest peer (%s), target at least 5: %s\n",
                            fastest / toolSeconds, fastestName, verdict(fastest / toolSeconds >= 5));
        }
        QFile::remove(path);
    }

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
        std::printf("slowest format, warm median: %.2f ms, %.2fx of the 20 ms target: %s\n", slowest, slowest / 20,
                    verdict(slowest < 20));
    }
    return 0;
}
