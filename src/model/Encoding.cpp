/*
 * Builds catalogue entries through two factories that set `CF` and put a fixed value in the number
 * that does not name the encoding, so equality, which compares both numbers, matches entries named
 * alike.
 */
#include "model/Encoding.h"

Encoding::Encoding(quint64 encoding, qint64 CFencoding, bool CF, const QString &desc, const QString &subtitle)
    : encoding(encoding)
    , CFencoding(CFencoding)
    , CF(CF)
    , desc(desc)
    , subtitle(subtitle)
{ }

Encoding Encoding::withEncoding(quint64 encoding, const QString &desc, const QString &subtitle)
{
    // The Core Foundation number is always the fixed value here, whatever encoding is named.
    return Encoding(encoding, kPlatformEntryCFencoding, false, desc, subtitle);
}

Encoding Encoding::withCFEncoding(qint64 CFencoding, const QString &desc, const QString &subtitle)
{
    return Encoding(0, CFencoding, true, desc, subtitle);
}

QString Encoding::Key()
{
    return QStringLiteral("EncodingKey");
}
