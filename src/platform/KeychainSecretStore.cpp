#include "platform/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <algorithm>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {
const QString serviceName = u"Cinecue"_s;

/**
 * Whether the session runs a secret store QtKeychain can reach, or can start one: the Secret
 * Service or KWallet on the session's D-Bus. Without one, QtKeychain fails every call with no more
 * than "Unknown error".
 */
bool storeReachable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    const QStringList stores{u"org.freedesktop.secrets"_s, u"org.kde.kwalletd6"_s, u"org.kde.kwalletd5"_s};
    if (std::any_of(stores.cbegin(), stores.cend(), [daemon](const QString &store) {
            return daemon->isServiceRegistered(store).value();
        }))
        return true;
    const QStringList startable = daemon->activatableServiceNames();
    return std::any_of(stores.cbegin(), stores.cend(),
                       [&startable](const QString &store) { return startable.contains(store); });
}

/**
 * Where the session has no store: logs that `name` is not kept, calls `done` once the call has
 * returned, and is true. False where there is a store to ask.
 */
template <typename Done> bool answeredWithoutStore(const QString &name, Done done)
{
    if (storeReachable())
        return false;
    qInfo().noquote() << u"No secret store: %1 not kept"_s.arg(name);
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
    return true;
}

template <typename JobType> JobType *makeJob(const QString &name)
{
    auto *job = new JobType(serviceName);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(name);
    return job;
}

SecretStore::Outcome outcomeOf(const QKeychain::Job &job, const char *what, const QString &name)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return SecretStore::Outcome::Done;
    case QKeychain::EntryNotFound:
        return SecretStore::Outcome::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        qInfo().noquote() << u"No secret store: %1 not kept"_s.arg(name);
        return SecretStore::Outcome::Unavailable;
    default:
        // The store's own text names the failure, never the secret.
        qWarning().noquote() << u"The secret store could not %1 %2: %3"_s.arg(QLatin1StringView(what), name,
                                                                            job.errorString());
        return SecretStore::Outcome::Failed;
    }
}
} // namespace

void KeychainSecretStore::read(const QString &name, ReadDone done)
{
    if (answeredWithoutStore(name, [done] { done(Outcome::Unavailable, QString()); }))
        return;
    auto *job = makeJob<QKeychain::ReadPasswordJob>(name);
    QObject::connect(job, &QKeychain::Job::finished, job, [name, done](QKeychain::Job *finished) {
        const Outcome outcome = outcomeOf(*finished, "read", name);
        done(outcome, outcome == Outcome::Done ? static_cast<QKeychain::ReadPasswordJob *>(finished)->textData()
                                               : QString());
    });
    job->start();
}

void KeychainSecretStore::write(const QString &name, const QString &secret, Done done)
{
    if (answeredWithoutStore(name, [done] { done(Outcome::Unavailable); }))
        return;
    auto *job = makeJob<QKeychain::WritePasswordJob>(name);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [name, done](QKeychain::Job *finished) { done(outcomeOf(*finished, "write", name)); });
    job->start();
}

void KeychainSecretStore::remove(const QString &name, Done done)
{
    if (answeredWithoutStore(name, [done] { done(Outcome::Unavailable); }))
        return;
    auto *job = makeJob<QKeychain::DeletePasswordJob>(name);
    QObject::connect(job, &QKeychain::Job::finished, job, [name, done](QKeychain::Job *finished) {
        const Outcome outcome = outcomeOf(*finished, "remove", name);
        done(outcome == Outcome::NotFound ? Outcome::Done : outcome);
    });
    job->start();
}
