/*
 * Checks that the subtitle reader recognises each supported format by content alone and reads it
 * into the same cues as a SubRip file of the same film. Fixture files are read from the test data
 * folder and parsed through parseQuietly. The results are turned into strings by show so whole cue
 * lists can be compared at once. Data-driven slots pair each `_data` table with a test body that
 * fetches its columns. Other slots cover frame rates, long clock times, documents with a type
 * declaration, display names and file-name patterns.
 */
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "model/SrtParser.h"
#include "model/SubtitleFormats.h"
#include "model/SubtitleIngest.h"
#include "support/LogCapture.h"

using SubtitleFormats::Format;

// Registers Format with the meta-type system, so QTest columns can hold it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(SubtitleFormats::Format)

namespace {

// Joins the build-time test data folder with the formats subfolder; the macro must expand to a
// string literal for this concatenation to compile.
QString fixturePath(const QString &name)
{
    return QStringLiteral(CINECUE_TEST_DATA "/formats/") + name;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixturePath(name));
    // A missing fixture stops the whole run through qFatal rather than failing one row, since no
    // later comparison would mean anything.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

QString fixture(const QString &name)
{
    // Fixtures are decoded as UTF-8; the UTF-16 case in importsAndDownloadsReadEveryFormat builds
    // its bytes from this decoded text.
    return QString::fromUtf8(fixtureBytes(name));
}

/** A cue as "index|start|end|text", then "|i" and "|b" for its flags. */
QString show(const Cue &cue)
{
    // The index, times and text are joined with '|', and the flags follow only when set. A plain
    // cue gives "1|00:00:01,000|00:00:02,000|A", and an italic one ends in "|i".
    QString shown = QStringList{cue.index(), cue.start(), cue.end(), cue.text}.join(QLatin1Char('|'));
    if (cue.italics)
        shown += QStringLiteral("|i");
    if (cue.bold)
        shown += QStringLiteral("|b");
    return shown;
}

// Maps each cue through show, so two cue lists compare equal only when order, indexes, times, text
// and flags all match.
QStringList show(const QList<Cue> &cues)
{
    QStringList shown;
    for (const Cue &cue : cues)
        shown << show(cue);
    return shown;
}

// Keeps a LogCapture alive for the length of the parse, so messages logged by the parser for
// malformed input do not clutter the test output.
SubtitleFormats::Parsed parseQuietly(const QString &text)
{
    LogCapture quiet;
    return SubtitleFormats::parse(text);
}

} // namespace

// Each slot pairs with its `_data` table where one exists; QTest runs the body once per row added
// there.
class tst_SubtitleFormats : public QObject
{
    Q_OBJECT

private slots:
    // Lists each non-SubRip fixture with the format it must be recognised as, and whether that
    // format can express italics and bold.
    void sameCuesAsTheSubRipTwin_data();
    void sameCuesAsTheSubRipTwin();
    void importsAndDownloadsReadEveryFormat_data();
    void importsAndDownloadsReadEveryFormat();
    void recognisedByContent_data();
    void recognisedByContent();
    void refused_data();
    void refused();
    void formatDetails_data();
    void formatDetails();
    void microDvdFrameRate_data();
    void microDvdFrameRate();
    void timesOfTwelveHoursAndMore();
    void ttmlReadsNoDocumentType();
    void namesAndFilePatterns();
};

// Italics and bold are false for SubViewer, and bold is false for MPL2. Cues there must come out
// plain even where the SubRip twin marks them.
void tst_SubtitleFormats::sameCuesAsTheSubRipTwin_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("italics"); // whether the format can carry them
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("tolerance"); // seconds

    QTest::newRow("WebVTT") << "film.vtt" << Format::WebVtt << true << true << 0.0;
    QTest::newRow("Advanced SubStation") << "film.ass" << Format::AdvancedSubStation << true << true << 0.0;
    QTest::newRow("SubStation") << "film.ssa" << Format::SubStationAlpha << true << true << 0.0;
    // MicroDVD counts frames at 23.976 per second, so its times may differ from the twin's by up
    // to one frame, 1 / 23.976, about 0.0417 seconds.
    QTest::newRow("MicroDVD") << "film-microdvd.sub" << Format::MicroDvd << true << true << 1 / 23.976;
    QTest::newRow("SubViewer") << "film-subviewer.sub" << Format::SubViewer2 << false << false << 0.0;
    QTest::newRow("MPL2") << "film-mpl2.txt" << Format::Mpl2 << true << false << 0.0;
    QTest::newRow("SAMI") << "film.smi" << Format::Sami << true << true << 0.0;
    QTest::newRow("TTML") << "film.ttml" << Format::Ttml << true << true << 0.0;
    // A .dfxp file is read as TTML; only the extension differs from the TTML row.
    QTest::newRow("DFXP") << "film.dfxp" << Format::Ttml << true << true << 0.0;
}

