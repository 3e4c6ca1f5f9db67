// cinecue-sync: listens to a recording of a film as the app's player does, as fast as it can, and
// prints where the recording lies in the subtitle's timing.
//
//   cinecue-sync [--json] [--trace] [--near SECONDS] FILM.srt AUDIO.wav
//
// --near: the subtitle time the player believes is heard at the recording's first sample, as when
// the person listens again while the film runs; places near it are searched first.
// offset: the subtitle time (seconds of the subtitle's own timing) heard at the recording's first
// sample; ratio: subtitle seconds per film second; lockedAfter: the seconds of audio it needed.
// Up to ten minutes of the recording count: only those are read.
// Exit status: 0 locked, 1 could not lock, 2 usage or read error.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>

#include "common/CommandLineTool.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleFormats.h"
#include "platform/BoundedFile.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "platform/NetworkLimits.h"
#include "listening/SpeechMatcher.h"
#include "listening/WavReader.h"

namespace {

using CommandLineTool::fail;

enum ExitCode { Locked = 0, NotLocked = 1, UsageError = 2 };

/** Seconds of audio handed to the matcher at a time, as the microphone would. */
constexpr int chunkSamples = ListeningMatcher::sampleRate / 10;

} // namespace

int main(int argc, char *argv[])
{
    Logging::install();
    CommandLineTool::install("cinecue-sync");
    QCoreApplication app(argc, argv);
    UserSettings::applyApplicationNames();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Listens to a recording of a film as Cinecue's player does, and prints where it lies in the subtitle:\n"
        "offset, the subtitle time heard at the recording's first sample (seconds); ratio, subtitle seconds\n"
        "per film second (1 without a frame-rate correction); lockedAfter, the seconds of audio it needed.\n"
        "Exit status: 0 locked, 1 could not lock, 2 usage or read error."));
    parser.addHelpOption();
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the result as one JSON object."));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Print every search's best placement on standard error."));
    const QCommandLineOption detector(QStringLiteral("detector"),
                                      QStringLiteral("The voice-activity detector: band (default) or webrtc."),
                                      QStringLiteral("NAME"), QStringLiteral("band"));
    const QCommandLineOption activity(QStringLiteral("activity"),
                                      QStringLiteral("Write the detector's speech activity of the part that counts, one line per 10 ms, to FILE."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption near(QStringLiteral("near"),
                                  QStringLiteral("The subtitle time (seconds) believed heard at the recording's first "
                                                 "sample, as when listening again while the film runs: places near it "
                                                 "are searched first."),
                                  QStringLiteral("SECONDS"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print the app's log lines."));
    parser.addOptions({json, trace, detector, activity, near, verboseOption});
    parser.addPositionalArgument(QStringLiteral("FILM.srt"), QStringLiteral("The film's subtitle."));
    parser.addPositionalArgument(QStringLiteral("AUDIO.wav"), QStringLiteral("A recording of the film."));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(UsageError, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        return Locked;
    }
    CommandLineTool::setVerbose(parser.isSet(verboseOption));
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return fail(UsageError, QStringLiteral("expected FILM.srt and AUDIO.wav (see --help)"));
    const QString detectorName = parser.value(detector);
    if (detectorName != QLatin1String("band") && detectorName != QLatin1String("webrtc"))
        return fail(UsageError, QStringLiteral("--detector is band or webrtc"));

    std::optional<double> nearSeconds;
    if (parser.isSet(near)) {
        bool ok = false;
        nearSeconds = parser.value(near).toDouble(&ok);
        if (!ok || !std::isfinite(*nearSeconds))
            return fail(UsageError, QStringLiteral("--near takes a number of seconds, not “%1”").arg(parser.value(near)));
    }

    // Read as the app reads an import: a file over its limit is refused without reading it to its end.
    const BoundedFile::Outcome subtitle = BoundedFile::read(files[0], NetworkLimits::maximumDownloadSize);
    if (!subtitle.bytes)
        return fail(UsageError, QStringLiteral("cannot read %1: %2").arg(files[0], subtitle.error));
    const QString text = SubtitleDecoding::decodeImport(*subtitle.bytes,
        SubtitleDecoding::storedImportChoice(UserSettings()), SubtitleDecoding::Hints{ {}, files[0] })
                             .text;
    const QList<Cue> cues = SubtitleFormats::parse(text).cues;
    if (!SrtParser::succeeded(cues))
        return fail(UsageError, QStringLiteral("%1 holds no subtitle (found %2 cues)").arg(files[0]).arg(cues.size()));

    // Only the part of the recording that counts is read, a chunk at a time.
    WavReader audio(files[1], ListeningMatcher::sampleRate);
    if (!audio.error().isEmpty())
        return fail(UsageError, audio.error());

    const SpeechActivity::Kind kind =
        detectorName == QLatin1String("webrtc") ? SpeechActivity::Kind::WebRtc : SpeechActivity::Kind::BandEnergy;
    QFile activityFile;
    std::unique_ptr<SpeechActivity> activityDetector;
    if (parser.isSet(activity)) {
        activityFile.setFileName(parser.value(activity));
        if (!activityFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(UsageError, QStringLiteral("cannot write %1: %2")
                                        .arg(activityFile.fileName(), activityFile.errorString()));
        activityDetector = SpeechActivity::create(kind);
    }

    SpeechMatcher matcher(cues, nearSeconds, kind);
    const bool tracing = parser.isSet(trace);
    double traced = -1;
    while (matcher.heardSeconds() <= SpeechMatcher::countedSeconds) {
        const QList<qint16> chunk = audio.next(chunkSamples);
        if (chunk.isEmpty())
            break;
        if (activityDetector) {
            for (qsizetype at = 0; at + SpeechActivity::frameSamples <= chunk.size(); at += SpeechActivity::frameSamples)
                activityFile.write(QByteArray::number(activityDetector->frame(chunk.constData() + at), 'f', 3) + '\n');
        }
        matcher.addSamples(chunk.constData(), chunk.size());
        const auto &placement = matcher.lastPlacement();
        if (tracing && placement && matcher.heardSeconds() != traced) {
            traced = matcher.heardSeconds();
            std::fprintf(stderr, "%.1f s: offset %.2f ratio %.5f score %.3f margin %.3f ratio margin %.3f speech %.2f%s\n", traced,
                         placement->offset, placement->ratio, placement->score, placement->margin, placement->ratioMargin,
                         placement->speechShare, matcher.lock() ? " locked" : "");
        }
    }
    if (!audio.error().isEmpty())
        return fail(UsageError, audio.error());

    const std::optional<ListeningLock> lock = matcher.lock();
    if (!lock) {
        if (parser.isSet(json))
            std::fprintf(stdout, "{\"locked\": false, \"heard\": %.1f}\n", matcher.heardSeconds());
        else
            std::fprintf(stdout, "no lock after %.1f s of audio\n", matcher.heardSeconds());
        return NotLocked;
    }
    if (parser.isSet(json)) {
        const QJsonObject object{{QStringLiteral("offset"), std::round(lock->offset * 100) / 100},
                                 {QStringLiteral("ratio"), std::round(lock->ratio * 1e5) / 1e5},
                                 {QStringLiteral("lockedAfter"), std::round(lock->lockedAfter * 10) / 10}};
        std::fprintf(stdout, "%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    } else {
        std::fprintf(stdout, "offset %.2f s, ratio %.5f (%s), locked after %.1f s of audio\n", lock->offset, lock->ratio,
                     qPrintable(FrameRateCorrection::title(lock->correction)), lock->lockedAfter);
    }
    return Locked;
}
