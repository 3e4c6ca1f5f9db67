#include "app/LUMAppDelegate.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLocale>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "BuildSettings.h"
#include "app/IncomingLinks.h"
#include "app/LUMMainTabBarController.h"
#include "app/PlayerLauncher.h"
#include "model/LUMLanguages.h"
#include "platform/AnalyticsReporter.h"
#include "platform/Logging.h"
#include "platform/SocialNetwork.h"
#include "platform/UserSettings.h"
#include "player/LUMSubtititlesViewController.h"
#include "service/LUMIMDBImageService.h"
#include "service/RestAccountSecrets.h"
#include "service/RestSubtitlesService.h"
#include "service/SubtitleProviderChoice.h"

LUMAppDelegate::LUMAppDelegate(const Platform &platform, const ServiceAddresses &addresses, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_addresses(addresses)
{
}

LUMAppDelegate::~LUMAppDelegate() = default;

bool LUMAppDelegate::didFinishLaunching(const QList<QUrl> &launchLinks)
{
    qInfo().noquote() << QStringLiteral("Social network kit version: %1").arg(m_platform.socialNetwork->sdkVersion());
    m_platform.analytics->start(QString::fromUtf8(BuildSettings::analyticsKey));
    receiveLinks(launchLinks);
    return true;
}

void LUMAppDelegate::receiveLinks(const QList<QUrl> &links)
{
    for (const QUrl &link : links) {
        if (IncomingLinks::isWebDomainLink(link))
            continueUserActivity(link);
        else
            openURL(link);
    }
}

bool LUMAppDelegate::openURL(const QUrl &url)
{
    if (url.isLocalFile()) {
        openSubtitles(url, QUrl(), QString());
        return false;
    }
    // The desktop's file chooser is the system file dialog: no service returns to the app by a link.
    qInfo().noquote() << QStringLiteral("Not a subtitle link: %1").arg(Logging::escaped(url.toDisplayString()));
    return false;
}

bool LUMAppDelegate::continueUserActivity(const QUrl &webPageLink)
{
    if (const auto link = IncomingLinks::parseWebLink(webPageLink))
        openSubtitles(link->subtitle, link->thumb, link->title);
    return false;
}

void LUMAppDelegate::applicationDidBecomeActive()
{
    m_platform.socialNetwork->activateApp();
}

void LUMAppDelegate::openSubtitles(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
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

void LUMAppDelegate::pendingOpenSubtitles(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    m_pending.append({url, thumbURL, title});
}

bool LUMAppDelegate::checkPending()
{
    if (m_pending.isEmpty())
        return false;
    // Several files opened at once from a file manager all arrive, in order.
    const QList<SubtitleLink> links = std::exchange(m_pending, {});
    for (const SubtitleLink &link : links)
        openSubtitles(link.subtitle, link.thumb, link.title);
    return true;
}

void LUMAppDelegate::rootScreenShown()
{
    m_rootScreenShown = true;
}

LUMMainTabBarController *LUMAppDelegate::begin()
{
    if (!m_tabBarController) {
        m_tabBarController = new LUMMainTabBarController(this);
        emit tabBarControllerChanged();
    }
    return m_tabBarController;
}

IntroViewController *LUMAppDelegate::createIntroViewController() const
{
    return new IntroViewController(m_platform.time);
}

LUMInfoViewController *LUMAppDelegate::createInfoViewController() const
{
    const LUMInfoViewController::HomePages pages{QUrl(QString::fromUtf8(BuildSettings::serviceHomePage)),
                                                 QUrl(QString::fromUtf8(BuildSettings::makerHomePage))};
    return new LUMInfoViewController(m_platform, QLocale::system().uiLanguages(), pages,
                                     [](const QUrl &url) { return QDesktopServices::openUrl(url); });
}

LUMSettingsTableViewController *LUMAppDelegate::createSettingsController() const
{
    const QPointer<const LUMAppDelegate> self(this);
    return new LUMSettingsTableViewController(m_platform.settings, [self] {
        LUMSettingsTableViewController::RestAccount account;
        if (self && self->m_providers) {
            account.rest = &self->m_providers->rest();
            account.secrets = self->m_accountSecrets;
        }
        return account;
    });
}

SubtitleServiceSettingsController *LUMAppDelegate::createSubtitleServiceController() const
{
    return new SubtitleServiceSettingsController(*m_platform.settings, m_addresses);
}

LUMUploadEncodingTableViewController *LUMAppDelegate::createUploadEncodingController() const
{
    return new LUMUploadEncodingTableViewController(m_platform.settings);
}

LUMLabelViewController *LUMAppDelegate::createLabelViewController() const
{
    return new LUMLabelViewController;
}

LUMLanguageTableViewController *LUMAppDelegate::createLanguageTableViewController() const
{
    return new LUMLanguageTableViewController(*m_platform.settings, LUMLanguages::sharedInstance(),
                                              QLocale::system().uiLanguages());
}

TempViewController *LUMAppDelegate::createTempViewController() const
{
    return new TempViewController(m_platform.network, QUrl(QString::fromUtf8(BuildSettings::serviceHomePage)));
}

LUMSearchMovieViewController *LUMAppDelegate::createSearchController()
{
    auto *subtitlesService =
        new SubtitleProviderChoice(m_platform.network, *m_platform.analytics, *m_platform.settings, m_addresses);
    m_providers = subtitlesService;
    if (m_platform.secrets) {
        // The REST account of the last session signs in again.
        m_accountSecrets = new RestAccountSecrets(*m_platform.secrets, subtitlesService->rest(), *m_platform.settings,
                                                  subtitlesService);
        m_accountSecrets->restore();
    }
    auto *imageService =
        new LUMIMDBImageService(m_platform.network, m_addresses.posterServiceBase, m_addresses.posterAccessKey);
    LUMSearchMovieViewController::Environment environment;
    environment.localeName = QLocale::system().name();
    environment.noticePage = QUrl(QString::fromUtf8(BuildSettings::noticePage));
    environment.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    environment.presentPlayer = [self = QPointer<LUMAppDelegate>(this)](LUMSubtititlesViewController *player) {
        if (self)
            self->presentPlayer(player);
        else
            delete player;
    };
    environment.checkPending = [self = QPointer<LUMAppDelegate>(this)] { return self && self->checkPending(); };
    return new LUMSearchMovieViewController(m_platform, subtitlesService, imageService, std::move(environment));
}

void LUMAppDelegate::presentPlayer(LUMSubtititlesViewController *player)
{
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

void LUMAppDelegate::showOverMainWindow(QQuickWindow *window) const
{
    if (QQuickWindow *main = mainWindow()) {
        // Over the main window, which takes no input until the player closes.
        // Both are set before the window is first shown: hiding a window just shown and showing it
        // again could leave it unmapped under some window managers.
        window->setTransientParent(main);
        window->setModality(Qt::ApplicationModal);
    }
    window->show();
}

QQuickWindow *LUMAppDelegate::mainWindow() const
{
    auto *engine = qobject_cast<QQmlApplicationEngine *>(m_engine.data());
    if (!engine || engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
}

bool LUMAppDelegate::playFile(const QString &path)
{
    if (!m_engine)
        return false;
    QQuickWindow *player =
        PlayerLauncher::playFile(*m_engine, m_platform, path, PlayerLauncher::StateWriter::SingleInstance, false);
    if (!player)
        return false;
    showOverMainWindow(player);
    return true;
}

LUMDownloadedTableViewController *LUMAppDelegate::createDownloadedTableViewController(LUMMainTabBarController *tabBar)
{
    auto *library = new LUMDownloadedTableViewController(
        m_platform, m_addresses, [this](LUMSubtititlesViewController *player) { presentPlayer(player); });
    if (tabBar)
        connect(tabBar, &LUMMainTabBarController::libraryLinkReceived, library,
                &LUMDownloadedTableViewController::handleOpenURL);
    return library;
}

LUMAppDelegate *LUMAppDelegateForeign::create(QQmlEngine *, QJSEngine *engine)
{
    Q_ASSERT(s_delegate);
    Q_ASSERT(engine->thread() == s_delegate->thread());
    // main's object: the engine must not delete it at shutdown.
    QJSEngine::setObjectOwnership(s_delegate, QJSEngine::CppOwnership);
    return s_delegate;
}
