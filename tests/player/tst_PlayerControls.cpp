/*
 * Tests PlayerController together with its PlayerControls, clock and text through PlayerFixture.
 * The fixture supplies a manual time source, settings, a countdown timer, an idle-timer flag, and
 * rating and analytics recorders. Each test drives the controller the way the screen would: start
 * buttons, taps given with the panel's control frames, slides, volume and keyboard keys, and
 * answers to alerts. It then reads back the controls' properties, the clock's state and what the
 * fakes recorded. The panel fades when the 20-second countdown fires and comes back on a tap. At
 * the end of the film the player stays on screen behind an alert until the person answers it.
 */
#include <QHash>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "PlayerFixture.h"
#include "player/PlayerClock.h"

using PlayerTestCues::evenCues;

namespace {
// Builds one frame entry in the form tapScreen takes: the control's id as an int under "control"
// and its rectangle under "frame".
QVariantMap frameOf(PlayerControls::Control control, const QRectF &frame)
{
    return {{QStringLiteral("control"), int(control)}, {QStringLiteral("frame"), frame}};
}
// The panel's controls as the screen names them, in no particular order: the ids tell them apart
// (play and pause share a place).
const QVariantList panelFrames{
    frameOf(PlayerControls::Stop, QRectF(400, 10, 40, 40)),       frameOf(PlayerControls::Eye, QRectF(300, 10, 40, 40)),
    frameOf(PlayerControls::Minus, QRectF(250, 10, 40, 40)),      frameOf(PlayerControls::Plus, QRectF(200, 10, 40, 40)),
    frameOf(PlayerControls::FastForward, QRectF(100, 10, 40, 40)), frameOf(PlayerControls::Pause, QRectF(50, 10, 40, 40)),
    frameOf(PlayerControls::Play, QRectF(50, 10, 40, 40)),        frameOf(PlayerControls::Rewind, QRectF(0, 10, 40, 40))};
// y = -100 is above every frame (all lie between y 10 and 50), so a tap there hits no control and
// toggles the controls instead.
const QPointF abovePanel(200, -100);
} // namespace

class tst_PlayerControls : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once, before every other slot, so the settings prepared here hold for all
    // of them.
    void initTestCase() { PlayerFixture::initSettings(); }
    void loadedState();
    void eachPropertySignalsOnlyItsOwnChange_data();
    void eachPropertySignalsOnlyItsOwnChange();
    void nothingWorksBeforeAStartButton();
    void startButtons_data();
    void startButtons();
    void controlsFadeAfterTwentySeconds_data();
    void controlsFadeAfterTwentySeconds();
    void tapAboveThePanelTogglesTheControls();
    void panelTapGoesToTheNearestControl_data();
    void panelTapGoesToTheNearestControl();
    void panelTapWhileFadedShowsTheControls();
    void pauseKeepsTheControlsUpUntilTheNextAction();
    void volumeKeys();
    void keyboardKeys();
    void stopAsksFirst();
    void endOfPlayback_data();
    void endOfPlayback();
    void ratingPromptActions();
    void theEndClosesOnThePersonsWord();
    void screenAwakeAndStatusBar();
    void viewSubtitlesIsTimedOnce();
    void filmNameFromTheDescription();
};

void tst_PlayerControls::loadedState()
{
    // Seven evenCues end at 14 s. The slider maximum is therefore the cue count, 7, and the total
    // reads 00:00:14. Before any start only the play overlay is up, and no countdown runs.
    PlayerFixture f(evenCues(7));
    QVERIFY(f.controls().playStackViewVisible());
    QVERIFY(f.controls().panelHidden());
    QVERIFY(!f.controls().pauseButtonVisible());
    QVERIFY(f.controls().playButtonVisible());
    QVERIFY(!f.controls().playerActiveVisible());
    QVERIFY(!f.controls().playerActiveRedVisible());
    QVERIFY(!f.controls().playerControlsActive());
    QCOMPARE(f.controls().sliderMaximum(), 7.0);
    QCOMPARE(f.controls().totalTimeText(), "00:00:14");
    QVERIFY(!f.countdown().isActive());
}

