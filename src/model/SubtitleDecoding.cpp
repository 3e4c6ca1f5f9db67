#include "model/SubtitleDecoding.h"

#include "model/AllEncodings.h"
#include "model/EncodingConverters.h"
#include "model/EncodingDetection.h"
#include "platform/StrictDecoder.h"

#include "platform/UserSettings.h"
#include <algorithm>
#include <initializer_list>

namespace {

using Number = EncodingConverters::Number;

constexpr Number P(quint64 number)
{
    return EncodingConverters::platform(number);
}

constexpr Number CF(quint64 number)
{
    return EncodingConverters::coreFoundation(number);
}

constexpr Number kUtf8 = P(4);
constexpr Number kLatin1 = P(5);
constexpr Number kUtf16BE = P(0x90000100);
constexpr Number kUtf16LE = P(0x94000100);
constexpr Number kUtf32BE = P(0x98000100);
constexpr Number kUtf32LE = P(0x9C000100);
constexpr Number kShiftJis = P(8);
constexpr Number kWindows1251 = P(11);
constexpr Number kMacJapanese = CF(0x0001);
constexpr Number kMacThai = CF(0x0015);
constexpr Number kMacChineseSimplified = CF(0x0019);
constexpr Number kIso8859_11 = CF(0x020B);
constexpr Number kDos866 = CF(0x041B);
constexpr Number kDos874 = CF(0x041D);
constexpr Number kWindows932 = CF(0x0420);
constexpr Number kWindows936 = CF(0x0421);
constexpr Number kWindows950Big5 = CF(0x0423);
constexpr Number kWindows1253 = CF(0x0503);
constexpr Number kWindows1255 = CF(0x0505);
constexpr Number kWindows1256 = CF(0x0506);
constexpr Number kGb18030 = CF(0x0632);
constexpr Number kEucCn = CF(0x0930);
constexpr Number kEucKr = CF(0x0940);
constexpr Number kKoi8R = CF(0x0A02);

/** The first candidate whose attempt succeeds. */
std::optional<QString> firstThatFits(QByteArrayView bytes, std::initializer_list<Number> candidates)
{
    for (const Number candidate : candidates) {
        if (auto text = EncodingConverters::decode(bytes, candidate))
            return text;
    }
    return std::nullopt;
}

/** The encoding that the file's leading byte-order mark names; nullopt when it begins with none. */
std::optional<Number> byteOrderMarkEncoding(QByteArrayView bytes)
{
    // UTF-32's little-endian mark begins with UTF-16's: look for the longer one first.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return kUtf32LE;
    if (bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return kUtf32BE;
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
        return kUtf8;
    if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2)))
        return kUtf16LE;
    if (bytes.startsWith(QByteArrayView("\xFE\xFF", 2)))
        return kUtf16BE;
    return std::nullopt;
}

/** The per-language rule of a download. */
std::optional<QString> byLanguage(QByteArrayView bytes, const QString &language, const QString &encodingName)
{
    const bool namedUtf8 = encodingName == QLatin1StringView("UTF-8");

    if (language == QLatin1StringView("jpn"))
        return firstThatFits(bytes, { kUtf8, kShiftJis, kMacJapanese, kWindows932 });
    if (language == QLatin1StringView("heb"))
        return firstThatFits(bytes, { kWindows1255 });
    if (language == QLatin1StringView("ara")) {
        if (auto text = firstThatFits(bytes, { kWindows1256 }))
            return text;
        return SubtitleDecoding::standardDecoding(bytes);
    }
    if (language == QLatin1StringView("chi"))
        return firstThatFits(bytes, { kUtf8, kWindows936, kMacChineseSimplified, kGb18030, kEucCn });
    if (language == QLatin1StringView("zht"))
        return firstThatFits(bytes, { kWindows950Big5 });
    if (language == QLatin1StringView("kor"))
        return firstThatFits(bytes, { kUtf8, kEucKr });
    if (language == QLatin1StringView("ell"))
        return namedUtf8 ? firstThatFits(bytes, { kUtf8 }) : firstThatFits(bytes, { kWindows1253 });
    if (language == QLatin1StringView("rus")) {
        if (namedUtf8) {
            if (auto text = firstThatFits(bytes, { kUtf8 }))
                return text;
        }
        return firstThatFits(bytes, { kWindows1251, kDos866, kKoi8R });
    }
    if (language == QLatin1StringView("tha"))
        return firstThatFits(bytes, { kMacThai, kIso8859_11, kDos874 });
    // "eng", "spa", "fre" ... and every language without a rule of its own.
    return SubtitleDecoding::standardDecoding(bytes);
}

int positionOrFirst(int position)
{
    return position >= 0 && position < AllEncodings::kCount ? position : 0;
}

} // namespace

QString SubtitleDecoding::standardDecoding(QByteArrayView bytes)
{
    if (auto text = EncodingConverters::decode(bytes, kUtf8))
        return *text;
    return EncodingConverters::decode(bytes, kLatin1).value_or(QString());
}

int SubtitleDecoding::storedEncodingPosition(const UserSettings &settings)
{
    // Read wide: a stored 2^32 + 8 must not pass for 8.
    const qlonglong stored = settings.encodingKey();
    return stored >= 0 && stored < AllEncodings::kCount ? int(stored) : 0;
}

SubtitleDecoding::ImportChoice SubtitleDecoding::storedImportChoice(const UserSettings &settings)
{
    ImportChoice choice;
    choice.automatic = settings.encodingAutomatic();
    choice.position = storedEncodingPosition(settings);
    return choice;
}

std::optional<QString> SubtitleDecoding::decodeAs(QByteArrayView bytes, int position)
{
    if (position < 0 || position >= AllEncodings::kCount)
        return std::nullopt;
    return EncodingConverters::decode(bytes, EncodingConverters::of(AllEncodings::encodings().at(position)));
}

