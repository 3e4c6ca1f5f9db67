/*
 * Tests the launcher's command-line parsing, its opening of subtitle files into a player window,
 * and its placing of that window. The argument tests feed QStringLists to playArgument and
 * listenFileArgument. The other tests go through playFile, which returns an owned QQuickWindow, or
 * nullptr and a warning, and then inspect the PlayerController found in it. Each of those tests
 * makes its own QQmlEngine with the qrc import path. They share one temporary directory and one
 * DesktopPlatform, both set up in initTestCase, which must run first. One test also runs the built
 * app as a child process to check its exit code.
 */
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "app/PlayerLauncher.h"
#include "platform/DesktopPlatform.h"
#include "player/PlayerController.h"
#include "player/PlayerFactory.h"
#include "storage/PlaybackStateStore.h"
#include "support/FakeAudioInput.h"
#include "support/ManualTimeSource.h"
#include "player/ListenController.h"
#include "player/RecordingAudioInput.h"

// Links the statically built QML plugin into this binary; each engine below still needs the
// qrc:/qt/qml import path added before playFile for its types to resolve.
Q_IMPORT_QML_PLUGIN(CinecuePlugin)

namespace {
/** The launcher's "--play FILE" on `platform`, its state kept in the documents directory as the app keeps it. */
QQuickWindow *playFile(QQmlEngine &engine, const Platform &platform, const QString &path)
{
    // A fresh default PlaybackStateStore is passed on every call; the state test later reads
    // through another default PlaybackStateStore and expects to find what the player wrote.
    return PlayerLauncher::playFile(engine, PlayerFactory(platform, PlaybackStateStore()), path);
}
} // namespace

class tst_PlayerLauncher : public QObject
{
    Q_OBJECT

private:
    // Every file written by write() lands here; initTestCase checks that the directory was
    // created.
    QTemporaryDir dir;
    // Returns the written file's path, or a null QString when the file cannot be opened or fewer
    // bytes are written than given; callers check isEmpty before using it.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Built in initTestCase, after the application names are set; every playFile call without
    // sound passes its platform().
    std::unique_ptr<DesktopPlatform> desktop;

private slots:
    void initTestCase()
    {
        UserSettings::applyApplicationNames();
        // DesktopCalls::None is passed, as the app-level calls are not exercised here.
        desktop = std::make_unique<DesktopPlatform>(DesktopPlatform::DesktopCalls::None);
        QVERIFY(dir.isValid());
    }
    void playArgument_data();
    void playArgument();
    void playFileOpensThePlayer();
    void playFileKeepsItsStateUnderItsAbsolutePath();
    void playFileReadsTheEncodingOfAByteOrderMark();
    void playFileReadsTheFormatItsContentShows();
    void playFileRefusesWhatIsNoSubtitle_data();
    void playFileRefusesWhatIsNoSubtitle();
    void listenFileArgument_data();
    void listenFileArgument();
    void theWindowOffersListeningWhereThereIsSound();
    void aListenFileThatCannotBeReadEndsTheLaunch();
    void theWindowIsPlacedOverTheMainWindow_data();
    void theWindowIsPlacedOverTheMainWindow();
};

// Shows the difference between null and empty: with no --play the result is a null QString, while
// "--play" with nothing after it gives an empty but non-null one.
void tst_PlayerLauncher::playArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("none") << QStringList{"cinecue"} << QString();
    QTest::newRow("separate") << QStringList{"cinecue", "--play", "film.srt"} << "film.srt";
    QTest::newRow("joined") << QStringList{"cinecue", "--play=/a b/film.srt"} << "/a b/film.srt";
    QTest::newRow("missing file") << QStringList{"cinecue", "--play"} << "";
    // The first element is the program name, so a lone "--play" there is never read as the option.
    QTest::newRow("program name is not an option") << QStringList{"--play"} << QString();
}

void tst_PlayerLauncher::playArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QString found = PlayerLauncher::playArgument(arguments);
    QCOMPARE(found, file);
    // QCOMPARE treats a null and an empty QString as equal, so this separate check keeps the
    // "none" and "missing file" rows apart.
    QCOMPARE(found.isNull(), file.isNull());
}

