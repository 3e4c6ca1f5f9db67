#include "library/LUMDownloadedTableViewController.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QSet>

#include "platform/Logging.h"
#include "player/LUMSubtititlesViewController.h"
#include "player/PlaybackStateStore.h"
#include "service/LUMSubtitlesService.h"
#include "ui/AlertState.h"
#include "ui/SubtitleRowModel.h"

using namespace Qt::StringLiterals;

namespace {
/** The rows of the library: each with its own poster link. */
QList<SubtitleRowModel::Row> rowsOf(const QList<LUMSubtitleDescription> &descriptions)
{
    QList<SubtitleRowModel::Row> rows;
    rows.reserve(descriptions.size());
    for (const LUMSubtitleDescription &description : descriptions) {
        const QString poster = description.thumbURL.value_or(QString());
        rows.append({description, poster.isEmpty() ? QUrl() : QUrl(poster)});
    }
    return rows;
}
} // namespace

LUMDownloadedTableViewController::LUMDownloadedTableViewController(const Platform &platform,
                                                                   const ServiceAddresses &addresses,
                                                                   PlayerPresenter presentPlayer, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_presentPlayer(std::move(presentPlayer))
    , m_subtitlesService(new LUMSubtitlesService(platform.network, *platform.analytics, *platform.settings,
                                                 addresses, this))
    , m_rows(new SubtitleRowModel(this))
    , m_alert(new AlertState(this))
{
    m_fileWork.setMaxThreadCount(1);
    // Quitting right after a deletion still leaves the files with it.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &LUMDownloadedTableViewController::waitForFiles);
    // The two import completions, made once; a download that outlives the screen finds it gone.
    QPointer<LUMDownloadedTableViewController> screen(this);
    m_receivedDownloadData = [screen] {
        if (screen)
            screen->receivedDownloadData();
    };
    m_downloadErrorReceived = [screen] {
        if (screen)
            screen->downloadErrorReceived();
    };
}

LUMDownloadedTableViewController::~LUMDownloadedTableViewController() = default;

QList<LUMSubtitleDescription> LUMDownloadedTableViewController::subtitles() const
{
    QList<LUMSubtitleDescription> descriptions;
    descriptions.reserve(m_rows->count());
    for (const SubtitleRowModel::Row &row : m_rows->rows())
        descriptions.append(row.description);
    return descriptions;
}

void LUMDownloadedTableViewController::viewDidLoad()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    const QList<Link> links = std::exchange(m_urlsToHandle, {});
    for (const Link &link : links) {
        m_thumbURL = link.thumbURL;
        m_subtitleTitle = link.title;
        handleOpenURLAfterLoad(link.url);
    }
}

void LUMDownloadedTableViewController::viewDidAppear()
{
    reloadList();
}

void LUMDownloadedTableViewController::reloadList()
{
    waitForFiles();
    m_rows->setRows(rowsOf(m_downloadedSubtitlesListService.readSubtitleList()));
}

void LUMDownloadedTableViewController::didSelectRow(int row)
{
    const auto description = m_rows->descriptionAt(row);
    if (!description) {
        qWarning().noquote() << "ERROR: Selected an invalid element";
        return;
    }
    m_currentSubtitleDescription = description;
    showSubtitles(description->IDSubtitleFile.value_or(QString()), description->language.value_or(QString()));
}

bool LUMDownloadedTableViewController::showSubtitles(const QString &subtitleID, const QString &language)
{
    const QList<LUMSubtitlePart> cues = m_downloadedSubtitlesService.readSubtitles(subtitleID);
    if (cues.isEmpty()) {
        // The player needs at least one cue: a missing, unreadable or empty cue file is reported instead.
        qWarning().noquote() << u"ERROR: no cues stored for %1"_s.arg(Logging::escaped(subtitleID));
        const QString name = m_currentSubtitleDescription ? m_currentSubtitleDescription->movieName.value_or(subtitleID)
                                                          : subtitleID;
        displayAlert(tr("The subtitles of “%1” cannot be played: their stored file is missing or holds no "
                        "subtitles. Delete them and add them again.")
                         .arg(name),
                     tr("Subtitle problem"));
        return false;
    }
    auto *player = new LUMSubtititlesViewController(m_platform);
    player->setLanguage(language);
    player->setSubtitles(cues);
    player->setCurrentSubtitleDescription(m_currentSubtitleDescription);
    m_subtitlesViewController = player;
    if (m_presentPlayer)
        m_presentPlayer(player);
    else
        delete player;
    return true;
}

