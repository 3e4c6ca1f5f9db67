// A program on Qt Core and the keychain's library alone, for the link check: the keychain's library
// brings Qt D-Bus, which the program itself never names.
#include <qt6keychain/keychain.h>

int main()
{
    QKeychain::ReadPasswordJob job(QStringLiteral("Cinecue link check"));
    return job.autoDelete() ? 0 : 1;
}
