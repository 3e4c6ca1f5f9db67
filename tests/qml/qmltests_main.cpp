// Runs the Qt Quick tests in this folder (tst_*.qml) against the app's QML module.
#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>
#include <memory>
#include <vector>

#include "app/App.h"
#include "model/Cue.h"
#include "model/SubtitleDescription.h"
#include "platform/JsonFile.h"
#include "platform/SocialNetwork.h"
#include "platform/UserSettings.h"
#include "player/PlayerClock.h"
#include "player/PlayerController.h"
#include "search/PosterController.h"
#include "support/FakeAudioInput.h"
#include "support/FakeIdleTimer.h"
#include "support/FakeListeningMatcher.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingRating.h"
#include "support/TestUserSettings.h"
#include "player/ListenController.h"
#include "ui/AlertState.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

/** Makes players on fake platform services for the QML tests, and steps their time. */
class TestPlayers : public QObject
{
    Q_OBJECT

public:
    /**
     * A player of `count` cues "cue 0", "cue 1", ..., one second each, one every two seconds, on fresh
     * settings of its own.
     */
    Q_INVOKABLE PlayerController *createPlayer(int count)
    {
        // Kept to the end of the run: the player belongs to the test's JavaScript, which drops it when it will.
        auto &settings = *m_settings.emplace_back(std::make_unique<TestUserSettings>());
        QList<Cue> cues;
        for (int i = 0; i < count; ++i) {
            Cue cue;
            cue.startSeconds = 1 + 2 * i;
            cue.endSeconds = 2 + 2 * i;
            cue.text = QStringLiteral("cue %1").arg(i);
            cues.append(cue);
        }
        auto *player = new PlayerController(Platform{.time = &time, .idleTimer = &idleTimer,
                                                                 .rating = &rating, .analytics = &analytics,
                                                                 .settings = &settings});
        player->setLanguage(QStringLiteral("eng"));
        player->setSubtitles(cues);
        return player;
    }

    /** Fires every running timer of the given interval (20000: auto-hide). */
    Q_INVOKABLE void fireTimers(int interval)
    {
        for (const auto &timer : std::as_const(time.timers))
            if (timer && timer->interval == interval)
                timer->fire();
    }
    /** Fires the players' clock ticks, whenever they were due. */
    Q_INVOKABLE void tick()
    {
        for (const auto &timer : std::as_const(time.timers))
            if (timer && qobject_cast<PlayerClock *>(timer->parent()))
                timer->fire();
    }
    Q_INVOKABLE void advance(double seconds) { time.advance(seconds); }

    /**
     * A listener for `player` (owned by it) on a fake microphone, whose matcher locks at subtitle time
     * `offset` after `lockAfter` seconds of sound (never when negative). `microphone` false: there is none.
     */
    Q_INVOKABLE ListenController *createListener(PlayerController *player, double lockAfter,
                                                 double offset, bool microphone)
    {
        audio.failOnStart = microphone ? std::nullopt : std::optional(AudioInput::Failure::NoDevice);
        return new ListenController(*player, audio, [lockAfter, offset](const QList<Cue> &, std::optional<double>) {
            return std::make_unique<FakeListeningMatcher>(lockAfter < 0 ? std::nullopt : std::optional(lockAfter),
                                                     ListeningLock{offset, 1, FrameRateCorrection::None, lockAfter});
        }, player);
    }
    /** The microphone of the latest listening hears `seconds` of sound. */
    Q_INVOKABLE void hear(double seconds)
    {
        if (audio.last())
            audio.last()->deliver(seconds);
    }
    Q_INVOKABLE bool screenKeptAwake() const { return idleTimer.disabled; }

private:
    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    std::vector<std::unique_ptr<TestUserSettings>> m_settings;
    FakeAudioInputFactory audio;
};

/**
 * The network of the QML engines (the pictures they load): records every address asked for and
 * answers none, so that nothing leaves the machine.
 */
class RecordingNetworkFactory : public QObject, public QQmlNetworkAccessManagerFactory
{
    Q_OBJECT

public:
    QNetworkAccessManager *create(QObject *parent) override { return new Network(*this, parent); }

    /** Every address asked for so far, in order (from any engine). */
    Q_INVOKABLE QStringList requested() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_requested;
    }

private:
    class Network : public QNetworkAccessManager
    {
    public:
        Network(RecordingNetworkFactory &factory, QObject *parent) : QNetworkAccessManager(parent), m_factory(factory) {}

    protected:
        QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
        {
            {
                const QMutexLocker lock(&m_factory.m_mutex);
                m_factory.m_requested.append(request.url().toString());
            }
            QNetworkRequest refused(request); // a scheme no network serves: it fails at once
            refused.setUrl(QUrl(QStringLiteral("refused:")));
            return QNetworkAccessManager::createRequest(operation, refused, data);
        }

    private:
        RecordingNetworkFactory &m_factory;
    };

    mutable QMutex m_mutex;
    QStringList m_requested;
};

