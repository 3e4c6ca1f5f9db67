// How well the encoding of imported subtitle files is found, on made-up subtitles in many languages and
// encodings (bench/encodings/make-subtitles.py writes them into build/bench-subtitles on first run), and
// how long an automatic import of a 2,000-cue file takes with its parse.
//
//   bench_encoding_detection [FOLDER]
//
// A file counts as read exactly when its decoded text equals the text its bytes stand for. Columns:
// the automatic import with the hints a person would have (the file name's language tag for half the
// files, the subtitle's language as a search language for the other half), the automatic import with
// no hints at all, ICU's detector alone (its first answer that decodes the file cleanly), uchardet
// alone (when the benchmark was built with it), and the old default (UTF-8, else ISO-8859-1).
#include "model/EncodingDetection.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>
#ifdef CINECUE_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

namespace {

struct File
{
    QString name;
    QString language;
    QString encoding;
    int cues = 0;
    QString namedFile;
    QByteArray bytes;
    QString expected;
};

enum Method { Hinted, Unhinted, Icu, Uchardet, OldDefault, MethodCount };
const char *const kMethodNames[] = { "automatic, hints", "automatic, none", "ICU alone", "uchardet alone",
    "old default" };

QList<File> readManifest(const QString &folder)
{
    QList<File> files;
    QFile manifest(folder + QStringLiteral("/manifest.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    manifest.readLine(); // the column names
    while (!manifest.atEnd()) {
        const QStringList fields = QString::fromUtf8(manifest.readLine()).trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 5)
            continue;
        File file{ fields[0], fields[1], fields[2], fields[3].toInt(), fields[4], {}, {} };
        QFile bytes(folder + QLatin1Char('/') + file.name + QStringLiteral(".srt"));
        QFile expected(folder + QLatin1Char('/') + file.name + QStringLiteral(".expected"));
        if (!bytes.open(QIODevice::ReadOnly) || !expected.open(QIODevice::ReadOnly))
            continue;
        file.bytes = bytes.readAll();
        file.expected = QString::fromUtf8(expected.readAll());
        files.append(file);
    }
    return files;
}

#ifdef CINECUE_HAVE_UCHARDET
std::optional<QString> uchardetAlone(const QByteArray &bytes)
{
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector);
    const QByteArray name = uchardet_get_charset(detector);
    uchardet_delete(detector);
    const int position = EncodingDetection::positionNamed(name);
    return position >= 0 ? SubtitleDecoding::decodeAs(bytes, position) : std::nullopt;
}
#endif

std::optional<QString> readBy(Method method, const File &file, int index)
{
    SubtitleDecoding::Hints hints;
    switch (method) {
    case Hinted:
        // Half the files carry their language in the name; the other half come with it as the first
        // of the person's search languages, English second.
        if (index % 2 == 0)
            hints.fileName = file.namedFile;
        else
            hints = { { file.language, QStringLiteral("eng") }, QStringLiteral("Made.Up.Film.srt") };
        return SubtitleDecoding::decodeImport(file.bytes, SubtitleDecoding::ImportChoice(), hints).text;
    case Unhinted:
        hints.fileName = QStringLiteral("Made.Up.Film.srt");
        return SubtitleDecoding::decodeImport(file.bytes, SubtitleDecoding::ImportChoice(), hints).text;
    case Icu: {
        const int position = EncodingDetection::detectorAlone(file.bytes);
        return position >= 0 ? SubtitleDecoding::decodeAs(file.bytes, position) : std::nullopt;
    }
    case Uchardet:
#ifdef CINECUE_HAVE_UCHARDET
        return uchardetAlone(file.bytes);
#else
        return std::nullopt;
#endif
    case OldDefault:
        // A byte-order mark, else UTF-8, else ISO-8859-1: the first catalogue entry chosen.
        return SubtitleDecoding::decodeImport(file.bytes, SubtitleDecoding::ImportChoice{ false, 0 }, {}).text;
    default:
        return std::nullopt;
    }
}

struct Tally
{
    int files = 0;
    int exact[MethodCount] = {};
};

void printTable(const char *title, const QMap<QString, Tally> &rows, bool withUchardet)
{
    std::printf("\n%-16s %6s", title, "files");
    for (int m = 0; m < MethodCount; ++m) {
        if (m != Uchardet || withUchardet)
            std::printf(" | %16s", kMethodNames[m]);
    }
    std::printf("\n");
    Tally total;
    auto printRow = [&](const QString &name, const Tally &tally) {
        std::printf("%-16s %6d", qPrintable(name), tally.files);
        for (int m = 0; m < MethodCount; ++m) {
            if (m != Uchardet || withUchardet)
                std::printf(" | %5d (%5.1f %%)", tally.exact[m], 100.0 * tally.exact[m] / std::max(1, tally.files));
        }
        std::printf("\n");
    };
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        printRow(it.key(), it.value());
        total.files += it.value().files;
        for (int m = 0; m < MethodCount; ++m)
            total.exact[m] += it.value().exact[m];
    }
    printRow(QStringLiteral("all"), total);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CINECUE_BUILD_DIR "/bench-subtitles");
    if (!QFile::exists(folder + QStringLiteral("/manifest.tsv"))) {
        std::printf("Writing the subtitles into %s ...\n", qPrintable(folder));
        const int status = QProcess::execute(QStringLiteral("python3"),
            { QStringLiteral(CINECUE_SOURCE_DIR "/bench/encodings/make-subtitles.py"), folder });
        if (status != 0) {
            std::fprintf(stderr, "make-subtitles.py failed (%d)\n", status);
            return 1;
        }
    }
    const QList<File> files = readManifest(folder);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no subtitles in %s\n", qPrintable(folder));
        return 1;
    }
