/*
 * Keeps a table of language profiles and finds the ones a tag or a file name points to. Each
 * profile holds a code, a space-separated list of tags, a script kind, characteristic letters, a
 * share and an encoding list ended by End; the letters, share and encodings are not read in this
 * file. profilesNamed matches one lower-cased word against every profile's tags, and
 * profilesInFileName splits a file's base name into words, asks profilesNamed about codes near its
 * end and about longer words anywhere, and gathers the matching indices without repeats.
 */
#include "model/TextLanguages.h"

#include <QRegularExpression>
#include <QSet>

namespace {

using TextLanguages::Kind;
using TextLanguages::Profile;

// Catalogue positions (AllEncodings) of the encodings subtitle files come in.
enum Position : int {
    // The values follow the catalogue, not declaration order (Win1251 = 8 comes after ShiftJis =
    // 6), so each one must be changed together with the catalogue entry it names.
    Utf8 = 0,
    EucJp = 3,
    ShiftJis = 6,
    Iso2022Jp = 13,
    Win1251 = 8,
    Win1252 = 9,
    Win1253 = 10,
    Win1254 = 11,
    Win1250 = 12,
    MacGreek = 26,
    MacCyrillic = 27,
    MacCentralEurope = 48,
    MacIcelandic = 54, // Mac OS Roman but for six letters
    MacUkrainian = 59,
    Latin1 = 62,
    Latin2 = 63,
    Latin3 = 64,
    Latin4 = 65,
    Latin5 = 66,
    Latin7 = 68,
    Latin9 = 70,
    IsoCyrillic = 71,
    IsoArabic = 72,
    IsoGreek = 73,
    IsoHebrew = 74,
    IsoThai = 75,
    Dos437 = 76,
    Dos737 = 77,
    Dos775 = 78,
    Dos850 = 79,
    Dos852 = 81,
    Dos857 = 83,
    Dos861 = 85,
    Dos862 = 86,
    Dos864 = 88,
    Dos866 = 90,
    Dos869 = 91,
    Win874 = 92,
    Win932 = 93,
    Win949 = 95,
    Win950 = 96,
    Win1255 = 101,
    Win1256 = 102,
    Win1257 = 103,
    Win1258 = 104,
    Gb18030 = 116,
    Iso2022Kr = 128,
    EucKr = 132,
    Koi8R = 134,
    Big5 = 135,
    HzGb2312 = 137,
    Big5Hkscs = 138,
    Koi8U = 140,
};

// Ends each encoding list in the table, whose lists differ in length.
constexpr int End = -1;

// Shared encoding lists for languages written with the same letters; each carries its own End, so
// it is used alone in braces, while Icelandic and Estonian spell out their own lists because their
// members differ.
#define WESTERN Win1252, Latin1, Latin9, MacIcelandic, Dos850, Dos437, End
#define CENTRAL Win1250, Latin2, MacCentralEurope, Dos852, End
#define BALTIC Win1257, Latin7, Latin4, Dos775, End

// Letter orders follow the usual letter frequency tables of each language; the shares of letters
// beyond ASCII are those of ordinary prose.
const Profile kProfiles[] = {
    { "rus", "rus ru russian", Kind::Alphabet, u"оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё", 0.97,
        { Win1251, Koi8R, Dos866, IsoCyrillic, MacCyrillic, Koi8U, End } },
    { "ukr", "ukr uk ua ukrainian", Kind::Alphabet, u"оанівтеирсклудмпязьбгчйхжїцшюєщфґ", 0.97,
        { Win1251, Koi8U, Koi8R, MacUkrainian, MacCyrillic, Dos866, End } },
    { "bel", "bel be belarusian", Kind::Alphabet, u"аонеіырсвлктдмузпяьчгйбшўхжцфюэё", 0.97,
        { Win1251, Koi8U, Dos866, MacCyrillic, End } },
    { "bul", "bul bg bulgarian", Kind::Alphabet, u"аоеинтрсвлкдпмзъягбчуйжхшщцюфь", 0.97,
        { Win1251, IsoCyrillic, MacCyrillic, Koi8R, Dos866, End } },
    { "scc", "scc srp sr serbian", Kind::Alphabet, u"аиоенстрјвлкдумпзгбчњшћцжхђљфџ", 0.97,
        { Win1251, IsoCyrillic, MacCyrillic, End } },
    { "mac", "mac mkd mk macedonian", Kind::Alphabet, u"аоеинтрсвклдпмзујбгчшжцќњљфхѓѕџ", 0.97,
        { Win1251, IsoCyrillic, MacCyrillic, End } },
    { "ell", "ell gre el gr greek", Kind::Alphabet, u"αοετινσρηπκυμλςωδγόάέίθχήφύβώξζψϊΐϋΰ", 0.97,
        { Win1253, IsoGreek, MacGreek, Dos737, Dos869, End } },
    { "heb", "heb he iw hebrew", Kind::Alphabet, u"יוהלאמתרבנשעםכדקחפןסגטזצךףץ", 0.97,
        { Win1255, IsoHebrew, Dos862, End } },
    { "ara", "ara ar arabic", Kind::Alphabet,
        u"اليمونهرتبعدكفقسحةجىأذشخإصطزضثغآظئءؤ\u064E\u0650\u064F\u0651\u0652\u064B", 0.97,
        { Win1256, IsoArabic, Dos864, End } },
    { "per", "per fas fa persian farsi", Kind::Alphabet, u"ایرندهمتوبسشلکگخزپچجحعقفآغصطذضثظژئءأ", 0.97,
        { Win1256, End } },
    { "tha", "tha th thai", Kind::Alphabet,
        u"า\u0E48นร\u0E49อกเงมย\u0E31ล\u0E35วด\u0E34ทสตะไบคหแขจพชปโใ\u0E37\u0E38ผ\u0E39\u0E47ศซ\u0E4Cษฟถธภ"
        u"\u0E33ฝฉฒฐฎฏฑญณฬฮฆ\u0E4A\u0E4Bๆฯ",
        0.97, { Win874, IsoThai, End } },
    { "cze", "cze ces cs cz czech cesky", Kind::Alphabet, u"íáéěřžščýůúňťďó", 0.12, { CENTRAL } },
    { "slo", "slo slk sk slovak", Kind::Alphabet, u"áíéýčžšúäôňľťďóĺŕ", 0.10, { CENTRAL } },
    { "pol", "pol pl polish polski", Kind::Alphabet, u"ęąółżśćńź", 0.08, { CENTRAL } },
    { "hun", "hun hu hungarian magyar", Kind::Alphabet, u"áéöőóüíúű", 0.10, { CENTRAL } },
    { "rum", "rum ron ro romanian", Kind::Alphabet, u"ăîțșâţş", 0.06, { CENTRAL } },
    { "hrv", "hrv hr scr croatian hrvatski", Kind::Alphabet, u"ščžćđ", 0.04, { CENTRAL } },
    { "bos", "bos bs bosnian", Kind::Alphabet, u"ščžćđ", 0.04, { CENTRAL } },
    { "scc", "scc srp sr serbian srpski", Kind::Alphabet, u"ščžćđ", 0.04, { CENTRAL } },
    { "slv", "slv sl slovenian slovene", Kind::Alphabet, u"čšž", 0.03, { CENTRAL } },
    { "ger", "ger deu de german deutsch", Kind::Alphabet, u"üäöß", 0.015, { WESTERN } },
    { "fre", "fre fra fr french francais", Kind::Alphabet, u"éèàêçôîâùûëïœüæÿ", 0.035, { WESTERN } },
    { "spa", "spa spn es esp spanish espanol castellano latino", Kind::Alphabet, u"óíáéñúü", 0.02,
        { WESTERN } },
    { "por", "por pob pt pb ptbr br portuguese brazilian portugues", Kind::Alphabet, u"ãáéçêíóõúâôàü", 0.04,
        { WESTERN } },
    { "ita", "ita it italian italiano", Kind::Alphabet, u"èàùòéìó", 0.012, { WESTERN } },
    { "dut", "dut nld nl dutch nederlands", Kind::Alphabet, u"ëéïèö", 0.003, { WESTERN } },
    { "swe", "swe sv swedish svenska", Kind::Alphabet, u"äåöé", 0.05, { WESTERN } },
    { "dan", "dan da danish dansk", Kind::Alphabet, u"åøæé", 0.03, { WESTERN } },
    { "nor", "nor no nb norwegian norsk", Kind::Alphabet, u"åøæé", 0.03, { WESTERN } },
    { "fin", "fin fi finnish suomi", Kind::Alphabet, u"äöå", 0.07, { WESTERN } },
    { "ice", "ice isl is icelandic", Kind::Alphabet, u"áðéíóúýþæö", 0.12,
        { Win1252, Latin1, MacIcelandic, Dos861, End } },
    { "cat", "cat ca catalan", Kind::Alphabet, u"àèéíòóúçïü", 0.03, { WESTERN } },
    { "alb", "alb sqi sq albanian", Kind::Alphabet, u"ëç", 0.07, { WESTERN } },
    { "eng", "eng en english", Kind::Alphabet, u"", 0.0005, { WESTERN } },
    { "tur", "tur tr turkish turkce", Kind::Alphabet, u"ışçğüöİâîû", 0.08, { Win1254, Latin5, Latin3, Dos857, End } },
    { "lit", "lit lt lithuanian", Kind::Alphabet, u"ėąįšųūžčę", 0.08, { BALTIC } },
    { "lav", "lav lv latvian", Kind::Alphabet, u"āēīšūņļķģžč", 0.10, { BALTIC } },
    { "est", "est et ee estonian", Kind::Alphabet, u"äõüöšž", 0.06, { Win1257, Latin7, Latin4, Latin9, Win1252, End } },
    // Vietnamese: its letters with tone marks (Latin Extended Additional) are added where the
    // profiles are read; windows-1258 writes tones as combining marks.
    { "vie", "vie vi vietnamese", Kind::Alphabet,
        u"ươđêôâăàáạảãèéẹẻẽìíịỉĩòóọỏõùúụủũỳýỵỷỹ\u0300\u0301\u0303\u0309\u0323", 0.40,
        // VISCII is left out: it reads nearly any Latin text as plausible Vietnamese, and few files use it.
        { Win1258, End } },
    { "jpn", "jpn ja jp japanese", Kind::Japanese,
        u"日一人年大十二本中長出三時行見月分後前生五間上東四今金九入学高円子外八六下来気小七山話女北午百書先名川千"
        u"水半男西電校語土木聞食車何南万毎白天母火右読友左休父雨私僕俺彼君方事自思言当手家知全度的物心会待持死殺好"
        u"目夫早止夜明朝誰所場帰戻使決違悪急助失礼願頼様嫌愛信忘覚考感問題仕警察部意味必要気持少待本当彼女",
        0, { ShiftJis, Win932, EucJp, Iso2022Jp, End } },
    { "chi", "chi zho zh cn chs sc gb zhe zhcn chinese simplified", Kind::Chinese,
        u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么"
        u"心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分"
        u"将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重"
        u"被走电四第门相次东政海口使教西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住"
        u"员九笑性通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制"
        u"解各任至清物台象记边共风战干接它许八特觉望直服毛林题建南度统色字请交爱让认算论百吃义科怎元社术结六功指思非"
        u"流每青管夫连远资队跟带花快条院变联言权往展该领传近留红治决周保达办运武半候七必城父强步完革深区即求品士转量"
        u"空甚众技轻程告江语英基派满式李息写呢识极令黄德收脸钱党倒未持音吗啊吧呀哦嗯谢妈爸哥姐别嘛啦喂该",
        0, { Gb18030, HzGb2312, End } },
    { "zht", "zht cht tc tw hk big5 zhe zhtw chinese traditional", Kind::Chinese,
        u"的一是不了人我在有他這中大來上國個到說們為子和你地出道也時年得就那要下以生會自著去之過家學對可她裡後小麼"
        u"心多天而能好都然沒日於起還發成事只作當想看文無開手十用主行方又如前所本見經頭面公同三已老從動兩長知民樣現分"
        u"將外但身些與高意進把法此實回二理美點月明其種聲全工己話兒者向情部正名定女問力機給等幾很業最間新什打便位因重"
        u"被走電四第門相次東政海口使教西再平真聽世氣信北少關並內加化由卻代軍產入先山五太水萬市眼體別處總才場師書比住"
        u"員九笑性通目華報立馬命張活難神數件安表原車白應路期叫死常提感金何更反合放做系計或司利受光王果親界及今京務制"
        u"解各任至清物台象記邊共風戰乾接它許八特覺望直服毛林題建南度統色字請交愛讓認算論百吃義科怎元社術結六功指思非"
        u"流每青管夫連遠資隊跟帶花快條院變聯言權往展該領傳近留紅治決周保達辦運武半候七必城父強步完革深區即求品士轉量"
        u"空甚眾技輕程告江語英基派滿式李息寫呢識極令黃德收臉錢黨倒未持音嗎啊吧呀哦嗯謝媽爸哥姐別嘛啦喂妳",
        0, { Big5, Win950, Big5Hkscs, End } },
    { "kor", "kor ko kr korean", Kind::Korean,
        u"이다는의에하고을가지기리사자대어로서도나아라수해정한그게요거있니까내우시말보여만면들제주일었했것습야네너무안잘"
        u"뭐왜떻좋알았오늘집람생각미마워진짜래저괜찮빨와줘봐할돼되데런렇죠금모두같누구언디얼싶몰희잠깐신차려세상랑엄"
        u"빠형님선경찰죽살놈번또게요든드릴께겠어요해서지않을까봐요는데요그럼당연히이제부터빨리와서여러분다들합니다입"
        u"니까없어요있어요하지만그래서그런데아니에요뭐라고요",
        0, { EucKr, Win949, Iso2022Kr, End } },
};

#undef WESTERN
#undef CENTRAL
#undef BALTIC

/** The words of a file name, lower case: letters and digits between anything else. */
QStringList wordsOf(const QString &name)
{
    // Built once on first call; any run of characters other than letters and digits separates
    // words, so "Film.2010.RUS" gives "film", "2010" and "rus".
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    // Lower-casing first makes the words comparable with the lower-case tags; SkipEmptyParts drops
    // the empty piece a leading or trailing separator would leave.
    return name.toLower().split(separators, Qt::SkipEmptyParts);
}

bool hasTag(const Profile &profile, QStringView word)
{
    // Tags are one Latin-1 string separated by single spaces, and each is compared whole, so "pt"
    // does not match "ptbr".
    const QLatin1StringView tags(profile.tags);
    for (qsizetype start = 0; start < tags.size();) {
        qsizetype end = tags.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = tags.size();
        if (tags.sliced(start, end - start) == word)
            return true;
        // Steps past the space; after the last tag, end is tags.size() and start passes it, which
        // ends the loop.
        start = end + 1;
    }
    return false;
}

void appendNew(QList<int> &to, const QList<int> &from)
{
    // Adds in order of first appearance and never twice, so the first match found keeps its place.
    for (const int index : from) {
        if (!to.contains(index))
            to.append(index);
    }
}

} // namespace

