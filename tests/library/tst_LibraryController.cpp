// The library screen's rules: opening a row, deleting rows that share an identifier, importing from
// the file chooser and from links one at a time, and failed imports that leave the library alone.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>
#include <vector>

#include "storage/SubtitleListStore.h"
#include "storage/CueStore.h"
#include "library/LibraryController.h"
#include "player/PlayerFactory.h"
#include "storage/SubtitleLibrary.h"
#include "platform/JsonFile.h"
#include "platform/NetworkLimits.h"
#include "platform/SocialNetwork.h"
#include "platform/UserSettings.h"
#include "player/PlayerController.h"
#include "storage/PlaybackStateStore.h"
#include "support/FakeIdleTimer.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LogCapture.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingRating.h"
#include "support/SmallDisk.h"
#include "ui/AlertState.h"
#include "ui/SubtitleRowModel.h"

using namespace Qt::StringLiterals;


namespace {
/** A SubRip file of `count` cues whose texts begin with `label`. */
QByteArray srt(const QString &label, int count = 2)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += QByteArray::number(i + 1) + "\r\n";
        text += "00:00:0" + QByteArray::number(i + 1) + ",000 --> 00:00:0" + QByteArray::number(i + 1) + ",900\r\n";
        text += label.toUtf8() + " " + QByteArray::number(i + 1) + "\r\n\r\n";
    }
    return text;
}

SubtitleDescription stored(const QString &id, const QString &name, const QString &language = u"eng"_s)
{
    SubtitleDescription d;
    d.movieName = name;
    d.setLanguage(language);
    d.IDSubtitleFile = id;
    d.movieYear = u"2019"_s;
    d.downloadsCount = u"10"_s;
    return d;
}

QList<Cue> cues(const QString &label, int count = 2)
{
    QList<Cue> parts;
    for (int i = 0; i < count; ++i) {
        Cue part = Cue::initWithIndex(QString::number(i + 1), u"00:00:01,000"_s,
                                                              u"00:00:01,900"_s, u"%1 %2"_s.arg(label).arg(i + 1));
        part.startSeconds = 1 + 2 * i;
        part.endSeconds = 1.9 + 2 * i;
        parts.append(part);
    }
    return parts;
}

/** The description as the list file gives it back (an absent text is stored as the empty one). */
SubtitleDescription roundTrip(const SubtitleDescription &d)
{
    return SubtitleDescription::initWithDictionary(d.getDictionaryFromSubtitleDescription());
}

QStringList idsOf(const QList<SubtitleDescription> &list)
{
    QStringList ids;
    for (const SubtitleDescription &d : list)
        ids.append(d.IDSubtitleFile.value_or(u"<absent>"_s));
    return ids;
}

QStringList textsOf(const QList<Cue> &parts)
{
    QStringList texts;
    for (const Cue &part : parts)
        texts.append(part.text);
    return texts;
}

/** Every file of the documents directory with its bytes. */
QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> files;
    const QDir documents(JsonFile::documentsDirectory());
    for (const QString &name : documents.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(documents.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}
} // namespace

