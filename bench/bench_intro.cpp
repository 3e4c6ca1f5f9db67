// The intro's title animation as people see it: drawn in a real window (390 × 844, OpenGL, the
// title's multisampled layer on) in real time, from the title's first drawing to the end of its
// slow zoom. Prints the frames drawn a second and the CPU time of the whole process (every thread,
// the GL driver's included) a second of animation, as shipped and with the title's layer switched
// off, alternately; the median of 3 runs each.
//   bench_intro [runs, default 3]
// Target: as shipped, at most twice the CPU of the same animation without a layer.
// Without a display it draws offscreen with the software renderer, where there is no layer; it says so.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/App.h"
#include "app/IntroController.h"
#include "app/TitleAnimation.h"
#include "platform/DesktopPlatform.h"
#include "service/ServiceAddresses.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

#include "BenchTiming.h"
#include "RealWindow.h"

namespace {
using namespace BenchTiming;
constexpr double target = 2.0;

struct Run
{
    double cpuMsPerSecond = 0;
    double framesPerSecond = 0;
};

/** Runs the event loop until `done` holds, for at most `ms`. */
template <typename Condition>
bool waitUntil(Condition done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

/** One intro in a new window, its title's layer on (as shipped) or off. */
std::optional<Run> playIntro(QQmlEngine &engine, bool layered)
{
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Cinecue
        Window {
            width: 390
            height: 844
            visible: true
            color: "black"
            property alias intro: intro
            IntroScreen {
                id: intro
                anchors.fill: parent
                controller: App.createIntroController()
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return std::nullopt;
    }
    auto *intro = root->property("intro").value<QQuickItem *>();
    TitleAnimation *title = intro->property("controller").value<IntroController *>()->subtitleView();
    if (!layered) {
        auto *view = intro->findChild<QQuickItem *>(QStringLiteral("subtitleView"));
        QQmlProperty(view, QStringLiteral("layer.enabled")).write(false);
    }
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    if (!waitUntil([&] { return title->drawn(); }, 5000))
        return std::nullopt;
    const int framesBefore = frames;
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    if (!waitUntil([&] { return !title->animating(); }, 10000))
        return std::nullopt;
    const double seconds = double(wall.elapsed()) / 1000;
    Run run{(processCpuMs() - cpuBefore) / seconds, (frames - framesBefore) / seconds};
    window->close();
    return run;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_LOGGING_RULES", "*.info=false");
    if (!RealWindow::chooseDisplay("bench_intro"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;

    DesktopPlatform desktop(DesktopPlatform::DesktopCalls::None);
    App delegate(desktop.platform(), ServiceAddresses::fromBuildSettings());
    AppForeign::s_delegate = &delegate;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    QList<double> cpu[2], rate[2];
    for (int run = 0; run < runs; ++run) {
        for (const bool layered : {true, false}) {
            const std::optional<Run> played = playIntro(engine, layered);
            if (!played)
                return 1;
            cpu[layered].append(played->cpuMsPerSecond);
            rate[layered].append(played->framesPerSecond);
        }
    }
    for (const bool layered : {true, false})
        std::printf("intro, 390 x 844, %s: %.0f frames a second, %.0f ms CPU a second of animation\n",
                    layered ? "as shipped" : "no layer", percentile(rate[layered], 0.5),
                    percentile(cpu[layered], 0.5));
    const double ratio = percentile(cpu[true], 0.5) / percentile(cpu[false], 0.5);
    std::printf("intro: CPU %.2f x the same animation without a layer (target <= %.1f x) %s\n", ratio, target,
                RealWindow::verdict(ratio <= target));
    return 0;
}
