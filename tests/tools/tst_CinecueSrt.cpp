#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run cinecueSrt(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CINECUE_BIN_DIR "/cinecue-srt"), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString data(const char *name)
{
    return QStringLiteral(CINECUE_TEST_DATA "/") + QLatin1String(name);
}
} // namespace

class TestCinecueSrt : public QObject
{
    Q_OBJECT

private slots:
    void summary_data();
    void summary();
    void cuesAsStoredDictionaries();
    void failures_data();
    void failures();
};

void TestCinecueSrt::summary_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("imported, stored encoding (UTF-8)")
        << QStringList{"--summary", data("film-utf8-crlf.srt")}
        << QByteArray(R"({"cues":3,"firstStart":"00:00:01,000","lastEnd":"00:00:10,000"})");
    QTest::newRow("download in Russian named CP1251, LF line ends")
        << QStringList{"--language", "rus", "--encoding-name", "CP1251", "--summary", data("film-cp1251-lf.srt")}
        << QByteArray(R"({"cues":2,"firstStart":"00:00:01,000","lastEnd":"00:00:06,000"})");
}

void TestCinecueSrt::summary()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const Run run = cinecueSrt(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out).toJson(QJsonDocument::Compact), expected);
}

void TestCinecueSrt::cuesAsStoredDictionaries()
{
    const Run utf8 = cinecueSrt({data("film-utf8-crlf.srt")});
    QCOMPARE(utf8.exitCode, 0);
    const QJsonArray cues = QJsonDocument::fromJson(utf8.out).array();
    QCOMPARE(cues.size(), 3);
    QCOMPARE(cues[1].toObject(), (QJsonObject{{"index", "2"},
                                              {"start", "00:00:05,000"},
                                              {"end", "00:00:07,500"},
                                              {"startSeconds", 5.0},
                                              {"endSeconds", 7.5},
                                              {"text", QString::fromUtf8("Somewhere the café is still open.")}}));
    QVERIFY(utf8.out.contains("\n    {")); // indented, like the library's files

    // The same windows-1251 bytes: the chosen catalogue entry reads them, the default does not.
    const Run cyrillic = cinecueSrt({"--import-encoding", "8", data("film-cp1251-lf.srt")});
    QCOMPARE(cyrillic.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(cyrillic.out).array()[0].toObject()["text"].toString(),
             QString::fromUtf8("Куда мы идём?"));
    const Run latin1 = cinecueSrt({data("film-cp1251-lf.srt")});
    QCOMPARE(latin1.exitCode, 0);
    QVERIFY(QJsonDocument::fromJson(latin1.out).array()[0].toObject()["text"].toString()
            != QString::fromUtf8("Куда мы идём?"));
}

void TestCinecueSrt::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("a single cue") << QStringList{data("single-cue.srt")} << 1 << QByteArray("fewer than 2 cues");
    QTest::newRow("Greek named UTF-8, bytes that are not")
        << QStringList{"--language", "ell", "--encoding-name", "UTF-8", data("film-cp1251-lf.srt")} << 1
        << QByteArray("no decodable text");
    QTest::newRow("no such file") << QStringList{data("no-such-file.srt")} << 2 << QByteArray("cannot read");
    QTest::newRow("language without encoding name")
        << QStringList{"--language", "rus", data("film-cp1251-lf.srt")} << 2 << QByteArray("go together");
    QTest::newRow("position outside the catalogue")
        << QStringList{"--import-encoding", "147", data("film-utf8-crlf.srt")} << 2 << QByteArray("position");
    QTest::newRow("both decoding roads")
        << QStringList{"--import-encoding", "1", "--language", "rus", "--encoding-name", "x",
                       data("film-utf8-crlf.srt")}
        << 2 << QByteArray("cannot be combined");
    QTest::newRow("no file") << QStringList{} << 2 << QByteArray("expected one FILE");
}

void TestCinecueSrt::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, reason);
    const Run run = cinecueSrt(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(reason), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1); // one line
}

QTEST_GUILESS_MAIN(TestCinecueSrt)
#include "tst_CinecueSrt.moc"
