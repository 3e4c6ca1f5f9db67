#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

/**
 * What the server answered: a fault, a decoded value, or (after a failure) the raw body of an
 * answer that was no XML-RPC response, in which case `value` is invalid and `isXmlRpc` false.
 */
struct XmlRpcResponse
{
    bool isXmlRpc = false;
    bool isFault = false;
    int faultCode = 0;
    QString faultString;
    QVariant value;
    /** The body as it arrived. */
    QByteArray body;
    /** The connection this answer belongs to (as `XmlRpcConnectionManager::openConnection` named it). */
    int connection = 0;

    /** The body as text (UTF-8, malformed sequences replaced). */
    QString text() const { return QString::fromUtf8(body); }
};

/** Why an exchange failed: transport error, HTTP error status or an answer that is no XML-RPC response. */
struct XmlRpcFailure
{
    QString description;
    /** The HTTP status of the answer, 0 when none arrived. */
    int httpStatus = 0;
    /** The connection that failed (as `XmlRpcConnectionManager::openConnection` named it). */
    int connection = 0;
    /** The server asked for credentials (HTTP 401 with a WWW-Authenticate challenge); none are ever given. */
    bool authenticationChallenge = false;
};
