#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "model/SubtitleDescription.h"
#include "player/PlayerController.h"
#include "storage/SubtitleLibrary.h"
#include "ui/AlertState.h"
#include "ui/SubtitleRowModel.h"

class PlayerFactory;
class UserSettings;

/**
 * The library tab: every subtitle stored on the device, in the order they were added, each opened
 * in the player or deleted from here; and the way in for subtitle files from outside, picked with
 * the import button's file chooser or handed over as links by the tab interface.
 *
 * The screen shows the app's SubtitleLibrary and asks it for every change: imports (one at a time,
 * in the order they arrived), deletions and the recovery of a damaged list. A deleted row leaves the
 * screen at once, but the library is asked to delete it only when the chance to undo ends (after
 * `undoInterval` without another deletion, or when the app quits): until then its entry, cue file
 * and original bytes stay as they were, and Undo brings the rows deleted since back where they
 * stood. The rows are read again whenever the library says that it changed.
 */
class LibraryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createLibraryController()")

    Q_PROPERTY(SubtitleRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)
    /** The activity indicator runs: an import is under way. */
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
    /** Rows deleted that can still be brought back with undoDeletions(). */
    Q_PROPERTY(int deletedCount READ deletedCount NOTIFY deletionsChanged)
    /** The name of the row deleted last, while it can be brought back. */
    Q_PROPERTY(QString deletedName READ deletedName NOTIFY deletionsChanged)

public:
    /** The screen of `library`, opening its players with `players`; `settings` keep the answered notices. */
    LibraryController(SubtitleLibrary &library, const PlayerFactory &players, UserSettings &settings,
                      QObject *parent = nullptr);
    ~LibraryController() override;

    SubtitleRowModel *rows() const { return m_rows; }
    AlertState *alert() const { return m_alert; }
    bool thinking() const { return m_library.importing(); }

    /** The stored subtitles in list order, as the rows show them. */
    QList<SubtitleDescription> subtitles() const;
    /** The subtitle being opened. */
    const std::optional<SubtitleDescription> &currentSubtitleDescription() const
    {
        return m_currentSubtitleDescription;
    }
    /** The player last opened, while it is open. */
    PlayerController *player() const { return m_player; }

    /** The screen is made: imports links that arrived before it, and reads the rows once the app is idle. */
    Q_INVOKABLE void viewDidLoad();
    /** The screen is shown: reads the list the first time; from then on the library's changes keep the rows. */
    Q_INVOKABLE void viewDidAppear();
    /** Opens row `row`'s subtitle in the player. */
    Q_INVOKABLE void didSelectRow(int row);
    /**
     * Deletes row `row`'s subtitle: the row leaves at once; its files are deleted when the chance to
     * undo ends, after the library's changes before that.
     */
    Q_INVOKABLE void commitDeleteRow(int row);
    /** Brings back every row deleted since the last chance to undo ended, in its place. */
    Q_INVOKABLE void undoDeletions();
    /** Ends the chance to undo: the library deletes the rows deleted so far. */
    Q_INVOKABLE void finishDeletions();
    int deletedCount() const { return int(m_deleted.size()); }
    QString deletedName() const;
    /** How long a deletion can be undone, without another one, in milliseconds. */
    int undoInterval() const { return m_undoTimer.interval(); }
    void setUndoInterval(int milliseconds) { m_undoTimer.setInterval(milliseconds); }
    static constexpr int defaultUndoInterval = 6000;
    /** Waits until the library's files hold every change asked for. */
    void waitForFiles() { m_library.waitForFiles(); }

    /**
     * Opens the player on the stored cues of `subtitleID` in `language`, for the current
     * description. A subtitle that yields no cues is never played: an alert says so. True when a
     * player was opened.
     */
    bool showSubtitles(const QString &subtitleID, const QString &language);

    /** The import button: asks the screen for the file chooser (`openDB`). */
    Q_INVOKABLE void selectUpload();
    void openDB();
    /**
     * The file chooser's answer: the picked files' links, none when the user cancelled. Only the
     * first is imported; what it holds, not its name, tells whether it is a subtitle file.
     */
    Q_INVOKABLE void chooserFinished(const QList<QUrl> &files);

    /**
     * A subtitle link from outside (a file handed over, or a web link's subtitle), its poster link
     * and its title, each of the last two possibly empty. Imported at once once the screen is made,
     * else when it is.
     */
    void handleOpenURL(const QUrl &url, const QUrl &thumbURL, const QString &title);
    void handleOpenURLAfterLoad(const QUrl &url);
    /** Imports from `url`, after the imports that came before it. */
    void openURL(const QUrl &url);

    /** An alert with `title`, `message` and an "OK" button. */
    void displayAlert(const QString &message, const QString &title);

    /** Titles of web links are cut to this many characters. */
    static constexpr int longestTitle = 1000;

    /** The styles of the screen's alert. */
    enum AlertStyle { PlainAlert = 0, DamagedListAlert = 1 };
    Q_ENUM(AlertStyle)

    /** Puts the recoverable subtitles back in the list, in one write. */
    void recoverSubtitles();

    /**
     * Read as…: the ways row `row`'s subtitle can be read. A map of "kept" (whether its original
     * bytes were kept, false for subtitles stored before they were), "name", and "readings": a list,
     * best first, of maps of "position" (in the encoding catalogue), "encoding" (its name),
     * "preview" (the first lines that tell encodings apart) and "current" (it is read so now).
     */
    Q_INVOKABLE QVariantMap readingsOf(int row);
    /** Whether row `row`'s subtitle can be read again: its original bytes were kept. */
    Q_INVOKABLE bool canReadAgain(int row);
    /** The file dialog's filters: every subtitle format read, in any letter case, and all files. */
    Q_INVOKABLE QStringList chooserNameFilters() const;
    /** The preview of row `row`'s subtitle read in the catalogue's encoding at `position`; empty when not valid. */
    Q_INVOKABLE QString previewIn(int row, int position);
    /** Reads row `row`'s subtitle again in the catalogue's encoding at `position`. */
    Q_INVOKABLE void readAs(int row, int position);
    /** The names of the encoding catalogue's entries, in catalogue order, for choosing any of them. */
    Q_INVOKABLE QStringList encodingNames() const;

