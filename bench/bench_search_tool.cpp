// cinecue-search against curl for the same search, each as a whole process, against the target:
// cinecue-search at most 1.5 times curl.
//
// The stand-in service (cinecue-standin) runs on a free loopback port. One search for "lighthouse" in
// English through the subtitle service's REST API (the app's default interface) is run once to learn
// the requests cinecue-search makes, from the stand-in's log; curl then makes the same requests (the
// same addresses, with the API key, Accept and User-Agent headers the app sends), all in one run as
// cinecue-search does. Then both run in turn, 21 times each after one warm-up, with their standard
// output thrown away: the wall-clock time from the start of the process to its end and the CPU time
// it used (user and system), as medians with the worst run beside them. The ratio and the target are
// on the wall-clock medians; the CPU figures are steadier on a busy machine and are printed beside them.
//
//   bench_search_tool [RUNS]
//
// Without curl on the PATH it says so and measures nothing.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "service/RestClient.h"

#include "BenchTiming.h"

extern char **environ;

namespace {

constexpr double kTarget = 1.5;
constexpr int kDefaultRuns = 21;
const char *const kApiKey = "standin-key";

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0;
    int exitCode = -1;
};

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/** Runs `arguments` with `environment`, standard output and error to /dev/null; its times and exit code. */
Timing runOnce(const QStringList &arguments, const QStringList &environment)
{
    // Each list as the null-terminated array of C strings posix_spawn takes; `kept` holds the bytes.
    const auto cStrings = [](const QStringList &texts, std::vector<QByteArray> &kept) {
        for (const QString &text : texts)
            kept.push_back(text.toLocal8Bit());
        std::vector<char *> pointers;
        for (QByteArray &bytes : kept)
            pointers.push_back(bytes.data());
        pointers.push_back(nullptr);
        return pointers;
    };
    std::vector<QByteArray> argumentBytes, environmentBytes;
    std::vector<char *> argv = cStrings(arguments, argumentBytes);
    std::vector<char *> envp = cStrings(environment, environmentBytes);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Timing timing;
    pid_t pid = 0;
    const double start = monotonicMs();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            timing.wallMs = monotonicMs() - start;
            timing.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            timing.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return timing;
}

