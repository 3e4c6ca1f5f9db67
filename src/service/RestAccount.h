#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

#include "service/SubtitleProvider.h"

class RestClient;

/**
 * The person's optional account with the REST API, on a `RestClient`: signing in (`POST /login`,
 * whose token the client then sends and whose "base_url" host it then asks, when that host is of the
 * service's own domain), signing out (`DELETE /logout`), and the day's remaining and allowed
 * downloads (`GET /infos/user`, and what download answers tell). A session that the service ends
 * (it refuses the token) is forgotten. The password and the token never appear in a log line or a
 * message.
 */
class RestAccount : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    explicit RestAccount(RestClient &client, QObject *parent = nullptr);

    /** Signs in, then reads the account's allowance. */
    void signIn(const QString &userName, const QString &password, Callback onDone, Callback onError);
    /** Ends the session and forgets the token whatever the answer. */
    void signOut(Callback onDone);
    /** Reads the signed-in account's allowance. */
    void fetchUserInfo(Callback onDone, Callback onError);
    bool signedIn() const;
    /** The session token: a secret, for the secret store only. */
    QString token() const;
    /** A token kept from an earlier session, with the base address it was given for (may be empty). */
    void restoreSession(const QString &token, const QString &baseHost);
    /** The host a sign-in named for its session, when it replaced the base address's. */
    QString sessionHost() const;
    /** The day's remaining and allowed downloads as last answered; -1 while unknown. */
    int remainingDownloads() const { return m_remainingDownloads; }
    int allowedDownloads() const { return m_allowedDownloads; }
    /** When the allowance renews, as last answered (UTC); invalid while unknown. */
    QDateTime renewal() const { return m_renewal; }
    /** Takes the remaining downloads and their renewal that an answer (a download's) tells, if any. */
    void readAllowance(const QJsonObject &answer);

    /** The message and kind of the latest failed sign-in or allowance request; may be empty. */
    QString failureMessage() const { return m_errorMessage; }
    SubtitleProvider::FailureKind failureKind() const { return m_failureKind; }

signals:
    /** Signed in or out, or the allowance changed. */
    void accountChanged();

private:
    void fail(SubtitleProvider::FailureKind kind, const QString &message);
    void forgetSession();

    RestClient &m_client;
    QString m_errorMessage;
    SubtitleProvider::FailureKind m_failureKind = SubtitleProvider::FailureKind::None;
    int m_remainingDownloads = -1;
    int m_allowedDownloads = -1;
    QDateTime m_renewal;
};
