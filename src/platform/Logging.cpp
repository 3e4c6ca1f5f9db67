#include "platform/Logging.h"

#include <QtGlobal>
#include <algorithm>

namespace {
bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F)                          // C0, DEL, C1
        || c == 0x200E || c == 0x200F                                     // bidi marks
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); // bidi overrides, isolates
}

QtMessageHandler writeLine = nullptr;

/** Every line, Qt's own too (such as a picture's failure with a server's words), is escaped. */
void writeEscaped(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    writeLine(type, context, Logging::escaped(message));
}
} // namespace

Q_LOGGING_CATEGORY(lcContent, "cinecue.content", QtInfoMsg)

namespace Logging {
void install()
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    if (!writeLine)
        writeLine = qInstallMessageHandler(writeEscaped);
}

void setVerbose(bool verbose)
{
    const_cast<QLoggingCategory &>(lcContent()).setEnabled(QtDebugMsg, verbose);
}

bool verbose()
{
    return lcContent().isDebugEnabled();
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

QByteArray escapedJson(const QByteArray &json)
{
    // C0 controls are JSON's own escapes in its strings already; outside them, line breaks lay it out.
    const auto needsJsonEscape = [](QChar c) { return c.unicode() >= 0x7F && needsEscape(c.unicode()); };
    const QString text = QString::fromUtf8(json);
    if (std::none_of(text.cbegin(), text.cend(), needsJsonEscape))
        return json;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (needsJsonEscape(c))
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        else
            out.append(c);
    }
    return out.toUtf8();
}
} // namespace Logging
