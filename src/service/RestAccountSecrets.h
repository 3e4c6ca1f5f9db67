#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/SecretStore.h"

class RestAccount;
class UserSettings;

/**
 * Keeps the REST account's password and session token in the system's secret store, so that the
 * person stays signed in from one start to the next: `restore()` at start takes the kept token up
 * again (or signs in with the kept password), every new token is kept as the account gets it, and
 * `forget()` at sign-out removes both. The user name stays in the settings.
 *
 * Where the system has no secret store, nothing is kept: `storeAvailable()` turns false and the
 * person signs in again at the next start.
 */
class RestAccountSecrets : public QObject
{
    Q_OBJECT

public:
    /** The names of the secrets in the store. */
    static inline const QString passwordName = QStringLiteral("restPassword");
    static inline const QString tokenName = QStringLiteral("restToken");

    RestAccountSecrets(SecretStore &store, RestAccount &account, const UserSettings &settings,
                       QObject *parent = nullptr);

    /** Takes up the kept session, else signs in with the kept password; nothing when none is kept. */
    void restore();
    /** Keeps the password of a sign-in that succeeded (the token is kept as it comes). */
    void keepPassword(const QString &password);
    /** Removes the password and the token: the person signed out. */
    void forget();

    /** False once the store answered that the system has none. */
    bool storeAvailable() const { return m_storeAvailable; }

signals:
    void storeAvailableChanged();

private:
    void tokenChanged();
    void restoreWithPassword();
    void answered(SecretStore::Outcome outcome);

    SecretStore &m_store;
    QPointer<RestAccount> m_account;
    const UserSettings &m_settings;
    /** The token last written to (or read from) the store. */
    QString m_keptToken;
    bool m_storeAvailable = true;
};
