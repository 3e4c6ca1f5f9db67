#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTcpServer>

#include "SampleCatalogue.h"

class QTcpSocket;

/**
 * A loopback HTTP server that plays the subtitle service (XML-RPC LogIn and SearchSubtitles at
 * "/xml-rpc", subtitle downloads) and the poster service (JSON look-ups, pictures), with options
 * that make it misbehave on purpose.
 */
class StandInServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        /** The "status" of search answers. */
        QString status = QStringLiteral("200 OK");
        /** Search answers carry "data" false whatever was found. */
        bool dataFalse = false;
        /** The chosen calls are answered with an XML-RPC fault. */
        bool fault = false;
        /** The chosen calls are answered with a DNS filter's block page. */
        bool blockPage = false;
        QString blockHost = QStringLiteral("block.opendns.com");
        /** The chosen calls are never answered. */
        bool noAnswer = false;
        /** The chosen calls are answered after this many milliseconds. */
        int delayMs = 0;
        /** Which calls misbehave: "login", "search" or "all". */
        QString calls = QStringLiteral("search");
        /** Every session ends after one search: a kept token is refused with "406 No session". */
        bool forgetSessions = false;
        /** The "subencoding-utf8" form serves the file's own bytes instead of converting them. */
        bool rawDownloads = false;
    };

    StandInServer(const SampleCatalogue &catalogue, const Options &options, QObject *parent = nullptr);

    bool listen(quint16 port);
    QString baseAddress() const;
    QString errorString() const { return m_server.errorString(); }

private:
    struct Request
    {
        QByteArray method, target, body;
    };
    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK", contentType = "text/plain; charset=utf-8", body;
    };

    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const Request &request);
    void handleXmlRpc(QTcpSocket *socket, const Request &request);
    Answer xmlRpcAnswer(const QString &method, const QVariantList &parameters);
    Answer get(const QUrl &url);
    Answer download(const QString &id, bool utf8);
    Answer poster(const QUrl &url);
    bool misbehaves(const QString &method) const;
    void send(QTcpSocket *socket, const Answer &answer, const QByteArray &what);

    QTcpServer m_server;
    const SampleCatalogue &m_catalogue;
    Options m_options;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QSet<QString> m_sessions;
    QHash<QString, QByteArray> m_posters;
};