void tst_PlayerControls::eachPropertySignalsOnlyItsOwnChange_data()
{
    // Each row names an action on a new PlayerControls and the exact notify properties it must
    // change; every other property must stay silent.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("changed");
    // From the state of a new PlayerControls: overlay up, panel hidden, play shown, all at zero.
    QTest::newRow("overlay away") << "hidePlayStackView" << QStringList{"playStackViewVisible"};
    QTest::newRow("panel") << "showPanel" << QStringList{"panelHidden"};
    QTest::newRow("playing") << "showPlayingLook" << QStringList{"playButtonVisible", "pauseButtonVisible"};
    QTest::newRow("status bar") << "setStatusHidden" << QStringList{"statusHidden"};
    QTest::newRow("time") << "setTimeText" << QStringList{"timeText"};
    QTest::newRow("total time") << "setTotalTimeText" << QStringList{"totalTimeText"};
    QTest::newRow("slider") << "setSliderValue" << QStringList{"sliderValue"};
    QTest::newRow("loaded with cues") << "load" << QStringList{"sliderMaximum", "totalTimeText"};
    QTest::newRow("controls up") << "keepPlayerControlsActive" << QStringList{"playerControlsActive"};
    QTest::newRow("controls off") << "turnOffControls" << QStringList{"panelOpacity", "playerActiveVisible"};
    QTest::newRow("ended, already at rest") << "showEnded" << QStringList{};
}

void tst_PlayerControls::eachPropertySignalsOnlyItsOwnChange()
{
    QFETCH(QString, action);
    QFETCH(QStringList, changed);
    PlayerFixture f; // clean settings: white text
    // A separate PlayerControls built from the fixture's time and settings, so its state is
    // untouched by any controller.
    PlayerControls controls(f.time, f.settings);
    const QHash<QString, std::function<void()>> actions{
        {"hidePlayStackView", [&] { controls.hidePlayStackView(); }},
        {"showPanel", [&] { controls.showPanel(); }},
        {"showPlayingLook", [&] { controls.showPlayingLook(true); }},
        {"setStatusHidden", [&] { controls.setStatusHidden(true); }},
        {"setTimeText", [&] { controls.setTimeText("00:00:05"); }},
        {"setTotalTimeText", [&] { controls.setTotalTimeText("01:00:00"); }},
        {"setSliderValue", [&] { controls.setSliderValue(3); }},
        {"load", [&] { controls.load(4, "00:00:08"); }},
        {"keepPlayerControlsActive", [&] { controls.keepPlayerControlsActive(); }},
        {"turnOffControls", [&] { controls.turnOffControls(); }},
        {"showEnded", [&] { controls.showEnded(); }},
    };
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject &meta = PlayerControls::staticMetaObject;
    // Starting at propertyOffset skips the properties PlayerControls inherits. Only its own
    // properties that have a notify signal get a spy, keyed by property name.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.hasNotifySignal())
            spies[property.name()] = std::make_unique<QSignalSpy>(
                &controls, ("2" + property.notifySignal().methodSignature()).constData());
    }
    // Every listed property must have a spy; otherwise a wrong name in the table would count zero
    // and go unnoticed.
    for (const QString &name : changed)
        QVERIFY2(spies.count(name), qPrintable(name));

    // After one run, each listed property's signal has fired exactly once and every other spy is
    // still at zero.
    actions.value(action)();
    for (const auto &[name, spy] : spies)
        QVERIFY2(spy->count() == (changed.contains(name) ? 1 : 0), qPrintable(name));
    // The same again changes nothing, and says nothing.
    actions.value(action)();
    for (const auto &[name, spy] : spies)
        QVERIFY2(spy->count() == (changed.contains(name) ? 1 : 0), qPrintable(name));
}

void tst_PlayerControls::nothingWorksBeforeAStartButton()
{
    // No start button is pressed before these inputs.
    PlayerFixture f;
    f.player->tapScreen(abovePanel, panelFrames);
    f.player->tapScreen(QPointF(120, 20), panelFrames);
    f.player->slideTorRightRecognizer();
    f.player->slideToLeftRecognizer();
    f.player->slideToDownRecognizer();
    f.player->volumeUp();
    f.player->volumeDown();
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Down)})
        f.player->handleKey(key, QString());
    f.player->handleKey(Qt::Key_Plus, QStringLiteral("+"));

    // Every input above is ignored: the clock is stopped on cue 0, the overlay is up, the
    // countdown is off, the top margin is 0 and the font size 17.
    QVERIFY(!f.clock().isRunning());
    QCOMPARE(f.clock().currentSubtitlePartNo(), 0);
    QVERIFY(f.controls().playStackViewVisible());
    QVERIFY(!f.controls().playerControlsActive());
    QVERIFY(!f.countdown().isActive());
    QCOMPARE(f.text().subtitleTopMargin(), 0);
    QCOMPARE(f.text().fontSize(), 17);
}

