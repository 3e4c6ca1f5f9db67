#include "model/EncodingDetection.h"

#include "model/AllEncodings.h"
#include "model/EncodingConverters.h"
#include "model/TextLanguages.h"
#include "platform/CharsetDetector.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using SubtitleDecoding::Candidate;
using SubtitleDecoding::Hints;
using TextLanguages::Kind;
using TextLanguages::Profile;

namespace {

/** The subtitle lines weighed: enough for hundreds of cues, little enough to try every encoding on. */
constexpr qsizetype kSampleLimit = 8 * 1024;
constexpr qsizetype kDetectorLimit = 4 * 1024;

struct KnownName
{
    int position;
    const char *name;
};

// Other names of the catalogue's entries, as files, file names and the subtitle service give them.
const KnownName kNames[] = {
    { 0, "UTF-8" }, { 1, "US-ASCII" }, { 1, "ASCII" }, { 3, "EUC-JP" }, { 6, "Shift_JIS" }, { 6, "SJIS" },
    { 7, "UTF-16" }, { 8, "Windows-1251" }, { 8, "CP1251" }, { 9, "Windows-1252" }, { 9, "CP1252" },
    { 10, "Windows-1253" }, { 10, "CP1253" }, { 11, "Windows-1254" }, { 11, "CP1254" }, { 12, "Windows-1250" },
    { 12, "CP1250" }, { 13, "ISO-2022-JP" }, { 15, "UTF-16BE" }, { 16, "UTF-16LE" }, { 17, "UTF-32" },
    { 18, "UTF-32BE" }, { 19, "UTF-32LE" }, { 26, "MacGreek" }, { 26, "x-mac-greek" }, { 27, "MacCyrillic" },
    { 27, "x-mac-cyrillic" }, { 27, "Mac-Cyrillic" }, { 48, "MacCentralEurope" }, { 48, "Mac-CentralEurope" },
    { 48, "x-mac-ce" }, { 54, "MacIcelandic" }, { 54, "MacRoman" }, { 54, "macintosh" }, { 59, "MacUkrainian" },
    { 62, "ISO-8859-1" }, { 62, "Latin1" }, { 63, "ISO-8859-2" }, { 64, "ISO-8859-3" }, { 65, "ISO-8859-4" },
    { 66, "ISO-8859-9" }, { 67, "ISO-8859-10" }, { 68, "ISO-8859-13" }, { 69, "ISO-8859-14" },
    { 70, "ISO-8859-15" }, { 71, "ISO-8859-5" }, { 72, "ISO-8859-6" }, { 73, "ISO-8859-7" }, { 74, "ISO-8859-8" },
    { 74, "ISO-8859-8-I" }, { 75, "ISO-8859-11" }, { 75, "TIS-620" }, { 76, "IBM437" }, { 76, "CP437" },
    { 77, "IBM737" }, { 78, "IBM775" }, { 79, "IBM850" }, { 79, "CP850" }, { 80, "IBM851" }, { 81, "IBM852" },
    { 81, "CP852" }, { 82, "IBM855" }, { 82, "CP855" }, { 83, "IBM857" }, { 84, "IBM860" }, { 85, "IBM861" },
    { 86, "IBM862" }, { 87, "IBM863" }, { 88, "IBM864" }, { 89, "IBM865" }, { 90, "IBM866" }, { 90, "CP866" },
    { 91, "IBM869" }, { 92, "Windows-874" }, { 92, "CP874" }, { 93, "Windows-932" }, { 93, "CP932" },
    { 94, "Windows-936" }, { 94, "CP936" }, { 95, "Windows-949" }, { 95, "CP949" }, { 95, "UHC" },
    { 96, "Windows-950" }, { 96, "CP950" }, { 101, "Windows-1255" }, { 101, "CP1255" }, { 102, "Windows-1256" },
    { 102, "CP1256" }, { 103, "Windows-1257" }, { 103, "CP1257" }, { 104, "Windows-1258" }, { 104, "CP1258" },
    { 105, "Johab" }, { 115, "GBK" }, { 116, "GB18030" }, { 128, "ISO-2022-KR" },
    { 126, "ISO-2022-CN" }, { 131, "EUC-TW" }, { 132, "EUC-KR" }, { 134, "KOI8-R" }, { 135, "Big5" },
    { 137, "HZ-GB-2312" }, { 138, "Big5-HKSCS" }, { 139, "VISCII" }, { 140, "KOI8-U" }, { 145, "UTF-7" },
};

/** A name without case, hyphens, underscores and spaces: "windows-1251" and "WINDOWS_1251" meet. */
QByteArray folded(QByteArrayView name)
{
    QByteArray key;
    key.reserve(name.size());
    for (const char c : name) {
        if (c != '-' && c != '_' && c != ' ')
            key += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return key;
}

// ---- What a reading's text looks like -------------------------------------------------------

/** How a reading's text looks, gathered in one pass; the same for every language it is fitted to. */
struct Features
{
    int asciiLetters = 0;
    /** Non-ASCII letters and combining marks, each counted under its lower case in `histogram`. */
    int letters = 0;
    int uppers = 0;
    /** A lower-case letter followed by an upper-case one within a word, one of them beyond ASCII. */
    int flips = 0;
    /** Controls (C0 but tab and line ends, C1), private use, replacement and non-characters. */
    int bad = 0;
    /** Non-ASCII signs text seldom has: ¤ ¦ § © ± ½ box drawing... */
    int odd = 0;
    int punctuation = 0;
    std::vector<std::pair<char16_t, int>> histogram;
};

/** Characters beyond ASCII that ordinary subtitle text has besides letters. */
bool isUsualSign(char16_t c)
{
    switch (c) {
    case 0x00A0: case 0x00AB: case 0x00BB: case 0x00A1: case 0x00BF: case 0x00B0: case 0x00B7: case 0x00B4:
    case 0x00A3: case 0x20AC: case 0x2116: case 0x2022: case 0x2026: case 0x266A: case 0x266B: case 0x2039:
    case 0x203A: case 0x0387: case 0x037E: case 0x060C: case 0x061B: case 0x061F: case 0x06D4: case 0x05BE:
    case 0x05C0: case 0x05C3: case 0x05F3: case 0x05F4: case 0x30FB: case 0xFEFF:
        return true;
    default:
        break;
    }
    return (c >= 0x2000 && c <= 0x201F) // spaces, joiners, direction marks, dashes, quotation marks
        || (c >= 0x202A && c <= 0x202F) // direction embeddings and overrides, narrow space
        || (c >= 0x2066 && c <= 0x2069) // direction isolates
        || (c >= 0x3000 && c <= 0x303F) // CJK punctuation
        || (c >= 0xFF01 && c <= 0xFF65) || (c >= 0xFFE0 && c <= 0xFFE6); // full-width forms
}

/** One counter per UTF-16 unit, reset after each use through the list of those touched. */
struct Counter
{
    std::vector<int> counts = std::vector<int>(0x10000, 0);
    std::vector<char16_t> touched;
};

Features featuresOf(const QString &text)
{
    thread_local Counter counter;
    Features f;
    bool previousLower = false;
    bool previousNonAscii = false;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    auto count = [&](char16_t key) {
        if (counter.counts[key]++ == 0)
            counter.touched.push_back(key);
        ++f.letters;
    };
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            const bool upper = c >= 'A' && c <= 'Z';
            const bool lower = c >= 'a' && c <= 'z';
            if (upper || lower) {
                ++f.asciiLetters;
                if (upper && previousLower && previousNonAscii)
                    ++f.flips;
                previousLower = lower;
                previousNonAscii = false;
                continue;
            }
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                ++f.bad;
            if (c == 0x7F)
                ++f.bad;
            previousLower = false;
            continue;
        }
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            count(0xD800); // a character past the BMP: rare in subtitles, counted as one kind
            ++p;
            previousLower = false;
            continue;
        }
        const QChar::Category category = QChar::category(char32_t(c));
        const bool mark = category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing;
        if (mark || (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other)) {
            const bool upper = category == QChar::Letter_Uppercase || category == QChar::Letter_Titlecase;
            if (upper) {
                ++f.uppers;
                if (previousLower)
                    ++f.flips;
                const char16_t folded = char16_t(QChar::toLower(char32_t(c)));
                count(folded < 0x80 ? c : folded);
            } else {
                count(c);
            }
            if (!mark) {
                previousLower = category == QChar::Letter_Lowercase;
                previousNonAscii = true;
            }
            continue;
        }
        previousLower = false;
        if ((c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD || c >= 0xFFFE
            || QChar::isSurrogate(c) || category == QChar::Other_NotAssigned)
            ++f.bad;
        else if (isUsualSign(c) || category == QChar::Number_DecimalDigit || category == QChar::Separator_Space)
            ++f.punctuation;
        else
            ++f.odd;
    }
    f.histogram.reserve(counter.touched.size());
    for (const char16_t key : counter.touched) {
        f.histogram.emplace_back(key, counter.counts[key]);
        counter.counts[key] = 0;
    }
    counter.touched.clear();
    return f;
}

