#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class RestAccount;
class RestAccountSecrets;
class UserSettings;

/**
 * The subtitle service's sign-in screen. With the classic XML-RPC interface it only tells that no
 * account is needed: that client logs in anonymously. With the REST API it signs in to an optional
 * account (for the larger daily download allowance), shows the day's remaining downloads and signs
 * out. The user name is kept in the settings, the password and the session in the system's secret
 * store (through `RestAccountSecrets`); where there is none, they are not kept and the session lasts
 * until the app ends.
 */
class SignInController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SettingsController.createSignInController()")

    Q_PROPERTY(bool accountAvailable READ accountAvailable NOTIFY accountAvailableChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    Q_PROPERTY(int remainingDownloads READ remainingDownloads NOTIFY allowanceChanged)
    Q_PROPERTY(int allowedDownloads READ allowedDownloads NOTIFY allowanceChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    /** False where the system has no secret store: the person signs in again at the next start. */
    Q_PROPERTY(bool secretsKept READ secretsKept NOTIFY secretsKeptChanged)

public:
    /**
     * A screen for the REST account `account` (may be null) when `settings` choose the REST API;
     * `secrets` (may be null: nothing is kept) keeps the password and the session.
     */
    SignInController(UserSettings *settings, RestAccount *account, RestAccountSecrets *secrets = nullptr,
                     QObject *parent = nullptr);

    bool accountAvailable() const;
    bool signedIn() const;
    bool busy() const { return m_busy; }
    QString userName() const;
    /** -1 while unknown. */
    int remainingDownloads() const;
    int allowedDownloads() const;
    QString errorMessage() const { return m_errorMessage; }
    bool secretsKept() const;

    Q_INVOKABLE void signIn(const QString &userName, const QString &password);
    Q_INVOKABLE void signOut();

signals:
    void accountAvailableChanged();
    void signedInChanged();
    void busyChanged();
    void userNameChanged();
    void allowanceChanged();
    void errorMessageChanged();
    void secretsKeptChanged();

private:
    void setBusy(bool busy);
    void setErrorMessage(const QString &message);

    QPointer<UserSettings> m_settings;
    QPointer<RestAccount> m_account;
    QPointer<RestAccountSecrets> m_secrets;
    bool m_busy = false;
    QString m_errorMessage;
};
