/*
 * Tests Cue: turning time codes into seconds, building a cue from raw text in plain tag mode or in
 * SubRip mode (entities and brace override blocks) into text plus bold and italics flags, tag
 * stripping, the JSON dictionary round trip, the short description, and how index, start and end
 * survive copies, moves and assignment. Two randomized tests compare Cue against reference
 * implementations written with QXmlStreamReader and with QRegularExpression. When the XML reading
 * fails, Cue logs an info message beginning "caught exception!", which tests expecting it mark as
 * ignored.
 */
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <tuple>
#include <QtTest>

#include "model/Cue.h"

class tst_Cue : public QObject
{
    Q_OBJECT

private slots:
    void secondsFromTime_data();
    void secondsFromTime();
    void construction_data();
    void construction();
    void subRipMarkup_data();
    void subRipMarkup();
    void readerErrorIsLoggedAndCueStillBuilt();
    void absentTextBecomesEmpty();
    void singleElementMatchesTheXmlReader();
    void strippingExamples_data();
    void strippingExamples();
    void strippingMatchesRepeatedLeftmostDeletion();
    void dictionaryRoundTrip();
    void dictionaryWithoutTextGivesEmptyText();
    void cueCutShortIsStoredWithEmptyTexts();
    void description_data();
    void description();
    void fieldsKeptAsWritten_data();
    void fieldsKeptAsWritten();
};

void tst_Cue::secondsFromTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("seconds");
    QTest::newRow("comma") << "00:00:01,500" << 1.5;
    QTest::newRow("full stop") << "00:00:01.500" << 1.5;
    // 1·3600 + 2·60 + 3 + 0.004 = 3723.004.
    QTest::newRow("every field") << "01:02:03,004" << 3723.004;
    QTest::newRow("zero") << "00:00:00,000" << 0.0;
    // The hour is read on a twelve-hour clock: 12 counts as 0, so 12:01:00,250 is 60.25 s.
    QTest::newRow("twelve is the first hour") << "12:00:00,000" << 0.0;
    QTest::newRow("twelve and a bit") << "12:01:00,250" << 60.25;
    // 11·3600 + 59·60 + 59.999 = 43199.999, the largest time accepted.
    QTest::newRow("last millisecond") << "11:59:59,999" << 43199.999;
    QTest::newRow("one-digit hour") << "1:00:00,000" << 3600.0;
    // Text after a space following the time is ignored, while text glued straight onto it (the
    // "glued text" row) makes the whole time read as 0.
    QTest::newRow("coordinates after the time") << "00:00:04,000  X1:100 X2:200" << 4.0;
    QTest::newRow("too short") << "1:2" << 0.0;
    QTest::newRow("no milliseconds") << "00:00:01" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("null") << QString() << 0.0;
    QTest::newRow("hour past twelve") << "13:00:00,000" << 0.0;
    QTest::newRow("minutes past 59") << "00:60:00,000" << 0.0;
    QTest::newRow("glued text") << "00:00:01,500abc" << 0.0;
    QTest::newRow("other separator") << "00:00:01;500" << 0.0;
    QTest::newRow("two cues' text") << "00:00:01,000-->00:00:04,000\n1\n00:00:05,000" << 0.0;
    // Only ASCII digits count; Arabic-Indic digits give 0.
    QTest::newRow("non-ascii digits") << QString::fromUtf8("٠٠:٠٠:٠١,٥٠٠") << 0.0;
}

void tst_Cue::secondsFromTime()
{
    QFETCH(QString, time);
    QFETCH(double, seconds);
    // An exact double comparison, since QCOMPARE on doubles allows only fuzzy rounding error.
    QCOMPARE(Cue::getSecondsFromTime(time), seconds);
}

