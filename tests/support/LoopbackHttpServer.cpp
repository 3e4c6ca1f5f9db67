#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

struct LoopbackHttpServer::Stream
{
    Answer answer;
    qint64 written = 0;
    bool done = false;
};

namespace {
constexpr qint64 pieceSize = 64 * 1024;
constexpr qint64 socketBacklog = 256 * 1024; // keep no more than this queued in the socket
} // namespace

LoopbackHttpServer::LoopbackHttpServer(Responder responder, QObject *parent)
    : QObject(parent), m_responder(std::move(responder))
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
    m_server.listen(QHostAddress::LocalHost);
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    qsizetype contentLength = 0;
    QHash<QByteArray, QByteArray> headers;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        if (line.left(colon).trimmed().toLower() == "content-length")
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (buffer.size() < headerEnd + 4 + contentLength)
        return;
    socket->setProperty("answered", true);
    const Request request{requestLine.value(0), requestLine.value(1), buffer.mid(headerEnd + 4, contentLength), headers};
    requests.append(request);
    answer(socket, m_responder(request));
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const Answer &answer)
{
    const qint64 size = answer.streamedSize > 0 ? answer.streamedSize : answer.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    if (answer.framing == Framing::ContentLength)
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    else if (answer.framing == Framing::Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    auto stream = std::make_shared<Stream>();
    stream->answer = answer;
    stream->answer.streamedSize = size;
    connect(socket, &QTcpSocket::disconnected, this, [this, stream] {
        if (!stream->done) {
            stream->done = true;
            ++m_abandonedStreams;
        }
    });
    if (answer.dripIntervalMs > 0) {
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, this, [this, socket, stream, drip] {
            writeMore(socket, stream); // one byte each time
            if (stream->done)
                drip->stop();
        });
        drip->start(answer.dripIntervalMs);
        return;
    }
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, stream] { writeMore(socket, stream); });
    writeMore(socket, stream);
}

void LoopbackHttpServer::writeMore(QTcpSocket *socket, const std::shared_ptr<Stream> &stream)
{
    const Answer &answer = stream->answer;
    while (!stream->done && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < socketBacklog) {
        const qint64 left = answer.streamedSize - stream->written;
        if (left <= 0) {
            if (answer.framing == Framing::Chunked)
                socket->write("0\r\n\r\n");
            stream->done = true;
            socket->disconnectFromHost();
            return;
        }
        if (answer.body.isEmpty())
            break;
        // The next piece of `body` repeated, going on where the last piece stopped.
        const qint64 wanted = qMin(answer.dripIntervalMs > 0 ? 1 : pieceSize, left);
        QByteArray piece;
        piece.reserve(wanted);
        qint64 offset = stream->written % answer.body.size();
        while (piece.size() < wanted) {
            piece += answer.body.mid(offset, wanted - piece.size());
            offset = 0;
        }
        stream->written += piece.size();
        m_bodyBytesWritten += piece.size();
        if (answer.framing == Framing::Chunked)
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        else
            socket->write(piece);
        if (answer.dripIntervalMs > 0)
            break;
    }
}
