#include "platform/LimitedNetworkAccessManager.h"

#include <QNetworkReply>
#include <QTimer>

#include "platform/Logging.h"

namespace {
/** How a refused reply's address is logged: without user, password or query (which may hold a key). */
QString shown(const QUrl &address)
{
    return Logging::escaped(address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}
} // namespace

LimitedNetworkAccessManager::LimitedNetworkAccessManager(qint64 maximumReplySize, std::chrono::milliseconds timeLimit,
                                                         QObject *parent)
    : QNetworkAccessManager(parent), m_maximumReplySize(maximumReplySize), m_timeLimit(timeLimit)
{
}

QNetworkReply *LimitedNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                          QIODevice *outgoingData)
{
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    const qint64 limit = m_maximumReplySize;
    const std::chrono::milliseconds timeLimit = m_timeLimit;
    const QUrl address = request.url();
    // Aborting ends the reply with an error; Qt then drops what it began to put in the cache.
    auto refuse = [reply, address](const QString &why) {
        if (reply->isFinished())
            return;
        qInfo().noquote() << QStringLiteral("Refused %1: %2").arg(shown(address), why);
        reply->abort();
    };
    auto tooLarge = [limit] { return QStringLiteral("larger than %1 bytes").arg(limit); };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse, tooLarge] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > limit)
            refuse(tooLarge());
    });
    // A reader that waits for the end (as QML's images do) leaves every byte available; one that
    // reads as they come is watched through the progress.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, limit, refuse, tooLarge] {
        if (reply->bytesAvailable() > limit)
            refuse(tooLarge());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [limit, refuse, tooLarge](qint64 received, qint64) {
        if (received > limit)
            refuse(tooLarge());
    });
    if (timeLimit > std::chrono::milliseconds::zero()) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, reply, [refuse, timeLimit] {
            refuse(QStringLiteral("unfinished after %1 s").arg(double(timeLimit.count()) / 1000.0));
        });
        connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
        timer->start(timeLimit);
    }
    return reply;
}

// --- The disk cache --------------------------------------------------------------------------------

/** Writes an item into the cache's own device until it passes the limit; then takes no more. */
class LimitedDiskCache::ItemWriter : public QIODevice
{
public:
    ItemWriter(QIODevice *item, const QUrl &url, qint64 limit, QObject *parent)
        : QIODevice(parent), item(item), url(url), m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }

    bool isSequential() const override { return true; }

    QPointer<QIODevice> item;
    const QUrl url;
    bool overflowed = false;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (overflowed || !item)
            return -1;
        if (m_written + size > m_limit) {
            overflowed = true;
            return -1;
        }
        const qint64 written = item->write(data, size);
        if (written > 0)
            m_written += written;
        return written;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

LimitedDiskCache::LimitedDiskCache(qint64 maximumItemSize, QObject *parent)
    : QNetworkDiskCache(parent), m_maximumItemSize(maximumItemSize)
{
}

QIODevice *LimitedDiskCache::prepare(const QNetworkCacheMetaData &metaData)
{
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("content-length", Qt::CaseInsensitive) == 0 && value.trimmed().toLongLong() > m_maximumItemSize)
            return nullptr;
    }
    QIODevice *item = QNetworkDiskCache::prepare(metaData);
    if (!item)
        return nullptr;
    auto *writer = new ItemWriter(item, metaData.url(), m_maximumItemSize, this);
    m_writers.insert(writer, writer);
    return writer;
}

void LimitedDiskCache::insert(QIODevice *device)
{
    ItemWriter *writer = m_writers.take(device);
    if (!writer) {
        QNetworkDiskCache::insert(device);
        return;
    }
    if (writer->overflowed || !writer->item) {
        qInfo().noquote() << QStringLiteral("Not caching %1: larger than %2 bytes")
                                 .arg(shown(writer->url))
                                 .arg(m_maximumItemSize);
        QNetworkDiskCache::remove(writer->url); // cancels the item: its temporary file goes
    } else {
        QNetworkDiskCache::insert(writer->item);
    }
    forget(writer);
}

bool LimitedDiskCache::remove(const QUrl &url)
{
    QList<ItemWriter *> dropped;
    for (ItemWriter *writer : std::as_const(m_writers)) {
        if (writer->url == url)
            dropped.append(writer);
    }
    if (dropped.isEmpty())
        return QNetworkDiskCache::remove(url);
    bool removed = false;
    for (ItemWriter *writer : dropped) {
        m_writers.remove(writer);
        removed = QNetworkDiskCache::remove(url) || removed; // each call cancels one item being written
        forget(writer);
    }
    return removed;
}

void LimitedDiskCache::forget(ItemWriter *writer)
{
    writer->close(); // the reply lets go of a device that closes
    writer->deleteLater();
}
