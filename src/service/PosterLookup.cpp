/*
 * Fetches poster addresses for IMDb identifiers from the poster service and caches them in
 * imageURLDict. load turns descriptions into identifiers and hands them to loadIdentifiers, which
 * marks each new identifier in madeCalls before request starts its GET, so the same identifier is
 * not asked twice, whether in one list or a later one. Each answer comes back through BoundedReply
 * to onFinished, which stores a web-address poster and then invokes the stored callback.
 * loadIdentifiers also invokes that callback once after starting its requests. setKnownPoster
 * fills both tables directly, so a later load skips that identifier.
 */
#include "service/PosterLookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/BoundedReply.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/SameOriginRedirects.h"
#include "platform/WebAddress.h"

// OMDBCall is built once from the base address, the fixed query with the key, and a trailing
// "&i=", to which request appends the identifier; the key is also kept alone in m_accessKey so
// that redacted can hide it in error texts.
PosterLookup::PosterLookup(QNetworkAccessManager *network, TimeSource &time, const QString &baseAddress,
                           const QString &accessKey, QObject *parent)
    : QObject(parent),
      OMDBCall(baseAddress + QStringLiteral("?plot=short&r=json&apikey=") + accessKey + QStringLiteral("&i=")),
      m_network(network),
      m_time(time),
      m_accessKey(accessKey)
{
}

void PosterLookup::load(const QList<SubtitleDescription> &results, std::function<void()> newCallback)
{
    QStringList imdbIds;
    // A description without an identifier adds an empty string, which loadIdentifiers then skips.
    for (const SubtitleDescription &description : results)
        imdbIds << description.IMDBid.value_or(QString());
    loadIdentifiers(imdbIds, std::move(newCallback));
}

void PosterLookup::loadIdentifiers(const QStringList &imdbIds, std::function<void()> newCallback)
{
    // Only the latest callback is kept, so answers to requests started by an earlier load call the
    // newer one.
    callback = std::move(newCallback);
    for (const QString &imdbId : imdbIds) {
        // An identifier is marked before it is requested, so a duplicate within the same list is
        // skipped too: for ["tt1", "tt1"] only one request starts.
        if (imdbId.isEmpty() || madeCalls.contains(imdbId))
            continue;
        madeCalls.insert(imdbId, true);
        request(imdbId);
    }
    // Runs even when no request started, so the caller can show what is already cached.
    callBack();
}

QString PosterLookup::getURL(const QString &imdbId) const
{
    // QHash::value gives a null QString for an identifier with no stored poster.
    return imageURLDict.value(imdbId);
}

void PosterLookup::request(const QString &imdbId)
{
    // The manager is held through a QPointer, so once it is destroyed nothing is requested.
    if (!m_network)
        return;
    // The address holds the access key: it goes to the service's own origin only.
    QNetworkRequest request(QUrl(OMDBCall + imdbId));
    // Applied to the request before sending and to the reply after it, because the address carries
    // the key.
    SameOriginRedirects::apply(request);
    QNetworkReply *reply = m_network->get(request);
    SameOriginRedirects::guard(reply);
    // The answer is capped at maximumAnswerSize and the transfer time, using timers from m_time.
    // imdbId is captured by value so that the answer is filed under the identifier that asked for
    // it.
    BoundedReply::read(reply, maximumAnswerSize, NetworkLimits::transferTimeLimit, m_time, this,
                       [this, imdbId](const BoundedReply::Outcome &outcome) { onFinished(outcome, imdbId); });
}

void PosterLookup::onFinished(const BoundedReply::Outcome &outcome, const QString &imdbId)
{
    // A failed transfer leaves no body. The key is removed from the error text before it is
    // logged, and the callback still runs.
    if (!outcome.body) {
        qInfo().noquote() << QStringLiteral("Error: ") + Logging::escaped(redacted(outcome.error));
        callBack();
        return;
    }
    const QByteArray &body = *outcome.body;
    if (body.trimmed().isEmpty())
        return; // no response object: nothing to report
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qInfo().noquote() << QStringLiteral("Error: ") + Logging::escaped(parseError.errorString());
        callBack();
        return;
    }
    // document.object() is empty for a document that is not an object, so both checks below must
    // pass before the value is used.
    const QJsonValue poster = document.object().value(QStringLiteral("Poster"));
    if (document.isObject() && poster.isString()) {
        // Only http or https addresses are stored. For an answer such as "N/A", nothing is stored
        // and the callback still runs.
        if (WebAddress::isWebAddress(poster.toString()))
            imageURLDict.insert(imdbId, poster.toString());
        else
            qInfo().noquote() << QStringLiteral("No poster for %1: not an http or https address").arg(Logging::escaped(imdbId));
    }
    callBack();
}

void PosterLookup::callBack()
{
    const auto current = callback; // the callback may replace itself through load()
    // An empty std::function is skipped, so a load without a callback is allowed.
    if (current)
        current();
}

QString PosterLookup::redacted(QString text) const
{
    // With no key there is nothing to hide.
    if (m_accessKey.isEmpty())
        return text;
    const QString hidden = QStringLiteral("<redacted>");
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_accessKey));
    // Parsing a throwaway address with the key as its query value, then dropping the leading "k=",
    // gives the key as QUrl renders it in a query. That rendering can differ from both the raw
    // form and the fully encoded form.
    const QString asShown = QUrl(QStringLiteral("http://x/?k=") + m_accessKey).query().mid(2);
    for (const QString &form : {m_accessKey, encoded, asShown}) {
        // An empty form is skipped so that nothing is replaced with it.
        if (!form.isEmpty())
            text.replace(form, hidden);
    }
    return text;
}

void PosterLookup::setKnownPoster(const QString &imdbId, const QString &address)
{
    // An empty identifier or a non-web address is ignored entirely, so the identifier can still be
    // requested later.
    if (imdbId.isEmpty() || !WebAddress::isWebAddress(address))
        return;
    imageURLDict.insert(imdbId, address);
    // Marking the identifier as requested stops loadIdentifiers from asking the service and
    // overwriting this address.
    madeCalls.insert(imdbId, true);
}