void tst_PlayerLauncher::playFileOpensThePlayer()
{
    // Windows-1252 bytes (é = 0xE9) and CRLF line ends, as many SubRip files come.
    const QString path = write(QStringLiteral("Film.srt"),
                               "1\r\n00:00:01,000 --> 00:00:02,500\r\nCaf\xE9 <i>noir</i>\r\n\r\n"
                               "2\r\n00:00:03,000 --> 00:00:04,000\r\nSecond\r\n\r\n");
    QVERIFY(!path.isEmpty());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The caller owns the returned window; the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QQuickWindow> window(playFile(engine, desktop->platform(), path));
    QVERIFY(window);
    auto *player = window->findChild<PlayerController *>();
    QVERIFY(player);
    QCOMPARE(player->subtitleCount(), 2);
    QCOMPARE(player->language(), "srt");
    // The first cue's "00:00:01,000" gives 1.0 seconds.
    QCOMPARE(player->subtitles().first().startSeconds, 1.0);
    // The 0xE9 byte comes out as é, and the <i> tags stay in the SubRip text.
    QCOMPARE(player->subtitles().first().text, QString::fromUtf8("Café <i>noir</i>"));
    // The screen is up and waiting for a start button.
    QVERIFY(player->controls()->playStackViewVisible());
    // The total time follows the last cue's end, 00:00:04,000.
    QCOMPARE(player->controls()->totalTimeText(), "00:00:04");
    // The window is named after the file.
    QCOMPARE(player->filmName(), "Film.srt");
    // Uses an en dash between the file name and the app name.
    QCOMPARE(window->title(), QString::fromUtf8("Film.srt – Cinecue"));
}

void tst_PlayerLauncher::playFileKeepsItsStateUnderItsAbsolutePath()
{
    const QString path = write(QStringLiteral("Kept.srt"),
                               "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n");
    QVERIFY(!path.isEmpty());
    // The working directory is saved and moved into the temporary directory, so the bare name
    // "Kept.srt" below resolves to the written file.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    {
        // Named relatively, kept absolutely.
        std::unique_ptr<QQuickWindow> window(playFile(engine, desktop->platform(), QStringLiteral("Kept.srt")));
        QVERIFY(window);
        auto *player = window->findChild<PlayerController *>();
        // The state key is the absolute path, even though the file was named relatively.
        QCOMPARE(player->playbackStateKey(), QFileInfo(path).absoluteFilePath());
        // Starts playback, shifts the cues by 0.1, then closes the view; the block's end destroys
        // the window before the state is read back.
        player->hitBigPlay();
        player->nudge(0.1);
        player->closeSubtitlesView();
    }
    // Restored before anything else, so later tests start from the original directory.
    QVERIFY(QDir::setCurrent(before));
    const PlaybackState kept = PlaybackStateStore().read(QFileInfo(path).absoluteFilePath());
    QCOMPARE(kept.shift, 0.1);
    QVERIFY(kept.resumeAt && *kept.resumeAt >= 1.0 && *kept.resumeAt < 2.0); // where the first cue began

    // The file is opened again by its absolute path, which matches the key stored by the first
    // run.
    std::unique_ptr<QQuickWindow> again(playFile(engine, desktop->platform(), path));
    auto *player = again->findChild<PlayerController *>();
    QVERIFY(player->resumeAvailable());
    QCOMPARE(player->shift(), 0.1);
    player->closeSubtitlesView(); // not started: the resume position stays
    // The whole stored PlaybackState is compared, not just the shift.
    QCOMPARE(PlaybackStateStore().read(path), kept);
}

void tst_PlayerLauncher::playFileReadsTheEncodingOfAByteOrderMark()
{
    // UTF-16 with its mark, as text editors save it; the import encoding is the default, UTF-8.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    std::unique_ptr<QQuickWindow> window(
        playFile(engine, desktop->platform(), QStringLiteral(CINECUE_TEST_DATA "/film-utf16le-bom.srt")));
    QVERIFY(window);
    auto *player = window->findChild<PlayerController *>();
    QVERIFY(player);
    QCOMPARE(player->subtitleCount(), 2);
    QCOMPARE(player->subtitles().first().text, QString::fromUtf8("Куда мы идём?"));
}

