#include "app/LUMSettingsTableViewController.h"

LUMSettingsTableViewController::LUMSettingsTableViewController(QObject *parent)
    : QObject(parent)
{
}

LUMOpenSubtitlesLoginViewController *LUMSettingsTableViewController::createLoginViewController() const
{
    return new LUMOpenSubtitlesLoginViewController;
}
