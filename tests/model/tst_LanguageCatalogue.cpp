/*
 * Tests the shared language catalogue, its flag and two-letter lookup tables, the English-name
 * table, the mapping from device locale identifiers to three-letter codes, the comma filter string
 * and the label built for a subtitle description. Persistence of the chosen languages is checked
 * three ways: through the same settings object, through a reopened one, and through a child
 * process that re-runs this executable with kPrintUserLanguages and prints what it reads. main
 * checks for that argument before QTest runs, so the child process runs no test slot.
 * setApplicationNames runs in both the parent (from initTestCase) and the child, so the two
 * processes resolve the same test-mode paths.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <cstring>

#include "model/AllLanguages.h"
#include "model/Language.h"
#include "model/LanguageCatalogue.h"
#include "model/SubtitleDescription.h"
#include "model/LanguageLabel.h"
#include "platform/UserSettings.h"
#include "support/TestUserSettings.h"

using namespace Qt::StringLiterals;

namespace {
// The argv[1] value that switches main into child-printer mode; the launcher and main both use
// this constant, so the two sides cannot disagree on the spelling.
const char kPrintUserLanguages[] = "--print-user-languages";

void setApplicationNames()
{
    // Test mode points QStandardPaths at test locations rather than the real user ones, and the
    // same names are set in parent and child so both see the same paths.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(u"Cinecue"_s);
    QCoreApplication::setApplicationName(u"Cinecue"_s);
}

/**
 * The chosen-languages list as a fresh process reads it from the settings file `settingsFile`: a JSON
 * array, or "absent".
 */
QString userLanguagesInFreshProcess(const QString &settingsFile)
{
    // Launches this same binary in child mode, passing the settings file path as argv[2].
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrintUserLanguages), settingsFile});
    // A timeout, a crash or a nonzero exit gives a string starting "child failed: " plus stderr.
    // That string never equals the JSON or "absent" the callers expect, so their QCOMPARE fails
    // and shows the child's error.
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return u"child failed: "_s + QString::fromLocal8Bit(child.readAllStandardError());
    // Trimmed so that any surrounding white space does not affect the comparison with the expected
    // text.
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}
} // namespace

// QtTest runs the private slots in declaration order, with initTestCase first, so the concurrency
// slot is the first to touch the catalogue.
class tst_LanguageCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogueIsCreatedOnceUnderConcurrentFirstUse();
    void catalogueRowsInOrder();
    void catalogueLookupsAreExact();
    void flagTable();
    void twoLetterTable();
    void deviceLanguageToCode_data();
    void deviceLanguageToCode();
    void englishNameTable();
    void englishNameParticularRows_data();
    void englishNameParticularRows();
    void englishNamesFollowTheIsoList();
    void userLanguagesAbsentGivesDefaultWithoutWriting();
    void userLanguagesSurviveTheSettingsFile_data();
    void userLanguagesSurviveTheSettingsFile();
    void languageFilter_data();
    void languageFilter();
    void languageLabel_data();
    void languageLabel();
};

void tst_LanguageCatalogue::initTestCase()
{
    setApplicationNames();
}

// Eight threads make the first call to sharedInstance at the same time and each records the
// address it got. Every address must then match the one the main thread sees, and the catalogue
// must hold its 30 rows.
void tst_LanguageCatalogue::catalogueIsCreatedOnceUnderConcurrentFirstUse()
{
    constexpr int kThreads = 8;
    QList<LanguageCatalogue *> seen(kThreads, nullptr);
    QList<QThread *> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.append(QThread::create([&seen, i] { seen[i] = &LanguageCatalogue::sharedInstance(); }));
    for (QThread *thread : threads)
        thread->start();
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(10000));
        delete thread;
    }
    for (LanguageCatalogue *catalogue : seen)
        QCOMPARE(catalogue, &LanguageCatalogue::sharedInstance());
    QCOMPARE(LanguageCatalogue::sharedInstance().languages().size(), 30);
}

