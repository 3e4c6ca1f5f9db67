/*
 * Checks how subtitle bytes are given an import encoding without the user picking one. Fixture
 * files and their expected UTF-8 text are read from the test data directory. Each is passed to
 * SubtitleDecoding::decodeImport with hints (search languages, a file name), and the chosen
 * catalogue position, name and text are compared. The text is then decoded again through decodeAs
 * at that position, so the position alone must reproduce it. Other tests cover byte-order marks
 * and UTF forms that settle the choice before any weighing, ranked alternative readings, name
 * lookups against the AllEncodings catalogue, and the language profiles a file name points to.
 */
#include <QFile>
#include <QSettings>
#include <QStringEncoder>
#include <QtTest>

#include "model/AllEncodings.h"
#include "model/EncodingDetection.h"
#include "model/SubtitleDecoding.h"
#include "model/TextLanguages.h"

using SubtitleDecoding::Hints;
using SubtitleDecoding::ImportChoice;

namespace {

/** A made-up subtitle of 30 cues (bench/encodings/make-subtitles.py --fixtures) and the text it stands for. */
QByteArray fixture(const QString &name, const char *suffix = ".srt")
{
    // CINECUE_TEST_DATA is a string literal joined at compile time with the directory; the path is
    // the name plus the suffix, e.g. "rus-cp1251" and ".srt".
    QFile file(QStringLiteral(CINECUE_TEST_DATA "/encodings/") + name + QLatin1StringView(suffix));
    // A missing or unreadable file gives an empty array, which the tests reject with QVERIFY or by
    // a failing comparison rather than decoding nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ".expected" file beside each fixture holds its correct text in UTF-8, the reference every
// detected reading must match character for character.
QString expectedText(const QString &name)
{
    return QString::fromUtf8(fixture(name, ".expected"));
}

// Two cues with CRLF line ends and Cyrillic text, encoded on demand as UTF-8 or UTF-16 by the
// tests below, so one source text serves every Unicode form.
const QString kRussian = QStringLiteral("1\r\n00:00:01,000 --> 00:00:03,000\r\nКуда мы идём? Туда, где ещё открыто.\r\n\r\n"
                                        "2\r\n00:00:04,000 --> 00:00:06,000\r\nЯ же говорил тебе, не трогай это!\r\n");

} // namespace

/** The automatic import encoding: what decides before weighing, the weighing, its hints and its readings. */
class tst_EncodingDetection : public QObject
{
    Q_OBJECT

private slots:
    // Each fixture gives three rows: no hints, a language tag in a file name, and search languages
    // with "eng" first. The tags take different forms (two letters, three letters, a full name,
    // upper case) so each form of file-name hint is exercised; e.g. "rus-cp866" is tried as
    // "Film.2010.Russian.srt".
    void readsEachLanguageAndEncoding_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("encoding");

