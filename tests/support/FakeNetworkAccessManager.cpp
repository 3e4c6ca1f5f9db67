#include "FakeNetworkAccessManager.h"

#include <QTimer>

namespace {
QNetworkReply::NetworkError errorForStatus(int status)
{
    switch (status) {
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: return status >= 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}
} // namespace

int FakeNetworkAccessManager::pendingReplies() const
{
    int count = 0;
    for (const auto *reply : findChildren<FakeNetworkReply *>())
        count += reply->hasFinished() ? 0 : 1;
    return count;
}

FakeNetworkAccessManager::Response FakeNetworkAccessManager::failure(QNetworkReply::NetworkError error,
                                                                     const QString &errorString,
                                                                     const QByteArray &body)
{
    Response response;
    response.status = 0;
    response.reason = {};
    response.error = error;
    response.errorString = errorString;
    response.body = body;
    return response;
}

QNetworkReply *FakeNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                       QIODevice *outgoingData)
{
    Recorded recorded{op, request, outgoingData ? outgoingData->readAll() : QByteArray()};
    requests.append(recorded);
    const Response response = respond ? respond(recorded) : defaultResponse;
    return new FakeNetworkReply(op, request, response, this);
}

FakeNetworkReply::FakeNetworkReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request,
                                   const FakeNetworkAccessManager::Response &response, QObject *parent)
    : QNetworkReply(parent), m_response(response)
{
    setRequest(request);
    setOperation(op);
    setUrl(request.url());
    open(QIODevice::ReadOnly);
    if (m_response.never)
        return;
    QTimer::singleShot(m_response.delayMs, this, [this] { deliver(); });
}

void FakeNetworkReply::deliver()
{
    if (m_finished)
        return;
    if (m_response.status > 0) {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_response.status);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_response.reason);
    }
    for (const auto &[name, value] : m_response.headers)
        setRawHeader(name, value);
    emit metaDataChanged();
    m_buffer = m_response.body;
    if (!m_buffer.isEmpty()) {
        emit readyRead();
        if (m_finished) // aborted by a reader
            return;
    }
    QNetworkReply::NetworkError error = m_response.error;
    QString errorString = m_response.errorString;
    if (error == QNetworkReply::NoError && m_response.status >= 400) {
        error = errorForStatus(m_response.status);
        errorString = QStringLiteral("Error transferring %1 - server replied: %2")
                          .arg(url().toString(), QString::fromLatin1(m_response.reason));
    }
    finish(error, errorString);
}

void FakeNetworkReply::finish(QNetworkReply::NetworkError error, const QString &errorString)
{
    m_finished = true;
    if (error != QNetworkReply::NoError) {
        setError(error, errorString);
        emit errorOccurred(error);
    }
    setFinished(true);
    emit finished();
}

void FakeNetworkReply::abort()
{
    if (m_finished)
        return;
    m_buffer.clear();
    m_offset = 0;
    finish(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 FakeNetworkReply::bytesAvailable() const
{
    return m_buffer.size() - m_offset + QIODevice::bytesAvailable();
}

qint64 FakeNetworkReply::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin(maxSize, qint64(m_buffer.size()) - m_offset);
    if (n <= 0)
        return m_finished ? -1 : 0;
    memcpy(data, m_buffer.constData() + m_offset, size_t(n));
    m_offset += n;
    return n;
}
