#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include "platform/XmlRpcRequest.h"

class QNetworkAccessManager;
class QNetworkReply;
class XmlRpcReceiver;
namespace BoundedReply {
struct Outcome;
}

/**
 * Opens XML-RPC connections over the app's QNetworkAccessManager and tells each connection's
 * receiver of its outcome on the main thread. Closing a connection silences it: its receiver hears
 * nothing more from it. An answer is read as it arrives: one larger than `maximumAnswerSize` is a
 * failure as soon as it passes the limit. A call follows redirects within its endpoint's origin only.
 */
class XmlRpcConnectionManager : public QObject
{
    Q_OBJECT

public:
    explicit XmlRpcConnectionManager(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~XmlRpcConnectionManager() override;

    /** Sends the call; returns the connection's identifier. The receiver must outlive the connection. */
    int openConnection(const XmlRpcRequest &request, XmlRpcReceiver *receiver);
    void closeConnection(int identifier);
    void closeAllConnections();
    int openConnectionCount() const { return int(m_connections.size()); }

    qint64 maximumAnswerSize() const { return m_maximumAnswerSize; }
    void setMaximumAnswerSize(qint64 bytes) { m_maximumAnswerSize = bytes; }

private:
    struct Connection
    {
        QPointer<QNetworkReply> reply;
        XmlRpcReceiver *receiver = nullptr;
    };

    void onFinished(int identifier, QNetworkReply *reply, const BoundedReply::Outcome &outcome);
    void deliver(int identifier, XmlRpcReceiver *receiver, QNetworkReply *reply, const QByteArray &body);
    void silence(QNetworkReply *reply);
    QString tooLarge() const { return tr("The answer is larger than %1 bytes").arg(m_maximumAnswerSize); }

    QPointer<QNetworkAccessManager> m_network;
    QHash<int, Connection> m_connections;
    int m_nextIdentifier = 1;
    qint64 m_maximumAnswerSize = 8 * 1024 * 1024;
};
