/*
 * Sends JSON requests to the subtitle service's REST API and hands each result to its caller as an
 * Answer. request goes to send, which builds the headers (user agent, key, and the token while a
 * session is open), guards redirects, and reads the reply through BoundedReply with size and time
 * limits. finish turns the outcome into an Answer and may call send again before calling done:
 * once after a 429 with a wait, or without the token after a 401. The token and the session host
 * are shared state, set by openSession and cleared by closeSession, and baseAddress uses that
 * host. fetchFile fetches handed-out files without credentials, and describe words failures for
 * the screens.
 */
#include "service/RestClient.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

#include "BuildSettings.h"
#include "platform/BoundedReply.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/SameOriginRedirects.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

RestClient::RestClient(QNetworkAccessManager *network, TimeSource &time, const UserSettings &settings,
                       const ServiceAddresses &addresses, QObject *parent)
    : QObject(parent), m_network(network), m_time(time), m_settings(&settings), m_addresses(addresses)
{
}

QByteArray RestClient::userAgent()
{
    return QByteArray("Cinecue v") + BuildSettings::version;
}

QString RestClient::apiKey() const
{
    // A key overridden at run time wins. Otherwise the person's entry wins, and an empty entry
    // means the built-in key.
    if (m_addresses.restApiKeyOverridden)
        return m_addresses.restApiKey;
    const QString entered = m_settings->restApiKey();
    return entered.isEmpty() ? m_addresses.restApiKey : entered;
}

QUrl RestClient::baseAddress() const
{
    QUrl base = m_addresses.restServiceBase;
    // The session host replaces only the scheme, host and port, and the base path stays. Port -1
    // drops any explicit port, so https uses its default. A base overridden at run time is never
    // replaced.
    if (!m_sessionHost.isEmpty() && !m_addresses.restServiceBaseOverridden) {
        base.setScheme(u"https"_s);
        base.setHost(m_sessionHost);
        base.setPort(-1);
    }
    return base;
}

QUrl RestClient::endpoint(const QUrl &base, QStringView path)
{
    QUrl url = base;
    QString basePath = url.path();
    // Trailing slashes are cut, so the base path "/api/v1/" with "/login" gives "/api/v1/login"
    // rather than "/api/v1//login". Any query on the base is dropped.
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path.toString());
    url.setQuery(QString());
    return url;
}

void RestClient::openSession(const QString &token, const QString &host)
{
    m_token = token;
    m_sessionHost = host;
}

void RestClient::closeSession()
{
    m_token.clear();
    m_sessionHost.clear();
}

QJsonObject RestClient::Answer::json() const
{
    // For a failed answer the error body is parsed instead. Text that is not a JSON object gives
    // an empty object.
    return QJsonDocument::fromJson(body ? *body : errorBody).object();
}

void RestClient::request(Verb verb, const QUrl &url, const QByteArray &body, Done done)
{
    // The first attempt is not marked as retried, so it may still be retried once.
    send(verb, url, body, std::move(done), false);
}