#ifdef CINECUE_HAVE_UCHARDET
    const bool withUchardet = true;
#else
    const bool withUchardet = false;
#endif

    QMap<QString, Tally> byEncoding, byLanguage;
    QStringList misses;
    for (int index = 0; index < files.size(); ++index) {
        const File &file = files.at(index);
        Tally &encoding = byEncoding[file.encoding];
        Tally &language = byLanguage[file.language];
        ++encoding.files;
        ++language.files;
        for (int m = 0; m < MethodCount; ++m) {
            const std::optional<QString> text = readBy(Method(m), file, index);
            const bool exact = text && *text == file.expected;
            encoding.exact[m] += exact;
            language.exact[m] += exact;
            if (!exact && (m == Hinted || m == Unhinted)) {
                const auto decoded = SubtitleDecoding::decodeImport(file.bytes, SubtitleDecoding::ImportChoice(),
                    m == Hinted && index % 2 == 0 ? SubtitleDecoding::Hints{ {}, file.namedFile }
                    : m == Hinted ? SubtitleDecoding::Hints{ { file.language, QStringLiteral("eng") }, {} }
                                  : SubtitleDecoding::Hints());
                misses << QStringLiteral("%1 (%2): read as %3").arg(file.name, QLatin1StringView(kMethodNames[m]),
                              decoded.encodingName);
            }
        }
    }
    std::printf("Files read exactly, of %lld made-up subtitles (%s)\n", static_cast<long long>(files.size()),
        qPrintable(folder));
    printTable("encoding", byEncoding, withUchardet);
    printTable("language", byLanguage, withUchardet);
    if (!misses.isEmpty()) {
        std::printf("\nNot read exactly by the automatic import:\n");
        for (const QString &miss : std::as_const(misses))
            std::printf("  %s\n", qPrintable(miss));
    }

    // The time of an automatic import of the longest files: decoding (with the weighing) and parsing.
    std::printf("\nAutomatic import of a 2,000-cue file, decoding and parsing (best and median of 15 runs):\n");
    double worst = 0;
    for (const File &file : files) {
        if (file.cues != 2000 || file.encoding == QLatin1StringView("utf_8"))
            continue;
        std::vector<double> runs;
        qsizetype cues = 0;
        for (int run = 0; run < 15; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QList<Cue> parsed = SubtitleIngest::cuesOfImportedFile(
                file.bytes, SubtitleDecoding::ImportChoice(), SubtitleDecoding::Hints{ {}, file.namedFile });
            runs.push_back(timer.nsecsElapsed() / 1e6);
            cues = parsed.size();
        }
        std::sort(runs.begin(), runs.end());
        worst = std::max(worst, runs[runs.size() / 2]);
        std::printf("  %-28s %7.1f KB %5lld cues  best %6.2f ms  median %6.2f ms\n", qPrintable(file.name),
            file.bytes.size() / 1024.0, static_cast<long long>(cues), runs.front(), runs[runs.size() / 2]);
    }
    std::printf("Slowest median: %.2f ms\n", worst);
    return 0;
}
