// The player as people see it: in a real window (OpenGL) beside the bare text player
// (bench/windows/bare-player.qml: one label that changes once a second), each for the same time in
// this process, windowed (844 × 390) and full screen:
//   - playing a film's subtitles with the controls hidden: CPU seconds a minute (every thread, the GL
//     driver's included) and frames a second; target at most 1.3 times the bare player's;
//   - paused, and on the start overlay before the clock starts: frames drawn once the controls have
//     faded; target none.
//   bench_player [seconds of each measurement, default 30]
// Without a display it draws offscreen with the software renderer (cheap partial repaints); it says so.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/PlayerLauncher.h"
#include "platform/DesktopPlatform.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

#include "BenchTiming.h"
#include "RealWindow.h"

namespace {
using namespace BenchTiming;
constexpr double target = 1.3;
constexpr int filmCues = 1600;
// The controls fade away this long after the clock starts (and the fade's second).
constexpr int controlsGoneMs = PlayerControls::countdownInterval + 1500;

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

struct Figures
{
    double cpuSecondsPerMinute = 0;
    double framesPerSecond = 0;
};

/** The CPU and frames of `window` over `ms`. */
Figures measure(QQuickWindow *window, int ms)
{
    int frames = 0;
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    wait(ms);
    const double seconds = double(wall.elapsed()) / 1000;
    QObject::disconnect(counting);
    return {(processCpuMs() - cpuBefore) / 1000 / seconds * 60, frames / seconds};
}

void show(QQuickWindow *window, bool fullScreen)
{
    if (fullScreen)
        window->showFullScreen();
    else
        window->resize(844, 390);
}

std::optional<Figures> bare(QQmlEngine &engine, bool fullScreen, int ms)
{
    QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(CINECUE_SOURCE_DIR "/bench/windows/bare-player.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return std::nullopt;
    }
    show(window, fullScreen);
    wait(2000);
    return measure(window, ms);
}

struct PlayerRun
{
    Figures playing;
    double pausedFramesPerSecond = 0;
    double overlayFramesPerSecond = 0;
};

std::optional<PlayerRun> player(QQmlApplicationEngine &engine, const Platform &platform, bool fullScreen, int ms)
{
    auto *controller = new PlayerController(platform);
    controller->setLanguage(QStringLiteral("eng"));
    controller->setSubtitles(film());
    QQuickWindow *window = PlayerLauncher::openPlayerWindow(engine, controller);
    if (!window)
        return std::nullopt;
    show(window, fullScreen);
    PlayerRun run;
    // The start overlay, the clock not started: nothing moves once it is up.
    wait(3000);
    run.overlayFramesPerSecond = measure(window, std::min(ms, 10000)).framesPerSecond;

    controller->hitBigPlayMovieBegins();
    wait(controlsGoneMs);
    run.playing = measure(window, ms);

    controller->didPressPause();
    wait(controlsGoneMs);
    run.pausedFramesPerSecond = measure(window, std::min(ms, 10000)).framesPerSecond;
    window->close();
    delete window;
    return run;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // The player logs every cue; the figure is about playing, not about a terminal scrolling.
    qputenv("QT_LOGGING_RULES", "*.info=false");
    if (!RealWindow::chooseDisplay("bench_player"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    // The player's own platform, without desktop calls: no screen-saver inhibition, no store page.
    DesktopPlatform desktop(DesktopPlatform::DesktopCalls::None);
    const int ms = (argc > 1 ? std::max(5, QByteArray(argv[1]).toInt()) : 30) * 1000;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    bool met = true;
    for (const bool fullScreen : {false, true}) {
        const char *where = fullScreen ? "full screen" : "windowed 844 x 390";
        const std::optional<Figures> floor = bare(engine, fullScreen, ms);
        const std::optional<PlayerRun> run = player(engine, desktop.platform(), fullScreen, ms);
        if (!floor || !run)
            return 1;
        const double ratio = run->playing.cpuSecondsPerMinute / floor->cpuSecondsPerMinute;
        std::printf("player, %s, playing with the controls hidden: %.3f CPU s a minute, %.2f frames a second; "
                    "bare player %.3f CPU s a minute, %.2f frames a second: %.2f x (target <= %.1f x) %s\n",
                    where, run->playing.cpuSecondsPerMinute, run->playing.framesPerSecond,
                    floor->cpuSecondsPerMinute, floor->framesPerSecond, ratio, target,
                    RealWindow::verdict(ratio <= target));
        std::printf("player, %s: %.2f frames a second paused, %.2f on the start overlay (target 0) %s\n", where,
                    run->pausedFramesPerSecond, run->overlayFramesPerSecond,
                    RealWindow::verdict(run->pausedFramesPerSecond == 0 && run->overlayFramesPerSecond == 0));
        met &= ratio <= target && run->pausedFramesPerSecond == 0 && run->overlayFramesPerSecond == 0;
    }
    std::printf("player: %s\n", met ? "every target met" : "a target MISSED");
    return 0;
}