// Parses film.srt as the reference, then compares every cue of the other fixture against it by
// position.
void tst_SubtitleFormats::sameCuesAsTheSubRipTwin()
{
    QFETCH(QString, file);
    QFETCH(Format, format);
    QFETCH(bool, italics);
    QFETCH(bool, bold);
    QFETCH(double, tolerance);

    const auto twin = parseQuietly(fixture(QStringLiteral("film.srt")));
    QCOMPARE(twin.format, Format::SubRip);
    // The twin holds 40 cues; a fixture that lost or gained one fails on the count before any cue
    // is compared.
    QCOMPARE(twin.cues.size(), 40);
    const auto parsed = parseQuietly(fixture(file));
    QCOMPARE(parsed.format, format);
    QCOMPARE(parsed.cues.size(), twin.cues.size());
    for (qsizetype i = 0; i < twin.cues.size(); ++i) {
        const Cue &expected = twin.cues[i];
        const Cue &cue = parsed.cues[i];
        // Cue numbers in failure messages count from 1, to match the indexes a subtitle file
        // shows.
        const QByteArray where = QByteArray("cue ") + QByteArray::number(i + 1);
        QVERIFY2(cue.index() == expected.index(), where);
        QVERIFY2(cue.text == expected.text, where + ": " + cue.text.toUtf8() + " / " + expected.text.toUtf8());
        // A cue is expected italic only if the format can carry italics and the twin's cue is
        // italic. A format without italics must yield false everywhere.
        QVERIFY2(cue.italics == (italics && expected.italics), where);
        QVERIFY2(cue.bold == (bold && expected.bold), where);
        // With zero tolerance both the formatted time codes and the seconds must match exactly;
        // otherwise only the seconds are checked, within one frame.
        if (tolerance == 0) {
            QVERIFY2(cue.start() == expected.start() && cue.end() == expected.end(), where);
            QVERIFY2(cue.startSeconds == expected.startSeconds && cue.endSeconds == expected.endSeconds, where);
        } else {
            QVERIFY2(std::abs(cue.startSeconds - expected.startSeconds) <= tolerance, where);
            QVERIFY2(std::abs(cue.endSeconds - expected.endSeconds) <= tolerance, where);
        }
        // The time codes read back to the cue's seconds.
        QVERIFY2(Cue::getSecondsFromTime(cue.start()) == cue.startSeconds, where);
        // Reading a cue's time code back must give exactly its stored seconds, so the stored
        // seconds carry no more precision than the time code shows.
        QVERIFY2(Cue::getSecondsFromTime(cue.end()) == cue.endSeconds, where);
    }
    // The twins hold italics, bold, two-line cues, references and times past the first hour.
    QVERIFY(std::any_of(twin.cues.begin(), twin.cues.end(), [](const Cue &c) { return c.italics; }));
    QVERIFY(std::any_of(twin.cues.begin(), twin.cues.end(), [](const Cue &c) { return c.bold; }));
    // Checks that the twin's fourth cue, whose SubRip source holds character references, decodes
    // to plain text with "&" and "<".
    QCOMPARE(twin.cues[3].text, QStringLiteral("Tom & Jerry <3"));
    QCOMPARE(twin.cues[6].text, QStringLiteral("Long ago, in a faraway land..."));
    // The last cue starts past 3600 seconds, so every format's reading of hours is exercised.
    QVERIFY(twin.cues.last().startSeconds > 3600);
}

// Pairs a fixture with the file name it is saved under: a misleading extension, upper case, or
// none at all. Reading must go by content, not by name.
void tst_SubtitleFormats::importsAndDownloadsReadEveryFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("WebVTT saved as .txt") << "film.vtt" << "film.txt";
    QTest::newRow("SubRip in capitals") << "film.srt" << "FILM.SRT";
    QTest::newRow("SAMI saved as .srt") << "film.smi" << "film.srt";
    QTest::newRow("TTML saved as .xml") << "film.ttml" << "film.xml";
    QTest::newRow("MPL2 without an extension") << "film-mpl2.txt" << "film";
}

// Writes the fixture's bytes under the new name in a temporary folder, then reads them back as the
// bytes the ingest functions receive.
void tst_SubtitleFormats::importsAndDownloadsReadEveryFormat()
{
    QFETCH(QString, file);
    QFETCH(QString, savedAs);
    QTemporaryDir dir;
    QFile saved(dir.filePath(savedAs));
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write(fixtureBytes(file));
    saved.close();
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();

    LogCapture quiet;
    // The expected cues come from parsing the fixture directly, so both ingest paths must agree
    // with the plain parser cue for cue.
    const QStringList expected = show(SubtitleFormats::parse(fixture(file)).cues);
    QCOMPARE(expected.size(), 40);
    // The imported-file path gets an empty second argument, and the download path gets a language
    // code and a declared encoding. Both must give the same 40 cues.
    QCOMPARE(show(SubtitleIngest::cuesOfImportedFile(bytes, {})), expected);
    QCOMPARE(show(SubtitleIngest::cuesOfDownload(bytes, QStringLiteral("eng"), QStringLiteral("UTF-8"))), expected);
    // A byte-order mark and UTF-16, as some editors save.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // Re-encodes the decoded text as little-endian UTF-16 with a byte-order mark. The import path
    // must detect that encoding from the bytes.
    const QByteArray wide = utf16.encode(fixture(file));
    QCOMPARE(show(SubtitleIngest::cuesOfImportedFile(wide, {})), expected);
}

