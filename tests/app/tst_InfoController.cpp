// The about screen: the picture cycle and its steps, the texts in the user's first language, the
// hand's slide and sway, and the two logos. Time is stepped, never waited for.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/InfoController.h"
#include "platform/DeviceTilt.h"
#include "platform/UserSettings.h"
#include "support/LogCapture.h"
#include "support/ManualTimeSource.h"

using Picture = InfoController::Picture;

namespace {
// A tilt source whose availability and value the test sets. tiltTo emits horizontalTiltChanged, so
// the controller reacts to it as it would to a real sensor.
class FakeTilt : public DeviceTilt
{
public:
    bool available() const override { return present; }
    void setActive(bool on) override { active = on; }
    double horizontalTilt() const override { return tilt; }
    void tiltTo(double value)
    {
        tilt = value;
        emit horizontalTiltChanged();
    }

    bool present = true;
    // Records the controller's last setActive call, so a test can see whether the controller
    // switched the source on.
    bool active = false;
    double tilt = 0;
};

// Handed to the controller in this order: touching the service mark opens the first page, and
// touching the maker logo opens the second.
const QUrl servicePage(QStringLiteral("https://subtitles.example.org/home"));
const QUrl makerPage(QStringLiteral("https://maker.example.org/"));

/** An about screen on a clock, settings file and tilt of its own, its text line 200 × 120 points. */
struct InfoHarness
{
    // Members are built in declaration order, so the directory, clock, tilt, settings and the
    // opened list all exist before the controller takes pointers to them. The open-page callback
    // records each URL and returns browserWorks, and setting that to false simulates a refused
    // page.
    explicit InfoHarness(const QStringList &preferredLanguages = {QStringLiteral("en-GB")})
        : settings(directory.filePath(QStringLiteral("settings.ini")))
        , controller(Platform{.time = &time, .settings = &settings, .tilt = &tilt}, preferredLanguages,
                     {servicePage, makerPage}, [this](const QUrl &url) {
                         opened.append(url);
                         return browserWorks;
                     })
    {
        start = time.now();
    }

    void load() { controller.viewDidLoad(); }
    // The picture cycle's timer is told apart by its 6000 ms interval. This returns null before
    // any such timer exists, so tickAt needs load to have run first.
    ManualTimer *cycleTimer() const
    {
        for (const auto &timer : time.timers) {
            if (timer && timer->interval == 6000)
                return timer;
        }
        return nullptr;
    }
    /** Steps the clock to `seconds` after the start, fires the swap timer when due, and draws a frame. */
    void at(double seconds)
    {
        // The clock is set before any timer fires, so each fired timer sees the new time. The 6000
        // ms cycle timer is left out here, so the cycle moves only when tickAt fires it.
        time.current = start + seconds;
        for (const auto &timer : std::as_const(time.timers)) {
            if (timer && timer->active && timer->interval != 6000)
                timer->fire();
        }
        controller.advance();
    }
    /** The cycle timer's tick at `seconds` after the start. */
    void tickAt(double seconds)
    {
        at(seconds);
        cycleTimer()->fire();
    }

    QTemporaryDir directory;
    ManualTimeSource time;
    FakeTilt tilt;
    UserSettings settings;
    QList<QUrl> opened;
    bool browserWorks = true;
    InfoController controller;
    double start = 0;
};
} // namespace

class tst_InfoController : public QObject
{
    Q_OBJECT

private slots:
    void theTableHoldsTwentySevenLanguages()
    {
        const auto &table = InfoController::infoSubtitles();
        QStringList codes;
        // Every language has four texts: the name, the production line, the service line and the
        // instructions. The loop collects the codes, so their order is checked as well.
        for (const auto &[code, texts] : table) {
            codes.append(code);
            QCOMPARE(texts.size(), 4);
            QCOMPARE(texts.at(0), QStringLiteral("Cinecue"));
            QVERIFY2(texts.at(2).contains(QStringLiteral("opensubtitles.org")), qPrintable(code));
        }
        QCOMPARE(codes.join(u' '), QStringLiteral("ara ben pob chi dan eng fre ger ell hin jav heb ita jpn may pan "
                                                  "pol por rus kor spa swe tha tur vie hun fin"));
        const QStringList english = InfoController::infoSubtitlesFor(QStringLiteral("eng"));
        QCOMPARE(english.at(1), QStringLiteral("Moonquay production"));
        QCOMPARE(english.at(2), QStringLiteral("Subtitles service powered by opensubtitles.org"));
        QCOMPARE(english.at(3), QStringLiteral("Search for subtitles, and tap the subtitles you want to watch!"));
        // Two codes may share texts. An unknown code such as "dut" gives an empty list.
        QCOMPARE(InfoController::infoSubtitlesFor(QStringLiteral("por")),
                 InfoController::infoSubtitlesFor(QStringLiteral("pob")));
        QCOMPARE(InfoController::infoSubtitlesFor(QStringLiteral("swe")).at(1),
                 InfoController::infoSubtitlesFor(QStringLiteral("dan")).at(1));
        QVERIFY(InfoController::infoSubtitlesFor(QStringLiteral("dut")).isEmpty());
    }