// ---- Languages as letter models -----------------------------------------------------------

enum class Class { Han, RareHan, Hiragana, Katakana, HalfwidthKana, Hangul, Jamo, Other };

Class classOf(char16_t c)
{
    if (c >= 0x4E00 && c <= 0x9FFF)
        return Class::Han;
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0xD800)
        return Class::RareHan;
    if (c >= 0x3041 && c <= 0x309F)
        return Class::Hiragana;
    if (c >= 0x30A0 && c <= 0x30FF)
        return Class::Katakana;
    if (c >= 0xFF61 && c <= 0xFF9F)
        return Class::HalfwidthKana;
    if (c >= 0xAC00 && c <= 0xD7A3)
        return Class::Hangul;
    if ((c >= 0x3130 && c <= 0x318F) || (c >= 0x1100 && c <= 0x11FF))
        return Class::Jamo;
    return Class::Other;
}

/** A language's letters as probabilities: what a right reading of its text is expected to hold. */
struct Model
{
    const Profile *profile = nullptr;
    QHash<char16_t, double> known;
    /** Log-probability of a letter by its class, for letters not in `known`. */
    double byClass[8] = {};
    /** The mean log-probability per letter of the language's own text, negated. */
    double entropy = 0;
    double nonAsciiShare = 0.97;
};

