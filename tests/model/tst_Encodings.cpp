/*
 * Checks the encoding catalogue from AllEncodings: its size and one shared build under concurrent
 * first use, the titles, subtitles and numbers of chosen entries, the equality rule, and the
 * position an entry is stored as. It also checks that each entry either has a StrictDecoder
 * converter found through EncodingConverters or is listed in kUndecodable. An entry carries a
 * platform number in encoding or a CF number in CFencoding, chosen by its CF flag. Decoding rows
 * from two data functions go through one shared helper, which takes a null QString as "the attempt
 * must fail".
 */
#include "model/AllEncodings.h"
#include "model/EncodingConverters.h"
#include "platform/StrictDecoder.h"

#include <QtTest>
#include <thread>

using namespace Qt::StringLiterals;

class tst_Encodings : public QObject
{
    Q_OBJECT

private slots:
    void firstUseFromManyThreadsBuildsOneList();
    void catalogueHas147Entries();
    void entries_data();
    void entries();
    void numbersFollowTheConstructionForm();
    void identityRule();
    void onlyTheTwoKnownPairsAreEqual();
    void theSameEncodingHasTheSameTitleAndSaysItIsListedAgain();
    void anselIsNoPlatformEntry();
    void key();
    void storedPosition();
    void everyEntryHasAConverterOrIsListedUndecodable();
    void everyConverterDecodesPlainText();
    void entriesDecodeStrictly_data();
    void entriesDecodeStrictly();
    void isoLatin1AcceptsEveryByte();
    void codePagesReadAsTheirOwnTables_data();
    void codePagesReadAsTheirOwnTables();
};

// Eight threads call encodings() at once. Slots run in declaration order and this one is declared
// first, so this is the catalogue's first use in the process. Every thread must get the same list
// address, meaning the list is built once and shared.
void tst_Encodings::firstUseFromManyThreadsBuildsOneList()
{
    std::vector<const QList<Encoding> *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &AllEncodings::encodings(); });
    for (auto &thread : threads)
        thread.join();
    for (const auto *list : seen) {
        QCOMPARE(list, &AllEncodings::encodings());
        QCOMPARE(list->size(), 147);
    }
}

void tst_Encodings::catalogueHas147Entries()
{
    // kCount is used as an upper bound elsewhere, e.g. by decodeAs, so it must equal the built
    // list's size.
    QCOMPARE(AllEncodings::encodings().size(), 147);
    QCOMPARE(AllEncodings::kCount, 147);
}

