/*
 * Tests SrtParser::parse in its two passes, one with CR LF separators and one with LF separators.
 * The checks are tables of expected cues, the info message logged for the first cue, the flags and
 * seconds carried on the cues, and a randomized comparison against plainParse. plainParse restates
 * the parser's cursor rules one character at a time. show turns each cue into
 * "index|start|end|text", so whole results compare as string lists and a null field stays distinct
 * from an empty one. Each parse with cues logs, so the slots either expect that message with
 * ignoreMessage or install a message handler.
 */
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include "model/SrtParser.h"

namespace {

// Marks a null field. An empty but non-null field shows as nothing, so "(absent)" against "" tells
// the two cases apart.
constexpr auto absent = "(absent)";

/** A cue as "index|start|end|text", an absent field shown as "(absent)". */
QString show(const Cue &cue)
{
    // Tests isNull, not isEmpty, because a zero-length read yields a null QString. The text field
    // is shown as it stands, so a null text shows as empty.
    const auto field = [](const QString &s) { return s.isNull() ? QString::fromLatin1(absent) : s; };
    return QStringList{field(cue.index()), field(cue.start()), field(cue.end()), cue.text}.join(QLatin1Char('|'));
}

QStringList show(const QList<Cue> &cues)
{
    QStringList shown;
    for (const auto &cue : cues)
        shown << show(cue);
    return shown;
}

// Every LF becomes CR LF, so LF-only fixtures double as CR LF input.
QString crlf(QString text)
{
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

const QString threeBlocks = QStringLiteral("1\n00:00:01,000 --> 00:00:04,000\nLine one\nLine two\n\n"
                                           "2\n00:00:05,000 --> 00:00:06,500\n<i>Second</i>\n\n"
                                           "3\n00:00:07,000 --> 00:00:08,000\nThird\n");
// Inside a block, line breaks become single spaces, and the italic tags of block 2 do not appear
// in its text.
const QStringList threeCues = {"1|00:00:01,000|00:00:04,000|Line one Line two", "2|00:00:05,000|00:00:06,500|Second",
                               "3|00:00:07,000|00:00:08,000|Third"};

// The seven characters treated as line breaks: LF, VT, FF, CR, NEL, LS and PS.
bool isLineBreak(QChar c)
{
    return QStringView(u"\n\u000B\u000C\r\u0085\u2028\u2029").contains(c);
}

// Tab or any Unicode space separator, such as U+00A0 or U+3000; line breaks are not blanks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

/**
 * The cursor rules of a parse pass written as plainly as possible, one character at a time, to
 * check the parser's vectorised searches against. Each cue comes back as the parser would build it.
 */
QList<Cue> plainParse(QStringView text, QStringView blockSeparator, QStringView lineSeparator)
{
    qsizetype pos = 0;
    const auto skip = [&] {
        while (pos < text.size() && (isLineBreak(text[pos]) || isBlank(text[pos])))
            ++pos;
    };
    const auto takeUpTo = [&](qsizetype to) {
        // A read that consumes nothing returns a null QString. That is why a block cut short shows
        // its missing fields as "(absent)".
        const QString taken = to == pos ? QString() : text.sliced(pos, to - pos).toString();
        pos = to;
        return taken;
    };
    const auto readUpTo = [&](QStringView stop) {
        // Every read first skips blanks and line breaks, but takes trailing white space before its
        // stop. An index line "7 " therefore keeps its trailing space.
        skip();
        const qsizetype at = text.indexOf(stop, pos);
        return takeUpTo(at < 0 ? text.size() : at);
    };
    const auto readUpToLineBreak = [&] {
        skip();
        qsizetype at = pos;
        while (at < text.size() && !isLineBreak(text[at]))
            ++at;
        return takeUpTo(at);
    };
    QList<Cue> cues;
    // White space before and after each block is skipped, so trailing blank lines make no cue. Any
    // other character starts a new cue, however malformed.
    for (skip(); pos < text.size(); skip()) {
        const QString index = readUpToLineBreak();
        const QString start = readUpTo(u" --> ");
        // The start read stopped at the space of " --> "; this skips it so that the "-->" test
        // below lines up.
        skip();
        // If the start read ran to the end of the text, nothing remains and no arrow is dropped.
        if (text.sliced(pos).startsWith(u"-->"))
            pos += 3;
        const QString end = readUpToLineBreak();
        // The text runs to the block separator or to the end of the input. Only the text has line
        // separators replaced; index, start and end keep any line breaks they swallowed.
        QString raw = readUpTo(blockSeparator);
        if (!raw.isNull()) {
            // Each line separator becomes one space before trimming. In a CR LF pass, "A\r\n
            // \r\n2" becomes "A   2", with three spaces.
            raw.replace(lineSeparator.toString(), QStringLiteral(" "));
            // Only blanks are trimmed, so a trailing CR that is not part of the line separator
            // stays in the text.
            while (!raw.isEmpty() && isBlank(raw.front()))
                raw.remove(0, 1);
            while (!raw.isEmpty() && isBlank(raw.back()))
                raw.chop(1);
        }
        // Markup, flags and seconds are left to Cue::initWithIndex, so the random test compares
        // those alongside the plain cursor rules.
        cues.append(Cue::initWithIndex(index, start, end, raw, Cue::Markup::SubRip));
    }
    return cues;
}

} // namespace

class tst_SrtParser : public QObject
{
    Q_OBJECT

private slots:
    void crlfPass_data();
    void crlfPass();
    void lfPass_data();
    void lfPass();
    void crlfPassOnLfTextMakesOneCue();
    void firstCueIsLogged();
    void flagsAndSecondsCarriedThrough();
    void fieldsKeepTheirTextWhenTheSourceChanges();
    void matchesThePlainRulesOnGeneratedText();
};

void tst_SrtParser::crlfPass_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cues");

