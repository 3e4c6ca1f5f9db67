// Listening to the film: its states, the lock put into the player, and following the film.
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "player/PlayerFixture.h"
#include "player/FilmFollower.h"
#include "player/PlayerClock.h"
#include "support/FakeAudioInput.h"
#include "support/FakeListeningMatcher.h"
#include "player/ListenController.h"

namespace {
/** A player with a listener on a fake input, whose matchers lock as the test says. */
struct ListenFixture : PlayerFixture
{
    // Makes the audio inputs the listener starts; input() reaches the latest of them.
    FakeAudioInputFactory audio;
    // How the next matchers made behave; nullopt leaves them without a lock. Tests set it, with
    // `lock`, before the listening it is meant for, since the factory reads both when it makes a
    // matcher.
    std::optional<double> lockAfter;
    ListeningLock lock;
    // Handed to each matcher, which records the thread it was fed on; atomic because that thread
    // is not the test's own.
    QAtomicPointer<QThread> fedOn;
    // Counts calls of the factory: one per listening started, following ones included.
    int matchersMade = 0;
    /** Where each matcher was told to look first, in the order they were made. */
    QList<std::optional<double>> nears;
    // Declared last, so it is destroyed first: before `audio`, `lock` and the base's player it is
    // built on.
    std::unique_ptr<ListenController> listener;

    // 4000 even cues reach subtitle time 8000 s (cue i runs from 1 + 2i to 2 + 2i), far past every
    // time the tests lock at.
    explicit ListenFixture(const QString &stateKey = QString())
        : PlayerFixture(PlayerTestCues::evenCues(4000), QStringLiteral("eng"), QString(), stateKey)
    {
        // The listener calls this for each matcher it needs, with the cues and where to look
        // first; the call is counted and the hint kept in `nears`.
        listener = std::make_unique<ListenController>(*player, audio, [this](const QList<Cue> &cues, std::optional<double> near) {
            ++matchersMade;
            nears.append(near);
            Q_ASSERT(cues.size() == 4000);
            return std::make_unique<FakeListeningMatcher>(lockAfter, lock, &fedOn);
        });
    }
    // Valid only after a listening has started an input; a new listening may bring a new one, so
    // tests take it again after listen().
    FakeAudioInput &input() { return *audio.last(); }
    /** The film plays on for `seconds` while the latest input hears them. */
    void hear(double seconds)
    {
        // Time moves before the input delivers, so the player's clock has run the same seconds the
        // matcher is said to have heard.
        time.advance(seconds);
        input().deliver(seconds);
    }
    /** The subtitle time the player shows now. */
    double subtitleNow() { return clock().cueTimeOfFilmTime(clock().currentFilmTime()); }
    /** Following chosen, and a first listening locked at subtitle time 600 a second after it began. */
    void lockAndFollow()
    {
        // Follow is chosen first, so the follower is already running once the lock lands.
        listener->setFollow(true);
        lockAfter = 1;
        lock = ListeningLock{600, 1, FrameRateCorrection::None, 1};
        listener->listen();
        // One second heard meets lockAfter = 1.
        hear(1);
        // The lock comes back from the matcher's thread, so the state is polled rather than
        // compared at once.
        QTRY_COMPARE(listener->state(), ListenController::Locked);
    }
    /** Runs the player's time on to the next following listening, whose matcher locks with `found`. */
    void runToFollowingListening(std::optional<ListeningLock> found)
    {
        // A found lock comes after two seconds heard; without one the matcher never locks.
        lockAfter = found ? std::optional(2.0) : std::nullopt;
        lock = found.value_or(ListeningLock());
        const int before = matchersMade;
        // One follower interval of player time must start exactly one new listening, and it must
        // be a following one.
        time.runFor(std::chrono::milliseconds(FilmFollower::interval));
        QCOMPARE(matchersMade, before + 1);
        QCOMPARE(listener->state(), ListenController::Following);
    }
};
} // namespace

// Drives a ListenController over a real PlayerController whose platform, audio input and matchers
// are fakes, with time run by hand.
class tst_ListenController : public QObject
{
    Q_OBJECT

private slots:
    // Test mode gives the run its own documents folder, so the playback states written here stay
    // out of the person's real one.
    void initTestCase() { PlayerFixture::initSettingsAndDocuments(); }
    // Every test starts with no playback state remembered for any key.
    void init() { QVERIFY(PlayerFixture::emptyDocuments()); }

