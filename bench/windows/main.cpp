// Shows one of the benchmarks' comparison windows (floor.qml, bare-player.qml) as an app of its own:
//   cinecue-bench-window FILE.qml [--size WxH] [--fullscreen] [--over OTHER.qml]
// Material dark as Cinecue; the window's size as asked; with --over, a second window from OTHER.qml
// full screen over the first (as Cinecue's player over its main window). Benchmarks start it and
// measure it.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSize>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: cinecue-bench-window FILE.qml [--size WxH] [--fullscreen] [--over OTHER.qml]\n");
        return 2;
    }
    QSize size(390, 844);
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--size")); at > 0 && at + 1 < arguments.size()) {
        const QStringList parts = arguments.at(at + 1).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }
    QQmlApplicationEngine engine(arguments.at(1));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    window->resize(size);
    if (arguments.contains(QStringLiteral("--fullscreen")))
        window->showFullScreen();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--over")); at > 0 && at + 1 < arguments.size()) {
        engine.load(arguments.at(at + 1));
        auto *over = qobject_cast<QQuickWindow *>(engine.rootObjects().constLast());
        if (!over || over == window)
            return 1;
        over->showFullScreen();
    }
    return app.exec();
}
