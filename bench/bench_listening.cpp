// Listening to the film: how often, how fast and how exactly the matcher locks on recordings of made-up
// films, spoken by real people in a noisy room and by espeak-ng.
//
//   bench_listening [RECORDINGS_DIR...]
//
// Without folders, makes two sets under the build tree with bench/listening/make-recordings.py (sox,
// espeak-ng and KTuberling's recorded words; a few minutes) and keeps them for later runs. Each
// recording is played to the matcher as the app feeds it (a tenth of a second at a time), with each
// voice-activity detector, and compared with what the generator put in it: over the whole film, with
// the hint Listen again gives (the player's clock up to 2.5 minutes off, or 25 minutes), and as
// following the film listens a minute after a 30 s pause or a 3-minute break. Targets: 7 of 8 lock
// within 30 s of audio (10 s with a hint), film time within 0.1 s, the right ratio, no false lock, at
// most 2 % of one core.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

#include "BenchTiming.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "listening/SpeechMatcher.h"
#include "listening/WavReader.h"
#include "player/ListenController.h"

namespace {

QList<Cue> readCues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SubtitleIngest::parseInTwoPasses(SubtitleDecoding::convertUploadResult(file.readAll(), 0));
}

struct Outcome
{
    bool expected = false;
    bool locked = false;
    /** At the first lock, which the app applies. */
    double error = 0;
    bool ratioRight = false;
    /** After the whole recording, as cinecue-sync prints it. */
    double finalError = 0;
    bool finalRatioRight = false;
    double lockedAfter = 0;
    double audioSeconds = 0;
    double cpuMs = 0;
    double snr = 0;
};

struct Recording
{
    QString name;
    QList<Cue> cues;
    QList<qint16> samples;
    bool expected = false;
    double offset = 0;
    double ratio = 1;
    double snr = 0;
};

/**
 * Plays `seconds` of `recording` to a matcher as the app feeds it (a tenth of a second at a time); `near`
 * as Listen again passes it.
 */
Outcome listen(const Recording &recording, SpeechActivity::Kind kind, std::optional<double> near, double seconds)
{
    Outcome outcome;
    outcome.expected = recording.expected;
    outcome.snr = recording.snr;
    const double start = BenchTiming::threadCpuMs();
    SpeechMatcher matcher(recording.cues, near, kind);
    constexpr qsizetype chunk = ListeningMatcher::sampleRate / 10;
    const qsizetype end = std::min(recording.samples.size(), qsizetype(seconds * ListeningMatcher::sampleRate));
    std::optional<ListeningLock> first;
    for (qsizetype at = 0; at < end; at += chunk) {
        matcher.addSamples(recording.samples.constData() + at, std::min(chunk, end - at));
        if (!first)
            first = matcher.lock();
    }
    outcome.cpuMs = BenchTiming::threadCpuMs() - start;
    outcome.audioSeconds = matcher.heardSeconds();
    if (const auto last = matcher.lock()) {
        outcome.locked = true;
        outcome.error = std::abs(first->offset - recording.offset);
        outcome.ratioRight = std::abs(first->ratio / recording.ratio - 1) <= 0.002;
        outcome.finalError = std::abs(last->offset - recording.offset);
        outcome.finalRatioRight = std::abs(last->ratio / recording.ratio - 1) <= 0.002;
        outcome.lockedAfter = first->lockedAfter;
    }
    if (qEnvironmentVariableIsSet("BENCH_LISTENING_TRACE")) {
        const auto &last = matcher.lastPlacement();
        std::fprintf(stderr, "  %s: locked %d error %.3f ratio %d after %.1f | last margin %.3f\n",
                     qPrintable(recording.name), outcome.locked, outcome.error, outcome.ratioRight, outcome.lockedAfter,
                     last ? last->margin : 0);
    }
    return outcome;
}

/**
 * One line of figures: how many of the recordings with dialogue locked within `target` seconds of audio,
 * exactly (film time within 0.1 s, the right ratio), how many locked at all, how fast and how exactly;
 * and the false locks.
 */
