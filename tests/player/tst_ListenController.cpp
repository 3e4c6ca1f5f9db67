// Listening to the film: its states, and the lock put into the player.
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "player/PlayerFixture.h"
#include "player/PlayerClock.h"
#include "support/FakeAudioInput.h"
#include "support/FakeListeningMatcher.h"
#include "player/ListenController.h"

namespace {
/** A player with a listener on a fake input, whose matchers lock as the test says. */
struct ListenFixture : PlayerFixture
{
    FakeAudioInputFactory audio;
    std::optional<double> lockAfter;
    ListeningLock lock;
    QAtomicPointer<QThread> fedOn;
    int matchersMade = 0;
    std::unique_ptr<ListenController> listener;

    explicit ListenFixture(const QString &stateKey = QString())
        : PlayerFixture(PlayerTestCues::evenCues(4000), QStringLiteral("eng"), QString(), stateKey)
    {
        listener = std::make_unique<ListenController>(*player, audio, [this](const QList<Cue> &cues, std::optional<double>) {
            ++matchersMade;
            Q_ASSERT(cues.size() == 4000);
            return std::make_unique<FakeListeningMatcher>(lockAfter, lock, &fedOn);
        });
    }
    FakeAudioInput &input() { return *audio.last(); }
};
} // namespace

