#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <span>

/**
 * Decodes a whole byte string in one named encoding, strictly: the attempt fails on a malformed
 * sequence, on a character cut short at the end, and on a byte that the encoding's own table leaves
 * undefined, so that a caller can go on to its next candidate encoding.
 */
class StrictDecoder
{
public:
    enum class Library {
        /** Decoded here: "UTF-8" and "ISO-8859-1". */
        BuiltIn,
        /** An ICU converter, by its ICU name. */
        Icu,
        /** A glibc iconv converter, for the encodings ICU lacks. */
        Iconv,
    };

    /** Which results of a converter stand for bytes that its encoding leaves undefined. */
    enum Undefined : unsigned {
        NoneUndefined = 0,
        /** C1 controls U+0080–U+009F: the library hands back undefined bytes as these. */
        C1Undefined = 1,
        /** Private-use characters U+E000–U+F8FF of a single-byte table. */
        PrivateUseUndefined = 2,
    };

    /** A byte of a single-byte table and the character the encoding's own table has for it. */
    struct ByteMapping
    {
        unsigned char byte;
        char16_t unit;
    };

    /** A converter and the corrections that make it strict; plain data, so tables of them read as data. */
    struct Converter
    {
        Library library;
        /** The library's name of the converter. */
        const char *name;
        unsigned undefined = NoneUndefined;
        /** Further bytes of a single-byte table that the library accepts but the encoding leaves out. */
        const char *undefinedBytes = "";
        /**
         * The table is one of IBM's, which swap three controls (0x1A is read as U+001C, 0x1C as
         * U+007F, 0x7F as U+001A): the bytes are read as the ASCII controls they are.
         */
        bool ibmControls = false;
        /** A leading U+FEFF is a byte-order mark, not text (converters that do not consume it themselves). */
        bool byteOrderMark = false;
        /** Bytes of a single-byte table that the library reads as another character than the encoding has. */
        std::span<const ByteMapping> corrections = {};
    };

    /** The text of `bytes` in the converter's encoding; nullopt when the bytes are not valid in it. */
    static std::optional<QString> decode(QByteArrayView bytes, const Converter &converter);

    /** Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF); a leading BOM is dropped. */
    static std::optional<QString> decodeUtf8(QByteArrayView bytes);

    /** Whether every byte is below 0x80. */
    static bool isAscii(QByteArrayView bytes);

    /** ISO-8859-1: every byte is the character of the same number. */
    static QString decodeLatin1(QByteArrayView bytes);

    /** Whether the converter's library can open it on this system. */
    static bool isAvailable(const Converter &converter);
};