std::span<const Profile> TextLanguages::profiles()
{
    // A view over the whole table; profilesNamed and profilesInFileName return indices into it.
    return kProfiles;
}

QList<int> TextLanguages::profilesNamed(QStringView tag)
{
    QList<int> named;
    // Lower-cased so that "RUS" and "Ru" match; an empty tag names nothing.
    const QString word = tag.toString().toLower();
    if (word.isEmpty())
        return named;
    // Every profile carrying the tag is returned in table order, and one tag may name several:
    // "serbian" and "scc" match both Serbian entries, "zhe" both Chinese ones.
    for (int index = 0; index < int(std::size(kProfiles)); ++index) {
        if (hasTag(kProfiles[index], word))
            named.append(index);
    }
    return named;
}

QList<int> TextLanguages::profilesInFileName(const QString &fileName)
{
    // The last part of a path or link, without its extension.
    QString name = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    // Only a dot after the first character starts an extension, so "film.ru.srt" keeps "film.ru",
    // while ".ru" stays whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    const QStringList words = wordsOf(name);
    QList<int> found;
    // Codes stand at the end ("film.ru", "film.pt-BR", "Film.2010.RUS"); read from the end. A
    // two-letter code counts only there ("Cidade.de.Deus" names no German), a three-letter one among
    // the last three words; the first word is the title's.
    bool lastWasCode = true;
    // At most the last three words are looked at, from the last one back.
    for (qsizetype i = words.size() - 1; i >= 0 && i >= words.size() - 3; --i) {
        // The first word is passed over unless it is the only one, so "Russian.srt" is still
        // looked up.
        if (i == 0 && words.size() > 1)
            break;
        const QString &word = words.at(i);
        // A two-letter word counts only while each word after it was a matching two-letter code:
        // in "film.pt-BR", "br" and then "pt" both name Portuguese, but in "Cidade.de.Deus" the
        // unmatched "deus" makes "de" be skipped.
        if (word.size() == 2 && !lastWasCode)
            continue;
        const QList<int> named = profilesNamed(word);
        // A three-letter word clears lastWasCode even when it matches, so in "film.en.rus" only
        // "rus" is taken.
        lastWasCode = word.size() == 2 && !named.isEmpty();
        // appendNew keeps the list free of repeats when two words name the same profile.
        appendNew(found, named);
    }
    // Names of languages count anywhere: "Film.Czech.srt", "Russian subtitles".
    for (const QString &word : words) {
        // Only words longer than three characters, such as "czech" or "ptbr", are looked up
        // anywhere in the name, the first word included.
        if (word.size() > 3)
            appendNew(found, profilesNamed(word));
    }
    // Indices into profiles(): codes from the end first, then longer names from the front; empty
    // when nothing matched.
    return found;
}
