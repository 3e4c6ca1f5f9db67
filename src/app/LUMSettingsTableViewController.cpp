#include "app/LUMSettingsTableViewController.h"

LUMSettingsTableViewController::LUMSettingsTableViewController(QObject *parent)
    : QObject(parent)
{
}

LUMSettingsTableViewController::LUMSettingsTableViewController(UserSettings *settings,
                                                               std::function<RestAccount()> rest,
                                                               QObject *parent)
    : QObject(parent), m_settings(settings), m_rest(std::move(rest))
{
}

LUMOpenSubtitlesLoginViewController *LUMSettingsTableViewController::createLoginViewController() const
{
    if (!m_settings)
        return new LUMOpenSubtitlesLoginViewController;
    const RestAccount account = m_rest ? m_rest() : RestAccount();
    return new LUMOpenSubtitlesLoginViewController(m_settings, account.rest, account.secrets);
}
