// The main window across launches (its size and maximised state) and Ctrl+Q's closing of every window.
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/App.h"
#include "app/MainWindowSize.h"
#include "platform/SocialNetwork.h"
#include "platform/UserSettings.h"
#include "support/RecordingAnalytics.h"

namespace {
/** A window that notes its closing and may refuse it, as a player asking a question would. */
class Window : public QQuickWindow
{
public:
    Window(QString name, QStringList &closed) : m_name(std::move(name)), m_closed(closed) {}
    bool mayClose = true;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_closed.append(m_name);
        if (!mayClose) {
            event->ignore();
            return;
        }
        QQuickWindow::closeEvent(event);
    }

private:
    QString m_name;
    QStringList &m_closed;
};
} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

private slots:
    void init() { QFile::remove(file()); }

    void theSizeKeptIsTheWindowedOneFittedToTheScreen_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QVariantMap>("expected");
        const auto size = [](int width, int height) {
            return QVariantMap{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
        };
        QTest::newRow("nothing kept") << QVariant() << QSize(1280, 1024) << QVariantMap();
        QTest::newRow("kept") << QVariant(QSize(700, 900)) << QSize(1280, 1024) << size(700, 900);
        QTest::newRow("larger than the screen now") << QVariant(QSize(2000, 900)) << QSize(1280, 800) << size(1280, 800);
        QTest::newRow("no screen known") << QVariant(QSize(2000, 900)) << QSize() << size(2000, 900);
        QTest::newRow("not a size") << QVariant(QStringLiteral("wide")) << QSize(1280, 1024) << QVariantMap();
        QTest::newRow("empty") << QVariant(QSize(0, 500)) << QSize(1280, 1024) << QVariantMap();
    }
    void theSizeKeptIsTheWindowedOneFittedToTheScreen()
    {
        QFETCH(QVariant, stored);
        QFETCH(QSize, available);
        QFETCH(QVariantMap, expected);
        if (stored.isValid()) {
            QSettings raw(file(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("windowSize"), stored);
        }
        const UserSettings settings(file());
        QCOMPARE(MainWindowSize::initialProperties(settings, available), expected);
    }

    void aWindowKeepsItsSizeAndMaximisingAcrossLaunches()
    {
        {
            UserSettings settings(file());
            QQuickWindow window;
            window.resize(390, 844);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const MainWindowSize kept(window, settings);
            QSignalSpy resized(&window, &QWindow::heightChanged);
            window.resize(600, 700);
            QVERIFY(resized.wait());
            QTest::qWait(300); // the person's resize, well before the maximising
            // Maximised: the screen's size is not the person's.
            window.showMaximized();
            QTRY_COMPARE(window.visibility(), QWindow::Maximized);
            window.close();
            kept.save();
        }
        UserSettings settings(file());
        QCOMPARE(settings.windowSize(), QSize(600, 700));
        QVERIFY(settings.windowMaximized());
        QCOMPARE(MainWindowSize::initialProperties(settings, QSize(1280, 1024)).value(QStringLiteral("visibility")),
                 QVariant(QWindow::Maximized));

        // Windowed again: the next launch opens windowed.
        {
            QQuickWindow window;
            window.resize(600, 700);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const MainWindowSize kept(window, settings);
            QSignalSpy resized(&window, &QWindow::heightChanged);
            window.resize(500, 650);
            QVERIFY(resized.wait());
            kept.save();
        }
        QCOMPARE(settings.windowSize(), QSize(500, 650));
        QVERIFY(!settings.windowMaximized());
    }

    void theDesktopEntryNamesTheWindowsClass()
    {
        // X11 window managers match a window to its desktop entry by the class, the application's name.
        UserSettings::applyApplicationNames();
        QFile entry(QStringLiteral(CINECUE_TEST_DATA "/../../resources/desktop/cinecue.desktop.in"));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("StartupWMClass=") + QCoreApplication::applicationName()));
    }

    void quittingClosesThePlayerFirstAndStopsAtAWindowThatStaysOpen()
    {
        RecordingAnalytics analytics;
        UserSettings settings(file());
        NoSocialNetwork socialNetwork;
        App delegate(Platform{.analytics = &analytics, .settings = &settings, .socialNetwork = &socialNetwork},
                     ServiceAddresses::fromBuildSettings());
        QStringList closed;
        Window main(QStringLiteral("main"), closed);
        Window player(QStringLiteral("player"), closed);
        player.setTransientParent(&main);
        main.show();
        player.show();
        player.mayClose = false;

        delegate.quit();
        QCOMPARE(closed, QStringList{QStringLiteral("player")});
        QVERIFY(main.isVisible());

        player.mayClose = true;
        delegate.quit();
        QCOMPARE(closed, (QStringList{QStringLiteral("player"), QStringLiteral("player"), QStringLiteral("main")}));
        QVERIFY(!main.isVisible());
        QVERIFY(!player.isVisible());
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
