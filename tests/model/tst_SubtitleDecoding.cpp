/*
 * Checks how SubtitleDecoding turns subtitle bytes into text, using QtTest data tables. Standard
 * decoding reads valid UTF-8 as UTF-8 and reads anything else as ISO-8859-1, one byte to one
 * character. Upload conversion takes a catalogue position from user settings and honours a byte
 * order mark at the start. When the chosen entry rejects the bytes or the position is outside the
 * catalogue, it falls back to standard decoding. Download conversion picks a rule by language code
 * and the service's encoding name, and yields no text when no encoding in the rule fits.
 * downloadAskedForInUtf8 runs download() on its own table, so the two tables must share column
 * names and types.
 */
#include "model/Encoding.h"
#include "model/SubtitleDecoding.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringEncoder>

#include "platform/UserSettings.h"
#include "support/TestUserSettings.h"
#include <QtTest>

// Lets QTest::addColumn and QFETCH carry an optional string, so download rows can expect "no text"
// as a value distinct from an empty string.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Wraps a UTF-16 literal as an engaged optional, so expected results read as text(u"...") beside
// kNoText.
std::optional<QString> text(QStringView utf16)
{
    return utf16.toString();
}

// Disengaged optional: the result a download rule gives when none of its encodings accepts the
// bytes.
const std::optional<QString> kNoText;

// One short text in the encodings the language rules name.
const QByteArray kRussianUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
// The same text in windows-1251; these bytes are not valid UTF-8, so standard decoding reads them
// as ISO-8859-1 and gives "Ïðèâåò" (see uploadWithNothingStored).
const QByteArray kRussian1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
// The Greek word the download rows expect as "Γειά", encoded as UTF-8.
const QByteArray kGreekUtf8 = "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC";
// The same word in windows-1253, which the ell rule reads only when the encoding name is not
// exactly "UTF-8".
const QByteArray kGreek1253 = "\xC3\xE5\xE9\xDC";

/** A line of subtitle text in its language, as UTF-8 and in the code page the language's rule reads. */
struct Line
{
    // Three-letter code passed as the download language; it also names the generated rows.
    const char *language;
    const char *codePageName; // the service's name of the file's own encoding
    // Both the expected text, via QString::fromUtf8, and the bytes sent in the UTF-8 rows.
    const char *utf8;
    // The same line in the code page; QByteArray(const char *) stops at the first zero byte, so no
    // entry may contain one.
    const char *codePage;
};

// Each entry becomes four rows in downloadAskedForInUtf8_data: two encoding names times two byte
// forms.
const Line kLines[] = {
    { "rus", "CP1251", "\xD0\x9A\xD1\x83\xD0\xB4\xD0\xB0 \xD0\xBC\xD1\x8B \xD0\xB8\xD0\xB4\xD1\x91\xD0\xBC?",
        "\xCA\xF3\xE4\xE0 \xEC\xFB \xE8\xE4\xB8\xEC?" }, // Куда мы идём?
    { "ara", "CP1256",
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\xD8\x8C \xD9\x83\xD9\x8A\xD9\x81 \xD8\xAD\xD8\xA7\xD9\x84\xD9\x83\xD8\x9F",
        "\xE3\xD1\xCD\xC8\xC7\xA1 \xDF\xED\xDD \xCD\xC7\xE1\xDF\xBF" }, // مرحبا، كيف حالك؟
    { "heb", "CP1255",
        "\xD7\x9B\xD7\xA8\xD7\x98\xD7\x99\xD7\xA1\xD7\x99\xD7\x9D, \xD7\x91\xD7\x91\xD7\xA7\xD7\xA9\xD7\x94.",
        "\xEB\xF8\xE8\xE9\xF1\xE9\xED, \xE1\xE1\xF7\xF9\xE4." }, // כרטיסים, בבקשה.
    { "ell", "CP1253",
        "\xCE\x95\xCE\xB9\xCF\x83\xCE\xB9\xCF\x84\xCE\xAE\xCF\x81\xCE\xB9\xCE\xB1, "
        "\xCF\x80\xCE\xB1\xCF\x81\xCE\xB1\xCE\xBA\xCE\xB1\xCE\xBB\xCF\x8E.",
        "\xC5\xE9\xF3\xE9\xF4\xDE\xF1\xE9\xE1, \xF0\xE1\xF1\xE1\xEA\xE1\xEB\xFE." }, // Εισιτήρια, παρακαλώ.
};

} // namespace

