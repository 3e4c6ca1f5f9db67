// Memory of the app beside the floor, a minimal Qt Quick Controls app of the same kind drawn the same
// way (bench/windows/floor.qml: Material dark, a tab bar, a list of 2,000 rows), each a program of
// its own in a real window:
//   - with the tabs shown, at 390 × 844, 1280 × 1000 and 2560 × 1440;
//   - with a full-screen player over the tabs (the floor: the bare text player over it).
// Target: resident memory at most 1.2 times the floor's each time. Run under an X server at least
// 2560 × 1440 with a window manager, e.g.
//   Xvfb :9 -screen 0 2560x1440x24 & DISPLAY=:9 openbox & DISPLAY=:9 bench_memory
// The full-screen case asks the player for full screen with its key (F) through xdotool.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>

#include "RealWindow.h"

namespace {
using namespace RealWindow;
constexpr double target = 1.2;
constexpr int settleMs = 8000; // the intro has ended and the tabs are shown

const QString bin = QStringLiteral(CINECUE_BUILD_DIR "/bin/");
const QString windows = QStringLiteral(CINECUE_SOURCE_DIR "/bench/windows/");
const QString film = QStringLiteral(CINECUE_SOURCE_DIR "/tests/data/listening/film.srt");

/** The app's settings with its window at `size`. */
std::function<void(const QString &)> windowOf(QSize size)
{
    return [size](const QString &home) {
        QDir().mkpath(home + QStringLiteral("/config/Cinecue"));
        QFile settings(home + QStringLiteral("/config/Cinecue/Cinecue.conf"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(QStringLiteral("[General]\nwindowSize=@Size(%1 %2)\n")
                               .arg(size.width())
                               .arg(size.height())
                               .toUtf8());
    };
}

bool compare(const char *what, std::optional<Usage> app, std::optional<Usage> floor)
{
    if (!app || !floor) {
        std::printf("memory, %s: %s did not stay up: MISSED\n", what, app ? "the floor" : "the app");
        return false;
    }
    const double ratio = app->residentMiB / floor->residentMiB;
    std::printf("memory, %s: app %.0f MiB, floor %.0f MiB: %.2f x (target <= %.1f x) %s\n", what, app->residentMiB,
                floor->residentMiB, ratio, target, verdict(ratio <= target));
    return ratio <= target;
}

/** Runs `command` and waits for it; whether it succeeded. */
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

int main(int argc, char *argv[])
{
    const bool real = chooseDisplay("bench_memory");
    QGuiApplication app(argc, argv);
    const QSize screen = app.primaryScreen()->size();
    if (real && (screen.width() < 2560 || screen.height() < 1440))
        std::printf("the screen is %d x %d: windows larger than it may be cut down to it\n", screen.width(),
                    screen.height());

    bool met = true;
    for (const QSize size : {QSize(390, 844), QSize(1280, 1000), QSize(2560, 1440)}) {
        const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        std::optional<Usage> cinecue, floor;
        {
            Program program(bin + QStringLiteral("cinecue"), {}, windowOf(size));
            cinecue = program.usageAfter(settleMs);
        }
        {
            Program program(bin + QStringLiteral("cinecue-bench-window"),
                            {windows + QStringLiteral("floor.qml"), QStringLiteral("--size"), sizeText});
            floor = program.usageAfter(settleMs);
        }
        met &= compare(qPrintable(QStringLiteral("tabs shown, %1 x %2").arg(size.width()).arg(size.height())), cinecue,
                       floor);
    }

    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!real || xdotool.isEmpty()) {
        std::printf("memory, full-screen player: skipped (%s)\n",
                    real ? "xdotool is not installed" : "no display");
    } else {
        const QSize size(1280, 1000);
        std::optional<Usage> cinecue, floor;
        {
            Program program(bin + QStringLiteral("cinecue"), {}, windowOf(size));
            QThread::msleep(settleMs);
            // A second launch hands the film to the running app, which opens its player over the tabs.
            QProcess second;
            second.setProcessEnvironment(program.process().processEnvironment());
            second.start(bin + QStringLiteral("cinecue"), {QStringLiteral("--play"), film});
            second.waitForFinished(10000);
            QThread::msleep(2000);
            const bool fullScreen = run(QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"),
                                         QStringLiteral("w=$(%1 search --onlyvisible --pid %2 --name film | tail -n 1) && "
                                                        "[ -n \"$w\" ] && %1 windowactivate $w && sleep 0.5 && %1 key f")
                                             .arg(xdotool, QString::number(program.pid()))});
            if (!fullScreen)
                std::printf("memory, full-screen player: the player could not be made full screen\n");
            cinecue = program.usageAfter(4000);
        }
        {
            Program program(bin + QStringLiteral("cinecue-bench-window"),
                            {windows + QStringLiteral("floor.qml"), QStringLiteral("--size"), QStringLiteral("1280x1000"),
                             QStringLiteral("--over"), windows + QStringLiteral("bare-player.qml")});
            floor = program.usageAfter(settleMs);
        }
        met &= compare(qPrintable(QStringLiteral("full-screen player (%1 x %2) over the tabs")
                                      .arg(screen.width())
                                      .arg(screen.height())),
                       cinecue, floor);
    }
    std::printf("memory: %s\n", met ? "every target met" : "a target MISSED");
    return 0;
}