void tst_Encodings::entries_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("cf");
    QTest::addColumn<quint64>("number");

    // number is quint64 so both kinds fit: platform numbers such as 0x90000100 and CF numbers,
    // which entries() casts from CFencoding before comparing.
    auto row = [](int position, const char *desc, const char *subtitle, bool cf, quint64 number) {
        QTest::addRow("%d %s", position, desc)
            << position << QString::fromUtf8(desc) << QString::fromUtf8(subtitle) << cf << number;
    };
    row(0, "UTF-8", "Unicode, the usual choice", false, 4);
    row(1, "ASCII", "English letters only, no accents", false, 1);
    row(2, "NeXTSTEP", "Western European, NeXT computers", false, 2);
    row(5, "ASCII with escapes", "Other characters as Unicode numbers", false, 7);
    row(6, "Shift_JIS", "Japanese", false, 8);
    row(7, "UTF-16", "Unicode, two or four bytes a character", false, 10);
    row(8, "Windows-1251", "Cyrillic", false, 11);
    row(12, "Windows-1250", "Central European", false, 15);
    row(13, "ISO-2022-JP", "Japanese, for e-mail", false, 21);
    // Position 14 repeats 7's platform number 10; its subtitle says it is listed further up.
    row(14, "UTF-16", "Unicode, two or four bytes a character, as further up in the list", false, 10);
    row(15, "UTF-16BE", "Unicode, big-endian", false, 0x90000100);
    row(16, "UTF-16LE", "Unicode, little-endian", false, 0x94000100);
    row(17, "UTF-32", "Unicode, four bytes a character", false, 0x8C000100);
    row(19, "UTF-32LE", "Unicode, four bytes, little-endian", false, 0x9C000100);
    row(20, "Mac OS Japanese", "Classic Mac OS", true, 0x0001);
    row(21, "Mac OS Traditional Chinese", "Classic Mac OS", true, 0x0002);
    row(22, "Big5", "Traditional Chinese", true, 0x0423);
    row(23, "Mac OS Korean", "Classic Mac OS", true, 0x0003);
    row(26, "Mac OS Greek", "Classic Mac OS", true, 0x0006);
    row(27, "Mac OS Cyrillic", "Classic Mac OS", true, 0x0007);
    row(29, "Mac OS Gurmukhi", "Classic Mac OS", true, 0x000A);
    row(40, "Mac OS Thai", "Classic Mac OS", true, 0x0015);
    row(44, "Mac OS Simplified Chinese", "Classic Mac OS", true, 0x0019);
    row(51, "Symbol", "Greek letters and mathematical signs, as further up in the list", true, 0x0021);
    row(58, "Mac OS Farsi", "Classic Mac OS", true, 0x008C);
    row(59, "Mac OS Ukrainian", "Classic Mac OS", true, 0x0098);
    row(60, "Mac OS Inuit", "Classic Mac OS", true, 0x00EC);
    row(61, "Mac OS VT100", "Terminal characters, classic Mac OS", true, 0x00FC);
    row(62, "ISO-8859-1", "Western European (Latin-1)", false, 5);
    row(63, "ISO-8859-2", "Central European (Latin-2)", false, 9);
    row(64, "ISO-8859-3", "South European (Latin-3)", true, 0x0203);
    row(70, "ISO-8859-15", "Western European with the euro sign (Latin-9)", true, 0x020F);
    row(71, "ISO-8859-5", "Cyrillic", true, 0x0205);
    row(75, "ISO-8859-11", "Thai", true, 0x020B);
    row(76, "IBM437", "DOS, US English", true, 0x0400);
    row(77, "IBM737", "DOS, Greek", true, 0x0405);
    row(90, "IBM866", "DOS, Russian", true, 0x041B);
    row(92, "Windows-874", "Thai", true, 0x041D);
    row(93, "Windows-932", "Japanese, the Windows form of Shift_JIS", true, 0x0420);
    row(94, "GBK", "Simplified Chinese", true, 0x0421);
    row(96, "Big5", "Traditional Chinese, as further up in the list", true, 0x0423);
    row(97, "Windows-1250", "Central European, as further up in the list", true, 0x0501);
    row(98, "Windows-1251", "Cyrillic, as further up in the list", true, 0x0502);
    row(104, "Windows-1258", "Vietnamese", true, 0x0508);
    row(105, "Johab", "Korean", true, 0x0510);
    row(106, "ANSEL", "Latin letters of library catalogues", true, 0x0601);
    row(112, "Shift_JISX0213", "Japanese, with the characters of JIS X 0213", true, 0x0628);
    row(115, "GBK", "Simplified Chinese, as further up in the list", true, 0x0631);
    row(116, "GB18030", "Simplified Chinese, all of Unicode", true, 0x0632);
    row(117, "Windows-949", "Korean, as further up in the list", true, 0x0640);
    row(118, "Johab", "Korean, as further up in the list", true, 0x0641);
    row(125, "ISO-2022-JP-3", "Japanese with the characters of JIS X 0213, for e-mail", true, 0x0823);
    row(132, "EUC-KR", "Korean", true, 0x0940);
    row(133, "Shift_JIS", "Japanese, as further up in the list", true, 0x0A01);
    row(135, "Big5", "Traditional Chinese, as further up in the list", true, 0x0A03);
    row(136, "Mac OS Roman in Latin-1 order", "Western European", true, 0x0A04);
    row(137, "HZ-GB-2312", "Simplified Chinese, for e-mail and news", true, 0x0A05);
    row(139, "VISCII", "Vietnamese", true, 0x0A07);
    row(143, "EBCDIC US", "IBM mainframes", true, 0x0C01);
    row(145, "UTF-7", "Unicode, for e-mail", true, 0x04000100);
    row(146, "UTF-7 for IMAP", "Unicode, for mail folder names", true, 0x0A10);
}