// QtTest runs the private slots in declaration order, and each *_data slot fills the table that
// its namesake reads with QFETCH.
class tst_SubtitleDecoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardDecoding_data();
    void standardDecoding();
    void storedPosition_data();
    void storedPosition();
    void storedImportChoice_data();
    void storedImportChoice();
    void uploadWithNothingStored();
    void uploadWithStoredPosition();
    void uploadFallsBackToStandardDecoding();
    void uploadWithByteOrderMark_data();
    void uploadWithByteOrderMark();
    void download_data();
    void download();
    void downloadAskedForInUtf8_data();
    void downloadAskedForInUtf8();
};

// Runs once before every other slot; QSettings objects built without an explicit file name take
// their storage location from these two names.
void tst_SubtitleDecoding::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Cinecue"));
    QCoreApplication::setApplicationName(QStringLiteral("Cinecue"));
}

// Covers the two branches of standard decoding. The lone byte 0xC3 starts a two-byte UTF-8
// sequence with no continuation byte, so the input is not UTF-8 and it becomes U+00C3 "Ã". Bytes
// 0x81 and 0x9F map to the C1 controls U+0081 and U+009F, byte for byte.
void tst_SubtitleDecoding::standardDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("UTF-8") << kRussianUtf8 << QStringLiteral("Привет");
    QTest::newRow("not UTF-8: ISO-8859-1") << QByteArray("caf\xE9") << QStringLiteral("café");
    QTest::newRow("cut short UTF-8: ISO-8859-1") << QByteArray("\xC3") << QStringLiteral("Ã");
    QTest::newRow("C1 bytes kept") << QByteArray("\x81\x9F") << QStringLiteral("\u0081\u009F");
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_SubtitleDecoding::standardDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(SubtitleDecoding::standardDecoding(bytes), expected);
}

// Positions 0 to 146 come back unchanged; anything outside that range becomes 0. The "huge" row is
// 2^32 + 8 = 4294967304, whose low 32 bits are 8. It passes only if the range check sees the full
// 64-bit value rather than a truncated int.
void tst_SubtitleDecoding::storedPosition_data()
{
    // A stored text reads as 0 (tst_UserSettings), the first position.
    QTest::addColumn<qlonglong>("stored");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << qlonglong(0) << 0;
    QTest::newRow("windows-1251") << qlonglong(8) << 8;
    QTest::newRow("last") << qlonglong(146) << 146;
    QTest::newRow("past the end") << qlonglong(147) << 0;
    QTest::newRow("negative") << qlonglong(-1) << 0;
    QTest::newRow("huge") << (qlonglong(1) << 32) + 8 << 0;
}

// The stored value is read back through a second TestUserSettings opened on the same file name, so
// the check sees what reached that file rather than the writer's own state.
void tst_SubtitleDecoding::storedPosition()
{
    QFETCH(qlonglong, stored);
    QFETCH(int, position);
    TestUserSettings settings;
    QCOMPARE(SubtitleDecoding::storedEncodingPosition(settings), 0); // nothing stored yet
    settings.setEncodingKey(stored);
    QCOMPARE(SubtitleDecoding::storedEncodingPosition(TestUserSettings(settings.fileName())), position);
}

