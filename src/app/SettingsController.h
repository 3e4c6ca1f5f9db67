#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "app/SignInController.h"
#include "platform/UserSettings.h"

class RestAccount;
class RestAccountSecrets;

/**
 * The settings list: a static list of rows laid out by its screen, each leading to a screen of its
 * own. Rows are 44 points high, and rows and separators run to the screen's edges.
 */
class SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createSettingsController()")

public:
    explicit SettingsController(QObject *parent = nullptr);
    /** The REST account and the keeper of its secrets, once made (either may be null). */
    struct Account
    {
        RestAccount *rest = nullptr;
        RestAccountSecrets *secrets = nullptr;
    };
    /** A list whose sign-in screen uses the app's settings and the REST account `rest` gives. */
    SettingsController(UserSettings *settings, std::function<Account()> rest, QObject *parent = nullptr);

    /** The controller of the sign-in screen that a row leads to; parentless, owned by the caller (QML). */
    Q_INVOKABLE SignInController *createSignInController() const;

private:
    QPointer<UserSettings> m_settings;
    std::function<Account()> m_rest;
};
