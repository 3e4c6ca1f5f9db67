#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QMetaType>
#include <functional>

/**
 * A QNetworkAccessManager that answers from the test instead of the network. Every request is
 * recorded; its answer comes from `respond` (or `defaultResponse`) and arrives later through the
 * event loop, never during the call that made the request.
 */
class FakeNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        /** NoError with a status of 400 or more becomes the error Qt would report for it. */
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
        /** The reply never finishes (until aborted). */
        bool never = false;
        /** Delivered after this many milliseconds of the event loop. */
        int delayMs = 0;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    struct Recorded
    {
        Operation operation;
        QNetworkRequest request;
        QByteArray body;
        QUrl url() const { return request.url(); }
    };

    using Responder = std::function<Response(const Recorded &)>;

    explicit FakeNetworkAccessManager(QObject *parent = nullptr) : QNetworkAccessManager(parent) {}

    QList<Recorded> requests;
    Responder respond;
    Response defaultResponse;
    /** Replies that have not finished yet. */
    int pendingReplies() const;

    static Response failure(QNetworkReply::NetworkError error, const QString &errorString, const QByteArray &body = {});

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

/** A reply whose content is set up front and delivered through the event loop. */
class FakeNetworkReply : public QNetworkReply
{
    Q_OBJECT

public:
    FakeNetworkReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request,
                     const FakeNetworkAccessManager::Response &response, QObject *parent);

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }
    bool hasFinished() const { return m_finished; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void deliver();
    void finish(QNetworkReply::NetworkError error, const QString &errorString);

    FakeNetworkAccessManager::Response m_response;
    QByteArray m_buffer;
    qint64 m_offset = 0;
    bool m_finished = false;
};

Q_DECLARE_METATYPE(FakeNetworkAccessManager::Response)
