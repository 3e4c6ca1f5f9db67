/*
 * Runs the cinecue-sync tool as a separate process on a prepared recording and subtitle, and
 * checks what it reports. The checks cover the offset and ratio it locks on, the same correction
 * in words, the effect of a --near hint, a film that must not lock, its usage and read errors, and
 * the cap on how much audio it reads. Each case calls cinecueSync() and reads the exit code and
 * output from the returned ToolRun.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "support/ToolRun.h"
#include "support/WavFile.h"

namespace {

// Every case goes through this wrapper, so each run gets the same limits; 1u << 30 is 1073741824.
ToolRun cinecueSync(const QStringList &arguments)
{
    // Whatever the input, a run may not take the machine's memory.
    return ToolRun::run(QStringLiteral("cinecue-sync"), arguments, 120000, 1u << 30);
}

QString data(const char *name)
{
    // CINECUE_TEST_DATA must expand to a string literal, since it is joined to "/listening/" by
    // literal concatenation.
    return QStringLiteral(CINECUE_TEST_DATA "/listening/") + QLatin1String(name);
}

/**
 * 40 s of a made-up film at 8 kHz, spoken by espeak-ng over noise and music 5 dB under the speech,
 * as a 25 frames-per-second release of a subtitle timed for 24: its first sample is subtitle time
 * 3857.64 s.
 */
const char *recording = "heard-24-25.wav";
constexpr double recordingOffset = 3857.64;
// 25/24 is 1.041666…, which the tool prints as 1.04167; a relative error of 0.002 allows about
// ±0.0021 around it.
constexpr double recordingRatio = 25.0 / 24.0;

} // namespace

class tst_CinecueSync : public QObject
{
    Q_OBJECT

private slots:
    void locksOnItsFilm();
    void printsTheCorrectionInWords();
    void aHintNearTheFilmFindsTheSamePlace();
    void anotherFilmDoesNotLock();
    void usageAndReadErrors_data();
    void usageAndReadErrors();
    void onlyTheTenMinutesThatCountAreRead();
};

void tst_CinecueSync::locksOnItsFilm()
{
    const ToolRun run = cinecueSync({QStringLiteral("--json"), data("film.srt"), data(recording)});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    // Comparing the whole key list also fails if the tool adds or drops a member.
    QCOMPARE(result.keys(), (QStringList{"lockedAfter", "offset", "ratio"}));
    QVERIFY2(std::abs(result[QStringLiteral("offset")].toDouble() - recordingOffset) <= 0.3, run.out.constData());
    QVERIFY2(std::abs(result[QStringLiteral("ratio")].toDouble() / recordingRatio - 1) <= 0.002, run.out.constData());
    const double lockedAfter = result[QStringLiteral("lockedAfter")].toDouble();
    // The recording lasts 40 s, so no lock can come later than that.
    QVERIFY2(lockedAfter >= 12 && lockedAfter <= 40, run.out.constData());
}

void tst_CinecueSync::printsTheCorrectionInWords()
{
    const ToolRun run = cinecueSync({data("film.srt"), data(recording)});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("ratio 1.04167 (24 \xe2\x86\x92 25)"), run.out.constData());
}

void tst_CinecueSync::aHintNearTheFilmFindsTheSamePlace()
{
    const auto lock = [](const QStringList &hint) {
        const ToolRun run = cinecueSync(hint + QStringList{QStringLiteral("--json"), data("film.srt"), data(recording)});
        return QJsonDocument::fromJson(run.out).object();
    };
    const QJsonObject plain = lock({});
    // The player's clock a few seconds off, as after a pause.
    const QJsonObject hinted = lock({QStringLiteral("--near"), QString::number(recordingOffset - 8)});
    // recordingOffset - 8 is 3849.64 s; the lock must still land within 0.3 s of 3857.64.
    QVERIFY2(std::abs(hinted[QStringLiteral("offset")].toDouble() - recordingOffset) <= 0.3,
             QJsonDocument(hinted).toJson().constData());
    // Compared exactly: the hint may change when the lock comes, but not the ratio found.
    QCOMPARE(hinted[QStringLiteral("ratio")].toDouble(), plain[QStringLiteral("ratio")].toDouble());
    // Never later: near the hint a lock may come sooner, once the frame rate is settled.
    QVERIFY2(hinted[QStringLiteral("lockedAfter")].toDouble() <= plain[QStringLiteral("lockedAfter")].toDouble(),
             QJsonDocument(hinted).toJson().constData());
    // A hint far off changes nothing: the whole film is searched as before.
    QCOMPARE(lock({QStringLiteral("--near"), QStringLiteral("100")}), plain);
}

