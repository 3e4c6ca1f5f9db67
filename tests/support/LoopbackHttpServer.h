#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <memory>

class QTcpSocket;

/**
 * An HTTP/1.1 server on loopback that answers each request (one per connection) as the test
 * says. An answer may stream a long body in pieces, written only as fast as the client reads,
 * so a test can tell how much of it the client took before hanging up.
 */
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method, target, body;
        /** Header names in lower case. */
        QHash<QByteArray, QByteArray> headers;
    };

    enum class Framing {
        ContentLength,  ///< "Content-Length" with the whole size
        Chunked,        ///< "Transfer-Encoding: chunked"
        ConnectionClose ///< no length: the body ends when the server closes the connection
    };
    Q_ENUM(Framing)

    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        /** The body, or the piece that is repeated when `streamedSize` is set. */
        QByteArray body;
        Framing framing = Framing::ContentLength;
        /** When positive, the body is `body` repeated up to this many bytes, written as the client reads. */
        qint64 streamedSize = 0;
        /** When positive, the body trickles in: one byte every this many milliseconds. */
        int dripIntervalMs = 0;
    };

    using Responder = std::function<Answer(const Request &)>;

    /**
     * An answer that never ends: it declares 64 KiB and then sends nothing (`dripIntervalMs` 0), or
     * trickles `body` in one byte every `dripIntervalMs`.
     */
    static Responder neverEnding(const QByteArray &body, int dripIntervalMs)
    {
        return [body, dripIntervalMs](const Request &) {
            Answer answer;
            answer.body = dripIntervalMs > 0 ? body : QByteArray(); // no body: it stalls
            answer.streamedSize = 64 * 1024; // declared, never all sent
            answer.dripIntervalMs = dripIntervalMs;
            return answer;
        };
    }

    explicit LoopbackHttpServer(Responder responder, QObject *parent = nullptr);

    QUrl url(const QString &path = QStringLiteral("/")) const;
    QList<Request> requests;
    /** Body bytes handed to the connections so far (streamed answers stop when the client hangs up). */
    qint64 bodyBytesWritten() const { return m_bodyBytesWritten; }
    /** Streamed answers that ended because the client hung up before their end. */
    int abandonedStreams() const { return m_abandonedStreams; }

private:
    struct Stream;
    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Answer &answer);
    void writeMore(QTcpSocket *socket, const std::shared_ptr<Stream> &stream);

    QTcpServer m_server;
    Responder m_responder;
    qint64 m_bodyBytesWritten = 0;
    int m_abandonedStreams = 0;
};
