#pragma once

#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;

/**
 * Requests that carry a credential (a key, a token, a session in the body) follow redirects only
 * within their own origin: the same scheme, host and port, or the same host's https in place of its
 * http (both on their default ports), which only makes the transfer safer. A redirect anywhere else
 * is refused: the reply is aborted before anything is sent there, and `refusedRedirect` names where
 * it led.
 */
namespace SameOriginRedirects {

/** Whether `to` has the scheme, host and port of `from` (ports by their scheme's default when not given). */
bool sameOrigin(const QUrl &from, const QUrl &to);

/** Whether a request to `from` may follow a redirect to `to`: the same origin, or its https form. */
bool followable(const QUrl &from, const QUrl &to);

/** Asks Qt to let `guard` decide on each redirect of `request`; call before making the request. */
void apply(QNetworkRequest &request);

/** Follows each redirect of `reply` within its origin and refuses any other (call right after the request). */
void guard(QNetworkReply *reply);

/** Where a redirect refused by `guard` led; an empty address when none was refused. */
QUrl refusedRedirect(const QNetworkReply *reply);

/** The failure text of a refused redirect: it names the host it led to. */
QString refusalMessage(const QUrl &to);

} // namespace SameOriginRedirects
