// The library screen with a large library, in a phone-sized window: a real one (OpenGL) when a
// display is there; otherwise offscreen with the software renderer, and it says so.
//   bench_library [entries, default 2000]
// Prints, each against its target:
//   - opening: from making the screen (its list file read included) to its first frame (<= 150 ms);
//   - scrolling the list from its first row to its last, a steady 60 pixels a frame: the CPU time of
//     every frame (each <= 16 ms);
//   - deleting one entry in the middle: until the next frame, without the row, is drawn (<= 50 ms);
//     and until the list file is written and the cue file removed on the library's worker thread;
//   - the Library tab of the app's tabs chosen by a click: until its list is on the screen, the
//     first time (<= 100 ms) and every later time, coming from the Search tab (<= 50 ms).
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "storage/SubtitleListStore.h"
#include "storage/CueStore.h"
#include "library/LibraryController.h"
#include "player/PlayerFactory.h"
#include "storage/SubtitleLibrary.h"
#include "model/Language.h"
#include "platform/DesktopPlatform.h"
#include "service/ServiceAddresses.h"
#include "app/App.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

#include "BenchTiming.h"
#include "RealWindow.h"

namespace {
using namespace BenchTiming;
constexpr double openTargetMs = 150;
constexpr double frameTargetMs = 16;
constexpr double deleteTargetMs = 50;
constexpr double firstTabTargetMs = 100;
constexpr double laterTabTargetMs = 50;
constexpr int tabClicks = 8;
constexpr int pixelsPerFrame = 60;
constexpr int posterCount = 24;

/** Runs the event loop until `window` has drawn a frame; false after two seconds without one. */
bool waitForFrame(QQuickWindow *window)
{
    QEventLoop loop;
    bool drawn = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return drawn;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/** Film posters of different colours, as files. */
QStringList makePosters(const QString &folder)
{
    QStringList links;
    for (int i = 0; i < posterCount; ++i) {
        QImage poster(200, 300, QImage::Format_RGB32);
        poster.fill(QColor::fromHsv(i * 360 / posterCount, 160, 120));
        QPainter painter(&poster);
        painter.setPen(Qt::white);
        painter.drawText(poster.rect(), Qt::AlignCenter, QStringLiteral("Film %1").arg(i + 1));
        painter.end();
        const QString path = QDir(folder).filePath(QStringLiteral("poster%1.png").arg(i));
        poster.save(path);
        links.append(QUrl::fromLocalFile(path).toString());
    }
    return links;
}

/** A library of `count` subtitles: every catalogue language, films and episodes, some with posters. */
QList<SubtitleDescription> makeLibrary(int count, const QStringList &posters)
{
    const QStringList codes = Language::languageImages().keys();
    QList<SubtitleDescription> library;
    library.reserve(count);
    for (int i = 0; i < count; ++i) {
        SubtitleDescription d;
        d.movieName = QStringLiteral("A film with a title of some length, number %1").arg(i + 1);
        d.setLanguage(i % 7 == 3 ? QStringLiteral("cze") : codes.at(i % codes.size()));
        d.IDSubtitleFile = QString::number(1000000 + i);
        d.movieYear = QString::number(1950 + i % 70);
        d.downloadsCount = QString::number(i * 37 % 10000);
        d.subRating = i % 3 == 0 ? QStringLiteral("7.5") : QStringLiteral("0.0");
        d.subHearingImpaired = i % 5 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        if (i % 4 == 1) {
            d.season = QString::number(1 + i % 5);
            d.episode = QString::number(1 + i % 12);
        }
        d.thumbURL = i % 3 == 2 ? QString() : posters.at(i % posters.size());
        library.append(d);
    }
    return library;
}

const char windowQml[] = R"(
import QtQuick
import QtQuick.Controls
import Cinecue
ApplicationWindow {
    width: 390
    height: 844
    visible: true
    color: Theme.background
}
)";

const char tabsQml[] = R"(
import QtQuick
import QtQuick.Controls
import Cinecue
ApplicationWindow {
    width: 390
    height: 844
    visible: true
    color: Theme.background
    MainTabsScreen {
        anchors.fill: parent
        controller: App.begin()
    }
}
)";

const char screenQml[] = R"(
import Cinecue
LibraryScreen {}
)";

} // namespace

