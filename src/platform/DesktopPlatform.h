#pragma once

#include <QNetworkAccessManager>
#include <QtQml/QQmlNetworkAccessManagerFactory>
#include <chrono>
#include <memory>

#include "platform/AnalyticsReporter.h"
#include "platform/AudioInput.h"
#include "platform/DeviceTilt.h"
#include "platform/IdleTimer.h"
#include "platform/NetworkLimits.h"
#include "platform/SecretStore.h"
#include "platform/Platform.h"
#include "platform/RatingRequester.h"
#include "platform/SocialNetwork.h"
#include "platform/SystemTimeSource.h"
#include "platform/UserSettings.h"

/**
 * The platform services of a desktop program, made once in `main()` and owned here: the system
 * clock, the screen-saver inhibition, the store page for ratings, the local analytics log, the
 * user settings, the one network access manager, the session's secret store and the microphone.
 */
class DesktopPlatform
{
public:
    enum class DesktopCalls {
        /** Keeps the screen awake over D-Bus, opens the store page, keeps secrets: the app. */
        Real,
        /**
         * None of these, nor the secret store or the microphone: tools, benchmarks and screenshots
         * must not change the user's desktop.
         */
        None,
    };

    explicit DesktopPlatform(DesktopCalls calls = DesktopCalls::Real);
    ~DesktopPlatform();

    DesktopPlatform(const DesktopPlatform &) = delete;
    DesktopPlatform &operator=(const DesktopPlatform &) = delete;

    const Platform &platform() const { return m_platform; }
    UserSettings &settings() { return m_settings; }
    QNetworkAccessManager &network() { return m_network; }
    /**
     * Listening takes its sound from `audio` (which must outlive this) instead of the microphone;
     * nullptr offers no listening.
     */
    void setAudio(AudioInputFactory *audio);

private:
    SystemTimeSource m_time;
    std::unique_ptr<IdleTimer> m_idleTimer;
    std::unique_ptr<RatingRequester> m_rating;
    LogAnalyticsReporter m_analytics;
    UserSettings m_settings;
    NoSocialNetwork m_socialNetwork;
    QNetworkAccessManager m_network;
    std::unique_ptr<DeviceTilt> m_tilt;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<AudioInputFactory> m_audio;
    Platform m_platform;
};

/**
 * The network access managers of QML images: each `create()` (called from QML's image thread)
 * makes a new manager with a disk cache in the app's cache folder, so posters are fetched once.
 * Every picture is held to the limits of every other download (`NetworkLimits`): one larger than
 * `maximumPictureSize`, or unfinished after `timeLimit`, is refused and never cached; the cache
 * keeps at most `imageCacheSize` bytes.
 */
class CachedNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory
{
public:
    /** Posters and other pictures of QML images may take this much disk space. */
    static constexpr qint64 imageCacheSize = 50 * 1024 * 1024;

    /** The folder of the disk cache: "images" in the app's cache location. */
    static QString cacheDirectory();

    QNetworkAccessManager *create(QObject *parent) override;

    qint64 maximumPictureSize = NetworkLimits::maximumDownloadSize;
    std::chrono::milliseconds timeLimit = NetworkLimits::transferTimeLimit;
};
