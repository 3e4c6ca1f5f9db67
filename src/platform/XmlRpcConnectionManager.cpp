/*
 * Sends XML-RPC calls as HTTP POSTs and reports each answer to the receiver registered under an
 * integer identifier. openConnection writes the call, keeps redirects within the endpoint's
 * origin, records the reply and receiver in m_connections, and hands the reply to BoundedReply,
 * whose outcome reaches onFinished. onFinished acts only while the identifier is still in the
 * table, so a connection closed by closeConnection or closeAllConnections notifies nobody. deliver
 * sorts an answer into a response or a failure, and after a failure it passes on any body it got
 * as a response of the same connection.
 */
#include "platform/XmlRpcConnectionManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/BoundedReply.h"
#include "platform/SameOriginRedirects.h"
#include "platform/XmlRpcCodec.h"
#include "platform/XmlRpcReceiver.h"

XmlRpcConnectionManager::XmlRpcConnectionManager(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network)
{
}

XmlRpcConnectionManager::~XmlRpcConnectionManager()
{
    // Aborts and disconnects every pending reply before the manager goes, so no outcome is
    // reported to a destroyed manager.
    closeAllConnections();
}

int XmlRpcConnectionManager::openConnection(const XmlRpcRequest &request, XmlRpcReceiver *receiver)
{
    // Identifiers count up from 1, so a closed connection's number is not handed out again.
    const int identifier = m_nextIdentifier++;
    QNetworkRequest http(request.endpoint);
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    // A call's body may hold the session's token: it goes to the endpoint's own origin only.
    SameOriginRedirects::apply(http);
    QNetworkReply *reply = m_network->post(http, XmlRpcCodec::writeCall(request.methodName, request.parameters));
    SameOriginRedirects::guard(reply);
    // Registered before reading starts, so onFinished always finds the entry of a connection that
    // is still open.
    m_connections.insert(identifier, Connection{reply, receiver});
    // Read as it arrives and refused at the size limit, so a huge answer is never held whole.
    QPointer<QNetworkReply> guard(reply);
    BoundedReply::read(reply, m_maximumAnswerSize, this, [this, identifier, guard](const BoundedReply::Outcome &outcome) {
        onFinished(identifier, guard, outcome);
    });
    return identifier;
}

void XmlRpcConnectionManager::closeConnection(int identifier)
{
    const auto it = m_connections.find(identifier);
    if (it == m_connections.end())
        return;
    QPointer<QNetworkReply> reply = it->reply;
    // The entry goes before the abort, so any outcome still reported for this reply finds no entry
    // and reaches no receiver.
    m_connections.erase(it);
    silence(reply);
}

void XmlRpcConnectionManager::closeAllConnections()
{
    // The table is emptied before any reply is aborted, so outcomes raised during the aborts find
    // nothing, and the loop walks a copy that those calls cannot change.
    const auto connections = std::exchange(m_connections, {});
    for (const Connection &connection : connections)
        silence(connection.reply);
}

void XmlRpcConnectionManager::silence(QNetworkReply *reply)
{
    if (!reply)
        return;
    // Drops every connection from the reply to this manager, stops the transfer, and frees the
    // reply after the current event.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void XmlRpcConnectionManager::onFinished(int identifier, QNetworkReply *reply, const BoundedReply::Outcome &outcome)
{
    const auto it = m_connections.find(identifier);
    // A missing entry means the connection was closed; a null reply means it has already been
    // deleted.
    if (it == m_connections.end() || !reply)
        return;
    XmlRpcReceiver *receiver = it->receiver;
    // Erased before the receiver is called, so a receiver that closes this identifier from its
    // callback finds nothing left to close.
    m_connections.erase(it);
    if (outcome.tooLarge) {
        // A hostile or broken server: reading stopped at the limit; reported without the partial body.
        receiver->xmlRpcFailure({tooLarge(), 0, identifier});
        return;
    }
    if (const QUrl refused = SameOriginRedirects::refusedRedirect(reply); !refused.isEmpty()) {
        receiver->xmlRpcFailure({outcome.error, 0, identifier});
        return;
    }
    // The body when reading succeeded, otherwise whatever page arrived with the error.
    deliver(identifier, receiver, reply, outcome.body ? *outcome.body : outcome.errorBody);
}

void XmlRpcConnectionManager::deliver(int identifier, XmlRpcReceiver *receiver, QNetworkReply *reply,
                                      const QByteArray &body)
{
    // A reply without an HTTP status gives 0, which the status check below lets through.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString parseError;
    std::optional<XmlRpcResponse> response = XmlRpcCodec::readResponse(body, &parseError);

    QString failure;
    // Checked in order: transport error, then a non-2xx status, then a body that does not parse. A
    // 500 that carries a valid fault document is reported as the HTTP failure and then delivered
    // as a fault response.
    if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (status != 0 && (status < 200 || status >= 300))
        failure = tr("The server answered with the HTTP status %1").arg(status);
    else if (!response)
        failure = tr("The answer is not an XML-RPC response (%1)").arg(parseError);

    // An empty failure means all three checks passed, so response holds a parsed value.
    if (failure.isEmpty()) {
        response->connection = identifier;
        receiver->xmlRpcResponse(*response);
        return;
    }
    // Credentials are never given, so a challenge ends the call; the page that came with it is
    // the challenge's, not an answer of the service.
    const bool challenge = status == 401 && reply->hasRawHeader("WWW-Authenticate");
    receiver->xmlRpcFailure({failure, status, identifier, challenge});
    // With no body, or with a challenge page, only the failure is reported.
    if (body.isEmpty() || challenge)
        return;
    if (!response) {
        // An unparsed body is passed on in a default response, so isXmlRpc stays false and value
        // stays invalid.
        response = XmlRpcResponse{};
        response->body = body;
    }
    response->connection = identifier;
    receiver->xmlRpcResponse(*response);
}
