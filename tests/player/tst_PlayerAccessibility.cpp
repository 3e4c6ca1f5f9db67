// What a screen reader hears of the player: every cue shown becomes a name change of the cue text item.
//
// Qt delivers accessibility events only while the platform's accessibility is active, which a screen
// reader switches on through the platform; the offscreen platform has no screen reader, so the test
// switches it on itself through Qt's platform interface.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

#include "PlayerFixture.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

using PlayerTestCues::cue;

namespace {

struct NameChange
{
    QString objectName;
    QString name;
};

QList<NameChange> recorded;

void recordNameChanges(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::NameChanged)
        return;
    QAccessibleInterface *target = event->accessibleInterface();
    recorded.append({event->object() ? event->object()->objectName() : QString(),
                     target ? target->text(QAccessible::Name) : QString()});
}

/** The names the cue text item was given, in order, leaving out the clearing before a repeated cue. */
QStringList cueAnnouncements()
{
    QStringList names;
    for (const NameChange &change : std::as_const(recorded))
        if (change.objectName == QLatin1String("subtitleLabel") && !change.name.isEmpty())
            names.append(change.name);
    return names;
}

} // namespace

class tst_PlayerAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { recorded.clear(); }
    void everyShownCueIsOneNameChange();
};

void tst_PlayerAccessibility::initTestCase()
{
    PlayerFixture::initSettings();
    QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(accessibility);
    accessibility->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(recordNameChanges);
}

void tst_PlayerAccessibility::cleanupTestCase()
{
    QAccessible::installUpdateHandler(nullptr);
}

void tst_PlayerAccessibility::everyShownCueIsOneNameChange()
{
    ManualTimeSource time;
    FakeIdleTimer idleTimer;
    RecordingRating rating;
    RecordingAnalytics analytics;
    UserSettings settings;
    PlayerController player(Platform{.time = &time, .idleTimer = &idleTimer, .rating = &rating,
                                                 .analytics = &analytics, .settings = &settings});
    player.setLanguage(QStringLiteral("eng"));
    // The last two cues say the same: showing the second of them is a change too.
    player.setSubtitles({cue(1, 2, QStringLiteral("First")), cue(3, 4, QStringLiteral("<i>Second</i>")),
                         cue(5, 6, QStringLiteral("Second"))});

    QQuickWindow window;
    window.resize(844, 390);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Cinecue/player/PlayerScreen.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(&player)}}));
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *screen = qobject_cast<QQuickItem *>(object.get());
    screen->setParentItem(window.contentItem());
    screen->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *label = screen->findChild<QQuickItem *>(QStringLiteral("subtitleLabel"));
    QVERIFY(label);
    QAccessibleInterface *labelInterface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(labelInterface);
    QCOMPARE(labelInterface->role(), QAccessible::StaticText);
    QVERIFY(cueAnnouncements().isEmpty());

    player.hitBigPlay(); // the first cue at once
    QCOMPARE(cueAnnouncements(), QStringList{"First"});
    QCOMPARE(labelInterface->text(QAccessible::Name), QStringLiteral("First"));

    player.didPressFastForward();
    QCOMPARE(cueAnnouncements(), (QStringList{"First", "Second"}));
    player.didPressFastForward();
    QCOMPARE(cueAnnouncements(), (QStringList{"First", "Second", "Second"}));
    QCOMPARE(labelInterface->text(QAccessible::Name), QStringLiteral("Second"));

    // Back through cues already shown: each showing is heard again.
    player.didPressRewind();
    player.didPressRewind();
    QCOMPARE(cueAnnouncements(), (QStringList{"First", "Second", "Second", "Second", "First"}));
}

QTEST_MAIN(tst_PlayerAccessibility)
#include "tst_PlayerAccessibility.moc"