double logOfShare(double mass, double size)
{
    return std::log(mass / size);
}

Model alphabetModel(const Profile &profile)
{
    Model model;
    model.profile = &profile;
    model.nonAsciiShare = profile.nonAsciiShare;
    QList<char16_t> letters;
    for (const char16_t *c = profile.letters; *c; ++c) {
        if (!letters.contains(*c))
            letters.append(*c);
    }
    if (QLatin1StringView(profile.code) == QLatin1StringView("vie")) {
        for (char16_t c = 0x1EA1; c <= 0x1EF9; c += 2) { // the lower-case letters with tone marks
            if (!letters.contains(c))
                letters.append(c);
        }
    }
    // Letter frequencies fall off about exponentially with their rank.
    const double n = std::max<qsizetype>(letters.size(), 1);
    double total = 0;
    for (int i = 0; i < letters.size(); ++i)
        total += std::exp(-3.5 * i / n);
    const double knownMass = 0.995;
    for (int i = 0; i < letters.size(); ++i) {
        const double p = knownMass * std::exp(-3.5 * i / n) / total;
        model.known.insert(letters.at(i), std::log(p));
        model.entropy -= p * std::log(p) / knownMass;
    }
    for (double &logP : model.byClass)
        logP = std::log(0.0008);
    return model;
}