    // Each row: a stored resume position, shift and correction, whether the person starts (and
    // pauses) with a correction and shift of their own, and the subtitle time the matcher should
    // be asked to look near.
    void listeningLooksNearWhereThePlayerIs_data()
    {
        QTest::addColumn<double>("resumeAt"); // negative: none remembered
        QTest::addColumn<double>("storedShift");
        QTest::addColumn<int>("storedCorrection");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<double>("shift");
        QTest::addColumn<int>("correction");
        QTest::addColumn<double>("near"); // negative: none
        const int none = FrameRateCorrection::None;
        const int ntsc = FrameRateCorrection::_25_Ntsc;
        const double ntscFactor = FrameRateCorrection::factor(FrameRateCorrection::_25_Ntsc);
        const double palFactor = FrameRateCorrection::factor(FrameRateCorrection::_24_25);
        // Started at the first cue (1 s), 600 s before listening.
        QTest::newRow("nowhere yet") << -1.0 << 0.0 << none << false << false << 0.0 << none << -1.0;
        QTest::newRow("at the resume position") << 1200.0 << 0.0 << none << false << false << 0.0 << none << 1200.0;
        // Subtitle time from a stored state: remove the shift, then undo the correction, (1200 -
        // 2) / factor.
        QTest::newRow("resume position, corrected and shifted")
            << 1200.0 << 2.0 << ntsc << false << false << 0.0 << none << (1200.0 - 2) / ntscFactor;
        // A running player wins over the stored resume: 1 s + 600 s run = 601.
        QTest::newRow("running") << 1200.0 << 0.0 << none << true << false << 0.0 << none << 601.0;
        // The person's shift of -1.5 is removed first, 601 + 1.5, then the correction is undone by
        // dividing.
        QTest::newRow("running, corrected and shifted")
            << -1.0 << 0.0 << none << true << false << -1.5 << int(FrameRateCorrection::_24_25)
            << (601.0 + 1.5) / palFactor;
        // Paused after 300 s, the clock stays at 1 + 300 = 301 through the next 300.
        QTest::newRow("paused") << -1.0 << 0.0 << none << true << true << 0.0 << none << 301.0;
    }
    void listeningLooksNearWhereThePlayerIs()
    {
        QFETCH(double, resumeAt);
        QFETCH(double, storedShift);
        QFETCH(int, storedCorrection);
        QFETCH(bool, start);
        QFETCH(bool, pause);
        QFETCH(double, shift);
        QFETCH(int, correction);
        QFETCH(double, near);
        // Written before the fixture exists, so the player finds it under the key it loads with,
        // as after a restart.
        PlaybackStateStore().write(QStringLiteral("near.srt"),
                                   PlaybackState{.shift = storedShift,
                                                 .correction = FrameRateCorrection::Kind(storedCorrection),
                                                 .resumeAt = resumeAt < 0 ? std::nullopt : std::optional(resumeAt)});
        ListenFixture f(QStringLiteral("near.srt"));
        // Playing starts at the first cue; the correction and nudge apply before any time runs.
        if (start) {
            f.player->hitBigPlay();
            f.player->setCorrection(correction);
            f.player->nudge(shift);
            f.time.advance(300);
            if (pause)
                f.player->didPressPause();
            f.time.advance(300);
        }
        // listen() asks for its matcher at once, so `nears` is checked without waiting.
        f.listener->listen();
        QCOMPARE(f.nears.size(), 1);
        if (near < 0) {
            QCOMPARE(f.nears.first(), std::nullopt);
        } else {
            QVERIFY(f.nears.first().has_value());
            // A tolerance, because the expected value is divided by a correction factor.
            QVERIFY2(std::abs(*f.nears.first() - near) < 1e-6, qPrintable(QString::number(*f.nears.first())));
        }
    }

