// Listening to the film: how often, how fast and how exactly the matcher locks on made-up films.
//
//   bench_listening [RECORDINGS_DIR]
//
// Without a folder, makes one under the build tree with bench/listening/make-recordings.py (espeak-ng
// and sox; about two minutes) and keeps it for later runs. Each recording is played to the matcher
// as the app feeds it (a tenth of a second at a time), with each voice-activity detector, and
// compared with what the generator put in it. Targets: lock within 60 s of audio, film time within
// 0.3 s, the ratio within 0.2 %, no false lock, at most 5 % of one core.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "listening/SpeechMatcher.h"
#include "listening/WavReader.h"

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
};

void report(const char *detector, const std::vector<Outcome> &outcomes)
{
    int positives = 0, locked = 0, lockedIn60 = 0, ratiosRight = 0, finalRatiosRight = 0, falseLocks = 0, negatives = 0;
    std::vector<double> errors, finalErrors, times;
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
        if (o.error > 1 || o.finalError > 1) {
            ++falseLocks;
            continue;
        }
        ++locked;
        lockedIn60 += o.lockedAfter <= 60;
        ratiosRight += o.ratioRight;
        finalRatiosRight += o.finalRatioRight;
        errors.push_back(o.error);
        finalErrors.push_back(o.finalError);
        times.push_back(o.lockedAfter);
    }
    std::printf("%s detector: %d recordings with dialogue, %d without\n", detector, positives, negatives);
    std::printf("  locked            %d of %d (%.0f %%), within 60 s of audio: %d\n", locked, positives,
                100.0 * locked / std::max(positives, 1), lockedIn60);
    const auto worst = [](const std::vector<double> &values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    std::printf("  film-time error   at the lock: median %.3f s, worst %.3f s; after the whole recording: median %.3f s, "
                "worst %.3f s (target 0.3 s)\n",
                BenchTiming::percentile(errors, 0.5), worst(errors), BenchTiming::percentile(finalErrors, 0.5),
                worst(finalErrors));
    std::printf("  ratio right       %d of %d at the lock, %d after the whole recording (within 0.2 %%)\n", ratiosRight,
                locked, finalRatiosRight);
    std::printf("  time to lock      median %.1f s, worst %.1f s of audio\n", BenchTiming::percentile(times, 0.5),
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
    std::printf("  false locks       %d (other film, no dialogue, or a lock more than 1 s off)\n", falseLocks);
    std::printf("  CPU               %.2f %% of one core while listening (%.1f s for %.0f s of audio)\n",
                100 * cpu / std::max(audio, 1.0), cpu, audio);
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
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (folder.isEmpty()) {
        folder = QStringLiteral(CINECUE_BUILD_DIR "/bench-recordings");
        if (!QFile::exists(folder + QStringLiteral("/manifest.json"))) {
            std::printf("making recordings in %s ...\n", qPrintable(folder));
            std::fflush(stdout);
            const int status = QProcess::execute(QStringLiteral("python3"),
                                                 {QStringLiteral(CINECUE_SOURCE_DIR "/bench/listening/make-recordings.py"),
                                                  folder});
            if (status != 0) {
                std::fprintf(stderr, "bench_listening: making the recordings failed\n");
                return 1;
            }
        }
    }
    QFile manifestFile(folder + QStringLiteral("/manifest.json"));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_listening: no manifest.json in %s\n", qPrintable(folder));
        return 1;
    }
    const QJsonArray manifest = QJsonDocument::fromJson(manifestFile.readAll()).array();

    const std::pair<const char *, SpeechActivity::Kind> detectors[] = {
        {"band-energy", SpeechActivity::Kind::BandEnergy},
        {"WebRTC", SpeechActivity::Kind::WebRtc},
    };
    for (const auto &[name, kind] : detectors) {
        std::vector<Outcome> outcomes;
        for (const QJsonValue &value : manifest) {
            const QJsonObject entry = value.toObject();
            const QList<Cue> cues = readCues(folder + u'/' + entry[QStringLiteral("subtitle")].toString());
            const WavReader::Result audio =
                WavReader::read(folder + u'/' + entry[QStringLiteral("recording")].toString(), ListeningMatcher::sampleRate,
                                qsizetype(SpeechMatcher::countedSeconds * ListeningMatcher::sampleRate));
            if (cues.isEmpty() || !audio.error.isEmpty()) {
                std::fprintf(stderr, "bench_listening: cannot read %s\n",
                             qPrintable(entry[QStringLiteral("recording")].toString()));
                return 1;
            }
            Outcome outcome;
            outcome.expected = entry[QStringLiteral("lock")].toBool();
            const double start = BenchTiming::threadCpuMs();
            SpeechMatcher matcher(cues, std::nullopt, kind);
            constexpr qsizetype chunk = ListeningMatcher::sampleRate / 10;
            std::optional<ListeningLock> first;
            for (qsizetype at = 0; at < audio.samples.size(); at += chunk) {
                matcher.addSamples(audio.samples.constData() + at, std::min(chunk, audio.samples.size() - at));
                if (!first)
                    first = matcher.lock();
            }
            outcome.cpuMs = BenchTiming::threadCpuMs() - start;
            outcome.audioSeconds = matcher.heardSeconds();
            const double offset = entry[QStringLiteral("offset")].toDouble();
            const double ratio = entry[QStringLiteral("ratio")].toDouble(1);
            if (const auto last = matcher.lock()) {
                outcome.locked = true;
                outcome.error = std::abs(first->offset - offset);
                outcome.ratioRight = std::abs(first->ratio / ratio - 1) <= 0.002;
                outcome.finalError = std::abs(last->offset - offset);
                outcome.finalRatioRight = std::abs(last->ratio / ratio - 1) <= 0.002;
                outcome.lockedAfter = first->lockedAfter;
            }
            if (qEnvironmentVariableIsSet("BENCH_LISTENING_TRACE")) {
                const auto &last = matcher.lastPlacement();
                std::fprintf(stderr, "%s %s: locked %d error %.3f ratio %d after %.1f | last margin %.3f\n",
                             name, qPrintable(entry[QStringLiteral("recording")].toString()), outcome.locked,
                             outcome.error, outcome.ratioRight, outcome.lockedAfter, last ? last->margin : 0);
            }
            outcomes.push_back(outcome);
        }
        report(name, outcomes);
    }
    return 0;
}
