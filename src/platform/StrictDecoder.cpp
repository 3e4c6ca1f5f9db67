#include "platform/StrictDecoder.h"

#include "platform/HugePages.h"

#include <QMutex>
#include <QSysInfo>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <unicode/ucnv.h>

namespace {

constexpr char16_t kUndefinedUnit = 0xFFFF;

/** Room for `length` UTF-16 units about to be written from start to end. */
QString newText(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    HugePages::advise(text.data(), length * qsizetype(sizeof(QChar)));
    return text;
}

/** The three controls that IBM's tables swap: 0x1A, 0x1C and 0x7F. */
bool isSwappedControl(char16_t unit)
{
    return unit == 0x1A || unit == 0x1C || unit == 0x7F;
}

/**
 * The control that an IBM table's result stands for. In the tables that need it no other byte
 * sequence gives one of the three, so the result alone says which byte it came from.
 */
char16_t unswappedControl(char16_t unit)
{
    switch (unit) {
    case 0x1C:
        return 0x1A;
    case 0x7F:
        return 0x1C;
    case 0x1A:
        return 0x7F;
    default:
        return unit;
    }
}

bool isC1(char16_t unit)
{
    return unit >= 0x80 && unit <= 0x9F;
}

bool isPrivateUse(char16_t unit)
{
    return unit >= 0xE000 && unit <= 0xF8FF;
}

/** Whether the results contain a character that the converter's corrections declare undefined. */
bool hasUndefinedResult(const QString &text, unsigned undefined)
{
    if (undefined == StrictDecoder::NoneUndefined)
        return false;
    for (QChar ch : text) {
        const char16_t unit = ch.unicode();
        if ((undefined & StrictDecoder::C1Undefined) && isC1(unit))
            return true;
        if ((undefined & StrictDecoder::PrivateUseUndefined) && isPrivateUse(unit))
            return true;
    }
    return false;
}

/** Writes 16 ASCII bytes as 16 UTF-16 units; false (nothing written) when one of them is not ASCII. */
inline bool widenAscii16(const unsigned char *in, char16_t *out)
{
#ifdef __SSE2__
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    return true;
#else
    quint64 a, b;
    std::memcpy(&a, in, 8);
    std::memcpy(&b, in + 8, 8);
    if ((a | b) & 0x8080808080808080ULL)
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = in[i];
    return true;
#endif
}

/**
 * Strict UTF-8 to UTF-16 in one pass: no overlong forms, surrogates or values past U+10FFFF, and no
 * character cut short. `out` has room for one unit per byte. Returns the end of the written units,
 * or nullptr when the bytes are not valid UTF-8.
 */
char16_t *decodeUtf8Into(const unsigned char *p, const unsigned char *end, char16_t *out)
{
    while (p < end) {
        // Subtitle text is mostly ASCII: take it sixteen bytes at a time.
        while (end - p >= 16 && widenAscii16(p, out)) {
            p += 16;
            out += 16;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            *out++ = c;
            ++p;
        } else if (c < 0xC2) {
            return nullptr; // continuation byte without a lead, or overlong two-byte form
        } else if (c < 0xE0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return nullptr;
            *out++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            if (end - p < 3)
                return nullptr;
            const unsigned char c1 = p[1];
            const bool c1Ok = c == 0xE0 ? (c1 >= 0xA0 && c1 <= 0xBF) // no overlong form
                : c == 0xED             ? (c1 >= 0x80 && c1 <= 0x9F) // no surrogate
                                        : (c1 & 0xC0) == 0x80;
            if (!c1Ok || (p[2] & 0xC0) != 0x80)
                return nullptr;
            *out++ = char16_t(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else if (c < 0xF5) {
            if (end - p < 4)
                return nullptr;
            const unsigned char c1 = p[1];
            const bool c1Ok = c == 0xF0 ? (c1 >= 0x90 && c1 <= 0xBF) // no overlong form
                : c == 0xF4             ? (c1 >= 0x80 && c1 <= 0x8F) // nothing past U+10FFFF
                                        : (c1 & 0xC0) == 0x80;
            if (!c1Ok || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
                return nullptr;
            const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(c1 & 0x3F) << 12)
                | (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            p += 4;
        } else {
            return nullptr;
        }
    }
    return out;
}

struct IcuCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using IcuConverter = std::unique_ptr<UConverter, IcuCloser>;

IcuConverter openStrictIcu(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    IcuConverter converter(ucnv_open(name, &status));
    // Aliases that name several tables only warn; U_FAILURE tells real errors apart.
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

/** A single-byte table as 256 UTF-16 units, kUndefinedUnit where the encoding defines no character. */
using ByteTable = std::array<char16_t, 256>;

/** The table of a stateless single-byte ICU converter with the corrections applied; null for others. */
std::shared_ptr<const ByteTable> buildByteTable(const StrictDecoder::Converter &wanted)
{
    IcuConverter converter = openStrictIcu(wanted.name);
    if (!converter)
        return nullptr;
    const UConverterType type = ucnv_getType(converter.get());
    if (type != UCNV_SBCS && type != UCNV_US_ASCII)
        return nullptr;
    auto table = std::make_shared<ByteTable>();
    for (int byte = 0; byte < 256; ++byte) {
        ucnv_reset(converter.get());
        UErrorCode status = U_ZERO_ERROR;
        const char in = char(byte);
        UChar out[4];
        const int32_t length = ucnv_toUChars(converter.get(), out, 4, &in, 1, &status);
        if (U_FAILURE(status)) {
            (*table)[byte] = kUndefinedUnit;
        } else if (length != 1 || out[0] == kUndefinedUnit) {
            return nullptr; // a byte that gives several units: decode by streaming instead
        } else {
            (*table)[byte] = out[0];
        }
        char16_t &unit = (*table)[byte];
        if (wanted.ibmControls && isSwappedControl(char16_t(byte)))
            unit = char16_t(byte);
        if (((wanted.undefined & StrictDecoder::C1Undefined) && isC1(unit))
            || ((wanted.undefined & StrictDecoder::PrivateUseUndefined) && isPrivateUse(unit)))
            unit = kUndefinedUnit;
    }
    for (const StrictDecoder::ByteMapping &correction : wanted.corrections)
        (*table)[correction.byte] = correction.unit;
    for (const char *b = wanted.undefinedBytes; b && *b; ++b)
        (*table)[static_cast<unsigned char>(*b)] = kUndefinedUnit;
    return table;
}

/** Byte tables are built on first use of a converter and shared by all threads afterwards. */
std::shared_ptr<const ByteTable> byteTableFor(const StrictDecoder::Converter &wanted)
{
    static QMutex mutex;
    static std::map<std::string, std::shared_ptr<const ByteTable>> tables;
    std::string key = wanted.name;
    key += '|' + std::to_string(wanted.undefined) + '|' + (wanted.undefinedBytes ? wanted.undefinedBytes : "") + '|'
        + (wanted.ibmControls ? '1' : '0');
    for (const StrictDecoder::ByteMapping &correction : wanted.corrections)
        key += '|' + std::to_string(correction.byte) + '=' + std::to_string(correction.unit);
    QMutexLocker lock(&mutex);
    auto found = tables.find(key);
    if (found == tables.end())
        found = tables.emplace(key, buildByteTable(wanted)).first;
    return found->second;
}

std::optional<QString> decodeWithTable(QByteArrayView bytes, const ByteTable &table)
{
    QString text = newText(bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const char16_t unit = table[in[i]];
        if (unit == kUndefinedUnit)
            return std::nullopt;
        out[i] = unit;
    }
    return text;
}

std::optional<QString> decodeWithIcu(QByteArrayView bytes, const StrictDecoder::Converter &wanted)
{
    IcuConverter converter = openStrictIcu(wanted.name);
    if (!converter)
        return std::nullopt;
    QString text = newText(bytes.size() + 16);
    const char *source = bytes.data();
    const char *const sourceEnd = source + bytes.size();
    qsizetype used = 0;
    for (;;) {
        UChar *const base = reinterpret_cast<UChar *>(text.data());
        UChar *target = base + used;
        UErrorCode status = U_ZERO_ERROR;
        // Flush on: a character cut short at the end is an error, not a pending state.
        ucnv_toUnicode(
            converter.get(), &target, base + text.size(), &source, sourceEnd, nullptr, true, &status);
        used = target - base;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(text.size() * 2);
            continue;
        }
        if (U_FAILURE(status))
            return std::nullopt;
        break;
    }
    text.resize(used);
    return text;
}

std::optional<QString> decodeWithIconv(QByteArrayView bytes, const StrictDecoder::Converter &wanted)
{
    const char *utf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
    iconv_t cd = iconv_open(utf16, wanted.name);
    if (cd == iconv_t(-1))
        return std::nullopt;
    std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);

    QString text = newText(bytes.size() + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    qsizetype usedBytes = 0;
    bool flushing = false;
    for (;;) {
        char *out = reinterpret_cast<char *>(text.data()) + usedBytes;
        size_t outLeft = size_t(text.size()) * 2 - size_t(usedBytes);
        // The final call with no input writes out whatever a stateful decoder still holds.
        const size_t result = flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                       : iconv(cd, &in, &inLeft, &out, &outLeft);
        usedBytes = out - reinterpret_cast<char *>(text.data());
        if (result == size_t(-1)) {
            if (errno != E2BIG)
                return std::nullopt; // EILSEQ: invalid sequence; EINVAL: a character cut short at the end
            text.resize(text.size() * 2);
            continue;
        }
        if (flushing)
            break;
        flushing = true;
    }
    text.resize(usedBytes / 2);
    return text;
}

} // namespace

std::optional<QString> StrictDecoder::decodeUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3); // one byte-order mark; a further U+FEFF is text
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    QString text = newText(bytes.size());
    char16_t *const out = reinterpret_cast<char16_t *>(text.data());
    const char16_t *written = decodeUtf8Into(in, in + bytes.size(), out);
    if (!written)
        return std::nullopt;
    text.truncate(written - out);
    return text;
}

bool StrictDecoder::isAscii(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
#ifdef __SSE2__
    for (; end - p >= 64; p += 64) {
        const auto *v = reinterpret_cast<const __m128i *>(p);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
            _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
        if (_mm_movemask_epi8(any) != 0)
            return false;
    }
#endif
    unsigned char any = 0;
    for (; p < end; ++p)
        any |= *p;
    return any < 0x80;
}

QString StrictDecoder::decodeLatin1(QByteArrayView bytes)
{
    QString text = newText(bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = in + bytes.size();
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; end - in >= 16; in += 16, out += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#endif
    while (in < end)
        *out++ = *in++;
    return text;
}

std::optional<QString> StrictDecoder::decode(QByteArrayView bytes, const Converter &converter)
{
    if (converter.library == Library::BuiltIn) {
        if (std::strcmp(converter.name, "UTF-8") == 0)
            return decodeUtf8(bytes);
        if (std::strcmp(converter.name, "ISO-8859-1") == 0)
            return decodeLatin1(bytes);
        return std::nullopt;
    }
    if (bytes.isEmpty())
        return isAvailable(converter) ? std::optional<QString>(QString(QLatin1StringView(""))) : std::nullopt;

    std::optional<QString> text;
    if (converter.library == Library::Icu) {
        if (auto table = byteTableFor(converter))
            return decodeWithTable(bytes, *table);
        text = decodeWithIcu(bytes, converter);
    } else {
        text = decodeWithIconv(bytes, converter);
    }
    if (!text || hasUndefinedResult(*text, converter.undefined))
        return std::nullopt;
    if (converter.ibmControls) {
        for (QChar &ch : *text)
            ch = QChar(unswappedControl(ch.unicode()));
    }
    if (converter.byteOrderMark && text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return text;
}

bool StrictDecoder::isAvailable(const Converter &converter)
{
    switch (converter.library) {
    case Library::BuiltIn:
        return std::strcmp(converter.name, "UTF-8") == 0 || std::strcmp(converter.name, "ISO-8859-1") == 0;
    case Library::Icu:
        return openStrictIcu(converter.name) != nullptr;
    case Library::Iconv: {
        iconv_t cd = iconv_open("UTF-16LE", converter.name);
        if (cd == iconv_t(-1))
            return false;
        iconv_close(cd);
        return true;
    }
    }
    return false;
}