void tst_Encodings::entries()
{
    QFETCH(int, position);
    QFETCH(QString, desc);
    QFETCH(QString, subtitle);
    QFETCH(bool, cf);
    QFETCH(quint64, number);
    // at() asserts on a bad position, so each row's position must be below 147.
    const Encoding &entry = AllEncodings::encodings().at(position);
    QCOMPARE(entry.desc, desc);
    QCOMPARE(entry.subtitle, subtitle);
    QCOMPARE(entry.CF, cf);
    // Only the number that the CF flag selects is compared here; numbersFollowTheConstructionForm
    // checks the other one.
    if (cf)
        QCOMPARE(quint64(entry.CFencoding), number);
    else
        QCOMPARE(entry.encoding, number);
}

void tst_Encodings::numbersFollowTheConstructionForm()
{
    int platformEntries = 0;
    // A CF entry must have encoding 0; a platform entry must hold CFencoding 0x0601, the same CF
    // number ANSEL has at 106.
    for (const Encoding &entry : AllEncodings::encodings()) {
        if (entry.CF) {
            QCOMPARE(entry.encoding, quint64(0));
        } else {
            ++platformEntries;
            QCOMPARE(entry.CFencoding, qint64(0x0601));
        }
    }
    // 22 entries use a platform number, so the other 125 of the 147 use CF numbers.
    QCOMPARE(platformEntries, 22);

    // withEncoding fills CFencoding with 0x0601 and clears CF; withCFEncoding sets encoding to 0
    // and CF; both keep the given title.
    const Encoding platform = Encoding::withEncoding(11, QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(platform.encoding, quint64(11));
    QCOMPARE(platform.CFencoding, qint64(0x0601));
    QVERIFY(!platform.CF);
    const Encoding cf = Encoding::withCFEncoding(0x0502, QStringLiteral("c"), QString());
    QCOMPARE(cf.encoding, quint64(0));
    QCOMPARE(cf.CFencoding, qint64(0x0502));
    QVERIFY(cf.CF);
    QCOMPARE(cf.desc, QStringLiteral("c"));
}

void tst_Encodings::identityRule()
{
    const QList<Encoding> &all = AllEncodings::encodings();
    // 7 and 14 are both UTF-16 with platform number 10; 22 and 96 are both Big5 with CF number
    // 0x0423; 7 and 15 differ in number.
    QVERIFY(all.at(7) == all.at(14));
    QVERIFY(all.at(22) == all.at(96));
    QVERIFY(!(all.at(7) == all.at(15)));
    // Titles and the CF flag take no part; both numbers do.
    Encoding flagged = all.at(8);
    flagged.CF = true;
    flagged.desc = QStringLiteral("other");
    QVERIFY(flagged == all.at(8));
    Encoding otherCF = all.at(8);
    // Changing CFencoding alone breaks equality, so a platform entry's fixed 0x0601 is part of
    // what it is compared by.
    otherCF.CFencoding = 0x0502;
    QVERIFY(!(otherCF == all.at(8)));
}

void tst_Encodings::onlyTheTwoKnownPairsAreEqual()
{
    const QList<Encoding> &all = AllEncodings::encodings();
    // Every pair with i < j is compared; only the two pairs above may match, which is what
    // storedPosition relies on when it maps 14 and 96 to earlier positions.
    QList<QPair<int, int>> equalPairs;
    for (int i = 0; i < all.size(); ++i)
        for (int j = i + 1; j < all.size(); ++j)
            if (all.at(i) == all.at(j))
                equalPairs.append({ i, j });
    QCOMPARE(equalPairs, (QList<QPair<int, int>> { { 7, 14 }, { 22, 96 } }));
}

void tst_Encodings::theSameEncodingHasTheSameTitleAndSaysItIsListedAgain()
{
    // Entries read by the same converter are one encoding to a person: one title. A title met again
    // belongs to the same encoding, and its second line says that it is listed further up.
    const QList<Encoding> &all = AllEncodings::encodings();
    // Two entries share a converter when both have one and the library and converter name match;
    // an entry without a converter matches nothing.
    const auto sameConverter = [](const Encoding &a, const Encoding &b) {
        const auto *first = EncodingConverters::converterFor(EncodingConverters::of(a));
        const auto *second = EncodingConverters::converterFor(EncodingConverters::of(b));
        return first && second && first->library == second->library && qstrcmp(first->name, second->name) == 0;
    };
    int again = 0;
    for (int later = 0; later < all.size(); ++later) {
        const Encoding &entry = all.at(later);
        int first = -1;
        // Scans earlier entries until the first with the same title; any of them that shares the
        // converter must share the title too. The scan stops at that title match, so entries
        // further on are not checked against this one.
        for (int earlier = 0; earlier < later && first < 0; ++earlier) {
            if (sameConverter(all.at(earlier), entry))
                QVERIFY2(all.at(earlier).desc == entry.desc, qPrintable(u"%1 at %2 and %3"_s.arg(entry.desc).arg(earlier).arg(later)));
            if (all.at(earlier).desc == entry.desc)
                first = earlier;
        }
        const QString listedAgain = u", as further up in the list"_s;
        // A title's first appearance must not carry the "listed further up" suffix.
        if (first < 0) {
            QVERIFY2(!entry.subtitle.endsWith(listedAgain), qPrintable(entry.desc));
            continue;
        }
        ++again;
        // A repeated title's subtitle must be the first one's subtitle plus the suffix, e.g. 98
        // "Cyrillic, as further up in the list" after 8 "Cyrillic".
        QCOMPARE(entry.subtitle, all.at(first).subtitle + listedAgain);
    }
    // UTF-16, Symbol, Big5 twice, Windows-1250, -1251, -1253, -1254, GBK, Windows-949, Johab,
    // ISO-2022-JP, EUC-JP, Shift_JIS.
    QCOMPARE(again, 14);
}

void tst_Encodings::anselIsNoPlatformEntry()
{
    const QList<Encoding> &all = AllEncodings::encodings();
    const Encoding &ansel = all.at(106);
    // ANSEL's CF number equals the CFencoding every platform entry holds. Since equality also
    // compares encoding, the loop confirms that no platform entry equals ANSEL.
    QCOMPARE(ansel.CFencoding, qint64(0x0601));
    for (const Encoding &entry : all) {
        if (!entry.CF)
            QVERIFY(!(entry == ansel));
    }
}

void tst_Encodings::key()
{
    // Key() must return exactly this text.
    QCOMPARE(Encoding::Key(), QStringLiteral("EncodingKey"));
}

void tst_Encodings::storedPosition()
{
    const QList<Encoding> &all = AllEncodings::encodings();
    for (int position = 0; position < all.size(); ++position) {
        // Equal entries are stored as the earlier of the two positions: 14 as 7, 96 as 22; every
        // other entry as itself.
        const int expected = position == 14 ? 7 : position == 96 ? 22 : position;
        QCOMPARE(AllEncodings::storedPosition(all.at(position)), expected);
    }
    // Entries built outside the catalogue are matched by their numbers: platform number 11 finds
    // 8, CF 0x0502 finds 98, and a CF number no entry has gives -1.
    QCOMPARE(AllEncodings::storedPosition(Encoding::withEncoding(11, QString(), QString())), 8);
    QCOMPARE(AllEncodings::storedPosition(Encoding::withCFEncoding(0x0502, QString(), QString())), 98);
    QCOMPARE(AllEncodings::storedPosition(Encoding::withCFEncoding(0x0C05, QString(), QString())), -1);
}

// Entries that neither ICU nor glibc iconv can decode: an attempt in them fails.
static const QList<int> kUndecodable = {
    2, 4, 5, // NeXTSTEP, Symbol, non-lossy ASCII
    20, 21, 23, 24, 25, // Mac CJK, Arabic, Hebrew
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, // Mac script systems
    49, 50, 51, 52, 53, 55, 56, 57, 58, 60, 61, // further Mac encodings
    106, 107, 108, 109, 110, 111, 113, 119, 120, 121, // ANSEL, bare national sets
    136, 141, 142, // Mac Roman Latin 1, Big-5E, NeXT Japanese
};

void tst_Encodings::everyEntryHasAConverterOrIsListedUndecodable()
{
    const QList<Encoding> &all = AllEncodings::encodings();
    for (int position = 0; position < all.size(); ++position) {
        // isListed must hold for every entry's number, and converterFor must return null for
        // exactly the positions in kUndecodable.
        const auto number = EncodingConverters::of(all.at(position));
        QVERIFY2(EncodingConverters::isListed(number), qPrintable(all.at(position).desc));
        const StrictDecoder::Converter *converter = EncodingConverters::converterFor(number);
        QCOMPARE(converter == nullptr, kUndecodable.contains(position));
        if (converter)
            QVERIFY2(StrictDecoder::isAvailable(*converter), converter->name);
        else
            QVERIFY(!EncodingConverters::decode("abc", number));
    }
}

void tst_Encodings::everyConverterDecodesPlainText()
{
    // Text that every byte-oriented, ASCII-compatible encoding reads as itself.
    const QByteArray plain = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello, world!\r\n";
    // Entries skipped because their bytes for plain English text are not the ASCII bytes.
    const QList<int> notAsciiCompatible = {
        7, 14, 15, 16, 17, 18, 19, // UTF-16 and UTF-32
        114, // GB 2312-80 as bare double-byte pairs
        143, 144, // EBCDIC
        146, // UTF-7 for IMAP folder names, which hold no line breaks
    };
    const QList<Encoding> &all = AllEncodings::encodings();
    for (int position = 0; position < all.size(); ++position) {
        if (kUndecodable.contains(position) || notAsciiCompatible.contains(position))
            continue;
        // Each remaining entry must read the cue as the identical Latin-1 text, with no character
        // changed or dropped.
        const auto text = EncodingConverters::decode(plain, EncodingConverters::of(all.at(position)));
        QVERIFY2(text, qPrintable(all.at(position).desc));
        QCOMPARE(*text, QString::fromLatin1(plain));
    }
}

void tst_Encodings::entriesDecodeStrictly_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // null: the attempt fails

    // A default-constructed QString is null, which decodeTheRowsBytes reads as "must fail"; an
    // empty but non-null expected text would be compared instead.
    const QString fails;
    auto row = [](const char *name, int position, const QByteArray &bytes, const QString &expected) {
        QTest::newRow(name) << position << bytes << expected;
    };
    row("UTF8 malformed", 0, "ab\xC0\xAF", fails);
    row("UTF8 cut short", 0, "ab\xE2\x82", fails);
    row("Ascii high byte", 1, "ab\x80", fails);
    row("ShiftJIS", 6, "\x93\xFA\x96\x7B", QStringLiteral("日本"));
    row("ShiftJIS cut short", 6, "\x93\xFA\x96", fails);
    row("WindowsCP1251", 8, "\xCF\xF0\xE8\xE2\xE5\xF2", QStringLiteral("Привет"));
    // 0x98 fails in both Windows-1251 entries, here and at 98, so a byte the code page leaves
    // undefined makes the whole attempt fail rather than being passed through.
    row("WindowsCP1251 0x98", 8, "\xCF\x98", fails);
    row("WindowsCP1252 0x81", 9, "caf\xE9\x81", fails);
    row("WindowsCP1252 0x80", 9, "\x80", QStringLiteral("€"));
    row("WindowsCP1253 0xAA", 10, "\xC3\xAA", fails);
    row("windowsGreek 0xAA", 99, "\xAA", fails);
    row("windowsCyrillic 0x98", 98, "\x98", fails);
    row("dosThai undefined 0xDB", 92, "\xDB", fails);
    // 0x80 is defined in Windows-874 and reads as the euro sign, while 0xDB in the row above
    // fails.
    row("dosThai", 92, "\xA1\x80", QStringLiteral("ก€"));
    row("dosChineseTrad 0x80", 96, "\x80", fails);
    row("EUC_KR", 132, "\xC7\xD1", QStringLiteral("한"));
    row("EUC_KR cut short", 132, "\xC7\xD1\xB1", fails);
    row("EUC_KR C1 byte", 132, "\x85", fails);
    // The DOS code page at 76 keeps 0x7F and 0x1A as the controls of the same value rather than
    // mapping them to other characters.
    row("dosLatinUS keeps ASCII controls", 76, "\x7F\x1A\x82", QStringLiteral("\u007F\u001Aé"));
    row("Johab", 105, "\x88\x61", QStringLiteral("가"));
    row("ksc_5601_92_Johab cut short", 118, "\x88", fails);
    row("VISCII", 139, "Vi\xAEt", QStringLiteral("Việt"));
    row("isoLatinGreek undefined 0xAE", 73, "\xAE", fails);
    // The Greek ISO entry at 73 keeps a C1 byte as that control but fails on its undefined 0xAE.
    row("isoLatinGreek C1 kept", 73, "\x85", QStringLiteral("\u0085"));
    row("KOI8_R", 134, "\xF0\xD2\xC9\xD7\xC5\xD4", QStringLiteral("Привет"));
    row("EBCDIC_CP037", 144, "\xC8\x85\x93\x93\x96", QStringLiteral("Hello"));
    // The "+...-" span is a UTF-7 encoded run, so plain "Hi " passes through unchanged before it.
    row("UTF7", 145, "Hi +BB8EQAQ4BDIENQRC-", QStringLiteral("Hi Привет"));

    // Position 7 with no mark reads big-endian; 14 follows either mark; 15 and 16 drop a matching
    // mark rather than return it as text.
    row("Unicode without a mark is big-endian", 7, QByteArray("\x04\x1F\x00\x41", 4), QStringLiteral("ПA"));
    row("UTF16 little-endian mark", 14, QByteArray("\xFF\xFE\x1F\x04", 4), QStringLiteral("П"));
    row("UTF16 big-endian mark", 14, QByteArray("\xFE\xFF\x04\x1F", 4), QStringLiteral("П"));
    // A UTF-16 length that is odd, or a UTF-32 length not a multiple of four, fails.
    row("UTF16 cut short", 14, QByteArray("\x00\x41\x00", 3), fails);
    row("UTF16BigEndian mark dropped", 15, QByteArray("\xFE\xFF\x04\x1F", 4), QStringLiteral("П"));
    row("UTF16LittleEndian", 16, QByteArray("\x1F\x04", 2), QStringLiteral("П"));
    row("UTF16LittleEndian mark dropped", 16, QByteArray("\xFF\xFE\x1F\x04", 4), QStringLiteral("П"));
    row("UTF32 without a mark is big-endian", 17, QByteArray("\x00\x00\x04\x1F", 4), QStringLiteral("П"));
    row("UTF32 little-endian mark", 17, QByteArray("\xFF\xFE\x00\x00\x1F\x04\x00\x00", 8),
        QStringLiteral("П"));
    row("UTF32BigEndian mark dropped", 18, QByteArray("\x00\x00\xFE\xFF\x00\x00\x04\x1F", 8),
        QStringLiteral("П"));
    row("UTF32LittleEndian cut short", 19, QByteArray("\x1F\x04\x00", 3), fails);
    row("NextStep: nothing decodes it", 2, "abc", fails);
    row("MacJapanese: nothing decodes it", 20, "abc", fails);
}

