#include "storage/SubtitleLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include "model/EncodingDetection.h"
#include "model/SrtParser.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleFormats.h"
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
    /** The format the file is written in; Unknown when it is no subtitle file that the app reads. */
    SubtitleFormats::Format format = SubtitleFormats::Format::Unknown;
    /** The cues it gave, however few. */
    qsizetype cueCount = 0;
    JsonFile::WriteOutcome written;
    SubtitleDescription description;
    /** MicroDVD: the frame rate its frames were counted in. */
    std::optional<double> frameRate;
};

/** A subtitle read again in another encoding on the worker. */
struct Rereading
{
    /** Why it was not: empty when it was. */
    QString failure;
    JsonFile::WriteOutcome written;
    SubtitleDescription description;
};

/** What a file link or a bare path names; empty for any other address. */
QString localPathOf(const QString &address)
{
    const QUrl url = importAddress(address);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

/** The file name of an import, for the hints of its decoding. */
QString fileNameOf(const QString &address)
{
    return importAddress(address).fileName();
}

} // namespace

QString SubtitleLibrary::fetchFailureMessage(const QString &name, const QString &address,
                                             const BoundedReply::Outcome &outcome)
{
    if (outcome.timedOut) {
        return tr("“%1” did not arrive within %2 seconds. Try again in a few minutes.")
            .arg(name)
            .arg(std::chrono::duration_cast<std::chrono::seconds>(NetworkLimits::transferTimeLimit).count());
    }
    if (outcome.tooLarge) {
        return tr("“%1” is too large for a subtitle file: Cinecue imports files of up to %2 MB.")
            .arg(name)
            .arg(NetworkLimits::maximumDownloadSize / (1024 * 1024));
    }
    if (const QString path = localPathOf(address); !path.isEmpty()) {
        if (outcome.networkError == QNetworkReply::ContentNotFoundError)
            return tr("There is no file at %1. It may have been moved or deleted: choose it again.")
                .arg(path);
        return tr("The file %1 cannot be read (%2). Check that it may be read, and try again.")
            .arg(path, outcome.error);
    }
    if (outcome.httpStatus >= 400) {
        return tr("“%1” could not be downloaded: the server answered with the error %2. Check the "
                  "link, or try again later.")
            .arg(name)
            .arg(outcome.httpStatus);
    }
    // Errors of 200 and above are the server's answer; those below, the connection's.
    if (outcome.networkError >= QNetworkReply::ContentAccessDenied) {
        return tr("“%1” could not be downloaded: the server refused it (%2). Check the link, or "
                  "try again later.")
            .arg(name, outcome.error);
    }
    return tr("“%1” could not be downloaded: the server could not be reached (%2). Check the "
              "connection to the internet, and try again.")
        .arg(name, outcome.error);
}

QString SubtitleLibrary::readFailureMessage(const QString &name, SubtitleFormats::Format format, qsizetype cueCount)
{
    if (format == SubtitleFormats::Format::Unknown) {
        return tr("“%1” is not a subtitle file in a format Cinecue reads: SubRip (.srt), WebVTT "
                  "(.vtt), SubStation Alpha (.ssa, .ass), MicroDVD and SubViewer (.sub), MPL2, SAMI "
                  "(.smi) or TTML (.ttml, .dfxp, .xml).")
            .arg(name);
    }
    if (cueCount == 1) {
        return tr("“%1” holds a single subtitle, and the player needs at least two. Check that the "
                  "file is whole.")
            .arg(name);
    }
    return tr("“%1” is a %2 file that holds no subtitles.")
        .arg(name, SubtitleFormats::displayName(format));
}

