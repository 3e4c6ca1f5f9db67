// Decoding speed of subtitle bytes, in MB/s (1 MB = 10^6 bytes).
//
// On these virtual machines the first touch of freshly mapped memory costs more than decoding
// (about 350 MB/s of pages), so each figure is given twice: "first" decodes into new memory, "warm"
// is the best later run, with glibc told to keep freed memory for reuse instead of unmapping it.
#include <malloc.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringEncoder>
#include <cstdio>
#include <functional>

#include "model/SubtitleDecoding.h"

namespace {

/** About `size` bytes of SubRip text with CR LF line ends, cue text from `line`. */
QByteArray subtitleFile(qsizetype size, const QString &line)
{
    QByteArray bytes;
    bytes.reserve(size + 200);
    for (int cue = 1; bytes.size() < size; ++cue) {
        const int second = cue % 60, minute = (cue / 60) % 60, hour = cue / 3600 % 12;
        bytes += QStringLiteral("%1\r\n%2:%3:%4,000 --> %2:%3:%4,900\r\n%5\r\n%5\r\n\r\n")
                     .arg(cue)
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg(minute, 2, 10, QLatin1Char('0'))
                     .arg(second, 2, 10, QLatin1Char('0'))
                     .arg(line)
                     .toUtf8();
    }
    return bytes;
}

QByteArray toWindows1251(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            bytes += char(0xC0 + (u - 0x0410));
        else
            bytes += '?';
    }
    return bytes;
}

void measure(const char *name, const QByteArray &bytes, const std::function<qsizetype(QByteArrayView)> &decode)
{
    qint64 first = 0;
    qint64 best = std::numeric_limits<qint64>::max();
    qsizetype length = 0;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer timer;
        timer.start();
        length = decode(bytes);
        const qint64 elapsed = timer.nsecsElapsed();
        if (run == 0)
            first = elapsed;
        else
            best = std::min(best, elapsed);
    }
    auto rate = [&](qint64 ns) { return bytes.size() / (ns / 1e9) / 1e6; };
    std::printf("%-46s %6.1f MB  first %7.1f MB/s  warm %7.1f MB/s  (%lld characters)\n", name,
                bytes.size() / 1e6, rate(first), rate(best), static_cast<long long>(length));
}

} // namespace

int main()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const qsizetype size = 50'000'000;
    const QString english = QStringLiteral("I never thought we'd make it this far, did you?");
    const QString russian = QStringLiteral("Я никогда не думал, что мы зайдём так далеко, а ты?");

    const QByteArray englishUtf8 = subtitleFile(size, english);
    const QByteArray russianUtf8 = subtitleFile(size, russian);
    const QByteArray russian1251 = toWindows1251(QString::fromUtf8(russianUtf8));

    measure("UTF-8, English (standardDecoding)", englishUtf8,
            [](QByteArrayView b) { return SubtitleDecoding::standardDecoding(b).size(); });
    measure("UTF-8, Russian (rus, \"UTF-8\")", russianUtf8, [](QByteArrayView b) {
        return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("rus"), QStringLiteral("UTF-8"))->size();
    });
    measure("windows-1251, Russian (rus, \"CP1251\")", russian1251, [](QByteArrayView b) {
        return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("rus"), QStringLiteral("CP1251"))->size();
    });
    measure("not UTF-8: ISO-8859-1 (eng)", russian1251, [](QByteArrayView b) {
        return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("eng"), QString())->size();
    });
    const QString korean = QStringLiteral("우리가 여기까지 올 줄은 정말 몰랐어, 너는?");
    QStringEncoder toEucKr("EUC-KR");
    if (toEucKr.isValid()) {
        const QByteArray koreanEucKr = toEucKr(QString::fromUtf8(subtitleFile(size, korean)));
        measure("EUC-KR, Korean (kor), streamed through ICU", koreanEucKr, [](QByteArrayView b) {
            return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("kor"), QString())->size();
        });
    }
    return 0;
}
