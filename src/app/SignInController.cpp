#include "app/SignInController.h"

#include "platform/UserSettings.h"
#include "service/RestAccount.h"
#include "service/RestAccountSecrets.h"

SignInController::SignInController(UserSettings *settings, RestAccount *account, RestAccountSecrets *secrets,
                                   QObject *parent)
    : QObject(parent), m_settings(settings), m_account(account), m_secrets(secrets)
{
    if (m_secrets)
        connect(m_secrets, &RestAccountSecrets::storeAvailableChanged, this,
                &SignInController::secretsKeptChanged);
    if (m_settings) {
        connect(m_settings, &UserSettings::subtitleProviderChanged, this,
                &SignInController::accountAvailableChanged);
        connect(m_settings, &UserSettings::restUserNameChanged, this, &SignInController::userNameChanged);
    }
    if (m_account) {
        connect(m_account, &RestAccount::accountChanged, this, [this] {
            emit signedInChanged();
            emit allowanceChanged();
        });
    }
}

bool SignInController::accountAvailable() const
{
    return m_account && m_settings && m_settings->subtitleProvider() == UserSettings::restProvider;
}

bool SignInController::signedIn() const
{
    return m_account && m_account->signedIn();
}

QString SignInController::userName() const
{
    return m_settings ? m_settings->restUserName() : QString();
}

bool SignInController::secretsKept() const
{
    return m_secrets && m_secrets->storeAvailable();
}

int SignInController::remainingDownloads() const
{
    return m_account ? m_account->remainingDownloads() : -1;
}

int SignInController::allowedDownloads() const
{
    return m_account ? m_account->allowedDownloads() : -1;
}

void SignInController::signIn(const QString &userName, const QString &password)
{
    if (!accountAvailable() || m_busy || userName.trimmed().isEmpty() || password.isEmpty())
        return;
    setErrorMessage(QString());
    setBusy(true);
    m_settings->setRestUserName(userName);
    const QPointer<SignInController> self(this);
    m_account->signIn(
        userName.trimmed(), password,
        [self, password] {
            if (!self)
                return;
            if (self->m_secrets && self->m_account && self->m_account->signedIn())
                self->m_secrets->keepPassword(password);
            self->setBusy(false);
        },
        [self] {
            if (!self)
                return;
            self->setErrorMessage(self->m_account ? self->m_account->failureMessage() : QString());
            self->setBusy(false);
        });
}

void SignInController::signOut()
{
    if (!m_account || m_busy)
        return;
    setBusy(true);
    if (m_secrets)
        m_secrets->forget();
    const QPointer<SignInController> self(this);
    m_account->signOut([self] {
        if (self)
            self->setBusy(false);
    });
}

void SignInController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SignInController::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}
