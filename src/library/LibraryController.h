#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "library/SubtitleListStore.h"
#include "library/CueStore.h"
#include "model/SubtitleDescription.h"
#include "platform/JsonFile.h"
#include "platform/Platform.h"
#include "player/PlayerController.h"
#include "service/ServiceAddresses.h"
#include "ui/AlertState.h"
#include "ui/SubtitleRowModel.h"

class XmlRpcSubtitleService;

/**
 * The library tab: every subtitle stored on the device, in the order they were added, each opened
 * in the player or deleted from here; and the way in for subtitle files from outside, picked with
 * the upload button's file chooser or handed over as links by the tab interface.
 *
 * Imports download the file through the service client, which decodes it in the chosen import
 * encoding and parses it; the cues are then stored and the description appended to the list.
 * Imports run one at a time, in the order they arrived. An import whose name is already the
 * identifier of a stored subtitle is stored as "name (2).srt", "name (3).srt", … so that it never
 * replaces another subtitle's cues; deleting a row removes that row's own list entry and deletes
 * the cue file only when no other entry still names it. The row leaves the screen at once; the
 * files are changed on a worker thread, one deletion after another in the order they were made, and
 * everything here that reads the list first waits for them.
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

public:
    /** Shows a player screen that has its cues and description; the presenter owns it from then on. */
    using PlayerPresenter = std::function<void(PlayerController *)>;

    /**
     * A library on `platform`'s settings, network manager, analytics and the rest (for the service
     * client and the players it opens) and the subtitle service at `addresses`; `presentPlayer`
     * shows each player it opens.
     */
    LibraryController(const Platform &platform, const ServiceAddresses &addresses,
                                     PlayerPresenter presentPlayer, QObject *parent = nullptr);
    ~LibraryController() override;

    SubtitleRowModel *rows() const { return m_rows; }
    AlertState *alert() const { return m_alert; }
    bool thinking() const { return m_thinking; }

    /** The stored subtitles in list order, as the rows show them. */
    QList<SubtitleDescription> subtitles() const;
    /** The subtitle being opened or imported. */
    const std::optional<SubtitleDescription> &currentSubtitleDescription() const
    {
        return m_currentSubtitleDescription;
    }
    /** The player last opened, while it is open. */
    PlayerController *player() const { return m_player; }
    /** The service client that downloads, decodes and parses imports. */
    XmlRpcSubtitleService &subtitlesService() const { return *m_subtitlesService; }

    /** The screen is made: imports links that arrived before it. */
    Q_INVOKABLE void viewDidLoad();
    /** The screen is shown: reads the list again. */
    Q_INVOKABLE void viewDidAppear();
    /** Opens row `row`'s subtitle in the player. */
    Q_INVOKABLE void didSelectRow(int row);
    /**
     * Deletes row `row`'s subtitle: the row at once; then, on the worker thread, its list entry, and
     * its cue file once no entry names it.
     */
    Q_INVOKABLE void commitDeleteRow(int row);
    /** Waits until the library's files hold every deletion made on the screen. */
    void waitForFiles();

    /**
     * Opens the player on the stored cues of `subtitleID` in `language`, for the current
     * description. A subtitle that yields no cues is never played: an alert says so. True when a
     * player was opened.
     */
    bool showSubtitles(const QString &subtitleID, const QString &language);

    /** The upload button: asks the screen for the file chooser (`openDB`). */
    Q_INVOKABLE void selectUpload();
    void openDB();
    /**
     * The file chooser's answer: the picked files' links, none when the user cancelled. Only the
     * first is imported, and only when its name contains ".srt".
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

    /**
     * The identifier under which an import named `name` is stored: `name`, or "name (2).srt",
     * "name (3).srt", … when `taken` says a name is taken.
     */
    static QString distinctIdentifier(const QString &name, const std::function<bool(const QString &)> &taken);
    static QString distinctIdentifier(const QString &name, const QList<SubtitleDescription> &library);

    /** What an alert says when `name` could not be stored, as `outcome` tells. */
    static QString storageFailureMessage(const QString &name, const JsonFile::WriteOutcome &outcome);

    /** Imports stored between two writes of the list, at most. */
    static constexpr int importsPerListWrite = 50;
    /** Titles of web links are cut to this many characters. */
    static constexpr int longestTitle = 1000;

    /** The styles of the screen's alert. */
    enum AlertStyle { PlainAlert = 0, DamagedListAlert = 1 };
    Q_ENUM(AlertStyle)

    /**
     * The subtitles whose cue files remain but that no entry of the list names, oldest file first,
     * each named after its file.
     */
    QList<SubtitleDescription> recoverableSubtitles();
    /** Puts the recoverable subtitles back in the list, in one write. */
    void recoverSubtitles();

signals:
    void thinkingChanged();
    /** The screen should open the file chooser and answer with chooserFinished(). */
    void fileChooserRequested();

private:
    struct Import
    {
        QString address;
        SubtitleDescription description;
    };
    struct Link
    {
        QUrl url;
        QUrl thumbURL;
        QString title;
    };

    void enqueueImport(const QString &address, const SubtitleDescription &description);
    void startNextImport();
    void receivedDownloadData();
    void downloadErrorReceived();
    void importFinished();
    /** Writes the imports stored since the last write to the list, in one write. */
    void storePendingImports();
    void reloadList();
    /** Once a session: tells of a damaged list copy not yet answered and offers the recovery. */
    void offerRecovery();
    void setThinking(bool thinking);

    Platform m_platform;
    PlayerPresenter m_presentPlayer;
    SubtitleListStore m_downloadedSubtitlesListService;
    CueStore m_downloadedSubtitlesService;
    XmlRpcSubtitleService *m_subtitlesService;
    SubtitleRowModel *m_rows;
    AlertState *m_alert;
    std::optional<SubtitleDescription> m_currentSubtitleDescription;
    QPointer<PlayerController> m_player;
    std::function<void()> m_receivedDownloadData;
    std::function<void()> m_downloadErrorReceived;
    bool m_viewLoaded = false;
    bool m_thinking = false;
    /** Links that arrived before the screen was made, in order. */
    QList<Link> m_urlsToHandle;
    /** Of the link being handled: its poster link and title, until its import is queued. */
    QUrl m_thumbURL;
    QString m_subtitleTitle;
    /** Imports waiting for the one under way, in order. */
    QList<Import> m_imports;
    bool m_importRunning = false;
    /** Imports whose cues are stored and whose entries wait for the next write of the list. */
    QList<SubtitleDescription> m_pendingEntries;
    /** The damaged list copy whose notice is up (or was put up this session). */
    QString m_offeredDamagedList;
    /** The deletions' file work, one at a time in order; last, so that it finishes before the rest goes. */
    QThreadPool m_fileWork;
};