    // Listening shows elapsed time and a level while the matcher works on another thread, and
    // touches nothing of the player.
    void listeningShowsTimeAndLevelOffTheScreensThread()
    {
        ListenFixture f;
        f.listener->listen();
        QCOMPARE(f.listener->state(), ListenController::Listening);
        QVERIFY(f.input().running);
        QCOMPARE(f.matchersMade, 1);

        // 23 s at a strong level: the elapsed time and text follow the delivery at once.
        f.input().deliver(23.0, 0.5);
        QCOMPARE(f.listener->elapsedSeconds(), 23.0);
        // Elapsed seconds are shown as minutes and two-digit seconds: 23 gives 0:23.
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

    // Rows: the correction the lock reports, and the message naming the film time and, when there
    // is one, the correction.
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
        // Keyed, so the correction the lock stores can be read back below.
        ListenFixture f(QStringLiteral("listened.srt"));
        f.lockAfter = 3;
        f.lock = ListeningLock{1494.5, 1 / factor, kind, 3};

        f.listener->listen();
        // QPointer, since the input may be gone once hearing stops; the later check accepts either
        // gone or stopped.
        QPointer<FakeAudioInput> input = &f.input();
        // Five seconds heard, more than the three lockAfter needs.
        input->deliver(5);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);

        // The lock's subtitle time plus the 5 s heard in subtitle time, turned into film time;
        // with no correction, 1499.5.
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

    // A running player with a shift and correction of its own: the lock replaces both.
    void aLockWhileRunningJumpsAndDropsTheShift()
    {
        ListenFixture f(QStringLiteral("running.srt"));
        f.player->hitBigPlay();
        f.player->nudge(2.0);
        f.player->setCorrection(FrameRateCorrection::_24_25);
        // 30 s run, far from where the lock will put it.
        f.time.advance(30);
        f.lockAfter = 1;
        f.lock = ListeningLock{600, 1, FrameRateCorrection::None, 1};

        f.listener->listen();
        // Two seconds heard: the lock at 600 plus the 2 s gives film time 602, with no correction.
        f.input().deliver(2);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        QCOMPARE(f.clock().currentFilmTime(), 602.0);
        QCOMPARE(f.player->shift(), 0.0);
        QCOMPARE(f.player->correction(), int(FrameRateCorrection::None));
        // With shift and correction back at zero, the stored state equals a default one.
        QCOMPARE(f.player->playbackStateStore().read(QStringLiteral("running.srt")), PlaybackState());
        f.time.advance(10);
        // The clock runs on from the lock at normal speed: 602 + 10 = 612.
        QCOMPARE(f.clock().currentFilmTime(), 612.0);
    }