namespace {

constexpr int kUtf8Position = 0;
constexpr int kLatin1Position = 62;

SubtitleDecoding::Decoded decoded(QString text, int position)
{
    SubtitleDecoding::Decoded result;
    result.text = std::move(text);
    result.position = position;
    result.encodingName = EncodingDetection::nameOf(position);
    return result;
}

/** The catalogue position of the encoding a byte-order mark names. */
int positionOfMark(Number encoding)
{
    const int positions[] = { 0, 15, 16, 18, 19 };
    for (const int position : positions) {
        const Number entry = EncodingConverters::of(AllEncodings::encodings().at(position));
        if (entry.CF == encoding.CF && entry.number == encoding.number)
            return position;
    }
    return -1;
}

/** The text by the byte-order mark, else UTF-8 beyond ASCII: what no choice overrules. */
std::optional<SubtitleDecoding::Decoded> markedOrUtf8(QByteArrayView bytes)
{
    // A byte-order mark says the file's encoding, whichever is chosen.
    if (const auto marked = byteOrderMarkEncoding(bytes)) {
        if (auto text = EncodingConverters::decode(bytes, *marked))
            return decoded(*std::move(text), positionOfMark(*marked));
    }
    // Bytes beyond ASCII that are valid UTF-8 are UTF-8: no single-byte text of a language reads so.
    if (!StrictDecoder::isAscii(bytes)) {
        if (auto text = StrictDecoder::decodeUtf8(bytes))
            return decoded(*std::move(text), kUtf8Position);
    }
    return std::nullopt;
}

} // namespace

SubtitleDecoding::Decoded SubtitleDecoding::decodeImport(
    QByteArrayView bytes, const ImportChoice &choice, const Hints &hints)
{
    if (choice.automatic) {
        // UTF-16 without a mark is all ASCII bytes for Cyrillic text: look for it before UTF-8.
        if (!byteOrderMarkEncoding(bytes)) {
            const int utf16 = EncodingDetection::utf16WithoutMark(bytes);
            if (auto text = decodeAs(bytes, utf16))
                return decoded(*std::move(text), utf16);
        }
    }
    if (auto result = markedOrUtf8(bytes))
        return *std::move(result);

    if (!choice.automatic) {
        const int position = positionOrFirst(choice.position);
        if (auto text = decodeAs(bytes, position))
            return decoded(*std::move(text), position);
        if (auto text = StrictDecoder::decodeUtf8(bytes))
            return decoded(*std::move(text), kUtf8Position);
        return decoded(StrictDecoder::decodeLatin1(bytes), kLatin1Position);
    }

    if (StrictDecoder::isAscii(bytes))
        return decoded(QString::fromLatin1(bytes), kUtf8Position);

    Decoded result;
    result.candidates = EncodingDetection::weigh(bytes, hints);
    // The lines weighed may not hold every byte: the best reading that decodes the whole file wins.
    for (Candidate &candidate : result.candidates) {
        if (result.position >= 0)
            break;
        if (auto whole = decodeAs(bytes, candidate.position)) {
            candidate.text = *std::move(whole);
            candidate.sampled = false;
            result.text = candidate.text;
            result.position = candidate.position;
            result.encodingName = candidate.name;
        } else {
            candidate.reason += QStringLiteral("; not valid in the whole file");
        }
    }
    if (result.position < 0) {
        Decoded fallback = decoded(StrictDecoder::decodeLatin1(bytes), kLatin1Position);
        fallback.candidates = std::move(result.candidates);
        return fallback;
    }
    return result;
}

QList<SubtitleDecoding::Candidate> SubtitleDecoding::bestReadings(QByteArrayView bytes, const Hints &hints, int count)
{
    // What decides before any weighing comes first, then the weighed readings.
    const Decoded first = decodeImport(bytes, ImportChoice(), hints);
    QList<Candidate> pool = first.candidates;
    if (pool.isEmpty()) {
        Candidate decided;
        decided.position = first.position;
        decided.name = first.encodingName;
        decided.text = first.text;
        decided.score = 1;
        decided.reason = QStringLiteral("decided before weighing (byte-order mark, UTF-16 or UTF-8)");
        pool.append(decided);
        if (!StrictDecoder::isAscii(bytes) && !byteOrderMarkEncoding(bytes))
            pool += EncodingDetection::weigh(bytes, hints);
    }
    QList<Candidate> readings;
    for (Candidate &candidate : pool) {
        if (readings.size() >= count)
            break;
        // The whole file must decode in each, and each must read differently.
        if (candidate.sampled) {
            auto whole = decodeAs(bytes, candidate.position);
            if (!whole)
                continue;
            candidate.text = *std::move(whole);
            candidate.sampled = false;
        }
        const bool seen = std::any_of(readings.cbegin(), readings.cend(),
            [&](const Candidate &reading) { return reading.text == candidate.text; });
        if (!seen)
            readings.append(std::move(candidate));
    }
    return readings;
}

QString SubtitleDecoding::convertUploadResult(QByteArrayView bytes, int position)
{
    return decodeImport(bytes, ImportChoice{ false, position }, Hints()).text;
}

std::optional<QString> SubtitleDecoding::convertDownloadResult2(
    QByteArrayView bytes, const QString &language, const QString &encodingName)
{
    // Downloads are asked for in UTF-8. A file that reads as UTF-8 and is not plain ASCII is
    // UTF-8 whatever its own encoding was; any other (a service that ignored the request) goes
    // through its language's rule.
    if (!StrictDecoder::isAscii(bytes)) {
        if (auto text = EncodingConverters::decode(bytes, kUtf8))
            return text;
    }
    return byLanguage(bytes, language, encodingName);
}