        // tag and language can differ for one fixture, e.g. "ru" in the file name but "rus" in the
        // search list, because each hint is read in its own form.
        struct Case
        {
            const char *file;
            const char *encoding;
            const char *tag; // a file name's language tag
            const char *language; // the subtitle service's code
        };
        const Case cases[] = {
            { "rus-cp1251", "Windows-1251", "ru", "rus" },
            { "rus-koi8r", "KOI8-R", "rus", "rus" },
            { "rus-cp866", "IBM866", "Russian", "rus" },
            { "rus-iso88595", "ISO-8859-5", "RU", "rus" },
            { "rus-maccyrillic", "Mac OS Cyrillic", "rus", "rus" },
            { "ukr-koi8u", "KOI8-U", "uk", "ukr" },
            { "cze-cp1250", "Windows-1250", "cze", "cze" },
            { "cze-iso88592", "ISO-8859-2", "Czech", "cze" },
            { "pol-iso88592", "ISO-8859-2", "pl", "pol" },
            { "ger-cp1252", "Windows-1252", "de", "ger" },
            { "fre-iso885915", "ISO-8859-15", "fre", "fre" },
            { "tur-cp1254", "Windows-1254", "tr", "tur" },
            { "ell-cp1253", "Windows-1253", "Greek", "ell" },
            { "heb-cp1255", "Windows-1255", "he", "heb" },
            { "ara-cp1256", "Windows-1256", "ara", "ara" },
            { "jpn-shiftjis", "Shift_JIS", "ja", "jpn" },
            { "jpn-eucjp", "EUC-JP", "jpn", "jpn" },
            { "chi-gb18030", "GB18030", "chs", "chi" },
            { "zht-big5", "Big5", "cht", "zht" },
            { "kor-euckr", "EUC-KR", "kor", "kor" },
            { "tha-cp874", "Windows-874", "th", "tha" },
            { "lit-cp1257", "Windows-1257", "lt", "lit" },
            { "vie-cp1258", "Windows-1258", "vie", "vie" },
            { "chi-utf16le", "UTF-16LE", "zh", "chi" },
        };
        // fromLatin1 suffices since every field in the table is ASCII.
        for (const Case &c : cases) {
            const QString file = QString::fromLatin1(c.file);
            const QString encoding = QString::fromLatin1(c.encoding);
            // "Film.srt" names no language, so this row measures the bytes alone.
            QTest::addRow("%s, no hints", c.file) << file << QStringList() << QStringLiteral("Film.srt") << encoding;
            QTest::addRow("%s, file name", c.file)
                << file << QStringList() << QStringLiteral("Film.2010.%1.srt").arg(QLatin1StringView(c.tag)) << encoding;
            // The matching language comes second, after "eng", and the file name is empty, so only
            // the search list can help.
            QTest::addRow("%s, search languages", c.file)
                << file << QStringList{ QStringLiteral("eng"), QString::fromLatin1(c.language) } << QString() << encoding;
        }
    }

