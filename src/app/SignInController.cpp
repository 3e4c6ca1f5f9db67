#include "app/SignInController.h"

#include "platform/UserSettings.h"
#include "service/RestAccountSecrets.h"
#include "service/RestSubtitlesService.h"

SignInController::SignInController(UserSettings *settings,
                                                                         RestSubtitlesService *rest,
                                                                         RestAccountSecrets *secrets, QObject *parent)
    : QObject(parent), m_settings(settings), m_rest(rest), m_secrets(secrets)
{
    if (m_secrets)
        connect(m_secrets, &RestAccountSecrets::storeAvailableChanged, this,
                &SignInController::secretsKeptChanged);
    if (m_settings) {
        connect(m_settings, &UserSettings::subtitleProviderChanged, this,
                &SignInController::accountAvailableChanged);
        connect(m_settings, &UserSettings::restUserNameChanged, this, &SignInController::userNameChanged);
    }
    if (m_rest) {
        connect(m_rest, &RestSubtitlesService::accountChanged, this, [this] {
            emit signedInChanged();
            emit allowanceChanged();
        });
    }
}

bool SignInController::accountAvailable() const
{
    return m_rest && m_settings && m_settings->subtitleProvider() == UserSettings::restProvider;
}

bool SignInController::signedIn() const
{
    return m_rest && m_rest->signedIn();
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
    return m_rest ? m_rest->remainingDownloads() : -1;
}

int SignInController::allowedDownloads() const
{
    return m_rest ? m_rest->allowedDownloads() : -1;
}

void SignInController::signIn(const QString &userName, const QString &password)
{
    if (!accountAvailable() || m_busy || userName.trimmed().isEmpty() || password.isEmpty())
        return;
    setErrorMessage(QString());
    setBusy(true);
    m_settings->setRestUserName(userName);
    const QPointer<SignInController> self(this);
    m_rest->signIn(
        userName.trimmed(), password,
        [self, password] {
            if (!self)
                return;
            if (self->m_secrets && self->m_rest && self->m_rest->signedIn())
                self->m_secrets->keepPassword(password);
            self->setBusy(false);
        },
        [self] {
            if (!self)
                return;
            self->setErrorMessage(self->m_rest ? self->m_rest->failureMessage() : QString());
            self->setBusy(false);
        });
}

void SignInController::signOut()
{
    if (!m_rest || m_busy)
        return;
    setBusy(true);
    if (m_secrets)
        m_secrets->forget();
    const QPointer<SignInController> self(this);
    m_rest->signOut([self] {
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