namespace {
/** A download of the service stored on the worker. */
struct StoredDownload
{
    JsonFile::WriteOutcome written;
    /** The list already named the subtitle: its entry was replaced in place, not added again. */
    bool replaced = false;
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
            // The same subtitle downloaded again keeps its one row: the entry is brought up to date.
            QList<SubtitleDescription> entries = list.readSubtitleList();
            const auto same = std::find_if(entries.begin(), entries.end(), [&](const SubtitleDescription &entry) {
                return entry.IDSubtitleFile == subtitleID;
            });
            if (same != entries.end()) {
                *same = description;
                stored.written = list.writeSubtitleList(entries);
                stored.replaced = true;
                return stored; // the cue file stays named by the entry, written or not
            }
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
                rememberFrameRate(subtitleID, description.movieFPS.value);
                emit changed({stored.replaced ? Change::Updated : Change::Added, {description}});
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

void SubtitleLibrary::rememberFrameRate(const QString &subtitleID, std::optional<double> rate)
{
    // The player lists the frame-rate corrections from the subtitle's own rate first.
    if (!rate)
        return;
    const PlaybackStateStore states = playbackStates();
    PlaybackState state = states.read(subtitleID);
    state.frameRate = rate;
    states.write(subtitleID, state);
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
        BoundedReply::Outcome none;
        none.error = tr("no network");
        QMetaObject::invokeMethod(this, [this, next, none] { fetched(next, none); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = m_platform.network->get(QNetworkRequest(importAddress(next.address)));
    // Limited in size and in time (a deadline: bytes that trickle in do not put it off), so that a
    // stalled transfer ends and the imports queued after it go on.
    BoundedReply::read(reply, NetworkLimits::maximumDownloadSize, NetworkLimits::transferTimeLimit, *m_platform.time,
                       this, [this, next](const BoundedReply::Outcome &outcome) { fetched(next, outcome); });
}

void SubtitleLibrary::fetched(const Import &import, const BoundedReply::Outcome &outcome)
{
    const QString name = nameOf(import.description);
    if (!outcome.body) {
        qWarning().noquote() << "WOOPS! XMLRPC ERROR in download!";
        logAnalytics(m_platform.analytics, u"UploadConvertFailure"_s);
        emit failed(fetchFailureMessage(name, import.address, outcome), tr("Import problem"));
        importFinished();
        return;
    }
    const SubtitleDecoding::ImportChoice choice = SubtitleDecoding::storedImportChoice(*m_platform.settings);
    const SubtitleDecoding::Hints hints = decodingHints(fileNameOf(import.address));
    change<StoredImport>(
        [list = m_list, cueStore = m_cueStore, bytes = *outcome.body, choice, hints,
         description = import.description]() mutable {
            StoredImport stored;
            const SubtitleDecoding::Decoded decoded = SubtitleDecoding::decodeImport(bytes, choice, hints);
            // The file's size; what it holds only with --verbose.
            qInfo().noquote() << u"Response: "_s + (Logging::verbose() ? Logging::escaped(decoded.text)
                                                                       : u"%1 bytes"_s.arg(bytes.size()));
            const SubtitleFormats::Parsed parsed = SubtitleFormats::parse(decoded.text);
            stored.format = parsed.format;
            stored.cueCount = parsed.cues.size();
            if (!SrtParser::succeeded(parsed.cues))
                return stored;
            // A name is taken by an entry, and by a cue file (its entry may wait for the next write
            // of the list, or it may yet be recovered).
            QSet<QString> named;
            for (const SubtitleDescription &entry : list.readSubtitleList())
                named.insert(entry.IDSubtitleFile.value_or(QString()));
            const QString fileName = description.IDSubtitleFile.value_or(QString());
            const QString identifier = distinctIdentifier(fileName, [&](const QString &candidate) {
                return named.contains(candidate) || QFileInfo::exists(cueStore.getSubtitlePath(candidate));
            });
            // A row named after its file shows the name it is stored under ("Film (2).srt").
            if (description.movieName == fileName)
                description.movieName = identifier;
            description.IDSubtitleFile = identifier;
            description.imported = SubtitleDescription::ImportDetails{
                SubtitleFormats::displayName(parsed.format), decoded.encodingName, decoded.position,
                int(parsed.cues.size()), QDateTime::currentDateTimeUtc()};
            stored.description = description;
            stored.frameRate = parsed.frameRate;
            // The original first: a cue file is never without the bytes to read it again.
            stored.written = cueStore.writeOriginal(bytes, identifier);
            if (stored.written)
                stored.written = cueStore.writeSubtitles(parsed.cues, identifier);
            if (!stored.written)
                cueStore.deleteSubtitles(identifier);
            return stored;
        },
        [this, import](const StoredImport &stored) {
            if (stored.cueCount < 2) {
                qWarning().noquote() << "WOOPS! XMLRPC ERROR in download!";
                logAnalytics(m_platform.analytics, u"UploadConvertFailure"_s);
                emit failed(readFailureMessage(nameOf(import.description), stored.format, stored.cueCount),
                            tr("Import problem"));
            } else {
                logAnalytics(m_platform.analytics, u"UploadSuccess"_s);
                const QString identifier = stored.description.IDSubtitleFile.value_or(u"(null)"_s);
                qInfo().noquote() << u"BLOCK: download was %1"_s.arg(Logging::escaped(identifier));
                if (stored.written) {
                    rememberFrameRate(identifier, stored.frameRate);
                    m_pendingEntries.append(stored.description);
                } else {
                    emit failed(storageFailureMessage(nameOf(stored.description), stored.written),
                                tr("Storage problem"));
                }
            }
            importFinished();
        });
}

SubtitleDecoding::Hints SubtitleLibrary::decodingHints(const QString &fileName) const
{
    // The languages the person searches in are the likeliest of a file they bring.
    return {m_platform.settings->userLanguages().value_or(QStringList()), fileName};
}

// --- Reading again ---------------------------------------------------------------------------

bool SubtitleLibrary::hasOriginal(const SubtitleDescription &description)
{
    waitForFiles();
    return QFileInfo::exists(m_cueStore.originalPath(description.IDSubtitleFile.value_or(QString())));
}

SubtitleLibrary::Readings SubtitleLibrary::readings(const SubtitleDescription &description, int count)
{
    waitForFiles();
    Readings readings;
    const QString identifier = description.IDSubtitleFile.value_or(QString());
    const std::optional<QByteArray> bytes = m_cueStore.readOriginal(identifier);
    if (!bytes)
        return readings;
    readings.original = *bytes;
    readings.candidates = SubtitleDecoding::bestReadings(*bytes, decodingHints(identifier), count);
    // The encoding it was read in, and the one chosen in the settings, are always among them.
    const auto add = [&](int position) {
        if (position < 0 || std::any_of(readings.candidates.cbegin(), readings.candidates.cend(),
                                        [&](const SubtitleDecoding::Candidate &c) { return c.position == position; }))
            return;
        if (const std::optional<QString> text = SubtitleDecoding::decodeAs(*bytes, position)) {
            SubtitleDecoding::Candidate candidate;
            candidate.position = position;
            candidate.name = EncodingDetection::nameOf(position);
            candidate.text = *text;
            readings.candidates.append(candidate);
        }
    };
    if (description.imported)
        add(description.imported->encodingPosition);
    if (const SubtitleDecoding::ImportChoice choice = SubtitleDecoding::storedImportChoice(*m_platform.settings);
        !choice.automatic)
        add(choice.position);
    return readings;
}

void SubtitleLibrary::readAs(const SubtitleDescription &description, int position)
{
    change<Rereading>(
        [list = m_list, cueStore = m_cueStore, description, position]() mutable {
            Rereading rereading;
            const QString identifier = description.IDSubtitleFile.value_or(QString());
            const std::optional<QByteArray> bytes = cueStore.readOriginal(identifier);
            const std::optional<QString> text = bytes ? SubtitleDecoding::decodeAs(*bytes, position) : std::nullopt;
            if (!text) {
                rereading.failure = bytes ? tr("“%1” cannot be read in %2: its bytes are not valid in that encoding.")
                                                .arg(nameOf(description), EncodingDetection::nameOf(position))
                                          : tr("The original file of “%1” was not kept: import it again to read it "
                                               "in another encoding.")
                                                .arg(nameOf(description));
                return rereading;
            }
            const SubtitleFormats::Parsed parsed = SubtitleFormats::parse(*text);
            if (!SrtParser::succeeded(parsed.cues)) {
                rereading.failure = tr("Read in %1, “%2” gives no subtitles. Choose another encoding.")
                                        .arg(EncodingDetection::nameOf(position), nameOf(description));
                return rereading;
            }
            QList<SubtitleDescription> entries = list.readSubtitleList();
            SubtitleDescription updated = description;
            SubtitleDescription::ImportDetails details = description.imported.value_or(SubtitleDescription::ImportDetails{});
            details.format = SubtitleFormats::displayName(parsed.format);
            details.encoding = EncodingDetection::nameOf(position);
            details.encodingPosition = position;
            details.cueCount = int(parsed.cues.size());
            if (!details.added.isValid())
                details.added = QDateTime::currentDateTimeUtc();
            updated.imported = details;
            rereading.description = updated;
            // The cues first: should the list not take the new details, the row only tells the old encoding.
            rereading.written = cueStore.writeSubtitles(parsed.cues, identifier);
            if (!rereading.written)
                return rereading;
            for (SubtitleDescription &entry : entries) {
                if (entry.IDSubtitleFile == description.IDSubtitleFile)
                    entry = updated;
            }
            rereading.written = list.writeSubtitleList(entries);
            return rereading;
        },
        [this, description](const Rereading &rereading) {
            if (!rereading.failure.isEmpty()) {
                emit failed(rereading.failure, tr("Subtitle problem"));
                return;
            }
            if (!rereading.written) {
                emit failed(storageFailureMessage(nameOf(description), rereading.written), tr("Storage problem"));
                return;
            }
            emit changed({Change::Updated, {rereading.description}});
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
    // " (2)", " (3)", … before the last extension of a subtitle file ("Film (2).srt",
    // "film (2).srt.txt"), or at the end of a name without one.
    qsizetype extension = -1;
    for (const QString &pattern : SubtitleFormats::fileNamePatterns()) {
        const QStringView dotted = QStringView(pattern).sliced(1); // "*.srt" → ".srt"
        for (qsizetype at = name.lastIndexOf(dotted, -1, Qt::CaseInsensitive); at > 0;
             at = name.lastIndexOf(dotted, at - 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + dotted.size();
            if (after == name.size() || name.at(after) == u'.') {
                extension = std::max(extension, at);
                break;
            }
        }
    }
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
