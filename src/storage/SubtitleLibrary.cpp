#include "storage/SubtitleLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"
#include "platform/AnalyticsReporter.h"
#include "platform/BoundedReply.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

namespace {
/** The address of a link to import: a bare absolute path is a local file. */
QUrl importAddress(const QString &text)
{
    const QUrl url(text);
    if (url.scheme().isEmpty() && text.startsWith(u'/'))
        return QUrl::fromLocalFile(text);
    return url;
}

QString nameOf(const SubtitleDescription &description)
{
    return description.movieName.value_or(description.IDSubtitleFile.value_or(QString()));
}

/** An import read and stored on the worker. */
struct StoredImport
{
    bool parsed = false;
    JsonFile::WriteOutcome written;
    SubtitleDescription description;
};

/** A download of the service stored on the worker. */
struct StoredDownload
{
    JsonFile::WriteOutcome written;
};

/** A deletion done on the worker. */
struct Deletion
{
    JsonFile::WriteOutcome written;
    /** No entry names the identifier any more: its cue file is gone. */
    bool lastOfItsName = false;
};

struct Recovery
{
    JsonFile::WriteOutcome written;
    QList<SubtitleDescription> recovered;
};

void logAnalytics(AnalyticsReporter *analytics, const QString &event)
{
    if (analytics)
        analytics->logEvent(event, {{u"languages"_s, u"upl"_s}, {u"msg"_s, QString()}});
}

/** The subtitles of `cueStore` whose cue files no entry of `list` names, oldest file first. */
QList<SubtitleDescription> unnamedSubtitles(CueStore &cueStore, const QList<SubtitleDescription> &list)
{
    QSet<QString> named;
    for (const SubtitleDescription &entry : list)
        named.insert(entry.IDSubtitleFile.value_or(QString()));
    QList<SubtitleDescription> unnamed;
    for (const QString &identifier : cueStore.storedSubtitleIDs()) {
        if (named.contains(identifier))
            continue;
        SubtitleDescription description;
        description.movieName = identifier;
        description.IDSubtitleFile = identifier;
        description.setLanguage(u"srt"_s);
        description.thumbURL = QString();
        unnamed.append(description);
    }
    return unnamed;
}
} // namespace

