/*
 * Persists the REST session token and password through an asynchronous SecretStore and uses them
 * at start. restore reads the token secret, a compact JSON object holding a token and a host. It
 * then either reopens the session and checks it with fetchUserInfo, or falls back to
 * restoreWithPassword. tokenChanged runs on every accountChanged and writes or removes the token
 * when it differs from m_keptToken. Every store answer passes through answered, which tracks
 * whether a store exists. Each callback holds a QPointer to this object and returns early if this
 * object or the account is gone.
 */
#include "service/RestAccountSecrets.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/SecretStore.h"
#include "platform/UserSettings.h"
#include "service/RestAccount.h"

using namespace Qt::StringLiterals;

namespace {
// The token is kept with the host its session was given for: {"token": ..., "host": ...}.
QString tokenSecret(const QString &token, const QString &host)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"token"_s, token}, {u"host"_s, host}}).toJson(QJsonDocument::Compact));
}
} // namespace

RestAccountSecrets::RestAccountSecrets(SecretStore &store, RestAccount &account, const UserSettings &settings,
                                       QObject *parent)
    : QObject(parent), m_store(store), m_account(&account), m_settings(settings)
{
    // accountChanged also fires when the allowance changes, so tokenChanged compares against
    // m_keptToken and writes only a new token.
    connect(&account, &RestAccount::accountChanged, this, &RestAccountSecrets::tokenChanged);
}

void RestAccountSecrets::restore()
{
    const QPointer<RestAccountSecrets> self(this);
    m_store.read(tokenName, [self](SecretStore::Outcome outcome, const QString &secret) {
        if (!self || !self->m_account)
            return;
        self->answered(outcome);
        // An account that is already signed in is left alone, and with no store nothing more can
        // be read.
        if (outcome == SecretStore::Outcome::Unavailable || self->m_account->signedIn())
            return;
        const QJsonObject kept = QJsonDocument::fromJson(secret.toUtf8()).object();
        const QString token = kept.value("token"_L1).toString();
        // A missing secret, a failed read, or text that is not such a JSON object gives no token,
        // and the kept password is tried instead.
        if (outcome != SecretStore::Outcome::Done || token.isEmpty()) {
            self->restoreWithPassword();
            return;
        }
        // Recording the token first stops tokenChanged, which restoreSession triggers, from
        // writing the same token back.
        self->m_keptToken = token;
        self->m_account->restoreSession(token, kept.value("host"_L1).toString());
        qInfo().noquote() << u"Signed in to the subtitle service with the kept session"_s;
        // An ended session is forgotten by the account on the service's refusal; the password then
        // opens a new one.
        self->m_account->fetchUserInfo([] {}, [self] {
            // Only an error that also ended the session leads to a password sign-in; a failure
            // that leaves the token set keeps the session open.
            if (self && self->m_account && !self->m_account->signedIn())
                self->restoreWithPassword();
        });
    });
}

void RestAccountSecrets::restoreWithPassword()
{
    const QString userName = m_settings.restUserName().trimmed();
    // Without a user name in the settings, the password is never read.
    if (userName.isEmpty())
        return;
    const QPointer<RestAccountSecrets> self(this);
    m_store.read(passwordName, [self, userName](SecretStore::Outcome outcome, const QString &password) {
        if (!self || !self->m_account)
            return;
        self->answered(outcome);
        // The read is asynchronous, so the sign-in state is checked again when it answers.
        if (outcome != SecretStore::Outcome::Done || password.isEmpty() || self->m_account->signedIn())
            return;
        // A successful sign-in's new token reaches the store through tokenChanged.
        self->m_account->signIn(userName, password, [] {}, [] {});
    });
}

void RestAccountSecrets::keepPassword(const QString &password)
{
    const QPointer<RestAccountSecrets> self(this);
    m_store.write(passwordName, password, [self](SecretStore::Outcome outcome) {
        if (self)
            self->answered(outcome);
    });
}

void RestAccountSecrets::forget()
{
    // Cleared first, so that any later token, even one with the same text, is written again.
    m_keptToken.clear();
    const QPointer<RestAccountSecrets> self(this);
    // Both secrets are removed independently, and each answer goes through answered.
    for (const QString &name : {passwordName, tokenName}) {
        m_store.remove(name, [self](SecretStore::Outcome outcome) {
            if (self)
                self->answered(outcome);
        });
    }
}

void RestAccountSecrets::tokenChanged()
{
    // Equal tokens, including both empty, need no write.
    if (!m_account || m_account->token() == m_keptToken)
        return;
    m_keptToken = m_account->token();
    const QPointer<RestAccountSecrets> self(this);
    const auto done = [self](SecretStore::Outcome outcome) {
        if (self)
            self->answered(outcome);
    };
    // An empty token, after a sign-out or a refused session, removes the secret instead of storing
    // an empty one.
    if (m_keptToken.isEmpty())
        m_store.remove(tokenName, done);
    else
        m_store.write(tokenName, tokenSecret(m_keptToken, m_account->sessionHost()), done);
}

void RestAccountSecrets::answered(SecretStore::Outcome outcome)
{
    const bool available = outcome != SecretStore::Outcome::Unavailable;
    // storeAvailableChanged fires only when the state flips. Any outcome other than Unavailable,
    // even a failed one, counts as available.
    if (available == m_storeAvailable)
        return;
    m_storeAvailable = available;
    emit storeAvailableChanged();
}
