#include "platform/UserSettings.h"

#include <QCoreApplication>

namespace {
const QString organisationName = QStringLiteral("Cinecue");
const QString applicationName = QStringLiteral("Cinecue");

const QString userLanguagesKey = QStringLiteral("userLanguages");
const QString encodingKeyKey = QStringLiteral("EncodingKey");
const QString fontSizeKey = QStringLiteral("fontSize");
const QString redTextKey = QStringLiteral("redText");
const QString ratedKey = QStringLiteral("rated");
} // namespace

UserSettings::UserSettings(QObject *parent)
    : QObject(parent)
    , m_settings(organisationName, applicationName)
{
}

UserSettings::UserSettings(const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_settings(fileName, QSettings::IniFormat)
{
}

void UserSettings::applyApplicationNames()
{
    QCoreApplication::setOrganizationName(organisationName);
    QCoreApplication::setApplicationName(applicationName);
}

void UserSettings::write(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

std::optional<QStringList> UserSettings::userLanguages() const
{
    if (!m_settings.contains(userLanguagesKey))
        return std::nullopt;
    // The settings file keeps an empty list as an invalid value: the key is there, so the list is empty.
    const QVariant value = m_settings.value(userLanguagesKey);
    return value.isValid() ? value.toStringList() : QStringList();
}

void UserSettings::setUserLanguages(const QStringList &codes)
{
    if (userLanguages() == codes)
        return;
    write(userLanguagesKey, codes);
    emit userLanguagesChanged();
}

qlonglong UserSettings::encodingKey() const
{
    bool isNumber = false;
    const qlonglong stored = m_settings.value(encodingKeyKey, 0).toLongLong(&isNumber);
    return isNumber ? stored : 0;
}

void UserSettings::setEncodingKey(qlonglong position)
{
    if (m_settings.contains(encodingKeyKey) && encodingKey() == position)
        return;
    write(encodingKeyKey, position);
    emit encodingKeyChanged();
}

int UserSettings::fontSize() const
{
    return m_settings.value(fontSizeKey, 0).toInt();
}

void UserSettings::setFontSize(int size)
{
    if (m_settings.contains(fontSizeKey) && fontSize() == size)
        return;
    write(fontSizeKey, size);
    emit fontSizeChanged();
}

bool UserSettings::redText() const
{
    return m_settings.value(redTextKey, false).toBool();
}

void UserSettings::setRedText(bool on)
{
    if (m_settings.contains(redTextKey) && redText() == on)
        return;
    write(redTextKey, on);
    emit redTextChanged();
}

bool UserSettings::rated() const
{
    return m_settings.value(ratedKey, false).toBool();
}

void UserSettings::setRated(bool rated)
{
    if (m_settings.contains(ratedKey) && this->rated() == rated)
        return;
    write(ratedKey, rated);
    emit ratedChanged();
}
