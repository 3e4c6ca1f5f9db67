// Frame times of the intro's title animation, rendered frame by frame offscreen by the software
// renderer in a phone-sized window (390 × 844).
//   bench_intro [runs, default 3]
// With BENCH_INTRO_FRAMES=<folder>, every 30th frame of the first run is saved there as a PNG.
// Steps the title's clock by 1/60 s per frame from its first drawing to the end of its slow zoom,
// renders each frame, and prints the median and worst frame time against the 16.7 ms of 60 frames
// per second, in wall time and in the rendering thread's CPU time (which other programs on a busy
// machine do not inflate).
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/IntroController.h"
#include "app/App.h"
#include "platform/DesktopPlatform.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"

Q_IMPORT_QML_PLUGIN(CinecuePlugin)

#include "BenchTiming.h"

namespace {
using namespace BenchTiming;
constexpr double frameSeconds = 1.0 / 60;
constexpr double budgetMs = 1000.0 / 60;

/** A clock that moves one frame at a time; its timers never fire (the frames drive the title). */
class FrameClock : public TimeSource
{
public:
    class IdleTimer : public Timer
    {
    public:
        using Timer::Timer;
        void start(int, bool) override {}
        void stop() override {}
        bool isActive() const override { return false; }
    };

    double now() const override { return current; }
    Timer *createTimer(QObject *parent) override { return new IdleTimer(parent); }

    double current = 100;
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.info=false");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    UserSettings::applyApplicationNames();
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;

    DesktopPlatform desktop(DesktopPlatform::DesktopCalls::None);
    FrameClock clock;
    Platform platform = desktop.platform();
    platform.time = &clock;
    App delegate(platform, ServiceAddresses::fromBuildSettings());
    AppForeign::s_delegate = &delegate;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<double> all;
    QList<double> allCpu;
    for (int run = 0; run < runs; ++run) {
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
            return 1;
        }
        auto *intro = root->property("intro").value<QQuickItem *>();
        auto *controller = intro->property("controller").value<IntroController *>();
        TitleAnimation *title = controller->subtitleView();

        window->grabWindow(); // the static picture
        title->drawRect(window->width(), window->height(), true);
        const double end = title->slightZoomEnd();
        QList<double> frames;
        QList<double> cpu;
        QElapsedTimer timer;
        while (clock.current <= end + frameSeconds) {
            timer.start();
            const double cpuStart = threadCpuMs();
            title->advance();
            const QImage frame = window->grabWindow();
            frames.append(double(timer.nsecsElapsed()) / 1e6);
            cpu.append(threadCpuMs() - cpuStart);
            if (frame.isNull())
                return 1;
            if (!qEnvironmentVariableIsEmpty("BENCH_INTRO_FRAMES") && run == 0 && frames.size() % 30 == 1)
                frame.save(QStringLiteral("%1/bench-intro-%2.png")
                               .arg(qEnvironmentVariable("BENCH_INTRO_FRAMES"))
                               .arg(frames.size(), 3, 10, QLatin1Char('0')));
            clock.current += frameSeconds;
        }
        all += frames;
        allCpu += cpu;
        const auto worst = std::max_element(frames.begin(), frames.end());
        std::printf("run %d: %lld frames, median %.2f ms, worst %.2f ms (frame %lld)\n", run + 1,
                    qlonglong(frames.size()), percentile(frames, 0.5), *worst, qlonglong(worst - frames.begin()));
        clock.current += 10;
    }
    const double median = percentile(all, 0.5);
    const double worst = *std::max_element(all.begin(), all.end());
    const auto over = std::count_if(all.begin(), all.end(), [](double ms) { return ms > budgetMs; });
    std::printf("intro title, 390 x 844, software renderer: %lld frames, median %.2f ms (%.2f of the %.1f ms "
                "budget), 95th percentile %.2f ms, worst %.2f ms (%.2f of the budget), %lld frames over budget\n",
                qlonglong(all.size()), median, median / budgetMs, budgetMs, percentile(all, 0.95), worst,
                worst / budgetMs, qlonglong(over));
    std::printf("the same frames in CPU time of the rendering thread: median %.2f ms, 95th percentile %.2f ms, "
                "worst %.2f ms (%.2f of the budget)\n",
                percentile(allCpu, 0.5), percentile(allCpu, 0.95), *std::max_element(allCpu.begin(), allCpu.end()),
                *std::max_element(allCpu.begin(), allCpu.end()) / budgetMs);
    return 0;
}
