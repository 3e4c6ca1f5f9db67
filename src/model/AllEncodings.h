#pragma once

#include "model/Encoding.h"

#include <QList>

/** The fixed catalogue of text encodings a user may choose for imported subtitle files. */
class AllEncodings
{
public:
    /** Number of entries; positions run from 0 to kCount - 1. */
    static constexpr int kCount = 147;

    /**
     * All entries in their fixed order; an entry's position is the value stored under
     * Encoding::Key(). Built once, on first use, from any thread; never changed afterwards. Titles
     * and second lines are in the language of the translations installed by then.
     */
    static const QList<Encoding> &encodings();

    /** Position of the first entry equal to `entry` by the identity rule; -1 when there is none. */
    static int storedPosition(const Encoding &entry);
};