    QTest::newRow("three blocks") << crlf(threeBlocks) << threeCues;
    // Extra line breaks between blocks are skipped before the next index read, and trailing ones
    // produce no cue.
    QTest::newRow("more line breaks between blocks, trailing blank lines")
        << crlf("1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n\n\n") << QStringList{
               "1|00:00:01,000|00:00:02,000|A", "2|00:00:03,000|00:00:04,000|B"};
    // The middle line holds a space, so no block separator is found and the text read runs to the
    // end. Each CR LF then becomes one space.
    QTest::newRow("separator line holding a space does not end a block")
        << crlf("1\n00:00:01,000 --> 00:00:02,000\nA\n \n2\n00:00:03,000 --> 00:00:04,000\nB\n")
        << QStringList{"1|00:00:01,000|00:00:02,000|A   2 00:00:03,000 --> 00:00:04,000 B"};
    // The end read stops at the first line break. The text read then skips the blank line, so the
    // next block's lines become this cue's text.
    QTest::newRow("time line followed by the blank line takes the next block as text")
        << crlf("1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n"
                "3\n00:00:05,000 --> 00:00:06,000\nC\n")
        << QStringList{"1|00:00:01,000|00:00:02,000|2 00:00:03,000 --> 00:00:04,000 B",
                       "3|00:00:05,000|00:00:06,000|C"};
    // Block 1 has no " --> ", so its start read runs on to block 2's arrow and keeps the raw CR
    // LFs it crossed.
    QTest::newRow("arrow without spaces runs on to the next block's arrow")
        << crlf("1\n00:00:01,000-->00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n")
        << QStringList{"1|00:00:01,000-->00:00:02,000\r\nA\r\n\r\n2\r\n00:00:03,000|00:00:04,000|B"};
    // The end read runs to the line break, so anything after the end time stays in end.
    QTest::newRow("text after the end time stays in end")
        << crlf("1\n00:00:01,000 --> 00:00:02,000 X1:10 X2:20\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n")
        << QStringList{"1|00:00:01,000|00:00:02,000 X1:10 X2:20|A", "2|00:00:03,000|00:00:04,000|B"};
    // After index "2", each later read starts at the end of the input, so start, end and text are
    // all null.
    QTest::newRow("last block cut short after its index line")
        << crlf("1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n")
        << QStringList{"1|00:00:01,000|00:00:02,000|A", QStringLiteral("2|%1|%1|").arg(absent)};
    // The start read finds no arrow and takes the rest, including the final CR LF. End and text
    // are null.
    QTest::newRow("no time line at all: the start read takes the rest")
        << crlf("1\nJust some words\n")
        << QStringList{QStringLiteral("1|Just some words\r\n|%1|").arg(absent)};
    // The index keeps its trailing space. The text loses U+00A0 and U+3000 because both are space
    // separators.
    QTest::newRow("blanks and other white space around fields")
        << crlf(QStringLiteral("\t 7 \n00:00:01,000 --> 00:00:02,000\n\u00A0Text\u3000\n"))
        << QStringList{"7 |00:00:01,000|00:00:02,000|Text"};
    // Index and end reads stop at any Unicode line break, but blocks still end only at the CR LF
    // block separator. The last text has none, so it runs to the end.
    QTest::newRow("Unicode line breaks end the index and end reads")
        << QStringLiteral("1\u202800:00:01,000 --> 00:00:02,000\u0085Hi\r\n\r\n"
                          "2\u202900:00:03,000 --> 00:00:04,000\u2028There")
        << QStringList{"1|00:00:01,000|00:00:02,000|Hi", "2|00:00:03,000|00:00:04,000|There"};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("only white space") << QStringLiteral(" \r\n\t\r\n\u2028") << QStringList{};
    QTest::newRow("index order is not checked")
        << crlf("9\n00:00:05,000 --> 00:00:06,000\nA\n\nx\n00:00:01,000 --> 00:00:02,000\nB\n")
        << QStringList{"9|00:00:05,000|00:00:06,000|A", "x|00:00:01,000|00:00:02,000|B"};
}