void tst_PlayerControls::startButtons_data()
{
    QTest::addColumn<bool>("withFilm");
    QTest::newRow("at the first cue") << false;
    QTest::newRow("with the film") << true;
}

// Both start buttons take the overlay away, bring the panel up at full opacity with pause showing,
// disable the idle timer and start a one-shot 20000 ms countdown. Only the start with the film
// leaves the clock before the first cue, at -1.
void tst_PlayerControls::startButtons()
{
    QFETCH(bool, withFilm);
    PlayerFixture f;
    // The flag is cleared first, so the check below shows that the start itself disables the idle
    // timer.
    f.idleTimer.disabled = false;
    if (withFilm)
        f.player->hitBigPlayMovieBegins();
    else
        f.player->hitBigPlay();
    QVERIFY(!f.controls().playStackViewVisible());
    QVERIFY(!f.controls().panelHidden());
    QCOMPARE(f.controls().panelOpacity(), 1.0);
    QVERIFY(f.controls().pauseButtonVisible());
    QVERIFY(!f.controls().playButtonVisible());
    QVERIFY(f.idleTimer.disabled);
    QVERIFY(f.countdown().isActive());
    QCOMPARE(f.countdown().interval, 20000);
    QVERIFY(!f.countdown().repeating);
    // Up, but not yet brought up by the user.
    QVERIFY(!f.controls().playerControlsActive());
    QCOMPARE(f.clock().currentSubtitlePartNo(), withFilm ? -1 : 0);
}

void tst_PlayerControls::controlsFadeAfterTwentySeconds_data()
{
    QTest::addColumn<bool>("redText");
    QTest::newRow("white text: plain mark") << false;
    QTest::newRow("red text: red mark") << true;
}

// When the countdown fires, the panel fades to opacity 0 but is not hidden, and a mark shows: the
// red one with red text, the plain one otherwise.
void tst_PlayerControls::controlsFadeAfterTwentySeconds()
{
    QFETCH(bool, redText);
    PlayerFixture f;
    f.settings.setRedText(redText);
    f.player->hitBigPlay();
    f.countdown().fire();
    QCOMPARE(f.controls().panelOpacity(), 0.0);
    QVERIFY(!f.controls().panelHidden());
    QCOMPARE(f.controls().playerActiveVisible(), !redText);
    QCOMPARE(f.controls().playerActiveRedVisible(), redText);
    QVERIFY(!f.controls().playerControlsActive());
    // The clock keeps running.
    QVERIFY(f.clock().isRunning());

    // A tap above the panel brings it back, clears both marks, marks the controls active and
    // restarts the countdown; the countdown's next firing fades the panel again.
    f.player->tapScreen(abovePanel, panelFrames);
    QCOMPARE(f.controls().panelOpacity(), 1.0);
    QVERIFY(!f.controls().playerActiveVisible());
    QVERIFY(!f.controls().playerActiveRedVisible());
    QVERIFY(f.controls().playerControlsActive());
    QVERIFY(f.countdown().isActive());
    f.countdown().fire();
    QCOMPARE(f.controls().panelOpacity(), 0.0);
}

void tst_PlayerControls::tapAboveThePanelTogglesTheControls()
{
    PlayerFixture f;
    f.player->hitBigPlay();
    // starts counts every countdown restart, so the first tap shows as exactly one more.
    const int startsBefore = f.countdown().starts;
    // Right after a start: the first tap only marks the controls active and restarts the countdown.
    f.player->tapScreen(abovePanel, panelFrames);
    QVERIFY(f.controls().playerControlsActive());
    QCOMPARE(f.controls().panelOpacity(), 1.0);
    QCOMPARE(f.countdown().starts, startsBefore + 1);
    // The next hides them at once (the screen fades them out), leaving the clock alone.
    f.player->tapScreen(abovePanel, panelFrames);
    QCOMPARE(f.controls().panelOpacity(), 0.0);
    QVERIFY(!f.controls().playerControlsActive());
    QVERIFY(f.controls().playerActiveVisible());
    // Hiding the controls leaves the clock running.
    QVERIFY(f.clock().isRunning());
    // And the next brings them back.
    f.player->tapScreen(abovePanel, panelFrames);
    QCOMPARE(f.controls().panelOpacity(), 1.0);
}

