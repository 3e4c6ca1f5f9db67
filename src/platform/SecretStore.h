#pragma once

#include <QString>
#include <functional>

/**
 * The system's store of secrets (passwords, session tokens), reached asynchronously: every call
 * answers once through its callback, on the caller's thread, never before the call returns. A
 * secret is named; its value never appears in a log line or a message.
 */
class SecretStore
{
public:
    enum class Outcome {
        Done,
        /** Nothing is kept under the name (reading). */
        NotFound,
        /** The system has no secret store: nothing can be kept at all. */
        Unavailable,
        /** The store refused or failed this once. */
        Failed,
    };
    using ReadDone = std::function<void(Outcome, const QString &secret)>;
    using Done = std::function<void(Outcome)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString &name, ReadDone done) = 0;
    virtual void write(const QString &name, const QString &secret, Done done) = 0;
    /** Removing what is not kept is `Done`. */
    virtual void remove(const QString &name, Done done) = 0;
};
