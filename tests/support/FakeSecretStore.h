#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

#include "platform/SecretStore.h"

/** A secret store in memory that answers on the next turn of the event loop; or none at all. */
class FakeSecretStore : public SecretStore
{
public:
    /** False: every call answers `Unavailable`, as on a machine without a secret service. */
    bool available = true;
    QHash<QString, QString> secrets;

    void read(const QString &name, ReadDone done) override
    {
        const bool there = available && secrets.contains(name);
        const Outcome outcome = !available ? Outcome::Unavailable : there ? Outcome::Done : Outcome::NotFound;
        const QString secret = secrets.value(name);
        QTimer::singleShot(0, &m_context, [done, outcome, secret] { done(outcome, secret); });
    }
    void write(const QString &name, const QString &secret, Done done) override
    {
        if (available)
            secrets.insert(name, secret);
        answer(done);
    }
    void remove(const QString &name, Done done) override
    {
        if (available)
            secrets.remove(name);
        answer(done);
    }

private:
    void answer(const Done &done)
    {
        const Outcome outcome = available ? Outcome::Done : Outcome::Unavailable;
        QTimer::singleShot(0, &m_context, [done, outcome] { done(outcome); });
    }
    QObject m_context;
};