Model cjkModel(const Profile &profile)
{
    Model model;
    model.profile = &profile;
    QList<char16_t> common;
    for (const char16_t *c = profile.letters; *c; ++c) {
        if (!common.contains(*c))
            common.append(*c);
    }
    struct Mass
    {
        Class type;
        double mass;
        double size;
    };
    double commonMass = 0;
    std::vector<Mass> masses;
    switch (profile.kind) {
    case Kind::Chinese:
        commonMass = 0.6;
        masses = { { Class::Han, 0.36, 8000 }, { Class::RareHan, 0.005, 20000 }, { Class::Hiragana, 0.003, 90 },
            { Class::Katakana, 0.003, 96 }, { Class::HalfwidthKana, 0.001, 63 }, { Class::Hangul, 0.001, 11172 },
            { Class::Jamo, 0.001, 300 }, { Class::Other, 0.02, 500 } };
        break;
    case Kind::Japanese:
        commonMass = 0.22;
        masses = { { Class::Han, 0.17, 6000 }, { Class::RareHan, 0.003, 20000 }, { Class::Hiragana, 0.42, 86 },
            { Class::Katakana, 0.16, 96 }, { Class::HalfwidthKana, 0.002, 63 }, { Class::Hangul, 0.0005, 11172 },
            { Class::Jamo, 0.0005, 300 }, { Class::Other, 0.02, 500 } };
        break;
    default: // Korean
        commonMass = 0.6;
        masses = { { Class::Hangul, 0.37, 11172 }, { Class::Han, 0.005, 20000 }, { Class::RareHan, 0.001, 20000 },
            { Class::Hiragana, 0.001, 90 }, { Class::Katakana, 0.001, 96 }, { Class::HalfwidthKana, 0.0005, 63 },
            { Class::Jamo, 0.005, 300 }, { Class::Other, 0.02, 500 } };
        break;
    }
    const double commonLog = logOfShare(commonMass, double(common.size()));
    for (const char16_t c : common)
        model.known.insert(c, commonLog);
    model.entropy = -commonMass * commonLog;
    for (const Mass &m : masses) {
        model.byClass[int(m.type)] = logOfShare(m.mass, m.size);
        model.entropy -= m.mass * logOfShare(m.mass, m.size);
    }
    return model;
}

const std::vector<Model> &models()
{
    static const std::vector<Model> all = [] {
        std::vector<Model> built;
        for (const Profile &profile : TextLanguages::profiles())
            built.push_back(profile.kind == Kind::Alphabet ? alphabetModel(profile) : cjkModel(profile));
        return built;
    }();
    return all;
}

/** How well a reading's letters fit a language: about 0 for its own text, far below for other text. */
struct Fit
{
    double letters = 0;
    double share = 0;
};

Fit fitOf(const Model &model, const Features &f)
{
    double sum = 0;
    int counted = 0;
    const bool alphabet = model.profile->kind == Kind::Alphabet;
    for (const auto &[c, n] : f.histogram) {
        const auto found = model.known.constFind(c);
        double logP;
        if (found != model.known.constEnd())
            logP = *found;
        else
            logP = model.byClass[alphabet ? int(Class::Other) : int(classOf(c))];
        sum += n * logP;
        counted += n;
    }
    Fit fit;
    if (counted > 0) {
        // A text of few distinct letters may beat the entropy of a language of many; that is no merit.
        const double mean = std::clamp(sum / counted + model.entropy, -8.0, 0.1);
        // Few letters say less: a handful of umlauts is weak evidence either way.
        fit.letters = mean * counted / (counted + 3.0);
    }
    const double share = counted + f.asciiLetters > 0 ? double(counted) / (counted + f.asciiLetters) : 0;
    // A share of a few letters is no share: a single "Où" is no sign against French.
    const double letters = counted + f.asciiLetters;
    fit.share = 0.8 * std::abs(std::log((share + 0.01) / (model.nonAsciiShare + 0.01))) * letters / (letters + 30);
    return fit;
}

/** What any language holds against a reading: undefined-looking characters, odd signs, odd case. */
double anomaliesOf(const Features &f)
{
    const double nonAscii = std::max(1, f.letters + f.bad + f.odd + f.punctuation);
    double penalty = 1.0 * std::log1p(f.bad) + 8.0 * f.bad / nonAscii;
    penalty += 0.5 * std::log1p(f.odd) + 4.0 * f.odd / nonAscii;
    penalty += 0.4 * std::log1p(f.flips) + 4.0 * f.flips / std::max(1, f.letters);
    if (f.letters >= 20)
        penalty += 1.5 * std::max(0.0, double(f.uppers) / f.letters - 0.5);
    return penalty;
}

/** Rank of `position` among the profile's usual encodings; -1 when it is not one of them. */
int usualRank(const Profile &profile, int position)
{
    for (int i = 0; i < 8 && profile.positions[i] >= 0; ++i) {
        if (profile.positions[i] == position)
            return i;
    }
    return -1;
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

void appendNew(QList<int> &to, int position)
{
    if (position >= 0 && !to.contains(position))
        to.append(position);
}

} // namespace