// Automatic is true only when neither key is present. A stored position alone, even 0, turns it
// off, and an explicit EncodingAutomatic always decides. A position outside the catalogue, such as
// 500, reads as 0 without turning automatic back on.
void tst_SubtitleDecoding::storedImportChoice_data()
{
    // The settings file as earlier versions and this one leave it: absent keys are absent.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("position");
    QTest::newRow("nothing stored: automatic") << QVariantMap() << true << 0;
    QTest::newRow("a position from before: that position")
        << QVariantMap{ { "EncodingKey", 8 } } << false << 8;
    QTest::newRow("position 0 from before: UTF-8, not automatic")
        << QVariantMap{ { "EncodingKey", 0 } } << false << 0;
    QTest::newRow("automatic on, a position kept")
        << QVariantMap{ { "EncodingKey", 8 }, { "EncodingAutomatic", true } } << true << 8;
    QTest::newRow("automatic off, no position") << QVariantMap{ { "EncodingAutomatic", false } } << false << 0;
    QTest::newRow("automatic off, a position")
        << QVariantMap{ { "EncodingKey", 134 }, { "EncodingAutomatic", false } } << false << 134;
    QTest::newRow("a position outside the catalogue: the first entry")
        << QVariantMap{ { "EncodingKey", 500 } } << false << 0;
}

void tst_SubtitleDecoding::storedImportChoice()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, automatic);
    QFETCH(int, position);
    // A throwaway TestUserSettings supplies a fresh file name. The raw QSettings in the inner
    // block writes the keys exactly as named, and its destructor saves them before the file is
    // read.
    const QString fileName = TestUserSettings().fileName();
    {
        QSettings file(fileName, QSettings::IniFormat);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            file.setValue(it.key(), it.value());
    }
    const SubtitleDecoding::ImportChoice choice = SubtitleDecoding::storedImportChoice(TestUserSettings(fileName));
    QCOMPARE(choice.automatic, automatic);
    QCOMPARE(choice.position, position);
}

// With nothing stored, the position is 0: UTF-8 bytes decode as UTF-8, and windows-1251 bytes fall
// back to ISO-8859-1.
void tst_SubtitleDecoding::uploadWithNothingStored()
{
    const int position = SubtitleDecoding::storedEncodingPosition(TestUserSettings());
    QCOMPARE(position, 0);
    QCOMPARE(SubtitleDecoding::convertUploadResult(kRussianUtf8, position), QStringLiteral("Привет"));
    QCOMPARE(SubtitleDecoding::convertUploadResult(kRussian1251, position), QStringLiteral("Ïðèâåò"));
}

// Position 8 reads the windows-1251 bytes as Cyrillic. Position 200 is outside the catalogue, so
// it reads as 0 and the same bytes give the Latin-1 result again.
void tst_SubtitleDecoding::uploadWithStoredPosition()
{
    TestUserSettings settings;
    settings.setEncodingKey(8); // "WindowsCP1251"
    const int position = SubtitleDecoding::storedEncodingPosition(settings);
    QCOMPARE(position, 8);
    QCOMPARE(SubtitleDecoding::convertUploadResult(kRussian1251, position), QStringLiteral("Привет"));

    settings.setEncodingKey(200);
    QCOMPARE(SubtitleDecoding::convertUploadResult(kRussian1251, SubtitleDecoding::storedEncodingPosition(settings)),
        QStringLiteral("Ïðèâåò"));
}

