#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <memory>

#include "PlayerTestCues.h"
#include "platform/JsonFile.h"
#include "platform/UserSettings.h"
#include "player/PlayerController.h"
#include "support/FakeIdleTimer.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingRating.h"
#include "support/TestUserSettings.h"

/**
 * A loaded and shown player on fake platform services, with settings of its own: fresh ones, or those
 * an earlier fixture stored in `settingsFile` (as the app finds them after a restart).
 */
struct PlayerFixture
{
    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    TestUserSettings settings;
    std::unique_ptr<PlayerController> player;

    static void initSettings() { UserSettings::applyApplicationNames(); }
    /** initSettings, and the test's own documents folder, where the playback state is kept. */
    static void initSettingsAndDocuments()
    {
        QStandardPaths::setTestModeEnabled(true);
        initSettings();
    }
    /** Empties the documents folder: no playback state is remembered. */
    static bool emptyDocuments()
    {
        QDir documents(JsonFile::documentsDirectory());
        return documents.removeRecursively() && QDir().mkpath(documents.path());
    }

    explicit PlayerFixture(const QList<Cue> &cues = PlayerTestCues::evenCues(10),
                           const QString &language = QStringLiteral("eng"), const QString &settingsFile = QString(),
                           const QString &playbackStateKey = QString())
        : settings(settingsFile)
    {
        player = std::make_unique<PlayerController>(
            Platform{.time = &time, .idleTimer = &idleTimer, .rating = &rating, .analytics = &analytics,
                     .settings = &settings});
        player->setLanguage(language);
        player->setSubtitles(cues);
        player->setPlaybackStateKey(playbackStateKey);
        player->setDesignedTextArea(QRectF(20, 40, 600, 200), 17);
        player->viewDidLoad();
        player->viewDidAppear();
    }

    PlayerControls &controls() { return *player->controls(); }
    PlayerTextDisplay &text() { return *player->textDisplay(); }
    PlayerClock &clock() { return player->clock(); }
    ManualTimer &countdown() { return *qobject_cast<ManualTimer *>(controls().playerControlsTimer()); }
};
