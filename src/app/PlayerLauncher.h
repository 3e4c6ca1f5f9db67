#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "model/Cue.h"

class PlayerController;
class PlayerFactory;
class QQmlEngine;
class QQuickWindow;
class QWindow;
class RecordingAudioInputFactory;
class TimeSource;

/** Opens the subtitle player in a window of its own. */
namespace PlayerLauncher {

/**
 * Shows `controller` (cues and language already set) in a new player window of `engine`. The
 * window owns the controller and closes when the player closes. Where the player's platform has
 * audio, the window offers listening to the film. nullptr if the window cannot be made. With
 * `shown` false the window starts hidden, for its opener to place over another and show.
 */
QQuickWindow *openPlayerWindow(QQmlEngine &engine, PlayerController *controller, bool shown = true);

/**
 * Puts the not yet shown `window` in the middle of `over` (the main window), or, without it, in the
 * middle of its screen; in either case wholly on the screen's available area, as far as it fits.
 * The window manager is not left to place it: some put a new window in a corner of the screen.
 */
void placeOver(QWindow *window, const QWindow *over);

/** The FILE of "--play FILE" (or "--play=FILE") in the command line `arguments`; null without one. */
QString playArgument(const QStringList &arguments);

/**
 * The AUDIO of "--listen-file AUDIO" (or "--listen-file=AUDIO"): a recording that listening to the
 * film hears instead of the microphone. Null without one.
 */
QString listenFileArgument(const QStringList &arguments);

/**
 * The recording of "--listen-file" at `path`, heard on `time`'s clock. Logs an "ERROR" line and
 * returns nullptr when it cannot be read.
 */
std::unique_ptr<RecordingAudioInputFactory> openListenFile(const QString &path, TimeSource &time);

/** Who may write the playback state of a file played with "--play". */
enum class StateWriter {
    SingleInstance, ///< the app's running instance: it writes freely
    AloneUnderLock, ///< "cinecue --play" with no app running: only while the library's lock is free
};

/**
 * Reads the subtitle file at `path` as an imported file (decoded in the chosen import encoding,
 * parsed as SubRip) and opens it in a player window, without adding it to the library. Its playback
 * state is kept under its absolute path. Logs an "ERROR" line and returns nullptr when the file
 * cannot be read or holds no subtitle.
 */
QQuickWindow *playFile(QQmlEngine &engine, const PlayerFactory &players, const QString &path,
                       StateWriter writer = StateWriter::SingleInstance, bool shown = true);

} // namespace PlayerLauncher
