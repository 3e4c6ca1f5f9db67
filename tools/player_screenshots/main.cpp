// Renders the player in its main states and saves one PNG per state and size: in a real window on
// the X display with the default (OpenGL) renderer when DISPLAY is set, as a user's desktop draws it
// (run it under Xvfb with a window manager), else offscreen with the software renderer.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include "app/PlayerLauncher.h"
#include "platform/DesktopPlatform.h"
#include "platform/Logging.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "storage/PlaybackStateStore.h"

// Imports the statically linked QML plugin so the engine can load its types without a plugin on
// disk.
Q_IMPORT_QML_PLUGIN(CinecuePlugin)

namespace {
// Runs a nested event loop for ms milliseconds, so rendering, timers and fades go on during the
// wait, which a plain sleep would block.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The italics flag is set apart from the text, so a cue can carry <i> markup and the flag at once,
// as the second sample does.
Cue cue(double start, double end, const QString &text, bool italics = false)
{
    Cue part;
    part.startSeconds = start;
    part.endSeconds = end;
    part.text = text;
    part.italics = italics;
    return part;
}

// Each cue lasts about ten minutes or more, so the same cue stays on screen through the waits
// between shots; the third is long enough to wrap, and the second is marked italic.
QList<Cue> sampleCues()
{
    return {
        cue(0.5, 600, QStringLiteral("Where were you last night?\nI waited until the lights went out.")),
        cue(601, 1200, QStringLiteral("<i>Somewhere you would never look.</i>"), true),
        cue(1201, 1800,
            QStringLiteral("It doesn't matter now. What matters is that the train leaves at six, and if we are "
                           "not on it, everything we planned for the last three years, every lie we told, "
                           "every letter we burned, will have been for nothing. Do you understand me? "
                           "Nothing at all, not a single thing, not one.")),
        cue(1801, 2400, QStringLiteral("Then we'd better run.")),
        cue(2401, 7000, QStringLiteral("THE END")),
    };
}
} // namespace

