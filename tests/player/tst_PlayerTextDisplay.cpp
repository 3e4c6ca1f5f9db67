/*
 * Exercises the subtitle text display through a PlayerFixture. Each test builds a fixture from
 * cues, and optionally a language and a settings file. It drives the player through its button and
 * gesture methods, then reads back the display's label, font, colour, button opacities, top margin
 * and frame. Qt Test runs initTestCase before every other slot, so the fixture's settings exist
 * before any fixture is built. Persistence is checked by reading the settings file again, either
 * through a fresh TestUserSettings or through a second fixture that opens the same file.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QtTest>

#include "PlayerFixture.h"
#include "player/PlayerClock.h"

using PlayerTestCues::cue;

class tst_PlayerTextDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PlayerFixture::initSettings(); }
    void labels_data();
    void labels();
    void showingACueLogsAndAnnouncesIt();
    void fonts_data();
    void fonts();
    void sizeStepsDown();
    void sizeStepsUp();
    void sizeAndNightModeOutliveTheScreen();
    void nightMode();
    void marginSteps_data();
    void marginSteps();
    void longCueWrapsAndIsCutOff();
    void aLongCueMovedDownKeepsClearOfTheControls();
    void nothingIsLaidOutBeforeTheFirstCue();
};

void tst_PlayerTextDisplay::labels_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // U+2067 is the Unicode right-to-left isolate mark. Hebrew and Arabic labels are expected to
    // start with it, and the Persian row is expected to get none.
    const QString rli(QChar(0x2067));
    QTest::newRow("italic tags removed") << "eng" << "I <i>said</i> no" << "I said no";
    QTest::newRow("font tag removed") << "eng" << "<font color=\"#ff0000\">Red</font>\nline"
                                      << "Red\nline";
    // Everything from "<" to the next ">" is dropped as if it were a tag. So "1 < 2 and 3 > 2"
    // keeps only "1 " and " 2", which gives "1  2" with two spaces.
    QTest::newRow("not a tag") << "eng" << "1 < 2 and 3 > 2" << "1  2";
    QTest::newRow("hebrew") << "heb" << QString::fromUtf8("<b>שלום</b>") << rli + QString::fromUtf8("שלום");
    QTest::newRow("arabic") << "ara" << QString::fromUtf8("مرحبا") << rli + QString::fromUtf8("مرحبا");
    QTest::newRow("persian gets nothing") << "per" << QString::fromUtf8("سلام") << QString::fromUtf8("سلام");
}

void tst_PlayerTextDisplay::labels()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, label);
    PlayerFixture f({cue(1, 2, text)}, language);
    // The conversion is checked on its own and again once play shows the cue, so the shown text
    // must match getLabel.
    QCOMPARE(f.text().getLabel(text), label);
    f.player->hitBigPlay();
    QCOMPARE(f.text().text(), label);
}

void tst_PlayerTextDisplay::showingACueLogsAndAnnouncesIt()
{
    PlayerFixture f({cue(1, 2, "<i>Hello</i> there")});
    QSignalSpy announced(&f.text(), &PlayerTextDisplay::announcement);
    // Hiding the text first means the play press itself must make it visible again. Between them,
    // the spy above and the expected info log count exactly one announcement and one log line.
    f.text().hideCueText();
    QTest::ignoreMessage(QtInfoMsg, "Subtitle label = Hello there");
    f.player->hitBigPlay();
    QVERIFY(f.text().textVisible());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().toString(), "Hello there");
}

void tst_PlayerTextDisplay::fonts_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italics");
    QTest::newRow("regular") << false << false;
    QTest::newRow("bold") << true << false;
    QTest::newRow("italic") << false << true;
    QTest::newRow("bold wins over italics") << true << true;
}

void tst_PlayerTextDisplay::fonts()
{
    QFETCH(bool, bold);
    QFETCH(bool, italics);
    // Play shows the plain cue, and fast forward moves to the styled one. One plus press lifts the
    // size from 17 to 22, so the pixel size checked below comes from a changed setting.
    PlayerFixture f({cue(1, 2, "plain"), cue(3, 4, "styled", bold, italics)});
    f.player->hitBigPlay();
    f.player->didPressFastForward();
    f.player->didPressPlus();

    const QFont font = f.text().font();
    QCOMPARE(font.family(), PlayerTextDisplay::subtitleFontFamily());
    QCOMPARE(font.pixelSize(), 22);
    QCOMPARE(font.bold(), bold);
    // When both flags are set, bold is applied and italics are dropped.
    QCOMPARE(font.italic(), italics && !bold);
    // The family is a real, installed sans-serif face with the weights and slants asked for.
    QVERIFY(QFontDatabase::hasFamily(font.family()));
    // QFontInfo describes the face the system actually matched, so the bold, italic and
    // fixed-pitch checks test the installed font, not only the requested QFont.
    const QFontInfo info(font);
    QCOMPARE(info.family(), font.family());
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.italic(), italics && !bold);
    QVERIFY(!info.fixedPitch());

    // Moving back to an unstyled cue must clear bold and italics again.
    f.player->didPressRewind(); // back to the plain cue
    QVERIFY(!f.text().font().bold());
    QVERIFY(!f.text().font().italic());
}

void tst_PlayerTextDisplay::sizeStepsDown()
{
    PlayerFixture f;
    f.player->hitBigPlay();
    QList<int> sizes;
    QList<double> minusOpacities;
    for (int i = 0; i < 4; ++i) {
        f.player->didPressMinus();
        sizes << f.text().fontSize();
        minusOpacities << f.text().minusOpacity();
    }
    // Each minus press lowers the size by 5: 17 becomes 12, then 7, which is the floor. Further
    // presses stay at 7, and the minus button's opacity drops to 0.5 once the floor is reached.
    QCOMPARE(sizes, (QList<int>{12, 7, 7, 7}));
    QCOMPARE(minusOpacities, (QList<double>{1.0, 0.5, 0.5, 0.5}));
    QCOMPARE(f.text().plusOpacity(), 1.0);
    QCOMPARE(f.text().font().pixelSize(), 7);
    QCOMPARE(f.settings.fontSize(), 7);
    // A fresh TestUserSettings reading the same file shows the size was written to disk, not just
    // held in memory.
    QCOMPARE(TestUserSettings(f.settings.fileName()).fontSize(), 7);
}

void tst_PlayerTextDisplay::sizeStepsUp()
{
    PlayerFixture f;
    f.player->hitBigPlay();
    QCOMPARE(f.text().plusOpacity(), 1.0);
    QCOMPARE(f.text().minusOpacity(), 1.0);
    // Nothing is stored until the user changes the size.
    QCOMPARE(f.settings.fontSize(), 0);
    for (int i = 0; i < 16; ++i)
        f.player->didPressPlus();
    // Sixteen plus presses give 17 + 16 × 5 = 97. The next press reaches 102, the ceiling, where
    // the plus opacity falls to 0.5 and later presses change nothing.
    QCOMPARE(f.text().fontSize(), 97);
    QCOMPARE(f.text().plusOpacity(), 1.0);
    f.player->didPressPlus();
    QCOMPARE(f.text().fontSize(), 102);
    QCOMPARE(f.text().plusOpacity(), 0.5);
    f.player->didPressPlus();
    QCOMPARE(f.text().fontSize(), 102);
    f.player->didPressMinus();
    QCOMPARE(f.text().fontSize(), 97);
    QCOMPARE(f.text().plusOpacity(), 1.0);
}

void tst_PlayerTextDisplay::sizeAndNightModeOutliveTheScreen()
{
    QString settingsFile;
    {
        PlayerFixture f;
        settingsFile = f.settings.fileName();
        f.player->hitBigPlay();
        f.player->didPressPlus();
        f.player->didPressEye();
        f.player->slideToDownRecognizer();
        QCOMPARE(f.text().subtitleTopMargin(), 50);
    }
    // Size 22 and red text come back from the file, but the margin of 50 does not: the new fixture
    // starts at 0.
    PlayerFixture next(PlayerTestCues::evenCues(3), QStringLiteral("eng"), settingsFile);
    QCOMPARE(next.text().fontSize(), 22);
    QCOMPARE(next.text().color(), QColor(Qt::red));
    QVERIFY(next.text().eyeRedVisible());
    QVERIFY(!next.text().eyeVisible());
    QCOMPARE(next.text().subtitleTopMargin(), 0);
    next.player->hitBigPlay();
    QCOMPARE(next.text().font().pixelSize(), 22);
}

void tst_PlayerTextDisplay::nightMode()
{
    PlayerFixture f;
    QCOMPARE(f.text().color(), QColor(Qt::white));
    QVERIFY(f.text().eyeVisible());
    QVERIFY(!f.text().eyeRedVisible());
    f.player->hitBigPlay();
    f.player->didPressEye();
    QCOMPARE(f.text().color(), QColor(Qt::red));
    QVERIFY(!f.text().eyeVisible());
    QVERIFY(f.text().eyeRedVisible());
    QVERIFY(f.settings.redText());
    // Toggling night mode leaves the player controls active.
    QVERIFY(f.controls().playerControlsActive());
    f.player->didPressEye();
    QCOMPARE(f.text().color(), QColor(Qt::white));
    QVERIFY(!f.settings.redText());
}

void tst_PlayerTextDisplay::marginSteps_data()
{
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QList<int>>("down");
    // The margin moves in steps of 50 per slide. Phones stop at 100 and pads at 200.
    QTest::newRow("phone") << false << QList<int>{50, 100, 100, 100, 100};
    QTest::newRow("pad") << true << QList<int>{50, 100, 150, 200, 200};
}

void tst_PlayerTextDisplay::marginSteps()
{
    QFETCH(bool, pad);
    QFETCH(QList<int>, down);
    PlayerFixture f;
    f.player->setPadIdiom(pad);
    f.player->hitBigPlay();
    // The frame's designed y is taken after play lays out the first cue. Every later y is this
    // value plus the current margin.
    const double designedY = f.text().frame().y();
    QList<int> margins;
    for (int i = 0; i < down.size(); ++i) {
        f.player->slideToDownRecognizer();
        margins << f.text().subtitleTopMargin();
    }
    QCOMPARE(margins, down);
    QCOMPARE(f.text().frame().y(), designedY + down.last());
    margins.clear();
    for (int i = 0; i < down.size(); ++i) {
        f.player->slideToUpRecognizer();
        margins << f.text().subtitleTopMargin();
    }
    QCOMPARE(margins.last(), 0);
    // The first slide up from the largest margin lowers it by one step of 50.
    QCOMPARE(margins.first(), down.last() - 50);
    QCOMPARE(f.text().frame().y(), designedY);
}

void tst_PlayerTextDisplay::longCueWrapsAndIsCutOff()
{
    const QString longText = QStringLiteral(
        "This cue is long enough to wrap over a good many lines in a narrow text area, "
        "so long that it runs past the designed height of the area and is cut off there, "
        "which is what happens to cues that nobody could read in one glance anyway.");
    PlayerFixture f({cue(1, 2, "Short"), cue(3, 4, longText)});
    // The designed area runs from (20, 40) with size 200 × 120. A short cue's frame keeps that
    // top-left corner and width, but its height fits the text.
    f.player->setDesignedTextArea(QRectF(20, 40, 200, 120), 17);
    f.player->hitBigPlay();
    const double oneLine = f.text().frame().height();
    QVERIFY(oneLine > 10 && oneLine < 40);
    QCOMPARE(f.text().frame().topLeft(), QPointF(20, 40));
    QCOMPARE(f.text().frame().width(), 200.0);

    f.player->didPressFastForward();
    // The long cue is cut off at the designed height of 120, and labelMaxHeight reports the same
    // limit.
    QCOMPARE(f.text().frame().height(), 120.0);
    QCOMPARE(f.text().frame().width(), 200.0);
    QCOMPARE(f.text().labelMaxHeight(), 120);

    // A wider area lays the same cue out again, now on fewer lines.
    f.player->setDesignedTextArea(QRectF(20, 40, 2000, 120), 17);
    QVERIFY(f.text().frame().height() < 120.0);
    QVERIFY(f.text().frame().height() >= oneLine);
}

void tst_PlayerTextDisplay::aLongCueMovedDownKeepsClearOfTheControls()
{
    const QString longText = QStringLiteral(
        "This cue is long enough to wrap over a good many lines in a narrow text area, "
        "so long that it runs past the designed height of the area and is cut off there, "
        "which is what happens to cues that nobody could read in one glance anyway.");
    PlayerFixture f({cue(1, 2, longText), cue(3, 4, "Short"), cue(5, 6, "Last")});
    f.player->setDesignedTextArea(QRectF(20, 40, 200, 200), 17); // the strip and panel start at 240
    f.player->hitBigPlay(); // the controls show
    // Two slides down give a margin of 100, so y = 40 + 100 = 140. While the controls show, the
    // bottom is held at 240, which leaves the long cue 100 of height.
    f.player->slideToDownRecognizer();
    f.player->slideToDownRecognizer();
    QCOMPARE(f.text().frame().y(), 140.0);
    QCOMPARE(f.text().frame().bottom(), 240.0);

    // Faded, the controls leave the room below to the text, as far as its maximum height.
    f.countdown().fire();
    QCOMPARE(f.text().frame().y(), 140.0);
    QCOMPARE(f.text().frame().height(), 200.0);

    // Back up, they push it above them again.
    f.controls().keepPlayerControlsActive();
    QCOMPARE(f.text().frame().bottom(), 240.0);

    // A cue that fits above them keeps its height either way.
    f.player->didPressFastForward();
    // "Short" fits in the 100 above the controls, so fading them does not change its height.
    const double oneLine = f.text().frame().height();
    QVERIFY(oneLine > 10 && oneLine < 50);
    f.countdown().fire();
    QCOMPARE(f.text().frame().height(), oneLine);
    QCOMPARE(f.text().frame().y(), 140.0);
}

void tst_PlayerTextDisplay::nothingIsLaidOutBeforeTheFirstCue()
{
    PlayerFixture f;
    // Before any cue is shown, the frame is the whole designed area. Starting the film leaves it
    // untouched.
    QCOMPARE(f.text().frame(), QRectF(20, 40, 600, 200));
    QCOMPARE(f.text().text(), QString());
    f.player->hitBigPlayMovieBegins();
    QCOMPARE(f.text().frame(), QRectF(20, 40, 600, 200));
}

// QTEST_MAIN creates an application object here, which the font checks need because they query
// QFont, QFontInfo and QFontDatabase.
QTEST_MAIN(tst_PlayerTextDisplay)
#include "tst_PlayerTextDisplay.moc"
