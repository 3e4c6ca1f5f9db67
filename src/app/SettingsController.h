#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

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
    /**
     * A list whose sign-in screen uses the app's `settings`, its REST `account` and the keeper of
     * the account's secrets (null where the system has none); all outlive it.
     */
    SettingsController(UserSettings &settings, RestAccount &account, RestAccountSecrets *secrets,
                       QObject *parent = nullptr);

    /** The controller of the sign-in screen that a row leads to; parentless, owned by the caller (QML). */
    Q_INVOKABLE SignInController *createSignInController() const;

private:
    UserSettings &m_settings;
    RestAccount &m_account;
    RestAccountSecrets *m_secrets;
};