void RestClient::send(Verb verb, const QUrl &url, const QByteArray &body, Done done, bool retried)
{
    // Indexed by the Verb value, so the array must keep the enum's order: Get, Post, Delete.
    static const char *const verbs[] = {"GET", "POST", "DELETE"};
    // The address is logged without user info. The key and the token travel in headers, not in the
    // logged address.
    qInfo().noquote() << u"REST %1 %2"_s.arg(QLatin1String(verbs[int(verb)]),
                                             Logging::escaped(url.toString(QUrl::RemoveUserInfo)));
    if (!m_network) {
        // Deferred so that done never runs inside request.
        QTimer::singleShot(0, this, [done] {
            Answer answer;
            answer.networkError = u"No network access"_s;
            done(answer);
        });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Api-Key", apiKey().toUtf8());
    // The bearer header is sent only while a session is open.
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    // The key and the token go to the service's own origin only: a redirect elsewhere is refused.
    SameOriginRedirects::apply(request);
    QNetworkReply *reply = nullptr;
    switch (verb) {
    case Verb::Get:
        reply = m_network->get(request);
        break;
    case Verb::Post:
        // A content type is set only for POST, the one verb here that sends a body.
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        reply = m_network->post(request, body);
        break;
    case Verb::Delete:
        reply = m_network->deleteResource(request);
        break;
    }
    SameOriginRedirects::guard(reply);
    // The reply may be gone by the time the outcome arrives. The QPointer lets finish see null and
    // skip reading the status and headers.
    QPointer<QNetworkReply> guard(reply);
    BoundedReply::read(reply, maximumAnswerSize, NetworkLimits::transferTimeLimit, m_time, this,
                       [this, guard, verb, url, body, done, retried](const BoundedReply::Outcome &outcome) {
                           finish(guard, verb, url, body, done, retried, outcome);
                       });
}

void RestClient::finish(QNetworkReply *reply, Verb verb, const QUrl &url, const QByteArray &body, Done done,
                        bool retried, const BoundedReply::Outcome &outcome)
{
    Answer answer;
    answer.timedOut = outcome.timedOut;
    answer.body = outcome.body;
    answer.errorBody = outcome.errorBody;
    answer.networkError = outcome.error;
    if (reply) {
        // The status stays 0 when there is no reply.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Read from the request that the reply was made with, so a resend after the session closed
        // sees false.
        answer.sentToken = reply->request().hasRawHeader("Authorization");
        bool ok = false;
        const int seconds = reply->rawHeader("Retry-After").trimmed().toInt(&ok);
        // Only a non-negative whole number of seconds counts. A date or other text gives -1.
        answer.retryAfter = ok && seconds >= 0 ? seconds : -1;
    }
    qInfo().noquote() << u"REST answer %1%2"_s.arg(answer.status).arg(answer.timedOut ? u" (timed out)"_s : QString());

    if (answer.status == 429 && !retried) {
        // A missing or zero Retry-After waits one second. For example, 30 waits 30000 ms, while 90
        // exceeds longestRetryWait, so that 429 goes to done at once.
        const std::chrono::milliseconds wait = std::chrono::seconds(std::max(answer.retryAfter, 1));
        if (wait <= longestRetryWait) {
            qInfo().noquote() << u"Too many requests: trying again in %1 s"_s.arg(wait.count() / 1000);
            Timer *timer = m_time.createTimer(this);
            connect(timer, &Timer::timeout, this, [this, timer, verb, url, body, done] {
                timer->deleteLater();
                // The resend is marked as retried, so a second 429 is reported instead of retried.
                send(verb, url, body, done, true);
            });
            timer->start(int(wait.count()), false);
            return;
        }
    }
    // DELETE is excluded, so a refused logout is reported as it is; signOut forgets the session
    // whatever the answer.
    if (answer.status == 401 && answer.sentToken && verb != Verb::Delete) {
        // The session has ended on the service's side: forget it and ask once more without it, at
        // the configured base address if the session had its own host.
        QUrl again = url;
        // Only a request sent to the session's own host is moved back to the configured base
        // address.
        if (!m_sessionHost.isEmpty() && url.host() == m_sessionHost) {
            const QUrl base = m_addresses.restServiceBase;
            again.setScheme(base.scheme());
            again.setHost(base.host());
            again.setPort(base.port());
        }
        // Emitted before the resend so that the account resets its state. closeSession here also
        // clears the token when nobody is listening.
        emit tokenRefused();
        closeSession();
        // retried is passed on unchanged, so a 429 after this still gets its one retry. The resend
        // carries no token, so it cannot come back to this branch.
        send(verb, again, body, done, retried);
        return;
    }
    // Reached exactly once per request, after any retries.
    done(answer);
}

void RestClient::fetchFile(const QUrl &link, std::function<void(const BoundedReply::Outcome &)> done)
{
    // Unlike request, this calls done at once, inside fetchFile.
    if (!m_network) {
        BoundedReply::Outcome outcome;
        outcome.error = u"no network"_s;
        done(outcome);
        return;
    }
    // The link is on the file's own host: it carries neither the key nor the token.
    QNetworkRequest request(link);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    QNetworkReply *reply = m_network->get(request);
    BoundedReply::read(reply, NetworkLimits::maximumDownloadSize, NetworkLimits::transferTimeLimit, m_time, this,
                       std::move(done));
}

// --- Failures ----------------------------------------------------------------------------------

QString RestClient::genericError()
{
    return tr("Received an error. Perhaps try again a little later.");
}

QString RestClient::noApiKeyMessage()
{
    return tr("No API key is set for the subtitle service. Enter one in Settings, under “Subtitle service”.");
}

RestClient::Failure RestClient::describe(const Answer &answer)
{
    using Kind = SubtitleProvider::FailureKind;
    // The time-out is checked before the status, because a timed-out answer may carry none.
    if (answer.timedOut)
        return {Kind::None, tr("Timed out. Perhaps try again in a few minutes.")};
    switch (answer.status) {
    case 401:
    case 403:
        return {Kind::KeyRefused, tr("The subtitle service refused the API key. Check the key in Settings, "
                                     "under “Subtitle service”.")};
    case 429:
        // A Retry-After of 1 or less, or none at all, gives the message without a number of
        // seconds.
        return {Kind::TooManyRequests,
                answer.retryAfter > 1 ? tr("The subtitle service is busy with too many requests. Please try again in "
                                           "%1 seconds.").arg(answer.retryAfter)
                                      : tr("The subtitle service is busy with too many requests. Please try again in a "
                                           "moment.")};
    default:
        break;
    }
    // Other failures show the network error text if there is one, else the status, for example the
    // generic message followed by "(HTTP 500)".
    const QString description = answer.networkError.isEmpty() ? u"HTTP %1"_s.arg(answer.status) : answer.networkError;
    return {Kind::None, tr("%1 (%2)").arg(genericError(), description)};
}
