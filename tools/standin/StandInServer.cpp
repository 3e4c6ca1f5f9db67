/*
 * Runs a local HTTP server that answers like a subtitle service: an XML-RPC interface, a REST API,
 * gzip and UTF-8 subtitle downloads, poster images and a film lookup, all backed by a
 * SampleCatalogue. Incoming bytes are buffered per socket until one full request parses; handle()
 * routes it, and answers leave through send(), or through stream() when an option asks for endless
 * or byte-by-byte delivery. Options choose which calls misbehave and how: redirect, silence, block
 * page, fault or delay. Session tokens, the download count and painted posters persist in members
 * across connections.
 */
#include "StandInServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <memory>
#include <unicode/ucnv.h>
#include <zlib.h>

#include "PosterPainter.h"
#include "platform/Logging.h"
#include "platform/XmlRpcCodec.h"

namespace {
// One mebibyte caps both the buffered request and its declared body length.
constexpr qsizetype maximumRequestSize = 1024 * 1024;

QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    // A window size of 15 plus 16 makes zlib write a gzip header and trailer rather than a plain
    // zlib stream.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case compressed size, so a single deflate call with Z_FINISH
    // fits everything; the 32 spare bytes leave room for the gzip wrapper. total_out then trims
    // the buffer to what was actually written.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The service's "subencoding-utf8" downloads hand out the file converted to UTF-8.
QByteArray toUtf8(const QByteArray &bytes, const QString &encoding)
{
    // The name is compared case-insensitively, so "utf-8" also skips conversion.
    if (encoding.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0)
        return bytes;
    UErrorCode status = U_ZERO_ERROR;
    // Room for four output bytes per input byte, plus a little slack.
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    const int32_t length = ucnv_convert("UTF-8", encoding.toLatin1().constData(), out.data(), int32_t(out.size()),
                                        bytes.constData(), int32_t(bytes.size()), &status);
    // Any conversion failure, including an encoding name the converter does not know, returns the
    // stored bytes unchanged.
    if (U_FAILURE(status))
        return bytes;
    out.resize(length);
    return out;
}

QString newToken()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    // Twenty-six characters from 36 letters and digits; XML-RPC sessions use these, while the REST
    // sign-in uses a longer token.
    for (int i = 0; i < 26; ++i)
        token += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return token;
}
} // namespace

// These are the answer kinds that the endless and drip options can name. handle() sets "files",
// "posters" and "lookups" for GET requests, handleXmlRpc sets "xml-rpc" for misbehaving calls, and
// handleRest sets "rest" for every API answer.
const QStringList StandInServer::answerKinds{QStringLiteral("files"), QStringLiteral("posters"), QStringLiteral("lookups"),
                                             QStringLiteral("xml-rpc"), QStringLiteral("rest")};