// Each row gives a text and the format recognize must report for it; Unknown marks text that must
// not be taken for subtitles.
void tst_SubtitleFormats::recognisedByContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Format>("format");
    // A leading byte-order mark is prepended in several rows to show it is skipped along with
    // blank and white-space-only lines.
    const QString bom(QChar::ByteOrderMark);
    const QString srt = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nA\n");

    QTest::newRow("SubRip") << srt << Format::SubRip;
    QTest::newRow("SubRip after a mark and blank lines") << bom + "\r\n\r\n  \n" + srt << Format::SubRip;
    // A SubRip file may lack its first index line; the timing line with "-->" and comma-separated
    // milliseconds is enough.
    QTest::newRow("SubRip without its first index") << "00:00:01,000 --> 00:00:02,000\nA\n" << Format::SubRip;
    QTest::newRow("WebVTT") << "WEBVTT\n\n00:01.000 --> 00:02.000\nA\n" << Format::WebVtt;
    QTest::newRow("WebVTT with a title, mark, blank lines")
        << bom + "\n\nWEBVTT - Film\n\n00:01.000 --> 00:02.000\nA\n" << Format::WebVtt;
    // "WEBVTTX" is not the WebVTT header, since the word must stand alone or be followed by a
    // separator. The timing line after it then makes the text read as SubRip.
    QTest::newRow("WEBVTT run on is not the header") << "WEBVTTX\n\n00:01.000 --> 00:02.000\nA\n" << Format::SubRip;
    QTest::newRow("Advanced SubStation by its script type")
        << "[Script Info]\nScriptType: v4.00+\n\n[Events]\n" << Format::AdvancedSubStation;
    QTest::newRow("SubStation by its script type") << "[Script Info]\nScriptType: v4.00\n" << Format::SubStationAlpha;
    // Section names are matched without regard to case, and a V4 styles section marks plain
    // SubStation even without a ScriptType line.
    QTest::newRow("SubStation by its styles' section")
        << "[script info]\nTitle: x\n\n[V4 Styles]\nFormat: Name\n" << Format::SubStationAlpha;
    // An events section with no script info or styles is taken as Advanced SubStation.
    QTest::newRow("events alone") << "[Events]\nFormat: Layer, Start, End, Text\n" << Format::AdvancedSubStation;
    QTest::newRow("SubViewer") << "[INFORMATION]\n[TITLE]x\n[END INFORMATION]\n" << Format::SubViewer2;
    // Without its header, SubViewer is recognised by a timing line of two comma-separated times
    // with hundredths.
    QTest::newRow("SubViewer without its header") << "00:00:01.00,00:00:02.00\nA\n" << Format::SubViewer2;
    QTest::newRow("MicroDVD") << "{1}{1}23.976\n{10}{20}A\n" << Format::MicroDvd;
    QTest::newRow("MicroDVD after a mark") << bom + "{10}{20}A|B\n" << Format::MicroDvd;
    QTest::newRow("MPL2") << "[10][20]A\n" << Format::Mpl2;
    QTest::newRow("SAMI") << "<SAMI>\n<BODY>\n" << Format::Sami;
    QTest::newRow("SAMI in lower case") << "\n<sami><body>" << Format::Sami;
    QTest::newRow("TTML after a declaration and a comment")
        << "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<tt xmlns=\"http://www.w3.org/ns/ttml\">" << Format::Ttml;
    QTest::newRow("TTML with a prefix") << "<tt:tt xmlns:tt=\"http://www.w3.org/ns/ttml\">" << Format::Ttml;
    QTest::newRow("a web page") << "<!DOCTYPE html><html><body>Hi</body></html>" << Format::Unknown;
    QTest::newRow("words") << "just some words\nand more\n" << Format::Unknown;
    // Brackets and braces that hold no numbers are neither MPL2 nor MicroDVD, so the text stays
    // Unknown.
    QTest::newRow("brackets that are no times") << "[x][y]\n{a}{b}\n" << Format::Unknown;
    QTest::newRow("empty") << QString() << Format::Unknown;
    // Only a mark and white space leave nothing to recognise, the same as empty text.
    QTest::newRow("white space and a mark") << bom + " \r\n\t" << Format::Unknown;
}

void tst_SubtitleFormats::recognisedByContent()
{
    QFETCH(QString, text);
    QFETCH(Format, format);
    QCOMPARE(SubtitleFormats::recognize(text), format);
}