// Frames are 40 wide at x 0, 50, 100, 200, 250, 300 and 400. At 96 fast-forward (100–140) is
// nearer than play (50–90). At 170 fast-forward and plus (200–240) are equally far, and the tie
// goes to fast-forward; 170.5 is half a unit nearer plus. At 600, far right of stop, nothing
// happens, not even the stop alert.
void tst_PlayerControls::panelTapGoesToTheNearestControl_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("action");
    QTest::newRow("on rewind") << 20.0 << "rewind";
    QTest::newRow("on the hidden play button while playing") << 70.0 << "pause";
    QTest::newRow("between play and fast-forward, nearer fast-forward") << 96.0 << "fast-forward";
    QTest::newRow("exact tie of fast-forward and plus") << 170.0 << "fast-forward";
    QTest::newRow("just nearer plus") << 170.5 << "plus";
    QTest::newRow("on minus") << 260.0 << "minus";
    QTest::newRow("near the eye") << 345.0 << "eye";
    QTest::newRow("nearest stop") << 600.0 << "nothing";
}

void tst_PlayerControls::panelTapGoesToTheNearestControl()
{
    QFETCH(double, x);
    QFETCH(QString, action);
    PlayerFixture f;
    f.player->hitBigPlay();
    // The test starts on cue 1 so that rewind lowers the index to 0 and fast-forward raises it to
    // 2.
    f.player->didPressFastForward(); // on cue 1
    f.time.advance(0.5);
    const int startsBefore = f.countdown().starts;

    // y 30 lies inside the frames' height, from 10 to 50.
    f.player->tapScreen(QPointF(x, 30), panelFrames);

    QCOMPARE(f.clock().currentSubtitlePartNo(), action == "rewind" ? 0 : action == "fast-forward" ? 2 : 1);
    QCOMPARE(f.clock().isRunning(), action != "pause");
    // The font steps by 5 from 17: plus gives 22 and minus 12.
    QCOMPARE(f.text().fontSize(), action == "plus" ? 22 : action == "minus" ? 12 : 17);
    QCOMPARE(f.settings.redText(), action == "eye");
    QCOMPARE(f.controls().alert()->visible(), false);
    // Every row, including the tap that does nothing, marks the controls active and restarts the
    // countdown.
    QVERIFY(f.controls().playerControlsActive());
    QVERIFY(f.countdown().isActive());
    QVERIFY(f.countdown().starts > startsBefore);
}

void tst_PlayerControls::panelTapWhileFadedShowsTheControls()
{
    // While the panel is faded, a tap where a control sits only brings the panel back. Rewind does
    // not run, and the clock stays on cue 0 at its start of 1.
    PlayerFixture f;
    f.player->hitBigPlay();
    f.countdown().fire();
    f.player->tapScreen(QPointF(20, 30), panelFrames); // where rewind would be
    QCOMPARE(f.controls().panelOpacity(), 1.0);
    QCOMPARE(f.clock().currentSubtitlePartNo(), 0);
    QCOMPARE(f.clock().secondsUntilTimer(), 1.0);
}

void tst_PlayerControls::pauseKeepsTheControlsUpUntilTheNextAction()
{
    // Pause stops the countdown, so the panel stays fully up. The next action, plus, starts the
    // countdown again, and when it fires the panel fades.
    PlayerFixture f;
    f.player->hitBigPlay();
    f.player->didPressPause();
    QVERIFY(!f.countdown().isActive());
    QCOMPARE(f.controls().panelOpacity(), 1.0);
    QVERIFY(f.controls().playButtonVisible());
    f.player->didPressPlus();
    QVERIFY(f.countdown().isActive());
    f.countdown().fire();
    QCOMPARE(f.controls().panelOpacity(), 0.0);
}