void tst_Cue::construction_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italics");
    QTest::addColumn<bool>("readerError");
    // Columns: raw text, expected text, expected bold, expected italics, and whether a reader
    // error is logged.
    QTest::newRow("italic element") << "<i>Hello</i>" << "Hello" << false << true << false;
    QTest::newRow("bold element") << "<b>Hi</b>" << "Hi" << true << false << false;
    // Only the outermost element sets a flag: the inner <i> gives no italics.
    QTest::newRow("outermost decides") << "<b><i>Hi</i></b>" << "Hi" << true << false << false;
    QTest::newRow("font element") << "<font color='yellow'>Hi</font>" << "Hi" << false << false << false;
    QTest::newRow("entities resolved") << "<i>Tom &amp; Jerry &#233;</i>" << QString::fromUtf8("Tom & Jerry é")
                                       << false << true << false;
    QTest::newRow("cdata") << "<i><![CDATA[a < b]]></i>" << "a < b" << false << true << false;
    QTest::newRow("nested text gathered") << "<i>One <b>two</b> three</i>" << "One two three" << false << true << false;
    // Text after the closing tag means the cue is not one element, so a reader error is logged and
    // the tags are stripped with no flags.
    QTest::newRow("not one element") << "<i>Hi</i> there" << "Hi there" << false << false << true;
    // A cue not starting with a tag keeps its text as written, tags included.
    QTest::newRow("does not begin with a tag") << "Hi <i>there</i>" << "Hi <i>there</i>" << false << false << false;
    QTest::newRow("bare ampersand") << "<i>Tom & Jerry</i>" << "Tom & Jerry" << false << false << true;
    // In tag mode an HTML entity unknown to XML fails the reader, and stripping leaves the entity
    // untouched.
    QTest::newRow("unknown entity kept by stripping") << "<i>a&nbsp;b</i>" << "a&nbsp;b" << false << false << true;
    // An element with no content sets no flag.
    QTest::newRow("empty element") << "<i></i>" << "" << false << false << false;
    // Stripping removes "<<b>", the first run from "<" to ">", which leaves ">".
    QTest::newRow("nested tag") << "<<b>>" << ">" << false << false << true;
    QTest::newRow("plain") << "Just text" << "Just text" << false << false << false;
    // The tag is the element's whole qualified name: a prefixed "i" or "b" is another element.
    QTest::newRow("prefixed i") << "<x:i xmlns:x=\"urn:a\">Hi</x:i>" << "Hi" << false << false << false;
    QTest::newRow("prefixed b") << "<x:b xmlns:x=\"urn:a\">Hi</x:b>" << "Hi" << false << false << false;
    // A default namespace leaves the name "i", so italics still apply.
    QTest::newRow("i in a default namespace") << "<i xmlns=\"urn:a\">Hi</i>" << "Hi" << false << true << false;
    // An undeclared prefix is an XML error, so the cue falls back to stripping.
    QTest::newRow("undeclared prefix") << "<x:i>Hi</x:i>" << "Hi" << false << false << true;
}

void tst_Cue::construction()
{
    QFETCH(QString, raw);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italics);
    QFETCH(bool, readerError);
    // Declares the logged reader error as expected for this row.
    if (readerError)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^caught exception! .+"));
    const auto part = Cue::initWithIndex("7", "00:00:01,000", "00:00:02,500", raw);
    QCOMPARE(part.text, text);
    QCOMPARE(part.bold, bold);
    QCOMPARE(part.italics, italics);
    // A newly built cue is never active.
    QVERIFY(!part.active);
    QCOMPARE(part.index(), QStringLiteral("7"));
    // The times are parsed at construction: "00:00:02,500" becomes 2.5.
    QCOMPARE(part.startSeconds, 1.0);
    QCOMPARE(part.endSeconds, 2.5);
}

