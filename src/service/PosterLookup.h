#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "model/SubtitleDescription.h"

class QNetworkAccessManager;
class TimeSource;
namespace BoundedReply {
struct Outcome;
}

/**
 * Looks up poster picture addresses by IMDb identifier in the poster service, at most once per
 * identifier for the life of the service, and keeps them in memory. Only `http` and `https`
 * addresses are kept: an answer that names anything else (a file, a resource, "N/A") gives no
 * poster. A look-up follows redirects within the service's origin only (its address holds the key),
 * and one still unfinished after `NetworkLimits::transferTimeLimit` is given up.
 */
class PosterLookup : public QObject
{
    Q_OBJECT

public:
    /**
     * Looks up posters at `baseAddress` with `accessKey` (ServiceAddresses' poster fields); the
     * look-ups' time-outs run on `time`'s timers.
     */
    PosterLookup(QNetworkAccessManager *network, TimeSource &time, const QString &baseAddress,
                 const QString &accessKey, QObject *parent = nullptr);

    /** The request address up to and including "&i=". Holds the access key: never log it. */
    QString OMDBCall;
    /** IMDb identifier -> poster address, for every answer that named a web address. */
    QHash<QString, QString> imageURLDict;
    /** Every identifier ever requested. */
    QHash<QString, bool> madeCalls;
    /** The callback of the latest `load`; called once after starting requests and once per answer. */
    std::function<void()> callback;

    /**
     * Requests the poster of every description's film not requested before (descriptions without
     * an IMDb identifier are skipped), then calls back once.
     */
    void load(const QList<SubtitleDescription> &results, std::function<void()> callback);
    /** The same for bare identifiers (empty ones are skipped). */
    void loadIdentifiers(const QStringList &imdbIds, std::function<void()> callback);
    /**
     * Takes a poster address that another source (a search answer) named for the identifier, as if
     * this service had answered it; the identifier is then never requested.
     */
    void setKnownPoster(const QString &imdbId, const QString &address);
    /** The poster address known for the identifier; a null text when none is known. */
    QString getURL(const QString &imdbId) const;

    /** Answers larger than this are failures, refused as they arrive. */
    static constexpr qint64 maximumAnswerSize = 1024 * 1024;

private:
    void request(const QString &imdbId);
    void onFinished(const BoundedReply::Outcome &outcome, const QString &imdbId);
    void callBack();
    QString redacted(QString text) const;

    QPointer<QNetworkAccessManager> m_network;
    TimeSource &m_time;
    QString m_accessKey;
};
