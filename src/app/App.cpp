/*
 * Holds the objects of one session and hands them to the QML side. The constructor builds the
 * subtitle library, the provider choice, the poster lookup and the player set, gives the providers
 * the poster lookup, and restores the saved REST account when the platform has a secrets store.
 * Links that arrive at launch or later are split into web-domain links and other links. A subtitle
 * link that comes before both the root screen and the tab bar controller exist is queued, and the
 * search controller's `checkPending` replays the queue. Players are shown over the main window,
 * the engine's first root object, and `quit` closes the transient windows before the others.
 */
#include "app/App.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLocale>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "BuildSettings.h"
#include "app/IncomingLinks.h"
#include "app/MainTabsController.h"
#include "app/PlayerLauncher.h"
#include "model/LanguageCatalogue.h"
#include "platform/AnalyticsReporter.h"
#include "platform/Logging.h"
#include "platform/SocialNetwork.h"
#include "platform/UserSettings.h"
#include "player/PlayerController.h"
#include "service/PosterLookup.h"
#include "service/RestAccountSecrets.h"
#include "service/RestSubtitlesService.h"
#include "service/SubtitleProviderChoice.h"
#include "storage/SubtitleLibrary.h"

// The player set gets a callback to `presentPlayer`, so each player it makes is shown in a window
// through this object, or deleted when no engine is set.
App::App(const Platform &platform, const ServiceAddresses &addresses, const QString &documentDirectory,
         QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_addresses(addresses)
    , m_library(new SubtitleLibrary(platform, documentDirectory, this))
    , m_providers(new SubtitleProviderChoice(platform.network, *platform.time, *platform.analytics, *platform.settings,
                                             addresses, this))
    , m_posters(new PosterLookup(platform.network, *platform.time, addresses.posterServiceBase,
                                 addresses.posterAccessKey, this))
    , m_players(platform, m_library->playbackStates(), [this](PlayerController *player) { presentPlayer(player); })
{
    m_providers->setPosterLookup(m_posters);
    // Without a secrets store no `RestAccountSecrets` is made, and `createSettingsController`
    // passes `m_accountSecrets` as it stands.
    if (m_platform.secrets) {
        // The REST account of the last session signs in again.
        m_accountSecrets =
            new RestAccountSecrets(*m_platform.secrets, m_providers->rest().account(), *m_platform.settings, this);
        m_accountSecrets->restore();
    }
}

App::~App() = default;

bool App::didFinishLaunching(const QList<QUrl> &launchLinks)
{
    qInfo().noquote() << QStringLiteral("Social network kit version: %1").arg(m_platform.socialNetwork->sdkVersion());
    m_platform.analytics->start(QString::fromUtf8(BuildSettings::analyticsKey));
    // Links that come at launch take the same path as links received later, and launching always
    // reports success.
    receiveLinks(launchLinks);
    return true;
}

void App::receiveLinks(const QList<QUrl> &links)
{
    for (const QUrl &link : links) {
        // A web-domain link is parsed for a subtitle, a thumb and a title; any other link goes to
        // `openURL`.
        if (IncomingLinks::isWebDomainLink(link))
            continueUserActivity(link);
        else
            openURL(link);
    }
}

bool App::openURL(const QUrl &url)
{
    if (url.isLocalFile()) {
        // A local file opens as subtitles with an empty thumb address and an empty title.
        openSubtitles(url, QUrl(), QString());
        return false;
    }
    // The desktop's file chooser is the system file dialog: no service returns to the app by a link.
    qInfo().noquote() << QStringLiteral("Not a subtitle link: %1").arg(Logging::escaped(url.toDisplayString()));
    return false;
}

bool App::continueUserActivity(const QUrl &webPageLink)
{
    // A web link that does not parse into a subtitle link is dropped without a log line.
    if (const auto link = IncomingLinks::parseWebLink(webPageLink))
        openSubtitles(link->subtitle, link->thumb, link->title);
    return false;
}

void App::applicationDidBecomeActive()
{
    m_platform.socialNetwork->activateApp();
}

void App::openSubtitles(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    // Both conditions must hold before the tab bar gets the link. For example, a file opened at
    // launch comes before `rootScreenShown` and is queued, then comes back through `checkPending`.
    if (!m_rootScreenShown) {
        qInfo().noquote() << "No intro!";
        pendingOpenSubtitles(url, thumbURL, title);
    } else if (!m_tabBarController) {
        qInfo().noquote() << "No main tab bar!";
        pendingOpenSubtitles(url, thumbURL, title);
    } else {
        m_tabBarController->handleOpenURL(url, thumbURL, title);
    }
}

void App::pendingOpenSubtitles(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    m_pending.append({url, thumbURL, title});
}

bool App::checkPending()
{
    if (m_pending.isEmpty())
        return false;
    // Several files opened at once from a file manager all arrive, in order.
    const QList<SubtitleLink> links = std::exchange(m_pending, {});
    for (const SubtitleLink &link : links)
        openSubtitles(link.subtitle, link.thumb, link.title);
    return true;
}

void App::rootScreenShown()
{
    m_rootScreenShown = true;
}

MainTabsController *App::begin()
{
    // The controller is made on the first call only, and only then is the change signalled; later
    // calls return the same object.
    if (!m_tabBarController) {
        m_tabBarController = new MainTabsController(this);
        emit tabBarControllerChanged();
    }
    return m_tabBarController;
}

IntroController *App::createIntroController() const
{
    return new IntroController(m_platform.time);
}

InfoController *App::createInfoController() const
{
    const InfoController::HomePages pages{QUrl(QString::fromUtf8(BuildSettings::serviceHomePage)),
                                                 QUrl(QString::fromUtf8(BuildSettings::makerHomePage))};
    return new InfoController(m_platform, QLocale::system().uiLanguages(), pages,
                                     [](const QUrl &url) { return QDesktopServices::openUrl(url); });
}

SettingsController *App::createSettingsController() const
{
    return new SettingsController(*m_platform.settings, m_providers->rest().account(), m_accountSecrets);
}

SubtitleServiceSettingsController *App::createSubtitleServiceController() const
{
    return new SubtitleServiceSettingsController(*m_platform.settings, m_addresses);
}

ImportEncodingController *App::createImportEncodingController() const
{
    return new ImportEncodingController(m_platform.settings);
}

HintLabelController *App::createHintLabelController() const
{
    return new HintLabelController;
}

SearchLanguagesController *App::createSearchLanguagesController() const
{
    return new SearchLanguagesController(*m_platform.settings, LanguageCatalogue::sharedInstance(),
                                              QLocale::system().uiLanguages());
}

DiagnosticController *App::createDiagnosticController() const
{
    return new DiagnosticController(m_platform.network, QUrl(QString::fromUtf8(BuildSettings::serviceHomePage)));
}

SearchController *App::createSearchController()
{
    SearchController::Environment environment;
    environment.localeName = QLocale::system().name();
    environment.noticePage = QUrl(QString::fromUtf8(BuildSettings::noticePage));
    environment.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    // The weak pointer makes the callback return false, rather than call a destroyed App, when the
    // search controller outlives it.
    environment.checkPending = [self = QPointer<App>(this)] { return self && self->checkPending(); };
    return new SearchController(m_platform, *m_providers, *m_posters, *m_library, m_players, std::move(environment));
}

void App::presentPlayer(PlayerController *player)
{
    // With no engine there is no window to own the player, so it is deleted here.
    if (!m_engine) {
        delete player;
        return;
    }
    QQuickWindow *window = PlayerLauncher::openPlayerWindow(*m_engine, player, false);
    if (!window)
        return;
    qInfo().noquote() << QStringLiteral("Showing the player with %1 cues").arg(player->subtitleCount());
    showOverMainWindow(window);
}

void App::showOverMainWindow(QQuickWindow *window) const
{
    QQuickWindow *main = mainWindow();
    // With no main window the player is neither transient nor modal, and `placeOver` receives a
    // null window.
    if (main) {
        // Over the main window, which takes no input until the player closes.
        // Both are set before the window is first shown: hiding a window just shown and showing it
        // again could leave it unmapped under some window managers.
        window->setTransientParent(main);
        window->setModality(Qt::ApplicationModal);
    }
    PlayerLauncher::placeOver(window, main);
    window->show();
}

void App::quit()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // First pass: visible windows with a transient parent, such as a player over the main window.
    // Second pass: the rest. When one window refuses to close, the windows not yet reached stay
    // open.
    for (const bool transient : {true, false}) {
        for (QWindow *window : windows) {
            if (window->isVisible() && (window->transientParent() != nullptr) == transient && !window->close())
                return; // a window that refuses to close keeps the app running
        }
    }
}