void tst_Cue::subRipMarkup_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italics");
    QTest::addColumn<bool>("readerError");
    QTest::newRow("the XML five and a numeric apostrophe")
        << "&amp; &lt; &gt; &quot; &apos; &#39;" << "& < > \" ' '" << false << false << false;
    // SubRip mode also decodes HTML names such as &nbsp; into their characters.
    QTest::newRow("no-break space") << "a&nbsp;b" << QString::fromUtf8("a\u00A0b") << false << false << false;
    QTest::newRow("numbers, decimal and hexadecimal") << "&#233;t&#xE9; &#X1F600;"
                                                      << QString::fromUtf8("été \U0001F600") << false << false << false;
    // References that decode to nothing valid, such as the NUL character, a lone surrogate, an
    // empty number or an unterminated name, are kept literally.
    QTest::newRow("references that are none stay")
        << "AT&T; &bogus; &#0; &#xD800; & &#;" << "AT&T; &bogus; &#0; &#xD800; & &#;" << false << false << false;
    // Entities are decoded once: "&amp;lt;" becomes "&lt;", not "<".
    QTest::newRow("decoded once, in an element") << "<i>&amp;lt;</i>" << "&lt;" << false << true << false;
    QTest::newRow("decoded, outside an element") << "&amp;lt;" << "&lt;" << false << false << false;
    // Angle brackets produced by decoding are text and never read as tags, so no italics are set.
    QTest::newRow("a decoded tag is text") << "&lt;i&gt;not a tag&lt;/i&gt;" << "<i>not a tag</i>" << false << false
                                           << false;
    // Unlike tag mode (the "unknown entity" row in construction_data), SubRip mode keeps the
    // element's italics and logs no error.
    QTest::newRow("an HTML name in an element keeps its italics")
        << "<i>a&nbsp;b</i>" << QString::fromUtf8("a\u00A0b") << false << true << false;
    QTest::newRow("a bare ampersand in an element keeps its italics")
        << "<i>Tom & Jerry</i>" << "Tom & Jerry" << false << true << false;
    QTest::newRow("not one element: stripped, then decoded")
        << "<i>Hi</i> &amp; there" << "Hi & there" << false << false << true;
    QTest::newRow("override block removed") << "{\\an8}Top" << "Top" << false << false << false;
    // Blanks next to override blocks and at the ends are trimmed.
    QTest::newRow("override blocks and blanks around them") << "{\\an8} {\\fad(200,200)}Top " << "Top" << false
                                                            << false << false;
    QTest::newRow("italics by override, to the end") << "{\\i1}Whole" << "Whole" << false << true << false;
    QTest::newRow("italics by override, closed") << "{\\i1}Whole{\\i0}" << "Whole" << false << true << false;
    // Italics count only when the override covers the text to its end; closing it part way gives
    // no flag.
    QTest::newRow("italics by override, on some words") << "{\\i1}Some{\\i0} words" << "Some words" << false << false << false;
    QTest::newRow("bold by override") << "{\\b1}Loud" << "Loud" << true << false << false;
    QTest::newRow("override, then an element") << "{\\an8}<i>Top</i>" << "Top" << false << true << false;
    QTest::newRow("override and references") << "{\\an8}Tom &amp; Jerry" << "Tom & Jerry" << false << false << false;
    // Text between \p1 and \p0 is drawing commands and is dropped along with the blocks.
    QTest::newRow("drawing skipped") << "{\\p1}m 0 0 l 100 0{\\p0}Text" << "Text" << false << false << false;
    QTest::newRow("braces without a backslash are text") << "{laughs} Yes" << "{laughs} Yes" << false << false
                                                          << false;
    // A brace with no closing "}" is left as text.
    QTest::newRow("an open brace is text") << "{\\i1 never closed" << "{\\i1 never closed" << false << false << false;
    // "\N" is kept literally in SubRip mode.
    QTest::newRow("line break escapes are text in SubRip") << "{\\i1}One\\NTwo" << "One\\NTwo" << false << true
                                                            << false;
}

void tst_Cue::subRipMarkup()
{
    QFETCH(QString, raw);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italics);
    QFETCH(bool, readerError);
    if (readerError)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^caught exception! .+"));
    const auto cue = Cue::initWithIndex("7", "00:00:01,000", "00:00:02,500", raw, Cue::Markup::SubRip);
    QCOMPARE(cue.text, text);
    QCOMPARE(cue.bold, bold);
    QCOMPARE(cue.italics, italics);
    QCOMPARE(cue.startSeconds, 1.0);
    // Read as tags alone, text without "&" or "{" comes out the same.
    if (!raw.contains(u'&') && !raw.contains(u'{')) {
        // In tag mode, text without "&" or "{" must come out the same as in SubRip mode.
        const auto tags = Cue::initWithIndex("7", "00:00:01,000", "00:00:02,500", raw);
        QCOMPARE(tags.text, cue.text);
    }
}

