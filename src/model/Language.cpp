/*
 * Builds Language values and maps language codes through three lookups. Two tables are
 * function-local statics, built once on their first call: flag file names by three-letter code,
 * and three-letter codes by two-letter code. initWithLanguageCode reads the flag table.
 * extractThreeCharCodeFromTwoCharCode reads the code table, first with the whole identifier and
 * then with the part before the first "-" or "_".
 */
#include "model/Language.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

Language Language::initWithLanguageCode(const QString &code, const QString &title)
{
    Language language;
    language.languageCode = code;
    language.languageTitle = title;
    // A code missing from the flag table leaves languageImage absent rather than empty.
    const auto flag = languageImages().constFind(code);
    if (flag != languageImages().constEnd())
        language.languageImage = *flag;
    return language;
}

const QHash<QString, QString> &Language::languageImages()
{
    static const QHash<QString, QString> images{
        {u"eng"_s, u"United_Kingdom.png"_s}, {u"spa"_s, u"Spain.png"_s},
        {u"ara"_s, u"ArabLeague.png"_s},     {u"ben"_s, u"Bangladesh.png"_s},
        {u"chi"_s, u"China.png"_s},          {u"zht"_s, u"China.png"_s},
        {u"zhe"_s, u"ChinaUK.png"_s},        {u"dan"_s, u"Denmark.png"_s},
        {u"fre"_s, u"France.png"_s},         {u"ger"_s, u"Germany.png"_s},
        {u"ell"_s, u"Greece.png"_s},         {u"fin"_s, u"Finland.png"_s},
        {u"hun"_s, u"Hungary.png"_s},        {u"ind"_s, u"Indonesia.png"_s},
        {u"hin"_s, u"India.png"_s},          {u"pan"_s, u"punjabi.png"_s},
        {u"heb"_s, u"Israel.png"_s},         {u"ita"_s, u"Italy.png"_s},
        {u"jpn"_s, u"Japan.png"_s},          {u"may"_s, u"Malaysia.png"_s},
        {u"dut"_s, u"Netherlands.png"_s},    {u"pol"_s, u"Poland.png"_s},
        {u"por"_s, u"Portugal.png"_s},       {u"pob"_s, u"Brazil.png"_s},
        {u"rus"_s, u"Russian_Federation.png"_s}, {u"kor"_s, u"South_Korea.png"_s},
        {u"swe"_s, u"Sweden.png"_s},         {u"tha"_s, u"Thailand.png"_s},
        {u"tur"_s, u"Turkey.png"_s},         {u"vie"_s, u"Vietnam.png"_s},
        {u"upl"_s, u"dropbox-flag.png"_s},   {u"srt"_s, u"folder-flag.png"_s},
    };
    return images;
}

const QHash<QString, QString> &Language::getThreeCharCodeFromTwoCharCode()
{
    static const QHash<QString, QString> codes{
        {u"es"_s, u"spa"_s}, {u"en"_s, u"eng"_s}, {u"zh"_s, u"chi"_s}, {u"ar"_s, u"ara"_s},
        {u"bn"_s, u"ben"_s}, {u"pb"_s, u"pob"_s}, {u"da"_s, u"dan"_s}, {u"nl"_s, u"dut"_s},
        {u"fr"_s, u"fre"_s}, {u"de"_s, u"ger"_s}, {u"el"_s, u"ell"_s}, {u"fi"_s, u"fin"_s},
        {u"hu"_s, u"hun"_s}, {u"hi"_s, u"hin"_s}, {u"id"_s, u"ind"_s}, {u"he"_s, u"heb"_s},
        {u"it"_s, u"ita"_s}, {u"ja"_s, u"jpn"_s}, {u"ms"_s, u"may"_s}, {u"pa"_s, u"pan"_s},
        {u"pl"_s, u"pol"_s}, {u"pt"_s, u"por"_s}, {u"ru"_s, u"rus"_s}, {u"ko"_s, u"kor"_s},
        {u"sv"_s, u"swe"_s}, {u"th"_s, u"tha"_s}, {u"tr"_s, u"tur"_s}, {u"vi"_s, u"vie"_s},
    };
    return codes;
}

QString Language::extractThreeCharCodeFromTwoCharCode(const QString &identifier)
{
    const auto &table = getThreeCharCodeFromTwoCharCode();
    // An exact two-letter match wins before any splitting, so "de" gives "ger" directly.
    if (const auto found = table.constFind(identifier); found != table.constEnd())
        return *found;

    // Devices report a region or script part ("de-DE", "pt_BR", "zh-Hant-TW"): fall back to the language part.
    static const QRegularExpression separator(u"[-_]"_s);
    const qsizetype cut = identifier.indexOf(separator);
    // -1 means there is no separator, and 0 means the identifier starts with one, so there is no
    // language part to look up; an empty identifier also lands here and gives "eng".
    if (cut <= 0)
        return u"eng"_s;
    const QString languagePart = identifier.left(cut);
    const QString rest = identifier.mid(cut + 1);
    // Only the last section is compared, so "pt-BR", "pt_BR" and "pt-Latn-BR" all give "pob",
    // while "pt-PT" falls through to "por".
    if (languagePart == u"pt" && rest.section(separator, -1) == u"BR")
        return table.value(u"pb"_s);
    // An unknown language part, such as "xx-YY", also gives "eng".
    return table.value(languagePart, u"eng"_s);
}
