#include "model/EncodingConverters.h"

#include <iterator>

namespace {

using Converter = StrictDecoder::Converter;
using Library = StrictDecoder::Library;

struct Row
{
    EncodingConverters::Number encoding;
    /** False when neither ICU nor glibc iconv has a table for the encoding. */
    bool decodable;
    Converter converter;
};

constexpr EncodingConverters::Number P(quint64 number)
{
    return EncodingConverters::platform(number);
}

constexpr EncodingConverters::Number CF(quint64 number)
{
    return EncodingConverters::coreFoundation(number);
}

constexpr Row builtIn(EncodingConverters::Number encoding, const char *name)
{
    return { encoding, true, { Library::BuiltIn, name } };
}

constexpr Row icu(EncodingConverters::Number encoding, const char *name, unsigned undefined = 0,
    const char *undefinedBytes = "")
{
    return { encoding, true, { Library::Icu, name, undefined, undefinedBytes, false, false } };
}

/**
 * One of IBM's PC code page tables, whose control characters ICU swaps, with the bytes where IBM's
 * table and the code page's own differ.
 */
constexpr Row dos(EncodingConverters::Number encoding, const char *name,
    std::span<const StrictDecoder::ByteMapping> corrections = {}, const char *undefinedBytes = "")
{
    return { encoding, true,
        { Library::Icu, name, StrictDecoder::NoneUndefined, undefinedBytes, true, false, corrections } };
}

/** A multi-byte table of IBM's (Shift_JIS and its Windows form), whose control characters ICU swaps too. */
constexpr Row icuIbmControls(EncodingConverters::Number encoding, const char *name, unsigned undefined = 0)
{
    return { encoding, true, { Library::Icu, name, undefined, "", true, false } };
}

/** A single-byte ICU table with the bytes where it differs from the encoding's own table. */
constexpr Row icuCorrected(
    EncodingConverters::Number encoding, const char *name, std::span<const StrictDecoder::ByteMapping> corrections)
{
    return { encoding, true, { Library::Icu, name, StrictDecoder::NoneUndefined, "", false, false, corrections } };
}

/** UTF-16 or UTF-32 in a fixed byte order: a leading byte-order mark is dropped, not kept as text. */
constexpr Row icuFixedOrder(EncodingConverters::Number encoding, const char *name)
{
    return { encoding, true, { Library::Icu, name, StrictDecoder::NoneUndefined, "", false, true } };
}

constexpr Row iconv(EncodingConverters::Number encoding, const char *name)
{
    return { encoding, true, { Library::Iconv, name } };
}

constexpr Row none(EncodingConverters::Number encoding)
{
    return { encoding, false, { Library::BuiltIn, nullptr } };
}

// IBM's tables of code pages 437 and 860 to 865 read 0xE6 as Greek mu; the code pages have the micro sign.
constexpr StrictDecoder::ByteMapping kMicroSign[] = { { 0xE6, u'\u00B5' } };
// Code page 852 has the not sign at 0xAA, which IBM's table leaves out.
constexpr StrictDecoder::ByteMapping kDosLatin2[] = { { 0xAA, u'\u00AC' } };
// Code page 864 has the Arabic percent sign at 0x25 (and leaves 0x9F undefined, see its row).
constexpr StrictDecoder::ByteMapping kDosArabic[] = { { 0x25, u'\u066A' } };
// Mac OS Icelandic is Mac OS Roman with six Icelandic letters in place of six signs.
constexpr StrictDecoder::ByteMapping kMacIcelandic[] = {
    { 0xA0, u'\u00DD' }, // Ý (Mac OS Roman: dagger)
    { 0xDC, u'\u00D0' }, // Ð (single left-pointing angle quotation mark)
    { 0xDD, u'\u00F0' }, // ð (single right-pointing angle quotation mark)
    { 0xDE, u'\u00DE' }, // Þ (ligature fi)
    { 0xDF, u'\u00FE' }, // þ (ligature fl)
    { 0xE0, u'\u00FD' }, // ý (double dagger)
};

constexpr unsigned C1 = StrictDecoder::C1Undefined;
constexpr unsigned PUA = StrictDecoder::PrivateUseUndefined;

// ICU serves every encoding it has a table for; glibc iconv the few it lacks. Windows and EUC tables
// hand back undefined bytes as C1 controls, so those results mean failure; ISO 8859 tables define
// 0x80-0x9F as the C1 controls and keep them.
constexpr Row kRows[] = {
    builtIn(P(4), "UTF-8"), // drops a leading byte-order mark
    icu(P(1), "US-ASCII"),
    none(P(2)), // NeXTSTEP
    icu(P(3), "EUC-JP", C1),
    none(P(6)), // Adobe Symbol
    none(P(7)), // non-lossy ASCII (backslash escapes)
    icuIbmControls(P(8), "Shift_JIS"),
    icu(P(10), "UTF-16"), // reads a byte-order mark, big-endian without one
    icu(P(11), "windows-1251", C1),
    icu(P(12), "windows-1252", C1),
    icu(P(13), "windows-1253", C1, "\xAA"),
    icu(P(14), "windows-1254", C1),
    icu(P(15), "windows-1250", C1),
    icu(P(21), "ISO-2022-JP"),
    icuFixedOrder(P(0x90000100), "UTF-16BE"),
    icuFixedOrder(P(0x94000100), "UTF-16LE"),
    icu(P(0x8C000100), "UTF-32"), // reads a byte-order mark, big-endian without one
    icuFixedOrder(P(0x98000100), "UTF-32BE"),
    icuFixedOrder(P(0x9C000100), "UTF-32LE"),
    builtIn(P(5), "ISO-8859-1"),
    icu(P(9), "ISO-8859-2"),

    none(CF(0x0001)), // Mac Japanese
    none(CF(0x0002)), // Mac Traditional Chinese
    none(CF(0x0003)), // Mac Korean
    none(CF(0x0004)), // Mac Arabic
    none(CF(0x0005)), // Mac Hebrew
    icu(CF(0x0006), "x-mac-greek"),
    icu(CF(0x0007), "x-mac-cyrillic"),
    none(CF(0x0009)), // Mac Devanagari
    none(CF(0x000A)), // Mac Gurmukhi
    none(CF(0x000B)), // Mac Gujarati
    none(CF(0x000C)), // Mac Oriya
    none(CF(0x000D)), // Mac Bengali
    none(CF(0x000E)), // Mac Tamil
    none(CF(0x000F)), // Mac Telugu
    none(CF(0x0010)), // Mac Kannada
    none(CF(0x0011)), // Mac Malayalam
    none(CF(0x0012)), // Mac Sinhalese
    none(CF(0x0013)), // Mac Burmese
    none(CF(0x0014)), // Mac Khmer
    none(CF(0x0015)), // Mac Thai
    none(CF(0x0016)), // Mac Laotian
    none(CF(0x0017)), // Mac Georgian
    none(CF(0x0018)), // Mac Armenian
    none(CF(0x0019)), // Mac Simplified Chinese
    none(CF(0x001A)), // Mac Tibetan
    none(CF(0x001B)), // Mac Mongolian
    none(CF(0x001C)), // Mac Ethiopic
    icu(CF(0x001D), "x-mac-centraleurroman"),
    none(CF(0x001E)), // Mac Vietnamese
    none(CF(0x001F)), // Mac Extended Arabic
    none(CF(0x0021)), // Mac Symbol
    none(CF(0x0022)), // Mac Dingbats
    none(CF(0x0024)), // Mac Croatian
    icuCorrected(CF(0x0025), "macintosh", kMacIcelandic), // (glibc's MAC-IS differs at twelve bytes)
    none(CF(0x0026)), // Mac Romanian
    none(CF(0x0027)), // Mac Celtic
    none(CF(0x0028)), // Mac Gaelic
    none(CF(0x008C)), // Mac Farsi
    iconv(CF(0x0098), "MAC-UK"),
    none(CF(0x00EC)), // Mac Inuit
    none(CF(0x00FC)), // Mac VT100

    icu(CF(0x0203), "ISO-8859-3"),
    icu(CF(0x0204), "ISO-8859-4"),
    icu(CF(0x0209), "ISO-8859-9"),
    icu(CF(0x020A), "ISO-8859-10"),
    icu(CF(0x020D), "ISO-8859-13"),
    icu(CF(0x020E), "ISO-8859-14"),
    icu(CF(0x020F), "ISO-8859-15"),
    icu(CF(0x0205), "ISO-8859-5"),
    icu(CF(0x0206), "ISO-8859-6"),
    icu(CF(0x0207), "ISO-8859-7"),
    icu(CF(0x0208), "ISO-8859-8"),
    icu(CF(0x020B), "ISO-8859-11"),

    dos(CF(0x0400), "ibm-437", kMicroSign),
    dos(CF(0x0405), "ibm-737"),
    dos(CF(0x0406), "ibm-775"),
    dos(CF(0x0410), "ibm-850"),
    dos(CF(0x0411), "ibm-851"),
    dos(CF(0x0412), "ibm-852", kDosLatin2),
    dos(CF(0x0413), "ibm-855"),
    dos(CF(0x0414), "ibm-857"),
    dos(CF(0x0415), "ibm-860", kMicroSign),
    dos(CF(0x0416), "ibm-861", kMicroSign),
    dos(CF(0x0417), "ibm-862", kMicroSign),
    dos(CF(0x0418), "ibm-863", kMicroSign),
    dos(CF(0x0419), "ibm-864", kDosArabic, "\x9F"),
    dos(CF(0x041A), "ibm-865", kMicroSign),
    dos(CF(0x041B), "ibm-866"),
    dos(CF(0x041C), "ibm-869"),
    icu(CF(0x041D), "windows-874", C1 | PUA), // ("cp874" would open IBM's table)
    icuIbmControls(CF(0x0420), "windows-932", C1),
    icu(CF(0x0421), "windows-936", C1),
    icu(CF(0x0422), "windows-949", C1),
    icu(CF(0x0423), "windows-950", C1),

    icu(CF(0x0501), "windows-1250", C1),
    icu(CF(0x0502), "windows-1251", C1),
    icu(CF(0x0503), "windows-1253", C1, "\xAA"),
    icu(CF(0x0504), "windows-1254", C1),
    icu(CF(0x0505), "windows-1255", C1),
    icu(CF(0x0506), "windows-1256", C1),
    icu(CF(0x0507), "windows-1257", C1),
    icu(CF(0x0508), "windows-1258", C1),
    iconv(CF(0x0510), "JOHAB"), // code page 1361

    none(CF(0x0601)), // ANSEL
    none(CF(0x0620)), // JIS X 0201-1976 as a bare character set
    none(CF(0x0621)), // JIS X 0208-1983
    none(CF(0x0622)), // JIS X 0208-1990
    none(CF(0x0623)), // JIS X 0212-1990
    none(CF(0x0624)), // JIS C 6226-1978
    iconv(CF(0x0628), "SHIFT_JISX0213"),
    none(CF(0x0629)), // Shift-JIS X 0213 in men-ku-ten form
    icu(CF(0x0630), "GB_2312-80"),
    icu(CF(0x0631), "GBK", C1),
    icu(CF(0x0632), "gb18030"),
    icu(CF(0x0640), "KSC_5601", C1),
    iconv(CF(0x0641), "JOHAB"),
    none(CF(0x0651)), // CNS 11643-1992 plane 1 as a bare character set
    none(CF(0x0652)), // plane 2
    none(CF(0x0653)), // plane 3

    icu(CF(0x0820), "ISO-2022-JP"),
    icu(CF(0x0821), "ISO-2022-JP-2"),
    icu(CF(0x0822), "ISO-2022-JP-1"),
    iconv(CF(0x0823), "ISO-2022-JP-3"),
    icu(CF(0x0830), "ISO-2022-CN"),
    icu(CF(0x0831), "ISO-2022-CN-EXT"),
    icu(CF(0x0840), "ISO-2022-KR"),

    icu(CF(0x0920), "EUC-JP", C1),
    icu(CF(0x0930), "EUC-CN", C1),
    icu(CF(0x0931), "EUC-TW", C1),
    icu(CF(0x0940), "EUC-KR", C1),

    icuIbmControls(CF(0x0A01), "Shift_JIS"),
    icu(CF(0x0A02), "KOI8-R"),
    icu(CF(0x0A03), "Big5", C1),
    none(CF(0x0A04)), // Mac Roman arranged as ISO Latin 1
    icu(CF(0x0A05), "HZ"),
    icu(CF(0x0A06), "Big5-HKSCS", C1),
    iconv(CF(0x0A07), "VISCII"),
    icu(CF(0x0A08), "KOI8-U"),
    none(CF(0x0A09)), // Big-5E
    none(CF(0x0B02)), // NeXTSTEP Japanese
    iconv(CF(0x0C01), "EBCDIC-US"),
    icu(CF(0x0C02), "ibm-37"),
    icu(CF(0x04000100), "UTF-7"),
    icu(CF(0x0A10), "IMAP-mailbox-name"),
};

const Row *find(EncodingConverters::Number encoding)
{
    for (const Row &row : kRows) {
        if (row.encoding.CF == encoding.CF && row.encoding.number == encoding.number)
            return &row;
    }
    return nullptr;
}

} // namespace

EncodingConverters::Number EncodingConverters::of(const Encoding &entry)
{
    return entry.CF ? coreFoundation(quint64(entry.CFencoding)) : platform(entry.encoding);
}

bool EncodingConverters::isListed(Number encoding)
{
    return find(encoding) != nullptr;
}

const StrictDecoder::Converter *EncodingConverters::converterFor(Number encoding)
{
    const Row *row = find(encoding);
    return row && row->decodable ? &row->converter : nullptr;
}

std::optional<QString> EncodingConverters::decode(QByteArrayView bytes, Number encoding)
{
    const StrictDecoder::Converter *converter = converterFor(encoding);
    if (!converter)
        return std::nullopt;
    return StrictDecoder::decode(bytes, *converter);
}
