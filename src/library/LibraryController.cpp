#include "library/LibraryController.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "player/PlayerController.h"
#include "player/PlaybackStateStore.h"
#include "service/XmlRpcSubtitleService.h"
#include "ui/AlertState.h"
#include "ui/SubtitleRowModel.h"

using namespace Qt::StringLiterals;

namespace {
/** The rows of the library: each with its own poster link. */
QList<SubtitleRowModel::Row> rowsOf(const QList<SubtitleDescription> &descriptions)
{
    QList<SubtitleRowModel::Row> rows;
    rows.reserve(descriptions.size());
    for (const SubtitleDescription &description : descriptions) {
        const QString poster = description.thumbURL.value_or(QString());
        rows.append({description, poster.isEmpty() ? QUrl() : QUrl(poster)});
    }
    return rows;
}

/** A title from outside, cut to a length that a row and a log line can hold. */
QString cutTitle(const QString &title)
{
    if (title.size() <= LibraryController::longestTitle)
        return title;
    qsizetype end = LibraryController::longestTitle;
    if (title.at(end - 1).isHighSurrogate())
        --end;
    return title.left(end) + u'…';
}
} // namespace

LibraryController::LibraryController(const Platform &platform,
                                                                   const ServiceAddresses &addresses,
                                                                   PlayerPresenter presentPlayer, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_presentPlayer(std::move(presentPlayer))
    , m_subtitlesService(new XmlRpcSubtitleService(platform.network, *platform.time, *platform.analytics,
                                                 *platform.settings, addresses, this))
    , m_rows(new SubtitleRowModel(this))
    , m_alert(new AlertState(this))
{
    m_fileWork.setMaxThreadCount(1);
    // Quitting right after a deletion still leaves the files with it.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &LibraryController::waitForFiles);
    // The two import completions, made once; a download that outlives the screen finds it gone.
    QPointer<LibraryController> screen(this);
    m_receivedDownloadData = [screen] {
        if (screen)
            screen->receivedDownloadData();
    };
    m_downloadErrorReceived = [screen] {
        if (screen)
            screen->downloadErrorReceived();
    };
    connect(m_alert, &AlertState::actionChosen, this, [this](bool defaultAction) {
        if (m_alert->style() != DamagedListAlert)
            return;
        // "Not now" leaves the notice unanswered: it is put up again at the next start.
        if (defaultAction)
            recoverSubtitles();
    });
}

LibraryController::~LibraryController() = default;

QList<SubtitleDescription> LibraryController::subtitles() const
{
    QList<SubtitleDescription> descriptions;
    descriptions.reserve(m_rows->count());
    for (const SubtitleRowModel::Row &row : m_rows->rows())
        descriptions.append(row.description);
    return descriptions;
}

void LibraryController::viewDidLoad()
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

void LibraryController::viewDidAppear()
{
    reloadList();
}

void LibraryController::reloadList()
{
    waitForFiles();
    m_rows->setRows(rowsOf(m_downloadedSubtitlesListService.readSubtitleList()));
    offerRecovery();
}

void LibraryController::offerRecovery()
{
    const QStringList copies = m_downloadedSubtitlesListService.damagedCopies();
    if (copies.isEmpty() || copies.constLast() == m_offeredDamagedList
        || copies.constLast() == m_platform.settings->answeredDamagedList())
        return;
    m_offeredDamagedList = copies.constLast();
    const QString told = tr("The list of your subtitles could not be read. A copy of it was kept beside it, as "
                            "“%1”.")
                             .arg(m_offeredDamagedList);
    const qsizetype recoverable = recoverableSubtitles().size();
    if (recoverable == 0) {
        m_platform.settings->setAnsweredDamagedList(m_offeredDamagedList);
        m_alert->show(told, tr("Library problem"));
        return;
    }
    m_alert->show(told + u' ' + tr("Recover puts back the subtitles whose files remain (%1).").arg(recoverable),
                  tr("Library problem"), DamagedListAlert, tr("Not now"), tr("Recover"));
}

QList<SubtitleDescription> LibraryController::recoverableSubtitles()
{
    QSet<QString> named;
    for (const SubtitleRowModel::Row &row : m_rows->rows())
        named.insert(row.description.IDSubtitleFile.value_or(QString()));
    QList<SubtitleDescription> recoverable;
    for (const QString &identifier : m_downloadedSubtitlesService.storedSubtitleIDs()) {
        if (named.contains(identifier))
            continue;
        SubtitleDescription description;
        description.movieName = identifier;
        description.IDSubtitleFile = identifier;
        description.setLanguage(u"srt"_s);
        description.thumbURL = QString();
        recoverable.append(description);
    }
    return recoverable;
}

void LibraryController::recoverSubtitles()
{
    waitForFiles();
    const QMutexLocker lock(&SubtitleListStore::filesLock());
    m_rows->setRows(rowsOf(m_downloadedSubtitlesListService.readSubtitleList()));
    const QList<SubtitleDescription> recoverable = recoverableSubtitles();
    const JsonFile::WriteOutcome written = m_downloadedSubtitlesListService.appendToSubtitleList(recoverable);
    if (!written) {
        displayAlert(storageFailureMessage(tr("The recovered subtitles"), written), tr("Library problem"));
        return;
    }
    m_platform.settings->setAnsweredDamagedList(m_offeredDamagedList);
    qInfo().noquote() << u"Recovered %1 subtitles"_s.arg(recoverable.size());
    m_rows->setRows(rowsOf(m_downloadedSubtitlesListService.readSubtitleList()));
}

void LibraryController::didSelectRow(int row)
{
    const auto description = m_rows->descriptionAt(row);
    if (!description) {
        qWarning().noquote() << "ERROR: Selected an invalid element";
        return;
    }
    m_currentSubtitleDescription = description;
    showSubtitles(description->IDSubtitleFile.value_or(QString()), description->language.value_or(QString()));
}

bool LibraryController::showSubtitles(const QString &subtitleID, const QString &language)
{
    const QList<Cue> cues = m_downloadedSubtitlesService.readSubtitles(subtitleID);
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
    auto *player = new PlayerController(m_platform);
    player->setLanguage(language);
    player->setSubtitles(cues);
    player->setCurrentSubtitleDescription(m_currentSubtitleDescription);
    m_player = player;
    if (m_presentPlayer)
        m_presentPlayer(player);
    else
        delete player;
    return true;
}

void LibraryController::commitDeleteRow(int row)
{
    qInfo().noquote() << u"row = %1"_s.arg(row);
    const auto description = m_rows->descriptionAt(row);
    if (!description)
        return;
    m_rows->removeRowAt(row);
    // The deletions run in the order they were made, so the list file's entries stand at the rows'
    // positions as they were when each was deleted.
    const QPointer<LibraryController> screen(this);
    m_fileWork.start([screen, row, description = *description, listService = m_downloadedSubtitlesListService,
                      cueService = m_downloadedSubtitlesService]() mutable {
        const QMutexLocker lock(&SubtitleListStore::filesLock());
        QList<SubtitleDescription> list = listService.readSubtitleList();
        // The row's own entry: the one at its position; should the file have changed since the rows
        // were read, the first entry equal to it.
        if (row < list.size() && list.at(row) == description) {
            list.removeAt(row);
        } else if (const qsizetype equal = list.indexOf(description); equal >= 0) {
            list.removeAt(equal);
        }
        const JsonFile::WriteOutcome written = listService.writeSubtitleList(list);
        if (!written) {
            // The entry stays, so its cue file stays too; the row comes back.
            QMetaObject::invokeMethod(screen, [screen, written, name = description.movieName.value_or(QString())] {
                if (!screen)
                    return;
                screen->displayAlert(tr("“%1” could not be deleted: %2").arg(name, written.reason), tr("Storage problem"));
                screen->reloadList();
            });
            return;
        }

        const bool stillNamed = std::any_of(list.cbegin(), list.cend(), [&](const SubtitleDescription &entry) {
            return entry.IDSubtitleFile == description.IDSubtitleFile;
        });
        if (!stillNamed) {
            cueService.deleteSubtitles(description.IDSubtitleFile.value_or(QString()));
            // The player's shift, correction and resume position go with the cue file.
            PlaybackStateStore(listService.getDocumentDirectory()).remove(description.IDSubtitleFile.value_or(QString()));
        }
    });
}

void LibraryController::waitForFiles()
{
    m_fileWork.waitForDone();
}

void LibraryController::selectUpload()
{
    openDB();
}

void LibraryController::openDB()
{
    emit fileChooserRequested();
}

void LibraryController::chooserFinished(const QList<QUrl> &files)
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
    SubtitleDescription description;
    description.movieName = name;
    description.setLanguage(u"upl"_s);
    description.IDSubtitleFile = name;
    description.thumbURL = QString();
    enqueueImport(file.toString(QUrl::FullyEncoded), description);
}

