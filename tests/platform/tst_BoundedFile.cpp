/*
 * Tests BoundedFile::read, which returns either a file's bytes or an error text, never both, for a
 * given byte limit. Each case writes its file through write(), which puts it under a fresh
 * numbered name in one temporary folder kept for the whole test object. The first test expects
 * files up to the limit back byte for byte with an empty error. The second expects no bytes and an
 * error containing the given words for files over the limit, endless devices, missing paths and
 * folders.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "platform/BoundedFile.h"

class tst_BoundedFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const QByteArray &bytes)
    {
        // The counter gives every row a new name, so no row reads a file another row wrote; qFatal
        // ends the run, since a case without its file would prove nothing.
        const QString path = dir.filePath(QStringLiteral("f%1").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    int files = 0;

private slots:
    void readsAWholeFileWithinTheLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("small") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
        // 200000 bytes against a limit of 200000: equal to the limit is still within it.
        QTest::newRow("exactly the limit, over several reads") << QByteArray(200000, 'x');
    }
    void readsAWholeFileWithinTheLimit()
    {
        QFETCH(QByteArray, bytes);
        const BoundedFile::Outcome outcome = BoundedFile::read(write(bytes), 200000);
        QCOMPARE(outcome.error, QString());
        QVERIFY(outcome.bytes);
        QCOMPARE(*outcome.bytes, bytes);
    }

    void refusesWhatItCannotReadWithinTheLimit_data()
    {
        // A row can't name a temporary file before it exists, so an empty path stands for "write
        // 1001 bytes now" in the test body.
        QTest::addColumn<QString>("path"); // empty: a file one byte over the limit
        QTest::addColumn<QString>("reason");
        QTest::newRow("one byte over") << QString() << QStringLiteral("larger than 1000 bytes");
        // A device without end says it has no size at all.
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QStringLiteral("larger than 1000 bytes");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/film.srt") << QStringLiteral("No such file");
        // An empty reason matches any error, because every string contains the empty string; for a
        // folder only a non-empty error is required.
        QTest::newRow("a folder") << QStringLiteral("/") << QString();
    }
    void refusesWhatItCannotReadWithinTheLimit()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        if (path.isEmpty())
            path = write(QByteArray(1001, 'x'));
        const BoundedFile::Outcome outcome = BoundedFile::read(path, 1000);
        QVERIFY(!outcome.bytes);
        // Both parts are needed: contains() alone would pass an empty error when the reason is
        // empty.
        QVERIFY2(!outcome.error.isEmpty() && outcome.error.contains(reason), qPrintable(outcome.error));
    }
};

QTEST_GUILESS_MAIN(tst_BoundedFile)
#include "tst_BoundedFile.moc"
