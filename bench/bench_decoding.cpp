// Decoding speed of subtitle bytes, in MB/s (1 MB = 10^6 bytes).
//
// On these virtual machines the first touch of freshly mapped memory can cost more than decoding,
// so each figure is given twice: "cold" decodes into newly mapped memory on every run (glibc maps
// and unmaps blocks this large), "warm" into reused memory, with glibc told to keep freed blocks.
#include "model/SubtitleDecoding.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringEncoder>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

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

struct Case
{
    const char *name;
    QByteArray bytes;
    std::function<qsizetype(QByteArrayView)> decode;
};

/** Best time of `runs` decodings, in nanoseconds; the number of characters decoded. */
std::pair<qint64, qsizetype> bestOf(int runs, const Case &c)
{
    qint64 best = std::numeric_limits<qint64>::max();
    qsizetype length = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        length = c.decode(c.bytes);
        best = std::min(best, timer.nsecsElapsed());
    }
    return { best, length };
}

} // namespace

int main()
{
    const qsizetype size = 50'000'000;
    const QString english = QStringLiteral("I never thought we'd make it this far, did you?");
    const QString russian = QStringLiteral("Я никогда не думал, что мы зайдём так далеко, а ты?");

    const QByteArray englishUtf8 = subtitleFile(size, english);
    const QByteArray russianUtf8 = subtitleFile(size, russian);
    const QByteArray russian1251 = toWindows1251(QString::fromUtf8(russianUtf8));

    std::vector<Case> cases;
    cases.push_back({ "UTF-8, English (standardDecoding)", englishUtf8,
        [](QByteArrayView b) { return SubtitleDecoding::standardDecoding(b).size(); } });
    // The same bytes as a download: all ASCII, so they go through the language's rule after one
    // look for a byte beyond ASCII. The ratio to the line above is that look's cost.
    cases.push_back({ "UTF-8, English (eng, as a download)", englishUtf8, [](QByteArrayView b) {
                         return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("eng"), QString())->size();
                     } });
    cases.push_back({ "UTF-8, Russian (rus, \"UTF-8\")", russianUtf8, [](QByteArrayView b) {
                         return SubtitleDecoding::convertDownloadResult2(
                             b, QStringLiteral("rus"), QStringLiteral("UTF-8"))
                             ->size();
                     } });
    cases.push_back({ "windows-1251, Russian (rus, \"CP1251\")", russian1251, [](QByteArrayView b) {
                         return SubtitleDecoding::convertDownloadResult2(
                             b, QStringLiteral("rus"), QStringLiteral("CP1251"))
                             ->size();
                     } });
    cases.push_back(
        { "not UTF-8: ISO-8859-1 (eng)", russian1251, [](QByteArrayView b) {
             return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("eng"), QString())->size();
         } });
    QStringEncoder toEucKr("EUC-KR");
    if (toEucKr.isValid()) {
        const QString korean = QStringLiteral("우리가 여기까지 올 줄은 정말 몰랐어, 너는?");
        cases.push_back({ "EUC-KR, Korean (kor), streamed through ICU",
            toEucKr(QString::fromUtf8(subtitleFile(size, korean))), [](QByteArrayView b) {
                return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("kor"), QString())->size();
            } });
    }

    QStringEncoder toShiftJis("Shift_JIS");
    if (toShiftJis.isValid()) {
        const QString japanese = QStringLiteral("ここまで来られるとは思わなかった。君は？");
        cases.push_back({ "Shift_JIS, Japanese (jpn), streamed through ICU",
            toShiftJis(QString::fromUtf8(subtitleFile(size, japanese))), [](QByteArrayView b) {
                return SubtitleDecoding::convertDownloadResult2(b, QStringLiteral("jpn"), QString())->size();
            } });
    }

    std::vector<qint64> cold;
    for (const Case &c : cases)
        cold.push_back(bestOf(3, c).first);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const auto [warm, length] = bestOf(5, c);
        auto rate = [&](qint64 ns) { return c.bytes.size() / (ns / 1e9) / 1e6; };
        std::printf("%-44s %5.1f MB  cold %7.1f MB/s  warm %7.1f MB/s  (%lld characters)\n", c.name,
            c.bytes.size() / 1e6, rate(cold[i]), rate(warm), static_cast<long long>(length));
    }
    return 0;
}
