#include <QTest>

#include "platform/Logging.h"

class tst_Logging : public QObject
{
    Q_OBJECT

private slots:
    void escaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain text") << QStringLiteral("The clock has stopped again.") << QStringLiteral("The clock has stopped again.");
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
        // Kept: printable neighbours of the escaped ranges, marks, other scripts, emoji, backslashes.
        const QString kept = QString::fromUtf8("~ \xc2\xa0\xc3\xa9 \xe2\x80\x8f\xe2\x80\xaf\xe2\x81\xa5 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d "
                                               "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xac C:\\x1B");
        QTest::newRow("kept as it is") << kept << kept;
        QTest::newRow("already escaped") << QStringLiteral("\\x1B[2J") << QStringLiteral("\\x1B[2J");
    }
    void escaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(Logging::escaped(text), logged);
        QCOMPARE(Logging::escaped(Logging::escaped(text)), logged); // escaping twice changes nothing more
    }
};

QTEST_GUILESS_MAIN(tst_Logging)
#include "tst_Logging.moc"