void LibraryController::handleOpenURL(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    if (!m_viewLoaded) {
        m_urlsToHandle.append({url, thumbURL, title});
        return;
    }
    m_thumbURL = thumbURL;
    m_subtitleTitle = title;
    handleOpenURLAfterLoad(url);
}

void LibraryController::handleOpenURLAfterLoad(const QUrl &url)
{
    openURL(url);
}

void LibraryController::openURL(const QUrl &url)
{
    const QString fileName = url.fileName();
    SubtitleDescription description;
    description.movieName = m_subtitleTitle.isEmpty() ? fileName : cutTitle(m_subtitleTitle);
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

void LibraryController::enqueueImport(const QString &address, const SubtitleDescription &description)
{
    setThinking(true);
    m_imports.append({address, description});
    startNextImport();
}

void LibraryController::startNextImport()
{
    if (m_importRunning || m_imports.isEmpty())
        return;
    const Import next = m_imports.takeFirst();
    m_importRunning = true;
    m_currentSubtitleDescription = next.description;
    m_subtitlesService->downloadSubtitlesFromURL(next.address, m_receivedDownloadData, m_downloadErrorReceived);
}

void LibraryController::receivedDownloadData()
{
    qInfo().noquote() << u"BLOCK: download was %1"_s.arg(
        Logging::escaped(m_subtitlesService->IDSubtitleFile.value_or(u"(null)"_s)));
    SubtitleDescription description = m_currentSubtitleDescription.value_or(SubtitleDescription());
    waitForFiles();
    // The identifier is free until the list names it: no other writer comes between.
    QMutexLocker lock(&SubtitleListStore::filesLock());
    // The rows hold the list as of the batch's start; the batch's own imports wait in m_pendingEntries.
    if (m_pendingEntries.isEmpty())
        m_rows->setRows(rowsOf(m_downloadedSubtitlesListService.readSubtitleList()));
    QSet<QString> named;
    for (const SubtitleRowModel::Row &row : m_rows->rows())
        named.insert(row.description.IDSubtitleFile.value_or(QString()));
    for (const SubtitleDescription &pending : std::as_const(m_pendingEntries))
        named.insert(pending.IDSubtitleFile.value_or(QString()));
    // A name is taken by an entry, and by a cue file that no entry names (it may yet be recovered).
    description.IDSubtitleFile = distinctIdentifier(description.IDSubtitleFile.value_or(QString()),
                                                    [&](const QString &candidate) {
                                                        return named.contains(candidate)
                                                            || QFileInfo::exists(m_downloadedSubtitlesService.getSubtitlePath(candidate));
                                                    });
    m_currentSubtitleDescription = description;
    const JsonFile::WriteOutcome written =
        m_downloadedSubtitlesService.writeSubtitles(m_subtitlesService->subtitles, *description.IDSubtitleFile);
    if (written)
        m_pendingEntries.append(description);
    else
        displayAlert(storageFailureMessage(description.movieName.value_or(QString()), written), tr("Storage problem"));
    lock.unlock();
    importFinished();
}

void LibraryController::downloadErrorReceived()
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

void LibraryController::importFinished()
{
    m_importRunning = false;
    // A batch of imports is listed in one write: when the last is in, or after every few.
    if (m_imports.isEmpty() || m_pendingEntries.size() >= importsPerListWrite) {
        storePendingImports();
        reloadList();
    }
    if (m_imports.isEmpty())
        setThinking(false);
    startNextImport();
}

void LibraryController::storePendingImports()
{
    if (m_pendingEntries.isEmpty())
        return;
    const QList<SubtitleDescription> entries = std::exchange(m_pendingEntries, {});
    waitForFiles();
    const QMutexLocker lock(&SubtitleListStore::filesLock());
    const JsonFile::WriteOutcome written = m_downloadedSubtitlesListService.appendToSubtitleList(entries);
    if (written)
        return;
    // Cue files that no entry names would only take space: each import had a name of its own.
    for (const SubtitleDescription &entry : entries)
        m_downloadedSubtitlesService.deleteSubtitles(entry.IDSubtitleFile.value_or(QString()));
    const QString first = entries.constFirst().movieName.value_or(QString());
    const QString name = entries.size() == 1 ? first : tr("%1 and %2 more").arg(first).arg(entries.size() - 1);
    displayAlert(storageFailureMessage(name, written), tr("Storage problem"));
}

void LibraryController::displayAlert(const QString &message, const QString &title)
{
    m_alert->show(message, title);
}

QString LibraryController::distinctIdentifier(const QString &name,
                                                             const std::function<bool(const QString &)> &taken)
{
    if (!taken(name))
        return name;
    // " (2)", " (3)", … before ".srt" ("Film (2).srt"), or at the end of a name without it.
    const qsizetype extension = name.lastIndexOf(u".srt"_s);
    const QString stem = extension < 0 ? name : name.left(extension);
    const QString tail = extension < 0 ? QString() : name.mid(extension);
    for (int number = 2;; ++number) {
        const QString candidate = stem + u" ("_s + QString::number(number) + u')' + tail;
        if (!taken(candidate))
            return candidate;
    }
}

QString LibraryController::distinctIdentifier(const QString &name,
                                                             const QList<SubtitleDescription> &library)
{
    QSet<QString> named;
    for (const SubtitleDescription &entry : library) {
        if (entry.IDSubtitleFile)
            named.insert(*entry.IDSubtitleFile);
    }
    return distinctIdentifier(name, [&named](const QString &candidate) { return named.contains(candidate); });
}

QString LibraryController::storageFailureMessage(const QString &name, const JsonFile::WriteOutcome &outcome)
{
    if (outcome.diskFull)
        return tr("“%1” could not be stored: the disk is full. Free some space and try again.").arg(name);
    return tr("“%1” could not be stored in the library: %2").arg(name, outcome.reason);
}

void LibraryController::setThinking(bool thinking)
{
    if (m_thinking == thinking)
        return;
    m_thinking = thinking;
    emit thinkingChanged();
}
