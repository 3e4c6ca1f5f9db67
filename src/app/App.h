#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "app/IntroController.h"
#include "app/InfoController.h"
#include "search/HintLabelController.h"
#include "app/MainTabsController.h"
#include "app/SettingsController.h"
#include "app/SubtitleServiceSettingsController.h"
#include "app/DiagnosticController.h"
#include "library/LibraryController.h"
#include "library/ImportEncodingController.h"
#include "platform/Platform.h"
#include "player/PlayerFactory.h"
#include "search/SearchLanguagesController.h"
#include "platform/UserSettings.h"
#include "search/SearchController.h"
#include "service/ServiceAddresses.h"
#include "service/SubtitleProviderChoice.h"

class PlayerController;
class PosterLookup;
class RestAccountSecrets;
class SubtitleLibrary;
class QQuickWindow;

/**
 * The application delegate: launch, and where subtitle files and links from outside arrive. Every
 * subtitle link is routed to the tab interface, which hands it to the library; while the tab
 * interface is not up, links wait in order until the search screen asks for them (`checkPending`).
 *
 * Made once by `main()` on the app's platform services and service addresses; QML reaches it as the
 * singleton `App`. The shell tells it when the root screen is shown and performs the
 * step "begin" through it.
 */
class App : public QObject
{
    Q_OBJECT

    Q_PROPERTY(UserSettings *settings READ settings CONSTANT)
    Q_PROPERTY(MainTabsController *tabBarController READ tabBarController NOTIFY tabBarControllerChanged)

public:
    /** A subtitle link with its poster link and title (each may be none). */
    struct SubtitleLink
    {
        QUrl subtitle;
        QUrl thumb;
        QString title;
        friend bool operator==(const SubtitleLink &, const SubtitleLink &) = default;
    };

    /**
     * The app on `platform`: builds the subtitle library (in `documentDirectory`, the app's
     * documents directory when empty), the subtitle providers at `addresses` with the REST account
     * of the last session, the poster lookup and the player factory, once; the screens borrow them.
     */
    App(const Platform &platform, const ServiceAddresses &addresses, const QString &documentDirectory = {},
        QObject *parent = nullptr);
    ~App() override;

    const Platform &platform() const { return m_platform; }
    const ServiceAddresses &addresses() const { return m_addresses; }
    UserSettings *settings() const { return m_platform.settings; }
    SubtitleLibrary &library() const { return *m_library; }
    SubtitleProviderChoice &providers() const { return *m_providers; }
    PosterLookup &posters() const { return *m_posters; }
    const PlayerFactory &players() const { return m_players; }
    MainTabsController *tabBarController() const { return m_tabBarController; }

    /** The engine and main window that player windows open over. */
    void setEngine(QQmlEngine *engine) { m_engine = engine; }

    /**
     * Launch: logs the social network kit's version, starts usage reporting with the analytics key,
     * and takes the links the app was launched with (`receiveLinks`; they wait for the tab interface).
     */
    bool didFinishLaunching(const QList<QUrl> &launchLinks);
    /** Links from outside, in order: web links of the app's domain as `continueUserActivity`, the others as `openURL`. */
    void receiveLinks(const QList<QUrl> &links);
    /** A link handed over by another application: a file link is routed (answer false); any other goes to the chooser. */
    bool openURL(const QUrl &url);
    /**
     * A web link of the app's domain: routed when its query names a subtitle file (`srt`, with
     * `thumb` and `title`); ignored silently otherwise. Always false.
     */
    bool continueUserActivity(const QUrl &webPageLink);
    void applicationDidBecomeActive();

    /** Routes a subtitle link to the tab interface, or holds it until `checkPending`. */
    void openSubtitles(const QUrl &url, const QUrl &thumbURL, const QString &title);
    void pendingOpenSubtitles(const QUrl &url, const QUrl &thumbURL, const QString &title);
    /** Routes every held link, in the order they arrived; false when none was held. */
    Q_INVOKABLE bool checkPending();
    const QList<SubtitleLink> &pendingLinks() const { return m_pending; }

    /** The window's root screen is up. */
    Q_INVOKABLE void rootScreenShown();
    /** Ctrl+Q: closes every window, the player's first (so that it keeps where it was), and so ends the app. */
    Q_INVOKABLE void quit();
    /** The step "begin": presents the tab interface over the root screen (once) and returns it. */
    Q_INVOKABLE MainTabsController *begin();

    // The controllers of the screens below, each new and parentless: the QML screen that asks owns it.
    /** The intro's, the window's root screen, on the app's clock. */
    Q_INVOKABLE IntroController *createIntroController() const;
    /**
     * The about screen's: the app's clock, settings and tilt, the system's preferred languages, the
     * two home pages of the build settings, and the system's browser.
     */
    Q_INVOKABLE InfoController *createInfoController() const;
    /** The settings list's. */
    Q_INVOKABLE SettingsController *createSettingsController() const;
    /** The controller of Settings → "Subtitle service"; parentless, owned by the caller (QML). */
    Q_INVOKABLE SubtitleServiceSettingsController *createSubtitleServiceController() const;
    /** The import encoding chooser's, on the user settings. */
    Q_INVOKABLE ImportEncodingController *createImportEncodingController() const;
    /** The hint scene's (HintLabelScreen.qml). */
    Q_INVOKABLE HintLabelController *createHintLabelController() const;
    /** The search languages', on the user settings, the shared catalogue and the device's languages. */
    Q_INVOKABLE SearchLanguagesController *createSearchLanguagesController() const;
    /** The diagnostic screen's, on the app's network manager and the subtitle service's web site. */
    Q_INVOKABLE DiagnosticController *createDiagnosticController() const;
    /** The search screen's, on the app's providers, poster lookup, library and players. */
    Q_INVOKABLE SearchController *createSearchController();
    /**
     * The library's, on the app's library and players; it imports the subtitle links that `tabBar`
     * (when given) hands to the library.
     */
    Q_INVOKABLE LibraryController *createLibraryController(MainTabsController *tabBar);

    /** Shows `player` (cues and description set) in a player window over the main window; the window owns it. */
    void presentPlayer(PlayerController *player);

    /**
     * Opens the subtitle file at `path` in a player window over the main window, outside the
     * library (`cinecue --play FILE`). False, with an "ERROR" log line, when it holds no subtitle.
     */
    bool playFile(const QString &path);

signals:
    void tabBarControllerChanged();

private:
    QQuickWindow *mainWindow() const;
    /** Puts a player window over the main window, which takes no input until the player closes. */
    void showOverMainWindow(QQuickWindow *player) const;

    Platform m_platform;
    ServiceAddresses m_addresses;
    SubtitleLibrary *m_library;
    /** The subtitle providers; the sign-in screen signs their REST client in. */
    SubtitleProviderChoice *m_providers;
    /** Keeps the REST account's password and token in the secret store (none without a secret store). */
    RestAccountSecrets *m_accountSecrets = nullptr;
    PosterLookup *m_posters;
    PlayerFactory m_players;
    QPointer<QQmlEngine> m_engine;
    bool m_rootScreenShown = false;
    MainTabsController *m_tabBarController = nullptr;
    QList<SubtitleLink> m_pending;
};

/** Makes `main()`'s delegate the QML singleton `App`. */
struct AppForeign
{
    Q_GADGET
    QML_FOREIGN(App)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

public:
    /** The engine's instance; main's object, never deleted by the engine. */
    static App *create(QQmlEngine *, QJSEngine *engine);
    /** Set by `main()` (and tests) before the first QML file that uses the singleton is loaded. */
    static inline App *s_delegate = nullptr;
};
