#include "platform/BoundedReply.h"

#include <QNetworkReply>
#include <memory>

#include "platform/SameOriginRedirects.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"

namespace BoundedReply {

namespace {
/** Either reading: `time` null for none. */
void readWithin(QNetworkReply *reply, qint64 maximumSize, std::chrono::milliseconds timeLimit, TimeSource *time,
                QObject *context, std::function<void(const Outcome &)> done)
{
    struct State
    {
        QByteArray body;
        bool ended = false;
        std::function<void(const Outcome &)> done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    reply->setReadBufferSize(readBufferSize);
    // A request with a body (a POST) starts from the event loop, and a read buffer size set before
    // that start never reaches Qt's HTTP thread, which then reads as fast as the server sends. Set it
    // again once the request has started.
    QMetaObject::invokeMethod(reply, [reply] { reply->setReadBufferSize(readBufferSize); }, Qt::QueuedConnection);

    // Ends the reading once; `ended` is set before the abort, which may report finished at once.
    auto end = [reply, state](Outcome outcome, bool abort) {
        state->ended = true;
        state->body.clear();
        if (abort)
            reply->abort();
        reply->deleteLater();
        const auto done = std::move(state->done);
        done(outcome);
    };
    auto tooLarge = [maximumSize] {
        Outcome outcome;
        outcome.error = QStringLiteral("The answer is larger than %1 bytes").arg(maximumSize);
        outcome.tooLarge = true;
        return outcome;
    };
    // Each returns false once the answer has been refused.
    auto declaredSizeFits = [reply, maximumSize, end, tooLarge] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > maximumSize) {
            end(tooLarge(), true);
            return false;
        }
        return true;
    };
    auto readAvailable = [reply, state, maximumSize, end, tooLarge] {
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(readBufferSize);
            if (chunk.isEmpty())
                break;
            if (state->body.size() + chunk.size() > maximumSize) {
                end(tooLarge(), true);
                return false;
            }
            state->body += chunk;
        }
        return true;
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [state, declaredSizeFits] {
        if (!state->ended)
            declaredSizeFits();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, context, [state, declaredSizeFits, readAvailable] {
        if (!state->ended && declaredSizeFits())
            readAvailable();
    });
    auto finish = [reply, state, end, declaredSizeFits, readAvailable] {
        if (state->ended || !declaredSizeFits() || !readAvailable())
            return;
        if (const QUrl refused = SameOriginRedirects::refusedRedirect(reply); !refused.isEmpty())
            end({std::nullopt, SameOriginRedirects::refusalMessage(refused), {}}, false);
        else if (reply->error() != QNetworkReply::NoError) {
            Outcome outcome{std::nullopt, reply->errorString(), std::exchange(state->body, {})};
            outcome.networkError = reply->error();
            outcome.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            end(outcome, false);
        }
        else
            end({std::exchange(state->body, {}), {}, {}}, false);
    };
    QObject::connect(reply, &QNetworkReply::finished, context, finish);

    if (time && timeLimit > std::chrono::milliseconds::zero()) {
        // A deadline, not an idle time: bytes that trickle in do not put it off.
        Timer *timer = time->createTimer(reply);
        QObject::connect(timer, &Timer::timeout, context, [reply, state, end, timeLimit] {
            if (state->ended || reply->isFinished())
                return; // ended here, or aborted by its owner, who then hears nothing more
            Outcome outcome;
            outcome.error = QStringLiteral("Timed out after %1 s").arg(double(timeLimit.count()) / 1000.0);
            outcome.timedOut = true;
            end(outcome, true);
        });
        timer->start(int(timeLimit.count()), false);
    }
}
} // namespace

void read(QNetworkReply *reply, qint64 maximumSize, QObject *context, std::function<void(const Outcome &)> done)
{
    readWithin(reply, maximumSize, std::chrono::milliseconds::zero(), nullptr, context, std::move(done));
}

void read(QNetworkReply *reply, qint64 maximumSize, std::chrono::milliseconds timeLimit, TimeSource &time,
                QObject *context, std::function<void(const Outcome &)> done)
{
    readWithin(reply, maximumSize, timeLimit, &time, context, std::move(done));
}

} // namespace BoundedReply
