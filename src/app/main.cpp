#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "app/LUMAppDelegate.h"
#include "app/PlayerLauncher.h"
#include "platform/DesktopPlatform.h"
#include "platform/Logging.h"
#include "platform/Translations.h"
#include "platform/UserSettings.h"
#include "service/ServiceAddresses.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

int main(int argc, char *argv[])
{
    Logging::install();
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    Translations::install(app);

    // The one composition root: every service of the app is made here, once, and handed down.
    DesktopPlatform desktop;
    CachedNetworkAccessManagerFactory imageNetwork;
    LUMAppDelegate delegate(desktop.platform(), ServiceAddresses::fromEnvironment());
    LUMAppDelegateForeign::s_delegate = &delegate;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setNetworkAccessManagerFactory(&imageNetwork);
    delegate.setEngine(&engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);

    // cinecue --play FILE: the file straight in the player, outside the library.
    if (const QString file = PlayerLauncher::playArgument(app.arguments()); !file.isNull())
        return PlayerLauncher::playFile(engine, desktop.platform(), file) ? app.exec() : 1;

    delegate.didFinishLaunching({});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Cinecue/app/Main.qml")));
    return app.exec();
}
