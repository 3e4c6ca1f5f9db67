#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QObject;
class TimeSource;

/**
 * Reads a network reply's body as it arrives and holds at most a given number of bytes: an answer
 * whose declared Content-Length is larger, or that sends more bytes than that, is aborted and
 * refused at once instead of being read to its end. With a time limit, a reply still unfinished
 * when it runs out is aborted and refused too, however its bytes arrive (none, or a few at a time).
 */
namespace BoundedReply {

struct Outcome
{
    /** The whole body, when the reply finished without an error and within the limit. */
    std::optional<QByteArray> body;
    /** Why there is no body: the reply's error text, or that the answer is too large. */
    QString error;
    /** The body, within the limit, of an answer that ended with an error (such as an HTTP error status). */
    QByteArray errorBody;
    /** The reply ran out of time (then `error` says so). */
    bool timedOut = false;
    /** The answer was refused for its size (then `error` says so). */
    bool tooLarge = false;
    /** The reply's own error, when it ended with one. */
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    /** The HTTP status of the answer; 0 when there was none (no answer, or not HTTP). */
    int httpStatus = 0;
};

/** How much of the body Qt may buffer ahead of the reader. */
inline constexpr qint64 readBufferSize = 256 * 1024;

/**
 * Starts reading `reply` (call it right after the request was made). Calls `done` once, in
 * `context`'s thread and not at all once `context` is gone; the reply is deleted later.
 */
void read(QNetworkReply *reply, qint64 maximumSize, QObject *context,
          std::function<void(const Outcome &)> done);

/**
 * The same, and a reply still unfinished `timeLimit` after this call, on a timer of `time`, is
 * aborted and refused ("timed out"); a zero limit sets none.
 */
void read(QNetworkReply *reply, qint64 maximumSize, std::chrono::milliseconds timeLimit, TimeSource &time,
          QObject *context, std::function<void(const Outcome &)> done);

} // namespace BoundedReply
