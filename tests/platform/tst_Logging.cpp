/*
 * Tests Logging::escaped, which rewrites C0 controls, DEL, C1 controls and bidirectional
 * formatting characters as visible escapes, and Logging::escapedJson, which does the same to JSON
 * text while keeping it parseable. Every escaped() row is also checked for idempotence, so the
 * escapes may contain backslashes but no character that escaped() would rewrite again. The last
 * test reruns this executable with childOption. In that run main() installs the log handler before
 * any QCoreApplication exists, writes one hostile line through qInfo and one through qWarning, and
 * the parent compares the child's stderr with two escaped copies.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "platform/Logging.h"

namespace {
// The argument that makes main() act as the child process of everyLineIsWrittenEscaped instead of
// running the tests.
const char childOption[] = "--write-hostile-lines";
/** A line from outside: a screen clear, a C1 CSI, a right-to-left override and mark, two lines in one. */
const QString hostile = QString::fromUtf8("Poster: 404 \x1b[2J\xc2\x9b" "31m\xe2\x80\xae" "evil\xe2\x80\x8f\nnext");
} // namespace

class tst_Logging : public QObject
{
    Q_OBJECT

private slots:
    void escaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain text") << QStringLiteral("The clock has stopped again.") << QStringLiteral("The clock has stopped again.");
        // An empty input must give an empty result.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[2Jcleared") << QStringLiteral("\\x1B[2Jcleared");
        QTest::newRow("terminal title") << QStringLiteral("\x1b]0;owned\x07") << QStringLiteral("\\x1B]0;owned\\x07");
        QTest::newRow("NUL") << QString(QChar(0)) + u'a' << QStringLiteral("\\x00a");
        QTest::newRow("tab and line breaks") << QStringLiteral("a\tb\r\nc\n") << QStringLiteral("a\\x09b\\x0D\\x0Ac\\x0A");
        QTest::newRow("unit separator, last C0") << QStringLiteral("\x1f") << QStringLiteral("\\x1F");
        QTest::newRow("DEL") << QStringLiteral("a\x7f") << QStringLiteral("a\\x7F");
        QTest::newRow("C1: first, CSI, last") << QString::fromUtf8("\xc2\x80\xc2\x9b\xc2\x9f") << QStringLiteral("\\x80\\x9B\\x9F");
        QTest::newRow("right-to-left override") << QString::fromUtf8("abc\xe2\x80\xae" "fed") << QStringLiteral("abc\\u{202E}fed");
        QTest::newRow("embeddings and overrides") << QString::fromUtf8("\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad")
                                                  << QStringLiteral("\\u{202A}\\u{202B}\\u{202C}\\u{202D}");
        QTest::newRow("isolates") << QString::fromUtf8("\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9")
                                  << QStringLiteral("\\u{2066}\\u{2067}\\u{2068}\\u{2069}");
        QTest::newRow("left-to-right and right-to-left marks") << QString::fromUtf8("a\xe2\x80\x8e" "b\xe2\x80\x8f")
                                                               << QStringLiteral("a\\u{200E}b\\u{200F}");
        // Kept: printable neighbours of the escaped ranges, joiners, other scripts, emoji, backslashes.
        const QString kept = QString::fromUtf8("~ \xc2\xa0\xc3\xa9 \xe2\x80\x8d\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xa5 "
                                               "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xac C:\\x1B");
        QTest::newRow("kept as it is") << kept << kept;
        // Text that already looks like an escape is left as it is, which is what lets the
        // double-escape check in escaped() hold for every row.
        QTest::newRow("already escaped") << QStringLiteral("\\x1B[2J") << QStringLiteral("\\x1B[2J");
    }
    void escaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(Logging::escaped(text), logged);
        QCOMPARE(Logging::escaped(Logging::escaped(text)), logged); // escaping twice changes nothing more
    }

    void escapedJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("escapes");
        QTest::newRow("nothing to escape") << QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \"quoted\"") << QByteArray();
        QTest::newRow("C1 and DEL") << QString::fromUtf8("a\xc2\x85" "b\xc2\x9b" "c\x7f") << QByteArray("\\u0085 \\u009b \\u007f");
        QTest::newRow("bidirectional controls")
            << QString::fromUtf8("\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x80\xae\xe2\x81\xa6\xe2\x81\xa9")
            << QByteArray("\\u200e \\u200f \\u202a \\u202e \\u2066 \\u2069");
    }
    void escapedJson()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, escapes);
        // toJson writes the indented format by default, so the output spans several lines and is
        // checked line by line below.
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("title"), text}}).toJson();
        const QByteArray printed = Logging::escapedJson(json);
        if (escapes.isEmpty())
            QCOMPARE(printed, json);
        // Splitting an empty QByteArray gives one empty element, and every array contains the
        // empty array, so this loop passes trivially for the empty row.
        for (const QByteArray &escape : escapes.split(' '))
            QVERIFY2(printed.contains(escape), printed.constData());
        for (const QString &line : QString::fromUtf8(printed).split(u'\n'))
            QCOMPARE(Logging::escaped(line), line); // nothing left that drives a terminal
        // Parsing the output back must give the original title, so the escapes change only how the
        // JSON is written, not its value.
        QCOMPARE(QJsonDocument::fromJson(printed).object().value(QStringLiteral("title")).toString(), text);
    }

    void everyLineIsWrittenEscaped()
    {
        // Lines of the app and of Qt alike, as the installed log writes them.
        QProcess child;
        // The child is this same executable; main() sees childOption before it creates a
        // QCoreApplication.
        child.start(QCoreApplication::applicationFilePath(), {childOption});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        // Both messages must come out identically, each ending in a single real newline. The
        // newline inside hostile shows as \x0A, so one message stays one line, with no level or
        // category prefix.
        QCOMPARE(QString::fromUtf8(child.readAllStandardError()),
                 QStringLiteral("Poster: 404 \\x1B[2J\\x9B31m\\u{202E}evil\\u{200F}\\x0Anext\n").repeated(2));
    }
};

int main(int argc, char *argv[])
{
    // Checked before any QCoreApplication is made, so the child never runs QTest.
    if (argc > 1 && qstrcmp(argv[1], childOption) == 0) {
        Logging::install();
        qInfo().noquote() << hostile;
        // The "%s" format keeps the hostile text from being read as format directives, while it
        // still goes through Qt's printf-style message path.
        qWarning("%s", qPrintable(hostile));
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_Logging test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Logging.moc"