// Each row names the format the text must be recognised as, and text from which parsing must not
// count as a success.
void tst_SubtitleFormats::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Format>("format");
    // The rows show that one readable cue is not enough for SrtParser::succeeded; a second cue
    // that is a comment, a drawing, empty text or blank does not count.
    QTest::newRow("SubRip, one cue") << "1\n00:00:01,000 --> 00:00:02,000\nAlone\n" << Format::SubRip;
    // The NOTE block holds "-->" but is a comment, so it must not add a second cue.
    QTest::newRow("WebVTT, one cue") << "WEBVTT\n\n00:01.000 --> 00:02.000\nAlone\n\nNOTE 00:03.000 --> x\n"
                                     << Format::WebVtt;
    QTest::newRow("SubStation, one cue and a comment")
        << "[Script Info]\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Alone\n"
           "Comment: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Unseen\n"
        << Format::AdvancedSubStation;
    QTest::newRow("SubStation, one cue and a drawing")
        << "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Alone\n"
           "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\p1}m 0 0 l 1 1{\\p0}\n"
        << Format::AdvancedSubStation;
    QTest::newRow("MicroDVD, a rate and one cue") << "{1}{1}25\n{25}{50}Alone\n" << Format::MicroDvd;
    QTest::newRow("SubViewer, one cue") << "[INFORMATION]\n[END INFORMATION]\n00:00:01.00,00:00:02.00\nAlone\n"
                                        << Format::SubViewer2;
    // The second MPL2 cue has no text, so only one cue with text remains.
    QTest::newRow("MPL2, one cue and an empty one") << "[10][20]Alone\n[30][40]\n" << Format::Mpl2;
    QTest::newRow("SAMI, one cue ended by a space")
        << "<SAMI><BODY><SYNC Start=1000><P>Alone<SYNC Start=2000><P>&nbsp;</BODY></SAMI>" << Format::Sami;
    QTest::newRow("TTML, one cue")
        << "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"1s\" end=\"2s\">Alone</p>"
           "<p begin=\"3s\" end=\"4s\"> </p></div></body></tt>"
        << Format::Ttml;
    QTest::newRow("words") << "just some words\n\nand more\n\nand more\n" << Format::Unknown;
    // Binary bytes with embedded zero characters; the explicit length keeps the zeros, which a
    // plain C string would cut off.
    QTest::newRow("a picture") << QString::fromLatin1("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << Format::Unknown;
    QTest::newRow("a web page") << "<html><body><p>One</p>\n\n<p>Two</p></body></html>" << Format::Unknown;
    // A mismatched closing tag is still recognised as TTML by its root element, but parsing must
    // then fail to give usable cues.
    QTest::newRow("TTML that is not well formed") << "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><p begin=\"1s\" "
                                                     "end=\"2s\">A</p><p begin=\"3s\" end=\"4s\">B</b></body>"
                                                  << Format::Ttml;
}

void tst_SubtitleFormats::refused()
{
    QFETCH(QString, text);
    QFETCH(Format, format);
    const auto parsed = parseQuietly(text);
    QCOMPARE(parsed.format, format);
    // On failure the message lists whatever cues were read, one per line.
    QVERIFY2(!SrtParser::succeeded(parsed.cues), qPrintable(show(parsed.cues).join(u'\n')));
}