QString EncodingDetection::nameOf(int position)
{
    if (position >= 0 && position < AllEncodings::kCount)
        return AllEncodings::encodings().at(position).desc;
    return QString();
}

int EncodingDetection::positionNamed(QByteArrayView name)
{
    const QByteArray key = folded(name);
    if (key.isEmpty())
        return -1;
    for (const KnownName &known : kNames) {
        if (folded(known.name) == key)
            return known.position;
    }
    if (key == "EUCCN" || key == "GB2312")
        return 116; // GB 18030 reads GB 2312 text alike
    const QList<Encoding> &catalogue = AllEncodings::encodings();
    for (int position = 0; position < catalogue.size(); ++position) {
        if (folded(catalogue.at(position).desc.toUtf8()) == key)
            return position;
    }
    return -1;
}

int EncodingDetection::utf16WithoutMark(QByteArrayView bytes)
{
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 8192) / 2;
    if (pairs < 8 || bytes.size() % 2 != 0)
        return -1;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == 0;
        oddZeros += bytes[2 * i + 1] == 0;
    }
    // ASCII characters (digits, timings, line ends) have a zero high byte; text characters seldom a
    // zero low byte.
    if (oddZeros * 4 >= pairs && evenZeros * 20 <= pairs)
        return 16; // UTF-16LE
    if (evenZeros * 4 >= pairs && oddZeros * 20 <= pairs)
        return 15; // UTF-16BE
    return -1;
}

QByteArray EncodingDetection::subtitleLines(QByteArrayView bytes, qsizetype limit)
{
    QByteArray lines;
    qsizetype start = 0;
    while (start < bytes.size() && lines.size() < limit) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        line = line.trimmed();
        if (line.isEmpty() || line.contains("-->"))
            continue;
        if (std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        lines += line;
        lines += '\n';
    }
    if (lines.isEmpty()) {
        // Not SubRip: the start of the bytes, cut at a line end where one is near.
        QByteArrayView head = bytes.first(std::min(bytes.size(), limit));
        const qsizetype lastLine = head.lastIndexOf('\n');
        if (head.size() < bytes.size() && lastLine > 0)
            head = head.first(lastLine);
        return head.toByteArray();
    }
    return lines;
}

