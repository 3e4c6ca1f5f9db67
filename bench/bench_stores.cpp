// Speed of the library's two files: a 1,600-cue cue file (write and read) and a 2,000-entry subtitle list
// (write and read), in milliseconds per operation, against the targets: cue file write and read at most
// 10 ms each, list read at most 20 ms. Each figure is the median of 15 runs after one warm-up, with the
// worst run beside it, as wall-clock time and as this thread's CPU time (the machines are shared, so the
// CPU time is the steadier figure when they are busy; the load average is printed first). Log lines
// ("Item: ...") are built as in the app but not printed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <time.h>

#include "storage/SubtitleListStore.h"
#include "storage/CueStore.h"

#include "BenchTiming.h"

namespace {
using namespace BenchTiming;
constexpr int kRuns = 15;

void printLoad()
{
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f on %d processors\n", load[0], load[1], load[2],
                    static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

QString timeCode(int millis)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(millis / 3600000 % 12, 2, 10, QLatin1Char('0'))
        .arg(millis / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(millis / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(millis % 1000, 3, 10, QLatin1Char('0'));
}

QList<Cue> cues(int count)
{
    QList<Cue> parts;
    for (int i = 0; i < count; ++i) {
        const int start = 1000 + i * 3300;
        parts.append(Cue::initWithIndex(QString::number(i + 1), timeCode(start), timeCode(start + 2800),
                                                    QStringLiteral("I never thought we'd make it this far,\n"
                                                                   "did you? Line %1")
                                                        .arg(i)));
    }
    return parts;
}

QList<SubtitleDescription> descriptions(int count)
{
    QList<SubtitleDescription> list;
    for (int i = 0; i < count; ++i) {
        SubtitleDescription d;
        d.movieName = QStringLiteral("The Lighthouse at the End of the Pier, part %1").arg(i);
        d.setLanguage(i % 3 ? QStringLiteral("eng") : QStringLiteral("cze"));
        d.IDSubtitleFile = QString::number(1951000000 + i);
        d.movieYear = QStringLiteral("1999");
        d.downloadsCount = QString::number(5321 + i);
        d.thumbURL = QStringLiteral("https://posters.example/tt%1.jpg").arg(1000000 + i);
        d.subRating = QStringLiteral("8.5");
        d.subHearingImpaired = QStringLiteral("0");
        d.subEncoding = QStringLiteral("UTF-8");
        d.duration = QStringLiteral("01:52:10");
        d.IMDBid = QStringLiteral("tt%1").arg(1000000 + i);
        d.downloadURL = QStringLiteral("http://dl.example/download/file/%1.gz").arg(1951000000 + i);
        list.append(d);
    }
    return list;
}

/** Runs `operation` once to warm up, then kRuns times; prints the median and worst run. */
void measure(const char *name, double targetMs, const std::function<void()> &operation, const QString &file)
{
    operation();
    QList<double> wall;
    QList<double> cpu;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        operation();
        wall.append(timer.nsecsElapsed() / 1e6);
        cpu.append(threadCpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    char verdict[64] = "";
    if (targetMs > 0) {
        std::snprintf(verdict, sizeof verdict, "target <= %.0f ms: wall %s, cpu %s", targetMs,
                      wall[kRuns / 2] <= targetMs ? "met" : "MISSED", cpu[kRuns / 2] <= targetMs ? "met" : "MISSED");
    }
    std::printf("%-36s %.2f MB  wall median %6.2f worst %6.2f ms  cpu median %6.2f worst %6.2f ms  %s\n", name,
                QFileInfo(file).size() / 1e6, wall[kRuns / 2], wall.last(), cpu[kRuns / 2], cpu.last(), verdict);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Cinecue"));
    QCoreApplication::setApplicationName(QStringLiteral("CinecueBench"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    printLoad();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    CueStore cueStore;
    const QList<Cue> parts = cues(1600);
    const QString id = QStringLiteral("1951000000");
    bool written = true;
    measure("cue file, 1,600 cues: write", 10, [&] { written = cueStore.writeSubtitles(parts, id) && written; },
            cueStore.getSubtitlePath(id));
    qsizetype readCount = 0;
    measure("cue file, 1,600 cues: read", 10, [&] { readCount = cueStore.readSubtitles(id).size(); },
            cueStore.getSubtitlePath(id));

    SubtitleListStore listStore;
    const QList<SubtitleDescription> list = descriptions(2000);
    measure("subtitle list, 2,000 entries: write", 0, [&] { listStore.writeSubtitleList(list); },
            listStore.getSubtitlePath());
    qsizetype listCount = 0;
    measure("subtitle list, 2,000 entries: read", 20, [&] { listCount = listStore.readSubtitleList().size(); },
            listStore.getSubtitlePath());

    if (qEnvironmentVariableIsSet("BENCH_KEEP_FILES"))
        return 0;
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    if (!written || readCount != 1600 || listCount != 2000) {
        std::printf("ERROR: the stores did not round-trip (%lld cues, %lld entries)\n",
                    static_cast<long long>(readCount), static_cast<long long>(listCount));
        return 1;
    }
    return 0;
}
