#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTcpServer>

#include "SampleCatalogue.h"

class QTcpSocket;

/**
 * A loopback HTTP server that plays the subtitle service (XML-RPC LogIn and SearchSubtitles at
 * "/xml-rpc", subtitle downloads; the REST API at "/api/v1") and the poster service (JSON look-ups,
 * pictures), with options that make it misbehave on purpose.
 */
class StandInServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        /** The "status" of search answers (XML-RPC); the HTTP status of the REST API's search answers. */
        QString status = QStringLiteral("200 OK");
        /** Search answers carry "data" false (XML-RPC) or no results (REST) whatever was found. */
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
        /** The XML-RPC downloads serve the one-cue notice the service gives non-members. */
        bool placeholder = false;

        // The REST API
        /** The API key the REST API accepts; any other is refused with 401. */
        QString apiKey = QStringLiteral("standin-key");
        /** The account that can sign in, "name:password". */
        QString account = QStringLiteral("demo:demo");
        /** The day's downloads without and with an account. */
        int allowance = 20;
        int accountAllowance = 100;
        /** Results per page of a search. */
        int perPage = 60;
        /** The first this many REST requests are answered "429 Too Many Requests". */
        int tooManyRequests = 0;
        /** The Retry-After of those answers, in seconds. */
        int retryAfter = 1;
        /** The host a sign-in names as its "base_url". */
        QString sessionHost = QStringLiteral("api.opensubtitles.com");

        // Hostile answers
        /**
         * When set, the REST API's requests, the poster look-ups and the chosen XML-RPC calls are
         * answered "302 Found" to the same path and query on this address's host.
         */
        QString redirectTo;
        /**
         * The answers that stream without end (their bytes repeated, no length), as fast as the
         * client reads: "files" (subtitle downloads of both interfaces), "posters" (poster pictures),
         * "lookups" (poster look-ups), "xml-rpc" (the chosen XML-RPC calls), "rest" (the REST API).
         */
        QSet<QString> endless;
        /** The answers (as in `endless`) whose bytes trickle: one every `dripIntervalMs`. */
        QSet<QString> drip;
        int dripIntervalMs = 1000;
    };

    /** The names `endless` and `drip` take. */
    static const QStringList answerKinds;

    StandInServer(const SampleCatalogue &catalogue, const Options &options, QObject *parent = nullptr);

    bool listen(quint16 port);
    QString baseAddress() const;
    QString errorString() const { return m_server.errorString(); }

private:
    struct Request
    {
        QByteArray method, target, body;
        /** Header names in lower case. */
        QHash<QByteArray, QByteArray> headers;
    };
    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK", contentType = "text/plain; charset=utf-8", body;
        QList<QPair<QByteArray, QByteArray>> headers{};
    };

    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const Request &request);
    void handleXmlRpc(QTcpSocket *socket, const Request &request);
    Answer xmlRpcAnswer(const QString &method, const QVariantList &parameters);
    Answer get(const QUrl &url);
    Answer download(const QString &id, bool utf8);
    Answer poster(const QUrl &url);
    /** Whether the XML-RPC call `method` ("LogIn", "SearchSubtitles") is one of the chosen calls. */
    bool misbehaves(const QString &method) const;
    /** A DNS filter's block page, naming `blockHost`. */
    Answer blockPageAnswer() const;
    /** Sends the answer as `kind`'s options say: whole, without end, or trickling. */
    void deliver(QTcpSocket *socket, const Answer &answer, const QByteArray &what, const QString &kind);
    void redirect(QTcpSocket *socket, const Request &request, const QByteArray &what);
    void stream(QTcpSocket *socket, const Answer &answer, const QByteArray &what, bool endless);

    // The REST API (RestStandIn.cpp)
    /** A request of the REST API, misbehaving as the options choose. */
    void handleRest(QTcpSocket *socket, const Request &request, const QUrl &url, const QByteArray &what);
    Answer restAnswer(const Request &request, const QUrl &url);
    Answer restSearch(const QUrl &url);
    Answer restDownload(const Request &request, bool signedIn);
    Answer restLogin(const Request &request);
    Answer restUserInfo(bool signedIn);
    Answer restFile(const QString &id);
    static Answer json(int status, const QByteArray &reason, const QJsonObject &object);
    int downloadsLeft(bool signedIn) const;
    void send(QTcpSocket *socket, const Answer &answer, const QByteArray &what);

    QTcpServer m_server;
    const SampleCatalogue &m_catalogue;
    Options m_options;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QSet<QString> m_sessions;
    QHash<QString, QByteArray> m_posters;
    QSet<QString> m_restSessions;
    int m_restRequests = 0;
    int m_downloads = 0;
};