// Fixes the exact row order of the catalogue. The spot checks index into it: 2 is ara, 5 zht, 6
// zhe, 15 pan, 21 pol, 23 pob, 24 rus and 29 vie.
void tst_LanguageCatalogue::catalogueRowsInOrder()
{
    const QStringList codes{u"eng"_s, u"spa"_s, u"ara"_s, u"ben"_s, u"chi"_s, u"zht"_s, u"zhe"_s, u"dan"_s,
                            u"fre"_s, u"ger"_s, u"ell"_s, u"fin"_s, u"hun"_s, u"ind"_s, u"hin"_s, u"pan"_s,
                            u"heb"_s, u"ita"_s, u"jpn"_s, u"may"_s, u"dut"_s, u"pol"_s, u"por"_s, u"pob"_s,
                            u"rus"_s, u"kor"_s, u"swe"_s, u"tha"_s, u"tur"_s, u"vie"_s};
    const auto &languages = LanguageCatalogue::sharedInstance().languages();
    QStringList actual;
    for (const Language &language : languages) {
        actual.append(language.languageCode);
        // Rows come out of the catalogue unselected, and each row's image is the flag-table entry
        // for its code.
        QVERIFY(!language.selected);
        QCOMPARE(language.languageImage, Language::languageImages().value(language.languageCode));
    }
    QCOMPARE(actual, codes);

    QCOMPARE(languages[2].languageTitle, u"العربية"_s);
    QCOMPARE(languages[5].languageTitle, u"漢語"_s);
    QCOMPARE(languages[6].languageTitle, u"Chinese bilingual"_s);
    QCOMPARE(languages[6].languageImage, u"ChinaUK.png"_s);
    QCOMPARE(languages[15].languageTitle, u"ਪੰਜਾਬੀ"_s);
    QCOMPARE(languages[15].languageImage, u"punjabi.png"_s);
    QCOMPARE(languages[21].languageTitle, u"język polski"_s);
    QCOMPARE(languages[23].languageTitle, u"português brasil"_s);
    QCOMPARE(languages[24].languageImage, u"Russian_Federation.png"_s);
    QCOMPARE(languages[29].languageTitle, u"Tiếng Việt"_s);
}

// Lookups by code are exact and case-sensitive, so "ENG" misses even though "eng" is a row.
// getLanguageWithCode returns a pointer into languages(), and row 9 is "ger".
void tst_LanguageCatalogue::catalogueLookupsAreExact()
{
    auto &catalogue = LanguageCatalogue::sharedInstance();
    QCOMPARE(catalogue.getLanguageWithCode(u"ger"_s), &catalogue.languages()[9]);
    QCOMPARE(catalogue.getLanguageTitleWithCode(u"fre"_s), u"français"_s);
    QCOMPARE(catalogue.getLanguageWithCode(u"ENG"_s), nullptr);
    QCOMPARE(catalogue.getLanguageTitleWithCode(u"ENG"_s), std::nullopt);
    // upl and srt have flag-table entries but are not catalogue rows, cze is in neither, and the
    // empty code must miss as well.
    for (const QString &code : {u"upl"_s, u"srt"_s, u"cze"_s, u""_s}) {
        QCOMPARE(catalogue.getLanguageWithCode(code), nullptr);
        QCOMPARE(catalogue.getLanguageTitleWithCode(code), std::nullopt);
    }

    // A Language built directly from a code that has no flag entry gets no image and starts
    // unselected.
    const Language made = Language::initWithLanguageCode(u"cze"_s, u"čeština"_s);
    QCOMPARE(made.languageImage, std::nullopt);
    QVERIFY(!made.selected);
}

void tst_LanguageCatalogue::flagTable()
{
    const auto &images = Language::languageImages();
    // The table holds 32 keys. Besides the catalogue codes it keys upl and srt, which the
    // catalogue lookup rejects. zht and chi share one flag, and the keys are case-sensitive.
    QCOMPARE(images.size(), 32);
    QCOMPARE(images.value(u"zht"_s), u"China.png"_s);
    QCOMPARE(images.value(u"chi"_s), u"China.png"_s);
    QCOMPARE(images.value(u"upl"_s), u"dropbox-flag.png"_s);
    QCOMPARE(images.value(u"srt"_s), u"folder-flag.png"_s);
    QVERIFY(!images.contains(u"cze"_s));
    QVERIFY(!images.contains(u"Eng"_s));
}

void tst_LanguageCatalogue::twoLetterTable()
{
    const auto &codes = Language::getThreeCharCodeFromTwoCharCode();
    // 28 two-letter keys, including the nonstandard "pb" for pob. No key leads to zht or zhe, so a
    // device locale can never select those rows.
    QCOMPARE(codes.size(), 28);
    QCOMPARE(codes.value(u"pb"_s), u"pob"_s);
    QCOMPARE(codes.value(u"zh"_s), u"chi"_s);
    QCOMPARE(codes.value(u"el"_s), u"ell"_s);
    QCOMPARE(codes.value(u"ms"_s), u"may"_s);
    const QList<QString> targets = codes.values();
    QVERIFY(!targets.contains(u"zht"_s));
    QVERIFY(!targets.contains(u"zhe"_s));
    // Every target is a selectable language.
    for (const QString &target : targets)
        QVERIFY2(LanguageCatalogue::sharedInstance().getLanguageWithCode(target), qPrintable(target));
}