// Volume Up toggles between pause and play, logging each press. Volume Down leaves the clock
// running at the same film time and cue, with pause still showing.
void tst_PlayerControls::volumeKeys()
{
    PlayerFixture f;
    f.player->hitBigPlay();
    QTest::ignoreMessage(QtInfoMsg, "Volume Up");
    f.player->volumeUp();
    QVERIFY(!f.clock().isRunning());
    QVERIFY(f.controls().playButtonVisible());
    QVERIFY(f.controls().playerControlsActive());
    QTest::ignoreMessage(QtInfoMsg, "Volume Up");
    f.player->volumeUp();
    QVERIFY(f.clock().isRunning());

    const double filmTime = f.clock().filmTime();
    QTest::ignoreMessage(QtInfoMsg, "Volume Down");
    f.player->volumeDown();
    QVERIFY(f.clock().isRunning());
    QCOMPARE(f.clock().filmTime(), filmTime);
    QCOMPARE(f.clock().currentSubtitlePartNo(), 0);
    QVERIFY(f.controls().pauseButtonVisible());
}

void tst_PlayerControls::keyboardKeys()
{
    // Space toggles play and handleKey returns true for it. Right and Left step one cue each way,
    // Down and Up move the top margin by 50, and + and - step the font by 5.
    PlayerFixture f;
    QSignalSpy fullScreen(f.player.get(), &PlayerController::fullScreenToggleRequested);
    f.player->hitBigPlay();
    QVERIFY(f.player->handleKey(Qt::Key_Space, QStringLiteral(" ")));
    QVERIFY(!f.clock().isRunning());
    f.player->handleKey(Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(f.clock().isRunning());

    f.player->handleKey(Qt::Key_Right, QString());
    f.player->handleKey(Qt::Key_Right, QString());
    QCOMPARE(f.clock().currentSubtitlePartNo(), 2);
    f.player->handleKey(Qt::Key_Left, QString());
    QCOMPARE(f.clock().currentSubtitlePartNo(), 1);

    f.player->handleKey(Qt::Key_Down, QString());
    QCOMPARE(f.text().subtitleTopMargin(), 50);
    f.player->handleKey(Qt::Key_Up, QString());
    QCOMPARE(f.text().subtitleTopMargin(), 0);

    f.player->handleKey(Qt::Key_Plus, QStringLiteral("+"));
    QCOMPARE(f.text().fontSize(), 22);
    f.player->handleKey(Qt::Key_Minus, QStringLiteral("-"));
    f.player->handleKey(Qt::Key_Minus, QStringLiteral("-"));
    QCOMPARE(f.text().fontSize(), 12);

    // f emits fullScreenToggleRequested, and Escape brings up the stop alert.
    f.player->handleKey(Qt::Key_F, QStringLiteral("f"));
    QCOMPARE(fullScreen.count(), 1);
    f.player->handleKey(Qt::Key_Escape, QString());
    QVERIFY(f.controls().alert()->visible());
    QCOMPARE(f.controls().alert()->style(), PlayerControls::stopAlert);
    // While the alert is up, q is not handled and handleKey returns false.
    QVERIFY(!f.player->handleKey(Qt::Key_Q, QStringLiteral("q")));
    // Escape again answers the question with "Not now": the player stays and plays on.
    QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
    QVERIFY(f.player->handleKey(Qt::Key_Escape, QString()));
    QVERIFY(!f.controls().alert()->visible());
    QCOMPARE(dismissed.count(), 0);
    QVERIFY(f.clock().isRunning());
}

void tst_PlayerControls::stopAsksFirst()
{
    // Stop only asks: the clock keeps running while the warning shows.
    PlayerFixture f;
    QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
    f.player->hitBigPlay();
    f.player->didPressStop();
    QVERIFY(f.controls().alert()->visible());
    QCOMPARE(f.controls().alert()->title(), "Warning");
    QCOMPARE(f.controls().alert()->message(), "Are you sure?");
    QCOMPARE(f.controls().alert()->cancelText(), "Not now");
    QCOMPARE(f.controls().alert()->defaultText(), "OK");
    QVERIFY(f.clock().isRunning());

    // Answering false ("Not now") closes the alert and dismisses nothing.
    f.player->alertActionChosen(false);
    QVERIFY(!f.controls().alert()->visible());
    QVERIFY(f.clock().isRunning());
    QCOMPARE(dismissed.count(), 0);

    f.player->didPressStop();
    // Answering true ("OK") dismisses the player: the clock and countdown stop, the idle timer may
    // run, the status bar shows and the ViewSubtitles timing ends.
    f.player->alertActionChosen(true);
    QCOMPARE(dismissed.count(), 1);
    QVERIFY(!f.clock().isRunning());
    QVERIFY(!f.countdown().isActive());
    QVERIFY(!f.idleTimer.disabled);
    QVERIFY(!f.controls().statusHidden());
    QCOMPARE(f.analytics.calls.last(), (RecordingAnalytics::Call{"endTimed", "ViewSubtitles", {}}));
}

void tst_PlayerControls::endOfPlayback_data()
{
    // A rating prompt comes with four cues, unrated and with a store page. With three cues, when
    // already rated or without a store page, the end alert shows instead.
    QTest::addColumn<int>("cues");
    QTest::addColumn<bool>("rated");
    QTest::addColumn<bool>("storePage");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("four cues, not rated") << 4 << false << true << true;
    QTest::newRow("three cues") << 3 << false << true << false;
    QTest::newRow("already rated") << 10 << true << true << false;
    QTest::newRow("no store page") << 10 << false << false << false;
}

void tst_PlayerControls::endOfPlayback()
{
    QFETCH(int, cues);
    QFETCH(bool, rated);
    QFETCH(bool, storePage);
    QFETCH(bool, prompt);
    PlayerFixture f(evenCues(cues));
    f.settings.setRated(rated);
    f.rating.availableToRate = storePage;
    QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
    f.player->hitBigPlay();
    // The panel is faded first. The slider then jumps to the last cue, whose start is 1 + 2(cues -
    // 1) and end one second later, so advancing 1.5 s passes that end and the tick ends the film.
    f.countdown().fire(); // faded
    f.player->timeSliderChanged(cues - 1);
    f.time.advance(1.5);
    f.clock().onTick();

    // Ending stops the countdown and brings the panel back at full opacity with no mark.
    QVERIFY(!f.clock().isRunning());
    QVERIFY(!f.countdown().isActive());
    QCOMPARE(f.controls().panelOpacity(), 1.0);
    QVERIFY(!f.controls().playerActiveVisible());
    // Nothing runs any more, and the slider stands at the end like the time label.
    QVERIFY(f.controls().playButtonVisible());
    QVERIFY(!f.controls().pauseButtonVisible());
    // The slider stands at the cue count, one past the last index.
    QCOMPARE(f.controls().sliderValue(), double(cues));
    QCOMPARE(f.controls().timeText(), f.controls().totalTimeText());
    // The player stays on screen: it invites a rating, or says that the film has ended.
    QVERIFY(f.controls().alert()->visible());
    QCOMPARE(dismissed.count(), 0);
    if (prompt) {
        QCOMPARE(f.controls().alert()->style(), PlayerControls::ratingAlert);
        QCOMPARE(f.controls().alert()->title(), QString());
        QCOMPARE(f.controls().alert()->message(), "Love Cinecue? Please rate us.");
        QCOMPARE(f.controls().alert()->defaultText(), "Rate now");
        QCOMPARE(f.controls().alert()->cancelText(), "Not now");
    } else {
        QCOMPARE(f.controls().alert()->style(), PlayerControls::endAlert);
        QCOMPARE(f.controls().alert()->title(), "The film has ended");
        QCOMPARE(f.controls().alert()->message(), "All subtitles have been shown.");
        QCOMPARE(f.controls().alert()->defaultText(), "Close");
        QCOMPARE(f.controls().alert()->cancelText(), "Stay");
    }
    f.controls().alert()->close();
    // A command in the ended state plays again, and the slider follows the cue once more.
    f.player->didPressRewind();
    QVERIFY(f.clock().isRunning());
    QVERIFY(f.controls().pauseButtonVisible());
    QCOMPARE(f.controls().sliderValue(), double(cues - 2));
}

void tst_PlayerControls::ratingPromptActions()
{
    {
        // After endMovie with five cues the rating prompt is up. Answering true ("Rate now") sends
        // one rating request, marks the player rated and keeps it on screen.
        PlayerFixture f(evenCues(5));
        QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
        f.player->hitBigPlay();
        f.player->clock().endMovie();
        f.player->alertActionChosen(true); // "Rate now"
        QCOMPARE(f.rating.requests, 1);
        QVERIFY(f.player->rated());
        QCOMPARE(dismissed.count(), 0);
    }
    {
        PlayerFixture f(evenCues(5));
        QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
        f.player->hitBigPlay();
        f.player->clock().endMovie();
        // Answering false ("Not now") sends no request and dismisses the player, which lets the
        // idle timer run again.
        f.player->alertActionChosen(false); // "Not now"
        QCOMPARE(f.rating.requests, 0);
        QVERIFY(!f.player->rated());
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!f.idleTimer.disabled);
    }
}

