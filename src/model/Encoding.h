#pragma once

#include <QString>
#include <QtGlobal>

/**
 * One entry of the text encoding catalogue: the encoding's platform number or Core Foundation
 * number, and the title and second line of its row.
 *
 * An entry named by a platform number holds 0x0601 in `CFencoding`; an entry named by a Core
 * Foundation number holds 0 in `encoding`. `CF` says which of the two names the encoding.
 */
class Encoding
{
public:
    /** The Core Foundation number that entries named by a platform number carry (that of ANSEL). */
    static constexpr qint64 kPlatformEntryCFencoding = 0x0601;

    quint64 encoding;
    qint64 CFencoding;
    bool CF;
    /** The name people know the encoding by, in the user's language: the first line of its row. */
    QString desc;
    /** What the encoding is for, in the user's language: the second line of its row. */
    QString subtitle;

    /** An entry named by the platform number `encoding`. */
    static Encoding withEncoding(quint64 encoding, const QString &desc, const QString &subtitle);
    /** An entry named by the Core Foundation number `CFencoding`. */
    static Encoding withCFEncoding(qint64 CFencoding, const QString &desc, const QString &subtitle);

    /** The user-settings key under which the chosen catalogue position is stored. */
    static QString Key();

    /** Two entries denote the same encoding when both numbers are equal; `CF` is not compared. */
    friend bool operator==(const Encoding &a, const Encoding &b)
    {
        return a.encoding == b.encoding && a.CFencoding == b.CFencoding;
    }

private:
    Encoding(quint64 encoding, qint64 CFencoding, bool CF, const QString &desc, const QString &subtitle);
};