// Each identifier is expected to map by the part before its first '-' or '_'. For example, "de-DE"
// gives "de", which gives ger. "pt" with a BR region gives pob, even with a script subtag in
// between, while any other Portuguese gives por.
void tst_LanguageCatalogue::deviceLanguageToCode_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("code");
    QTest::newRow("bare German") << "de" << "ger";
    QTest::newRow("German with region") << "de-DE" << "ger";
    QTest::newRow("underscore form") << "sv_SE" << "swe";
    QTest::newRow("Brazilian Portuguese") << "pt-BR" << "pob";
    QTest::newRow("Brazilian Portuguese, underscore") << "pt_BR" << "pob";
    QTest::newRow("Brazilian Portuguese with script") << "pt-Latn-BR" << "pob";
    QTest::newRow("European Portuguese") << "pt-PT" << "por";
    QTest::newRow("bare Portuguese") << "pt" << "por";
    QTest::newRow("British English") << "en-GB" << "eng";
    QTest::newRow("French with region") << "fr-CA" << "fre";
    // zh maps to chi, and the Hant script does not change that, because no key leads to zht.
    QTest::newRow("traditional Chinese has no two-letter code") << "zh-Hant-TW" << "chi";
    QTest::newRow("pb itself") << "pb" << "pob";
    QTest::newRow("unknown language") << "xx-YY" << "eng";
    // Keys are lowercase and matching keeps case, so "DE" finds nothing and falls back to eng. An
    // empty prefix ("-DE") or empty input falls back to eng in the same way.
    QTest::newRow("case is kept") << "DE" << "eng";
    QTest::newRow("separator first") << "-DE" << "eng";
    QTest::newRow("empty") << "" << "eng";
}

void tst_LanguageCatalogue::deviceLanguageToCode()
{
    QFETCH(QString, identifier);
    QFETCH(QString, code);
    QCOMPARE(Language::extractThreeCharCodeFromTwoCharCode(identifier), code);
    // The second preferred identifier "fr" never shows up as "fre", even when the first one falls
    // back to eng. So defaultLanguageCode decides on the first entry alone.
    QCOMPARE(LanguageCatalogue::defaultLanguageCode({identifier, u"fr"_s}), code);
}

// 432 rows, each with a three-character code and a non-empty name. The set size equals the list
// size, so no code appears twice.
void tst_LanguageCatalogue::englishNameTable()
{
    const auto &languages = AllLanguages::languages();
    QCOMPARE(languages.size(), 432);
    QSet<QString> codes;
    for (const auto &[code, name] : languages) {
        QCOMPARE(code.size(), 3);
        QVERIFY2(!name.isEmpty(), qPrintable(code));
        codes.insert(code);
    }
    QCOMPARE(codes.size(), 432);
    QCOMPARE(languages.first().first, u"aar"_s);
    QCOMPARE(languages.first().second, u"Afar"_s);
    QCOMPARE(languages[50].first, u"tib"_s); // stored after "bnt", not in alphabetical place
    QCOMPARE(languages[428].first, u"chi"_s);
    QCOMPARE(languages.last().first, u"zun"_s);
    // Codes that the catalogue offers (ell, pob, zht, zhe) and the flag-only upl and srt have no
    // English name, and the lookup is case-sensitive.
    for (const QString &code : {u"ell"_s, u"pob"_s, u"zht"_s, u"zhe"_s, u"upl"_s, u"srt"_s, u"ENG"_s})
        QCOMPARE(AllLanguages::getNameWithCode(code), std::nullopt);
}

