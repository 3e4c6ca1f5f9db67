/*
 * The constructor picks, by DesktopCalls, either the real idle timer, rating requester, tilt
 * sensor, secret store and microphone factory, or versions that do nothing. It then gathers
 * pointers to these and to the members it always holds into the Platform value that platform()
 * returns. The image factory gives each QML image request a size- and time-limited manager with a
 * limited disk cache.
 */
#include "platform/DesktopPlatform.h"

#include <QStandardPaths>
#include <QTimer>

#include "BuildSettings.h"
#include "platform/KeychainSecretStore.h"
#include "platform/LimitedNetworkAccessManager.h"
#include "platform/MicrophoneAudioInput.h"
#include "platform/ScreenSaverIdleTimer.h"
#include "platform/SensorDeviceTilt.h"
#include "platform/StoreRatingRequester.h"

namespace {
class NoIdleTimer : public IdleTimer
{
public:
    void setIdleTimerDisabled(bool) override {}
};

class NoRatingRequester : public RatingRequester
{
public:
    void requestRating() override {}
    bool available() const override { return false; }
};

/** A machine without a secret store: nothing is kept. */
class NoSecretStore : public SecretStore
{
public:
    // Each answer goes through a zero-delay timer, so the callback runs from the event loop after
    // the call returns. The timers belong to m_context, so none fire once this store is destroyed.
    void read(const QString &, ReadDone done) override { later([done] { done(Outcome::Unavailable, {}); }); }
    void write(const QString &, const QString &, Done done) override { later([done] { done(Outcome::Unavailable); }); }
    void remove(const QString &, Done done) override { later([done] { done(Outcome::Unavailable); }); }

private:
    template <typename F> void later(F f) { QTimer::singleShot(0, &m_context, f); }
    QObject m_context;
};
} // namespace

DesktopPlatform::DesktopPlatform(DesktopCalls calls)
{
    if (calls == DesktopCalls::Real) {
        m_idleTimer = std::make_unique<ScreenSaverIdleTimer>();
        m_rating = std::make_unique<StoreRatingRequester>(QString::fromUtf8(BuildSettings::storePage));
        m_tilt = std::make_unique<SensorDeviceTilt>();
        m_secrets = std::make_unique<KeychainSecretStore>();
        m_audio = std::make_unique<MicrophoneAudioInputFactory>();
    } else {
        m_idleTimer = std::make_unique<NoIdleTimer>();
        m_rating = std::make_unique<NoRatingRequester>();
        m_tilt = std::make_unique<NoDeviceTilt>();
        m_secrets = std::make_unique<NoSecretStore>();
    }
    m_platform = {&m_time,          m_idleTimer.get(), m_rating.get(), &m_analytics, &m_settings,
                  &m_socialNetwork, &m_network,        m_tilt.get(),
                  m_secrets.get(), m_audio.get()};
}

void DesktopPlatform::setAudio(AudioInputFactory *audio)
{
    // Only the Platform value changes; m_audio keeps its own factory.
    m_platform.audio = audio;
}

DesktopPlatform::~DesktopPlatform() = default;

QString CachedNetworkAccessManagerFactory::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QNetworkAccessManager *CachedNetworkAccessManagerFactory::create(QObject *parent)
{
    auto *manager = new LimitedNetworkAccessManager(maximumPictureSize, timeLimit, parent);
    auto *cache = new LimitedDiskCache(maximumPictureSize, manager);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(imageCacheSize);
    manager->setCache(cache);
    return manager;
}
