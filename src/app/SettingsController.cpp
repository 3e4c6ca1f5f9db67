#include "app/SettingsController.h"

SettingsController::SettingsController(UserSettings &settings, RestAccount &account, RestAccountSecrets *secrets,
                                       QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_account(account)
    , m_secrets(secrets)
{
}

SignInController *SettingsController::createSignInController() const
{
    return new SignInController(&m_settings, &m_account, m_secrets);
}