void tst_Cue::readerErrorIsLoggedAndCueStillBuilt()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^caught exception! .+"));
    // Even after the reader error the cue is still built, with its tags stripped.
    const auto part = Cue::initWithIndex("1", "00:00:01,000", "00:00:02,000", "<i>Hi</i> there");
    QCOMPARE(part.text, QStringLiteral("Hi there"));
}

void tst_Cue::absentTextBecomesEmpty()
{
    // Null inputs give non-null empty text, a start that stays null, and 0 seconds.
    const auto part = Cue::initWithIndex("3", QString(), QString(), QString());
    QVERIFY(!part.text.isNull());
    QVERIFY(part.text.isEmpty());
    QVERIFY(part.start().isNull());
    QCOMPARE(part.startSeconds, 0.0);
}

void tst_Cue::singleElementMatchesTheXmlReader()
{
    // The reference: the single-element rule read with Qt's XML reader alone.
    const auto reference = [](const QString &raw) {
        // The reference parses the UTF-8 bytes as a whole XML document.
        QXmlStreamReader xml(raw.toUtf8());
        QString tag, content;
        int depth = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            // Only the first start element at depth 0 records the tag; nested elements just deepen
            // the count.
            if (token == QXmlStreamReader::StartElement && depth++ == 0)
                tag = xml.name().toString();
            else if (token == QXmlStreamReader::EndElement)
                --depth;
            else if ((token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) && depth > 0)
                content += xml.text();
        }
        // On a parse error, no element, or empty content, the reference falls back to stripping
        // with both flags false, as the construction rows expect.
        if (xml.hasError() || tag.isNull() || content.isEmpty())
            return std::tuple{Cue::stringByStrippingXML(raw), false, false};
        // Flags come only from the exact lowercase names, so "I" and "font" give none.
        return std::tuple{content, tag == u"b", tag == u"i"};
    };
    // Cues shaped like "<i>text</i>", with characters that need the reader's care mixed in.
    const QStringList names = {"i", "b", "font", "I", "i2", "_x", "1", ""};
    // Markup characters, CR and LF, a control character, a noncharacter (U+FFFE) and a character
    // outside the BMP, stored as a surrogate pair, all stress the reader.
    const QString alphabet = QStringLiteral("ab \t\n\r<>&;]]\u00E9\u0001\uFFFE\U0001F600");
    auto *random = QRandomGenerator::global();
    // The many reader-error messages are silenced during the loop. The old handler is restored
    // before QFAIL, because QFAIL returns from the test.
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (int round = 0; round < 20000; ++round) {
        QString content;
        for (int i = random->bounded(0, 6); i > 0; --i)
            content += alphabet[random->bounded(alphabet.size())];
        const QString open = names[random->bounded(names.size())];
        // In 1 round of 8 the closing name is drawn at random, so it is usually mismatched.
        const QString close = random->bounded(8) ? open : names[random->bounded(names.size())];
        // The empty ending is listed three times to favour clean single-element cues; the others
        // follow or break the element.
        const QStringList endings = {"", "", "", " ", "\n", " there", ">", "<!-- c -->"};
        const QString raw = "<" + open + ">" + content + "</" + close + ">" + endings[random->bounded(endings.size())];
        const auto part = Cue::initWithIndex("1", QString(), QString(), raw);
        if (std::tuple{part.text, part.bold, part.italics} != reference(raw)) {
            qInstallMessageHandler(previous);
            // Percent-encoding makes control characters and line breaks readable in the failure
            // message.
            QFAIL(qPrintable("differs from the XML reader for " + raw.toUtf8().toPercentEncoding()));
        }
    }
    qInstallMessageHandler(previous);
}

void tst_Cue::strippingExamples_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("tags") << "<i>Hi</i> <font color=\"red\">there</font>" << "Hi there";
    QTest::newRow("nested") << "<<b>>" << ">";
    // "[^>]+" needs at least one character, so "<>" is not a tag.
    QTest::newRow("empty brackets stay") << "a<>b" << "a<>b";
    // "[^>]" also matches a line break, so a tag may span lines.
    QTest::newRow("tag across lines") << "a<fo\nnt>b" << "ab";
    QTest::newRow("unclosed") << "a<b" << "a<b";
    QTest::newRow("entities stay") << "<i>&amp;</i>" << "&amp;";
    QTest::newRow("empty") << "" << "";
}