void tst_PlayerLauncher::playFileReadsTheFormatItsContentShows()
{
    // WebVTT saved under another format's name: its content decides.
    const QString path = write(QStringLiteral("Film.txt"),
                               "WEBVTT\n\n00:01.000 --> 00:02.500 align:start\n<i>Caf\xC3\xA9</i>\n\n"
                               "00:03.000 --> 01:00:04.000\nTom &amp; <c.yellow>Jerry</c>\n");
    QVERIFY(!path.isEmpty());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    std::unique_ptr<QQuickWindow> window(playFile(engine, desktop->platform(), path));
    QVERIFY(window);
    auto *player = window->findChild<PlayerController *>();
    QVERIFY(player);
    QCOMPARE(player->subtitleCount(), 2);
    QCOMPARE(player->subtitles().first().text, QString::fromUtf8("Café"));
    // Unlike the SubRip test, the <i> tag is taken out of the text and set as the italics flag.
    QVERIFY(player->subtitles().first().italics);
    // "00:02.500" has no hours part and gives 2.5.
    QCOMPARE(player->subtitles().first().endSeconds, 2.5);
    // "&amp;" becomes "&" and the <c.yellow> tag is dropped.
    QCOMPARE(player->subtitles().last().text, QStringLiteral("Tom & Jerry"));
    // "01:00:04.000" gives 3600 + 4 = 3604 seconds.
    QCOMPARE(player->subtitles().last().endSeconds, 3604.0);
}

void tst_PlayerLauncher::playFileRefusesWhatIsNoSubtitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Empty bytes mean no file is written, so the path names a file that does not exist.
    QTest::newRow("missing") << "absent.srt" << QByteArray() << "ERROR: cannot read .*absent.srt: ";
    // A device without end is refused at the import limit, not read to its end.
    QTest::newRow("endless") << "/dev/zero" << QByteArray()
                             << "ERROR: cannot read /dev/zero: larger than 33554432 bytes$";
    // The pattern accepts either 0 or 1 found cues for text that is not SubRip.
    QTest::newRow("not SubRip") << "notes.txt" << QByteArray("just some words\nand more\n")
                                << "ERROR: .*notes.txt: fewer than 2 cues \\(found [01]\\): not a usable SubRip file";
    QTest::newRow("one cue") << "one.srt" << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nAlone\n")
                             << "ERROR: .*one.srt: fewer than 2 cues \\(found 1\\): not a usable SubRip file";
}

void tst_PlayerLauncher::playFileRefusesWhatIsNoSubtitle()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // Absolute names such as /dev/zero are used as given; empty bytes give a path in the temporary
    // directory with no file; anything else is written first.
    const QString path = name.startsWith(u'/') ? name : bytes.isEmpty() ? dir.filePath(name) : write(name, bytes);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The pattern is anchored at the start of the warning; if no matching warning is emitted, the
    // test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + error));
    QCOMPARE(playFile(engine, desktop->platform(), path), nullptr);
}

void tst_PlayerLauncher::listenFileArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // A --play argument without --listen-file gives a null QString.
    QTest::newRow("none") << QStringList{"cinecue", "--play", "film.srt"} << QString();
    QTest::newRow("separate") << QStringList{"cinecue", "--play", "film.srt", "--listen-file", "film.wav"}
                              << "film.wav";
    // --listen-file is found even when it comes before --play.
    QTest::newRow("joined") << QStringList{"cinecue", "--listen-file=/a b/film.wav", "--play", "f.srt"}
                            << "/a b/film.wav";
    QTest::newRow("missing file") << QStringList{"cinecue", "--listen-file"} << "";
}

void tst_PlayerLauncher::listenFileArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QString found = PlayerLauncher::listenFileArgument(arguments);
    QCOMPARE(found, file);
    QCOMPARE(found.isNull(), file.isNull());
}

namespace {
// Searches depth first, checking the item itself before its children, and returns the first item
// with that objectName, or nullptr when none has it.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}
} // namespace