signals:
    void thinkingChanged();
    void deletionsChanged();
    /** The screen should open the file chooser and answer with chooserFinished(). */
    void fileChooserRequested();
    /** An import arrived at `row`: the screen shows it and marks it briefly. */
    void importArrived(int row);

private:
    struct Link
    {
        QUrl url;
        QUrl thumbURL;
        QString title;
    };

    /** Reads the rows from the library, and offers to recover a damaged list. */
    void reloadList();
    void readRows();
    void libraryChanged(const SubtitleLibrary::Change &change);
    /** Once a session: tells of a damaged list copy not yet answered and offers the recovery. */
    void offerRecovery();

    SubtitleLibrary &m_library;
    const PlayerFactory &m_players;
    UserSettings &m_settings;
    SubtitleRowModel *m_rows;
    AlertState *m_alert;
    std::optional<SubtitleDescription> m_currentSubtitleDescription;
    QPointer<PlayerController> m_player;
    bool m_viewLoaded = false;
    /** Whether the rows have been read from the library: from then on its change signal keeps them. */
    bool m_listRead = false;
    /** Links that arrived before the screen was made, in order. */
    QList<Link> m_urlsToHandle;
    /** Of the link being handled: its poster link and title, until its import is queued. */
    QUrl m_thumbURL;
    QString m_subtitleTitle;
    /** The damaged list copy whose notice is up (or was put up this session). */
    QString m_offeredDamagedList;
    /** Rows deleted whose chance to undo has not ended: hidden from the rows, still in the library. */
    QList<SubtitleDescription> m_deleted;
    QTimer m_undoTimer;
};
