#pragma once

// The QML registrations of platform classes that live in a library below the QML module (on Qt Core
// alone, for the command-line tools): the module registers them here as foreign types.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "platform/UserSettings.h"

/** The app's settings, as App.settings exposes them. */
struct UserSettingsForeign
{
    Q_GADGET
    QML_FOREIGN(UserSettings)
    QML_NAMED_ELEMENT(UserSettings)
    QML_UNCREATABLE("UserSettings is made once by the app")
};