/** Decodes the row's bytes in the catalogue entry at its position and compares with its expected text. */
static void decodeTheRowsBytes()
{
    // QFETCH reads the current test's data row, so this helper serves both entriesDecodeStrictly
    // and codePagesReadAsTheirOwnTables as long as their columns share names and types.
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const auto text
        = EncodingConverters::decode(bytes, EncodingConverters::of(AllEncodings::encodings().at(position)));
    if (expected.isNull()) {
        // On an unexpected success the decoded text is printed with the failure.
        QVERIFY2(!text, qPrintable(text.value_or(QString())));
    } else {
        QVERIFY(text);
        QCOMPARE(*text, expected);
    }
}

void tst_Encodings::entriesDecodeStrictly()
{
    decodeTheRowsBytes();
}

void tst_Encodings::isoLatin1AcceptsEveryByte()
{
    QByteArray all;
    // All 256 byte values, in order.
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const auto text
        = EncodingConverters::decode(all, EncodingConverters::of(AllEncodings::encodings().at(62)));
    QVERIFY(text);
    // ISO-8859-1 maps each byte to the code point of the same value, so the length stays 256 and
    // character i equals i.
    QCOMPARE(text->size(), 256);
    for (int byte = 0; byte < 256; ++byte)
        QCOMPARE(text->at(byte).unicode(), char16_t(byte));
}

