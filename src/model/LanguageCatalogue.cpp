/*
 * Holds the single list of 30 selectable languages and translates between stored three-letter
 * codes and the subtitle REST API's codes. The constructor builds the list from code and title
 * rows, with flags taken from Language::initWithLanguageCode. Lookups by code scan that list in
 * order. apiLanguageCode tries the catalogue's own table before the ISO table. languageCodeFromApi
 * inverts both tables once. apiLanguageFilter maps, deduplicates and sorts codes, and logs each
 * unmapped code once per process.
 */
#include "model/LanguageCatalogue.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QSet>

#include "model/AllLanguages.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

LanguageCatalogue &LanguageCatalogue::sharedInstance()
{
    static LanguageCatalogue instance; // initialised once, thread-safe
    return instance;
}

LanguageCatalogue::LanguageCatalogue()
{
    const std::pair<const char16_t *, const char16_t *> rows[] = {
        {u"eng", u"English"},
        {u"spa", u"Español"},
        {u"ara", u"العربية"},
        {u"ben", u"বাংলা"},
        {u"chi", u"中文"},
        {u"zht", u"漢語"},
        {u"zhe", u"Chinese bilingual"},
        {u"dan", u"dansk"},
        {u"fre", u"français"},
        {u"ger", u"Deutsch"},
        {u"ell", u"ελληνικά"},
        {u"fin", u"suomi"},
        {u"hun", u"magyar"},
        {u"ind", u"bahasa Indonesia"},
        {u"hin", u"हिन्दी"},
        {u"pan", u"ਪੰਜਾਬੀ"},
        {u"heb", u"עברית"},
        {u"ita", u"italiano"},
        {u"jpn", u"日本語"},
        {u"may", u"bahasa Melayu"},
        {u"dut", u"Nederlands"},
        {u"pol", u"język polski"},
        {u"por", u"português"},
        {u"pob", u"português brasil"},
        {u"rus", u"русский язык"},
        {u"kor", u"한국어"},
        {u"swe", u"Svenska"},
        {u"tha", u"ไทย"},
        {u"tur", u"Türkçe"},
        {u"vie", u"Tiếng Việt"},
    };
    // Reserving up front means the appends below never reallocate.
    m_languages.reserve(std::size(rows));
    for (const auto &[code, title] : rows)
        m_languages.append(Language::initWithLanguageCode(QString::fromUtf16(code), QString::fromUtf16(title)));
}

// The pointer aims into m_languages itself, so callers can flip the stored entry's selected flag
// through it.
Language *LanguageCatalogue::getLanguageWithCode(const QString &code)
{
    for (Language &language : m_languages) {
        if (language.languageCode == code)
            return &language;
    }
    return nullptr;
}

std::optional<QString> LanguageCatalogue::getLanguageTitleWithCode(const QString &code) const
{
    for (const Language &language : m_languages) {
        if (language.languageCode == code)
            return language.languageTitle;
    }
    return std::nullopt;
}

QString LanguageCatalogue::defaultLanguageCode(const QStringList &preferredLanguages)
{
    // An empty list yields an empty identifier, which the resolver turns into "eng".
    return Language::extractThreeCharCodeFromTwoCharCode(preferredLanguages.value(0));
}

QStringList LanguageCatalogue::userLanguages(const UserSettings &settings, const QStringList &preferredLanguages)
{
    return settings.userLanguages().value_or(QStringList{defaultLanguageCode(preferredLanguages)});
}

QString LanguageCatalogue::languageFilter(const QStringList &codes)
{
    return codes.join(u',');
}

