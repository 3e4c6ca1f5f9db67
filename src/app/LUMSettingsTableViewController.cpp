#include "app/LUMSettingsTableViewController.h"

LUMSettingsTableViewController::LUMSettingsTableViewController(QObject *parent)
    : QObject(parent)
{
}

LUMSettingsTableViewController::LUMSettingsTableViewController(UserSettings *settings,
                                                               std::function<RestSubtitlesService *()> rest,
                                                               QObject *parent)
    : QObject(parent), m_settings(settings), m_rest(std::move(rest))
{
}

LUMOpenSubtitlesLoginViewController *LUMSettingsTableViewController::createLoginViewController() const
{
    if (!m_settings)
        return new LUMOpenSubtitlesLoginViewController;
    return new LUMOpenSubtitlesLoginViewController(m_settings, m_rest ? m_rest() : nullptr);
}