StandInServer::StandInServer(const SampleCatalogue &catalogue, const Options &options, QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_options(options)
{
    connect(&m_server, &QTcpServer::newConnection, this, &StandInServer::onConnection);
}

bool StandInServer::listen(quint16 port)
{
    // Listens only on the loopback address. Port 0 picks a free port, which baseAddress then
    // reports.
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString StandInServer::baseAddress() const
{
    // Built from the port actually bound, so links in answers stay correct when the system chose
    // the port.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void StandInServer::onConnection()
{
    // Drains every pending connection, since one signal may stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Dropping the buffer here means a client that hangs up mid-request leaves no partial
            // bytes behind.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void StandInServer::onReadyRead(QTcpSocket *socket)
{
    // After one request, anything further the client sends is read and dropped, so no second
    // request can start on this connection.
    if (socket->property("handled").toBool()) {
        socket->readAll(); // one request per connection
        return;
    }
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // The size is checked on every read before parsing, so an endless stream of headers is cut off
    // at one mebibyte.
    if (buffer.size() > maximumRequestSize) {
        send(socket, {413, "Payload Too Large", "text/plain", "Too large\n"}, "request too large");
        return;
    }
    // Nothing is parsed until the blank line ending the headers arrives; partial headers wait for
    // the next readyRead.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // Lines are split on "\n" and trimmed, so both CRLF and bare LF endings work.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // The request line must be exactly method, target and version, separated by single spaces.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3) {
        send(socket, {400, "Bad Request", "text/plain", "Bad request\n"}, "bad request");
        return;
    }
    qsizetype contentLength = 0;
    QHash<QByteArray, QByteArray> headers;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Header names are lower-cased for lookup, and when a name repeats, the later value
        // replaces the earlier one.
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        if (line.left(colon).trimmed().toLower() == "content-length")
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (contentLength < 0 || contentLength > maximumRequestSize) {
        send(socket, {413, "Payload Too Large", "text/plain", "Too large\n"}, "request too large");
        return;
    }
    // Waits for the whole body: with headers ending at offset 100 and a Content-Length of 20, 124
    // bytes must be buffered. Bytes beyond the body are ignored.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return;
    const Request request{requestLine.at(0), requestLine.at(1), buffer.mid(headerEnd + 4, contentLength), headers};
    m_buffers.remove(socket);
    // The socket is marked before handling, because handling may keep the connection open without
    // ever answering.
    socket->setProperty("handled", true);
    handle(socket, request);
}

void StandInServer::handle(QTcpSocket *socket, const Request &request)
{
    const QUrl url(QString::fromLatin1(request.target));
    // XML-RPC is matched first, by method and path; any other POST outside the API gets 405 below.
    if (request.method == "POST" && url.path() == u"/xml-rpc") {
        handleXmlRpc(socket, request);
        return;
    }
    if (url.path().startsWith(u"/api/v1/")) {
        // Only the method and path: the address's query is the client's search and may be logged,
        // the headers hold the key and token and never are.
        const QByteArray what = request.method + ' ' + request.target;
        // With a redirect target set, every API request is redirected, whatever the
        // misbehaving-calls option says.
        if (!m_options.redirectTo.isEmpty()) {
            redirect(socket, request, what);
            return;
        }
        handleRest(socket, request, url, what);
        return;
    }
    if (request.method != "GET") {
        send(socket, {405, "Method Not Allowed", "text/plain", "Method not allowed\n"}, request.method + ' ' + request.target);
        return;
    }
    // Which kind of answer a GET is, for the hostile options.
    const QString path = url.path();
    QString kind;
    // The kind only decides whether endless or drip delivery may apply; routing in get() does not
    // depend on it.
    if (path.startsWith(u"/en/download/") || path.startsWith(u"/rest-files/"))
        kind = QStringLiteral("files");
    else if (path.startsWith(u"/posters/"))
        kind = QStringLiteral("posters");
    else if (QUrlQuery(url).hasQueryItem(QStringLiteral("i")))
        kind = QStringLiteral("lookups");
    // Among GET requests, only film lookups are redirected; downloads and posters are always
    // served here.
    if (kind == u"lookups" && !m_options.redirectTo.isEmpty()) {
        redirect(socket, request, "GET " + request.target);
        return;
    }
    deliver(socket, get(url), "GET " + request.target, kind);
}

void StandInServer::redirect(QTcpSocket *socket, const Request &request, const QByteArray &what)
{
    const QUrl to = QUrl(m_options.redirectTo).resolved(QUrl(QString::fromLatin1(request.target)));
    Answer answer{302, "Found", "text/plain", "Moved elsewhere\n"};
    answer.headers.append({"Location", to.toString(QUrl::FullyEncoded).toUtf8()});
    send(socket, answer, what + " (redirected)");
}

void StandInServer::deliver(QTcpSocket *socket, const Answer &answer, const QByteArray &what, const QString &kind)
{
    // Only successful answers with a body are ever streamed; errors and empty answers go out
    // normally. When a kind appears in both lists, endless wins.
    if (!kind.isEmpty() && answer.status == 200 && !answer.body.isEmpty()) {
        if (m_options.endless.contains(kind)) {
            stream(socket, answer, what, true);
            return;
        }
        if (m_options.drip.contains(kind)) {
            stream(socket, answer, what, false);
            return;
        }
    }
    send(socket, answer, what);
}

void StandInServer::stream(QTcpSocket *socket, const Answer &answer, const QByteArray &what, bool endless)
{
    const QString request = Logging::escaped(QString::fromUtf8(what));
    qInfo().noquote() << request + QStringLiteral(" -> %1 (%2)").arg(answer.status).arg(endless ? u"endless" : u"dripping");
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    if (!endless) // a drip declares its true length and sends it, slowly
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    struct Progress
    {
        qint64 sent = 0;
        bool over = false;
    };
    // Shared because the disconnect and writing handlers outlive this call and must see the same
    // count. The over flag makes the hang-up log appear only once and stops further writing.
    auto progress = std::make_shared<Progress>();
    const QByteArray body = answer.body;
    const qint64 size = body.size();
    // Logs only when the client leaves first. A drip that finishes sets over before disconnecting,
    // so it logs nothing here.
    connect(socket, &QTcpSocket::disconnected, this, [request, progress, endless, size] {
        if (progress->over)
            return;
        progress->over = true;
        qInfo().noquote() << request + (endless ? QStringLiteral(" (endless: %1 bytes sent before the client hung up)").arg(progress->sent)
                                                : QStringLiteral(" (dripping: %1 of %2 bytes sent before the client hung up)")
                                                      .arg(progress->sent)
                                                      .arg(size));
    });
    if (endless) {
        // The body again and again, never more than a little ahead of what the client has read.
        auto writeMore = [socket, progress, body] {
            // Writes whole copies of the body until 256 KiB waits unsent. Each bytesWritten signal
            // tops the queue up again, so memory stays bounded however long the client keeps
            // reading.
            while (!progress->over && socket->state() == QAbstractSocket::ConnectedState
                   && socket->bytesToWrite() < 256 * 1024) {
                socket->write(body);
                progress->sent += body.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, this, writeMore);
        writeMore();
        return;
    }
    // Parented to the socket, so the timer is destroyed along with it.
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, this, [socket, progress, body, timer] {
        if (progress->over || socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        // One byte per tick, so a 1000-byte body at 50 ms per tick takes 50 seconds.
        socket->write(body.mid(progress->sent, 1));
        if (++progress->sent >= body.size()) {
            progress->over = true;
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    // An interval below 1 ms is raised to 1.
    timer->start(std::max(1, m_options.dripIntervalMs));
}

void StandInServer::handleXmlRpc(QTcpSocket *socket, const Request &request)
{
    QString error;
    // An unparseable body gets 400 with the parser's reason and never reaches the misbehaviour
    // options.
    const auto call = XmlRpcCodec::readCall(request.body, &error);
    if (!call) {
        send(socket, {400, "Bad Request", "text/plain", error.toUtf8() + '\n'}, "POST /xml-rpc (unreadable)");
        return;
    }
    const QByteArray what = "POST /xml-rpc " + call->methodName.toUtf8();
    // Misbehaviours are tried in a fixed order (redirect, silence, block page, fault), so when
    // several options are set, a chosen call gets only the first.
    if (misbehaves(call->methodName) && !m_options.redirectTo.isEmpty()) {
        redirect(socket, request, what);
        return;
    }
    if (misbehaves(call->methodName) && m_options.noAnswer) {
        qInfo().noquote() << Logging::escaped(QString::fromUtf8(what)) + QStringLiteral(" -> (no answer)");
        return; // the connection stays open until the client gives up
    }
    Answer answer;
    if (misbehaves(call->methodName) && m_options.blockPage) {
        answer = blockPageAnswer();
    } else if (misbehaves(call->methodName) && m_options.fault) {
        answer.contentType = "text/xml";
        answer.body = XmlRpcCodec::writeFault(503, QStringLiteral("Service Unavailable (stand-in)"));
    } else {
        answer = xmlRpcAnswer(call->methodName, call->parameters);
    }
    // Calls that are not chosen get no kind, so endless and drip delivery never touch them.
    const QString kind = misbehaves(call->methodName) ? QStringLiteral("xml-rpc") : QString();
    const int delay = misbehaves(call->methodName) ? m_options.delayMs : 0;
    if (delay <= 0) {
        deliver(socket, answer, what, kind);
        return;
    }
    // The socket is the timer's context, so the delayed answer is dropped if the connection is
    // gone by then.
    QTimer::singleShot(delay, socket, [this, socket, answer, what, kind] { deliver(socket, answer, what + " (slow)", kind); });
}

StandInServer::Answer StandInServer::xmlRpcAnswer(const QString &method, const QVariantList &parameters)
{
    Answer answer;
    answer.contentType = "text/xml";
    if (method == u"LogIn") {
        // Sign-in always succeeds and ignores its parameters.
        const QString token = newToken();
        m_sessions.insert(token);
        answer.body = XmlRpcCodec::writeResponse(QVariantMap{
            {"token", token}, {"status", "200 OK"}, {"seconds", 0.004}});
        return answer;
    }
    if (method != u"SearchSubtitles") {
        answer.body = XmlRpcCodec::writeFault(1, QStringLiteral("Unknown method: %1").arg(method));
        return answer;
    }
    const QString token = parameters.value(0).toString();
    // An empty token passes as an anonymous search. A token this server never issued, or has since
    // forgotten, gets status "406 No session" instead of results.
    if (!token.isEmpty() && !m_sessions.contains(token)) {
        answer.body = XmlRpcCodec::writeResponse(QVariantMap{{"status", "406 No session"}, {"seconds", 0.002}});
        return answer;
    }
    // With forgetSessions, a token works for exactly one search; the next search with it gets 406.
    if (m_options.forgetSessions)
        m_sessions.remove(token);
    const QVariantMap query = parameters.value(1).toList().value(0).toMap();
    const QStringList languages = query.value("sublanguageid").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The limit defaults to 500 and is clamped, so 0 becomes 1 and 1000 becomes 500.
    const int limit = qBound(1, parameters.value(2).toMap().value("limit", "500").toInt(), 500);
    QVariantList data;
    for (const SampleCatalogue::Subtitle &s : m_catalogue.search(query.value("query").toString(), query.value("season").toString(),
                                                                query.value("episode").toString(), languages)) {
        if (data.size() >= limit)
            break;
        // Each result reads its file to fill in the size, hash and last time stamp.
        data.append(SampleCatalogue::resultStruct(s, baseAddress(), m_catalogue.fileBytes(s)));
    }
    // No results, or the dataFalse option, make data the boolean false rather than an empty array.
    // The status option is sent verbatim.
    const QVariant dataValue = (data.isEmpty() || m_options.dataFalse) ? QVariant(false) : QVariant(data);
    answer.body = XmlRpcCodec::writeResponse(QVariantMap{
        {"status", m_options.status}, {"data", dataValue}, {"seconds", 0.031}});
    return answer;
}

StandInServer::Answer StandInServer::get(const QUrl &url)
{
    static const QRegularExpression plain(QStringLiteral("^/en/download/filead/(\\d+)\\.gz$"));
    static const QRegularExpression utf8(QStringLiteral("^/en/download/subencoding-utf8/filead/(\\d+)$"));
    static const QRegularExpression picture(QStringLiteral("^/posters/(tt\\d+)\\.png$"));
    static const QRegularExpression restFile(QStringLiteral("^/rest-files/(\\d+)/[a-z0-9]+\\.srt$"));
    // The REST file route is tried before the classic routes.
    if (const auto m = restFile.match(url.path()); m.hasMatch())
        return this->restFile(m.captured(1));
    const QString path = url.path();
    if (const auto m = plain.match(path); m.hasMatch())
        return download(m.captured(1), false);
    if (const auto m = utf8.match(path); m.hasMatch())
        return download(m.captured(1), true);
    if (const auto m = picture.match(path); m.hasMatch()) {
        const auto film = m_catalogue.film(m.captured(1));
        if (!film || !film->hasPoster)
            return {404, "Not Found", "text/plain", "No such poster\n"};
        // Posters are painted once per captured name and then cached. The key is the text as
        // requested, so "tt12345" and "tt0012345" are painted and stored separately even though
        // both find the same film.
        QByteArray &png = m_posters[m.captured(1)];
        if (png.isEmpty())
            png = PosterPainter::png(film->title, film->movieYear, m.captured(1));
        return {200, "OK", "image/png", png};
    }
    // Any other path with an i parameter is answered as a film lookup.
    if (QUrlQuery(url).hasQueryItem(QStringLiteral("i")))
        return poster(url);
    return {404, "Not Found", "text/plain", "Not found\n"};
}

StandInServer::Answer StandInServer::download(const QString &id, bool utf8)
{
    const auto subtitle = m_catalogue.subtitle(id);
    if (!subtitle)
        return {404, "Not Found", "text/plain", "No such subtitle\n"};
    QByteArray bytes = m_catalogue.fileBytes(*subtitle);
    if (m_options.placeholder) {
        // What the classic interface sends to everyone but paying members: one cue about membership.
        bytes = "1\r\n00:00:01,000 --> 00:00:10,000\r\n"
                "This subtitle is available to OpenSubtitles VIP members only.\r\n"
                "Become a VIP member at www.opensubtitles.org\r\n\r\n";
        // The placeholder still goes out gzipped on the classic route and as plain text on the
        // UTF-8 route.
        return {200, "OK", utf8 ? "text/plain" : "application/x-gzip", utf8 ? bytes : gzip(bytes), {}};
    }
    if (!utf8)
        return {200, "OK", "application/x-gzip", gzip(bytes)};
    // With rawDownloads, the stored bytes are sent without conversion.
    return {200, "OK", "text/plain", m_options.rawDownloads ? bytes : toUtf8(bytes, subtitle->encoding)};
}

StandInServer::Answer StandInServer::poster(const QUrl &url)
{
    const QString imdb = QUrlQuery(url).queryItemValue(QStringLiteral("i"));
    const auto film = m_catalogue.film(imdb);
    QJsonObject object;
    if (!film) {
        object = {{"Response", "False"}, {"Error", "Incorrect IMDb ID."}};
    } else {
        // The poster link repeats the id as given, so a lookup for "tt0012345" points to
        // "/posters/tt0012345.png".
        const QString poster = film->hasPoster ? QStringLiteral("%1/posters/%2.png").arg(baseAddress(), imdb)
                                               : QStringLiteral("N/A");
        // Type is "movie" only for entries whose kind is "movie"; every other kind is reported as
        // "episode".
        object = {{"Title", film->title}, {"Year", film->movieYear}, {"Rated", "N/A"}, {"Plot", film->plot},
                  {"Poster", poster}, {"imdbID", imdb}, {"Type", film->kind == u"movie" ? "movie" : "episode"},
                  {"Response", "True"}};
    }
    // Even an unknown id is answered with 200, carrying Response "False" in the body.
    return {200, "OK", "application/json; charset=utf-8", QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

void StandInServer::handleRest(QTcpSocket *socket, const Request &request, const QUrl &url, const QByteArray &what)
{
    // The chosen requests misbehave as the XML-RPC calls do: the search ("search"), the sign-in
    // ("login"), or every request of the API ("all").
    const QString path = url.path();
    // Only the search and the sign-in map to XML-RPC method names; any other API request is chosen
    // only when calls is "all".
    const QString call = request.method == "GET" && path == u"/api/v1/subtitles" ? QStringLiteral("SearchSubtitles")
                       : request.method == "POST" && path == u"/api/v1/login"    ? QStringLiteral("LogIn")
                                                                                  : QString();
    const bool chosen = m_options.calls == u"all" || (!call.isEmpty() && misbehaves(call));
    if (chosen && m_options.noAnswer) {
        qInfo().noquote() << QString::fromUtf8(what) + QStringLiteral(" -> (no answer)");
        return; // the connection stays open until the client gives up
    }
    Answer answer;
    if (chosen && m_options.blockPage) {
        answer = blockPageAnswer();
    } else if (chosen && m_options.fault) {
        answer = json(503, "Service Unavailable", {{"message", "Service Unavailable (stand-in)"}, {"status", 503}});
    } else {
        // Requests that are not chosen, and chosen ones when no misbehaviour option is set, get
        // the normal answer, including its own throttling and errors.
        answer = restAnswer(request, url);
    }
    // Every API answer has the kind "rest", chosen or not, so endless and drip delivery apply to
    // all of them when that kind is named.
    const QString kind = QStringLiteral("rest");
    const int delay = chosen ? m_options.delayMs : 0;
    if (delay <= 0) {
        deliver(socket, answer, what, kind);
        return;
    }
    QTimer::singleShot(delay, socket, [this, socket, answer, what, kind] { deliver(socket, answer, what + " (slow)", kind); });
}

StandInServer::Answer StandInServer::blockPageAnswer() const
{
    Answer answer;
    answer.contentType = "text/html; charset=utf-8";
    // blockHost only fills in the link inside the page.
    answer.body = QStringLiteral("<html><head><title>Site Blocked</title></head><body>"
                                 "<h1>This site is blocked.</h1><p>Your network's DNS filter blocks this domain.</p>"
                                 "<a href=\"http://%1/main?url=opensubtitles.org\">Why?</a></body></html>\n")
                      .arg(m_options.blockHost).toUtf8();
    return answer;
}

bool StandInServer::misbehaves(const QString &method) const
{
    if (m_options.calls == u"all")
        return true;
    // Any calls value other than "all", "login" or "search" makes nothing misbehave.
    return (m_options.calls == u"login" && method == u"LogIn") || (m_options.calls == u"search" && method == u"SearchSubtitles");
}

void StandInServer::send(QTcpSocket *socket, const Answer &answer, const QByteArray &what)
{
    const QString request = Logging::escaped(QString::fromUtf8(what)); // the client's method name and address
    qInfo().noquote() << request + QStringLiteral(" -> %1").arg(answer.status);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    // Extra headers follow the fixed ones, one line each.
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + answer.body);
    // The connection closes once pending bytes are written, so every answer sent here ends its
    // connection.
    socket->disconnectFromHost();
}