// Each row gives source text and the exact cue strings expected. Cue order and indexes show how
// each format orders and numbers its cues.
void tst_SubtitleFormats::formatDetails_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cues");

    // SubRip keeps the file's own indexes and order even when they run backwards. A position
    // override block is dropped, while a whole-text italic override sets the flag. A non-breaking
    // space reference becomes U+00A0, not a plain space.
    QTest::newRow("SubRip: file order kept, references and override blocks read")
        << "2\n00:00:05,000 --> 00:00:06,000\n{\\an8}Tom &amp; Jerry&nbsp;!\n\n"
           "1\n00:00:01,000 --> 00:00:02,000\n{\\i1}Whole{\\i0}\n"
        << QStringList{QString::fromUtf8("2|00:00:05,000|00:00:06,000|Tom & Jerry\u00A0!"),
                       "1|00:00:01,000|00:00:02,000|Whole|i"};

    // WebVTT times without hours, cue settings after the end time, an identifier line, class
    // spans, voice spans and inline timestamps are all stripped. NOTE, STYLE and REGION blocks
    // produce no cues.
    QTest::newRow("WebVTT: short times, settings, identifiers; NOTE, STYLE and REGION skipped")
        << "WEBVTT\nKind: captions\n\nREGION\nid:fred\nwidth:40%\n\nSTYLE\n::cue { color: red }\n\n"
           "NOTE a comment\nwith two lines\n\nintro\n00:01.500 --> 00:04.000 align:start line:0 position:10%\n"
           "Hello <c.yellow.bg_blue>there</c>\n\n00:05.000 --> 00:07.250\n"
           "<v Roger Bingham>We are in <00:05.500>New York</v> &amp; more &lt;3\n"
        << QStringList{"1|00:00:01,500|00:00:04,000|Hello there",
                       "2|00:00:05,000|00:00:07,250|We are in New York & more <3"};
    // Italics spanning both lines of a cue set the flag, while italics or bold on only some words
    // leave both flags off. A cue with no text and a block with no timing are skipped, so the "1"
    // identifier cue is numbered 2.
    QTest::newRow("WebVTT: italics over lines; italics on some words is none; CR LF; cues without text or timing")
        << "WEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\n<i>One\r\nTwo</i>\r\n\r\n00:02.500 --> 00:02.900\r\n\r\n"
           "just an identifier\r\nand no timing\r\n\r\n1\r\n00:03.000 --> 01:00:04.000\r\n<i>Half</i> not <b>all</b>\r\n"
        << QStringList{"1|00:00:01,000|00:00:02,000|One Two|i", "2|00:00:03,000|01:00:04,000|Half not all"};

    // The standard event format line, shared by the SubStation rows that follow.
    const QString events = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    // Text may hold commas because it is the last column, and columns are located by the Format
    // line, not by fixed position. Comment lines and drawing-mode events (\p1) give no cue. \N, \n
    // and \h each become a space, and an override block with no backslash is treated as a comment
    // and removed.
    QTest::newRow("SubStation: commas in text, another column order, comments and drawings skipped")
        << "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
           "Format: Start, End, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
           "Dialogue: 0:00:01.00,0:00:02.50,0,Default,,0,0,0,,Well, yes, of course\n"
           "Comment: 0:00:01.50,0:00:02.00,0,Default,,0,0,0,,Not shown\n"
           "Dialogue: 0:00:03.00,0:00:04.00,0,Default,,0,0,0,,{\\an8}Top, then{\\i1} lean{\\i0}\n"
           "Dialogue: 0:00:05.00,0:00:06.00,0,Default,,0,0,0,,{\\p1}m 0 0 l 10 10{\\p0}\n"
           "Dialogue: 0:00:07.00,0:00:08.00,0,Default,,0,0,0,,{\\i1}Line one\\NLine two\\nthree\\hfour\n"
           "Dialogue: 0:00:09.00,0:00:10.00,0,Default,,0,0,0,,{\\blur3\\bord2\\pos(1,2)}Soft{ a comment }\n"
        << QStringList{"1|00:00:01,000|00:00:02,500|Well, yes, of course", "2|00:00:03,000|00:00:04,000|Top, then lean",
                       "3|00:00:07,000|00:00:08,000|Line one Line two three four|i",
                       "4|00:00:09,000|00:00:10,000|Soft"};
    // Events are sorted by start time and keep their file-order index. The two at one second keep
    // file order (2 then 3), ahead of the event at five seconds, which keeps index 1.
    QTest::newRow("SubStation: events out of order sorted by start, those that start together in file order")
        << events + "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Later\n"
                    "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Sooner\n"
                    "Dialogue: 1,0:00:01.00,0:00:02.00,Default,,0,0,0,,Sooner, above\n"
        << QStringList{"2|00:00:01,000|00:00:02,000|Sooner", "3|00:00:01,000|00:00:02,000|Sooner, above",
                       "1|00:00:05,000|00:00:06,000|Later"};
    // A style whose Italic column is -1 makes its events italic. \i0 before the first word, then
    // \r resetting to the style, leaves only part of the text italic, so no flag. \b1 and a weight
    // of 700 both count as bold, and the style name is matched without regard to case.
    QTest::newRow("SubStation: a style's italics, a reset, bold by override")
        << "[V4+ Styles]\nFormat: Name, Fontname, Bold, Italic\nStyle: Thoughts,Arial,0,-1\nStyle: Default,Arial,0,0\n\n"
           + events
           + "Dialogue: 0,0:00:01.00,0:00:02.00,Thoughts,,0,0,0,,Hmm\n"
             "Dialogue: 0,0:00:03.00,0:00:04.00,Thoughts,,0,0,0,,{\\i0}Not{\\r} now\n"
             "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,{\\b1}Loud\n"
             "Dialogue: 0,0:00:07.00,0:00:08.00,default,,0,0,0,,{\\b700}Heavy{\\b0}\n"
        << QStringList{"1|00:00:01,000|00:00:02,000|Hmm|i", "2|00:00:03,000|00:00:04,000|Not now",
                       "3|00:00:05,000|00:00:06,000|Loud|b", "4|00:00:07,000|00:00:08,000|Heavy|b"};

    // At 25 frames per second, frame 25 is 1 second and frame 100 is 4 seconds; '|' breaks a line.
    // An upper-case {Y:i} styles the whole cue, a lower-case {y:i} only its line, so italics on
    // both lines set the flag; colour and font codes are dropped.
    QTest::newRow("MicroDVD: line breaks, style of the line and of the cue, other codes")
        << "{1}{1}25\n{25}{50}One|Two\n{75}{100}{Y:i}Whole|italic\n{125}{150}{y:i}Half|not\n"
           "{175}{200}{y:i}Both|{y:i}lines\n{225}{250}{c:$0000FF}{f:Arial}Coloured\n"
        << QStringList{"1|00:00:01,000|00:00:02,000|One Two", "2|00:00:03,000|00:00:04,000|Whole italic|i",
                       "3|00:00:05,000|00:00:06,000|Half not", "4|00:00:07,000|00:00:08,000|Both lines|i",
                       "5|00:00:09,000|00:00:10,000|Coloured"};

    // Without its header, SubViewer still reads; [br] and a line break in the text both become a
    // space.
    QTest::newRow("SubViewer: no header, [br], text over two lines")
        << "00:00:01.00,00:00:02.50\nHello[br]there\n\n00:00:03.00,00:00:04.00\nSecond line\ncontinues\n"
        << QStringList{"1|00:00:01,000|00:00:02,500|Hello there", "2|00:00:03,000|00:00:04,000|Second line continues"};

    // MPL2 counts tenths of a second, so [25] is 2.5 s. A leading '/' makes its line italic, and
    // the flag is set only when every line has one.
    QTest::newRow("MPL2: tenths of a second, italics by line")
        << "[10][25]/Italic|/both\n[30][45]/Half|plain\n[50][60]Plain\n"
        << QStringList{"1|00:00:01,000|00:00:02,500|Italic both|i", "2|00:00:03,000|00:00:04,500|Half plain",
                       "3|00:00:05,000|00:00:06,000|Plain"};

    // Only the first language class listed in the style block is read. Its &nbsp; paragraph ends
    // the cue at 2500 ms, and a SYNC holding only another language adds nothing. The last cue,
    // with no later SYNC, ends at 9000 ms, four seconds after its 5000 ms start.
    QTest::newRow("SAMI: the first language, a space ends a cue, another language's SYNC does not")
        << "<SAMI><HEAD><STYLE TYPE=\"text/css\"><!--\n.ENCC {Name: English;}\n.FRCC {Name: French;}\n-->"
           "</STYLE></HEAD><BODY>\n<SYNC Start=1000><P Class=ENCC>Hello<br>\n  world<P Class=FRCC>Bonjour\n"
           "<SYNC Start=2500><P Class=ENCC>&nbsp;<P Class=FRCC>&nbsp;\n<SYNC Start=3000><P Class=FRCC>Seulement\n"
           "<SYNC Start=4000><P Class=ENCC><i>Second &amp; <font color=red>last</font></i></P>\n"
           "<SYNC Start=5000><P Class=ENCC>Third\n</BODY></SAMI>"
        << QStringList{"1|00:00:01,000|00:00:02,500|Hello world", "2|00:00:04,000|00:00:05,000|Second & last|i",
                       "3|00:00:05,000|00:00:09,000|Third"};
    // Tags are matched without regard to case, and times may be quoted with either quote. Without
    // classes every paragraph is read, and a cue with no end of its own ends at the next SYNC.
    QTest::newRow("SAMI: lower case, quoted times, no classes")
        << "<sami><body><sync start=\"500\"><p>One</p><sync start='1500'><p>Two<sync start=2000><p>&nbsp;</body></sami>"
        << QStringList{"1|00:00:00,500|00:00:01,500|One", "2|00:00:01,500|00:00:02,000|Two"};

    // Body begin 1 s and div begin 10 s add up to an 11 s offset, so 12.3s becomes 23.3 s. The
    // frame rate is 24 × 1000/1001 ≈ 23.976, so 00:00:02:06 is 2 + 6/23.976 ≈ 2.250 s, giving
    // 13.250, and 96f ≈ 4.004 s, giving 15.004. 270000t / 90000 is 3 s, giving 14 s. 0.5m is 30 s
    // and 0.01h is 36 s. Cues are sorted by start but keep their document-order index.
    QTest::newRow("TTML: offset, frame and tick times, dur, begins of body and div added")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" "
           "xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" ttp:frameRateMultiplier=\"1000 1001\" "
           "ttp:frameRate=\"24\" ttp:tickRate=\"90000\">\n<body begin=\"1s\"><div begin=\"00:00:10.000\">\n"
           "<p begin=\"12.3s\" end=\"13.3s\">Offset</p>\n<p begin=\"1500ms\" dur=\"500ms\">Millis</p>\n"
           "<p begin=\"00:00:02:06\" end=\"96f\">Frames</p>\n<p begin=\"270000t\" end=\"360000t\">Ticks</p>\n"
           "<p begin=\"0.5m\" end=\"0.01h\">Hours</p>\n</div></body></tt>\n"
        << QStringList{"2|00:00:12,500|00:00:13,000|Millis", "3|00:00:13,250|00:00:15,004|Frames",
                       "4|00:00:14,000|00:00:15,000|Ticks", "1|00:00:23,300|00:00:24,300|Offset",
                       "5|00:00:41,000|00:00:47,000|Hours"};
    // With no tick rate, ticks count at the frame rate of 25, so 25t is 1 s, giving 3 s after the
    // div's 2 s begin. B starts at 2 + 3 + 5/25 = 5.2 s and, with no end, ends at the div's 9 s
    // end. C's end of 22 s is cut to 9 s as well.
    QTest::newRow("TTML: the tick rate follows the frame rate; a p without an end ends with its div")
        << "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" "
           "ttp:frameRate=\"25\"><body><div begin=\"2s\" end=\"9s\"><p begin=\"25t\" end=\"50t\">A</p>"
           "<p begin=\"00:00:03:05\">B</p><p begin=\"1s\" end=\"20s\">C</p></div></body></tt>"
        << QStringList{"1|00:00:03,000|00:00:04,000|A", "3|00:00:03,000|00:00:09,000|C",
                       "2|00:00:05,200|00:00:09,000|B"};
    // A style reached through another style's reference still sets italics. Bold on every span
    // sets the flag, while bold or italics on only part of the text sets neither. Default white
    // space collapses and line breaks become spaces. xml:space="preserve" keeps double spaces,
    // metadata text is dropped, and a numeric reference to 160 becomes U+00A0.
    QTest::newRow("TTML: styles by reference and on spans, white space, metadata")
        << "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\">\n"
           "<head><styling><style xml:id=\"it\" tts:fontStyle=\"italic\"/><style xml:id=\"ref\" style=\"it\"/>"
           "</styling></head>\n<body><div>\n"
           "<p begin=\"00:00:01.000\" end=\"00:00:02.000\" style=\"ref\">\n    Indented   text<br/>\n    on two lines\n</p>\n"
           "<p begin=\"00:00:03.000\" end=\"00:00:04.000\"><span tts:fontWeight=\"bold\">Bold</span> and "
           "<span tts:fontStyle=\"italic\">some</span></p>\n"
           "<p begin=\"00:00:05.000\" end=\"00:00:06.000\"><span tts:fontWeight=\"bold\">All </span>"
           "<span tts:fontWeight=\"bold\">bold</span><metadata>not shown</metadata></p>\n"
           "<p begin=\"00:00:07.000\" end=\"00:00:08.000\" xml:space=\"preserve\">Kept  spaces\nnext line</p>\n"
           "<p begin=\"00:00:09.000\" end=\"00:00:10.000\">x &lt; y &amp;&#160;z</p>\n"
           "</div></body></tt>"
        << QStringList{"1|00:00:01,000|00:00:02,000|Indented text on two lines|i",
                       "2|00:00:03,000|00:00:04,000|Bold and some", "3|00:00:05,000|00:00:06,000|All bold|b",
                       "4|00:00:07,000|00:00:08,000|Kept  spaces next line",
                       QString::fromUtf8("5|00:00:09,000|00:00:10,000|x < y &\u00A0z")};
    // Elements may carry a namespace prefix, and the older TTML namespace is accepted like the
    // current one.
    QTest::newRow("TTML: prefixed elements, an old namespace")
        << "<tt:tt xmlns:tt=\"http://www.w3.org/2006/10/ttaf1\"><tt:body><tt:div>"
           "<tt:p begin=\"1s\" end=\"2s\">One<tt:br/>two</tt:p><tt:p begin=\"3s\" end=\"4s\">Three</tt:p>"
           "</tt:div></tt:body></tt:tt>"
        << QStringList{"1|00:00:01,000|00:00:02,000|One two", "2|00:00:03,000|00:00:04,000|Three"};
}