void report(const char *what, const std::vector<Outcome> &outcomes, double target)
{
    int positives = 0, exact = 0, negatives = 0, falseLocks = 0;
    std::vector<double> errors, times;
    double cpu = 0, audio = 0;
    for (const Outcome &o : outcomes) {
        cpu += o.cpuMs / 1000;
        audio += o.audioSeconds;
        if (!o.expected) {
            ++negatives;
            falseLocks += o.locked;
            continue;
        }
        ++positives;
        if (!o.locked)
            continue;
        // A lock more than a second off, or off after more audio, is false.
        if (o.error > 1 || o.finalError > 1) {
            ++falseLocks;
            continue;
        }
        errors.push_back(o.error);
        times.push_back(o.lockedAfter);
        exact += o.lockedAfter <= target && o.error <= 0.1 && o.ratioRight;
    }
    const auto worst = [](const std::vector<double> &values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    std::printf("  %-28s %2d of %2d (%3.0f %%) | locked at all %2zu | lock s median %5.1f worst %5.1f | error s median "
                "%.3f worst %.3f | false %d of %d | CPU %.2f %%\n",
                what, exact, positives, 100.0 * exact / std::max(positives, 1), times.size(),
                BenchTiming::percentile(times, 0.5), worst(times), BenchTiming::percentile(errors, 0.5), worst(errors),
                falseLocks, positives + negatives, 100 * cpu / std::max(audio, 1.0));
}

/** The report of `outcomes` as a whole and by speech-to-noise ratio. */
void reportBySnr(const char *what, const std::vector<Outcome> &outcomes, double target)
{
    report(what, outcomes, target);
    std::vector<double> snrs;
    for (const Outcome &o : outcomes) {
        if (o.expected && std::find(snrs.begin(), snrs.end(), o.snr) == snrs.end())
            snrs.push_back(o.snr);
    }
    std::sort(snrs.begin(), snrs.end());
    for (double snr : snrs) {
        std::vector<Outcome> some;
        std::copy_if(outcomes.begin(), outcomes.end(), std::back_inserter(some),
                     [snr](const Outcome &o) { return o.expected && o.snr == snr; });
        report(qPrintable(QStringLiteral("  speech %1 dB over noise").arg(snr)), some, target);
    }
}

/** The recordings of a set made by make-recordings.py (made first when `folder` has none). */
std::optional<std::vector<Recording>> recordings(const QString &folder, const QStringList &makeArguments)
{
    if (!QFile::exists(folder + QStringLiteral("/manifest.json"))) {
        std::printf("making recordings in %s ...\n", qPrintable(folder));
        std::fflush(stdout);
        const int status = QProcess::execute(
            QStringLiteral("python3"),
            QStringList{QStringLiteral(CINECUE_SOURCE_DIR "/bench/listening/make-recordings.py"), folder} + makeArguments);
        if (status != 0) {
            std::fprintf(stderr, "bench_listening: making the recordings failed\n");
            return std::nullopt;
        }
    }
    QFile manifestFile(folder + QStringLiteral("/manifest.json"));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_listening: no manifest.json in %s\n", qPrintable(folder));
        return std::nullopt;
    }
    std::vector<Recording> result;
    for (const QJsonValue &value : QJsonDocument::fromJson(manifestFile.readAll()).array()) {
        const QJsonObject entry = value.toObject();
        Recording recording;
        recording.name = entry[QStringLiteral("recording")].toString();
        recording.cues = readCues(folder + u'/' + entry[QStringLiteral("subtitle")].toString());
        const WavReader::Result audio =
            WavReader::read(folder + u'/' + recording.name, ListeningMatcher::sampleRate,
                            qsizetype(SpeechMatcher::countedSeconds * ListeningMatcher::sampleRate));
        if (recording.cues.isEmpty() || !audio.error.isEmpty()) {
            std::fprintf(stderr, "bench_listening: cannot read %s\n", qPrintable(recording.name));
            return std::nullopt;
        }
        recording.samples = audio.samples;
        recording.expected = entry[QStringLiteral("lock")].toBool();
        recording.offset = entry[QStringLiteral("offset")].toDouble();
        recording.ratio = entry[QStringLiteral("ratio")].toDouble(1);
        recording.snr = entry[QStringLiteral("snr")].toDouble();
        result.push_back(std::move(recording));
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // The parser's log lines would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QCoreApplication app(argc, argv);
    struct Set
    {
        const char *name;
        QString folder;
        QStringList makeArguments;
    };
    std::vector<Set> sets;
    for (int i = 1; i < argc; ++i)
        sets.push_back({argv[i], QString::fromLocal8Bit(argv[i]), {}});
    if (sets.empty()) {
        sets.push_back({"real voices in a room", QStringLiteral(CINECUE_BUILD_DIR "/bench-recordings-real"),
                        {QStringLiteral("--voices"), QStringLiteral("real"), QStringLiteral("--seconds"),
                         QStringLiteral("60")}});
        sets.push_back({"espeak-ng voices", QStringLiteral(CINECUE_BUILD_DIR "/bench-recordings"), {}});
    }
    const std::pair<const char *, SpeechActivity::Kind> detectors[] = {
        {"band-energy", SpeechActivity::Kind::BandEnergy},
        {"WebRTC", SpeechActivity::Kind::WebRtc},
    };
    // Listen again: the player's clock is this far off the film (seconds of subtitle time); the last
    // is so far off that the search falls back to the whole film.
    const double nearErrors[] = {-150, -60, -20, -5, 0, 5, 20, 60, 150, 1500};
    for (const Set &set : sets) {
        const auto all = recordings(set.folder, set.makeArguments);
        if (!all)
            return 1;
        std::printf("%s (%s): %zu recordings\n", set.name, qPrintable(set.folder), all->size());
        for (const auto &[name, kind] : detectors) {
            // BENCH_LISTENING_QUICK: the app's detector alone, over the whole film and with a hint.
            const bool quick = qEnvironmentVariableIsSet("BENCH_LISTENING_QUICK");
            if (quick && kind != SpeechActivity::Kind::BandEnergy)
                continue;
            std::printf(" %s detector\n", name);
            std::vector<Outcome> whole, again, paused, broken;
            for (std::size_t i = 0; i < all->size(); ++i) {
                const Recording &recording = (*all)[i];
                whole.push_back(listen(recording, kind, std::nullopt, SpeechMatcher::countedSeconds));
                // Without dialogue, the clock's guess is wherever the film is.
                const double believed = recording.expected ? recording.offset : 1000.0 + 37 * double(i);
                again.push_back(listen(recording, kind, believed + nearErrors[i % std::size(nearErrors)],
                                       SpeechMatcher::countedSeconds));
                // Following: a short listening a minute after the film was paused for 30 s, or
                // interrupted by three minutes of advertising, while the player's clock ran on.
                if (quick)
                    continue;
                paused.push_back(listen(recording, kind, believed + 30, ListenController::followListenSeconds));
                broken.push_back(listen(recording, kind, believed + 180, ListenController::followListenSeconds));
            }
            reportBySnr("whole film, within 30 s", whole, 30);
            report("listen again, within 10 s", again, 10);
            report("follow after a 30 s pause", paused, ListenController::followListenSeconds);
            report("follow after a 3 min break", broken, ListenController::followListenSeconds);
            if (kind == SpeechActivity::Kind::BandEnergy) {
                // The app's detector carries the targets.
                const auto share = [](const std::vector<Outcome> &outcomes, double target) {
                    int positives = 0, exact = 0, falseLocks = 0;
                    double cpu = 0, audio = 0;
                    for (const Outcome &o : outcomes) {
                        cpu += o.cpuMs / 1000;
                        audio += o.audioSeconds;
                        if (!o.expected) {
                            falseLocks += o.locked;
                            continue;
                        }
                        ++positives;
                        falseLocks += o.locked && (o.error > 1 || o.finalError > 1);
                        exact += o.locked && o.lockedAfter <= target && o.error <= 0.1 && o.ratioRight;
                    }
                    return std::tuple(double(exact) / std::max(positives, 1), falseLocks, 100 * cpu / std::max(audio, 1.0));
                };
                const auto [wholeShare, wholeFalse, cpu] = share(whole, 30);
                const auto [againShare, againFalse, againCpu] = share(again, 10);
                const bool met = wholeShare >= 7.0 / 8 && againShare >= 7.0 / 8 && wholeFalse == 0 && againFalse == 0
                                 && cpu <= 2;
                std::printf("  targets (7 of 8 lock exactly within 30 s, and with a hint within 10 s; no false "
                            "lock; CPU at most 2 %%): %s\n",
                            met ? "met" : "NOT met");
            }
        }
    }
    return 0;
}