/** Makes the shared UI's state objects, which only C++ creates, for the QML tests. */
class UiFactory : public QObject
{
    Q_OBJECT

public:
    /** A closed alert, owned by the calling test's JavaScript. */
    Q_INVOKABLE AlertState *createAlertState() { return new AlertState; }
    /** The poster preview of a result whose texts came from the service, owned by the calling test's JavaScript. */
    Q_INVOKABLE PosterController *createPosterPreview(const QString &movieName, const QString &movieYear,
                                                             const QString &languageTitle)
    {
        SubtitleDescription description;
        description.movieName = movieName;
        description.movieYear = movieYear;
        description.languageTitle = languageTitle;
        return new PosterController(description, nullptr);
    }
    /** The Qt Quick Controls style these tests draw with. */
    Q_INVOKABLE QString styleName() const { return QQuickStyle::name(); }
};

/**
 * The app delegate that the QML singleton `App` gives the tests, on fake platform
 * services, and what the shell's tests need besides it.
 */
class ShellFactory : public QObject
{
    Q_OBJECT

public:
    ShellFactory()
        : delegate(Platform{.time = &time, .idleTimer = &idleTimer, .rating = &rating, .analytics = &analytics,
                            .settings = &settings, .socialNetwork = &socialNetwork, .network = &network},
                   ServiceAddresses::fromBuildSettings())
    {
    }

    /** A tab interface of its own, owned by the calling test's JavaScript. */
    Q_INVOKABLE MainTabsController *createTabController() { return new MainTabsController; }
    /** Holds a subtitle link in the delegate, as one that arrived before the tab interface was up. */
    Q_INVOKABLE void holdLink(const QUrl &url, const QUrl &thumbURL, const QString &title)
    {
        delegate.pendingOpenSubtitles(url, thumbURL, title);
    }
    /**
     * Steps the app's clock by `seconds` and fires every running timer, as a coarse timer may fire
     * early: the controllers look at the clock to see whether their moment has come.
     */
    Q_INVOKABLE void advance(double seconds)
    {
        time.advance(seconds);
        for (const auto &timer : std::as_const(time.timers)) {
            if (timer && timer->active)
                timer->fire();
        }
    }
    /** Steps the app's clock by `seconds` and fires no timer: what is drawn frame by frame moves on. */
    Q_INVOKABLE void advanceClock(double seconds) { time.advance(seconds); }
    /** Every download of the fake network answers with `body`. */
    Q_INVOKABLE void serveSubtitles(const QByteArray &body) { network.defaultResponse.body = body; }
    /**
     * Stores a subtitle of two cues under each of `names` (its title and identifier) in the app's
     * library, each with the poster `poster` when it is not empty, and waits until they are written.
     */
    Q_INVOKABLE void storeSubtitles(const QStringList &names, const QString &poster)
    {
        for (const QString &name : names) {
            SubtitleDescription description;
            description.movieName = name;
            description.setLanguage(QStringLiteral("srt"));
            description.IDSubtitleFile = name;
            description.thumbURL = poster;
            QList<Cue> cues;
            for (int i = 0; i < 2; ++i) {
                Cue cue;
                cue.startSeconds = 1 + 2 * i;
                cue.endSeconds = 2 + 2 * i;
                cue.text = name;
                cues.append(cue);
            }
            delegate.library().addDownload(cues, description);
        }
        delegate.library().waitForFiles();
    }
    /**
     * With `hold`, searches go through the XML-RPC interface and the fake network never answers, so
     * that a search stays under way; without, the REST API and answers as before.
     */
    Q_INVOKABLE void holdServiceAnswers(bool hold)
    {
        settings.setSubtitleProvider(hold ? UserSettings::xmlRpcProvider : UserSettings::restProvider);
        network.defaultResponse.never = hold;
    }
    /** Empties the library: no list file, no cue files (once the changes an earlier test asked for are done). */
    Q_INVOKABLE void clearLibrary()
    {
        delegate.library().waitForFiles();
        QDir documents(JsonFile::documentsDirectory());
        documents.removeRecursively();
        QDir().mkpath(documents.path());
    }

    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    TestUserSettings settings; // fresh at every run: nothing a run chose stays for the next
    NoSocialNetwork socialNetwork;
    FakeNetworkAccessManager network;
    App delegate;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        UserSettings::applyApplicationNames();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->setNetworkAccessManagerFactory(&m_network);
        engine->rootContext()->setContextProperty(QStringLiteral("networkRequests"), &m_network);
        engine->rootContext()->setContextProperty(QStringLiteral("playerFactory"), &m_factory);
        engine->rootContext()->setContextProperty(QStringLiteral("uiFactory"), &m_ui);
        // Set where the tests run on a GPU renderer (OpenGL under Xvfb), so that a test that needs
        // shader effects fails rather than skips when it gets the software renderer there.
        engine->rootContext()->setContextProperty(QStringLiteral("shaderEffectsExpected"),
                                                  qEnvironmentVariableIsSet("CINECUE_EXPECT_SHADER_EFFECTS"));
        // Made once the application exists, which the network manager needs.
        if (!m_shell)
            m_shell = std::make_unique<ShellFactory>();
        AppForeign::s_delegate = &m_shell->delegate;
        engine->rootContext()->setContextProperty(QStringLiteral("shellFactory"), m_shell.get());
    }

private:
    RecordingNetworkFactory m_network;
    TestPlayers m_factory;
    UiFactory m_ui;
    std::unique_ptr<ShellFactory> m_shell;
};

QUICK_TEST_MAIN_WITH_SETUP(qmltests, Setup)
#include "qmltests_main.moc"