class tst_LibraryController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    ManualTimeSource m_time;
    FakeIdleTimer m_idleTimer;
    RecordingRating m_rating;
    RecordingAnalytics m_analytics;
    NoSocialNetwork m_socialNetwork;
    std::unique_ptr<UserSettings> m_settings;
    FakeNetworkAccessManager m_fakeNetwork;
    QNetworkAccessManager m_realNetwork;
    std::vector<std::unique_ptr<PlayerController>> m_players;
    SubtitleListStore m_list;
    CueStore m_store;

    /** The libraries and player factories of this test's screens; they outlive the screens. */
    std::vector<std::unique_ptr<SubtitleLibrary>> m_libraries;
    std::vector<std::unique_ptr<PlayerFactory>> m_factories;

    /**
     * A library screen, on a library of its own that imports over the fake network, or over a real
     * one that reads the files it is given.
     */
    std::unique_ptr<LibraryController> library(bool realNetwork = false)
    {
        const Platform platform{.time = &m_time, .idleTimer = &m_idleTimer, .rating = &m_rating,
                                .analytics = &m_analytics, .settings = m_settings.get(),
                                .socialNetwork = &m_socialNetwork,
                                .network = realNetwork ? &m_realNetwork : &m_fakeNetwork};
        m_libraries.push_back(std::make_unique<SubtitleLibrary>(platform));
        m_factories.push_back(std::make_unique<PlayerFactory>(
            platform, m_libraries.back()->playbackStates(),
            [this](PlayerController *player) { m_players.emplace_back(player); }));
        return std::make_unique<LibraryController>(*m_libraries.back(), *m_factories.back(), *m_settings);
    }

    /** The file at `name` in this test's folder, holding `bytes`; its link. */
    QUrl file(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_files.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return QUrl::fromLocalFile(f.fileName());
    }

    /** Waits until the library has no import under way. */
    static bool importsDone(LibraryController &screen)
    {
        return QTest::qWaitFor([&] { return !screen.thinking(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(u"Cinecue"_s);
        QCoreApplication::setApplicationName(u"Cinecue"_s);
        QVERIFY(m_files.isValid());
        m_settings = std::make_unique<UserSettings>(m_files.filePath(u"settings.ini"_s));
    }

    void init()
    {
        m_players.clear();
        m_factories.clear();
        m_libraries.clear(); // each finishes its changes first
        QDir documents(JsonFile::documentsDirectory());
        QVERIFY(documents.removeRecursively());
        QVERIFY(QDir().mkpath(documents.path()));
        m_fakeNetwork.requests.clear();
        m_fakeNetwork.respond = nullptr;
        m_fakeNetwork.defaultResponse = {};
    }

    // --- Opening -----------------------------------------------------------------------------

    void aRowOpensItsStoredCuesInThePlayer()
    {
        QVERIFY(m_store.writeSubtitles(cues(u"first"_s), u"1954"_s));
        QVERIFY(m_store.writeSubtitles(cues(u"second"_s, 3), u"Film.srt"_s));
        const SubtitleDescription imported = roundTrip(stored(u"Film.srt"_s, u"Film.srt"_s, u"srt"_s));
        m_list.writeSubtitleList({stored(u"1954"_s, u"Rear Window"_s), imported});
        auto screen = library();
        screen->viewDidAppear();
        QCOMPARE(screen->rows()->count(), 2);

        screen->didSelectRow(1);
        QCOMPARE(m_players.size(), size_t(1));
        const PlayerController &player = *m_players.front();
        QCOMPARE(textsOf(player.subtitles()), QStringList({"second 1", "second 2", "second 3"}));
        QCOMPARE(player.language(), u"srt"_s);
        QCOMPARE(player.currentSubtitleDescription(), imported);
        QCOMPARE(screen->player(), m_players.front().get());
        QVERIFY(!screen->alert()->visible());

        LogCapture log;
        screen->didSelectRow(2);
        screen->didSelectRow(-1);
        QCOMPARE(m_players.size(), size_t(1));
        QCOMPARE(log.lines.count(u"ERROR: Selected an invalid element"_s), 2);
    }

    void aSubtitleWithoutCuesIsNeverPlayed_data()
    {
        QTest::addColumn<QByteArray>("cueFile");
        QTest::newRow("no cue file") << QByteArray();
        QTest::newRow("an empty list of cues") << QByteArray("[]");
        QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n");
    }

    void aSubtitleWithoutCuesIsNeverPlayed()
    {
        QFETCH(QByteArray, cueFile);
        if (!cueFile.isNull()) {
            QFile f(m_store.getSubtitlePath(u"Lost.srt"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cueFile);
        }
        m_list.writeSubtitleList({stored(u"Lost.srt"_s, u"Lost Film"_s)});
        auto screen = library();
        screen->viewDidAppear();

        screen->didSelectRow(0);
        QVERIFY(m_players.empty());
        QVERIFY(screen->alert()->visible());
        QCOMPARE(screen->alert()->title(), u"Subtitle problem"_s);
        QVERIFY2(screen->alert()->message().contains(u"“Lost Film” cannot be played"_s),
                 qPrintable(screen->alert()->message()));
        QCOMPARE(screen->rows()->count(), 1); // the row stays, for the user to delete
    }

    // --- Deleting ----------------------------------------------------------------------------

    void deletingRemovesTheRowsOwnEntryAndTheCueFileWithTheLastName()
    {
        // Rows 0 and 2 share the identifier Film.srt (stored before imports kept names apart).
        const SubtitleDescription first = roundTrip(stored(u"Film.srt"_s, u"Film, first import"_s, u"upl"_s));
        const SubtitleDescription other = roundTrip(stored(u"1954"_s, u"Rear Window"_s));
        const SubtitleDescription second = roundTrip(stored(u"Film.srt"_s, u"Film, second import"_s, u"srt"_s));
        m_list.writeSubtitleList({first, other, second});
        QVERIFY(m_store.writeSubtitles(cues(u"film"_s), u"Film.srt"_s));
        QVERIFY(m_store.writeSubtitles(cues(u"window"_s), u"1954"_s));
        auto screen = library();
        screen->viewDidAppear();

        // The second row of the name goes, not the first entry with its identifier; the cues stay
        // for the first.
        LogCapture log;
        screen->commitDeleteRow(2);
        screen->finishDeletions();
        screen->waitForFiles();
        QVERIFY(log.lines.contains(u"row = 2"_s));
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>({first, other}));
        QCOMPARE(screen->subtitles(), QList<SubtitleDescription>({first, other}));
        QCOMPARE(textsOf(m_store.readSubtitles(u"Film.srt"_s)), QStringList({"film 1", "film 2"}));

        // The remaining row of the name still plays.
        screen->didSelectRow(0);
        QCOMPARE(m_players.size(), size_t(1));
        QCOMPARE(m_players.back()->playbackStateKey(), u"Film.srt"_s); // its shift and resume position

        // Its last entry gone, the cue file goes too; the other subtitle keeps its own.
        screen->commitDeleteRow(0);
        screen->finishDeletions();
        screen->waitForFiles();
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>({other}));
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"Film.srt"_s)));
        QVERIFY(QFile::exists(m_store.getSubtitlePath(u"1954"_s)));

        // The last row: an empty table and a list file holding an empty array.
        screen->commitDeleteRow(0);
        screen->finishDeletions();
        screen->waitForFiles();
        QCOMPARE(screen->rows()->count(), 0);
        QFile list(m_list.getSubtitlePath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(list.readAll()).array(), QJsonArray());
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"1954"_s)));
    }

    void deletingTwoEqualEntriesOneByOne()
    {
        // The same description twice (appended twice): each delete takes one entry; the cues go with the last.
        const SubtitleDescription twice = roundTrip(stored(u"1954"_s, u"Rear Window"_s));
        m_list.writeSubtitleList({twice, twice});
        QVERIFY(m_store.writeSubtitles(cues(u"window"_s), u"1954"_s));
        auto screen = library();
        screen->viewDidAppear();

        // The player's state goes with the cue file, and only then; another subtitle's stays.
        const PlaybackStateStore states;
        const PlaybackState remembered{.shift = 1.5, .resumeAt = 600.0};
        QVERIFY(states.write(u"1954"_s, remembered));
        QVERIFY(states.write(u"1955"_s, remembered));

        screen->commitDeleteRow(1);

        screen->finishDeletions();
        screen->waitForFiles();
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>({twice}));
        QVERIFY(QFile::exists(m_store.getSubtitlePath(u"1954"_s)));
        QCOMPARE(states.read(u"1954"_s), remembered);
        screen->commitDeleteRow(0);
        screen->finishDeletions();
        screen->waitForFiles();
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>());
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"1954"_s)));
        QTRY_VERIFY(states.read(u"1954"_s).isEmpty()); // once the deletion is told
        QCOMPARE(states.read(u"1955"_s), remembered);
    }

    void deletingAfterTheListGrewBehindTheScreen()
    {
        // The search screen appended while the library showed: the row's entry is still found.
        const SubtitleDescription a = stored(u"1"_s, u"A"_s);
        const SubtitleDescription b = stored(u"2"_s, u"B"_s);
        m_list.writeSubtitleList({a, b});
        auto screen = library();
        screen->viewDidAppear();
        m_list.writeSubtitleList({stored(u"0"_s, u"Inserted"_s), a, b});

        screen->commitDeleteRow(1);

        screen->finishDeletions();
        screen->waitForFiles();
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList({"0", "1"}));
    }

    void deletionsKeepTheirOrderBesideAnotherWriter()
    {
        // Rows deleted one after another, without waiting for the disk, while the search screen
        // adds downloads to the same library: each deletion takes its own entry, and no download is lost.
        QList<SubtitleDescription> entries;
        for (int i = 0; i < 40; ++i) {
            entries.append(stored(QString::number(i), u"Film %1"_s.arg(i)));
            QVERIFY(m_store.writeSubtitles(cues(QString::number(i)), QString::number(i)));
        }
        m_list.writeSubtitleList(entries);
        auto screen = library();
        screen->viewDidAppear();

        QStringList expected;
        for (int i = 20; i < 40; ++i)
            expected.append(QString::number(i));
        for (int i = 0; i < 20; ++i) {
            screen->commitDeleteRow(0);
            screen->finishDeletions();
            QCOMPARE(screen->rows()->count(), 40 - i - 1); // the row leaves at once
            const QString downloaded = u"d%1"_s.arg(i);
            m_libraries.back()->addDownload(cues(downloaded), stored(downloaded, downloaded));
            expected.append(downloaded);
        }
        screen->waitForFiles();
        QCOMPARE(idsOf(m_list.readSubtitleList()), expected);
        QTRY_COMPARE(idsOf(screen->subtitles()), expected); // the rows follow the library's changes
        for (int i = 0; i < 40; ++i)
            QCOMPARE(QFile::exists(m_store.getSubtitlePath(QString::number(i))), i >= 20);
    }

    void aDeletionCanBeUndoneUntilItsChanceEnds()
    {
        // Three subtitles, each with its cue file and the original bytes it was imported from.
        const SubtitleDescription a = roundTrip(stored(u"a.srt"_s, u"Alpha"_s, u"srt"_s));
        const SubtitleDescription b = roundTrip(stored(u"b.srt"_s, u"Bravo"_s, u"srt"_s));
        const SubtitleDescription c = roundTrip(stored(u"c.srt"_s, u"Charlie"_s, u"srt"_s));
        m_list.writeSubtitleList({a, b, c});
        for (const QString &id : {u"a.srt"_s, u"b.srt"_s, u"c.srt"_s}) {
            QVERIFY(m_store.writeSubtitles(cues(id), id));
            QVERIFY(m_store.writeOriginal(srt(id), id));
        }
        const QMap<QString, QByteArray> before = snapshot();
        auto screen = library();
        screen->viewDidAppear();
        QSignalSpy told(screen.get(), &LibraryController::deletionsChanged);

        // Two rows leave at once (the second one slid under the pointer); no file changes.
        screen->commitDeleteRow(1);
        QCOMPARE(screen->deletedCount(), 1);
        QCOMPARE(screen->deletedName(), u"Bravo"_s);
        screen->commitDeleteRow(1);
        QCOMPARE(screen->deletedCount(), 2);
        QCOMPARE(screen->deletedName(), u"Charlie"_s);
        QCOMPARE(screen->subtitles(), QList<SubtitleDescription>({a}));
        QCOMPARE(told.size(), 2);
        // Reading the list again (a download arrived, the tab was shown) keeps them away.
        screen->viewDidAppear();
        QCOMPARE(screen->subtitles(), QList<SubtitleDescription>({a}));
        screen->waitForFiles();
        QCOMPARE(snapshot(), before);

        // Undo brings both back whole, where they stood.
        screen->undoDeletions();
        QCOMPARE(screen->deletedCount(), 0);
        QCOMPARE(screen->subtitles(), QList<SubtitleDescription>({a, b, c}));
        screen->finishDeletions(); // nothing left to delete
        screen->waitForFiles();
        QCOMPARE(snapshot(), before);
        screen->didSelectRow(1);
        QCOMPARE(m_players.size(), size_t(1));
        QCOMPARE(textsOf(m_players.back()->subtitles()), QStringList({"b.srt 1", "b.srt 2"}));

        // Once the chance ends, the entry, the cue file and the original go for good.
        screen->commitDeleteRow(1);
        screen->finishDeletions();
        QCOMPARE(screen->deletedCount(), 0);
        screen->waitForFiles();
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>({a, c}));
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"b.srt"_s)));
        QVERIFY(!QFile::exists(m_store.originalPath(u"b.srt"_s)));
        QVERIFY(QFile::exists(m_store.originalPath(u"c.srt"_s)));
        screen->undoDeletions(); // too late: nothing comes back
        QCOMPARE(screen->subtitles(), QList<SubtitleDescription>({a, c}));
    }

    void theChanceToUndoEndsByItselfOrWhenTheScreenGoes()
    {
        const SubtitleDescription a = roundTrip(stored(u"1"_s, u"A"_s));
        const SubtitleDescription b = roundTrip(stored(u"2"_s, u"B"_s));
        m_list.writeSubtitleList({a, b});
        QVERIFY(m_store.writeSubtitles(cues(u"a"_s), u"1"_s));
        QVERIFY(m_store.writeSubtitles(cues(u"b"_s), u"2"_s));
        auto screen = library();
        screen->viewDidAppear();
        QCOMPARE(screen->undoInterval(), LibraryController::defaultUndoInterval);

        screen->setUndoInterval(50);
        screen->commitDeleteRow(0);
        QTRY_COMPARE(screen->deletedCount(), 0);
        screen->waitForFiles();
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>({b}));
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"1"_s)));

        // The app quits (its screens go) before the chance ends: the deletion is still made.
        screen->setUndoInterval(60000);
        screen->commitDeleteRow(0);
        screen.reset();
        m_libraries.back()->waitForFiles();
        QCOMPARE(m_list.readSubtitleList(), QList<SubtitleDescription>());
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"2"_s)));
    }

    void aDownloadUnderADeletedIdentifierCallsOffItsDeletion()
    {
        const SubtitleDescription window = roundTrip(stored(u"1954"_s, u"Rear Window"_s));
        const SubtitleDescription other = roundTrip(stored(u"1955"_s, u"To Catch a Thief"_s));
        m_list.writeSubtitleList({window, other});
        QVERIFY(m_store.writeSubtitles(cues(u"window"_s), u"1954"_s));
        QVERIFY(m_store.writeSubtitles(cues(u"thief"_s), u"1955"_s));
        auto screen = library();
        screen->viewDidAppear();

        screen->commitDeleteRow(0);
        screen->commitDeleteRow(0);
        QCOMPARE(screen->deletedCount(), 2);
        // The search screen stores the same subtitle again before the chance ends: it is wanted.
        m_libraries.back()->addDownload(cues(u"again"_s), window);
        QTRY_COMPARE(screen->deletedCount(), 1);
        QCOMPARE(screen->deletedName(), u"To Catch a Thief"_s);
        screen->finishDeletions();
        screen->waitForFiles();
        // The download kept the subtitle's one entry, with its new cues.
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList({"1954"}));
        QCOMPARE(textsOf(m_store.readSubtitles(u"1954"_s)), QStringList({"again 1", "again 2"}));
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"1955"_s)));
    }

    // Showing the tab again costs nothing: the rows are read once, and the library, the one
    // writer of the list, tells of every change since.
    void theRowsAreReadOnceAndFollowTheLibrary()
    {
        const SubtitleDescription window = roundTrip(stored(u"1954"_s, u"Rear Window"_s));
        m_list.writeSubtitleList({window});
        auto screen = library();
        // Made with the tabs, the screen has its rows before it first shows.
        screen->viewDidLoad();
        QTRY_COMPARE(screen->rows()->count(), 1);
        screen->viewDidAppear();
        QCOMPARE(screen->rows()->count(), 1);

        // Stored while the tab is not shown: the row is there when it shows again.
        const SubtitleDescription thief = roundTrip(stored(u"1955"_s, u"To Catch a Thief"_s));
        m_libraries.back()->addDownload(cues(u"thief"_s), thief);
        QTRY_COMPARE(screen->rows()->count(), 2);

        QSignalSpy reset(screen->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(screen->rows(), &QAbstractItemModel::rowsRemoved);
        m_list.writeSubtitleList({window}); // not the app's doing: the file is not read again
        screen->viewDidAppear();
        QCOMPARE(screen->rows()->count(), 2);
        QCOMPARE(reset.count() + inserted.count() + removed.count(), 0);
    }

    // --- Importing ---------------------------------------------------------------------------

    void aFilePickedInTheChooserIsImportedAsTheLastRow()
    {
        m_list.writeSubtitleList({stored(u"1954"_s, u"Rear Window"_s)});
        m_fakeNetwork.defaultResponse.body = srt(u"picked"_s);
        auto screen = library();
        screen->viewDidLoad();
        screen->viewDidAppear();
        QSignalSpy chooser(screen.get(), &LibraryController::fileChooserRequested);
        QSignalSpy thinking(screen.get(), &LibraryController::thinkingChanged);

        screen->selectUpload();
        QCOMPARE(chooser.size(), 1);
        const QUrl picked = QUrl::fromLocalFile(u"/home/user/Night Train.srt"_s);
        screen->chooserFinished({picked, QUrl::fromLocalFile(u"/home/user/Other.srt"_s)});
        QVERIFY(screen->thinking());
        QVERIFY(importsDone(*screen));
        QCOMPARE(thinking.size(), 2);

        // Only the first picked file, fetched by its link.
        QCOMPARE(m_fakeNetwork.requests.size(), 1);
        QCOMPARE(m_fakeNetwork.requests.at(0).url(), picked);
        SubtitleDescription expected;
        expected.movieName = u"Night Train.srt"_s;
        expected.setLanguage(u"srt"_s); // a file, as one handed over
        expected.IDSubtitleFile = u"Night Train.srt"_s;
        expected.thumbURL = u""_s;
        // With how it was read, for the row's detail line.
        const SubtitleDescription listed = m_list.readSubtitleList().constLast();
        QVERIFY(listed.imported);
        QCOMPARE(listed.imported->format, u"SubRip"_s);
        QCOMPARE(listed.imported->cueCount, 2);
        QVERIFY(listed.imported->added.isValid());
        expected.imported = listed.imported;
        QCOMPARE(listed, roundTrip(expected));
        QCOMPARE(screen->subtitles().constLast(), roundTrip(expected));
        QCOMPARE(screen->rows()->count(), 2);
        QCOMPARE(textsOf(m_store.readSubtitles(u"Night Train.srt"_s)), QStringList({"picked 1", "picked 2"}));
        QVERIFY(m_players.empty()); // an import is not opened
        QVERIFY(!screen->alert()->visible());
    }

    void theChoosersNameTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // What a file holds, not its name, tells whether it is a subtitle file.
        QTest::newRow("film.srt") << u"film.srt"_s << true;
        QTest::newRow("film.srt.txt") << u"film.srt.txt"_s << true;
        QTest::newRow("film.SRT in capitals") << u"film.SRT"_s << true;
        QTest::newRow("film.sub") << u"film.sub"_s << true;
        QTest::newRow("no extension") << u"film"_s << true;
    }

    void theChoosersNameTest()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        m_fakeNetwork.defaultResponse.body = srt(u"any"_s);
        auto screen = library();
        screen->viewDidLoad();

        screen->chooserFinished({QUrl::fromLocalFile(u"/home/user/"_s + name)});
        QVERIFY(importsDone(*screen));
        QCOMPARE(m_fakeNetwork.requests.size(), accepted ? 1 : 0);
        QCOMPARE(idsOf(m_list.readSubtitleList()), accepted ? QStringList{name} : QStringList{});
        QCOMPARE(screen->alert()->visible(), !accepted);
    }

    void anImportIsShownAndCanBeReadAgain()
    {
        m_list.writeSubtitleList({stored(u"night.srt"_s, u"Night"_s)});
        // Czech in Windows-1250: "Kočka žije."
        const QByteArray czech("1\r\n00:00:01,000 --> 00:00:02,000\r\nKo\xe8ka \x9eije.\r\n\r\n"
                               "2\r\n00:00:03,000 --> 00:00:04,000\r\nDobr\xfd den.\r\n");
        auto screen = library(true);
        screen->viewDidLoad();
        screen->viewDidAppear();
        QSignalSpy arrived(screen.get(), &LibraryController::importArrived);
        screen->chooserFinished({file(u"Film.cs.srt"_s, czech)});
        QVERIFY(importsDone(*screen));
        QTRY_COMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).at(0).toInt(), 1); // below the subtitle already there

        QVERIFY(screen->canReadAgain(1));
        QVERIFY(!screen->canReadAgain(0)); // stored before originals were kept
        const QVariantMap readings = screen->readingsOf(1);
        QCOMPARE(readings.value(u"kept"_s).toBool(), true);
        const QVariantList list = readings.value(u"readings"_s).toList();
        QVERIFY(!list.isEmpty());
        const QVariantMap best = list.first().toMap();
        QCOMPARE(best.value(u"current"_s).toBool(), true);
        // The preview shows the lines that tell encodings apart.
        QCOMPARE(best.value(u"preview"_s).toString(), u"Kočka žije.\nDobrý den."_s);
        QCOMPARE(screen->readingsOf(0).value(u"kept"_s).toBool(), false);

        // Read again while its player is open: the player shows the other reading at once.
        QVERIFY(list.size() >= 2);
        screen->didSelectRow(1);
        QVERIFY(!m_players.empty());
        PlayerController *player = m_players.back().get();
        QCOMPARE(player->subtitles().value(0).text, u"Kočka žije."_s);
        const QVariantMap other = list.at(1).toMap();
        screen->readAs(1, other.value(u"position"_s).toInt());
        QTRY_VERIFY(player->subtitles().value(0).text != u"Kočka žije."_s);
        QCOMPARE(player->subtitles().size(), 2);
        QVERIFY2(other.value(u"preview"_s).toString().startsWith(player->subtitles().value(0).text),
                 qPrintable(player->subtitles().value(0).text));
    }

    void cancellingTheChooserChangesNothing()
    {
        auto screen = library();
        screen->viewDidLoad();
        screen->chooserFinished({});
        QVERIFY(!screen->thinking());
        QVERIFY(m_fakeNetwork.requests.isEmpty());
        QVERIFY(snapshot().isEmpty());
    }

    void aLinkIsImportedWithItsTitleAndPoster_data()
    {
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QUrl>("thumb");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("movieName");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("thumbURL");
        const QUrl poster(u"https://example.org/posters/night%20train.jpg"_s);
        QTest::newRow("a web link with title and poster")
            << QUrl(u"https://example.org/subs/night.srt?lang=en"_s) << poster << u"Night Train (2021)"_s
            << u"Night Train (2021)"_s << u"night.srt"_s << poster.toString(QUrl::FullyEncoded);
        QTest::newRow("a web link without title or poster: the file name")
            << QUrl(u"https://example.org/subs/night.srt"_s) << QUrl() << QString() << u"night.srt"_s
            << u"night.srt"_s << QString();
        // A "+" in the address is the address's own.
        QTest::newRow("a web link with a plus in its path")
            << QUrl(u"https://example.org/Romeo+Juliet/R+J.srt"_s) << QUrl() << QString() << u"R+J.srt"_s
            << u"R+J.srt"_s << QString();
        // A link that ends in "/" is named after its path, or its host when it has none.
        QTest::newRow("a web link ending in a slash")
            << QUrl(u"https://example.org/subs/night-train/"_s) << QUrl() << QString() << u"night-train"_s
            << u"night-train"_s << QString();
        QTest::newRow("a web link of a host alone")
            << QUrl(u"https://files.example.org/"_s) << QUrl() << QString() << u"files.example.org"_s
            << u"files.example.org"_s << QString();
        QTest::newRow("a web link ending in a slash, with a title")
            << QUrl(u"https://example.org/get/7/"_s) << QUrl() << u"Night Train"_s << u"Night Train"_s << u"7"_s
            << QString();
        QTest::newRow("a file handed over: no .srt needed")
            << QUrl::fromLocalFile(u"/home/user/Film Night.txt"_s) << QUrl() << QString() << u"Film Night.txt"_s
            << u"Film Night.txt"_s << QString();
    }

    void aLinkIsImportedWithItsTitleAndPoster()
    {
        QFETCH(QUrl, link);
        QFETCH(QUrl, thumb);
        QFETCH(QString, title);
        QFETCH(QString, thumbURL);
        m_fakeNetwork.defaultResponse.body = srt(u"linked"_s);
        auto screen = library();

        // Before the screen is made the link waits.
        screen->handleOpenURL(link, thumb, title);
        QTest::qWait(0);
        QVERIFY(m_fakeNetwork.requests.isEmpty());
        screen->viewDidLoad();
        QVERIFY(screen->thinking());
        QVERIFY(importsDone(*screen));

        QCOMPARE(m_fakeNetwork.requests.size(), 1);
        QCOMPARE(m_fakeNetwork.requests.at(0).url(), link);
        const QList<SubtitleDescription> list = m_list.readSubtitleList();
        QCOMPARE(list.size(), 1);
        QTEST(list.at(0).movieName.value_or(QString()), "movieName");
        QTEST(list.at(0).IDSubtitleFile.value_or(QString()), "identifier");
        QCOMPARE(list.at(0).language, u"srt"_s);
        // A link without a poster keeps none (stored as the empty text).
        QCOMPARE(list.at(0).thumbURL.value_or(QString()), thumbURL);
        QCOMPARE(screen->rows()->index(0).data(SubtitleRowModel::PosterRole).toUrl(),
                 thumbURL.isEmpty() ? QUrl() : QUrl(thumbURL));
        QCOMPARE(textsOf(m_store.readSubtitles(list.at(0).IDSubtitleFile.value_or(QString()))),
                 QStringList({"linked 1", "linked 2"}));

        // A later link, with the screen made, is imported at once; the title does not carry over.
        screen->handleOpenURL(QUrl(u"https://example.org/subs/later.srt"_s), QUrl(), QString());
        QVERIFY(importsDone(*screen));
        QCOMPARE(m_list.readSubtitleList().constLast().movieName, u"later.srt"_s);
        QCOMPARE(m_list.readSubtitleList().constLast().thumbURL, u""_s);
    }

    void anImportNeverReplacesAnotherSubtitlesCues()
    {
        m_list.writeSubtitleList({stored(u"Film.srt"_s, u"Film.srt"_s, u"upl"_s)});
        QVERIFY(m_store.writeSubtitles(cues(u"stored"_s), u"Film.srt"_s));
        auto screen = library();
        screen->viewDidLoad();

        for (const QString &label : {u"second"_s, u"third"_s}) {
            m_fakeNetwork.defaultResponse.body = srt(label);
            screen->chooserFinished({QUrl::fromLocalFile(u"/elsewhere/Film.srt"_s)});
            QVERIFY(importsDone(*screen));
        }
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList({"Film.srt", "Film (2).srt", "Film (3).srt"}));
        QCOMPARE(textsOf(m_store.readSubtitles(u"Film.srt"_s)), QStringList({"stored 1", "stored 2"}));
        QCOMPARE(textsOf(m_store.readSubtitles(u"Film (2).srt"_s)), QStringList({"second 1", "second 2"}));
        QCOMPARE(textsOf(m_store.readSubtitles(u"Film (3).srt"_s)), QStringList({"third 1", "third 2"}));
        // The rows show the names they are stored under, so that they can be told apart.
        QCOMPARE(m_list.readSubtitleList().at(1).movieName.value_or(QString()), u"Film (2).srt"_s);
        QCOMPARE(m_list.readSubtitleList().at(2).movieName.value_or(QString()), u"Film (3).srt"_s);
    }

    void importsRunOneAtATimeInOrder()
    {
        // The first download is slow, the second fast: each file's cues still go under its own name.
        m_fakeNetwork.respond = [](const FakeNetworkAccessManager::Recorded &request) {
            FakeNetworkAccessManager::Response response;
            const QString name = request.url().fileName();
            response.body = srt(name.section(u'.', 0, 0));
            response.delayMs = name.startsWith(u"slow"_s) ? 50 : 0;
            if (name.startsWith(u"broken"_s))
                response = FakeNetworkAccessManager::failure(QNetworkReply::ContentNotFoundError, u"Not Found"_s);
            return response;
        };
        auto screen = library();
        screen->viewDidLoad();
        QSignalSpy thinking(screen.get(), &LibraryController::thinkingChanged);

        screen->chooserFinished({QUrl::fromLocalFile(u"/home/user/slow.srt"_s)});
        screen->handleOpenURL(QUrl(u"https://example.org/broken.srt"_s), QUrl(), u"Broken"_s);
        screen->handleOpenURL(QUrl(u"https://example.org/fast.srt"_s), QUrl(), u"Fast"_s);
        QCOMPARE(m_fakeNetwork.requests.size(), 1); // the others wait for the first
        QVERIFY(importsDone(*screen));

        QStringList fetched;
        for (const auto &request : std::as_const(m_fakeNetwork.requests))
            fetched.append(request.url().fileName());
        QCOMPARE(fetched, QStringList({"slow.srt", "broken.srt", "fast.srt"}));
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList({"slow.srt", "fast.srt"}));
        QCOMPARE(m_list.readSubtitleList().at(1).movieName, u"Fast"_s);
        QCOMPARE(textsOf(m_store.readSubtitles(u"slow.srt"_s)), QStringList({"slow 1", "slow 2"}));
        QCOMPARE(textsOf(m_store.readSubtitles(u"fast.srt"_s)), QStringList({"fast 1", "fast 2"}));
        // The indicator ran once, through all three; the failure in the middle was reported.
        QCOMPARE(thinking.size(), 2);
        QCOMPARE(screen->alert()->title(), u"Import problem"_s);
    }

    void aStalledWebLinkDoesNotHoldUpLaterImports()
    {
        // A web link whose server never answers, then a file: the link gives up at the transfer
        // limit and the file is imported after it.
        m_fakeNetwork.respond = [](const FakeNetworkAccessManager::Recorded &request) {
            FakeNetworkAccessManager::Response response;
            response.never = request.url().fileName() == u"stalled.srt";
            response.body = srt(u"later"_s);
            return response;
        };
        auto screen = library();
        screen->viewDidLoad();
        screen->handleOpenURL(QUrl(u"https://example.org/stalled.srt"_s), QUrl(), u"Stalled"_s);
        screen->chooserFinished({QUrl::fromLocalFile(u"/home/user/later.srt"_s)});
        QTRY_COMPARE(m_fakeNetwork.requests.size(), 1);
        m_time.runFor(NetworkLimits::transferTimeLimit);
        QVERIFY(importsDone(*screen));
        QCOMPARE(m_fakeNetwork.requests.size(), 2);
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList({"later.srt"}));
        QCOMPARE(screen->alert()->title(), u"Import problem"_s);
        QCOMPARE(screen->alert()->message(), u"“Stalled” did not arrive within 30 seconds. Try again in a few minutes."_s);
        QCOMPARE(m_fakeNetwork.pendingReplies(), 0); // the stalled transfer was ended, not left behind
    }

    void aFailedImportLeavesTheLibraryAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        const QString notSubtitles = u"“Film.srt” is not a subtitle file in a format Cinecue reads"_s;
        QTest::newRow("an image named .srt") << u"image"_s << notSubtitles;
        QTest::newRow("an empty file") << u"empty"_s << notSubtitles;
        QTest::newRow("30 MB of random bytes") << u"random"_s << notSubtitles;
        QTest::newRow("a file that vanished after it was picked") << u"vanished"_s << u"There is no file at /"_s;
        QTest::newRow("a file of one cue") << u"one cue"_s << u"“Film.srt” holds a single subtitle"_s;
        QTest::newRow("a file larger than a subtitle can be") << u"too large"_s
                                                              << u"“Film.srt” is too large for a subtitle file"_s;
    }

    void aFailedImportLeavesTheLibraryAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        // A library with a subtitle of the same name already in it.
        m_list.writeSubtitleList({stored(u"Film.srt"_s, u"Film.srt"_s, u"upl"_s)});
        QVERIFY(m_store.writeSubtitles(cues(u"stored"_s), u"Film.srt"_s));
        const QMap<QString, QByteArray> before = snapshot();

        QByteArray bytes;
        if (kind == u"image") {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, "PNG"));
        } else if (kind == u"random") {
            bytes.resize(30 * 1024 * 1024);
            QRandomGenerator generator(11);
            generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / sizeof(quint32));
        } else if (kind == u"one cue") {
            bytes = srt(u"alone"_s, 1);
        } else if (kind == u"too large") {
            bytes = srt(u"many"_s, 2).repeated(NetworkLimits::maximumDownloadSize / 60 + 1);
        }
        const QUrl picked = file(u"Film.srt"_s, bytes);
        LogCapture log; // the client logs every byte it read
        auto screen = library(true);
        screen->viewDidLoad();
        screen->viewDidAppear();

        // Picked in the chooser, gone before the app reads it.
        if (kind == u"vanished")
            QVERIFY(QFile::remove(picked.toLocalFile()));
        screen->chooserFinished({picked});
        QVERIFY(importsDone(*screen));

        QVERIFY(screen->alert()->visible());
        QCOMPARE(screen->alert()->title(), u"Import problem"_s);
        QVERIFY2(screen->alert()->message().contains(told), qPrintable(screen->alert()->message()));
        QCOMPARE(snapshot(), before);
        QCOMPARE(screen->rows()->count(), 1);
    }

    void aFailedWebLinkLeavesTheLibraryAsItWas()
    {
        m_list.writeSubtitleList({stored(u"night.srt"_s, u"Night"_s)});
        const QMap<QString, QByteArray> before = snapshot();
        m_fakeNetwork.defaultResponse = FakeNetworkAccessManager::failure(QNetworkReply::ContentNotFoundError,
                                                                          u"Not Found"_s);
        auto screen = library();
        screen->viewDidLoad();

        screen->handleOpenURL(QUrl(u"https://example.org/subs/night.srt"_s), QUrl(), u"Night"_s);
        QVERIFY(importsDone(*screen));
        QCOMPARE(screen->alert()->title(), u"Import problem"_s);
        QVERIFY2(screen->alert()->message().contains(u"“Night” could not be downloaded: the server refused it (Not Found)"_s),
                 qPrintable(screen->alert()->message()));
        QCOMPARE(snapshot(), before);
    }

    // --- Storage failures and damage ---------------------------------------------------------

    void aFullDiskIsReportedAndLeavesTheLibraryWhole_data()
    {
        QTest::addColumn<qint64>("spare");
        QTest::newRow("no room for the cues") << qint64(0);
        QTest::newRow("room for the cues, not for the list") << qint64(2 * 4096);
    }

    void aFullDiskIsReportedAndLeavesTheLibraryWhole()
    {
        QFETCH(qint64, spare);
        SmallDisk disk(512 * 1024, JsonFile::documentsDirectory());
        if (!disk.isMounted())
            QSKIP("mounting a small file system needs root");
        QList<SubtitleDescription> thirty;
        for (int i = 0; i < 30; ++i) {
            thirty.append(roundTrip(stored(QString::number(i), u"Film %1"_s.arg(i))));
            QVERIFY(m_store.writeSubtitles(cues(QString::number(i)), QString::number(i)));
        }
        QVERIFY(m_list.writeSubtitleList(thirty));
        QVERIFY(disk.fill(spare));
        const QMap<QString, QByteArray> before = snapshot();
        m_fakeNetwork.defaultResponse.body = srt(u"new"_s);
        auto screen = library();
        screen->viewDidLoad();
        screen->viewDidAppear();

        screen->handleOpenURL(QUrl(u"https://example.org/new.srt"_s), QUrl(), u"New Film"_s);
        QVERIFY(importsDone(*screen));
        QVERIFY(screen->alert()->visible());
        QCOMPARE(screen->alert()->title(), u"Storage problem"_s);
        QCOMPARE(screen->alert()->message(),
                 u"“New Film” could not be stored: the disk is full. Free some space and try again."_s);
        QCOMPARE(snapshot(), before); // no cue file without an entry
        QCOMPARE(screen->rows()->count(), 30);

        // A deletion that cannot be written keeps the row and its cues.
        screen->alert()->close();
        QVERIFY(disk.fill());
        screen->commitDeleteRow(3);
        QCOMPARE(screen->rows()->count(), 29);
        screen->finishDeletions();
        screen->waitForFiles();
        QTRY_COMPARE(screen->rows()->count(), 30);
        QVERIFY(screen->alert()->message().startsWith(u"“Film 3” could not be deleted: "_s));
        QCOMPARE(m_list.readSubtitleList(), thirty);
        QCOMPARE(m_store.readSubtitles(u"3"_s).size(), 2);
    }

    void aListThatCannotBeWrittenLeavesNoCueFile()
    {
        if (geteuid() == 0)
            QSKIP("root writes read-only files");
        m_list.writeSubtitleList({stored(u"1954"_s, u"Rear Window"_s)});
        QVERIFY(QFile::setPermissions(m_list.getSubtitlePath(), QFile::ReadOwner));
        const QMap<QString, QByteArray> before = snapshot();
        m_fakeNetwork.defaultResponse.body = srt(u"new"_s);
        auto screen = library();
        screen->viewDidLoad();
        screen->handleOpenURL(QUrl(u"https://example.org/new.srt"_s), QUrl(), u"New Film"_s);
        QVERIFY(importsDone(*screen));
        QCOMPARE(screen->alert()->title(), u"Storage problem"_s);
        QVERIFY(screen->alert()->message().startsWith(u"“New Film” could not be stored in the library: "_s));
        QCOMPARE(snapshot(), before);
    }

    void aDamagedListIsToldOnceAndItsSubtitlesRecovered()
    {
        // Two subtitles whose list was lost, and a damaged list.
        QVERIFY(m_store.writeSubtitles(cues(u"window"_s), u"1954"_s));
        QVERIFY(m_store.writeSubtitles(cues(u"film"_s, 3), u"Film.srt"_s));
        QFile older(m_store.getSubtitlePath(u"1954"_s));
        QVERIFY(older.open(QIODevice::ReadWrite));
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        older.close();
        QFile damaged(m_list.getSubtitlePath());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("[\n    {\n        \"IDSubtitleFile\": \"19");
        damaged.close();
        m_settings->setAnsweredDamagedList(QString());

        auto screen = library();
        screen->viewDidLoad();
        QCoreApplication::processEvents(); // the rows are read while the tab is hidden: it says nothing yet
        QVERIFY(!screen->alert()->visible());
        screen->viewDidAppear();
        QCOMPARE(screen->rows()->count(), 0);
        const QStringList copies = m_list.damagedCopies();
        QCOMPARE(copies.size(), 1);
        QVERIFY(screen->alert()->visible());
        QCOMPARE(screen->alert()->title(), u"Library problem"_s);
        QVERIFY2(screen->alert()->message().contains(copies[0]), qPrintable(screen->alert()->message()));
        QVERIFY(screen->alert()->message().endsWith(u"Recover puts back the subtitles whose files remain (2)."_s));
        QCOMPARE(screen->alert()->defaultText(), u"Recover"_s);

        // "Not now": not again this session; asked again at the next start.
        screen->alert()->choose(false);
        screen->viewDidAppear();
        QVERIFY(!screen->alert()->visible());
        screen = library();
        screen->viewDidAppear();
        QVERIFY(screen->alert()->visible());

        screen->alert()->choose(true);
        QTRY_COMPARE(screen->rows()->count(), 2);
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList({u"1954"_s, u"Film.srt"_s}));
        QCOMPARE(screen->rows()->descriptionAt(1)->movieName, u"Film.srt"_s);
        screen->didSelectRow(1);
        QCOMPARE(m_players.size(), size_t(1));
        QCOMPARE(textsOf(m_players.front()->subtitles()), QStringList({"film 1", "film 2", "film 3"}));
        screen->commitDeleteRow(0);
        screen->finishDeletions();
        screen->waitForFiles();
        QCOMPARE(idsOf(m_list.readSubtitleList()), QStringList{u"Film.srt"_s});
        QVERIFY(!QFile::exists(m_store.getSubtitlePath(u"1954"_s)));

        // Answered: a later start says nothing more.
        screen = library();
        screen->viewDidAppear();
        QVERIFY(!screen->alert()->visible());
    }

    void aBatchOfLinksIsListedInWritesOfMany()
    {
        // Two downloads are slow, so that the list can be looked at while they run.
        const int many = SubtitleLibrary::importsPerListWrite;
        m_fakeNetwork.respond = [many](const FakeNetworkAccessManager::Recorded &request) {
            FakeNetworkAccessManager::Response response;
            const int link = request.url().fileName().section(u'.', 0, 0).toInt();
            response.body = srt(request.url().fileName());
            response.delayMs = link == 1 || link == many + 1 ? 300 : 0;
            return response;
        };
        auto screen = library();
        screen->viewDidLoad();
        const int links = many + 5;
        for (int i = 0; i < links; ++i)
            screen->handleOpenURL(QUrl(u"https://example.org/%1.srt"_s.arg(i)), QUrl(), QString());

        // Listed together: nothing after the first import, the first many once they are in.
        QTRY_COMPARE(m_fakeNetwork.requests.size(), 2);
        QVERIFY(!QFile::exists(m_list.getSubtitlePath()));
        QTRY_COMPARE(m_fakeNetwork.requests.size(), many + 2);
        QCOMPARE(m_libraries.back()->subtitles().size(), many);
        QVERIFY(importsDone(*screen));
        const QList<SubtitleDescription> list = m_list.readSubtitleList();
        QCOMPARE(list.size(), links);
        QCOMPARE(list.constLast().IDSubtitleFile, u"%1.srt"_s.arg(links - 1));
        QCOMPARE(screen->rows()->count(), links);
    }

    void aLinksLongTitleIsCut()
    {
        m_fakeNetwork.defaultResponse.body = srt(u"long"_s);
        auto screen = library();
        screen->viewDidLoad();
        const QString title = u"A"_s.repeated(LibraryController::longestTitle - 1) + u"😀 and more"_s;
        screen->handleOpenURL(QUrl(u"https://example.org/long.srt"_s), QUrl(), title);
        QVERIFY(importsDone(*screen));
        const QString stored = m_list.readSubtitleList().value(0).movieName.value_or(QString());
        // Cut before the character that would not fit whole.
        QCOMPARE(stored, u"A"_s.repeated(LibraryController::longestTitle - 1) + u"…"_s);
    }
};

QTEST_MAIN(tst_LibraryController)
#include "tst_LibraryController.moc"
