/*
 * Tests StrictDecoder. It turns bytes into a QString through a Converter that names a library
 * (built-in, ICU or iconv), an encoding and options. When any byte is invalid, undefined or cut
 * short, it returns an empty optional instead of substituting. UTF-8 is checked against
 * hand-picked edge cases, against Qt's encoder on random valid text, and against ICU's UTF-8
 * converter, stopping at the first error, on random bytes drawn from around each boundary of the
 * rules. Other rows cover multi-byte, UTF-16 and UTF-32 converters, and the flag bits that make C1
 * or private-use results undefined. Further rows cover the fields that reject listed bytes, keep
 * ASCII controls, drop a byte-order mark or remap bytes, and the block scanning of isAscii.
 */
#include "platform/StrictDecoder.h"

#include <QRandomGenerator>
#include <QtTest>
#include <unicode/ucnv.h>

using Converter = StrictDecoder::Converter;
using Library = StrictDecoder::Library;

// Registers std::optional<QString> so it can be a QTest column and be read back with QFETCH; an
// empty optional stands for rejected input.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Converters on the built-in path, given only a library and an encoding name, so the other fields
// keep their defaults.
const Converter kUtf8 { Library::BuiltIn, "UTF-8" };
const Converter kLatin1 { Library::BuiltIn, "ISO-8859-1" };

// undefined takes StrictDecoder flag bits such as C1Undefined and PrivateUseUndefined, which make
// results in those ranges count as failures.
Converter icuConverter(const char *name, unsigned undefined = 0)
{
    return { Library::Icu, name, undefined };
}

Converter iconvConverter(const char *name)
{
    return { Library::Iconv, name };
}

/** The text as written, byte-order mark included (QString::fromUtf16 would drop one). */
std::optional<QString> text(QStringView utf16)
{
    return utf16.toString();
}

} // namespace

class tst_StrictDecoder : public QObject
{
    Q_OBJECT

private slots:
    void utf8_data();
    void utf8();
    void utf8AgreesWithQtOnValidText();
    void utf8AgreesWithIcuOnNearlyValidBytes();
    void latin1AcceptsEveryByte();
    void decodes_data();
    void decodes();
    void correctionsAreWhatRejects();
    void isAscii_data();
    void isAscii();
    void singleByteTableMatchesTheLibrary();
    void unavailableConverterFails();
    void emptyInput();
};

void tst_StrictDecoder::utf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("expected");

    // Forty ASCII bytes, so that in the rows below the bad byte lies after or inside a long run of
    // plain text.
    const QByteArray ascii40(40, 'a');
    QTest::newRow("ascii") << QByteArray("1\r\nHello") << text(u"1\r\nHello");
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << text(u"é€😀");
    // The lengths are given explicitly because both literals contain a NUL that would otherwise
    // end them.
    QTest::newRow("nul and U+FFFF are text")
        << QByteArray("a\0b\xEF\xBF\xBF", 6) << text(QStringView(u"a\u0000b\uFFFF", 4));
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << text(u"\U0010FFFF");
    // A single leading mark is dropped; the next row shows that a second one is kept as U+FEFF
    // text.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFok") << text(u"ok");
    QTest::newRow("byte-order mark dropped once")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFok") << text(u"\uFEFFok");
    QTest::newRow("U+FEFF inside is text") << QByteArray("o\xEF\xBB\xBFk") << text(u"o\uFEFFk");
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << std::optional<QString>();
    // Overlong forms spell a code point in more bytes than it needs, and each of the three lengths
    // must be rejected.
    QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF") << std::optional<QString>();
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << std::optional<QString>();
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF") << std::optional<QString>();
    // The UTF-8 form of a UTF-16 surrogate code point, which UTF-8 does not allow.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << std::optional<QString>();
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << std::optional<QString>();
    QTest::newRow("F5 lead byte") << QByteArray("\xF5\x80\x80\x80") << std::optional<QString>();
    QTest::newRow("FF byte") << QByteArray("\xFF") << std::optional<QString>();
    QTest::newRow("cut short at the end, two") << QByteArray("ab\xC3") << std::optional<QString>();
    QTest::newRow("cut short at the end, three") << QByteArray("ab\xE2\x82") << std::optional<QString>();
    QTest::newRow("cut short at the end, four") << QByteArray("ab\xF0\x9F\x98") << std::optional<QString>();
    // A lead byte followed by ASCII instead of a continuation byte.
    QTest::newRow("cut short inside") << QByteArray("\xC3"
                                                    "a")
                                      << std::optional<QString>();
    QTest::newRow("invalid after a long ascii run") << ascii40 + "\xFF" << std::optional<QString>();
    QTest::newRow("invalid inside an ascii block")
        << QByteArray(17, 'a') + "\x80" + ascii40 << std::optional<QString>();
    // Bytes that decode under windows-1251 in decodes() are rejected here as UTF-8 rather than
    // replaced.
    QTest::newRow("windows-1251 text") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << std::optional<QString>();
}