    void readsEachLanguageAndEncoding()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, languages);
        QFETCH(QString, fileName);
        QFETCH(QString, encoding);
        const QByteArray bytes = fixture(file);
        QVERIFY(!bytes.isEmpty());
        // A default ImportChoice leaves the encoding to detection; the braced pair builds the
        // Hints from the search languages and the file name.
        const SubtitleDecoding::Decoded decoded = SubtitleDecoding::decodeImport(bytes, ImportChoice(), { languages, fileName });
        QCOMPARE(decoded.encodingName, encoding);
        QCOMPARE(decoded.text, expectedText(file));
        // The reported position must index the catalogue, and decodeAs at it must give back
        // exactly the same text, so the choice can be kept as a position and replayed later.
        QCOMPARE(AllEncodings::encodings().size() > decoded.position, true);
        QCOMPARE(SubtitleDecoding::decodeAs(bytes, decoded.position), std::optional(decoded.text));
    }

    void aHintReadsWhatAFewBytesLeaveOpen_data()
    {
        // One word beyond ASCII: too little to tell the language, so the code page, by itself.
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        // Each row pairs the raw word with its expected reading in the named code page, e.g. the
        // bytes of "O\xF9" must come out as "Où" once French is hinted.
        QTest::newRow("French, Windows-1252") << QByteArray("O\xF9") << "fre" << "fr" << QStringLiteral("Où");
        QTest::newRow("German, Windows-1252") << QByteArray("Gr\xFC\xDF") << "ger" << "German" << QStringLiteral("Grüß");
        QTest::newRow("Lithuanian, Windows-1257") << QByteArray("A\xE8i\xFB") << "lit" << "lt" << QStringLiteral("Ačiū");
        QTest::newRow("Slovak, Windows-1250") << QByteArray("\xCF" "akujem") << "slo" << "slo" << QStringLiteral("Ďakujem");
        QTest::newRow("Romanian, Windows-1250") << QByteArray("Mul\xFE" "umesc") << "rum" << "ro" << QStringLiteral("Mulţumesc");
        QTest::newRow("Estonian, Windows-1257") << QByteArray("\xD5htu") << "est" << "Estonian" << QStringLiteral("Õhtu");
    }

    void aHintReadsWhatAFewBytesLeaveOpen()
    {
        QFETCH(QByteArray, word);
        QFETCH(QString, language);
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        // Generic lambda: given the QByteArray word it builds the raw file, given the QString it
        // builds the expected text, with the same two cues around the word so both stay in step.
        auto file = [](const auto &text) {
            return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nOK\r\n";
        };
        const QByteArray bytes = file(word);
        const QString text = file(expected);
        // A language code alone, then only a file name carrying the tag; both hints must lead to
        // the same reading.
        QCOMPARE(SubtitleDecoding::decodeImport(bytes, ImportChoice(), { { language }, {} }).text, text);
        QCOMPARE(SubtitleDecoding::decodeImport(bytes, ImportChoice(), { {}, "Film." + tag + ".srt" }).text, text);
        // The search languages' first is the likeliest: another one first still lets the text speak.
        QCOMPARE(SubtitleDecoding::decodeImport(bytes, ImportChoice(), { { "eng", language }, {} }).text, text);
    }

    void theOldDefaultGarbledTheseFiles()
    {
        // What the first catalogue entry (UTF-8, then ISO-8859-1) made of them: the reason for the above.
        for (const char *file : { "rus-cp1251", "cze-cp1250", "jpn-shiftjis" }) {
            const QByteArray bytes = fixture(QString::fromLatin1(file));
            // Position 0 is the catalogue's first entry; convertUploadResult with it must not give
            // the expected text for these three fixtures. Only the inequality is asserted, not
            // what the garbled text is.
            QVERIFY(SubtitleDecoding::convertUploadResult(bytes, 0) != expectedText(QString::fromLatin1(file)));
        }
    }

    void whatDecidesBeforeWeighing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");

        // QStringEncoder writes no byte-order mark unless asked to, so these produce bare UTF-16;
        // the "mark" rows prepend one by hand.
        QStringEncoder utf16le(QStringEncoder::Utf16LE);
        QStringEncoder utf16be(QStringEncoder::Utf16BE);
        // The expected text has no mark, so the leading UTF-8 mark must be consumed rather than
        // decoded as a character.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + kRussian.toUtf8() << "UTF-8" << kRussian;
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE") + QByteArray(utf16le(kRussian)) << "UTF-16LE" << kRussian;
        // Cyrillic in UTF-16 is all bytes below 0x80: its zero bytes tell it, not UTF-8's rules.
        QTest::newRow("UTF-16LE without a mark") << QByteArray(utf16le(kRussian)) << "UTF-16LE" << kRussian;
        QTest::newRow("UTF-16BE without a mark") << QByteArray(utf16be(kRussian)) << "UTF-16BE" << kRussian;
        QTest::newRow("UTF-8") << kRussian.toUtf8() << "UTF-8" << kRussian;
        // Pure ASCII is reported as UTF-8.
        QTest::newRow("ASCII") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHi\n") << "UTF-8"
                               << QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    }

    void whatDecidesBeforeWeighing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        // A file name of another language does not overrule them.
        const auto decoded = SubtitleDecoding::decodeImport(bytes, ImportChoice(), { { "jpn" }, "film.jpn.srt" });
        QCOMPARE(decoded.encodingName, encoding);
        QCOMPARE(decoded.text, text);
        // No candidates: these cases are decided outright, with no weighed alternatives to offer.
        QVERIFY(decoded.candidates.isEmpty());
    }

    void utf8IsMendedWhateverIsChosen_data()
    {
        QTest::addColumn<int>("position");
        // Catalogue positions, as tst_Encodings also pins them: 8 Windows-1251, 62 ISO-8859-1, 134
        // KOI8-R, 27 Mac OS Cyrillic.
        QTest::newRow("Windows-1251") << 8;
        QTest::newRow("ISO-8859-1") << 62;
        QTest::newRow("KOI8-R") << 134;
        QTest::newRow("MacCyrillic") << 27;
    }

    void utf8IsMendedWhateverIsChosen()
    {
        QFETCH(int, position);
        const QByteArray utf8 = kRussian.toUtf8();
        // Valid UTF-8 input outranks the chosen entry: both convertUploadResult and decodeImport
        // with an ImportChoice carrying the position return the UTF-8 reading and name.
        QCOMPARE(SubtitleDecoding::convertUploadResult(utf8, position), kRussian);
        const auto decoded = SubtitleDecoding::decodeImport(utf8, ImportChoice{ false, position }, {});
        QCOMPARE(decoded.encodingName, QStringLiteral("UTF-8"));
        // The chosen entry still reads what is not UTF-8.
        const QByteArray bytes = fixture(QStringLiteral("rus-cp1251"));
        // The same choice on the Windows-1251 fixture, which is not valid UTF-8, must use entry 8
        // and match the expected text.
        QCOMPARE(SubtitleDecoding::decodeImport(bytes, ImportChoice{ false, 8 }, {}).text, expectedText("rus-cp1251"));
    }

    void aReadingThatLeavesUndefinedBytesLoses()
    {
        // Windows-1251 leaves 0x98 undefined: a Russian file with one such byte cannot be it, however
        // well the rest reads in it.
        QByteArray bytes = fixture(QStringLiteral("rus-cp1251"));
        // indexOf finds the first blank line, so the byte lands at the end of the first cue's
        // text.
        bytes.insert(bytes.indexOf("\r\n\r\n"), "\x98");
        const auto decoded = SubtitleDecoding::decodeImport(bytes, ImportChoice(), { { "rus" }, {} });
        // Even with "rus" as a hint another entry must win, and that winner must decode the
        // altered bytes in full.
        QVERIFY(decoded.encodingName != QStringLiteral("Windows-1251"));
        QVERIFY(SubtitleDecoding::decodeAs(bytes, decoded.position));
        // No weighed candidate may be position 8, Windows-1251; a failure prints that candidate's
        // reason.
        for (const SubtitleDecoding::Candidate &candidate : decoded.candidates)
            QVERIFY2(candidate.position != 8, qPrintable(candidate.reason));
    }

    void readingsEachDecodeTheWholeFileDifferently()
    {
        const QByteArray bytes = fixture(QStringLiteral("cze-iso88592"));
        // Five readings with no hints. The first must be ISO-8859-2 with the expected text; each
        // must cover the whole file rather than a sample, match decodeAs at its position and
        // nameOf for its name, and scores must not rise down the list.
        const QList<SubtitleDecoding::Candidate> readings = SubtitleDecoding::bestReadings(bytes, {}, 5);
        QCOMPARE(readings.size(), 5);
        QCOMPARE(readings.first().name, QStringLiteral("ISO-8859-2"));
        QCOMPARE(readings.first().text, expectedText("cze-iso88592"));
        QSet<QString> texts;
        for (qsizetype i = 0; i < readings.size(); ++i) {
            const SubtitleDecoding::Candidate &reading = readings.at(i);
            QVERIFY(!reading.sampled);
            QCOMPARE(SubtitleDecoding::decodeAs(bytes, reading.position), std::optional(reading.text));
            QCOMPARE(reading.name, EncodingDetection::nameOf(reading.position));
            texts.insert(reading.text);
            if (i > 0)
                QVERIFY(readings.at(i - 1).score >= reading.score);
        }
        // Equal sizes mean the five texts are pairwise distinct, so entries that would read the
        // file identically appear at most once.
        QCOMPARE(texts.size(), readings.size());
        // A file that UTF-8 decides has UTF-8 first.
        QCOMPARE(SubtitleDecoding::bestReadings(kRussian.toUtf8(), {}, 3).first().name, QStringLiteral("UTF-8"));
    }

    void decodeAs()
    {
        const QByteArray bytes("\xCA\xF3\xE4\xE0");
        // decodeAs returns the text when the entry at the position decodes every byte, and nullopt
        // otherwise; "\xCA\xF3\xE4\xE0" in Windows-1251 is the expected "Куда".
        QCOMPARE(SubtitleDecoding::decodeAs(bytes, 8), std::optional(QStringLiteral("Куда")));
        QCOMPARE(SubtitleDecoding::decodeAs(QByteArray("a\x98"), 8), std::nullopt); // undefined in Windows-1251
        QCOMPARE(SubtitleDecoding::decodeAs(bytes, 2), std::nullopt); // NeXTSTEP: nothing decodes it
        // Positions outside 0 to kCount - 1, on either side, give nullopt rather than failing.
        QCOMPARE(SubtitleDecoding::decodeAs(bytes, -1), std::nullopt);
        QCOMPARE(SubtitleDecoding::decodeAs(bytes, AllEncodings::kCount), std::nullopt);
    }

    void namesMeetTheCatalogue_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("position");
        // positionNamed accepts several spellings: a lower-case form, upper case, a name without
        // its hyphen, a short Mac form and a full catalogue title all find their entry. "GB2312"
        // maps to GB18030's 116; unknown or empty names give -1.
        QTest::newRow("ICU's") << QByteArray("windows-1251") << 8;
        QTest::newRow("upper case, underscore") << QByteArray("SHIFT_JIS") << 6;
        QTest::newRow("no hyphen") << QByteArray("KOI8R") << 134;
        QTest::newRow("ISO") << QByteArray("ISO-8859-13") << 68;
        QTest::newRow("Mac") << QByteArray("MAC-CYRILLIC") << 27;
        QTest::newRow("a title") << QByteArray("Mac OS Central European") << 48;
        QTest::newRow("IBM") << QByteArray("IBM866") << 90;
        QTest::newRow("GB 2312 as GB 18030") << QByteArray("GB2312") << 116;
        QTest::newRow("unknown") << QByteArray("IBM420_rtl") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }

    void namesMeetTheCatalogue()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, position);
        QCOMPARE(EncodingDetection::positionNamed(name), position);
        // Round trip: the catalogue title of a found position must lead back to that same
        // position. Where a title is listed twice, e.g. "Shift_JIS" at 6 and 133, the rows use the
        // first position.
        if (position >= 0)
            QCOMPARE(EncodingDetection::positionNamed(EncodingDetection::nameOf(position).toLatin1()), position);
    }

    void readingsAreNamedAsTheCatalogueListsThem()
    {
        // The import's detail line and its "Read as" choices use the names the chooser shows.
        const QList<Encoding> &catalogue = AllEncodings::encodings();
        // nameOf is exactly each entry's desc, so a repeated title such as "Windows-1251" at 8 and
        // 98 gives the same name for both.
        for (int position = 0; position < catalogue.size(); ++position)
            QCOMPARE(EncodingDetection::nameOf(position), catalogue.at(position).desc);
        QCOMPARE(EncodingDetection::nameOf(-1), QString());
        // Both ends out of range give a null string.
        QCOMPARE(EncodingDetection::nameOf(AllEncodings::kCount), QString());
    }

    void fileNamesNameLanguages_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("first"); // the first profile's code; empty: none
        // Paths and links are accepted; only the name part is expected to matter, e.g.
        // "/home/me/Film_RU.srt" gives "rus".
        QTest::newRow("code before the extension") << "film.cze.srt" << "cze";
        QTest::newRow("two-letter code") << "/home/me/Film_RU.srt" << "rus";
        QTest::newRow("after the release") << "Film.2010.1080p.BluRay.RUS.srt" << "rus";
        QTest::newRow("name anywhere") << "Film (Czech subtitles).srt" << "cze";
        QTest::newRow("pt-BR") << "film.pt-BR.srt" << "por";
        QTest::newRow("link") << "https://example.org/subs/Film.el.srt" << "ell";
        // "de" here is a word of the title and must not be taken as a language, while "Ukr" as the
        // whole title's first word still is.
        QTest::newRow("two letters in the title") << "Cidade.de.Deus.srt" << "";
        QTest::newRow("the title's first word") << "Ukr.srt" << "ukr";
        QTest::newRow("nothing") << "Film.srt" << "";
    }

    void fileNamesNameLanguages()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, first);
        const QList<int> found = TextLanguages::profilesInFileName(fileName);
        // Only the first profile found is compared; an empty expected code means none may be
        // found.
        QCOMPARE(found.isEmpty() ? QString() : QString::fromLatin1(TextLanguages::profiles()[found.first()].code), first);
    }

    void everyUsualEncodingIsACatalogueEntryThatDecodes()
    {
        for (const TextLanguages::Profile &profile : TextLanguages::profiles()) {
            // Each profile lists up to eight usual positions, ended early by a negative one; each
            // must be inside the catalogue and decode a plain ASCII line.
            for (int i = 0; i < 8 && profile.positions[i] >= 0; ++i) {
                const int position = profile.positions[i];
                QVERIFY2(position < AllEncodings::kCount, profile.code);
                QVERIFY2(SubtitleDecoding::decodeAs(QByteArray("Hi\n"), position), qPrintable(EncodingDetection::nameOf(position)));
            }
        }
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_EncodingDetection)
#include "tst_EncodingDetection.moc"