void tst_Encodings::codePagesReadAsTheirOwnTables_data()
{
    // Lines of text in encodings where the library's table differs from the code page's own: each
    // once decoded into other letters without failing.
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // null: the attempt fails

    auto row = [](const char *name, int position, const QByteArray &bytes, const QString &expected) {
        QTest::newRow(name) << position << bytes << expected;
    };
    // A Mac Icelandic line; the expected text is where each byte must land in that code page's own
    // table.
    row("MacIcelandic", 54,
        "\xDE" "a\xDD er \xE0mislegt \xD0 \xA0mir og Dav\x92\xDD \xD1 sj\x87\xDDu",
        QStringLiteral("Það er ýmislegt – Ýmir og Davíð — sjáðu"));
    row("MacIcelandic modifier letters", 54, "\xF6\xF7", QStringLiteral("\u02C6\u02DC"));
    // The DOS Central European line at 81, with the not sign among letters that must also land
    // correctly.
    row("dosLatin2 not sign", 81, "Cena 100 K\x9F \xAA p\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5",
        QStringLiteral("Cena 100 Kč ¬ příliš žluťoučký kůň"));
    row("dosLatinUS micro sign", 76, "Thickness: 3 \xE6m", QStringLiteral("Thickness: 3 µm"));
    row("dosPortuguese micro sign", 84, "Espessura: 3 \xE6m, n\x84o \x82?", QStringLiteral("Espessura: 3 µm, não é?"));
    row("dosIcelandic micro sign", 85, "\x8Dykkt: 3 \xE6m, j\xA0", QStringLiteral("Þykkt: 3 µm, já"));
    row("dosHebrew micro sign", 86, "\x92\x85\x81\x89: 3 \xE6m", QStringLiteral("עובי: 3 µm"));
    row("dosCanadianFrench micro sign", 87, "\x90paisseur : 3 \xE6m", QStringLiteral("Épaisseur : 3 µm"));
    row("dosNordic micro sign", 89, "Tykkelse: 3 \xE6m, s\x9Bster", QStringLiteral("Tykkelse: 3 µm, søster"));
    // The expected text holds Arabic presentation forms and Arabic-Indic digits; the next row
    // shows 0x9F undefined at 88, so the whole line fails.
    row("dosArabic percent sign", 88, "\xCE\xD5\xEF \xB5\xB0%", QStringLiteral("\uFEA7\uFEBB\uFEE1 ٥٠٪"));
    row("dosArabic 0x9F undefined", 88, "\xCE\xD5\xEF \x9F", QString());
    // A DOS end-of-file mark after the last line, and the other two controls IBM's tables swap.
    row("ShiftJIS end-of-file mark", 6, "\x8E\x9A\x96\x8B\x82\xCC\x8FI\x82\xED\x82\xE8\x1A",
        QStringLiteral("字幕の終わり\u001A"));
    // The same Shift_JIS checks run at 6, 133 and 93; each must keep 0x1C and 0x7F as the controls
    // of the same value.
    row("ShiftJIS controls", 6, "\x1C\x7F", QStringLiteral("\u001C\u007F"));
    row("shiftJIS end-of-file mark", 133, "\x8E\x9A\x96\x8B\x82\xCC\x8FI\x82\xED\x82\xE8\x1A",
        QStringLiteral("字幕の終わり\u001A"));
    row("shiftJIS controls", 133, "\x1C\x7F", QStringLiteral("\u001C\u007F"));
    row("dosJapanese end-of-file mark", 93, "\x8E\x9A\x96\x8B\x82\xCC\x8FI\x82\xED\x82\xE8\x1A",
        QStringLiteral("字幕の終わり\u001A"));
    row("dosJapanese controls", 93, "\x1C\x7F", QStringLiteral("\u001C\u007F"));
    // 0xA0 after a valid pair is undefined at 93, so the line fails.
    row("dosJapanese undefined 0xA0", 93, "\x82\xCC\xA0", QString());
}

void tst_Encodings::codePagesReadAsTheirOwnTables()
{
    // The same helper, fed by this test's own data rows.
    decodeTheRowsBytes();
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_Encodings)
#include "tst_Encodings.moc"