class tst_ListenController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PlayerFixture::initSettings(); }

    void listeningShowsTimeAndLevelOffTheScreensThread()
    {
        ListenFixture f;
        f.listener->listen();
        QCOMPARE(f.listener->state(), ListenController::Listening);
        QVERIFY(f.input().running);
        QCOMPARE(f.matchersMade, 1);

        f.input().deliver(23.0, 0.5);
        QCOMPARE(f.listener->elapsedSeconds(), 23.0);
        QCOMPARE(f.listener->listeningText(), QStringLiteral("Listening… 0:23"));
        QVERIFY2(f.listener->level() > 0.85 && f.listener->level() < 1, qPrintable(QString::number(f.listener->level())));
        // The meter steps once a quarter second: half a second of quiet brings it down.
        f.input().deliver(0.5, 0.001);
        QVERIFY(f.listener->level() < 0.1);

        // The matcher is fed, and fed on a thread of its own.
        QTRY_VERIFY(f.fedOn.loadRelaxed() != nullptr);
        QVERIFY(f.fedOn.loadRelaxed() != QThread::currentThread());
        // Nothing of the player moves while listening.
        QVERIFY(f.controls().playStackViewVisible());
        QVERIFY(!f.clock().isRunning());
    }

    void aLockStartsThePlayerAtTheFilmTimeHeard_data()
    {
        QTest::addColumn<int>("correction");
        QTest::addColumn<QString>("message");
        // The recording's first sample was subtitle time 1494.5 s; 5 s heard since.
        QTest::newRow("no correction") << int(FrameRateCorrection::None) << QStringLiteral("Locked at 00:24:59");
        QTest::newRow("25 to 23.976") << int(FrameRateCorrection::_25_Ntsc)
                                      << QStringLiteral("Locked at 00:26:03 · 25 → 23.976");
    }
    void aLockStartsThePlayerAtTheFilmTimeHeard()
    {
        QFETCH(int, correction);
        QFETCH(QString, message);
        const auto kind = FrameRateCorrection::Kind(correction);
        const double factor = FrameRateCorrection::factor(kind);
        ListenFixture f(QStringLiteral("listened.srt"));
        f.lockAfter = 3;
        f.lock = ListeningLock{1494.5, 1 / factor, kind, 3};

        f.listener->listen();
        QPointer<FakeAudioInput> input = &f.input();
        input->deliver(5);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);

        const double expected = (1494.5 + 5 / factor) * factor;
        QVERIFY2(std::abs(f.clock().currentFilmTime() - expected) < 1e-6,
                 qPrintable(QString::number(f.clock().currentFilmTime())));
        QVERIFY(f.clock().isRunning());
        QCOMPARE(f.player->correction(), correction);
        QCOMPARE(f.player->shift(), 0.0);
        QCOMPARE(f.listener->message(), message);
        // What a start button does around the clock.
        QVERIFY(!f.controls().playStackViewVisible());
        QVERIFY(!f.controls().panelHidden());
        QVERIFY(f.idleTimer.disabled);
        // The correction is remembered like a choice of the menu; hearing has stopped.
        QCOMPARE(f.player->playbackStateStore().read(QStringLiteral("listened.srt")).correction, kind);
        QVERIFY(!input || !input->running);
        // The cue of that moment shows (cue 749 runs from 1499 s to 1500 s of subtitle time).
        QVERIFY(f.clock().currentSubtitlePart());
        QCOMPARE(f.clock().currentSubtitlePart()->text, QStringLiteral("cue 749"));
        QVERIFY(f.text().textVisible());
    }

    void aLockWhileRunningJumpsAndDropsTheShift()
    {
        ListenFixture f(QStringLiteral("running.srt"));
        f.player->hitBigPlay();
        f.player->nudge(2.0);
        f.player->setCorrection(FrameRateCorrection::_24_25);
        f.time.advance(30);
        f.lockAfter = 1;
        f.lock = ListeningLock{600, 1, FrameRateCorrection::None, 1};

        f.listener->listen();
        f.input().deliver(2);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        QCOMPARE(f.clock().currentFilmTime(), 602.0);
        QCOMPARE(f.player->shift(), 0.0);
        QCOMPARE(f.player->correction(), int(FrameRateCorrection::None));
        QCOMPARE(f.player->playbackStateStore().read(QStringLiteral("running.srt")), PlaybackState());
        f.time.advance(10);
        QCOMPARE(f.clock().currentFilmTime(), 612.0);
    }

    void aLockIsAppliedWhenThePlayerIsPaused()
    {
        ListenFixture f;
        f.player->hitBigPlay();
        f.player->didPressPause();
        f.lockAfter = 1;
        f.lock = ListeningLock{100, 1, FrameRateCorrection::None, 1};
        f.listener->listen();
        f.input().deliver(1);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        QVERIFY(f.clock().isRunning());
        QCOMPARE(f.clock().currentFilmTime(), 101.0);
        QVERIFY(f.controls().pauseButtonVisible());
    }

    void ninetySecondsWithoutALock_data()
    {
        QTest::addColumn<double>("lockAfter"); // negative: never
        QTest::addColumn<int>("state");
        QTest::newRow("never") << -1.0 << int(ListenController::CannotLock);
        QTest::newRow("in the last piece") << 90.0 << int(ListenController::Locked);
        QTest::newRow("after the limit") << 90.5 << int(ListenController::CannotLock);
    }
    void ninetySecondsWithoutALock()
    {
        QFETCH(double, lockAfter);
        QFETCH(int, state);
        ListenFixture f;
        if (lockAfter >= 0)
            f.lockAfter = lockAfter;
        f.lock = ListeningLock{10, 1, FrameRateCorrection::None, 90};
        f.listener->listen();
        FakeAudioInput *input = &f.input();
        input->deliver(95);
        // Hearing stops at the limit; the matcher finishes what it was given.
        QVERIFY(!input->running);
        QCOMPARE(f.listener->elapsedSeconds(), ListenController::maximumListenSeconds);
        QTRY_COMPARE(int(f.listener->state()), state);
        if (state == ListenController::CannotLock) {
            QVERIFY(!f.listener->message().isEmpty());
            QVERIFY(f.listener->detail().contains(QStringLiteral("Nothing was changed")));
            QVERIFY(f.controls().playStackViewVisible());
            QVERIFY(!f.clock().isRunning());
            f.listener->dismiss();
            QCOMPARE(f.listener->state(), ListenController::Idle);
        } else {
            QCOMPARE(f.clock().currentFilmTime(), 100.0);
        }
    }

    void theEndOfARecordingIsTheEndOfListening()
    {
        ListenFixture f;
        f.listener->listen();
        f.input().deliver(4);
        emit f.input().failed(AudioInput::Failure::Ended);
        QTRY_COMPARE(f.listener->state(), ListenController::CannotLock);
    }

    void cancelLeavesThePlayerAsItWas()
    {
        ListenFixture f;
        f.lockAfter = 1;
        f.lock = ListeningLock{100, 1, FrameRateCorrection::None, 1};
        f.listener->listen();
        FakeAudioInput *input = &f.input();
        input->deliver(3);
        f.listener->cancel();
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QCOMPARE(f.listener->level(), 0.0);
        QVERIFY(!input->running);
        // A lock the matcher found before it was stopped changes nothing.
        QTest::qWait(50);
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QVERIFY(f.controls().playStackViewVisible());
        QVERIFY(!f.clock().isRunning());

        // Listening again starts afresh, with a new matcher and nothing heard.
        f.listener->listen();
        QCOMPARE(f.matchersMade, 2);
        QCOMPARE(f.listener->elapsedSeconds(), 0.0);
        f.input().deliver(1);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        QCOMPARE(f.clock().currentFilmTime(), 101.0);
    }

    void withoutAMicrophoneTheStartButtonsWork_data()
    {
        QTest::addColumn<AudioInput::Failure>("failure");
        QTest::addColumn<int>("state");
        QTest::newRow("no device") << AudioInput::Failure::NoDevice << int(ListenController::NoMicrophone);
        QTest::newRow("access refused") << AudioInput::Failure::AccessRefused << int(ListenController::AccessRefused);
        QTest::newRow("device stops") << AudioInput::Failure::DeviceError << int(ListenController::NoMicrophone);
    }
    void withoutAMicrophoneTheStartButtonsWork()
    {
        QFETCH(AudioInput::Failure, failure);
        QFETCH(int, state);
        ListenFixture f;
        f.audio.failOnStart = failure;
        QSignalSpy changes(f.listener.get(), &ListenController::stateChanged);
        f.listener->listen();
        QCOMPARE(int(f.listener->state()), state);
        QVERIFY(!f.listener->message().isEmpty());
        QVERIFY(f.listener->detail().contains(QStringLiteral("start buttons")));
        QVERIFY(changes.size() >= 1);

        f.listener->dismiss();
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QVERIFY(f.controls().playStackViewVisible());
        f.player->hitBigPlayMovieBegins();
        QVERIFY(f.clock().isRunning());
        QVERIFY(!f.controls().playStackViewVisible());
    }

    void listeningAgainWithoutAMicrophoneLeavesThePlayerRunning_data() { withoutAMicrophoneTheStartButtonsWork_data(); }
    void listeningAgainWithoutAMicrophoneLeavesThePlayerRunning()
    {
        // Once the player runs, its start buttons are gone: the message names the menu's choice instead.
        QFETCH(AudioInput::Failure, failure);
        QFETCH(int, state);
        ListenFixture f;
        f.audio.failOnStart = failure;
        f.player->hitBigPlay();
        QVERIFY(!f.listener->listenedBefore());
        QSignalSpy listened(f.listener.get(), &ListenController::listenedBeforeChanged);
        f.listener->listen();
        QCOMPARE(int(f.listener->state()), state);
        QVERIFY(f.listener->listenedBefore());
        QCOMPARE(listened.size(), 1);
        QVERIFY2(!f.listener->detail().contains(QStringLiteral("start button")), qPrintable(f.listener->detail()));
        QVERIFY2(f.listener->detail().contains(QStringLiteral("“Listen again”")), qPrintable(f.listener->detail()));
        QVERIFY(f.clock().isRunning());

        f.listener->dismiss();
        f.listener->listen();
        QCOMPARE(listened.size(), 1);
        QVERIFY(f.clock().isRunning());
    }

    void aLaterFailureOfTheMicrophoneEndsListening()
    {
        ListenFixture f;
        f.listener->listen();
        f.input().deliver(2);
        emit f.input().failed(AudioInput::Failure::DeviceError);
        QCOMPARE(f.listener->state(), ListenController::NoMicrophone);
        QTest::qWait(20);
        QCOMPARE(f.listener->state(), ListenController::NoMicrophone);
    }
};

QTEST_MAIN(tst_ListenController)
#include "tst_ListenController.moc"