/** Drops the warnings of flag pictures that this build does not have; prints every other line. */
void printMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!message.contains(QLatin1String("Cannot open: qrc:/flags/")))
        fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(printMessage);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toUtf8());
    // The list read logs every entry; the figures are about the screen, not about a terminal scrolling.
    qputenv("QT_LOGGING_RULES", "*.info=false");
    if (!RealWindow::chooseDisplay("bench_library"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    DesktopPlatform desktop(DesktopPlatform::DesktopCalls::None);
    const int entries = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;

    SubtitleListStore listStore;
    CueStore cueStore;
    const QList<SubtitleDescription> library = makeLibrary(entries, makePosters(home.path()));
    listStore.writeSubtitleList(library);
    const int middle = entries / 2;
    cueStore.writeSubtitles({Cue::initWithIndex(QStringLiteral("1"), {}, {}, QStringLiteral("cue"))},
                            *library.at(middle).IDSubtitleFile);

    // The stores alone, for the breakdown.
    QElapsedTimer store;
    store.start();
    const qsizetype read = listStore.readSubtitleList().size();
    const double readMs = double(store.nsecsElapsed()) / 1e6;
    store.restart();
    listStore.writeSubtitleList(library);
    const double writeMs = double(store.nsecsElapsed()) / 1e6;
    printf("library: the list file of %lld entries (%lld bytes): read %.1f ms, written %.1f ms\n",
           static_cast<long long>(read), static_cast<long long>(QFileInfo(listStore.getSubtitlePath()).size()), readMs,
           writeMs);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent windowComponent(&engine);
    windowComponent.setData(windowQml, QUrl(QStringLiteral("bench_library_window.qml")));
    QQmlComponent screenComponent(&engine);
    screenComponent.setData(screenQml, QUrl(QStringLiteral("bench_library_screen.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(windowComponent.create()));
    if (!window || !screenComponent.isReady()) {
        fprintf(stderr, "%s%s\n", qPrintable(windowComponent.errorString()), qPrintable(screenComponent.errorString()));
        return 1;
    }
    waitForFrame(window.get());
    // The library screen in the window that is up, as the tab shows it.
    const auto openScreen = [&](LibraryController *controller) {
        auto *screen = qobject_cast<QQuickItem *>(screenComponent.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(controller)}}));
        screen->setParentItem(window->contentItem());
        screen->setSize(window->contentItem()->size());
        return std::unique_ptr<QQuickItem>(screen);
    };
    SubtitleLibrary subtitleLibrary(desktop.platform());
    const PlayerFactory players(desktop.platform(), subtitleLibrary.playbackStates());
    const auto makeController = [&] {
        return std::make_unique<LibraryController>(subtitleLibrary, players, *desktop.platform().settings);
    };

    // Once to load the screen's QML types, as the running app has when the tab is chosen.
    {
        QElapsedTimer cold;
        cold.start();
        auto controller = makeController();
        auto screen = openScreen(controller.get());
        if (!waitForFrame(window.get()))
            return 1;
        printf("library: first opening in this process (the screen's QML types loaded): %.1f ms\n",
               double(cold.nsecsElapsed()) / 1e6);
    }
    settle(300);

    // Opening.
    QElapsedTimer open;
    open.start();
    const double openCpuBefore = threadCpuMs();
    auto controller = makeController();
    auto screen = openScreen(controller.get());
    if (!waitForFrame(window.get()))
        return 1;
    const double openMs = double(open.nsecsElapsed()) / 1e6;
    const double openCpuMs = threadCpuMs() - openCpuBefore;
    printf("library: %d entries, first frame %.1f ms after opening (%.1f ms CPU of the GUI thread), list read "
           "included (target <= %.0f ms) %s\n",
           controller->rows()->count(), openMs, openCpuMs, openTargetMs, RealWindow::verdict(openMs <= openTargetMs));

    // Scrolling end to end.
    auto *list = screen->findChild<QQuickItem *>(QStringLiteral("libraryList"));
    if (!list)
        return 1;
    settle(300);
    const double end = list->property("contentHeight").toDouble() - list->height();
    std::vector<double> frames;
    for (double y = 0; y < end;) {
        y = std::min(end, y + pixelsPerFrame);
        const double before = processCpuMs();
        list->setProperty("contentY", y);
        if (!waitForFrame(window.get())) {
            fprintf(stderr, "no frame at y = %.0f\n", y);
            return 1;
        }
        frames.push_back(processCpuMs() - before);
    }
    const double worst = *std::max_element(frames.begin(), frames.end());
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > frameTargetMs; });
    printf("library: scrolling %.0f px in %zu frames of %d px: CPU per frame median %.2f ms, 99th percentile "
           "%.2f ms, worst %.2f ms; %lld frame(s) over %.0f ms %s\n",
           end, frames.size(), pixelsPerFrame, percentile(frames, 0.5), percentile(frames, 0.99), worst,
           static_cast<long long>(over), frameTargetMs, RealWindow::verdict(over == 0));

    // Deleting one entry, in the middle of the screen: what the person waits for is the next frame,
    // without the row; the list file and the cue file change on the library's worker thread meanwhile.
    list->setProperty("contentY", middle * 88.0 - 300);
    waitForFrame(window.get());
    settle(300);
    QElapsedTimer deleting;
    deleting.start();
    const double deleteCpuBefore = threadCpuMs();
    controller->commitDeleteRow(middle);
    const double deleteCpuMs = threadCpuMs() - deleteCpuBefore;
    waitForFrame(window.get());
    const double deleteFrameMs = double(deleting.nsecsElapsed()) / 1e6;
    // The deletion waits for a chance to undo it; its chance ends here, as when the screen goes.
    controller->finishDeletions();
    controller->waitForFiles();
    const double deleteFilesMs = double(deleting.nsecsElapsed()) / 1e6;
    const bool deleted = listStore.readSubtitleList().size() == entries - 1
                         && !QFile::exists(cueStore.getSubtitlePath(*library.at(middle).IDSubtitleFile));
    printf("library: deleting entry %d of %d: next frame, without the row, drawn after %.1f ms (%.1f ms CPU on the "
           "screen's thread) (target <= %.0f ms) %s; the list and cue files written after %.1f ms%s\n",
           middle + 1, entries, deleteFrameMs, deleteCpuMs, deleteTargetMs,
           RealWindow::verdict(deleteFrameMs <= deleteTargetMs), deleteFilesMs, deleted ? "" : " (NOT DELETED)");
    if (!deleted)
        return 1;
    screen.reset();
    controller.reset();
    window.reset();

    // The app's tabs, the Library tab chosen by a click from the Search tab, again and again.
    App delegate(desktop.platform(), ServiceAddresses::fromBuildSettings());
    AppForeign::s_delegate = &delegate;
    QQmlComponent tabsComponent(&engine);
    tabsComponent.setData(tabsQml, QUrl(QStringLiteral("bench_library_tabs.qml")));
    std::unique_ptr<QQuickWindow> tabsWindow(qobject_cast<QQuickWindow *>(tabsComponent.create()));
    auto *bar = tabsWindow ? tabsWindow->findChild<QQuickItem *>(QStringLiteral("mainTabBar")) : nullptr;
    if (!bar) {
        fprintf(stderr, "%s\n", qPrintable(tabsComponent.errorString()));
        return 1;
    }
    waitForFrame(tabsWindow.get());
    settle(500);
    const auto click = [&](int tab) {
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, tab));
        const QPointF at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, button->mapToGlobal(at - button->mapToScene(QPointF())), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tabsWindow.get(), &event);
        }
    };
    std::vector<double> shown;
    for (int i = 0; i < tabClicks; ++i) {
        QElapsedTimer clicked;
        clicked.start();
        click(1);
        if (!waitForFrame(tabsWindow.get()) || bar->property("currentIndex").toInt() != 1)
            return 1;
        shown.push_back(double(clicked.nsecsElapsed()) / 1e6);
        settle(300);
        click(0);
        waitForFrame(tabsWindow.get());
        settle(300);
    }
    const std::vector<double> later(shown.begin() + 1, shown.end());
    const double laterWorst = *std::max_element(later.begin(), later.end());
    printf("library tab with %d entries: on the screen %.1f ms after the first click (target <= %.0f ms) %s; after "
           "later clicks median %.1f ms, worst %.1f ms (target <= %.0f ms) %s\n",
           entries, shown.front(), firstTabTargetMs, RealWindow::verdict(shown.front() <= firstTabTargetMs),
           percentile(later, 0.5), laterWorst, laterTabTargetMs, RealWindow::verdict(laterWorst <= laterTabTargetMs));
    return 0;
}