void tst_StrictDecoder::utf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, expected);
    // The generic decode with the built-in UTF-8 converter and the direct decodeUtf8 must agree on
    // every row.
    QCOMPARE(StrictDecoder::decode(bytes, kUtf8), expected);
    QCOMPARE(StrictDecoder::decodeUtf8(bytes), expected);
}

void tst_StrictDecoder::utf8AgreesWithQtOnValidText()
{
    // A fixed seed, so a failing round repeats on every run.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 2000; ++round) {
        QList<char32_t> codePoints;
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i) {
            char32_t cp;
            // The four cases give one-, two-, three- and four-byte UTF-8 lengths equally often:
            // below 0x80, 0x80 to 0x7FF, 0x800 to 0xFFFF, and 0x10000 to 0x10FFFF.
            switch (random.bounded(4)) {
            case 0:
                cp = random.bounded(0x80);
                break;
            case 1:
                cp = 0x80 + random.bounded(0x780);
                break;
            case 2:
                cp = 0x800 + random.bounded(0xF800);
                break;
            default:
                cp = 0x10000 + random.bounded(0x100000);
                break;
            }
            // Surrogates have no UTF-8 form, so they are replaced by 'x'.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 'x';
            // A leading U+FEFF would be dropped as a byte-order mark and break the comparison, so
            // it becomes 'y'.
            if (i == 0 && cp == 0xFEFF)
                cp = 'y';
            codePoints.append(cp);
        }
        const QString original = QString::fromUcs4(codePoints.constData(), codePoints.size());
        const QByteArray bytes = original.toUtf8();
        QCOMPARE(StrictDecoder::decodeUtf8(bytes), std::optional<QString>(original));
        // Cutting the last character short always fails.
        if (!bytes.isEmpty() && uchar(bytes.back()) >= 0x80)
            QCOMPARE(StrictDecoder::decodeUtf8(bytes.chopped(1)), std::optional<QString>());
    }
}

