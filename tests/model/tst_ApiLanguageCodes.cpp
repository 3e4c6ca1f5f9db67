// The stored language codes in the terms of the subtitle service's REST API, and back.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "model/LanguageCatalogue.h"
#include "support/LogCapture.h"

using namespace Qt::StringLiterals;

// Checks the mapping between the catalogue's stored three-letter codes and the API's codes, in
// both directions, and the comma-joined filter built from a list of codes.
class tst_ApiLanguageCodes : public QObject
{
    Q_OBJECT

private slots:
    void catalogueCodes_data();
    void catalogueCodes();
    void everyCatalogueLanguageHasAnApiCode();
    void otherCodes_data();
    void otherCodes();
    void followsTheIsoList();
    void filterIsSortedWithoutRepeatsAndLogsMissingCodesOnce();
};

void tst_ApiLanguageCodes::catalogueCodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("api");
    // Each pair is a stored code and the API code it must map to. The stored code also names the
    // row.
    const std::pair<const char *, const char *> rows[] = {
        {"eng", "en"}, {"spa", "es"}, {"ara", "ar"},    {"ben", "bn"},    {"chi", "zh-cn"}, {"zht", "zh-tw"},
        {"zhe", "ze"}, {"dan", "da"}, {"fre", "fr"},    {"ger", "de"},    {"ell", "el"},    {"fin", "fi"},
        {"hun", "hu"}, {"ind", "id"}, {"hin", "hi"},    {"pan", "pa"},    {"heb", "he"},    {"ita", "it"},
        {"jpn", "ja"}, {"may", "ms"}, {"dut", "nl"},    {"pol", "pl"},    {"por", "pt-pt"}, {"pob", "pt-br"},
        {"rus", "ru"}, {"kor", "ko"}, {"swe", "sv"},    {"tha", "th"},    {"tur", "tr"},    {"vie", "vi"},
    };
    for (const auto &[stored, api] : rows)
        QTest::newRow(stored) << QString::fromLatin1(stored) << QString::fromLatin1(api);
}

void tst_ApiLanguageCodes::catalogueCodes()
{
    QFETCH(QString, stored);
    QFETCH(QString, api);
    // Comparing std::optional values means a missing mapping (nullopt) fails against the expected
    // string.
    QCOMPARE(LanguageCatalogue::apiLanguageCode(stored), std::optional<QString>(api));
    // A result in that language comes back under the catalogue's code, so it gets its flag.
    QCOMPARE(LanguageCatalogue::languageCodeFromApi(api), std::optional<QString>(stored));
}

void tst_ApiLanguageCodes::everyCatalogueLanguageHasAnApiCode()
{
    // QVERIFY2 on the optional passes only when it holds a value, and the message names the
    // language that lacks one.
    for (const Language &language : LanguageCatalogue::sharedInstance().languages())
        QVERIFY2(LanguageCatalogue::apiLanguageCode(language.languageCode), qPrintable(language.languageCode));
}

void tst_ApiLanguageCodes::otherCodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<QString>>("api");
    QTest::addColumn<std::optional<QString>>("back");
    // nullopt means no API code exists, so there is nothing to map back.
    const std::optional<QString> none;
    QTest::newRow("bibliographic") << u"cze"_s << std::optional(u"cs"_s) << std::optional(u"cze"_s);
    // The terminology form maps to the same API code as the bibliographic one, and the way back
    // always gives the bibliographic "cze".
    QTest::newRow("terminology form") << u"ces"_s << std::optional(u"cs"_s) << std::optional(u"cze"_s);
    QTest::newRow("gre is el, back as ell") << u"gre"_s << std::optional(u"el"_s) << std::optional(u"ell"_s);
    QTest::newRow("upper case") << u"AFR"_s << std::optional(u"af"_s) << std::optional(u"afr"_s);
    // The two-letter stored form "pb" maps forward, but back comes the catalogue's "pob".
    QTest::newRow("short Brazilian") << u"pb"_s << std::optional(u"pt-br"_s) << std::optional(u"pob"_s);
    QTest::newRow("no two-letter code") << u"ace"_s << none << none;
    QTest::newRow("import marker") << u"upl"_s << none << none;
    QTest::newRow("empty") << QString() << none << none;
}

void tst_ApiLanguageCodes::otherCodes()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<QString>, api);
    QFETCH(std::optional<QString>, back);
    QCOMPARE(LanguageCatalogue::apiLanguageCode(stored), api);
    // The return trip is checked only when a forward mapping exists.
    if (api)
        QCOMPARE(LanguageCatalogue::languageCodeFromApi(*api), back);
}

void tst_ApiLanguageCodes::followsTheIsoList()
{
    // This path is where the iso-codes package installs its JSON, so the test is skipped where
    // that package is absent.
    QFile file(u"/usr/share/iso-codes/json/iso_639-2.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the ISO 639-2 list of iso-codes is not installed");
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(u"639-2"_s).toArray();
    // Lower bounds on the entries and on the checked count keep a truncated or misparsed file from
    // passing almost unchecked.
    QVERIFY(entries.size() > 400);
    int checked = 0;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString two = entry.value(u"alpha_2"_s).toString();
        const QString three = entry.value(u"alpha_3"_s).toString();
        if (two.isEmpty() || three == u"zho" || three == u"por")
            continue; // the catalogue names the regional forms of these
        // Each ISO entry's three-letter code must give its two-letter code, and that two-letter
        // code must map back to some stored code.
        QCOMPARE(LanguageCatalogue::apiLanguageCode(three), std::optional<QString>(two));
        QVERIFY2(LanguageCatalogue::languageCodeFromApi(two), qPrintable(two));
        ++checked;
    }
    QVERIFY(checked > 150);
}

void tst_ApiLanguageCodes::filterIsSortedWithoutRepeatsAndLogsMissingCodesOnce()
{
    LogCapture log;
    // "ger" and "deu" both give "de", which appears once. The result is sorted, "xqq" has no API
    // code and is dropped, and "pob" gives "pt-br".
    QCOMPARE(LanguageCatalogue::apiLanguageFilter({u"pob"_s, u"ger"_s, u"xqq"_s, u"deu"_s, u"eng"_s}), u"de,en,pt-br"_s);
    // When no code maps, the filter is the empty string.
    QCOMPARE(LanguageCatalogue::apiLanguageFilter({u"xqq"_s}), QString());
    // "xqq" is passed in both calls, yet its missing code is logged only once.
    QCOMPARE(log.lines.filter(u"\"xqq\""_s).size(), 1);
}

QTEST_GUILESS_MAIN(tst_ApiLanguageCodes)
#include "tst_ApiLanguageCodes.moc"