    void firstUserLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("production");

        // A stored list wins over the device languages. Without a stored list, the first device
        // language is mapped to its three-letter code, so de-DE gives ger. No device languages, or
        // a stored empty list, falls back to eng. A stored code without texts is returned as it
        // is.
        QTest::newRow("stored list") << QVariant(QStringList{"ger", "eng"}) << QStringList{"fr-FR"} << "ger"
                                     << "Moonquay Produktion";
        QTest::newRow("no list: the device's language") << QVariant() << QStringList{"de-DE", "en"} << "ger"
                                                        << "Moonquay Produktion";
        QTest::newRow("no list, no device language") << QVariant() << QStringList{} << "eng" << "Moonquay production";
        QTest::newRow("stored empty list") << QVariant(QStringList{}) << QStringList{"fr-FR"} << "eng"
                                           << "Moonquay production";
        QTest::newRow("a language without texts") << QVariant(QStringList{"dut"}) << QStringList{"en"} << "dut"
                                                  << "";
    }
    void firstUserLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, preferred);
        QFETCH(QString, first);
        QFETCH(QString, production);

        InfoHarness info(preferred);
        if (stored.isValid())
            info.settings.setUserLanguages(stored.toStringList());
        QCOMPARE(info.controller.firstUserLanguage(), first);

        info.load();
        // Before the first tick the label shows the first text, or nothing when the language has
        // no texts.
        QCOMPARE(info.controller.labelText(), production.isEmpty() ? QString() : QStringLiteral("Cinecue"));
        // Worked example: a tick at 6 s starts the fade-out, and at 7 s the second text, the
        // production line, takes its place.
        info.tickAt(6);
        info.at(7);
        QCOMPARE(info.controller.labelText(), production);
        // The pictures take turns whatever the text.
        QCOMPARE(info.controller.currentFrame(), InfoController::MoonquayImage);
        // The stored list is read, never written.
        QCOMPARE(info.settings.userLanguages().has_value(), stored.isValid());
    }

    void theCycleFadesOutPausesAndFadesIn()
    {
        InfoHarness info;
        info.load();
        QVERIFY(info.controller.timerRunning());
        QCOMPARE(info.cycleTimer()->interval, 6000);
        QVERIFY(info.cycleTimer()->repeating);

        // The title fades in after a second, in a second.
        QCOMPARE(info.controller.currentFrame(), InfoController::TitleImage);
        // Right after loading, every picture and the label are transparent. The title fades in
        // between 1 s and 2 s.
        QCOMPARE(info.controller.pictureOpacities(), (QList<double>{0, 0, 0, 0}));
        QCOMPARE(info.controller.labelOpacity(), 0.0);
        info.at(1.5);
        QVERIFY(info.controller.pictureOpacities().at(0) > 0 && info.controller.pictureOpacities().at(0) < 1);
        info.at(2);
        QCOMPARE(info.controller.pictureOpacities(), (QList<double>{1, 0, 0, 0}));
        QVERIFY(!info.controller.animating());

        // Each tick runs the same timeline: fade out from 6 to 7 s, swap the picture and text at
        // 7, pause until 8, then fade in until 9.
        info.tickAt(6);
        QCOMPARE(info.controller.animationCounter(), 1);
        QCOMPARE(info.controller.currentFrame(), InfoController::TitleImage); // still fading out
        QVERIFY(info.controller.animating());
        info.at(6.5);
        QVERIFY(info.controller.pictureOpacities().at(0) < 1 && info.controller.pictureOpacities().at(0) > 0);
        QCOMPARE(info.controller.labelText(), QStringLiteral("Cinecue"));
        info.at(7); // faded out: the next picture and text, still transparent
        QCOMPARE(info.controller.currentFrame(), InfoController::MoonquayImage);
        QCOMPARE(info.controller.labelText(), QStringLiteral("Moonquay production"));
        QCOMPARE(info.controller.pictureOpacities(), (QList<double>{0, 0, 0, 0}));
        QCOMPARE(info.controller.labelOpacity(), 0.0);
        info.at(8); // a second's pause
        QCOMPARE(info.controller.pictureOpacities(), (QList<double>{0, 0, 0, 0}));
        info.at(9); // and a second's fade-in
        QCOMPARE(info.controller.pictureOpacities(), (QList<double>{0, 1, 0, 0}));
        QCOMPARE(info.controller.labelOpacity(), 1.0);
        QVERIFY(!info.controller.animating());
    }

    void theCycleGoesRoundAndStartsAgain()
    {
        InfoHarness info;
        info.load();
        const QList<Picture> expected{InfoController::MoonquayImage, InfoController::OpenSubtitlesImage,
                                      InfoController::SearchImage, InfoController::TitleImage,
                                      InfoController::MoonquayImage};
        const QStringList english = InfoController::infoSubtitlesFor(QStringLiteral("eng"));
        for (int step = 0; step < expected.size(); ++step) {
            // Worked example for step 2: the tick is at 18 s and the check at 21 s. The counter is
            // 3, SearchImage is shown, and the label holds the fourth text. The opacity list is
            // indexed by the Picture value.
            const double tick = 6.0 * (step + 1);
            info.tickAt(tick);
            info.at(tick + 3);
            QCOMPARE(info.controller.animationCounter(), (step + 1) % 4);
            QCOMPARE(info.controller.currentFrame(), expected.at(step));
            QCOMPARE(info.controller.labelText(), english.at((step + 1) % 4));
            QList<double> opacities{0, 0, 0, 0};
            opacities[expected.at(step)] = 1;
            QCOMPARE(info.controller.pictureOpacities(), opacities);
        }
    }

    // A language chosen while the screen is shown is not read until the next viewDidAppear. Until
    // then the cycle keeps using the old language, as at 15 s.
    void aNewLanguageChoiceShowsOnTheNextAppearance()
    {
        InfoHarness info;
        info.settings.setUserLanguages({QStringLiteral("eng")});
        info.load();
        info.controller.viewDidAppear(390, 844);
        info.tickAt(6);
        info.at(9);
        QCOMPARE(info.controller.labelText(), QStringLiteral("Moonquay production"));

        info.settings.setUserLanguages({QStringLiteral("fre")}); // chosen in another screen
        info.tickAt(12);
        info.at(15);
        QCOMPARE(info.controller.labelText(), InfoController::infoSubtitlesFor(QStringLiteral("eng")).at(2));

        info.controller.viewDidAppear(390, 844); // back on this screen: the text shown changes at once
        QCOMPARE(info.controller.labelText(), InfoController::infoSubtitlesFor(QStringLiteral("fre")).at(2));
        info.tickAt(18);
        info.at(21);
        QCOMPARE(info.controller.labelText(), InfoController::infoSubtitlesFor(QStringLiteral("fre")).at(3));
    }

    // A text that is already fading out at the moment of appearance is left as it is. The swap at
    // 7 s then brings in the next text in the new language.
    void aTextFadingOutIsNotSwappedOnAppearance()
    {
        InfoHarness info;
        info.settings.setUserLanguages({QStringLiteral("eng")});
        info.load();
        info.tickAt(6); // text 0 fades out until 7; text 1 comes in then
        info.at(6.5);
        info.settings.setUserLanguages({QStringLiteral("fre")});
        info.controller.viewDidAppear(390, 844);
        QCOMPARE(info.controller.labelText(), QStringLiteral("Cinecue"));
        info.at(7);
        QCOMPARE(info.controller.labelText(), InfoController::infoSubtitlesFor(QStringLiteral("fre")).at(1));
    }

    // The hand rests 30 points away in the wider-than-tall view and at 0 in the upright one.
    void theHandSlidesInOnEveryAppearance_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("restOffset");
        QTest::newRow("upright") << 390.0 << 844.0 << 0.0;
        QTest::newRow("landscape") << 1024.0 << 768.0 << 30.0;
    }
    void theHandSlidesInOnEveryAppearance()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, restOffset);

        InfoHarness info;
        info.load();
        QCOMPARE(info.controller.handOpacity(), 0.0);
        // Appearing again at 20 s shows the slide restarting on every appearance: full opacity at
        // once, progress held at 0 for one second, then rising to 1 over the next second.
        for (double appear : {0.0, 20.0}) {
            info.at(appear);
            info.controller.viewDidAppear(width, height);
            QCOMPARE(info.controller.handOpacity(), 1.0);
            QCOMPARE(info.controller.handRestOffset(), restOffset);
            QCOMPARE(info.controller.handProgress(), 0.0); // its top at the bottom edge
            info.at(appear + 1);
            QCOMPARE(info.controller.handProgress(), 0.0);
            info.at(appear + 1.5);
            QVERIFY(info.controller.handProgress() > 0 && info.controller.handProgress() < 1);
            info.at(appear + 2);
            QCOMPARE(info.controller.handProgress(), 1.0);
            QCOMPARE(info.controller.labelOpacity(), 1.0);
        }
    }

    // Loading switches the tilt source on. A tilt of 0.5 sways the hand by 20 points, but -3 gives
    // only -40 rather than six times -20.
    void theHandSwaysWithTheTilt()
    {
        InfoHarness info;
        info.load();
        QVERIFY(info.tilt.active);
        info.tilt.tiltTo(0.5);
        QCOMPARE(info.controller.handSway(), 20.0);
        info.tilt.tiltTo(-3);
        QCOMPARE(info.controller.handSway(), -40.0);

        InfoHarness still;
        // Without a tilt source the controller never switches it on, and later tilt changes leave
        // the sway at 0.
        still.tilt.present = false; // a desktop: no tilt reported
        still.load();
        QVERIFY(!still.tilt.active);
        still.tilt.tiltTo(0.5);
        QCOMPARE(still.controller.handSway(), 0.0);
    }

    void touches_data()
    {
        QTest::addColumn<Picture>("view");
        QTest::addColumn<QUrl>("page");
        // Only the service mark and the maker logo open a page. Touching anything else opens
        // nothing.
        QTest::newRow("service's mark") << InfoController::OpenSubtitlesImage << servicePage;
        QTest::newRow("maker's logo") << InfoController::MoonquayImage << makerPage;
        QTest::newRow("title") << InfoController::TitleImage << QUrl();
        QTest::newRow("search picture") << InfoController::SearchImage << QUrl();
        QTest::newRow("elsewhere") << InfoController::OtherView << QUrl();
    }
    void touches()
    {
        QFETCH(Picture, view);
        QFETCH(QUrl, page);
        InfoHarness info;
        info.load();
        info.controller.touchesBegan(view);
        QCOMPARE(info.opened, page.isEmpty() ? QList<QUrl>{} : QList<QUrl>{page});
    }

    void aRefusedPageIsLoggedAndTold()
    {
        InfoHarness info;
        info.browserWorks = false;
        LogCapture log;
        info.controller.touchesBegan(InfoController::MoonquayImage);
        // The log line has no space after the colon. The alert's message must contain the refused
        // address.
        QCOMPARE(log.lines, QStringList{QStringLiteral("Failed to open url:https://maker.example.org/")});
        AlertState *alert = info.controller.alert();
        QVERIFY(alert->visible());
        QCOMPARE(alert->title(), QStringLiteral("No browser"));
        QVERIFY2(alert->message().contains(makerPage.toString()), qPrintable(alert->message()));
    }

    void anOpenedPageSaysNothing()
    {
        InfoHarness info;
        LogCapture log;
        info.controller.touchesBegan(InfoController::OpenSubtitlesImage);
        QCOMPARE(info.opened, QList<QUrl>{servicePage});
        QVERIFY(log.lines.isEmpty());
        // A page that opens writes nothing to the log and shows no alert.
        QVERIFY(!info.controller.alert()->visible());
    }

    void aMemoryWarningStopsTheCycleForGood()
    {
        InfoHarness info;
        info.load();
        info.tickAt(6);
        info.at(9);
        // After a memory warning the cycle timer stays stopped, even through a new appearance and
        // a minute of time. The second picture stays as it was, fully shown.
        info.controller.didReceiveMemoryWarning();
        QVERIFY(!info.controller.timerRunning());
        info.controller.viewDidAppear(390, 844);
        info.at(60);
        QVERIFY(!info.controller.timerRunning());
        QCOMPARE(info.controller.currentFrame(), InfoController::MoonquayImage);
        QCOMPARE(info.controller.pictureOpacities(), (QList<double>{0, 1, 0, 0}));
    }
};

QTEST_MAIN(tst_InfoController)
#include "tst_InfoController.moc"
