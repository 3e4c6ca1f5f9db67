#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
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

/** A loaded and shown player on fake platform services, with clean settings. */
struct PlayerFixture
{
    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    UserSettings settings;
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
                           const QString &language = QStringLiteral("eng"), bool clearSettings = true,
                           const QString &playbackStateKey = QString())
    {
        if (clearSettings) {
            QSettings settings;
            settings.clear();
            settings.sync();
        }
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
