#pragma once

#include "model/Encoding.h"
#include "platform/StrictDecoder.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

/**
 * Which converter decodes each encoding of the catalogue, and of the per-language download rules,
 * by the encoding's platform number or Core Foundation number. Encodings that no available library
 * can decode are listed too, without a converter: an attempt in them fails.
 */
class EncodingConverters
{
public:
    /** An encoding by its number: a Core Foundation number when `CF` is set, else a platform number. */
    struct Number
    {
        bool CF;
        quint64 number;
    };

    static constexpr Number platform(quint64 number) { return { false, number }; }
    static constexpr Number coreFoundation(quint64 number) { return { true, number }; }
    /** The number that names a catalogue entry's encoding. */
    static Number of(const Encoding &entry);

    /** Whether the encoding has a row in the table, with a converter or without one. */
    static bool isListed(Number encoding);
    /** The encoding's converter; nullptr when no library decodes it or it is not listed. */
    static const StrictDecoder::Converter *converterFor(Number encoding);

    /** A decoding attempt: the text, or nullopt when the bytes are not valid or nothing decodes the encoding.
     */
    static std::optional<QString> decode(QByteArrayView bytes, Number encoding);
};
