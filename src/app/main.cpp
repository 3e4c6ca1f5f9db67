#include <QDir>
#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>
#include <QtQml/qqmlextensionplugin.h>

#include "BuildSettings.h"
#include "app/CommandLine.h"
#include "app/IncomingLinks.h"
#include "app/MainWindowSize.h"
#include "app/App.h"
#include "app/PlayerLauncher.h"
#include "platform/DesktopPlatform.h"
#include "platform/Logging.h"
#include "platform/SingleInstance.h"
#include "platform/SystemTimeSource.h"
#include "platform/Translations.h"
#include "platform/UserSettings.h"
#include "player/RecordingAudioInput.h"
#include "service/ServiceAddresses.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

namespace {
/** Brings the app's main window to the front, or asks for attention where the window manager refuses. */
void raise(QQmlApplicationEngine &engine)
{
    if (engine.rootObjects().isEmpty())
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return;
    window->show();
    window->raise();
    window->requestActivate();
    if (!window->isActive())
        window->alert(0);
}
} // namespace

int main(int argc, char *argv[])
{
    Logging::install();
    // "--help" and "--version" answer here, with no display needed and no running app asked.
    QStringList launchArguments;
    for (int i = 0; i < argc; ++i)
        launchArguments.append(QString::fromLocal8Bit(argv[i]));
    if (CommandLine::asksForText(launchArguments)) {
        QCoreApplication terminal(argc, argv);
        Translations::install(terminal);
        std::fputs(CommandLine::text(terminal.arguments()).toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Qt Quick packs small pictures (icons, flags) into one texture that it sizes by the window, up to
    // 4096 × 2048 pixels (32 MiB) for a large screen. The app's pictures fit a phone window's size
    // of it (512 × 1024, 2 MiB) whatever the window; a setting in the environment still wins.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "1024");
    }
    // A QApplication, so that a desktop without a file dialog of its own gets Qt's, in a window of its own.
    QApplication app(argc, argv);
    // "--verbose": log lines may show what downloaded files and the services' answers hold.
    Logging::setVerbose(app.arguments().contains(QStringLiteral("--verbose")));
    UserSettings::applyApplicationNames();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildSettings::applicationId));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/cinecue.svg")));
    Translations::install(app);

    // What this launch was given: files and links (made absolute here), and "--play FILE".
    const QString workingDirectory = QDir::currentPath();
    SingleInstance::Message launch;
    for (const IncomingLink &link : IncomingLinks::classifyArguments(app.arguments(), workingDirectory))
        launch.links.append(link.original);
    const QString playFile = PlayerLauncher::playArgument(app.arguments());
    if (!playFile.isEmpty())
        launch.playFile = IncomingLinks::absolutePath(playFile, workingDirectory);

    // One running app per library: a later launch hands over what it was given and ends.
    SystemTimeSource handOverClock; // the launch decides its role before the app's services exist
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), handOverClock);
    switch (playFile.isNull() ? instance.start(launch) : instance.handOverIfRunning(launch)) {
    case SingleInstance::Role::Secondary:
        return 0;
    case SingleInstance::Role::Failed:
        return 1;
    case SingleInstance::Role::Primary:
    case SingleInstance::Role::Alone:
        break;
    }

    // The one composition root: every service of the app is made here, once, and handed down.
    DesktopPlatform desktop;
    // "--listen-file AUDIO": listening to the film hears this recording instead of the microphone.
    std::unique_ptr<RecordingAudioInputFactory> recording;
    if (const QString listenFile = PlayerLauncher::listenFileArgument(app.arguments()); !listenFile.isNull()) {
        recording = PlayerLauncher::openListenFile(IncomingLinks::absolutePath(listenFile, workingDirectory),
                                                   *desktop.platform().time);
        if (!recording)
            return 1;
        desktop.setAudio(recording.get());
    }
    CachedNetworkAccessManagerFactory imageNetwork;
    App delegate(desktop.platform(), ServiceAddresses::fromEnvironment());
    AppForeign::s_delegate = &delegate;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setNetworkAccessManagerFactory(&imageNetwork);
    delegate.setEngine(&engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);

    // cinecue --play FILE with no app running: the file straight in the player, outside the library.
    if (!playFile.isNull())
        return PlayerLauncher::playFile(engine, delegate.players(), playFile, PlayerLauncher::StateWriter::AloneUnderLock)
                   ? app.exec()
                   : 1;

    QObject::connect(&instance, &SingleInstance::messageReceived, &delegate,
                     [&](const SingleInstance::Message &message) {
                         raise(engine);
                         delegate.receiveLinks(message.links);
                         if (!message.playFile.isNull())
                             delegate.playFile(message.playFile);
                     });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, [&delegate](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            delegate.applicationDidBecomeActive();
    });

    delegate.didFinishLaunching(launch.links);
    UserSettings &settings = *desktop.platform().settings;
    const QScreen *screen = QGuiApplication::primaryScreen();
    engine.setInitialProperties(MainWindowSize::initialProperties(settings, screen ? screen->availableSize() : QSize()));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Cinecue/app/Main.qml")));
    if (auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                      : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()))
        QObject::connect(&app, &QCoreApplication::aboutToQuit, new MainWindowSize(*window, settings),
                         &MainWindowSize::save);
    return app.exec();
}
