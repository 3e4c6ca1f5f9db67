// CPU cost of playing a film's subtitles on the real player screen (offscreen, software rendering).
//   bench_player [seconds of playback per run, default 60]
// Two runs in one process: the plain clock (the baseline), then the same film with a shift
// and a frame-rate correction active. Prints CPU seconds per minute of playback of each against the
// target of 0.6 s per minute, and the second as a ratio of the first.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <optional>
#include <sys/resource.h>

#include "app/PlayerLauncher.h"
#include "platform/DesktopPlatform.h"
#include "player/PlayerController.h"
#include "storage/PlaybackStateStore.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

namespace {
constexpr double targetSecondsPerMinute = 0.6;
constexpr int filmCues = 1600;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/** A two-hour film: a cue of three seconds every 4.5 seconds, two lines each. */
QList<Cue> film()
{
    QList<Cue> cues;
    for (int i = 0; i < filmCues; ++i) {
        Cue cue = Cue::initWithIndex(
            QString::number(i + 1), {}, {},
            QStringLiteral("Line %1 of the film, <i>spoken softly</i>\nand its second line.").arg(i + 1));
        cue.startSeconds = 2.0 + 4.5 * i;
        cue.endSeconds = cue.startSeconds + 3.0;
        cues.append(cue);
    }
    return cues;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The player logs every cue; the figure is about playing, not about a terminal scrolling.
    qputenv("QT_LOGGING_RULES", "*.info=false");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    // The player's own platform, without desktop calls: no screen-saver inhibition, no store page.
    DesktopPlatform desktop(DesktopPlatform::DesktopCalls::None);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // Plays the film for `seconds` from the start with the film; CPU seconds per minute of playback.
    const auto play = [&](const char *name, bool synced) -> std::optional<double> {
        auto *controller = new PlayerController(desktop.platform());
        controller->setLanguage(QStringLiteral("eng"));
        controller->setSubtitles(film());
        QQuickWindow *window = PlayerLauncher::openPlayerWindow(engine, controller);
        if (!window)
            return std::nullopt;
        int frames = 0;
        QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        wait(1000);

        const int framesBefore = frames;
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        controller->hitBigPlayMovieBegins();
        if (synced) {
            // The subtitle timed for 23.976 frames per second, the film at 25, and nudged 0.3 s later.
            controller->setCorrection(FrameRateCorrection::Ntsc_25);
            for (int i = 0; i < 3; ++i)
                controller->nudge(0.1);
        }
        wait(seconds * 1000);
        const double cpu = processCpuSeconds() - cpuBefore;
        const double minutes = double(wall.elapsed()) / 60000.0;
        const double perMinute = cpu / minutes;
        printf("player (%s): %d cues, %.1f s of playback, %d frames drawn, %.3f CPU s\n", name, filmCues,
               minutes * 60, frames - framesBefore, cpu);
        printf("player (%s): %.3f CPU s per minute of playback (target <= %.1f s per minute: %.0f %% of it) %s\n",
               name, perMinute, targetSecondsPerMinute, 100.0 * perMinute / targetSecondsPerMinute,
               perMinute <= targetSecondsPerMinute ? "OK" : "OVER");
        window->close();
        delete window;
        return perMinute;
    };

    const std::optional<double> baseline = play("baseline", false);
    const std::optional<double> synced = play("nudge +0.3 s, 23.976 -> 25", true);
    if (!baseline || !synced)
        return 1;
    printf("player: with a nudge and a correction, %.2f x the baseline's CPU per minute\n", *synced / *baseline);
    return 0;
}