void tst_StrictDecoder::utf8AgreesWithIcuOnNearlyValidBytes()
{
    // Bytes from around every boundary of the UTF-8 rules, against ICU's own strict UTF-8.
    const unsigned char pool[] = { 0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBB, 0xBF, 0xC0, 0xC1,
        0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF };
    // The stop callback makes ucnv_toUChars report an error at the first illegal or truncated
    // sequence instead of substituting. status is passed through both calls, so the QVERIFY covers
    // both.
    UErrorCode status = U_ZERO_ERROR;
    UConverter *reference = ucnv_open("UTF-8", &status);
    ucnv_setToUCallBack(reference, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QVERIFY(U_SUCCESS(status));
    QRandomGenerator random(7);
    int valid = 0;
    for (int round = 0; round < 50000; ++round) {
        // Between 1 and 9 bytes per round.
        QByteArray bytes(random.bounded(1, 10), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(3) == 0 ? 'a' : pool[random.bounded(int(sizeof pool))]);
        // 64 units is ample, since at most 9 bytes give at most 9 UTF-16 units.
        UChar out[64];
        status = U_ZERO_ERROR;
        const int32_t length
            = ucnv_toUChars(reference, out, 64, bytes.constData(), int32_t(bytes.size()), &status);
        std::optional<QString> expected;
        if (U_SUCCESS(status)) {
            expected = QStringView(reinterpret_cast<const char16_t *>(out), length).toString();
            // ICU keeps a leading U+FEFF while decodeUtf8 drops it, so the reference text is
            // adjusted to match.
            if (expected->startsWith(QChar(0xFEFF)))
                expected->remove(0, 1); // the byte-order mark
            ++valid;
        }
        QCOMPARE(StrictDecoder::decodeUtf8(bytes), expected);
    }
    ucnv_close(reference);
    QVERIFY(valid > 1000); // the comparison covered both outcomes
}

void tst_StrictDecoder::latin1AcceptsEveryByte()
{
    // Each byte from 0 to 255 maps to the code point of the same value, so the whole range must
    // decode with nothing rejected.
    QByteArray all;
    QString expected;
    for (int byte = 0; byte < 256; ++byte) {
        all.append(char(byte));
        expected.append(QChar(byte));
    }
    QCOMPARE(StrictDecoder::decode(all, kLatin1), std::optional<QString>(expected));
}

void tst_StrictDecoder::decodes_data()
{
    QTest::addColumn<Converter>("converter");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("expected");
    // The empty optional expected from every row that must be rejected.
    const std::optional<QString> fails;

    QTest::newRow("Shift_JIS") << icuConverter("Shift_JIS") << QByteArray("\x93\xFA\x96\x7B")
                               << text(u"日本");
    // Each cut-short row drops the last byte of a valid multi-byte sequence. The truncated tail
    // must reject the whole input, not be skipped.
    QTest::newRow("Shift_JIS cut short") << icuConverter("Shift_JIS") << QByteArray("\x93\xFA\x96") << fails;
    QTest::newRow("EUC-KR") << icuConverter("EUC-KR") << QByteArray("\xC7\xD1\xB1\xB9") << text(u"한국");
    QTest::newRow("EUC-KR cut short") << icuConverter("EUC-KR") << QByteArray("\xC7\xD1\xB1") << fails;
    QTest::newRow("GB18030 four bytes")
        << icuConverter("gb18030") << QByteArray("\x81\x32\xCE\x39") << text(u"\u0E01");
    QTest::newRow("GB18030 cut short") << icuConverter("gb18030") << QByteArray("\x81\x32\xCE") << fails;
    // With C1Undefined, a byte that the library maps into the C1 range counts as undefined; the
    // next row relies on this.
    QTest::newRow("windows-1251") << icuConverter("windows-1251", StrictDecoder::C1Undefined)
                                  << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << text(u"Привет");
    QTest::newRow("windows-1251 0x98")
        << icuConverter("windows-1251", StrictDecoder::C1Undefined) << QByteArray("a\x98") << fails;
    QTest::newRow("windows-949 0x80") << icuConverter("windows-949", StrictDecoder::C1Undefined)
                                      << QByteArray("a\x80"
                                                    "b")
                                      << fails;
    QTest::newRow("ISO-8859-8 undefined 0xBF") << icuConverter("ISO-8859-8") << QByteArray("\xBF") << fails;
    QTest::newRow("US-ASCII 0x80") << icuConverter("US-ASCII") << QByteArray("abc\x80") << fails;

    // Without a mark, ICU's UTF-16 reads big-endian. With a mark, the mark chooses the order and
    // is not part of the text.
    QTest::newRow("UTF-16 no mark reads big-endian")
        << icuConverter("UTF-16") << QByteArray("\x00\x41\x04\x1F", 4) << text(u"AП");
    QTest::newRow("UTF-16 big-endian mark")
        << icuConverter("UTF-16") << QByteArray("\xFE\xFF\x00\x41", 4) << text(u"A");
    QTest::newRow("UTF-16 little-endian mark")
        << icuConverter("UTF-16") << QByteArray("\xFF\xFE\x41\x00", 4) << text(u"A");
    // An odd byte count, a high surrogate with nothing after it, or one followed by a
    // non-surrogate must each fail.
    QTest::newRow("UTF-16 odd length") << icuConverter("UTF-16") << QByteArray("\x00\x41\x00", 3) << fails;
    QTest::newRow("UTF-16 surrogate cut short")
        << icuConverter("UTF-16") << QByteArray("\xD8\x3D", 2) << fails;
    QTest::newRow("UTF-16 unpaired surrogate")
        << icuConverter("UTF-16") << QByteArray("\xD8\x3D\x00\x41", 4) << fails;
    QTest::newRow("UTF-32 no mark reads big-endian")
        << icuConverter("UTF-32") << QByteArray("\x00\x00\x00\x41", 4) << text(u"A");
    QTest::newRow("UTF-32 little-endian mark")
        << icuConverter("UTF-32") << QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8) << text(u"A");
    QTest::newRow("UTF-32 cut short")
        << icuConverter("UTF-32") << QByteArray("\x00\x00\x00\x41\x00", 5) << fails;
    // The sixth field set to true drops one leading byte-order mark from a fixed-order converter.
    // The "mark only once" row shows that a second FF FE stays as U+FEFF.
    const Converter utf16le { Library::Icu, "UTF-16LE", 0, "", false, true };
    QTest::newRow("UTF-16LE mark dropped") << utf16le << QByteArray("\xFF\xFE\x41\x00", 4) << text(u"A");
    QTest::newRow("UTF-16LE mark only once")
        << utf16le << QByteArray("\xFF\xFE\xFF\xFE", 4) << text(u"\uFEFF");
    const Converter utf32be { Library::Icu, "UTF-32BE", 0, "", false, true };
    QTest::newRow("UTF-32BE mark dropped")
        << utf32be << QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8) << text(u"A");

    // From here the rows go through iconv, whose truncated input must fail just as ICU's does.
    QTest::newRow("Johab") << iconvConverter("JOHAB") << QByteArray("\x88\x61") << text(u"가");
    QTest::newRow("Johab cut short") << iconvConverter("JOHAB") << QByteArray("a\x88") << fails;
    // One two-byte code yields two UTF-16 units, a base character and a combining mark, as the
    // expected text shows.
    QTest::newRow("Shift_JIS X0213 combining pair")
        << iconvConverter("SHIFT_JISX0213") << QByteArray("\x82\xF5") << text(u"\u304B\u309A");
    QTest::newRow("Shift_JIS X0213 cut short")
        << iconvConverter("SHIFT_JISX0213") << QByteArray("\x82") << fails;
    // A stateful encoding: escape sequences switch character sets, and a code cut short after the
    // switch must fail.
    QTest::newRow("ISO-2022-JP-3") << iconvConverter("ISO-2022-JP-3") << QByteArray("\x1B$B$\"\x1B(Ba")
                                   << text(u"あa");
    QTest::newRow("ISO-2022-JP-3 cut short")
        << iconvConverter("ISO-2022-JP-3") << QByteArray("\x1B$B$") << fails;
    QTest::newRow("VISCII") << iconvConverter("VISCII") << QByteArray("Vi\xAEt") << text(u"Việt");
}