QQuickWindow *App::mainWindow() const
{
    // `m_engine` may hold an engine that is not a `QQmlApplicationEngine`; the cast then fails and
    // there is no main window.
    auto *engine = qobject_cast<QQmlApplicationEngine *>(m_engine.data());
    if (!engine || engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
}

bool App::playFile(const QString &path)
{
    if (!m_engine)
        return false;
    QQuickWindow *player =
        PlayerLauncher::playFile(*m_engine, m_players, path, PlayerLauncher::StateWriter::SingleInstance, false);
    if (!player)
        return false;
    showOverMainWindow(player);
    return true;
}

LibraryController *App::createLibraryController(MainTabsController *tabBar)
{
    auto *library = new LibraryController(*m_library, m_players, *m_platform.settings);
    // Without a tab bar the library controller gets no library links, since nothing is connected.
    if (tabBar)
        connect(tabBar, &MainTabsController::libraryLinkReceived, library,
                &LibraryController::handleOpenURL);
    return library;
}

App *AppForeign::create(QQmlEngine *, QJSEngine *engine)
{
    // `s_delegate` must be set, on the engine's thread, before QML first asks for this singleton,
    // because every request returns that same object.
    Q_ASSERT(s_delegate);
    Q_ASSERT(engine->thread() == s_delegate->thread());
    // main's object: the engine must not delete it at shutdown.
    QJSEngine::setObjectOwnership(s_delegate, QJSEngine::CppOwnership);
    return s_delegate;
}
