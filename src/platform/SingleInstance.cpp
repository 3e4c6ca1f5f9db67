#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <optional>

#include "platform/TimeSource.h"
#include "platform/Timer.h"

namespace {

constexpr int protocolVersion = 1;
constexpr qint64 headerSize = 4;
constexpr quint32 maximumFrameSize = 4 * 1024 * 1024;

QByteArray frame(const QJsonObject &object)
{
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray bytes(headerSize, '\0');
    qToBigEndian<quint32>(quint32(json.size()), bytes.data());
    return bytes + json;
}

/** The JSON object of the one frame at the front of `socket`, once it has arrived whole. */
enum class FrameState { Incomplete, Complete, Broken };
FrameState takeFrame(QLocalSocket &socket, QJsonObject &object)
{
    if (socket.bytesAvailable() < headerSize)
        return FrameState::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(socket.peek(headerSize).constData());
    if (length > maximumFrameSize)
        return FrameState::Broken;
    if (socket.bytesAvailable() < headerSize + length)
        return FrameState::Incomplete;
    socket.skip(headerSize);
    const QJsonDocument document = QJsonDocument::fromJson(socket.read(length));
    if (!document.isObject() || document.object().value(QLatin1String("version")).toInt() != protocolVersion)
        return FrameState::Broken;
    object = document.object();
    return FrameState::Complete;
}

QJsonObject encode(const SingleInstance::Message &message)
{
    QJsonArray links;
    for (const QUrl &link : message.links)
        links.append(link.toString(QUrl::FullyEncoded));
    QJsonObject object{{QLatin1String("version"), protocolVersion}, {QLatin1String("links"), links}};
    if (!message.playFile.isNull())
        object.insert(QLatin1String("play"), message.playFile);
    return object;
}

std::optional<SingleInstance::Message> decode(const QJsonObject &object)
{
    const QJsonValue links = object.value(QLatin1String("links"));
    const QJsonValue play = object.value(QLatin1String("play"));
    if (!links.isArray() || !(play.isUndefined() || play.isString()))
        return std::nullopt;
    SingleInstance::Message message;
    for (const QJsonValue &link : links.toArray()) {
        if (!link.isString())
            return std::nullopt;
        message.links.append(QUrl(link.toString(), QUrl::StrictMode));
    }
    if (play.isString())
        message.playFile = play.toString();
    return message;
}

QString describe(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    case QLockFile::LockFailedError:
        return QStringLiteral("held by another process");
    default:
        return QStringLiteral("unknown error");
    }
}

} // namespace

SingleInstance::SingleInstance(const QString &documentsDirectory, TimeSource &time, QObject *parent)
    : QObject(parent)
    , m_documentsDirectory(documentsDirectory)
    , m_time(time)
    , m_lock(lockFileName(documentsDirectory))
{
    // The app holds the lock for as long as it runs: only a dead holder makes it stale, never age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket before the lock goes, so a new launch finds neither
}

