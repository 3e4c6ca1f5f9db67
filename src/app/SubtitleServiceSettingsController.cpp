#include "app/SubtitleServiceSettingsController.h"

#include "platform/UserSettings.h"

SubtitleServiceSettingsController::SubtitleServiceSettingsController(UserSettings &settings,
                                                                     const ServiceAddresses &addresses, QObject *parent)
    : QObject(parent), m_settings(&settings), m_addresses(addresses)
{
    connect(m_settings, &UserSettings::subtitleProviderChanged, this, &SubtitleServiceSettingsController::restProviderChanged);
    connect(m_settings, &UserSettings::restApiKeyChanged, this, &SubtitleServiceSettingsController::apiKeyChanged);
}

bool SubtitleServiceSettingsController::restProvider() const
{
    return m_settings->subtitleProvider() == UserSettings::restProvider;
}

void SubtitleServiceSettingsController::setRestProvider(bool rest)
{
    m_settings->setSubtitleProvider(rest ? UserSettings::restProvider : UserSettings::xmlRpcProvider);
}

QString SubtitleServiceSettingsController::maskedApiKey() const
{
    const QString key = m_settings->restApiKey();
    if (key.isEmpty())
        return {};
    const QString dots(4, QChar(0x2022));
    return key.size() < 12 ? dots : dots + u' ' + key.right(4);
}

bool SubtitleServiceSettingsController::hasOwnApiKey() const
{
    return !m_settings->restApiKey().isEmpty();
}

SubtitleServiceSettingsController::KeySource SubtitleServiceSettingsController::keySource() const
{
    if (m_addresses.restApiKeyOverridden)
        return OverrideKey;
    if (hasOwnApiKey())
        return EnteredKey;
    return m_addresses.restApiKey.isEmpty() ? NoKey : BuildKey;
}

bool SubtitleServiceSettingsController::saveApiKey(const QString &key)
{
    if (key.trimmed().isEmpty())
        return false;
    m_settings->setRestApiKey(key);
    return true;
}

void SubtitleServiceSettingsController::removeApiKey()
{
    m_settings->setRestApiKey(QString());
}