void tst_StrictDecoder::decodes()
{
    QFETCH(Converter, converter);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(StrictDecoder::decode(bytes, converter), expected);
}

void tst_StrictDecoder::correctionsAreWhatRejects()
{
    // ICU itself accepts these bytes of tables that leave them undefined.
    QCOMPARE(StrictDecoder::decode("\x81", icuConverter("windows-1252")), text(u"\u0081"));
    // The same byte fails once C1Undefined is set, because its result falls in the C1 range.
    QCOMPARE(StrictDecoder::decode("\x81", icuConverter("windows-1252", StrictDecoder::C1Undefined)),
        std::optional<QString>());

    QCOMPARE(StrictDecoder::decode("\xAA", icuConverter("windows-1253", StrictDecoder::C1Undefined)),
        text(u"\u00AA"));
    // The fourth field lists bytes to reject outright, so 0xAA now fails even after an ASCII
    // letter while the other bytes below still decode.
    const Converter cp1253 { Library::Icu, "windows-1253", StrictDecoder::C1Undefined, "\xAA" };
    QCOMPARE(StrictDecoder::decode("a\xAA", cp1253), std::optional<QString>());
    QCOMPARE(StrictDecoder::decode("\xC3\xE5\xE9\xDC", cp1253), text(u"Γειά"));

    // Without PrivateUseUndefined, ICU's private-use result for this byte is accepted as text.
    QCOMPARE(StrictDecoder::decode("\xDB", icuConverter("windows-874", StrictDecoder::C1Undefined)),
        text(u"\uF8C1"));
    // The flags combine with bitwise or.
    const unsigned thaiUndefined = StrictDecoder::C1Undefined | StrictDecoder::PrivateUseUndefined;
    QCOMPARE(
        StrictDecoder::decode("\xDB", icuConverter("windows-874", thaiUndefined)), std::optional<QString>());
    // A byte with an ordinary result is unaffected by both flags.
    QCOMPARE(StrictDecoder::decode("\xA1", icuConverter("windows-874", thaiUndefined)), text(u"\u0E01"));

    // IBM's PC tables swap DEL and the SUB/FS controls; read as ASCII they stay themselves.
    QCOMPARE(StrictDecoder::decode("\x7F", icuConverter("ibm-437")), text(u"\u001A"));
    // The fifth field set to true reads 0x1A, 0x1C and 0x7F as the ASCII controls of the same
    // value, while 0x82 still goes through the code page.
    const Converter cp437 { Library::Icu, "ibm-437", 0, "", true };
    QCOMPARE(StrictDecoder::decode("\x7F\x1A\x1C\x82", cp437), text(u"\u007F\u001A\u001Cé"));
    // So does IBM's Shift_JIS, a multi-byte table that is streamed rather than read through a table.
    QCOMPARE(StrictDecoder::decode("\x1A\x1C\x7F", icuConverter("Shift_JIS")), text(u"\u001C\u007F\u001A"));
    // The fifth field works the same way on a multi-byte converter, here around a two-byte
    // character.
    const Converter shiftJis { Library::Icu, "Shift_JIS", 0, "", true };
    QCOMPARE(StrictDecoder::decode("\x93\xFA\x1A\x1C\x7F", shiftJis), text(u"日\u001A\u001C\u007F"));

    // Bytes that a single-byte table reads as another character than the code page, or accepts
    // though the code page leaves them out.
    static constexpr StrictDecoder::ByteMapping corrections[] = { { 0xE6, u'\u00B5' } };
    // Without corrections, 0xE6 comes out as U+03BC. The ByteMapping entry below makes it U+00B5
    // instead.
    QCOMPARE(StrictDecoder::decode("\xE6", cp437), text(u"\u03BC"));
    // All seven fields are set: no undefined flags, 0x9B rejected, ASCII controls kept, no mark
    // dropped, and the corrections table.
    const Converter cp437Corrected { Library::Icu, "ibm-437", 0, "\x9B", true, false, corrections };
    QCOMPARE(StrictDecoder::decode("5 \xE6m\x1A", cp437Corrected), text(u"5 µm\u001A"));
    QCOMPARE(StrictDecoder::decode("\x9B", cp437Corrected), std::optional<QString>());
    // The rejection belongs only to the corrected converter; the plain one still reads 0x9B.
    QCOMPARE(StrictDecoder::decode("\x9B", cp437), text(u"¢"));
}