void LUMDownloadedTableViewController::commitDeleteRow(int row)
{
    qInfo().noquote() << u"row = %1"_s.arg(row);
    const auto description = m_rows->descriptionAt(row);
    if (!description)
        return;
    m_rows->removeRowAt(row);
    // The deletions run in the order they were made, so the list file's entries stand at the rows'
    // positions as they were when each was deleted.
    m_fileWork.start([row, description = *description, listService = m_downloadedSubtitlesListService,
                      cueService = m_downloadedSubtitlesService]() mutable {
        const QMutexLocker lock(&LUMDownloadedSubtitlesListService::filesLock());
        QList<LUMSubtitleDescription> list = listService.readSubtitleList();
        // The row's own entry: the one at its position; should the file have changed since the rows
        // were read, the first entry equal to it.
        if (row < list.size() && list.at(row) == description) {
            list.removeAt(row);
        } else if (const qsizetype equal = list.indexOf(description); equal >= 0) {
            list.removeAt(equal);
        }
        listService.writeSubtitleList(list);

        const bool stillNamed = std::any_of(list.cbegin(), list.cend(), [&](const LUMSubtitleDescription &entry) {
            return entry.IDSubtitleFile == description.IDSubtitleFile;
        });
        if (!stillNamed) {
            cueService.deleteSubtitles(description.IDSubtitleFile.value_or(QString()));
            // The player's shift, correction and resume position go with the cue file.
            PlaybackStateStore(listService.getDocumentDirectory()).remove(description.IDSubtitleFile.value_or(QString()));
        }
    });
}

void LUMDownloadedTableViewController::waitForFiles()
{
    m_fileWork.waitForDone();
}

void LUMDownloadedTableViewController::selectUpload()
{
    openDB();
}

void LUMDownloadedTableViewController::openDB()
{
    emit fileChooserRequested();
}

void LUMDownloadedTableViewController::chooserFinished(const QList<QUrl> &files)
{
    if (files.isEmpty())
        return;
    const QUrl &file = files.constFirst();
    const QString name = file.fileName();
    qInfo().noquote() << u"file name = %1"_s.arg(Logging::escaped(name));
    if (!name.contains(u".srt"_s)) {
        displayAlert(tr("Subtitles are only accepted in srt format."), tr("Subtitle problem"));
        return;
    }
    LUMSubtitleDescription description;
    description.movieName = name;
    description.setLanguage(u"upl"_s);
    description.IDSubtitleFile = name;
    description.thumbURL = QString();
    enqueueImport(file.toString(QUrl::FullyEncoded), description);
}

void LUMDownloadedTableViewController::handleOpenURL(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    if (!m_viewLoaded) {
        m_urlsToHandle.append({url, thumbURL, title});
        return;
    }
    m_thumbURL = thumbURL;
    m_subtitleTitle = title;
    handleOpenURLAfterLoad(url);
}

void LUMDownloadedTableViewController::handleOpenURLAfterLoad(const QUrl &url)
{
    openURL(url);
}

void LUMDownloadedTableViewController::openURL(const QUrl &url)
{
    const QString fileName = url.fileName();
    LUMSubtitleDescription description;
    description.movieName = m_subtitleTitle.isEmpty() ? fileName : m_subtitleTitle;
    description.setLanguage(u"srt"_s);
    description.IDSubtitleFile = fileName;
    if (m_thumbURL.isEmpty())
        description.thumbURL.reset();
    else
        description.thumbURL = m_thumbURL.toString(QUrl::FullyEncoded);
    m_thumbURL.clear();
    m_subtitleTitle.clear();
    enqueueImport(url.toString(QUrl::FullyEncoded), description);
}

