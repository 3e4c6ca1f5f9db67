#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "app/PlayerLauncher.h"
#include "platform/Logging.h"
#include "platform/Translations.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

int main(int argc, char *argv[])
{
    Logging::install();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Cinecue"));
    QGuiApplication::setApplicationName(QStringLiteral("Cinecue"));
    Translations::install(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // cinecue --play FILE: the file straight in the player, outside the library.
    if (const QString file = PlayerLauncher::playArgument(app.arguments()); !file.isNull())
        return PlayerLauncher::playFile(engine, file) ? app.exec() : 1;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Cinecue/app/Main.qml")));
    return app.exec();
}
