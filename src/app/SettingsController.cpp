#include "app/SettingsController.h"

SettingsController::SettingsController(QObject *parent)
    : QObject(parent)
{
}

SettingsController::SettingsController(UserSettings *settings, std::function<Account()> rest, QObject *parent)
    : QObject(parent), m_settings(settings), m_rest(std::move(rest))
{
}

SignInController *SettingsController::createSignInController() const
{
    if (!m_settings)
        return new SignInController;
    const Account account = m_rest ? m_rest() : Account();
    return new SignInController(m_settings, account.rest, account.secrets);
}
