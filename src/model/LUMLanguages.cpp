#include "model/LUMLanguages.h"

#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

LUMLanguages &LUMLanguages::sharedInstance()
{
    static LUMLanguages instance; // initialised once, thread-safe
    return instance;
}

LUMLanguages::LUMLanguages()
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
    m_languages.reserve(std::size(rows));
    for (const auto &[code, title] : rows)
        m_languages.append(LUMLanguage::initWithLanguageCode(QString::fromUtf16(code), QString::fromUtf16(title)));
}

LUMLanguage *LUMLanguages::getLanguageWithCode(const QString &code)
{
    for (LUMLanguage &language : m_languages) {
        if (language.languageCode == code)
            return &language;
    }
    return nullptr;
}

std::optional<QString> LUMLanguages::getLanguageTitleWithCode(const QString &code) const
{
    for (const LUMLanguage &language : m_languages) {
        if (language.languageCode == code)
            return language.languageTitle;
    }
    return std::nullopt;
}

QString LUMLanguages::defaultLanguageCode(const QStringList &preferredLanguages)
{
    return LUMLanguage::extractThreeCharCodeFromTwoCharCode(preferredLanguages.value(0));
}

QStringList LUMLanguages::userLanguages(const UserSettings &settings, const QStringList &preferredLanguages)
{
    return settings.userLanguages().value_or(QStringList{defaultLanguageCode(preferredLanguages)});
}

QString LUMLanguages::languageFilter(const QStringList &codes)
{
    return codes.join(u',');
}
