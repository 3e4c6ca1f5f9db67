#include "platform/KeychainSecretStore.h"

#include <QDebug>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {
const QString serviceName = u"Cinecue"_s;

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
    auto *job = makeJob<QKeychain::WritePasswordJob>(name);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [name, done](QKeychain::Job *finished) { done(outcomeOf(*finished, "write", name)); });
    job->start();
}

void KeychainSecretStore::remove(const QString &name, Done done)
{
    auto *job = makeJob<QKeychain::DeletePasswordJob>(name);
    QObject::connect(job, &QKeychain::Job::finished, job, [name, done](QKeychain::Job *finished) {
        const Outcome outcome = outcomeOf(*finished, "remove", name);
        done(outcome == Outcome::NotFound ? Outcome::Done : outcome);
    });
    job->start();
}