void tst_CinecueSync::anotherFilmDoesNotLock()
{
    const ToolRun run = cinecueSync({QStringLiteral("--json"), data("other-film.srt"), data(recording)});
    // Exit code 1 is a run that read the recording without locking; usage and read errors give 2.
    QCOMPARE(run.exitCode, 1);
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    // toBool(true) reads a missing key as true, so only an explicit false passes.
    QCOMPARE(result[QStringLiteral("locked")].toBool(true), false);
    QCOMPARE(result[QStringLiteral("heard")].toDouble(), 40.0);
}

void tst_CinecueSync::usageAndReadErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("nothing") << QStringList{} << QByteArray("expected FILM.srt and AUDIO.wav");
    QTest::newRow("one file") << QStringList{data("film.srt")} << QByteArray("expected FILM.srt and AUDIO.wav");
    QTest::newRow("no such recording") << QStringList{data("film.srt"), data("none.wav")} << QByteArray("none.wav");
    QTest::newRow("no such subtitle") << QStringList{data("none.srt"), data(recording)} << QByteArray("none.srt");
    QTest::newRow("a subtitle as the recording") << QStringList{data("film.srt"), data("other-film.srt")}
                                                 << QByteArray("is not a WAV recording");
    QTest::newRow("a recording as the subtitle") << QStringList{data(recording), data(recording)}
                                                 << QByteArray("holds no subtitle");
    // /dev/zero never ends, so reading must stop at the cap; 33554432 bytes is 32 MiB.
    QTest::newRow("an endless subtitle") << QStringList{"/dev/zero", data(recording)}
                                         << QByteArray("cannot read /dev/zero: larger than 33554432 bytes");
    QTest::newRow("unknown detector") << QStringList{"--detector", "ears", data("film.srt"), data(recording)}
                                      << QByteArray("--detector is band or webrtc");
    QTest::newRow("a hint that is no time") << QStringList{"--near", "soon", data("film.srt"), data(recording)}
                                            << QByteArray("--near takes a number of seconds");
}

void tst_CinecueSync::usageAndReadErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const ToolRun run = cinecueSync(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // Every message starts with the tool's name; only a fragment of the rest is checked.
    QVERIFY2(run.err.startsWith("cinecue-sync: ") && run.err.contains(message), run.err.constData());
}

void tst_CinecueSync::onlyTheTenMinutesThatCountAreRead()
{
    // A recording whose data chunk claims 4 GB (37 hours at 16 kHz) of silence, in a sparse file that
    // takes no room.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    // 0xFFFFFFF0 is 4294967280, near the largest length a 32-bit chunk size can state.
    QVERIFY(writeLongWavFile(path, {}, 16000, 0xFFFFFFF0));

    const ToolRun run = cinecueSync({"--json", data("film.srt"), path});
    QCOMPARE(run.exitCode, 1);
    const double heard = QJsonDocument::fromJson(run.out).object()[QStringLiteral("heard")].toDouble();
    // 600 s is ten minutes, with up to 3 s over; reading the whole claimed length would give far
    // more.
    QVERIFY2(heard >= 600 && heard <= 603, run.out.constData());
}

QTEST_GUILESS_MAIN(tst_CinecueSync)
#include "tst_CinecueSync.moc"