void tst_StrictDecoder::isAscii_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ascii");
    const QByteArray plain(200, 'a');
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("plain") << plain << true;
    // Controls and DEL are ASCII; only bytes of 0x80 and above are not.
    QTest::newRow("DEL and controls") << QByteArray("\x7F\x00\x1A", 3) << true;
    // Bytes are looked at in blocks of 64 and then one by one: a high byte in each place.
    for (const int at : { 0, 63, 64, 127, 128, 199 }) {
        QByteArray bytes = plain;
        bytes[at] = char(0x80);
        // The positions cover the first and last byte of each of the first two 64-byte blocks and
        // the start of the third. They also cover the last byte, which lies in the 8-byte tail
        // after three full blocks of the 200.
        QTest::addRow("0x80 at %d", at) << bytes << false;
    }
    QTest::newRow("0xFF") << QByteArray("ab\xFF") << false;
}

void tst_StrictDecoder::isAscii()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ascii);
    QCOMPARE(StrictDecoder::isAscii(bytes), ascii);
}

void tst_StrictDecoder::singleByteTableMatchesTheLibrary()
{
    // Byte by byte through a table, or the whole string through the converter: the same text.
    const char *names[] = { "windows-1251", "KOI8-R", "ISO-8859-7", "x-mac-cyrillic", "ibm-866" };
    QByteArray every;
    for (int byte = 0; byte < 256; ++byte)
        every.append(char(byte));
    for (const char *name : names) {
        // Starting at 0x20 leaves the C0 controls out of the comparison.
        const auto whole = StrictDecoder::decode(every.mid(0x20), icuConverter(name));
        QString byByte;
        bool allDefined = true;
        for (int byte = 0x20; byte < 256; ++byte) {
            const auto one = StrictDecoder::decode(QByteArray(1, char(byte)), icuConverter(name));
            // allDefined records whether every single byte decoded alone. The whole string must
            // succeed exactly when all of them do, and it must then equal their concatenation.
            allDefined = allDefined && one.has_value();
            // An undefined byte adds nothing, but byByte is compared only when the whole string
            // decoded.
            byByte += one.value_or(QString());
        }
        QCOMPARE(whole.has_value(), allDefined);
        if (whole)
            QCOMPARE(*whole, byByte);
    }
}