void tst_PlayerControls::theEndClosesOnThePersonsWord()
{
    {
        // With three cues the end alert shows. Answering false ("Stay") closes it, leaves the
        // panel up and keeps the player taking commands.
        PlayerFixture f(evenCues(3));
        QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
        f.player->hitBigPlay();
        f.player->clock().endMovie();
        QCOMPARE(f.controls().alert()->style(), PlayerControls::endAlert);
        f.player->alertActionChosen(false); // "Stay"
        QCOMPARE(dismissed.count(), 0);
        QVERIFY(!f.controls().alert()->visible());
        QCOMPARE(f.controls().panelOpacity(), 1.0);
        // The ended player still answers: a step back plays again.
        f.player->didPressRewind();
        QVERIFY(f.clock().isRunning());
        QCOMPARE(dismissed.count(), 0);
    }
    {
        PlayerFixture f(evenCues(3));
        QSignalSpy dismissed(f.player.get(), &PlayerController::dismissRequested);
        f.player->hitBigPlay();
        f.player->clock().endMovie();
        // Answering true ("Close") dismisses the player, lets the idle timer run and ends the
        // ViewSubtitles timing.
        f.player->alertActionChosen(true); // "Close"
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!f.idleTimer.disabled);
        QCOMPARE(f.analytics.calls.last(), (RecordingAnalytics::Call{"endTimed", "ViewSubtitles", {}}));
    }
}