QString SingleInstance::serverName(const QString &documentsDirectory)
{
    QString directory = QDir(documentsDirectory).canonicalPath();
    if (directory.isEmpty())
        directory = QDir::cleanPath(QDir(documentsDirectory).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(directory.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString name = QStringLiteral("cinecue-") + QString::fromLatin1(hash.left(16));
    const QString runtimeDirectory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtimeDirectory.isEmpty() ? name : QDir(runtimeDirectory).filePath(name);
}

QString SingleInstance::lockFileName(const QString &documentsDirectory)
{
    return QDir(documentsDirectory).filePath(QStringLiteral("instance.lock"));
}

SingleInstance::LockState SingleInstance::lockLibrary()
{
    QDir().mkpath(m_documentsDirectory);
    if (m_lock.tryLock(0))
        return LockState::Taken;
    if (m_lock.error() == QLockFile::LockFailedError)
        return LockState::HeldByAnApp;
    qWarning().noquote() << QStringLiteral("ERROR: cannot lock the library in %1: %2")
                                .arg(QDir::toNativeSeparators(m_documentsDirectory), describe(m_lock));
    return LockState::Unusable;
}

SingleInstance::Role SingleInstance::start(const Message &toForward)
{
    switch (lockLibrary()) {
    case LockState::Taken:
        return becomePrimary();
    case LockState::HeldByAnApp:
        return handOver(toForward);
    case LockState::Unusable:
        break;
    }
    return Role::Failed;
}

SingleInstance::Role SingleInstance::handOverIfRunning(const Message &message)
{
    switch (lockLibrary()) {
    case LockState::Taken:
        m_lock.unlock();
        return Role::Alone;
    case LockState::HeldByAnApp:
        return handOver(message);
    case LockState::Unusable:
        break;
    }
    return Role::Failed;
}

bool SingleInstance::lockLibraryForWriting()
{
    return lockLibrary() == LockState::Taken;
}

SingleInstance::Role SingleInstance::becomePrimary()
{
    const QString name = serverName(m_documentsDirectory);
    QLocalServer::removeServer(name); // left behind by an app that crashed: the lock was ours to take
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // The app still runs; later launches cannot reach it and say so.
        qWarning().noquote() << QStringLiteral("ERROR: cannot listen for later launches at %1: %2")
                                    .arg(name, m_server->errorString());
        return Role::Primary;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return Role::Primary;
}

void SingleInstance::accept(QLocalSocket *socket)
{
    if (m_inProgress.size() >= maximumHandOversInProgress)
        drop(m_inProgress.constFirst());
    m_inProgress.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_inProgress.removeOne(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->setReadBufferSize(headerSize + maximumFrameSize);
    Timer *deadline = m_time.createTimer(socket);
    connect(deadline, &Timer::timeout, socket, [this, socket] {
        if (m_inProgress.contains(socket))
            drop(socket);
    });
    deadline->start(int(m_timeout.count()), false);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    readFrom(socket);
}

void SingleInstance::drop(QLocalSocket *socket)
{
    m_inProgress.removeOne(socket);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    QJsonObject object;
    switch (takeFrame(*socket, object)) {
    case FrameState::Incomplete:
        return;
    case FrameState::Broken:
        drop(socket);
        return;
    case FrameState::Complete:
        break;
    }
    const std::optional<Message> message = decode(object);
    if (!message) {
        drop(socket);
        return;
    }
    m_inProgress.removeOne(socket);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr); // one message per launch
    emit messageReceived(*message);
    socket->write(frame({{QLatin1String("version"), protocolVersion}, {QLatin1String("accepted"), true}}));
    socket->flush();
    socket->disconnectFromServer();
}

SingleInstance::Role SingleInstance::handOver(const Message &message)
{
    const auto failed = [this](const QString &what) {
        qWarning().noquote() << QStringLiteral("ERROR: Cinecue is already running for %1 but %2")
                                    .arg(QDir::toNativeSeparators(m_documentsDirectory), what);
        return Role::Failed;
    };

    // The lock holder may not be listening yet: try again for a while.
    const QString name = serverName(m_documentsDirectory);
    QLocalSocket socket;
    QDeadlineTimer connecting(m_timeout);
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(connecting.remainingTime())))
            break;
        if (m_lock.tryLock(0)) // the holder is gone
            return becomePrimary();
        if (connecting.hasExpired())
            return failed(QStringLiteral("cannot be reached"));
        QThread::msleep(20);
    }

    QDeadlineTimer answering(m_timeout);
    socket.write(frame(encode(message)));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(answering.remainingTime())))
            return failed(QStringLiteral("does not take the links"));
    }
    QJsonObject answer;
    for (;;) {
        switch (takeFrame(socket, answer)) {
        case FrameState::Complete:
            if (answer.value(QLatin1String("accepted")).toBool())
                return Role::Secondary;
            [[fallthrough]];
        case FrameState::Broken:
            return failed(QStringLiteral("did not accept the links"));
        case FrameState::Incomplete:
            break;
        }
        if (socket.state() != QLocalSocket::ConnectedState) // closed without a whole answer
            return failed(QStringLiteral("did not accept the links"));
        // A close wakes this too; what came before it is looked at once more above.
        if (!socket.waitForReadyRead(int(answering.remainingTime()))
            && socket.state() == QLocalSocket::ConnectedState)
            return failed(QStringLiteral("did not answer within %1 ms").arg(m_timeout.count()));
    }
}
