#include "app/PlayerLauncher.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>

#include "player/PlayerController.h"
#include "player/PlayerFactory.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "platform/BoundedFile.h"
#include "platform/Platform.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "player/ListenController.h"
#include "player/RecordingAudioInput.h"

namespace PlayerLauncher {

QQuickWindow *openPlayerWindow(QQmlEngine &engine, PlayerController *controller, bool shown)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Cinecue/player/PlayerWindow.qml")));
    // Listening belongs to the player: it goes with it.
    ListenController *listener = controller->platform().audio
        ? new ListenController(*controller, *controller->platform().audio, makeSpeechMatcher, controller)
        : nullptr;
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(controller)},
         {QStringLiteral("listener"), QVariant::fromValue(listener)},
         {QStringLiteral("visible"), false}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning().noquote() << component.errorString();
        delete object;
        delete controller;
        return nullptr;
    }
    controller->setParent(window);
    if (shown) {
        placeOver(window, nullptr);
        window->show();
    }
    return window;
}

void placeOver(QWindow *window, const QWindow *over)
{
    QScreen *screen = over ? over->screen() : window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect area = over ? over->frameGeometry() : available;
    if (area.isEmpty())
        return;
    QRect placed(QPoint(), window->size());
    placed.moveCenter(area.center());
    if (!available.isEmpty()) {
        // Wholly on the screen where it fits; its top-left corner on it where it does not.
        placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
        placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
    }
    if (screen)
        window->setScreen(screen);
    window->setPosition(placed.topLeft());
}

namespace {
QString optionValue(const QStringList &arguments, const QString &option)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option)
            return i + 1 < arguments.size() ? arguments[i + 1] : QStringLiteral("");
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return {};
}
} // namespace

QString playArgument(const QStringList &arguments)
{
    return optionValue(arguments, QStringLiteral("--play"));
}

QString listenFileArgument(const QStringList &arguments)
{
    return optionValue(arguments, QStringLiteral("--listen-file"));
}

std::unique_ptr<RecordingAudioInputFactory> openListenFile(const QString &path, TimeSource &time)
{
    QString error;
    std::unique_ptr<RecordingAudioInputFactory> recording = RecordingAudioInputFactory::open(path, time, &error);
    if (!recording)
        qWarning().noquote() << QStringLiteral("ERROR: cannot listen to %1: %2")
                                    .arg(Logging::escaped(path), Logging::escaped(error));
    return recording;
}

QQuickWindow *playFile(QQmlEngine &engine, const PlayerFactory &players, const QString &path, StateWriter writer,
                       bool shown)
{
    // Read as an import is: a file over the import limit is refused without reading it to its end.
    const BoundedFile::Outcome read = BoundedFile::read(path, NetworkLimits::maximumDownloadSize);
    if (!read.bytes) {
        qWarning().noquote() << QStringLiteral("ERROR: cannot read %1: %2")
                                    .arg(Logging::escaped(path), Logging::escaped(read.error));
        return nullptr;
    }
    const QList<Cue> cues =
        SubtitleIngest::cuesOfImportedFile(*read.bytes, SubtitleDecoding::storedImportChoice(*players.platform().settings),
            SubtitleDecoding::Hints{ {}, path });
    if (!SrtParser::succeeded(cues)) {
        // The same words as cinecue-srt's: the player needs two cues, and a one-cue file is no exception.
        qWarning().noquote() << QStringLiteral("ERROR: %1: fewer than 2 cues (found %2): not a usable SubRip file")
                                    .arg(Logging::escaped(path))
                                    .arg(cues.size());
        return nullptr;
    }
    // A file handed over directly, like one received from another application; the window is
    // named after the file.
    PlayerController *controller = players.make(cues, QStringLiteral("srt"));
    controller->setFilmName(QFileInfo(path).fileName());
    controller->setPlaybackStateKey(QFileInfo(path).absoluteFilePath());
    controller->playbackStateStore().setWriteUnderLibraryLock(writer == StateWriter::AloneUnderLock);
    return openPlayerWindow(engine, controller, shown);
}

} // namespace PlayerLauncher
