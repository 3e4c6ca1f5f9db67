/*
 * Keeps the account state for the REST API on top of a RestClient: signing in, signing out,
 * restoring a kept token and tracking the download allowance. The token and the session host live
 * in the client. This object holds only the allowance counts, the renewal time and the latest
 * failure, and emits accountChanged when these or the sign-in state change. signIn chains into
 * fetchUserInfo, and a token refused by the client runs forgetSession. Callbacks are copied before
 * they run. On early exits they are deferred with a zero-time single shot, so they never run
 * inside the call that received them.
 */
#include "service/RestAccount.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "service/RestClient.h"

using namespace Qt::StringLiterals;

namespace {
// Runs a callback that may be empty; every onDone and onError in this file goes through it.
void run(const RestAccount::Callback &callback)
{
    const auto copy = callback; // a callback may start a new request, which replaces the stored one
    if (copy)
        copy();
}

/** Whether a host given for a session belongs to the service's domain. */
bool isServiceHost(const QString &host)
{
    // The dot in the suffix means a host that merely ends in the same letters, with no dot before
    // them, is not accepted.
    return host == u"opensubtitles.com" || host.endsWith(u".opensubtitles.com");
}

/** The host of a "base_url" member, which names a host or an address. */
QString hostOf(const QString &baseUrl)
{
    const QString trimmed = baseUrl.trimmed();
    if (trimmed.contains(u"://"))
        return QUrl(trimmed).host().toLower();
    return QUrl(u"https://"_s + trimmed).host().toLower();
}
} // namespace

RestAccount::RestAccount(RestClient &client, QObject *parent)
    : QObject(parent), m_client(client)
{
    // The client emits tokenRefused just before it retries without the token, so the session and
    // the counts are reset here.
    connect(&client, &RestClient::tokenRefused, this, &RestAccount::forgetSession);
}

bool RestAccount::signedIn() const
{
    return !m_client.token().isEmpty();
}

QString RestAccount::token() const
{
    return m_client.token();
}

QString RestAccount::sessionHost() const
{
    return m_client.sessionHost();
}

void RestAccount::fail(SubtitleProvider::FailureKind kind, const QString &message)
{
    m_failureKind = kind;
    m_errorMessage = message;
}

void RestAccount::readAllowance(const QJsonObject &object)
{
    bool changed = false;
    if (object.contains("remaining"_L1)) {
        // A negative count is clamped to 0, so the count becomes known instead of staying at -1.
        m_remainingDownloads = std::max(0, object.value("remaining"_L1).toInt());
        changed = true;
    }
    const QString reset = object.value("reset_time_utc"_L1).toString();
    if (!reset.isEmpty()) {
        // The reset time is tried with milliseconds first, then without. Text that parses either
        // way is stored in UTC; otherwise m_renewal is left as it was.
        QDateTime when = QDateTime::fromString(reset, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(reset, Qt::ISODate);
        if (when.isValid()) {
            m_renewal = when.toUTC();
            changed = true;
        }
    }
    // An answer without allowance fields emits nothing.
    if (changed)
        emit accountChanged();
}

void RestAccount::forgetSession()
{
    // had is read before closing, so the signal fires only on a real change from signed in to
    // signed out. The counts go back to -1 (unknown) in either case.
    const bool had = signedIn();
    m_client.closeSession();
    m_remainingDownloads = -1;
    m_allowedDownloads = -1;
    if (had)
        emit accountChanged();
}

void RestAccount::restoreSession(const QString &token, const QString &baseHost)
{
    // A host outside the service's domain is dropped, so the client keeps the configured base
    // address.
    m_client.openSession(token, isServiceHost(baseHost) ? baseHost : QString());
    emit accountChanged();
}

void RestAccount::signIn(const QString &userName, const QString &password, Callback onDone, Callback onError)
{
    // The previous failure is cleared, so failureMessage reflects only this attempt.
    fail(SubtitleProvider::FailureKind::None, QString());
    if (m_client.apiKey().isEmpty()) {
        // Deferred to the event loop so that onError never runs inside signIn.
        QTimer::singleShot(0, this, [this, onError] {
            fail(SubtitleProvider::FailureKind::NoApiKey, RestClient::noApiKeyMessage());
            run(onError);
        });
        return;
    }
    // Any existing session is closed first, so the login request carries no old token.
    forgetSession();
    const QByteArray body = QJsonDocument(QJsonObject{{u"username"_s, userName}, {u"password"_s, password}})
                                .toJson(QJsonDocument::Compact);
    const QUrl url = RestClient::endpoint(m_client.baseAddress(), u"/login");
    m_client.request(RestClient::Verb::Post, url, body, [this, onDone, onError](const RestClient::Answer &answer) {
        const QJsonObject object = answer.json();
        const QString token = object.value("token"_L1).toString();
        if (!answer.body || token.isEmpty()) {
            // A 401, or a body without a token, counts as a refused sign-in. Any other failure,
            // such as a time-out or a 500, is worded by the client.
            if (answer.status == 401 || (answer.body && token.isEmpty())) {
                fail(SubtitleProvider::FailureKind::SignInRefused,
                     tr("The subtitle service refused the user name or password."));
            } else {
                const RestClient::Failure failure = RestClient::describe(answer);
                fail(failure.kind, failure.message);
            }
            run(onError);
            return;
        }
        const QString host = hostOf(object.value("base_url"_L1).toString());
        // A named host outside the domain is logged without its value and then ignored, so the
        // session uses the base address.
        if (!host.isEmpty() && !isServiceHost(host))
            qInfo().noquote() << u"Ignoring the sign-in's base address: outside the service's domain"_s;
        m_client.openSession(token, isServiceHost(host) ? host : QString());
        const QJsonObject user = object.value("user"_L1).toObject();
        if (user.contains("allowed_downloads"_L1))
            m_allowedDownloads = user.value("allowed_downloads"_L1).toInt();
        qInfo().noquote() << u"Signed in to the subtitle service"_s;
        emit accountChanged();
        fetchUserInfo(onDone, onDone); // the allowance is a detail: the sign-in stands without it
    });
}

void RestAccount::fetchUserInfo(Callback onDone, Callback onError)
{
    const QUrl url = RestClient::endpoint(m_client.baseAddress(), u"/infos/user");
    m_client.request(RestClient::Verb::Get, url, {}, [this, onDone, onError](const RestClient::Answer &answer) {
        // On failure the counts keep their previous values and onError runs.
        if (!answer.body) {
            const RestClient::Failure failure = RestClient::describe(answer);
            fail(failure.kind, failure.message);
            run(onError);
            return;
        }
        const QJsonObject data = answer.json().value("data"_L1).toObject();
        if (data.contains("allowed_downloads"_L1))
            m_allowedDownloads = data.value("allowed_downloads"_L1).toInt();
        if (data.contains("remaining_downloads"_L1))
            m_remainingDownloads = std::max(0, data.value("remaining_downloads"_L1).toInt());
        emit accountChanged();
        run(onDone);
    });
}

void RestAccount::signOut(Callback onDone)
{
    if (!signedIn()) {
        // When not signed in, onDone is deferred so that it never runs inside signOut.
        QTimer::singleShot(0, this, [onDone] { run(onDone); });
        return;
    }
    const QUrl url = RestClient::endpoint(m_client.baseAddress(), u"/logout");
    // The answer is not examined: the session is forgotten locally even when the logout request
    // failed.
    m_client.request(RestClient::Verb::Delete, url, {}, [this, onDone](const RestClient::Answer &) {
        forgetSession();
        qInfo().noquote() << u"Signed out of the subtitle service"_s;
        run(onDone);
    });
}
