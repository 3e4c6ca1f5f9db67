#include "app/PlayerLauncher.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include "player/LUMSubtititlesViewController.h"

namespace PlayerLauncher {

QQuickWindow *openPlayerWindow(QQmlEngine &engine, LUMSubtititlesViewController *controller)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Cinecue/player/PlayerWindow.qml")));
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(controller)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning().noquote() << component.errorString();
        delete object;
        delete controller;
        return nullptr;
    }
    controller->setParent(window);
    return window;
}

QQuickWindow *openPlayerWindow(QQmlEngine &engine, const QList<LUMSubtitlePart> &cues,
                               const QString &language)
{
    auto *controller = new LUMSubtititlesViewController;
    controller->setLanguage(language);
    controller->setSubtitles(cues);
    return openPlayerWindow(engine, controller);
}

} // namespace PlayerLauncher