// For each size the player is shot in two passes: a fresh subtitle through playback, then the same
// subtitle with a remembered resume position for the sync commands.
int main(int argc, char *argv[])
{
    // Settings of this run only: the night mode toggled here must not reach the user's.
    QTemporaryDir home;
    // Set before the application and settings exist, so the configuration and data written during
    // the run go under the temporary folder, which is removed when home is destroyed at exit.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    const bool realWindow = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", realWindow ? "xcb" : "offscreen");
    Logging::install();
    // The graphics API must be chosen before any window exists; offscreen runs use the software
    // renderer.
    if (!realWindow)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    // The player's own platform, without desktop calls: no screen-saver inhibition, no store page.
    DesktopPlatform desktop(DesktopPlatform::DesktopCalls::None);

    // The first argument, when given, is the output folder.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/cinecue-player-screens");
    QDir().mkpath(out);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // A landscape phone, a tablet, and the same phone held upright.
    const QList<QPair<QString, QSize>> sizes{{QStringLiteral("phone"), QSize(844, 390)},
                                             {QStringLiteral("tablet"), QSize(1024, 768)},
                                             {QStringLiteral("narrow"), QSize(390, 844)}};
    for (const auto &[sizeName, size] : sizes) {
        auto *controller = new PlayerController(desktop.platform());
        controller->setLanguage(QStringLiteral("eng"));
        controller->setSubtitles(sampleCues());
        QQuickWindow *window = PlayerLauncher::openPlayerWindow(engine, controller);
        // The run stops with status 1 if the player window cannot be opened.
        if (!window)
            return 1;
        window->resize(size);
        // Gives the window time to lay out at its new size before the first shot.
        wait(300);
        qInfo().noquote() << "renderer:" << int(window->rendererInterface()->graphicsApi());
        // Each shot waits 150 ms for the last call to show, then saves e.g.
        // /tmp/cinecue-player-screens/player-phone-1-start-overlay.png.
        auto shoot = [&](const QString &state) {
            wait(150);
            const QString file = QStringLiteral("%1/player-%2-%3.png").arg(out, sizeName, state);
            window->grabWindow().save(file);
            qInfo().noquote() << file;
        };

        // The states follow from one another, so reordering these calls changes what each later
        // shot shows.
        shoot(QStringLiteral("1-start-overlay"));
        controller->hitBigPlay();
        shoot(QStringLiteral("2-playing-with-controls"));
        controller->controls()->turnOffControls();
        // Leaves time for the hidden controls to fade before the shot.
        wait(1200);
        shoot(QStringLiteral("3-faded-running-mark"));
        controller->didPressEye();
        controller->didPressFastForward();
        shoot(QStringLiteral("4-red-text-italic"));
        controller->controls()->turnOffControls();
        wait(1200);
        shoot(QStringLiteral("5-red-text-faded"));
        // The second eye press undoes the first, and the second fast-forward moves on again.
        controller->didPressEye();
        controller->didPressFastForward();
        controller->controls()->turnOffControls();
        wait(1200);
        shoot(QStringLiteral("6-long-wrapped-cue"));
        // Two steps up here and two steps down below leave the size where it started.
        controller->didPressPlus();
        controller->didPressPlus();
        controller->didPressPause();
        shoot(QStringLiteral("7-long-cue-larger-paused"));
        controller->didPressMinus();
        controller->didPressMinus();
        controller->didPressStop();
        shoot(QStringLiteral("8-stop-alert"));
        // Answers the stop alert before the window closes.
        controller->alertActionChosen(false);
        window->close();
        delete window;

        // The sync commands, on a subtitle seen before: its resume position is remembered.
        PlaybackStateStore().write(QStringLiteral("sample"),
                                   PlaybackState{.correction = FrameRateCorrection::Ntsc_25, .resumeAt = 3733.0,
                                                 .frameRate = 23.976});
        // The key matches the state written just above, so this player finds a remembered resume
        // position.
        controller = new PlayerController(desktop.platform());
        controller->setLanguage(QStringLiteral("eng"));
        controller->setSubtitles(sampleCues());
        controller->setPlaybackStateKey(QStringLiteral("sample"));
        window = PlayerLauncher::openPlayerWindow(engine, controller);
        if (!window)
            return 1;
        window->resize(size);
        wait(300);
        shoot(QStringLiteral("9-resume-choice"));
        controller->hitResume();
        controller->didPressPause();
        controller->didPressRewind();
        controller->didPressPause();
        // Three nudges of 0.1 s make the 0.3 s named below.
        for (int i = 0; i < 3; ++i)
            controller->nudge(0.1);
        controller->didPressRewind(); // the cue at its start, 0.3 s later than timed
        controller->didPressPause();
        wait(200);
        shoot(QStringLiteral("10-nudge-message"));
        wait(2500);
        // G opens the go-to-time entry; it and the menu are found by object name, and a missing
        // object is simply skipped.
        controller->handleKey(Qt::Key_G, QStringLiteral("g"));
        shoot(QStringLiteral("11-go-to-time"));
        if (auto *entry = window->findChild<QObject *>(QStringLiteral("goToTimeEntry")))
            QMetaObject::invokeMethod(entry, "close");
        wait(500);
        if (auto *menu = window->findChild<QObject *>(QStringLiteral("playerMenu")))
            QMetaObject::invokeMethod(menu, "open");
        shoot(QStringLiteral("12-menu"));
        if (auto *menu = window->findChild<QObject *>(QStringLiteral("playerMenu")))
            QMetaObject::invokeMethod(menu, "close");
        controller->didPressEye();
        controller->nudge(-1.0);
        wait(200);
        shoot(QStringLiteral("13-night-panel-nudge"));
        wait(2500);
        if (auto *menu = window->findChild<QObject *>(QStringLiteral("playerMenu")))
            QMetaObject::invokeMethod(menu, "open");
        shoot(QStringLiteral("14-night-menu"));
        if (auto *menu = window->findChild<QObject *>(QStringLiteral("playerMenu")))
            QMetaObject::invokeMethod(menu, "close");
        controller->didPressStop();
        shoot(QStringLiteral("15-night-stop-alert"));
        controller->alertActionChosen(false);
        // Undoes the eye press above, so the next size starts in the same mode as this one, the
        // setting being kept between players.
        controller->didPressEye();
        window->close();
        delete window;
    }
    return 0;
}