void tst_PlayerLauncher::theWindowOffersListeningWhereThereIsSound()
{
    const QString path = write(QStringLiteral("Heard.srt"),
                               "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    FakeAudioInputFactory audio;
    // A copy of the desktop platform with a fake audio factory; the unchanged platform has no
    // audio.
    Platform withSound = desktop->platform();
    withSound.audio = &audio;
    // The same engine and file are used with sound and without it.
    for (const bool sound : {true, false}) {
        std::unique_ptr<QQuickWindow> window(
            playFile(engine, sound ? withSound : desktop->platform(), path));
        QVERIFY(window);
        auto *listener = window->findChild<ListenController *>();
        // A ListenController exists only when the platform has audio.
        QCOMPARE(listener != nullptr, sound);
        auto *button = findItem(window->contentItem(), QStringLiteral("listenButton"));
        QVERIFY(button);
        // The button is in the window either way, but it is shown only when there is sound.
        QCOMPARE(button->isVisible(), sound);
        if (!sound)
            continue;
        // The button listens; what is heard goes nowhere but the matcher.
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(listener->state(), ListenController::Listening);
        // last() is the most recent input the fake factory made; listening must have started it.
        QVERIFY(audio.last() && audio.last()->running);
        auto *view = findItem(window->contentItem(), QStringLiteral("listenView"));
        QVERIFY(view && view->isVisible());
        // Cancelling must hide the listen view again.
        listener->cancel();
        QVERIFY(!view->isVisible());
    }
}

void tst_PlayerLauncher::aListenFileThatCannotBeReadEndsTheLaunch()
{
    const QString missing = dir.filePath(QStringLiteral("no such recording.wav"));
    ManualTimeSource time;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ERROR: cannot listen to .*no such recording.wav")));
    // The launcher function alone: an unreadable recording returns false and logs the error.
    QVERIFY(!PlayerLauncher::openListenFile(missing, time));

    // The app says so and ends, before any window.
    const QString film = write(QStringLiteral("Launch.srt"),
                               "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n");
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child app gets a home, settings, data and runtime folder inside the temporary directory,
    // and the offscreen platform, so it needs no display.
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Created because XDG_RUNTIME_DIR above points to it.
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(CINECUE_BIN_DIR "/cinecue"), {QStringLiteral("--play"), film,
                                                           QStringLiteral("--listen-file"), missing});
    QVERIFY(app.waitForFinished(20000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    // Exit code 1, with a normal exit rather than a crash, is the launch that refused the file.
    QCOMPARE(app.exitCode(), 1);
    QVERIFY2(app.readAllStandardError().contains("ERROR: cannot listen to"), "no error line");
}

void tst_PlayerLauncher::theWindowIsPlacedOverTheMainWindow_data()
{
    // The main window relative to the screen's available area: from its top-left corner, or (bottom)
    // from its bottom-left corner; the player's size; where the player's top-left corner goes.
    QTest::addColumn<QRect>("main");
    QTest::addColumn<bool>("fromBottom");
    QTest::addColumn<QSize>("player");
    QTest::addColumn<QPoint>("expected");
    // The main window's centre is (350, 250); a 200 × 100 player centred there starts at (250,
    // 200).
    QTest::newRow("centred over it") << QRect(200, 50, 300, 400) << false << QSize(200, 100) << QPoint(250, 200);
    // Centring would put x at 50 − 150 = −100, so x is raised to 0, the left edge.
    QTest::newRow("kept off the left edge") << QRect(0, 100, 100, 100) << false << QSize(300, 100) << QPoint(0, 100);
    // Relative to the bottom: centred at y = −75, the player would start at −225 and run to +75,
    // past the edge, so it is moved up to −300, which puts its bottom on the edge.
    QTest::newRow("kept off the bottom edge")
        << QRect(100, -150, 200, 150) << true << QSize(100, 300) << QPoint(150, -300);
}

void tst_PlayerLauncher::theWindowIsPlacedOverTheMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(bool, fromBottom);
    QFETCH(QSize, player);
    QFETCH(QPoint, expected);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    // The screen must be large enough that the rows' rectangles fit inside its available area.
    QVERIFY(available.width() >= 600 && available.height() >= 500);
    // With fromBottom, the origin is one pixel below the available area, so negative y values
    // count up from the bottom edge.
    const QPoint origin = fromBottom ? QPoint(available.left(), available.bottom() + 1) : available.topLeft();
    QWindow mainWindow;
    mainWindow.setGeometry(main.translated(origin));
    QWindow window;
    window.resize(player);
    PlayerLauncher::placeOver(&window, &mainWindow);
    QCOMPARE(window.position(), expected + origin);

    // Alone, it goes to the middle of the screen.
    PlayerLauncher::placeOver(&window, nullptr);
    // Without a main window, the player is centred on the available area.
    QCOMPARE(window.geometry().center(), available.center());
}

// QTEST_MAIN rather than the GUI-less form, because the tests need a GUI application for windows
// and primaryScreen.
QTEST_MAIN(tst_PlayerLauncher)
#include "tst_PlayerLauncher.moc"
