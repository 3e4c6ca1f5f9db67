#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "service/ServiceAddresses.h"

class UserSettings;

/**
 * Settings → "Subtitle service": which of the service's interfaces the app uses (the REST API, the
 * default, or the classic XML-RPC interface) and the REST API's key. A key the person enters is kept
 * in the settings and shown only masked; the build's key and a run-time override are never shown.
 */
class SubtitleServiceSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createSubtitleServiceController()")

    Q_PROPERTY(bool restProvider READ restProvider WRITE setRestProvider NOTIFY restProviderChanged)
    Q_PROPERTY(QString maskedApiKey READ maskedApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(bool hasOwnApiKey READ hasOwnApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(KeySource keySource READ keySource NOTIFY apiKeyChanged)

public:
    /** Where the key in use comes from. */
    enum KeySource { NoKey, EnteredKey, BuildKey, OverrideKey };
    Q_ENUM(KeySource)

    SubtitleServiceSettingsController(UserSettings &settings, const ServiceAddresses &addresses,
                                      QObject *parent = nullptr);

    bool restProvider() const;
    void setRestProvider(bool rest);

    /** The entered key as "•••• " and its last four characters (all dots for a short key); empty without one. */
    QString maskedApiKey() const;
    bool hasOwnApiKey() const;
    KeySource keySource() const;

    /** Keeps the entered key (trimmed); false, keeping nothing, for an empty one. */
    Q_INVOKABLE bool saveApiKey(const QString &key);
    Q_INVOKABLE void removeApiKey();

signals:
    void restProviderChanged();
    void apiKeyChanged();

private:
    UserSettings *m_settings;
    ServiceAddresses m_addresses;
};