void tst_SrtParser::crlfPass()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cues);
    // Empty input makes no cue and so logs nothing. ignoreMessage for a message that never arrives
    // would fail the slot.
    if (!cues.isEmpty())
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Subtitle: Index="));
    const auto parsed = SrtParser::parse(text, SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
    QCOMPARE(show(parsed), cues);
}

void tst_SrtParser::lfPass_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cues");
    QTest::newRow("three blocks") << threeBlocks << threeCues;
    // Every LF follows a CR, so the LF block separator first occurs only where the appended
    // LF-only block ends. Each LF becomes a space and every CR stays.
    QTest::newRow("CR LF text: the CR of each line end stays in the text")
        << crlf("1\n00:00:01,000 --> 00:00:04,000\nLine one\nLine two\n\n") + "2\n00:00:05,000 --> 00:00:06,000\nB\n"
        << QStringList{"1|00:00:01,000|00:00:04,000|Line one\r Line two\r \r 2 00:00:05,000 --> 00:00:06,000 B"};
    // CR-only text holds no LF separator, so it is one cue. Index and end still stop at the first
    // CR because CR is a line break, while the text keeps every CR.
    QTest::newRow("CR-only line ends make one cue")
        << QString(threeBlocks).replace("\n", "\r")
        << QStringList{"1|00:00:01,000|00:00:04,000|Line one\rLine two\r\r2\r00:00:05,000 --> 00:00:06,500\r"
                       "<i>Second</i>\r\r3\r00:00:07,000 --> 00:00:08,000\rThird\r"};
}

void tst_SrtParser::lfPass()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cues);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Subtitle: Index="));
    const auto parsed = SrtParser::parse(text, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
    QCOMPARE(show(parsed), cues);
}