void printLoad()
{
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f on %d processors\n", load[0], load[1], load[2],
                    static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

struct Figures
{
    std::vector<double> wall;
    std::vector<double> cpu;
    double medianWall() const { return BenchTiming::percentile(wall, 0.5); }
    double medianCpu() const { return BenchTiming::percentile(cpu, 0.5); }
    void print(const char *name) const
    {
        std::printf("%-15s wall %6.1f ms (worst %6.1f)   CPU %6.1f ms (worst %6.1f)\n", name, medianWall(),
                    BenchTiming::percentile(wall, 1.0), medianCpu(), BenchTiming::percentile(cpu, 1.0));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;

    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        std::printf("cinecue-search against curl: curl is not installed, skipped\n");
        return 0;
    }
    const QString search = QStringLiteral(CINECUE_BUILD_DIR "/bin/cinecue-search");
    const QString standInProgram = QStringLiteral(CINECUE_BUILD_DIR "/bin/cinecue-standin");

    QProcess standIn;
    const auto stopStandIn = qScopeGuard([&] {
        standIn.kill();
        standIn.waitForFinished();
    });
    standIn.start(standInProgram, {});
    if (!standIn.waitForStarted() || !standIn.waitForReadyRead(20000)) {
        std::fprintf(stderr, "bench_search_tool: %s did not start\n", qPrintable(standInProgram));
        return 1;
    }
    const QByteArray listening = standIn.readLine().trimmed();
    if (!listening.startsWith("Listening on ")) {
        std::fprintf(stderr, "bench_search_tool: the stand-in said \"%s\"\n", listening.constData());
        return 1;
    }
    const QString base = QString::fromLatin1(listening.mid(13));
    standIn.setReadChannel(QProcess::StandardError); // its log of requests

    // A home of the benchmark's own: the app's settings and library are never touched.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                        | QFileDevice::ExeOwner);
    QStringList environment;
    for (char **entry = environ; *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        if (!text.startsWith(QStringLiteral("XDG_")) && !text.startsWith(QStringLiteral("HOME="))
            && !text.startsWith(QStringLiteral("CINECUE_")))
            environment << text;
    }
    environment << QStringLiteral("HOME=") + home.path()
                << QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config"))
                << QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("data"))
                << QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("runtime"))
                << QStringLiteral("CINECUE_SUBTITLE_SERVICE_URL=") + base + QStringLiteral("/xml-rpc")
                << QStringLiteral("CINECUE_POSTER_SERVICE_BASE=") + base + QStringLiteral("/posters/")
                << QStringLiteral("CINECUE_REST_SERVICE_URL=") + base + QStringLiteral("/api/v1")
                << QStringLiteral("CINECUE_REST_API_KEY=") + QLatin1String(kApiKey);
    const QStringList searchCommand{search, QStringLiteral("--provider"), QStringLiteral("rest"),
                                    QStringLiteral("--languages"), QStringLiteral("eng"),
                                    QStringLiteral("lighthouse")};

    // The requests of one search, as the stand-in logs them ("GET /api/v1/subtitles?... -> 200").
    const Timing first = runOnce(searchCommand, environment);
    if (first.exitCode != 0) {
        std::fprintf(stderr, "bench_search_tool: cinecue-search failed (exit status %d)\n", first.exitCode);
        return 1;
    }
    // The stand-in logs a request when it has answered it: what it logged while cinecue-search ran is
    // read once it has been quiet for a moment.
    QByteArray log;
    for (int quiet = 0; quiet < 3;) {
        const bool more = standIn.waitForReadyRead(100) || standIn.bytesAvailable() > 0;
        const QByteArray read = standIn.readAllStandardError();
        log += read;
        quiet = read.isEmpty() && !more ? quiet + 1 : 0;
    }
    static const QRegularExpression logged(QStringLiteral("^(GET|POST|DELETE) (\\S+) -> (\\d+)$"));
    QStringList paths;
    for (const QString &line : QString::fromUtf8(log).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = logged.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        if (match.captured(1) != QStringLiteral("GET")) {
            std::fprintf(stderr, "bench_search_tool: cinecue-search made a %s request; only GET requests are repeated "
                                 "with curl\n", qPrintable(match.captured(1)));
            return 1;
        }
        paths << match.captured(2);
    }
    if (paths.isEmpty()) {
        std::fprintf(stderr, "bench_search_tool: the stand-in logged no request of cinecue-search\n");
        return 1;
    }
    // curl makes the same requests in one run, with the headers the app's REST client sends.
    QStringList curlCommand{curl, QStringLiteral("--silent"), QStringLiteral("--fail"),
                            QStringLiteral("--header"), QStringLiteral("Accept: application/json"),
                            QStringLiteral("--header"), QStringLiteral("Api-Key: ") + QLatin1String(kApiKey),
                            QStringLiteral("--user-agent"), QString::fromUtf8(RestClient::userAgent())};
    for (const QString &path : std::as_const(paths))
        curlCommand << base + path;
    if (const Timing check = runOnce(curlCommand, environment); check.exitCode != 0) {
        std::fprintf(stderr, "bench_search_tool: curl failed (exit status %d)\n", check.exitCode);
        return 1;
    }

    printLoad();
    std::printf("one search, %lld request(s): %s\n", qlonglong(paths.size()), qPrintable(paths.join(QStringLiteral(", "))));
    Figures tool;
    Figures reference;
    for (int run = 0; run < runs; ++run) {
        // In turn, so that what else the machine does falls on both alike.
        const Timing a = runOnce(searchCommand, environment);
        const Timing b = runOnce(curlCommand, environment);
        if (a.exitCode != 0 || b.exitCode != 0) {
            std::fprintf(stderr, "bench_search_tool: a run failed (cinecue-search %d, curl %d)\n", a.exitCode,
                         b.exitCode);
            return 1;
        }
        tool.wall.push_back(a.wallMs);
        tool.cpu.push_back(a.cpuMs);
        reference.wall.push_back(b.wallMs);
        reference.cpu.push_back(b.cpuMs);
    }
    std::printf("medians of %d runs:\n", runs);
    tool.print("cinecue-search");
    reference.print("curl");
    const double ratio = tool.medianWall() / reference.medianWall();
    std::printf("cinecue-search / curl: %.2f (CPU %.2f), target at most %.1f: %s\n", ratio,
                tool.medianCpu() / reference.medianCpu(), kTarget, ratio <= kTarget ? "met" : "MISSED");
    return 0;
}
