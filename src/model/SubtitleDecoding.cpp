#include "model/SubtitleDecoding.h"

#include "model/AllEncodings.h"
#include "model/EncodingConverters.h"

#include "platform/UserSettings.h"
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

QString SubtitleDecoding::convertUploadResult(QByteArrayView bytes, int position)
{
    const Encoding &entry = AllEncodings::encodings().at(positionOrFirst(position));
    if (auto text = EncodingConverters::decode(bytes, EncodingConverters::of(entry)))
        return *text;
    return standardDecoding(bytes);
}

std::optional<QString> SubtitleDecoding::convertDownloadResult2(
    QByteArrayView bytes, const QString &language, const QString &encodingName)
{
    const bool namedUtf8 = encodingName == QLatin1StringView("UTF-8");

    if (language == QLatin1StringView("jpn"))
        return firstThatFits(bytes, { kUtf8, kShiftJis, kMacJapanese, kWindows932 });
    if (language == QLatin1StringView("heb"))
        return firstThatFits(bytes, { kWindows1255 });
    if (language == QLatin1StringView("ara")) {
        if (auto text = firstThatFits(bytes, { kWindows1256 }))
            return text;
        return standardDecoding(bytes);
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
    return standardDecoding(bytes);
}