void tst_SubtitleDecoding::uploadFallsBackToStandardDecoding()
{
    // windows-1251 leaves 0x98 undefined: UTF-8, then ISO-8859-1.
    QCOMPARE(SubtitleDecoding::convertUploadResult(QByteArray("a\x98"), 8), QStringLiteral("a\u0098"));
    // Under windows-1251 the 0x98 byte is rejected, so the bytes are retried as UTF-8, which
    // accepts this pair.
    QCOMPARE(SubtitleDecoding::convertUploadResult(QByteArray("\xD0\x98"), 8), QStringLiteral("И"));
    // A UTF-16 choice with an odd number of bytes.
    QCOMPARE(SubtitleDecoding::convertUploadResult(QByteArray("abc"), 7), QStringLiteral("abc"));
    // Four bytes, an even count, starting with a big-endian UTF-16 mark; the mark selects the
    // decoding and is not part of the result.
    QCOMPARE(
        SubtitleDecoding::convertUploadResult(QByteArray("\xFE\xFF\x04\x1F", 4), 7), QStringLiteral("П"));
    // An entry that nothing decodes (NeXTSTEP), and positions outside the catalogue.
    QCOMPARE(SubtitleDecoding::convertUploadResult(kRussianUtf8, 2), QStringLiteral("Привет"));
    // Positions past the end or below zero skip the catalogue and go straight to standard
    // decoding.
    QCOMPARE(SubtitleDecoding::convertUploadResult(QByteArray("caf\xE9"), 147), QStringLiteral("café"));
    QCOMPARE(SubtitleDecoding::convertUploadResult(QByteArray("caf\xE9"), -3), QStringLiteral("café"));
}