void tst_SrtParser::crlfPassOnLfTextMakesOneCue()
{
    // The trailing space pins the single logged cue to index 1.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Subtitle: Index=1 "));
    const auto parsed = SrtParser::parse(threeBlocks, SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
    QCOMPARE(parsed.size(), 1);
    QCOMPARE(parsed.first().start(), QStringLiteral("00:00:01,000"));
    QCOMPARE(parsed.first().end(), QStringLiteral("00:00:04,000"));
    QVERIFY(parsed.first().text.startsWith(QStringLiteral("Line one\nLine two\n\n2\n")));
    QVERIFY(parsed.first().text.endsWith(QStringLiteral("Third\n")));
}

void tst_SrtParser::firstCueIsLogged()
{
    // Static because qInstallMessageHandler needs a capture-less lambda that still has to reach
    // the list.
    static QStringList logged;
    logged.clear();
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    SrtParser::parse(crlf(threeBlocks), SrtParser::crlfBlockSeparator, SrtParser::crlfLineSeparator);
    // The previous handler is restored before QCOMPARE, which returns from the slot if it fails.
    qInstallMessageHandler(previous);
    QCOMPARE(logged,
             QStringList{"Subtitle: Index=1 Start=00:00:01,000 End=00:00:04,000 Text=Line one Line two"});
}

void tst_SrtParser::flagsAndSecondsCarriedThrough()
{
    // parsed[1] comes from "<i>Second</i>" with times 00:00:05,000 and 00:00:06,500, giving
    // italics and 5.0 and 6.5 seconds.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Subtitle: Index="));
    const auto parsed = SrtParser::parse(threeBlocks, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
    QCOMPARE(parsed.size(), 3);
    QVERIFY(parsed[1].italics);
    QCOMPARE(parsed[1].startSeconds, 5.0);
    QCOMPARE(parsed[1].endSeconds, 6.5);
}

void tst_SrtParser::matchesThePlainRulesOnGeneratedText()
{
    // Pieces of subtitle text, line breaks of every kind and blanks, strung together at random:
    // long enough runs to reach the vectorised searches, and near misses of every separator.
    const QStringList pieces = {"1", "12", "00:00:01,000", "1:02:03.450", " --> ", "-->", " -->", "--> ", "\r\n",
                                "\r\n\r\n", "\n", "\n\n", "\r", "\u000B", "\u000C", "\u0085", "\u2028", "\u2029",
                                " ", "\t", "\u00A0", "\u3000", "Hello there", "caf\u00E9 d\u00E9j\u00E0 vu", "<i>",
                                "</i>", "<b>", "&amp;", "-", ">", "\r\n \r\n", "\U0001F600",
                                "&nbsp;", "&", "{\\an8}", "{\\i1}", "{", "}"};
    auto *random = QRandomGenerator::global();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Each of the 20000 rounds joins between 0 and 39 random pieces, because bounded's upper limit
    // is exclusive. A silent handler absorbs each parse's log line.
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = random->bounded(0, 40); i > 0; --i)
            text += pieces[random->bounded(pieces.size())];
        for (const bool crlfPass : {true, false}) {
            const QStringView block = crlfPass ? SrtParser::crlfBlockSeparator : SrtParser::lfBlockSeparator;
            const QStringView line = crlfPass ? SrtParser::crlfLineSeparator : SrtParser::lfLineSeparator;
            const auto expected = plainParse(text, block, line);
            const auto parsed = SrtParser::parse(text, block, line);
            // show covers only the text fields, so the seconds and the bold and italics flags are
            // compared separately.
            const bool same = show(parsed) == show(expected)
                && std::equal(parsed.begin(), parsed.end(), expected.begin(), expected.end(),
                              [](const Cue &a, const Cue &b) {
                                  return a.startSeconds == b.startSeconds && a.endSeconds == b.endSeconds
                                      && a.bold == b.bold && a.italics == b.italics;
                              });
            // The handler is restored before QFAIL returns from the slot. The text is
            // percent-encoded so that control characters in the failing input stay readable.
            if (!same) {
                qInstallMessageHandler(previous);
                QFAIL(qPrintable(QStringLiteral("%1 pass differs on %2")
                                     .arg(crlfPass ? "CR LF" : "LF", text.toUtf8().toPercentEncoding())));
            }
        }
    }
    qInstallMessageHandler(previous);
}

void tst_SrtParser::fieldsKeepTheirTextWhenTheSourceChanges()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Subtitle: Index="));
    QString text = threeBlocks;
    const auto parsed = SrtParser::parse(text, SrtParser::lfBlockSeparator, SrtParser::lfLineSeparator);
    // Overwrites and then clears the source after parsing, so the cues must still hold the
    // original text independently of the input string.
    text.fill(u'x');
    text.clear();
    QCOMPARE(show(parsed), threeCues);
}

QTEST_GUILESS_MAIN(tst_SrtParser)
#include "tst_SrtParser.moc"