namespace {
// The catalogue's codes in the REST API's terms; "pb" is the short form of Brazilian Portuguese.
const QHash<QString, QString> &catalogueApiCodes()
{
    static const QHash<QString, QString> codes{
        {u"eng"_s, u"en"_s},    {u"spa"_s, u"es"_s},    {u"ara"_s, u"ar"_s},    {u"ben"_s, u"bn"_s},
        {u"chi"_s, u"zh-cn"_s}, {u"zht"_s, u"zh-tw"_s}, {u"zhe"_s, u"ze"_s},    {u"dan"_s, u"da"_s},
        {u"fre"_s, u"fr"_s},    {u"ger"_s, u"de"_s},    {u"ell"_s, u"el"_s},    {u"fin"_s, u"fi"_s},
        {u"hun"_s, u"hu"_s},    {u"ind"_s, u"id"_s},    {u"hin"_s, u"hi"_s},    {u"pan"_s, u"pa"_s},
        {u"heb"_s, u"he"_s},    {u"ita"_s, u"it"_s},    {u"jpn"_s, u"ja"_s},    {u"may"_s, u"ms"_s},
        {u"dut"_s, u"nl"_s},    {u"pol"_s, u"pl"_s},    {u"por"_s, u"pt-pt"_s}, {u"pob"_s, u"pt-br"_s},
        {u"rus"_s, u"ru"_s},    {u"kor"_s, u"ko"_s},    {u"swe"_s, u"sv"_s},    {u"tha"_s, u"th"_s},
        {u"tur"_s, u"tr"_s},    {u"vie"_s, u"vi"_s},    {u"pb"_s, u"pt-br"_s},
    };
    return codes;
}

// Three-letter codes of Debian's ISO 639-2 list by their two-letter code.
const QHash<QString, QString> &iso6391Codes()
{
    static const QHash<QString, QString> codes{
#include "model/Iso6391Table.inc"
    };
    return codes;
}
} // namespace

std::optional<QString> LanguageCatalogue::apiLanguageCode(const QString &code)
{
    // Input is normalised first, so " POR " is looked up as "por". The catalogue table is checked
    // before the ISO table, so its regional forms win for the same key.
    const QString key = code.trimmed().toLower();
    if (const auto found = catalogueApiCodes().constFind(key); found != catalogueApiCodes().constEnd())
        return *found;
    if (const auto found = iso6391Codes().constFind(key); found != iso6391Codes().constEnd())
        return *found;
    return std::nullopt;
}

std::optional<QString> LanguageCatalogue::languageCodeFromApi(const QString &apiCode)
{
    // The reverse table is built once, under the language's thread-safe static initialisation.
    static const QHash<QString, QString> stored = [] {
        QHash<QString, QString> reverse;
        // Other codes first, so that the catalogue's own codes win where both name a language; of two
        // three-letter codes the one the app names (the bibliographic one) wins.
        for (auto it = iso6391Codes().constBegin(); it != iso6391Codes().constEnd(); ++it) {
            const auto known = reverse.constFind(it.value());
            // When two ISO keys share an API code, the first one kept is replaced only if it has
            // no AllLanguages name and the newcomer has one.
            if (known == reverse.constEnd() || (!AllLanguages::getNameWithCode(*known) && AllLanguages::getNameWithCode(it.key())))
                reverse.insert(it.value(), it.key());
        }
        for (auto it = catalogueApiCodes().constBegin(); it != catalogueApiCodes().constEnd(); ++it) {
            // Two-letter keys such as "pb" are skipped, so "pt-br" maps back to "pob" whatever the
            // hash's iteration order.
            if (it.key().size() == 3)
                reverse.insert(it.value(), it.key());
        }
        // These are inserted last, so plain "pt" and "zh" give "por" and "chi" whatever the
        // earlier loops stored for them.
        reverse.insert(u"pt"_s, u"por"_s);
        reverse.insert(u"zh"_s, u"chi"_s);
        return reverse;
    }();
    const auto found = stored.constFind(apiCode.trimmed().toLower());
    if (found == stored.constEnd())
        return std::nullopt;
    return *found;
}

QString LanguageCatalogue::apiLanguageFilter(const QStringList &codes)
{
    // Both statics live across calls; the mutex guards the logged set when calls run concurrently.
    static QMutex mutex;
    static QSet<QString> logged;
    QStringList api;
    for (const QString &code : codes) {
        if (const auto mapped = apiLanguageCode(code)) {
            // Different stored codes can share one API code, and it is kept once: "pob" and "pb"
            // both add a single "pt-br".
            if (!api.contains(*mapped))
                api.append(*mapped);
            continue;
        }
        // The lock is taken only for codes without a mapping, so the common path never waits.
        const QMutexLocker lock(&mutex);
        if (!logged.contains(code)) {
            logged.insert(code);
            qInfo().noquote() << u"The subtitle service's REST API has no code for the language \"%1\": left out of the search"_s.arg(code);
        }
    }
    // Sorting makes the parameter independent of input order: ["spa","eng"] gives "en,es".
    api.sort();
    return api.join(u',');
}