QList<Candidate> EncodingDetection::weigh(QByteArrayView bytes, const Hints &hints)
{
    const QByteArray lines = subtitleLines(bytes, kSampleLimit);
    // The detector's statistics settle within a few kilobytes.
    const QList<CharsetDetector::Match> matches =
        CharsetDetector::detectAll(QByteArrayView(lines).first(std::min<qsizetype>(lines.size(), kDetectorLimit)));
    const std::vector<Model> &all = models();
    const std::span<const Profile> profiles = TextLanguages::profiles();

    // What is known of the language: the file name's tags, then the hinted codes, most likely first.
    std::vector<double> bonus(profiles.size(), 0);
    std::vector<QString> bonusWhy(profiles.size());
    auto hint = [&](const QList<int> &named, double weight, const QString &why) {
        for (const int index : named) {
            // English needs no letter beyond ASCII: its hint would favour readings that make none of them,
            // and it is the search language of many who read subtitles in another.
            if (*profiles[index].letters == u'\0')
                continue;
            if (weight > bonus[index]) {
                bonus[index] = weight;
                bonusWhy[index] = why;
            }
        }
    };
    hint(TextLanguages::profilesInFileName(hints.fileName), 1.0, QStringLiteral("file name"));
    int ranked = 0; // hints that name a language with letters beyond ASCII: the first weighs most
    for (const QString &language : hints.languages) {
        const QList<int> named = TextLanguages::profilesNamed(language);
        hint(named, ranked == 0 ? 0.7 : 0.5, QStringLiteral("hint ") + language);
        if (std::any_of(named.cbegin(), named.cend(), [&](int index) { return *profiles[index].letters != u'\0'; }))
            ++ranked;
    }

    // The encodings to try: the detector's, the hinted languages', then every language's.
    QList<int> positions;
    QHash<int, const CharsetDetector::Match *> detected;
    for (const CharsetDetector::Match &match : matches) {
        const int position = positionNamed(match.name);
        if (position >= 0 && !detected.contains(position)) {
            detected.insert(position, &match);
            appendNew(positions, position);
        }
    }
    std::vector<double> detectedLanguage(profiles.size(), 0);
    for (const CharsetDetector::Match &match : matches) {
        for (const int index : TextLanguages::profilesNamed(QString::fromLatin1(match.language)))
            detectedLanguage[index] = std::max(detectedLanguage[index], 0.2 * match.confidence / 100.0);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t index = 0; index < profiles.size(); ++index) {
            if ((bonus[index] > 0) == (pass == 0)) {
                for (int i = 0; i < 8 && profiles[index].positions[i] >= 0; ++i)
                    appendNew(positions, profiles[index].positions[i]);
            }
        }
    }

    // Readings fitted so far, by their text: encodings that agree on these lines share the
    // features and what the detector said of any of them.
    struct Reading
    {
        QString text;
        Features features;
        double detector = 0;
        QString detectorWhy;
    };
    std::vector<Reading> readings;
    struct Weighed
    {
        size_t reading;
        double score;
        QString why;
    };
    QList<Candidate> candidates;
    std::vector<Weighed> weighed;
    for (const int position : positions) {
        const Encoding &entry = AllEncodings::encodings().at(position);
        std::optional<QString> text = EncodingConverters::decode(lines, EncodingConverters::of(entry));
        if (!text)
            continue;
        auto same = std::find_if(readings.begin(), readings.end(), [&](const Reading &r) { return r.text == *text; });
        if (same == readings.end()) {
            readings.push_back({ *text, featuresOf(*text), 0, {} });
            same = readings.end() - 1;
        }
        if (const CharsetDetector::Match *match = detected.value(position)) {
            const double weight = 0.4 * match->confidence / 100.0;
            if (weight > same->detector) {
                same->detector = weight;
                same->detectorWhy = QStringLiteral("; detector +%1 (%2 %3%)")
                                        .arg(number(weight), QString::fromLatin1(match->name))
                                        .arg(match->confidence);
            }
        }
        const Features &features = same->features;
        double best = -1e9;
        QString why;
        for (size_t index = 0; index < all.size(); ++index) {
            const Fit fit = fitOf(all[index], features);
            const int rank = usualRank(profiles[index], position);
            const double usual = rank >= 0 ? 0.15 - 0.02 * rank : -0.25;
            const double score = fit.letters - fit.share + bonus[index] + detectedLanguage[index] + usual;
            if (score > best) {
                best = score;
                why = QStringLiteral("fits %1: letters %2, share -%3, usual %4")
                          .arg(QLatin1StringView(profiles[index].code), number(fit.letters), number(fit.share),
                              number(usual));
                if (bonus[index] > 0)
                    why += QStringLiteral(", %1 +%2").arg(bonusWhy[index], number(bonus[index]));
                if (detectedLanguage[index] > 0)
                    why += QStringLiteral(", detected language +%1").arg(number(detectedLanguage[index]));
            }
        }
        const double anomalies = anomaliesOf(features);
        why += QStringLiteral("; anomalies -%1 (%2 undefined-looking, %3 odd signs, %4 case flips)")
                   .arg(number(anomalies))
                   .arg(features.bad)
                   .arg(features.odd)
                   .arg(features.flips);
        weighed.push_back({ size_t(same - readings.begin()), best - anomalies, why });
        Candidate candidate;
        candidate.position = position;
        candidate.name = nameOf(position);
        candidate.text = *std::move(text);
        candidate.sampled = true;
        candidates.append(std::move(candidate));
    }
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const Reading &reading = readings[weighed[i].reading];
        candidates[i].score = weighed[i].score + reading.detector;
        candidates[i].reason = weighed[i].why + reading.detectorWhy;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
    return candidates;
}

int EncodingDetection::detectorAlone(QByteArrayView bytes)
{
    for (const CharsetDetector::Match &match : CharsetDetector::detectAll(bytes)) {
        const int position = positionNamed(match.name);
        if (position >= 0 && SubtitleDecoding::decodeAs(bytes, position))
            return position;
    }
    return -1;
}