// Every mark is paired with each of the four positions, and the expected text never changes: a
// leading mark overrides the chosen entry and is stripped.
void tst_SubtitleDecoding::uploadWithByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    const QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:03,000\r\nКуда мы идём?\r\n");
    struct Mark
    {
        const char *name;
        QByteArray mark;
        QStringConverter::Encoding encoding;
    };
    // Explicit lengths are needed because the UTF-32 marks contain zero bytes, where
    // QByteArray(const char *) would stop.
    const Mark marks[] = {
        { "UTF-8", QByteArray("\xEF\xBB\xBF", 3), QStringConverter::Utf8 },
        { "UTF-16LE", QByteArray("\xFF\xFE", 2), QStringConverter::Utf16LE },
        { "UTF-16BE", QByteArray("\xFE\xFF", 2), QStringConverter::Utf16BE },
        { "UTF-32LE", QByteArray("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE },
        { "UTF-32BE", QByteArray("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE },
    };
    // UTF-8 (nothing chosen), windows-1251 and ISO Latin 1 (which accept most or all bytes), and
    // UTF-16 in the other byte order.
    const int positions[] = { 0, 8, 62, 15 };
    for (const Mark &mark : marks) {
        // QStringEncoder writes no byte order mark unless it is given Flag::WriteBom, so the mark
        // is prepended by hand, once.
        const QByteArray bytes = mark.mark + QByteArray(QStringEncoder(mark.encoding)(text));
        for (const int position : positions)
            QTest::addRow("%s mark, position %d", mark.name, position) << bytes << position << text;
    }

    // Without a mark, position 8 decides, reading these windows-1251 bytes as the start of the
    // kLines Russian line.
    QTest::newRow("no mark: the chosen encoding")
        << QByteArray("\xCA\xF3\xE4\xE0") << 8 << QStringLiteral("Куда");
    // 0xFF 0xFE plus "abc" is five bytes, an odd count that cannot be UTF-16LE, so the mark is
    // ignored and position 62 reads every byte, mark included, as text.
    QTest::newRow("a mark the bytes do not fit: the chosen encoding")
        << QByteArray("\xFF\xFE" "abc") << 62 << QStringLiteral("ÿþabc");
    // Only a mark at the very start is treated as a mark; later, EF BB BF is ordinary UTF-8 for
    // U+FEFF and stays in the text.
    QTest::newRow("a mark after the start is text")
        << QByteArray("a\xEF\xBB\xBF") << 0 << QStringLiteral("a\uFEFF");
}

void tst_SubtitleDecoding::uploadWithByteOrderMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, position);
    QFETCH(QString, expected);
    QCOMPARE(SubtitleDecoding::convertUploadResult(bytes, position), expected);
}

// Codes with no rule of their own, here eng, zhe, xyz, the empty code and uppercase RUS, use
// standard decoding whatever encoding name they carry. Coded rules try their encodings in turn and
// return no text when all fail, as with a multi-byte character cut short.
void tst_SubtitleDecoding::download_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("encodingName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("expected");

    // Language and name go through Latin-1. The bytes parameter accepts string literals through
    // QByteArray(const char *), which ends at the first zero byte.
    auto row = [](const char *name, const char *language, const char *encodingName, const QByteArray &bytes,
                   const std::optional<QString> &expected) {
        QTest::newRow(name) << QString::fromLatin1(language) << QString::fromLatin1(encodingName) << bytes
                            << expected;
    };

    row("eng: UTF-8", "eng", "UTF-8", kRussianUtf8, text(u"Привет"));
    row("eng: ISO-8859-1", "eng", "CP1252", "caf\xE9", text(u"café"));
    row("zhe: standard", "zhe", "", "caf\xE9", text(u"café"));
    row("unknown code: standard", "xyz", "", "caf\xE9", text(u"café"));
    // Codes compare case-sensitively, so "RUS" misses the rus rule and its windows-1251 bytes fall
    // back to ISO-8859-1.
    row("codes compare exactly", "RUS", "CP1251", kRussian1251, text(u"Ïðèâåò"));
    row("empty code: standard", "", "", kRussianUtf8, text(u"Привет"));

    row("jpn: UTF-8", "jpn", "", "\xE6\x97\xA5\xE6\x9C\xAC", text(u"日本"));
    row("jpn: Shift_JIS", "jpn", "", "\x93\xFA\x96\x7B", text(u"日本"));
    row("jpn: none fits", "jpn", "", "\x93\xFA\x96", kNoText);

    row("heb: windows-1255", "heb", "CP1255", "\xF9\xEC\xE5\xED", text(u"שלום"));
    row("heb: UTF-8", "heb", "UTF-8", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", text(u"שלום"));
    row("heb: neither UTF-8 nor windows-1255", "heb", "CP1255", "\xF9\xFB", kNoText);

    row("ara: windows-1256", "ara", "CP1256", "\xE3\xD1\xCD\xC8\xC7", text(u"مرحبا"));
    row("ara: UTF-8", "ara", "UTF-8", "\xD9\x85", text(u"م"));

    row("chi: UTF-8", "chi", "", "\xE4\xB8\xAD\xE6\x96\x87", text(u"中文"));
    row("chi: GBK", "chi", "", "\xD6\xD0\xCE\xC4", text(u"中文"));
    // A four-byte GB 18030 sequence, which GBK lacks, so the chi rule must reach GB 18030 to give
    // U+0E01.
    row("chi: GB 18030", "chi", "", "\x81\x32\xCE\x39", text(u"\u0E01"));
    row("chi: none fits", "chi", "", "\xD6\xD0\xCE", kNoText);

    row("zht: Big5", "zht", "BIG5", "\xA4\xA4\xA4\xE5", text(u"中文"));
    row("zht: undefined byte", "zht", "BIG5", "a\x80", kNoText);
    row("zht: cut short", "zht", "BIG5", "\xA4\xA4\xA4", kNoText);

    row("kor: UTF-8", "kor", "", "\xED\x95\x9C", text(u"한"));
    row("kor: EUC-KR", "kor", "", "\xC7\xD1\xB1\xB9\xBE\xEE", text(u"한국어"));
    row("kor: cut short", "kor", "", "\xC7\xD1\xB1", kNoText);

    row("ell UTF-8: UTF-8", "ell", "UTF-8", kGreekUtf8, text(u"Γειά"));
    // When the name is exactly "UTF-8", the ell rule reads UTF-8 only, so windows-1253 bytes yield
    // no text.
    row("ell UTF-8: windows-1253 bytes fail", "ell", "UTF-8", kGreek1253, kNoText);
    row("ell other: windows-1253", "ell", "CP1253", kGreek1253, text(u"Γειά"));
    row("ell other: UTF-8 bytes are UTF-8", "ell", "CP1253", kGreekUtf8, text(u"Γειά"));
    row("ell other: 0xAA undefined", "ell", "CP1253", "\xC3\xE5\xAA", kNoText);
    // "utf-8" is not "UTF-8", so this takes the other branch and windows-1253 is tried.
    row("ell: name compares exactly", "ell", "utf-8", kGreek1253, text(u"Γειά"));

    row("rus CP1251: windows-1251", "rus", "CP1251", kRussian1251, text(u"Привет"));
    row("rus CP1251: UTF-8 bytes are UTF-8", "rus", "CP1251", kRussianUtf8, text(u"Привет"));
    // A leading UTF-8 mark is dropped, leaving the plain ASCII text.
    row("rus CP1251: a UTF-8 mark before plain text", "rus", "CP1251", "\xEF\xBB\xBFHi", text(u"Hi"));
    row("rus UTF-8: UTF-8", "rus", "UTF-8", kRussianUtf8, text(u"Привет"));
    // Under either name, the rus rule tries UTF-8 first and then windows-1251.
    row("rus UTF-8: then windows-1251", "rus", "UTF-8", kRussian1251, text(u"Привет"));
    // windows-1251 rejects 0x98, so the rule goes on to code page 866 for the whole input.
    row("rus: 0x98 moves on to code page 866", "rus", "CP1251", "\x8F\x98", text(u"ПШ"));

    row("tha: ISO-8859-11", "tha", "", "\xCA\xC7\xD1\xCA\xB4\xD5", text(u"สวัสดี"));
    row("tha: C1 kept by ISO-8859-11", "tha", "", "\x85", text(u"\u0085"));
    // ISO-8859-11 has no character for 0xDB, and the bytes are not UTF-8, so nothing fits.
    row("tha: none fits", "tha", "", "\xDB", kNoText);
    row("tha: UTF-8", "tha", "", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
        text(u"สวัสดี"));
    row("zht: UTF-8", "zht", "BIG5", "\xE4\xB8\xAD\xE6\x96\x87", text(u"中文"));
}

void tst_SubtitleDecoding::download()
{
    QFETCH(QString, language);
    QFETCH(QString, encodingName);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, expected);
    // Comparing optionals means a rule that returns any text where none is expected, or none where
    // text is expected, fails the row.
    QCOMPARE(SubtitleDecoding::convertDownloadResult2(bytes, language, encodingName), expected);
}

// Row names come from the entry's C strings through addRow's printf-style format.
void tst_SubtitleDecoding::downloadAskedForInUtf8_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("encodingName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("expected");

    // Each line as the service sends it when it honours the request for UTF-8, and in its own code
    // page when it does not (the language's rule then reads it), under both encoding names.
    for (const Line &line : kLines) {
        const QString expected = QString::fromUtf8(line.utf8);
        const QString language = QString::fromLatin1(line.language);
        const QString codePage = QString::fromLatin1(line.codePageName);
        QTest::addRow("%s %s: UTF-8 bytes", line.language, line.codePageName)
            << language << codePage << QByteArray(line.utf8) << std::optional(expected);
        QTest::addRow("%s %s: code page bytes", line.language, line.codePageName)
            << language << codePage << QByteArray(line.codePage) << std::optional(expected);
        QTest::addRow("%s UTF-8: UTF-8 bytes", line.language)
            << language << QStringLiteral("UTF-8") << QByteArray(line.utf8) << std::optional(expected);
        // Greek named UTF-8 is read as UTF-8 only.
        const bool greek = language == QLatin1StringView("ell");
        // Only Greek under the name "UTF-8" rejects code-page bytes; every other language's rule
        // still reads its code page.
        QTest::addRow("%s UTF-8: code page bytes", line.language)
            << language << QStringLiteral("UTF-8") << QByteArray(line.codePage)
            << (greek ? kNoText : std::optional(expected));
    }
}

void tst_SubtitleDecoding::downloadAskedForInUtf8()
{
    // Reuses download's body; QFETCH looks columns up by name in the current row, so this table
    // must keep download_data's four columns.
    download();
}

QTEST_GUILESS_MAIN(tst_SubtitleDecoding)
#include "tst_SubtitleDecoding.moc"
