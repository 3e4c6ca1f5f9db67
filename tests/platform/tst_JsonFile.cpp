// Whole-file storage: a write that fails at any step (a full disk, a file-size limit) leaves the old
// file whole; damaged files are moved aside; identifiers map to file names and back.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "platform/JsonFile.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/SmallDisk.h"

using namespace Qt::StringLiterals;

namespace {
// An unreadable or missing file gives the same empty result as an empty file; the tests compare
// against non-empty contents, so the two never need telling apart.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_JsonFile : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskLeavesTheOldFileWhole_data()
    {
        QTest::addColumn<int>("newSize");
        // Qt buffers writes of up to 16 KiB: the full disk shows only when the buffer is flushed.
        QTest::newRow("buffered") << 3000;
        // 40000 bytes exceeds the buffer, so the write reaches the disk at once and fails there
        // rather than at flush.
        QTest::newRow("written at once") << 40000;
    }

    void aFullDiskLeavesTheOldFileWhole()
    {
        QFETCH(int, newSize);
        // A 64 KiB file system of its own lets the test fill a disk without touching the real one.
        SmallDisk disk(64 * 1024);
        if (!disk.isMounted())
            QSKIP("mounting a small file system needs root");
        const QString path = disk.path() + u"/subtitleList.json"_s;
        const QByteArray old = "[\n    {\"IDSubtitleFile\": \"1954\"}\n]\n";
        // The old contents go in before the disk is filled, so the later failure has something to
        // leave whole.
        QVERIFY(JsonFile::writeAtomically(path, old));
        QVERIFY(disk.fill());

        const JsonFile::WriteOutcome outcome = JsonFile::writeAtomically(path, QByteArray(newSize, ' '));
        QVERIFY(!outcome);
        QVERIFY(outcome.diskFull);
        QVERIFY2(!outcome.reason.isEmpty(), "the system's words for the failure");
        QCOMPARE(contents(path), old);
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({u"filler"_s, u"subtitleList.json"_s}));
    }

    void aWriteOverTheFileSizeLimitLeavesTheOldFileWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"playbackState.json"_s);
        const QByteArray old(1000, 'o');
        QVERIFY(JsonFile::writeAtomically(path, old));
        JsonFile::WriteOutcome outcome;
        {
            // Scoped so the size limit is lifted before the checks below read the file and list
            // the folder.
            const FileSizeLimit limit(2048);
            QVERIFY(limit.isSet());
            outcome = JsonFile::writeAtomically(path, QByteArray(5000, 'n'));
        }
        QVERIFY(!outcome);
        // Over a size limit the write fails without being called a full disk, so callers can tell
        // the two apart.
        QVERIFY(!outcome.diskFull);
        QVERIFY(!outcome.reason.isEmpty());
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"playbackState.json"_s});
    }

    void aWriteIntoAReadOnlyFileFails()
    {
        // Root ignores file permissions, so the refusal this test expects would not happen.
        if (geteuid() == 0)
            QSKIP("root writes read-only files");
        QTemporaryDir folder;
        const QString path = folder.filePath(u"subtitleList.json"_s);
        QVERIFY(JsonFile::writeAtomically(path, "[]"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY(!JsonFile::writeAtomically(path, "[{}]"));
        QCOMPARE(contents(path), QByteArray("[]"));
    }

    void readingTellsMissingFromDamaged()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"list.json"_s);
        // Missing is reported before the first write; "[1, 2" is cut-off JSON and reads as
        // Damaged.
        QCOMPARE(JsonFile::readDocument(path).status, JsonFile::ReadOutcome::Missing);
        QVERIFY(JsonFile::writeAtomically(path, "[1, 2"));
        const JsonFile::ReadOutcome cut = JsonFile::readDocument(path);
        QCOMPARE(cut.status, JsonFile::ReadOutcome::Damaged);
        QVERIFY(!cut.reason.isEmpty());
        QVERIFY(JsonFile::writeAtomically(path, "[1, 2]"));
        QCOMPARE(JsonFile::readDocument(path).status, JsonFile::ReadOutcome::Read);
        if (geteuid() != 0) {
            // With all permissions removed the file exists but can't be read, and that counts as
            // Damaged, not Missing.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            QCOMPARE(JsonFile::readDocument(path).status, JsonFile::ReadOutcome::Damaged); // there, but unreadable
        }
    }

    void aDamagedFileIsMovedAsideUnderItsOwnName()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"subtitleList.json"_s);
        QVERIFY(JsonFile::writeAtomically(path, "garbage 1"));
        LogCapture log;
        const QString first = JsonFile::keepDamagedCopy(path);
        QVERIFY(JsonFile::writeAtomically(path, "garbage 2"));
        const QString second = JsonFile::keepDamagedCopy(path);

        // The original name, then ".damaged-" with eight digits, T, six digits and Z; a "-N"
        // suffix appears when the name is already taken.
        static const QRegularExpression name(u"^subtitleList\\.json\\.damaged-\\d{8}T\\d{6}Z(-\\d+)?$"_s);
        QVERIFY2(name.match(QFileInfo(first).fileName()).hasMatch(), qPrintable(first));
        QVERIFY2(name.match(QFileInfo(second).fileName()).hasMatch(), qPrintable(second));
        QVERIFY(first != second); // two in the same second keep both
        QCOMPARE(contents(first), QByteArray("garbage 1"));
        QCOMPARE(contents(second), QByteArray("garbage 2"));
        // The damaged file is moved, not copied, so its name is free for a fresh write.
        QVERIFY(!QFile::exists(path));
        // One log line per file moved aside.
        QCOMPARE(log.lines.size(), 2);
        QVERIFY(log.lines[0].startsWith(u"Kept the damaged file subtitleList.json as subtitleList.json.damaged-"_s));
    }

    void identifiersAndFileNames_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("escapeFirst");
        QTest::addColumn<QString>("part");
        QTest::newRow("digits") << u"1954"_s << false << u"1954"_s;
        QTest::newRow("file name") << u"Film.srt"_s << false << u"Film.srt"_s;
        // "/", "\" and "%" always become %XX with uppercase hex; a leading dot is escaped even
        // without escapeFirst, as "../" becomes "%2E.%2F", while later dots stay.
        QTest::newRow("path") << u"../a/b\\c"_s << false << u"%2E.%2Fa%2Fb%5Cc"_s;
        QTest::newRow("percent") << u"100%"_s << false << u"100%25"_s;
        QTest::newRow("NUL") << u"a"_s + QChar(0) + u"b"_s << false << u"a%00b"_s;
        // With escapeFirst the first character is escaped even when it is an ordinary letter; an
        // already escaped one is written only once.
        QTest::newRow("first escaped") << u"titleList"_s << true << u"%74itleList"_s;
        QTest::newRow("first escaped, already") << u".x"_s << true << u"%2Ex"_s;
        // Letters outside ASCII are kept as they are; only the listed characters are escaped.
        QTest::newRow("other scripts") << u"Фильм 映画"_s << false << u"Фильм 映画"_s;
    }

    void identifiersAndFileNames()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, escapeFirst);
        QFETCH(QString, part);
        QCOMPARE(JsonFile::safeFileNamePart(identifier, escapeFirst), part);
        // Every part made by safeFileNamePart must map back to exactly the identifier it came
        // from.
        QCOMPARE(JsonFile::identifierOfFileNamePart(part), std::optional<QString>(identifier));
    }

    void namesNoIdentifierGivesAreRefused_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("bare percent") << u"a%"_s;
        QTest::newRow("one digit") << u"a%7"_s;
        QTest::newRow("not hex") << u"a%G1"_s;
        QTest::newRow("unescaped slash") << u"a/b"_s;
        // safeFileNamePart never produces these forms (a cut or non-hex escape, a bare slash, a
        // leading dot), so no identifier maps to them and they are refused.
        QTest::newRow("leading dot") << u".hidden"_s;
    }

    void namesNoIdentifierGivesAreRefused()
    {
        QFETCH(QString, part);
        QCOMPARE(JsonFile::identifierOfFileNamePart(part), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_JsonFile)
#include "tst_JsonFile.moc"
