#include "platform/Logging.h"

#include <atomic>

namespace {
std::atomic<bool> verboseLines{false};

bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F)                         // C0, DEL, C1
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); // bidi overrides, isolates
}
} // namespace

namespace Logging {
void install()
{
    qSetMessagePattern(QStringLiteral("%{message}"));
}

void setVerbose(bool verbose)
{
    verboseLines = verbose;
}

bool verbose()
{
    return verboseLines;
}

QString escaped(QStringView text)
{
    qsizetype first = 0;
    while (first < text.size() && !needsEscape(text[first].unicode()))
        ++first;
    if (first == text.size())
        return text.toString();
    static constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + 16);
    out.append(text.first(first));
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!needsEscape(c)) {
            out.append(QChar(c));
        } else if (c <= 0xFF) {
            out.append(u"\\x").append(QLatin1Char(hex[c >> 4])).append(QLatin1Char(hex[c & 0xF]));
        } else {
            out.append(u"\\u{");
            for (int shift = 12; shift >= 0; shift -= 4)
                out.append(QLatin1Char(hex[(c >> shift) & 0xF]));
            out.append(u'}');
        }
    }
    return out;
}
} // namespace Logging