// Pins the exact stored text of rows whose names are older spellings, carry odd punctuation or,
// for nso, end in a blank. Any edit to those entries shows up here.
void tst_LanguageCatalogue::englishNameParticularRows_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("ajm") << "ajm" << "Aljamia";
    QTest::newRow("iri") << "iri" << "Irish";
    QTest::newRow("gae") << "gae" << "Gaelic (Scots)";
    QTest::newRow("max") << "max" << "Manx";
    QTest::newRow("scc") << "scc" << "Serbian";
    QTest::newRow("scr") << "scr" << "Croatian";
    QTest::newRow("mol") << "mol" << "Moldavian";
    QTest::newRow("qtz") << "qtz" << "qaa-qtz";
    QTest::newRow("und") << "und" << "Undetermined";
    QTest::newRow("mul") << "mul" << "Multiple languages";
    QTest::newRow("gre") << "gre" << "Greek, Modern (1453-)";
    QTest::newRow("chi") << "chi" << "Chinese";
    QTest::newRow("pan") << "pan" << "Panjabi";
    QTest::newRow("bel") << "bel" << "Belarussian";
    QTest::newRow("mah") << "mah" << "Marshall";
    QTest::newRow("ipk") << "ipk" << "Inupiak";
    QTest::newRow("glg") << "glg" << "Gallegan";
    QTest::newRow("ltz") << "ltz" << "Letzeburgesch";
    QTest::newRow("sin") << "sin" << "Sinhalese";
    QTest::newRow("nso keeps its trailing blank") << "nso" << "Sohto, Northern ";
    QTest::newRow("ina") << "ina" << "Interlingua (International Auxilary Language Association)";
    QTest::newRow("vol") << "vol" << "Volapük";
    QTest::newRow("pro") << "pro" << "Provençal, Old (to 1500)";
    QTest::newRow("gwi") << "gwi" << "Gwich'in";
    QTest::newRow("cze") << "cze" << "Czech";
    QTest::newRow("ger") << "ger" << "German";
    QTest::newRow("dut, first of its names") << "dut" << "Dutch";
    QTest::newRow("spa, first of its names") << "spa" << "Spanish";
}

void tst_LanguageCatalogue::englishNameParticularRows()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(AllLanguages::getNameWithCode(code), name);
}

// Cross-checks the table against the iso-codes JSON list when the system has it installed, and is
// skipped otherwise.
void tst_LanguageCatalogue::englishNamesFollowTheIsoList()
{
    QFile file(u"/usr/share/iso-codes/json/iso_639-2.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the ISO 639-2 list of iso-codes is not installed");
    QHash<QString, QString> iso;
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(u"639-2"_s).toArray();
    for (const QJsonValue &entry : entries) {
        const QJsonObject object = entry.toObject();
        // QJsonValue::toString(default) returns the default when "bibliographic" is missing, so
        // the key falls back to alpha_3.
        const QString code = object.value(u"bibliographic"_s).toString(object.value(u"alpha_3"_s).toString());
        // Only the text before the first "; " is kept, so an entry "A; B" is compared as "A".
        iso.insert(code, object.value(u"name"_s).toString().section(u"; "_s, 0, 0));
    }
    // Fails early with a clear message if the file parsed into few or no entries, instead of
    // failing later on a low match count.
    QVERIFY(iso.size() > 400);
    int fromIso = 0;
    for (const auto &[code, name] : AllLanguages::languages()) {
        if (iso.value(code) == name)
            ++fromIso;
    }
    // All but the particular rows and the codes withdrawn since.
    QVERIFY2(fromIso >= 432 - 25, qPrintable(QString::number(fromIso)));
}

// A fresh settings object has no stored list. userLanguages then derives a default from the device
// list but must not store it.
void tst_LanguageCatalogue::userLanguagesAbsentGivesDefaultWithoutWriting()
{
    TestUserSettings settings;
    QCOMPARE(settings.userLanguages(), std::nullopt);
    QCOMPARE(LanguageCatalogue::userLanguages(settings, {u"de"_s}), QStringList{u"ger"_s});
    // The second call gets eng for en-GB. Had the first call stored ger, this would return ger, so
    // it also shows that nothing was written.
    QCOMPARE(LanguageCatalogue::userLanguages(settings, {u"en-GB"_s}), QStringList{u"eng"_s});
    QCOMPARE(settings.userLanguages(), std::nullopt);
    // Absence is checked in memory, in a reopened settings file and in a separate process, which
    // reads the file with no shared state.
    QCOMPARE(TestUserSettings(settings.fileName()).userLanguages(), std::nullopt);
    QCOMPARE(userLanguagesInFreshProcess(settings.fileName()), u"absent"_s);
}

void tst_LanguageCatalogue::userLanguagesSurviveTheSettingsFile_data()
{
    QTest::addColumn<QStringList>("codes");
    // An empty stored list is different from no list: the child prints "[]", not "absent", and
    // userLanguages returns it rather than the ger default.
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("one") << QStringList{u"fre"_s};
    QTest::newRow("several, in switching order") << QStringList{u"pob"_s, u"eng"_s, u"zht"_s};
}

void tst_LanguageCatalogue::userLanguagesSurviveTheSettingsFile()
{
    QFETCH(QStringList, codes);
    TestUserSettings settings;
    settings.setUserLanguages(codes);
    QCOMPARE(settings.userLanguages(), codes);
    const TestUserSettings reopened(settings.fileName());
    QCOMPARE(reopened.userLanguages(), codes);
    // A stored list, even an empty one, wins over the device list passed in.
    QCOMPARE(LanguageCatalogue::userLanguages(reopened, {u"de"_s}), codes);

    // Built the same way main builds the child's output, as compact JSON; for the "one" row that
    // is ["fre"].
    const QString expected = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(codes)).toJson(QJsonDocument::Compact));
    QCOMPARE(userLanguagesInFreshProcess(settings.fileName()), expected);
}