void tst_PlayerControls::screenAwakeAndStatusBar()
{
    PlayerFixture f;
    // The idle timer is disabled from the view's appearance on. A pause enables it, and play,
    // rewind or fast-forward from a pause disable it again. Leaving the view enables it and shows
    // the status bar.
    QVERIFY(f.idleTimer.disabled); // from the appearance on
    QVERIFY(f.controls().statusHidden());
    f.player->hitBigPlay();
    f.player->didPressPause();
    QVERIFY(!f.idleTimer.disabled);
    f.player->didPressPlay();
    QVERIFY(f.idleTimer.disabled);
    f.player->didPressPause();
    f.player->didPressRewind();
    QVERIFY(f.idleTimer.disabled);
    f.player->didPressPause();
    f.player->didPressFastForward();
    QVERIFY(f.idleTimer.disabled);
    f.player->viewDidDisappear();
    QVERIFY(!f.idleTimer.disabled);
    QVERIFY(!f.controls().statusHidden());
}

void tst_PlayerControls::viewSubtitlesIsTimedOnce()
{
    PlayerFixture f;
    f.player->viewDidDisappear();
    f.player->viewDidAppear();
    f.player->closeSubtitlesView();
    f.player->closeSubtitlesView();
    // Despite the disappearance, the second appearance and the second close, the list holds
    // exactly one start and one end of the ViewSubtitles timing.
    const QList<RecordingAnalytics::Call> expected{{"startTimed", "ViewSubtitles", {}},
                                                   {"endTimed", "ViewSubtitles", {}}};
    QCOMPARE(f.analytics.calls, expected);
}

void tst_PlayerControls::filmNameFromTheDescription()
{
    PlayerFixture f;
    QSignalSpy changed(f.player.get(), &PlayerController::filmNameChanged);
    SubtitleDescription unnamed;
    // A description with no movie name leaves the name empty and emits nothing; a named one sets
    // the name and signals once.
    f.player->setCurrentSubtitleDescription(unnamed);
    QCOMPARE(f.player->filmName(), QString());
    QCOMPARE(changed.count(), 0);
    SubtitleDescription named;
    named.movieName = QStringLiteral("Casablanca");
    f.player->setCurrentSubtitleDescription(named);
    QCOMPARE(f.player->filmName(), "Casablanca");
    QCOMPARE(changed.count(), 1);
}

// QTEST_MAIN creates a GUI application object for these slots, where the clock tests use
// QTEST_GUILESS_MAIN.
QTEST_MAIN(tst_PlayerControls)
#include "tst_PlayerControls.moc"
