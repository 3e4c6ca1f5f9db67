#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <chrono>

#include "platform/NetworkLimits.h"

/**
 * A network access manager whose every reply is held to a size and a time limit, whoever reads it
 * (QML's images read a reply only once it has finished): a reply whose declared length passes the
 * size limit, or that brings more bytes than it, and a reply still unfinished when the time limit
 * runs out (however its bytes trickle in) is aborted and ends with an error. Nothing of an
 * aborted reply stays in the disk cache.
 */
class LimitedNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit LimitedNetworkAccessManager(qint64 maximumReplySize = NetworkLimits::maximumDownloadSize,
                                         std::chrono::milliseconds timeLimit = NetworkLimits::transferTimeLimit,
                                         QObject *parent = nullptr);

    qint64 maximumReplySize() const { return m_maximumReplySize; }
    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    qint64 m_maximumReplySize;
    std::chrono::milliseconds m_timeLimit;
};

/**
 * A disk cache that never keeps an item larger than a size limit: an item whose declared length
 * passes it is not even begun, and one that grows past it while it is written is dropped (its
 * temporary file deleted) instead of being inserted. The cache as a whole stays within
 * `maximumCacheSize()`, as QNetworkDiskCache keeps it.
 */
class LimitedDiskCache : public QNetworkDiskCache
{
    Q_OBJECT

public:
    explicit LimitedDiskCache(qint64 maximumItemSize = NetworkLimits::maximumDownloadSize, QObject *parent = nullptr);

    qint64 maximumItemSize() const { return m_maximumItemSize; }

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void insert(QIODevice *device) override;
    bool remove(const QUrl &url) override;

private:
    class ItemWriter;
    void forget(ItemWriter *writer);

    qint64 m_maximumItemSize;
    /** The items being written, each by the writer handed out for it. */
    QHash<QIODevice *, ItemWriter *> m_writers;
};
