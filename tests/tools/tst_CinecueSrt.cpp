/*
 * Runs cinecue-srt as a separate process through ToolRun on subtitle files from the test data
 * directory, and on files written on the spot, then checks the exit code, the JSON printed on
 * stdout and the one-line messages on stderr. The data-driven pairs summary, textOfACue and
 * failures each give rows of arguments together with the expected value, and the other tests each
 * build or pick a single input. Across these rows, exit 0 is a parsed file, 1 a file that was read
 * but is unusable, and 2 a usage or read error. Several tests also check that characters outside
 * plain text reach the log or the JSON only in escaped form.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "support/ToolRun.h"

namespace {
// The last two arguments are 60000 and 1u << 30 (1073741824), the second being the bound on memory
// that the comment above names.
ToolRun cinecueSrt(const QStringList &arguments)
{
    // Whatever the input, a run may not take the machine's memory.
    return ToolRun::run(QStringLiteral("cinecue-srt"), arguments, 60000, 1u << 30);
}

// Joins the directory given by the CINECUE_TEST_DATA macro with a file name relative to it.
QString data(const char *name)
{
    return QStringLiteral(CINECUE_TEST_DATA "/") + QLatin1String(name);
}
} // namespace

class tst_CinecueSrt : public QObject
{
    Q_OBJECT

private slots:
    void summary_data();
    void summary();
    void cuesAsStoredDictionaries();
    void textOfACue_data();
    void textOfACue();
    void failures_data();
    void failures();
    void explainTellsWhatWasWeighedAndWhy();
    void logLinesShowNoControlCharacters();
    void theCuesKeepOutsideTextInJsonEscapes();
    void anEndlessFileIsRefusedAtTheImportLimit();
};

void tst_CinecueSrt::summary_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    // QJsonObject keeps its keys sorted, so the expected bytes list cues, firstStart and lastEnd
    // in that order.
    QTest::newRow("imported, stored encoding (UTF-8)")
        << QStringList{"--summary", data("film-utf8-crlf.srt")}
        << QByteArray(R"({"cues":3,"firstStart":"00:00:01,000","lastEnd":"00:00:10,000"})");
    QTest::newRow("download in Russian named CP1251, LF line ends")
        << QStringList{"--language", "rus", "--encoding-name", "CP1251", "--summary", data("film-cp1251-lf.srt")}
        << QByteArray(R"({"cues":2,"firstStart":"00:00:01,000","lastEnd":"00:00:06,000"})");
    // Other formats, recognised by their content, give cues as SubRip's.
    QTest::newRow("WebVTT") << QStringList{"--summary", data("formats/film.vtt")}
                            << QByteArray(R"({"cues":40,"firstStart":"00:00:05,000","lastEnd":"01:09:15,200"})");
    // The same forty cues as the WebVTT file, so both formats must give identical summaries.
    QTest::newRow("TTML") << QStringList{"--summary", data("formats/film.ttml")}
                          << QByteArray(R"({"cues":40,"firstStart":"00:00:05,000","lastEnd":"01:09:15,200"})");
}

void tst_CinecueSrt::summary()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const ToolRun run = cinecueSrt(arguments);
    QCOMPARE(run.exitCode, 0);
    // The output is parsed and written again in compact form, so the tool's indentation does not
    // matter, only the content.
    QCOMPARE(QJsonDocument::fromJson(run.out).toJson(QJsonDocument::Compact), expected);
}

void tst_CinecueSrt::cuesAsStoredDictionaries()
{
    const ToolRun utf8 = cinecueSrt({data("film-utf8-crlf.srt")});
    QCOMPARE(utf8.exitCode, 0);
    const QJsonArray cues = QJsonDocument::fromJson(utf8.out).array();
    QCOMPARE(cues.size(), 3);
    // The index stays a string, while the seconds are numbers taken from the time stamps:
    // 00:00:07,500 gives 7.5.
    QCOMPARE(cues[1].toObject(), (QJsonObject{{"index", "2"},
                                              {"start", "00:00:05,000"},
                                              {"end", "00:00:07,500"},
                                              {"startSeconds", 5.0},
                                              {"endSeconds", 7.5},
                                              {"text", QString::fromUtf8("Somewhere the café is still open.")}}));
    QVERIFY(utf8.out.contains("\n    {")); // indented, like the library's files

    // The same windows-1251 bytes: the chosen catalogue entry reads them, and so does the automatic
    // default; ISO-8859-1 chosen does not.
    for (const QStringList &arguments : {QStringList{"--import-encoding", "8", data("film-cp1251-lf.srt")},
                                         QStringList{data("film-cp1251-lf.srt")}}) {
        // Position 8 is the catalogue entry the --explain output calls Windows-1251, and the
        // second argument list chooses no entry at all; both must read the Cyrillic line.
        const ToolRun cyrillic = cinecueSrt(arguments);
        QCOMPARE(cyrillic.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(cyrillic.out).array()[0].toObject()["text"].toString(),
                 QString::fromUtf8("Куда мы идём?"));
    }
    // Only inequality is checked, since these bytes read under the other entry give some other
    // text.
    const ToolRun latin1 = cinecueSrt({"--import-encoding", "62", data("film-cp1251-lf.srt")});
    QCOMPARE(latin1.exitCode, 0);
    QVERIFY(QJsonDocument::fromJson(latin1.out).array()[0].toObject()["text"].toString()
            != QString::fromUtf8("Куда мы идём?"));
}

void tst_CinecueSrt::textOfACue_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("cue");
    QTest::addColumn<QString>("text");
    // A UTF-16 file with its byte-order mark, as text editors save it: the mark decides, whatever the
    // chosen import encoding.
    QTest::newRow("imported UTF-16 with a mark, stored encoding (UTF-8)")
        << QStringList{data("film-utf16le-bom.srt")} << 0 << QString::fromUtf8("Куда мы идём?");
    // The row asks for cue 1, not cue 0, so the byte-order mark has to hold beyond the first cue
    // too.
    QTest::newRow("imported UTF-16 with a mark, windows-1251 chosen")
        << QStringList{"--import-encoding", "8", data("film-utf16le-bom.srt")} << 1
        << QString::fromUtf8("Туда, где ещё открыто.");
    // A download in UTF-8, as asked for, of a file that the service names by its own code page.
    // Without a byte-order mark: found automatically (the default of a new install), or read in the
    // chosen entry, where UTF-8 beyond ASCII still reads as UTF-8.
    QTest::newRow("imported Windows-1251, stored choice (automatic)")
        << QStringList{data("encodings/rus-cp1251.srt")} << 1 << QString::fromUtf8("Сколько у нас времени?");
    QTest::newRow("imported KOI8-R, automatic with a language hint")
        << QStringList{"--import-encoding", "auto", "--hint-language", "rus", data("encodings/rus-koi8r.srt")} << 1
        << QString::fromUtf8("Сколько у нас времени?");
    QTest::newRow("imported Shift_JIS, automatic")
        << QStringList{"--import-encoding", "auto", data("encodings/jpn-shiftjis.srt")} << 1
        << QString::fromUtf8("ごめん、忘れてた。");
    // The expected text is what the KOI8-R bytes give when read as Windows-1251, which shows that
    // a chosen entry is used as it stands, with no guessing.
    QTest::newRow("imported KOI8-R read in the chosen Windows-1251")
        << QStringList{"--import-encoding", "8", data("encodings/rus-koi8r.srt")} << 1
        << QString::fromUtf8("уЛПМШЛП Х ОБУ ЧТЕНЕОЙ?");
    // A chosen single-byte entry still gives way to bytes that are valid UTF-8.
    QTest::newRow("imported UTF-8 with Windows-1251 chosen: UTF-8")
        << QStringList{"--import-encoding", "8", data("film-utf8-crlf.srt")} << 1
        << QString::fromUtf8("Somewhere the café is still open.");
    // Named CP1251 by the service while the bytes are UTF-8, the text must still come out as
    // UTF-8.
    QTest::newRow("download named CP1251, bytes in UTF-8")
        << QStringList{"--language", "rus", "--encoding-name", "CP1251", data("film-utf8-crlf.srt")} << 1
        << QString::fromUtf8("Somewhere the café is still open.");
    QTest::newRow("download named CP1251, bytes in windows-1251")
        << QStringList{"--language", "rus", "--encoding-name", "CP1251", data("film-cp1251-lf.srt")} << 0
        << QString::fromUtf8("Куда мы идём?");
}

void tst_CinecueSrt::textOfACue()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, cue);
    QFETCH(QString, text);
    const ToolRun run = cinecueSrt(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out).array()[cue].toObject()["text"].toString(), text);
}

void tst_CinecueSrt::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("reason");
    // Exit 1: the file was read but cannot be used; exit 2 further down marks arguments or files
    // the tool cannot act on.
    QTest::newRow("a single cue") << QStringList{data("single-cue.srt")} << 1 << QByteArray("fewer than 2 cues");
    QTest::newRow("Greek named UTF-8, bytes that are not")
        << QStringList{"--language", "ell", "--encoding-name", "UTF-8", data("film-cp1251-lf.srt")} << 1
        << QByteArray("no decodable text");
    // A missing file is a read error with exit 2, unlike the exit 1 of a file that was read but
    // cannot be used.
    QTest::newRow("no such file") << QStringList{data("no-such-file.srt")} << 2 << QByteArray("cannot read");
    QTest::newRow("language without encoding name")
        << QStringList{"--language", "rus", data("film-cp1251-lf.srt")} << 2 << QByteArray("go together");
    QTest::newRow("position outside the catalogue")
        << QStringList{"--import-encoding", "147", data("film-utf8-crlf.srt")} << 2 << QByteArray("position");
    // --import-encoding is one way of decoding, --language with --encoding-name the other; asking
    // for both is refused.
    QTest::newRow("both decoding roads")
        << QStringList{"--import-encoding", "1", "--language", "rus", "--encoding-name", "x",
                       data("film-utf8-crlf.srt")}
        << 2 << QByteArray("cannot be combined");
    QTest::newRow("no file") << QStringList{} << 2 << QByteArray("expected one FILE");
    QTest::newRow("neither auto nor a position")
        << QStringList{"--import-encoding", "automatic", data("film-utf8-crlf.srt")} << 2
        << QByteArray("auto or a position");
    // Hint languages belong to automatic detection of imported files and are refused together with
    // a download's encoding name.
    QTest::newRow("hints with a download")
        << QStringList{"--language", "rus", "--encoding-name", "CP1251", "--hint-language", "rus",
                       data("film-cp1251-lf.srt")}
        << 2 << QByteArray("for imported files");
}

void tst_CinecueSrt::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, reason);
    const ToolRun run = cinecueSrt(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // A failure prints nothing on stdout, not even partial JSON.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(reason), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1); // one line
}

void tst_CinecueSrt::explainTellsWhatWasWeighedAndWhy()
{
    // The report goes to stderr so that stdout stays plain JSON, here a summary of 30 cues.
    const ToolRun weighed = cinecueSrt({"--import-encoding", "auto", "--explain", "--summary", data("encodings/rus-koi8r.srt")});
    QCOMPARE(weighed.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(weighed.out).object()["cues"].toInt(), 30);
    // The first line names the encoding chosen and its catalogue position; the ranked candidates
    // and the winning margin follow.
    QVERIFY2(weighed.err.startsWith("Read as KOI8-R (encoding 134).\n"), weighed.err.constData());
    QVERIFY2(weighed.err.contains("\n1. KOI8-R (encoding 134) score "), weighed.err.constData());
    QVERIFY2(weighed.err.contains("fits rus"), weighed.err.constData());
    QVERIFY2(weighed.err.contains(". Windows-1251 (encoding 8) score "), weighed.err.constData());
    QVERIFY2(weighed.err.contains("\nKOI8-R won by "), weighed.err.constData());

    // A byte-order mark decides without weighing; without --explain nothing is said.
    const ToolRun marked = cinecueSrt({"--explain", "--summary", data("film-utf16le-bom.srt")});
    QCOMPARE(marked.exitCode, 0);
    // A byte-order mark settles the encoding, so the report says nothing was weighed.
    QVERIFY2(marked.err.startsWith("Read as UTF-16LE (encoding 16).\nNothing weighed"), marked.err.constData());
    const ToolRun quiet = cinecueSrt({"--import-encoding", "auto", "--summary", data("encodings/rus-koi8r.srt")});
    QCOMPARE(quiet.exitCode, 0);
    // Without --explain, automatic detection writes nothing at all to stderr.
    QCOMPARE(quiet.err, QByteArray());
}

void tst_CinecueSrt::logLinesShowNoControlCharacters()
{
    // A crafted file: a terminal title, a screen clear, a C1 CSI and a right-to-left override.
    const QByteArray hostile = "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "31m\xe2\x80\xae" "evil";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.srt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two cues, because a single cue is refused with "fewer than 2 cues"; the crafted bytes form
    // the text of the first one.
    file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\n" + hostile + "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nx\r\n");
    file.close();

    // --verbose logs each cue's text, which brings the crafted bytes into the log.
    const ToolRun run = cinecueSrt({"--verbose", "--summary", path});
    QCOMPARE(run.exitCode, 0);
    const QString log = QString::fromUtf8(run.err);
    QVERIFY2(log.contains(QStringLiteral("Text=\\x1B]0;owned\\x07\\x1B[2J\\x9B31m\\u{202E}evil")),
             run.err.toPercentEncoding(" =:,\n").constData());
    // Every character in the log must be a newline or printable: nothing below space, no DEL, no
    // C1 character, no U+202E.
    for (const QChar c : log)
        QVERIFY2(c == u'\n' || (c >= u' ' && c != u'\x7f' && !(c >= u'\x80' && c <= u'\x9f') && c != QChar(0x202E)),
                 qPrintable(QString::number(c.unicode(), 16)));

    // The file name is outside text too.
    const ToolRun missing = cinecueSrt({dir.filePath(QString::fromUtf8("gone\x1b[2J.srt"))});
    // A file that does not exist is a read error, exit 2, and its name, which contains an ESC
    // character, is logged escaped.
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.contains("gone\\x1B[2J.srt"), missing.err.toPercentEncoding(" =:/\n").constData());
    QVERIFY(!missing.err.contains('\x1b'));
}

void tst_CinecueSrt::theCuesKeepOutsideTextInJsonEscapes()
{
    // A C1 CSI, a next line, a right-to-left override and mark, an isolate: kept, but not raw.
    const QString text = QString::fromUtf8("\xc2\x9b" "31m\xc2\x85\xe2\x80\xae" "evil\xe2\x80\x8f\xe2\x81\xa6 caf\xc3\xa9");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.srt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second cue exists only so that the file has the two cues the tool requires.
    file.write("1\n00:00:01,000 --> 00:00:02,000\n" + text.toUtf8() + "\n\n2\n00:00:03,000 --> 00:00:04,000\nx\n");
    file.close();

    const ToolRun run = cinecueSrt({path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(R"("text": "\u009b31m\u0085\u202eevil\u200f\u2066 caf)" "\xc3\xa9\""), run.out.constData());
    const QString printed = QString::fromUtf8(run.out);
    // The same check as in the log test, here extended to U+200F and U+2066.
    for (const QChar c : printed)
        QVERIFY2(c == u'\n' || (c >= u' ' && c != u'\x7f' && !(c >= u'\x80' && c <= u'\x9f') && c != QChar(0x202E)
                                && c != QChar(0x200F) && c != QChar(0x2066)),
                 qPrintable(QString::number(c.unicode(), 16)));
    // Parsing the output again gives back the exact text, so escaping changed only the form on the
    // wire.
    QCOMPARE(QJsonDocument::fromJson(run.out).array()[0].toObject()["text"].toString(), text);
}

void tst_CinecueSrt::anEndlessFileIsRefusedAtTheImportLimit()
{
    // A device that never ends: refused once it passes the app's import limit, not read to its end.
    const ToolRun run = cinecueSrt({QStringLiteral("/dev/zero")});
    // The tool stops reading at the limit and reports a read error instead of growing without end.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // 33554432 bytes is 32 × 1024 × 1024, the import limit the message names.
    QCOMPARE(run.err, QByteArray("cinecue-srt: cannot read /dev/zero: larger than 33554432 bytes\n"));
}

QTEST_GUILESS_MAIN(tst_CinecueSrt)
#include "tst_CinecueSrt.moc"