    // A paused player is started by the lock, and the controls show it playing.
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
        // 100 plus the 1 s heard.
        QCOMPARE(f.clock().currentFilmTime(), 101.0);
        QVERIFY(f.controls().pauseButtonVisible());
    }

    // Whether a lock at a given second of hearing still counts against the limit on listening.
    void ninetySecondsWithoutALock_data()
    {
        QTest::addColumn<double>("lockAfter"); // negative: never
        QTest::addColumn<int>("state");
        QTest::newRow("never") << -1.0 << int(ListenController::CannotLock);
        QTest::newRow("in the last piece") << 90.0 << int(ListenController::Locked);
        // The input stops at the limit, so the 90.5 s a lock would need is never heard.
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
        // 95 s delivered in one piece, past the limit.
        input->deliver(95);
        // Hearing stops at the limit; the matcher finishes what it was given.
        QVERIFY(!input->running);
        QCOMPARE(f.listener->elapsedSeconds(), ListenController::maximumListenSeconds);
        // The matcher may finish on its own thread, so the outcome is awaited.
        QTRY_COMPARE(int(f.listener->state()), state);
        if (state == ListenController::CannotLock) {
            QVERIFY(!f.listener->message().isEmpty());
            // The cannot-lock detail says the player was left unchanged, which the next two checks
            // confirm.
            QVERIFY(f.listener->detail().contains(QStringLiteral("Nothing was changed")));
            QVERIFY(f.controls().playStackViewVisible());
            QVERIFY(!f.clock().isRunning());
            f.listener->dismiss();
            QCOMPARE(f.listener->state(), ListenController::Idle);
        } else {
            // 10 plus the 90 s heard before the limit; the 5 s past it are not counted.
            QCOMPARE(f.clock().currentFilmTime(), 100.0);
        }
    }

    // An input that ends, as a recording does, gives CannotLock rather than a microphone failure.
    void theEndOfARecordingIsTheEndOfListening()
    {
        ListenFixture f;
        f.listener->listen();
        f.input().deliver(4);
        emit f.input().failed(AudioInput::Failure::Ended);
        // Awaited: the matcher finishes what it heard before the state settles.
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
        // Cancelled after 3 s heard, more than the 1 s the lock needs, so a lock may already be on
        // its way.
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
        // A second matcher: listening again does not reuse the first.
        QCOMPARE(f.matchersMade, 2);
        QCOMPARE(f.listener->elapsedSeconds(), 0.0);
        f.input().deliver(1);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        // 100 plus the 1 s heard in this listening; the 3 s heard before the cancel are not
        // counted.
        QCOMPARE(f.clock().currentFilmTime(), 101.0);
    }

    // Each start failure and the state it leads to; a device error at start counts as no
    // microphone.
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
        // Inputs made from now on fail as soon as they start.
        f.audio.failOnStart = failure;
        QSignalSpy changes(f.listener.get(), &ListenController::stateChanged);
        f.listener->listen();
        // The failure is known inside listen(), so the state is compared without waiting.
        QCOMPARE(int(f.listener->state()), state);
        QVERIFY(!f.listener->message().isEmpty());
        QVERIFY(f.listener->detail().contains(QStringLiteral("start buttons")));
        QVERIFY(changes.size() >= 1);

        f.listener->dismiss();
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QVERIFY(f.controls().playStackViewVisible());
        // The start button still starts the film once the failure is dismissed.
        f.player->hitBigPlayMovieBegins();
        QVERIFY(f.clock().isRunning());
        QVERIFY(!f.controls().playStackViewVisible());
    }

    // The same failures as above, now with the player already running.
    void listeningAgainWithoutAMicrophoneLeavesThePlayerRunning_data() { withoutAMicrophoneTheStartButtonsWork_data(); }
    void listeningAgainWithoutAMicrophoneLeavesThePlayerRunning()
    {
        // Once the player runs, its start buttons are gone: the message names the menu's choice instead.
        QFETCH(AudioInput::Failure, failure);
        QFETCH(int, state);
        ListenFixture f;
        f.audio.failOnStart = failure;
        f.player->hitBigPlay();
        // listenedBefore turns on with the first listen, failed or not, and only once.
        QVERIFY(!f.listener->listenedBefore());
        QSignalSpy listened(f.listener.get(), &ListenController::listenedBeforeChanged);
        f.listener->listen();
        QCOMPARE(int(f.listener->state()), state);
        QVERIFY(f.listener->listenedBefore());
        QCOMPARE(listened.size(), 1);
        QVERIFY2(!f.listener->detail().contains(QStringLiteral("start button")), qPrintable(f.listener->detail()));
        QVERIFY2(f.listener->detail().contains(QStringLiteral("“Listen again”")), qPrintable(f.listener->detail()));
        // A failed listen leaves a running clock running.
        QVERIFY(f.clock().isRunning());

        f.listener->dismiss();
        f.listener->listen();
        // A second listen sends no further change.
        QCOMPARE(listened.size(), 1);
        QVERIFY(f.clock().isRunning());
    }

    // Rows: how far the film is from the player in subtitle time, and whether following moves the
    // player; the rows put the limit between a quarter and half a second off.
    void followingPutsThePlayerWhereTheFilmIs_data()
    {
        QTest::addColumn<double>("filmAhead"); // seconds of subtitle time the film is ahead of the player
        QTest::addColumn<bool>("moves");
        QTest::newRow("in step") << 0.2 << false;
        QTest::newRow("in step, a little behind") << -0.25 << false;
        QTest::newRow("half a second off") << -0.5 << true;
        QTest::newRow("skipped five minutes") << 300.0 << true;
        QTest::newRow("paused during an advertising break") << -240.0 << true;
    }
    void followingPutsThePlayerWhereTheFilmIs()
    {
        QFETCH(double, filmAhead);
        QFETCH(bool, moves);
        ListenFixture f(QStringLiteral("follow.srt"));
        f.lockAndFollow();
        f.player->nudge(1.0); // a shift of the person's own, which only a move drops
        QVERIFY(f.listener->follower().active());

        // A minute after the lock the player is at subtitle time 660 (a second of it shifted away).
        const double playerThen = f.subtitleNow() + 60;
        // Locked at 600 with 1 s heard gives 601; the nudge takes a second off, 600; a minute on,
        // 660.
        QCOMPARE(playerThen, 660.0);
        f.runToFollowingListening(ListeningLock{playerThen + filmAhead, 1, FrameRateCorrection::None, 2});
        // A following listening asks to look near where the player is at that moment.
        QCOMPARE(f.nears.last(), std::optional(playerThen));
        QSignalSpy states(f.listener.get(), &ListenController::stateChanged);
        QSignalSpy elapsed(f.listener.get(), &ListenController::elapsedSecondsChanged);
        QPointer<FakeAudioInput> input = &f.input();
        // 3 s heard, more than the 2 s the lock needs.
        f.hear(3);
        // Following ends either way, with a lock or quietly.
        QTRY_VERIFY(f.listener->state() != ListenController::Following);
        QVERIFY(!input || !input->running);
        // The panel's counter and meter stay still.
        QCOMPARE(elapsed.size(), 0);
        QCOMPARE(f.listener->level(), 0.0);

        if (moves) {
            QCOMPARE(f.listener->state(), ListenController::Locked);
            // The film's time plus the 3 s heard since.
            QCOMPARE(f.subtitleNow(), playerThen + filmAhead + 3);
            QCOMPARE(f.player->shift(), 0.0);
            // The message names the film time as PlaybackAdjustments formats it.
            QCOMPARE(f.listener->message(),
                     QStringLiteral("Back in step at %1").arg(PlaybackAdjustments::filmTimeText(playerThen + filmAhead + 3)));
        } else {
            QCOMPARE(f.listener->state(), ListenController::Idle);
            QCOMPARE(states.size(), 1); // quietly back to idle
            // Untouched: the player went on 3 s and kept its own shift.
            QCOMPARE(f.subtitleNow(), playerThen + 3);
            QCOMPARE(f.player->shift(), 1.0);
        }
        QVERIFY(f.clock().isRunning());
        // Following stays on for the next listening.
        QVERIFY(f.listener->follower().active());
    }

    // A following lock with a new correction sets it on the player and names it in the message.
    void followingNamesACorrectionItChanges()
    {
        ListenFixture f;
        f.lockAndFollow();
        const auto kind = FrameRateCorrection::_25_Ntsc;
        // Far enough from where the player is that it moves.
        f.runToFollowingListening(ListeningLock{700, 1 / FrameRateCorrection::factor(kind), kind, 2});
        f.hear(2);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        QCOMPARE(f.player->correction(), int(kind));
        QVERIFY2(f.listener->message().endsWith(QStringLiteral(" · 25 → 23.976")), qPrintable(f.listener->message()));
    }

    // A following listening that finds nothing: once by hearing nothing, once with the microphone
    // gone.
    void aFollowingListeningThatFindsNothingSaysNothing_data()
    {
        QTest::addColumn<bool>("microphone");
        QTest::newRow("nothing heard") << true;
        QTest::newRow("the microphone has gone") << false;
    }
    void aFollowingListeningThatFindsNothingSaysNothing()
    {
        QFETCH(bool, microphone);
        ListenFixture f;
        f.lockAndFollow();
        // The next input fails at start, so the following listening has no microphone.
        if (!microphone)
            f.audio.failOnStart = AudioInput::Failure::NoDevice;
        QSignalSpy states(f.listener.get(), &ListenController::stateChanged);
        f.lockAfter = std::nullopt;
        // One interval after the lock starts the next listening; a matcher is made even when the
        // input cannot start.
        f.time.runFor(std::chrono::milliseconds(FilmFollower::interval));
        QCOMPARE(f.matchersMade, 2);
        QPointer<FakeAudioInput> input = &f.input();
        // More than a following listening hears, as the microphone delivers it.
        const int heardSeconds = int(ListenController::followListenSeconds) + 1;
        if (microphone) {
            QCOMPARE(f.listener->state(), ListenController::Following);
            f.hear(heardSeconds);
            // A following listening hears only its few seconds.
            QVERIFY(!input->running);
        }
        // Back to idle without a message, whether hearing ran out or never began.
        QTRY_COMPARE(f.listener->state(), ListenController::Idle);
        // Following, then idle again: no message came between.
        QCOMPARE(states.size(), 2);
        QVERIFY(f.listener->message().isEmpty());
        const double filmTime = f.clock().currentFilmTime();

        // The next comes a minute after this one began.
        f.time.runFor(std::chrono::milliseconds(FilmFollower::interval - (microphone ? heardSeconds + 1 : 1) * 1000));
        QCOMPARE(f.matchersMade, 2);
        f.time.runFor(std::chrono::milliseconds(1000));
        // The last second completes the interval and brings the third matcher.
        QCOMPARE(f.matchersMade, 3);
        // The film kept running throughout.
        QVERIFY(f.clock().currentFilmTime() > filmTime);
    }

    // Pausing stops a following listening and the follower; playing starts the follower again.
    void pausingHoldsFollowingAndStartingPicksItUp()
    {
        ListenFixture f;
        f.lockAndFollow();
        f.runToFollowingListening(std::nullopt);
        QPointer<FakeAudioInput> input = &f.input();

        // Paused by the person: the microphone goes off and no timer waits.
        f.player->didPressPause();
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QVERIFY(!input || !input->running);
        QVERIFY(!f.listener->follower().active());
        // Five paused minutes bring no listening.
        f.time.runFor(std::chrono::minutes(5));
        QCOMPARE(f.matchersMade, 2);

        // Started again: a minute later it listens again.
        f.player->didPressPlay();
        QVERIFY(f.listener->follower().active());
        f.runToFollowingListening(std::nullopt);

        // Closing the player ends it.
        input = &f.input();
        // Closing the view stops hearing and the follower.
        f.player->closeSubtitlesView();
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QVERIFY(!input || !input->running);
        QVERIFY(!f.listener->follower().active());
    }

    // Following is off unless the person chooses it, and the choice is kept in the settings.
    void followingIsTheChoiceOfThePerson()
    {
        ListenFixture f;
        QVERIFY(!f.listener->follow());
        f.lockAfter = 1;
        f.lock = ListeningLock{600, 1, FrameRateCorrection::None, 1};
        f.listener->listen();
        f.hear(1);
        QTRY_COMPARE(f.listener->state(), ListenController::Locked);
        // Off: no listening after the lock, and no timer.
        QVERIFY(!f.listener->follower().active());
        // Three minutes with following off bring no further matcher.
        f.time.runFor(std::chrono::minutes(3));
        QCOMPARE(f.matchersMade, 1);

        // On: remembered in the settings, and following starts without another lock.
        QSignalSpy changed(f.listener.get(), &ListenController::followChanged);
        // Turning it on after a lock starts the follower at once.
        f.listener->setFollow(true);
        QCOMPARE(changed.size(), 1);
        QVERIFY(f.settings.followFilm());
        QVERIFY(f.listener->follower().active());
        f.runToFollowingListening(std::nullopt);

        // Turned off during a following listening: it ends at once.
        QPointer<FakeAudioInput> input = &f.input();
        // Turning it off ends a following listening in progress and stores the choice.
        f.listener->setFollow(false);
        QCOMPARE(f.listener->state(), ListenController::Idle);
        QVERIFY(!input || !input->running);
        QVERIFY(!f.listener->follower().active());
        QVERIFY(!f.settings.followFilm());
    }

    // A device error after hearing has begun ends listening as no microphone.
    void aLaterFailureOfTheMicrophoneEndsListening()
    {
        ListenFixture f;
        f.listener->listen();
        f.input().deliver(2);
        emit f.input().failed(AudioInput::Failure::DeviceError);
        QCOMPARE(f.listener->state(), ListenController::NoMicrophone);
        // A short wait shows the matcher's thread does not replace that state later.
        QTest::qWait(20);
        QCOMPARE(f.listener->state(), ListenController::NoMicrophone);
    }
};

// Builds main() with the application object the tests need and runs each private slot as a test.
QTEST_MAIN(tst_ListenController)
#include "tst_ListenController.moc"