// The filter joins the codes with commas, with no spaces and in list order; an empty list gives an
// empty string.
void tst_LanguageCatalogue::languageFilter_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("filter");
    QTest::newRow("empty") << QStringList{} << "";
    QTest::newRow("one") << QStringList{u"eng"_s} << "eng";
    QTest::newRow("list order") << QStringList{u"eng"_s, u"fre"_s} << "eng,fre";
    QTest::newRow("three") << QStringList{u"pob"_s, u"eng"_s, u"zht"_s} << "pob,eng,zht";
}

void tst_LanguageCatalogue::languageFilter()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, filter);
    QCOMPARE(LanguageCatalogue::languageFilter(codes), filter);
}

// The flag comes only from the description's image, and an empty string counts as none. With a
// flag, the title is just the base text. Without one, the base is followed, in parentheses, by the
// English name of the code if it has one, else by the description's title, else by the raw code.
// An empty title also counts as none.
void tst_LanguageCatalogue::languageLabel_data()
{
    QTest::addColumn<SubtitleDescription::Text>("code");
    QTest::addColumn<SubtitleDescription::Text>("title");
    QTest::addColumn<SubtitleDescription::Text>("flag");
    QTest::addColumn<QString>("flagImage");
    QTest::addColumn<QString>("rowTitle");
    using T = SubtitleDescription::Text;
    const T none = std::nullopt;
    QTest::newRow("Greek has a flag") << T(u"ell"_s) << T(u"ελληνικά"_s) << T(u"Greece.png"_s) << "Greece.png" << "Film";
    QTest::newRow("Czech gets its English name") << T(u"cze"_s) << none << none << "" << "Film (Czech)";
    QTest::newRow("empty flag counts as none") << T(u"cze"_s) << T(u""_s) << T(u""_s) << "" << "Film (Czech)";
    QTest::newRow("unknown code, language title") << T(u"kli"_s) << T(u"Klingon"_s) << none << "" << "Film (Klingon)";
    QTest::newRow("unknown code alone") << T(u"xyz"_s) << none << none << "" << "Film (xyz)";
    QTest::newRow("unknown code, empty title from the list") << T(u"xyz"_s) << T(u""_s) << T(u""_s) << "" << "Film (xyz)";
    QTest::newRow("imported through the chooser") << T(u"upl"_s) << none << T(u"dropbox-flag.png"_s) << "dropbox-flag.png" << "Film";
    // With no code and no flag, nothing is added, even though a title is present.
    QTest::newRow("no flag, no code") << none << T(u"English"_s) << none << "" << "Film";
}

void tst_LanguageCatalogue::languageLabel()
{
    QFETCH(SubtitleDescription::Text, code);
    QFETCH(SubtitleDescription::Text, title);
    QFETCH(SubtitleDescription::Text, flag);
    QFETCH(QString, flagImage);
    QFETCH(QString, rowTitle);
    SubtitleDescription description;
    description.language = code;
    description.languageTitle = title;
    description.languageImage = flag;
    // "Film" is the base title that every expected rowTitle starts from.
    const LanguageLabel label = LanguageLabel::forDescription(description, u"Film"_s);
    QCOMPARE(label.flagImage, flagImage);
    QCOMPARE(label.title, rowTitle);
}

// Child mode is checked before QTest sees argv, so the extra arguments never reach the test
// runner.
int main(int argc, char *argv[])
{
    // The child of userLanguagesInFreshProcess: prints the list that the settings file argv[2] holds.
    if (argc == 3 && std::strcmp(argv[1], kPrintUserLanguages) == 0) {
        // The application object exists before setApplicationNames, so the child resolves the same
        // names and paths as the parent.
        QCoreApplication app(argc, argv);
        setApplicationNames();
        // Reads with the UserSettings class rather than the test helper, so files written by
        // TestUserSettings must be readable by it.
        const auto stored = UserSettings(QString::fromLocal8Bit(argv[2])).userLanguages();
        const QByteArray out = stored ? QJsonDocument(QJsonArray::fromStringList(*stored)).toJson(QJsonDocument::Compact)
                                      : QByteArray("absent");
        // fputs adds no newline, and the output is compact JSON or the word "absent", which the
        // parent compares after trimming.
        std::fputs(out.constData(), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_LanguageCatalogue test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LanguageCatalogue.moc"
