// Runs the Qt Quick tests in this folder (tst_*.qml) against the app's QML module.
#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "model/LUMSubtitlePart.h"
#include "platform/UserSettings.h"
#include "player/LUMSubtititlesViewController.h"
#include "support/FakeIdleTimer.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingRating.h"
#include "ui/AlertState.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

/** Makes players on fake platform services for the QML tests, and steps their time. */
class PlayerFactory : public QObject
{
    Q_OBJECT

public:
    /** A player of `count` cues "cue 0", "cue 1", ..., one second each, one every two seconds. */
    Q_INVOKABLE LUMSubtititlesViewController *createPlayer(int count)
    {
        QSettings raw;
        raw.clear();
        raw.sync();
        QList<LUMSubtitlePart> cues;
        for (int i = 0; i < count; ++i) {
            LUMSubtitlePart cue;
            cue.startSeconds = 1 + 2 * i;
            cue.endSeconds = 2 + 2 * i;
            cue.text = QStringLiteral("cue %1").arg(i);
            cues.append(cue);
        }
        auto *player = new LUMSubtititlesViewController(Platform{.time = &time, .idleTimer = &idleTimer,
                                                                 .rating = &rating, .analytics = &analytics,
                                                                 .settings = &settings});
        player->setLanguage(QStringLiteral("eng"));
        player->setSubtitles(cues);
        return player;
    }

    /** Fires every running timer of the given interval (50: the clock's tick, 20000: auto-hide). */
    Q_INVOKABLE void fireTimers(int interval)
    {
        for (const auto &timer : std::as_const(time.timers))
            if (timer && timer->interval == interval)
                timer->fire();
    }
    Q_INVOKABLE void advance(double seconds) { time.advance(seconds); }
    Q_INVOKABLE bool screenKeptAwake() const { return idleTimer.disabled; }

private:
    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    UserSettings settings;
};

/** Makes the shared UI's state objects, which only C++ creates, for the QML tests. */
class UiFactory : public QObject
{
    Q_OBJECT

public:
    /** A closed alert, owned by the calling test's JavaScript. */
    Q_INVOKABLE AlertState *createAlertState() { return new AlertState; }
    /** The Qt Quick Controls style these tests draw with. */
    Q_INVOKABLE QString styleName() const { return QQuickStyle::name(); }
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
        engine->rootContext()->setContextProperty(QStringLiteral("playerFactory"), &m_factory);
        engine->rootContext()->setContextProperty(QStringLiteral("uiFactory"), &m_ui);
        // Set where the tests run on a GPU renderer (OpenGL under Xvfb), so that a test that needs
        // shader effects fails rather than skips when it gets the software renderer there.
        engine->rootContext()->setContextProperty(QStringLiteral("shaderEffectsExpected"),
                                                  qEnvironmentVariableIsSet("CINECUE_EXPECT_SHADER_EFFECTS"));
    }

private:
    PlayerFactory m_factory;
    UiFactory m_ui;
};

QUICK_TEST_MAIN_WITH_SETUP(qmltests, Setup)
#include "qmltests_main.moc"