// Besides the cue strings, checks that every cue's time codes read back to its exact seconds, the
// same rule sameCuesAsTheSubRipTwin checks for the fixtures.
void tst_SubtitleFormats::formatDetails()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cues);
    const auto parsed = parseQuietly(text);
    QCOMPARE(show(parsed.cues), cues);
    for (const Cue &cue : parsed.cues) {
        QCOMPARE(Cue::getSecondsFromTime(cue.start()), cue.startSeconds);
        QCOMPARE(Cue::getSecondsFromTime(cue.end()), cue.endSeconds);
    }
}

// Each row gives the frame rate parse must report, whether it was assumed for lack of a rate line,
// and the expected start of the second cue in seconds.
void tst_SubtitleFormats::microDvdFrameRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("frameRate");
    QTest::addColumn<bool>("assumed");
    QTest::addColumn<double>("secondStart");
    QTest::newRow("a rate line") << fixture(QStringLiteral("film-microdvd.sub")) << 23.976 << false
                                 << std::round(97400 * 23.976 / 1000) / 23.976;
    // A rate line may also sit at frame 0; at 25 frames per second the second cue's frame 100 is
    // 4.0 s.
    QTest::newRow("a rate line of frame 0") << "{0}{0}25.000\n{25}{50}A\n{100}{125}B\n" << 25.0 << false << 4.0;
    QTest::newRow("no rate line") << "{24}{48}A\n{96}{120}B\n" << 23.976 << true << 4.004;
    // "{1}{1}Hello" is not a number, so it is read as the first cue rather than a rate, and 23.976
    // is assumed. The second cue's frame 24 is then 24 / 23.976 ≈ 1.001 s.
    QTest::newRow("a first line that is no rate") << "{1}{1}Hello\n{24}{48}A\n" << 23.976 << true << 1.001;
}