void LUMDownloadedTableViewController::enqueueImport(const QString &address, const LUMSubtitleDescription &description)
{
    setThinking(true);
    m_imports.append({address, description});
    startNextImport();
}

void LUMDownloadedTableViewController::startNextImport()
{
    if (m_importRunning || m_imports.isEmpty())
        return;
    const Import next = m_imports.takeFirst();
    m_importRunning = true;
    m_currentSubtitleDescription = next.description;
    m_subtitlesService->downloadSubtitlesFromURL(next.address, m_receivedDownloadData, m_downloadErrorReceived);
}

void LUMDownloadedTableViewController::receivedDownloadData()
{
    qInfo().noquote() << u"BLOCK: download was %1"_s.arg(
        Logging::escaped(m_subtitlesService->IDSubtitleFile.value_or(u"(null)"_s)));
    LUMSubtitleDescription description = m_currentSubtitleDescription.value_or(LUMSubtitleDescription());
    waitForFiles();
    // The identifier is free until the list names it: no other writer comes between.
    QMutexLocker lock(&LUMDownloadedSubtitlesListService::filesLock());
    const QList<LUMSubtitleDescription> library = m_downloadedSubtitlesListService.readSubtitleList();
    description.IDSubtitleFile = distinctIdentifier(description.IDSubtitleFile.value_or(QString()), library);
    m_currentSubtitleDescription = description;
    if (m_downloadedSubtitlesService.writeSubtitles(m_subtitlesService->subtitles, *description.IDSubtitleFile))
        m_downloadedSubtitlesListService.appendToSubtitleList(description);
    lock.unlock();
    importFinished();
}

void LUMDownloadedTableViewController::downloadErrorReceived()
{
    qWarning().noquote() << "WOOPS! XMLRPC ERROR in download!";
    // The client gives no reason for a file it could not read: say what happened in its place.
    const QString message = m_subtitlesService->errorMessage.isEmpty()
                                ? tr("“%1” could not be read as subtitles. Cinecue imports subtitle files in the "
                                     "SubRip (.srt) format.")
                                      .arg(m_currentSubtitleDescription
                                               ? m_currentSubtitleDescription->movieName.value_or(QString())
                                               : QString())
                                : m_subtitlesService->errorMessage;
    displayAlert(message, tr("Download problem"));
    importFinished();
}

void LUMDownloadedTableViewController::importFinished()
{
    m_importRunning = false;
    if (m_imports.isEmpty())
        setThinking(false);
    reloadList();
    startNextImport();
}

void LUMDownloadedTableViewController::displayAlert(const QString &message, const QString &title)
{
    m_alert->show(message, title);
}

QString LUMDownloadedTableViewController::distinctIdentifier(const QString &name,
                                                             const QList<LUMSubtitleDescription> &library)
{
    QSet<QString> taken;
    for (const LUMSubtitleDescription &entry : library) {
        if (entry.IDSubtitleFile)
            taken.insert(*entry.IDSubtitleFile);
    }
    if (!taken.contains(name))
        return name;
    // " (2)", " (3)", … before ".srt" ("Film (2).srt"), or at the end of a name without it.
    const qsizetype extension = name.lastIndexOf(u".srt"_s);
    const QString stem = extension < 0 ? name : name.left(extension);
    const QString tail = extension < 0 ? QString() : name.mid(extension);
    for (int number = 2;; ++number) {
        const QString candidate = stem + u" ("_s + QString::number(number) + u')' + tail;
        if (!taken.contains(candidate))
            return candidate;
    }
}

void LUMDownloadedTableViewController::setThinking(bool thinking)
{
    if (m_thinking == thinking)
        return;
    m_thinking = thinking;
    emit thinkingChanged();
}
