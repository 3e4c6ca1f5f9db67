#pragma once

#include "platform/SecretStore.h"

/**
 * The secret store of the desktop session (the Secret Service or KWallet) through QtKeychain, under
 * the service name "Cinecue". Never falls back to a plain file: without a store (no session bus, or
 * none of the stores on it, running or startable) every call answers `Unavailable`.
 */
class KeychainSecretStore : public SecretStore
{
public:
    void read(const QString &name, ReadDone done) override;
    void write(const QString &name, const QString &secret, Done done) override;
    void remove(const QString &name, Done done) override;
};
