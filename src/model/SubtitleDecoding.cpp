#include "model/SubtitleDecoding.h"

#include "model/AllEncodings.h"
#include "model/EncodingConverters.h"

#include <QSettings>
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

int SubtitleDecoding::storedEncodingPosition()
{
    bool isNumber = false;
    const int position = QSettings().value(Encoding::Key(), 0).toInt(&isNumber);
    return isNumber ? positionOrFirst(position) : 0;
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
        return firstThatFits(bytes, { kUtf8, P(8), CF(0x0001), CF(0x0420) });
    if (language == QLatin1StringView("heb"))
        return firstThatFits(bytes, { CF(0x0505) });
    if (language == QLatin1StringView("ara")) {
        if (auto text = firstThatFits(bytes, { CF(0x0506) }))
            return text;
        return standardDecoding(bytes);
    }
    if (language == QLatin1StringView("chi"))
        return firstThatFits(bytes, { kUtf8, CF(0x0421), CF(0x0019), CF(0x0632), CF(0x0930) });
    if (language == QLatin1StringView("zht"))
        return firstThatFits(bytes, { CF(0x0423) });
    if (language == QLatin1StringView("kor"))
        return firstThatFits(bytes, { kUtf8, CF(0x0940) });
    if (language == QLatin1StringView("ell"))
        return namedUtf8 ? firstThatFits(bytes, { kUtf8 }) : firstThatFits(bytes, { CF(0x0503) });
    if (language == QLatin1StringView("rus")) {
        if (namedUtf8) {
            if (auto text = firstThatFits(bytes, { kUtf8 }))
                return text;
        }
        return firstThatFits(bytes, { P(11), CF(0x041B), CF(0x0A02) });
    }
    if (language == QLatin1StringView("tha"))
        return firstThatFits(bytes, { CF(0x0015), CF(0x020B), CF(0x041D) });
    // "eng", "spa", "fre" ... and every language without a rule of its own.
    return standardDecoding(bytes);
}