void tst_Cue::strippingExamples()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(Cue::stringByStrippingXML(input), output);
}

void tst_Cue::strippingMatchesRepeatedLeftmostDeletion()
{
    // The literal definition: delete the leftmost match of "<[^>]+>" until none is left.
    const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    // The string is taken by value so each deletion works on a copy.
    const auto literal = [&tag](QString s) {
        for (;;) {
            const auto m = tag.match(s);
            if (!m.hasMatch())
                return s;
            s.remove(m.capturedStart(), m.capturedLength());
        }
    };
    // Small alphabets make tags, empty brackets, nesting and line breaks collide often.
    const QString alphabet = QStringLiteral("<<>>ab\n");
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < 20000; ++round) {
        QString input;
        // Inputs are 0 to 23 characters long, so the empty input is included.
        const int length = random->bounded(0, 24);
        for (int i = 0; i < length; ++i)
            input += alphabet[random->bounded(alphabet.size())];
        const QString expected = literal(input);
        if (Cue::stringByStrippingXML(input) != expected)
            QFAIL(qPrintable(QStringLiteral("input %1: expected %2, got %3")
                                 .arg(input.toUtf8().toPercentEncoding(), expected.toUtf8().toPercentEncoding(),
                                      Cue::stringByStrippingXML(input).toUtf8().toPercentEncoding())));
    }
}

void tst_Cue::dictionaryRoundTrip()
{
    // 00:01:02,345 gives 62 + 0.345 = 62.345 seconds.
    auto part = Cue::initWithIndex("12", "00:01:02,345", "00:01:04,000", "<b>Bold</b>");
    // Active is set so that the test can show it is not stored.
    part.active = true;
    const QJsonObject dictionary = part.getDictionaryFromSubtitlePart();
    // QJsonObject::keys returns them sorted. There are exactly six keys, with no bold, italics or
    // active key.
    QCOMPARE(dictionary.keys(), (QStringList{"end", "endSeconds", "index", "start", "startSeconds", "text"}));
    const auto back = Cue::initWithDictionary(dictionary);
    QCOMPARE(back.index(), part.index());
    QCOMPARE(back.start(), part.start());
    QCOMPARE(back.end(), part.end());
    QCOMPARE(back.startSeconds, 62.345);
    QCOMPARE(back.endSeconds, 64.0);
    // The stored text has its tags stripped, so rebuilding it gives no bold.
    QCOMPARE(back.text, QStringLiteral("Bold"));
    QVERIFY(!back.bold && !back.italics && !back.active);

    // The seconds are taken as stored, not recomputed from the time codes.
    QJsonObject edited = dictionary;
    edited["startSeconds"] = 99.5;
    // initWithDictionary takes the stored startSeconds, so 99.5 comes back even though the start
    // time code says otherwise.
    QCOMPARE(Cue::initWithDictionary(edited).startSeconds, 99.5);
}

void tst_Cue::dictionaryWithoutTextGivesEmptyText()
{
    // With no "text" key the text is empty but non-null.
    const auto part = Cue::initWithDictionary(QJsonObject{{"index", "1"}});
    QVERIFY(!part.text.isNull());
    QVERIFY(part.text.isEmpty());
}

void tst_Cue::cueCutShortIsStoredWithEmptyTexts()
{
    const auto part = Cue::initWithIndex("9", QString(), QString(), QString());
    const QJsonObject dictionary = part.getDictionaryFromSubtitlePart();
    // toString returns "missing" only for a non-string value, so an empty result shows that a null
    // start is written as an empty string.
    QCOMPARE(dictionary.value("start").toString(QStringLiteral("missing")), QString());
    QVERIFY(dictionary.value("start").isString());
    QVERIFY(dictionary.value("end").isString());
    QVERIFY(dictionary.value("text").isString());
}