// For both ICU and iconv, an unknown encoding name makes isAvailable false and every decode fail,
// while known names are available.
void tst_StrictDecoder::unavailableConverterFails()
{
    const Converter missingIcu = icuConverter("no-such-encoding");
    const Converter missingIconv = iconvConverter("NO-SUCH-ENCODING");
    QVERIFY(!StrictDecoder::isAvailable(missingIcu));
    QVERIFY(!StrictDecoder::isAvailable(missingIconv));
    QVERIFY(!StrictDecoder::decode("abc", missingIcu));
    QVERIFY(!StrictDecoder::decode("abc", missingIconv));
    QVERIFY(StrictDecoder::isAvailable(icuConverter("windows-1251")));
    QVERIFY(StrictDecoder::isAvailable(iconvConverter("VISCII")));
}

void tst_StrictDecoder::emptyInput()
{
    // Empty input decodes to an empty string for each available converter, but an unavailable
    // converter fails even on empty input.
    QCOMPARE(StrictDecoder::decode("", kUtf8), std::optional<QString>(QString()));
    QCOMPARE(StrictDecoder::decode("", icuConverter("UTF-16")), std::optional<QString>(QString()));
    QCOMPARE(StrictDecoder::decode("", iconvConverter("JOHAB")), std::optional<QString>(QString()));
    QVERIFY(!StrictDecoder::decode("", icuConverter("no-such-encoding")));
}

QTEST_GUILESS_MAIN(tst_StrictDecoder)
#include "tst_StrictDecoder.moc"