SubtitleLibrary::SubtitleLibrary(const Platform &platform, const QString &documentDirectory, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_directory(documentDirectory.isEmpty() ? JsonFile::documentsDirectory() : documentDirectory)
    , m_list(m_directory)
    , m_cueStore(m_directory)
{
    m_worker.setMaxThreadCount(1);
    // Keep the worker's one thread for the app's lifetime: a change never waits for a thread to start.
    m_worker.setExpiryTimeout(-1);
}

SubtitleLibrary::~SubtitleLibrary()
{
    waitForFiles();
}

QString SubtitleLibrary::cueFilePath(const QString &subtitleID) const
{
    return CueStore(m_cueStore).getSubtitlePath(subtitleID);
}

template<typename Result>
void SubtitleLibrary::change(std::function<Result()> work, std::function<void(const Result &)> then)
{
    m_worker.start([this, work = std::move(work), then = std::move(then)] {
        const Result result = work();
        // Queued on this object: dropped should it be gone (its destructor waits for the worker).
        QMetaObject::invokeMethod(this, [then, result] { then(result); }, Qt::QueuedConnection);
    });
}

// --- Reading ---------------------------------------------------------------------------------

void SubtitleLibrary::waitForFiles()
{
    m_worker.waitForDone();
}

QList<SubtitleDescription> SubtitleLibrary::subtitles()
{
    waitForFiles();
    return m_list.readSubtitleList();
}

QList<Cue> SubtitleLibrary::cues(const QString &subtitleID)
{
    waitForFiles();
    return m_cueStore.readSubtitles(subtitleID);
}

QStringList SubtitleLibrary::damagedCopies()
{
    waitForFiles();
    return m_list.damagedCopies();
}

QList<SubtitleDescription> SubtitleLibrary::recoverableSubtitles()
{
    waitForFiles();
    return unnamedSubtitles(m_cueStore, m_list.readSubtitleList());
}

// --- Adding and removing ---------------------------------------------------------------------

void SubtitleLibrary::addDownload(const QList<Cue> &cues, const SubtitleDescription &description, Done done)
{
    const QString subtitleID = description.IDSubtitleFile.value_or(QString());
    change<StoredDownload>(
        [list = m_list, cueStore = m_cueStore, cues, description, subtitleID]() mutable {
            // The cue file first, then the entry that names it.
            StoredDownload stored{cueStore.writeSubtitles(cues, subtitleID)};
            if (!stored.written)
                return stored;
            stored.written = list.appendToSubtitleList(description);
            if (!stored.written) {
                const QList<SubtitleDescription> entries = list.readSubtitleList();
                const bool named = std::any_of(entries.cbegin(), entries.cend(), [&](const SubtitleDescription &entry) {
                    return entry.IDSubtitleFile == subtitleID;
                });
                // A cue file that no entry names would only take space.
                if (!named)
                    cueStore.deleteSubtitles(subtitleID);
            }
            return stored;
        },
        [this, description, subtitleID, done](const StoredDownload &stored) {
            if (stored.written) {
                // The player lists the frame-rate corrections from the subtitle's own rate first.
                if (const std::optional<double> rate = description.movieFPS.value) {
                    const PlaybackStateStore states = playbackStates();
                    PlaybackState state = states.read(subtitleID);
                    state.frameRate = rate;
                    states.write(subtitleID, state);
                }
                emit changed({Change::Added, {description}});
            }
            if (done)
                done(stored.written);
        });
}

void SubtitleLibrary::remove(int row, const SubtitleDescription &description)
{
    // The deletions run in the order they were made, so the list file's entries stand at the rows'
    // positions as they were when each was deleted.
    change<Deletion>(
        [list = m_list, cueStore = m_cueStore, row, description]() mutable {
            QList<SubtitleDescription> entries = list.readSubtitleList();
            // The row's own entry: the one at its position; should the file have changed since the
            // rows were read, the first entry equal to it.
            if (row >= 0 && row < entries.size() && entries.at(row) == description)
                entries.removeAt(row);
            else if (const qsizetype equal = entries.indexOf(description); equal >= 0)
                entries.removeAt(equal);
            Deletion deletion{list.writeSubtitleList(entries)};
            if (!deletion.written)
                return deletion; // the entry stays, so its cue file stays too
            deletion.lastOfItsName = std::none_of(entries.cbegin(), entries.cend(), [&](const SubtitleDescription &entry) {
                return entry.IDSubtitleFile == description.IDSubtitleFile;
            });
            if (deletion.lastOfItsName)
                cueStore.deleteSubtitles(description.IDSubtitleFile.value_or(QString()));
            return deletion;
        },
        [this, description](const Deletion &deletion) {
            if (!deletion.written) {
                emit failed(tr("“%1” could not be deleted: %2").arg(nameOf(description), deletion.written.reason),
                            tr("Storage problem"));
                return;
            }
            // The player's shift, correction and resume position go with the cue file.
            if (deletion.lastOfItsName)
                playbackStates().remove(description.IDSubtitleFile.value_or(QString()));
            emit changed({Change::Removed, {description}});
        });
}

void SubtitleLibrary::recover(Done done)
{
    change<Recovery>(
        [list = m_list, cueStore = m_cueStore]() mutable {
            Recovery recovery;
            recovery.recovered = unnamedSubtitles(cueStore, list.readSubtitleList());
            recovery.written = list.appendToSubtitleList(recovery.recovered);
            return recovery;
        },
        [this, done](const Recovery &recovery) {
            if (recovery.written) {
                qInfo().noquote() << u"Recovered %1 subtitles"_s.arg(recovery.recovered.size());
                emit changed({Change::Recovered, recovery.recovered});
            }
            if (done)
                done(recovery.written);
        });
}

// --- Importing -------------------------------------------------------------------------------

void SubtitleLibrary::importSubtitles(const QString &address, const SubtitleDescription &description)
{
    setImporting(true);
    m_imports.append({address, description});
    startNextImport();
}

void SubtitleLibrary::startNextImport()
{
    if (m_importRunning || m_imports.isEmpty())
        return;
    const Import next = m_imports.takeFirst();
    m_importRunning = true;
    qInfo().noquote() << u"Downloading %1"_s.arg(Logging::escaped(next.address));
    if (!m_platform.network) {
        QMetaObject::invokeMethod(this, [this, next] { fetched(next, std::nullopt, false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = m_platform.network->get(QNetworkRequest(importAddress(next.address)));
    // Limited in size and in time (a deadline: bytes that trickle in do not put it off), so that a
    // stalled transfer ends and the imports queued after it go on.
    BoundedReply::read(reply, NetworkLimits::maximumDownloadSize, NetworkLimits::transferTimeLimit, *m_platform.time,
                       this, [this, next](const BoundedReply::Outcome &outcome) {
                           fetched(next, outcome.body, outcome.timedOut);
                       });
}

void SubtitleLibrary::fetched(const Import &import, const std::optional<QByteArray> &bytes, bool timedOut)
{
    if (!bytes) {
        qWarning().noquote() << "WOOPS! XMLRPC ERROR in download!";
        logAnalytics(m_platform.analytics, u"UploadConvertFailure"_s);
        emit failed(timedOut ? tr("Timed out. Perhaps try again in a few minutes.")
                             : tr("“%1” could not be read as subtitles. Cinecue imports subtitle files in the "
                                  "SubRip (.srt) format.")
                                   .arg(nameOf(import.description)),
                    tr("Download problem"));
        importFinished();
        return;
    }
    const SubtitleDecoding::ImportChoice encoding = SubtitleDecoding::storedImportChoice(*m_platform.settings);
    change<StoredImport>(
        [list = m_list, cueStore = m_cueStore, bytes = *bytes, encoding, description = import.description]() mutable {
            StoredImport stored;
            const QString text = SubtitleDecoding::decodeImport(bytes, encoding, {}).text;
            // The file's size; what it holds only with --verbose.
            qInfo().noquote() << u"Response: "_s + (Logging::verbose() ? Logging::escaped(text)
                                                                       : u"%1 bytes"_s.arg(bytes.size()));
            const QList<Cue> cues = SubtitleIngest::parseInTwoPasses(text);
            stored.parsed = SrtParser::succeeded(cues);
            if (!stored.parsed)
                return stored;
            // A name is taken by an entry, and by a cue file (its entry may wait for the next write
            // of the list, or it may yet be recovered).
            QSet<QString> named;
            for (const SubtitleDescription &entry : list.readSubtitleList())
                named.insert(entry.IDSubtitleFile.value_or(QString()));
            description.IDSubtitleFile = distinctIdentifier(
                description.IDSubtitleFile.value_or(QString()), [&](const QString &candidate) {
                    return named.contains(candidate) || QFileInfo::exists(cueStore.getSubtitlePath(candidate));
                });
            stored.description = description;
            stored.written = cueStore.writeSubtitles(cues, *description.IDSubtitleFile);
            return stored;
        },
        [this, import](const StoredImport &stored) {
            if (!stored.parsed) {
                qWarning().noquote() << "WOOPS! XMLRPC ERROR in download!";
                logAnalytics(m_platform.analytics, u"UploadConvertFailure"_s);
                emit failed(tr("“%1” could not be read as subtitles. Cinecue imports subtitle files in the "
                               "SubRip (.srt) format.")
                                .arg(nameOf(import.description)),
                            tr("Download problem"));
            } else {
                logAnalytics(m_platform.analytics, u"UploadSuccess"_s);
                qInfo().noquote() << u"BLOCK: download was %1"_s.arg(
                    Logging::escaped(stored.description.IDSubtitleFile.value_or(u"(null)"_s)));
                if (stored.written)
                    m_pendingEntries.append(stored.description);
                else
                    emit failed(storageFailureMessage(nameOf(stored.description), stored.written),
                                tr("Storage problem"));
            }
            importFinished();
        });
}

void SubtitleLibrary::importFinished()
{
    m_importRunning = false;
    // A batch of imports is listed in one write: when the last is in, or after every few.
    if (m_imports.isEmpty() || m_pendingEntries.size() >= importsPerListWrite)
        storePendingImports();
    if (m_imports.isEmpty() && m_listWritesRunning == 0)
        setImporting(false);
    startNextImport();
}

void SubtitleLibrary::storePendingImports()
{
    if (m_pendingEntries.isEmpty())
        return;
    const QList<SubtitleDescription> entries = std::exchange(m_pendingEntries, {});
    ++m_listWritesRunning;
    change<JsonFile::WriteOutcome>(
        [list = m_list, cueStore = m_cueStore, entries]() mutable {
            const JsonFile::WriteOutcome written = list.appendToSubtitleList(entries);
            if (!written) {
                // Cue files that no entry names would only take space: each import had a name of its own.
                for (const SubtitleDescription &entry : entries)
                    cueStore.deleteSubtitles(entry.IDSubtitleFile.value_or(QString()));
            }
            return written;
        },
        [this, entries](const JsonFile::WriteOutcome &written) {
            --m_listWritesRunning;
            if (written) {
                emit changed({Change::Added, entries});
            } else {
                const QString first = nameOf(entries.constFirst());
                const QString name = entries.size() == 1 ? first : tr("%1 and %2 more").arg(first).arg(entries.size() - 1);
                emit failed(storageFailureMessage(name, written), tr("Storage problem"));
            }
            if (!m_importRunning && m_imports.isEmpty() && m_listWritesRunning == 0)
                setImporting(false);
        });
}

void SubtitleLibrary::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    emit importingChanged();
}

QString SubtitleLibrary::distinctIdentifier(const QString &name, const std::function<bool(const QString &)> &taken)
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

QString SubtitleLibrary::storageFailureMessage(const QString &name, const JsonFile::WriteOutcome &outcome)
{
    if (outcome.diskFull)
        return tr("“%1” could not be stored: the disk is full. Free some space and try again.").arg(name);
    return tr("“%1” could not be stored in the library: %2").arg(name, outcome.reason);
}