void tst_Cue::description_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // 150 characters is under the cut-off; 201 is over 200.
    const QString t150(150, QLatin1Char('x'));
    const QString t201(201, QLatin1Char('y'));
    QTest::newRow("short") << "1" << "Hello" << "Subtitle: Index=1 Start=00:00:01,000 End=00:00:02,000 Text=Hello";
    QTest::newRow("150 characters shown whole") << "1" << t150
                                                << "Subtitle: Index=1 Start=00:00:01,000 End=00:00:02,000 Text=" + t150;
    // Text longer than 200 characters is shortened to its first 100.
    QTest::newRow("over 200 cut to 100") << "1" << t201
                                         << "Subtitle: Index=1 Start=00:00:01,000 End=00:00:02,000 Text="
            + QString(100, QLatin1Char('y'));
    // An index of 25 characters is shown as its first 20.
    QTest::newRow("long index cut to 20") << QString(25, QLatin1Char('9')) << "a"
                                          << "Subtitle: Index=" + QString(20, QLatin1Char('9'))
            + " Start=00:00:01,000 End=00:00:02,000 Text=a";
}

void tst_Cue::description()
{
    QFETCH(QString, index);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Cue::initWithIndex(index, "00:00:01,000", "00:00:02,000", text).description(), expected);
}

void tst_Cue::fieldsKeptAsWritten_data()
{
    // A cue keeps short Latin-1 fields inside itself and others in a string of their own: every
    // kind must come back as written, absent (null) apart from empty, in copies and moves alike.
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // 40 characters are more than the room inside the cue.
    const QString longIndex(40, QLatin1Char('7'));
    QTest::newRow("usual") << "1234" << "00:00:01,000" << "00:00:02,500";
    QTest::newRow("Latin-1 beyond ASCII") << QString::fromUtf8("№é") << QString::fromUtf8("00:00:01,000 ÿ")
                                          << "00:00:02,500";
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("第一") << "00:00:01,000" << QString::fromUtf8("00:00:02,500 —");
    QTest::newRow("too long to keep inside") << longIndex << "00:00:01,000" << "00:00:02,500";
    // According to the row names, 13 characters exactly fill the room inside and 14 go one over.
    QTest::newRow("exactly fills the room inside") << "1234567890123" << "00:00:01,000" << "00:00:02,500";
    QTest::newRow("one over the room inside") << "12345678901234" << "00:00:01,000" << "00:00:02,500";
    QTest::newRow("absent times") << "3" << QString() << QString();
    // Empty strings are kept distinct from null ones.
    QTest::newRow("empty, not absent") << QStringLiteral("") << QStringLiteral("") << "00:00:02,500";
    QTest::newRow("absent and wide") << QString() << QString::fromUtf8("00:00:01,000 ✓") << QString();
}

void tst_Cue::fieldsKeptAsWritten()
{
    QFETCH(QString, index);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto check = [&](const Cue &cue, const char *how) {
        // Nullness is checked separately because QString's == treats null and empty as equal.
        QVERIFY2(cue.index() == index && cue.index().isNull() == index.isNull(), how);
        QVERIFY2(cue.start() == start && cue.start().isNull() == start.isNull(), how);
        QVERIFY2(cue.end() == end && cue.end().isNull() == end.isNull(), how);
    };
    const Cue built = Cue::initWithIndex(index, start, end, QStringLiteral("Hi"));
    check(built, "built from strings");
    // The string literal is passed as a view, which covers the initWithFields path.
    check(Cue::initWithFields(index, start, end, u"Hi"), "built from views");
    Cue copy = built;
    check(copy, "copied");
    Cue moved = std::move(copy);
    check(moved, "moved");
    // A wide, long start forces a cue that holds its own string, so that assigning over it
    // replaces that storage.
    Cue assigned = Cue::initWithIndex("9", QString::fromUtf8("wide ✓ and long enough to need a string"), "x", "");
    assigned = built;
    check(assigned, "assigned over a wide cue");
    // A short Latin-1 cue is the target of the move assignment.
    assigned = Cue::initWithIndex("1", "2", "3", "");
    assigned = std::move(moved);
    check(assigned, "moved over a cue kept inside");
    // 100 copies, then an append that may reallocate and relocate them all.
    QList<Cue> many(100, built); // relocated as the list grows
    many.append(built);
    check(many.last(), "in a list");
    // Both ends of the list are checked after the possible relocation.
    check(many.first(), "in a list");
}

QTEST_GUILESS_MAIN(tst_Cue)
#include "tst_Cue.moc"