void tst_SubtitleFormats::microDvdFrameRate()
{
    QFETCH(QString, text);
    QFETCH(double, frameRate);
    QFETCH(bool, assumed);
    QFETCH(double, secondStart);
    const auto parsed = parseQuietly(text);
    QCOMPARE(parsed.format, Format::MicroDvd);
    // frameRate is optional-like: it must hold a value before it is dereferenced on the next line.
    QVERIFY(parsed.frameRate);
    QCOMPARE(*parsed.frameRate, frameRate);
    QCOMPARE(parsed.frameRateAssumed, assumed);
    QVERIFY(parsed.cues.size() >= 2);
    // Half a millisecond of slack allows for times stored at millisecond precision.
    QVERIFY(std::abs(parsed.cues[1].startSeconds - secondStart) < 0.0005);

    // Only MicroDVD counts frames.
    const auto other = parseQuietly(fixture(QStringLiteral("film.vtt")));
    QVERIFY(!other.frameRate);
    QVERIFY(!other.frameRateAssumed);
}

// WebVTT times of 12 hours and beyond must keep their hours as read.
void tst_SubtitleFormats::timesOfTwelveHoursAndMore()
{
    // A broadcast file's clock may start at 10:00:00; the cue keeps the file's time, where a
    // 12-hour clock would read "12" as 0 and "13" as nothing.
    const auto parsed = parseQuietly(QStringLiteral("WEBVTT\n\n11:59:59.500 --> 12:00:01.000\nNoon\n\n"
                                                    "13:05:00.000 --> 13:05:02.000\nAfter\n\n"
                                                    "100:00:00.000 --> 100:00:01.000\nDays later\n"));
    QCOMPARE(show(parsed.cues), (QStringList{"1|11:59:59,500|12:00:01,000|Noon", "2|13:05:00,000|13:05:02,000|After",
                                             "3|100:00:00,000|100:00:01,000|Days later"}));
    // 11 × 3600 + 59 × 60 + 59.5 = 43199.5, and 13:05:00 is 47100 seconds. 100 hours plus one
    // second is 360001, so hours are not capped at two digits or 24.
    QCOMPARE(parsed.cues[0].startSeconds, 43199.5);
    QCOMPARE(parsed.cues[0].endSeconds, 43201.0);
    QCOMPARE(parsed.cues[1].startSeconds, 47100.0);
    QCOMPARE(parsed.cues[2].endSeconds, 360001.0);
}

