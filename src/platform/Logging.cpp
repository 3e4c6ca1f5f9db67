#include "platform/Logging.h"

#include <QString>

namespace Logging {
void install()
{
    qSetMessagePattern(QStringLiteral("%{message}"));
}
} // namespace Logging
