#pragma once

class AnalyticsReporter;
class AudioInputFactory;
class DeviceTilt;
class IdleTimer;
class QNetworkAccessManager;
class RatingRequester;
class SecretStore;
class SocialNetwork;
class TimeSource;
class UserSettings;

/**
 * The platform services the app's controllers and services use, built once at start (by
 * `DesktopPlatform` in the app, by fakes in tests) and handed down. None is owned here; all must
 * outlive their users.
 */
struct Platform
{
    TimeSource *time = nullptr;
    IdleTimer *idleTimer = nullptr;
    RatingRequester *rating = nullptr;
    AnalyticsReporter *analytics = nullptr;
    UserSettings *settings = nullptr;
    SocialNetwork *socialNetwork = nullptr;
    /** The one network access manager of the app, for the services; never handed to QML. */
    QNetworkAccessManager *network = nullptr;
    /** The device's tilt, for screens that sway with it. */
    DeviceTilt *tilt = nullptr;
    /** The system's store of passwords and tokens (may answer that there is none). */
    SecretStore *secrets = nullptr;
    /** Where listening to the film gets its sound (the microphone, or a recording); none: no listening. */
    AudioInputFactory *audio = nullptr;
};