// The declaration defines nested entities and one external entity, all used in the cues.
void tst_SubtitleFormats::ttmlReadsNoDocumentType()
{
    // An internal subset's entities are never expanded (nor any external one fetched): a document
    // with a document type declaration is refused.
    const QString laughs = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE tt [\n<!ENTITY a \"ha\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">\n<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n]>\n"
        "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"1s\" end=\"2s\">&c;</p>"
        "<p begin=\"3s\" end=\"4s\">&ext;</p></div></body></tt>");
    // Recognition only looks at the start of the text, so the document still counts as TTML; the
    // refusal happens while parsing.
    QCOMPARE(SubtitleFormats::recognize(laughs), Format::Ttml);
    // No cues at all come out, not even the cues whose text holds no entity.
    const auto parsed = parseQuietly(laughs);
    QCOMPARE(parsed.cues.size(), 0);
}

// Checks each format's display name and the file-name patterns offered for opening subtitle files.
void tst_SubtitleFormats::namesAndFilePatterns()
{
    const QList<std::pair<Format, QString>> names = {
        {Format::SubRip, "SubRip"},       {Format::WebVtt, "WebVTT"},
        {Format::SubStationAlpha, "SubStation Alpha"}, {Format::AdvancedSubStation, "Advanced SubStation Alpha"},
        {Format::MicroDvd, "MicroDVD"},   {Format::SubViewer2, "SubViewer"},
        {Format::Mpl2, "MPL2"},           {Format::Sami, "SAMI"},
        {Format::Ttml, "TTML"},
    };
    for (const auto &[format, name] : names)
        QCOMPARE(SubtitleFormats::displayName(format), name);

    // Every listed extension must appear, including .xml for TTML, and .sub once for both MicroDVD
    // and SubViewer.
    const QStringList patterns = SubtitleFormats::fileNamePatterns();
    for (const char *expected : {"*.srt", "*.vtt", "*.ass", "*.ssa", "*.sub", "*.smi", "*.ttml", "*.dfxp", "*.xml"})
        QVERIFY2(patterns.contains(QLatin1StringView(expected)), expected);
    // Each pattern must be of the form "*." plus a lower-case extension.
    for (const QString &pattern : patterns) {
        QVERIFY(pattern.startsWith(QStringLiteral("*.")));
        QCOMPARE(pattern, pattern.toLower());
    }
    // Building a set drops duplicates; equal sizes mean no pattern is listed twice.
    QCOMPARE(QSet<QString>(patterns.begin(), patterns.end()).size(), patterns.size());
}

// Runs the tests without a GUI application object. The moc include that follows supplies the
// meta-object code the Q_OBJECT test class needs.
QTEST_GUILESS_MAIN(tst_SubtitleFormats)
#include "tst_SubtitleFormats.moc"
