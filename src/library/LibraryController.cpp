#include "library/LibraryController.h"

#include <QCoreApplication>
#include <QDebug>

#include "model/AllEncodings.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleFormats.h"
#include "platform/FileChooser.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "player/PlayerController.h"
#include "player/PlayerFactory.h"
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

/**
 * The name of the subtitle at `url`: its file name; for a link that ends in "/" (a page that serves
 * the file), its last path segment, or its host when the path has none ("example.org").
 */
QString nameOfLink(const QUrl &url)
{
    if (const QString fileName = url.fileName(); !fileName.isEmpty())
        return fileName;
    const QStringList segments = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    QString name = segments.isEmpty() ? url.host() : segments.constLast();
    // An escaped "/" in the segment must not reach a file name.
    name.replace(u'/', u'_');
    return name.isEmpty() ? QStringLiteral("subtitles") : name;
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

LibraryController::LibraryController(SubtitleLibrary &library, const PlayerFactory &players, UserSettings &settings,
                                     QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_players(players)
    , m_settings(settings)
    , m_rows(new SubtitleRowModel(this))
    , m_alert(new AlertState(this))
{
    connect(&m_library, &SubtitleLibrary::importingChanged, this, &LibraryController::thinkingChanged);
    connect(&m_library, &SubtitleLibrary::changed, this, &LibraryController::libraryChanged);
    connect(&m_library, &SubtitleLibrary::failed, this, [this](const QString &message, const QString &title) {
        displayAlert(message, title);
        reloadList(); // a deletion that failed brings its row back
    });
    connect(m_alert, &AlertState::actionChosen, this, [this](bool defaultAction) {
        if (m_alert->style() != DamagedListAlert)
            return;
        // "Not now" leaves the notice unanswered: it is put up again at the next start.
        if (defaultAction)
            recoverSubtitles();
    });
    m_undoTimer.setSingleShot(true);
    m_undoTimer.setInterval(defaultUndoInterval);
    connect(&m_undoTimer, &QTimer::timeout, this, &LibraryController::finishDeletions);
    // Quitting ends the chance to undo: the library finishes the deletions before it goes.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &LibraryController::finishDeletions);
}

LibraryController::~LibraryController()
{
    finishDeletions();
}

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
    // The rows are read as soon as the app is idle, so that the tab's first showing has them.
    QTimer::singleShot(0, this, [this] {
        if (!m_listRead)
            readRows();
    });
    const QList<Link> links = std::exchange(m_urlsToHandle, {});
    for (const Link &link : links) {
        m_thumbURL = link.thumbURL;
        m_subtitleTitle = link.title;
        handleOpenURLAfterLoad(link.url);
    }
}

void LibraryController::viewDidAppear()
{
    // The rows are read once; after that the library's changes keep them as they are.
    if (!m_listRead)
        reloadList();
    else
        offerRecovery();
}

void LibraryController::reloadList()
{
    readRows();
    offerRecovery();
}

void LibraryController::readRows()
{
    QList<SubtitleDescription> shown = m_library.subtitles();
    // Rows deleted that can still be brought back stay hidden; each hides one entry equal to it.
    for (const SubtitleDescription &deleted : std::as_const(m_deleted)) {
        if (const qsizetype at = shown.indexOf(deleted); at >= 0)
            shown.removeAt(at);
    }
    m_rows->setRows(rowsOf(shown));
    m_listRead = true;
}

void LibraryController::libraryChanged(const SubtitleLibrary::Change &change)
{
    // A subtitle stored again under the identifier of a deleted row (downloaded anew) is wanted:
    // that row's deletion is called off, so the new download is not deleted with it.
    if (change.kind == SubtitleLibrary::Change::Added || change.kind == SubtitleLibrary::Change::Updated) {
        const qsizetype before = m_deleted.size();
        m_deleted.removeIf([&](const SubtitleDescription &deleted) {
            return std::any_of(change.subtitles.cbegin(), change.subtitles.cend(), [&](const SubtitleDescription &stored) {
                return stored.IDSubtitleFile == deleted.IDSubtitleFile;
            });
        });
        if (m_deleted.size() != before) {
            if (m_deleted.isEmpty())
                m_undoTimer.stop();
            emit deletionsChanged();
        }
    }
    reloadList();
    // A subtitle read again shows its new text at once in the player that plays it.
    if (change.kind == SubtitleLibrary::Change::Updated && m_player && m_player->currentSubtitleDescription()) {
        for (const SubtitleDescription &updated : change.subtitles) {
            if (updated.IDSubtitleFile == m_player->currentSubtitleDescription()->IDSubtitleFile)
                m_player->replaceSubtitleTexts(m_library.cues(updated.IDSubtitleFile.value_or(QString())));
        }
    }
    if (change.kind != SubtitleLibrary::Change::Added || change.subtitles.isEmpty()
        || !change.subtitles.constLast().imported)
        return;
    // Identifiers of imports are distinct: the last one names its row.
    const QList<SubtitleRowModel::Row> &rows = m_rows->rows();
    for (qsizetype row = rows.size() - 1; row >= 0; --row) {
        if (rows.at(row).description.IDSubtitleFile == change.subtitles.constLast().IDSubtitleFile) {
            emit importArrived(int(row));
            return;
        }
    }
}

namespace {
/**
 * The first lines of a subtitle read in one encoding, those that tell encodings apart first: cues with
 * letters beyond ASCII, else the first cues; else the text's first lines.
 */
QString previewOf(const QString &text)
{
    constexpr int lines = 3;
    const QList<Cue> cues = SubtitleFormats::parse(text).cues;
    QStringList telling;
    QStringList first;
    for (const Cue &cue : cues) {
        if (cue.text.isEmpty())
            continue;
        if (first.size() < lines)
            first.append(cue.text);
        const bool beyondAscii = std::any_of(cue.text.cbegin(), cue.text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
        if (beyondAscii && telling.size() < lines)
            telling.append(cue.text);
        if (telling.size() == lines)
            break;
    }
    if (!telling.isEmpty())
        return telling.join(u'\n');
    if (!first.isEmpty())
        return first.join(u'\n');
    return text.section(u'\n', 0, lines - 1, QString::SectionSkipEmpty).trimmed();
}
} // namespace

QVariantMap LibraryController::readingsOf(int row)
{
    const auto description = m_rows->descriptionAt(row);
    if (!description)
        return {};
    const SubtitleLibrary::Readings readings = m_library.readings(*description);
    const int current = description->imported ? description->imported->encodingPosition : -1;
    QVariantList list;
    for (const SubtitleDecoding::Candidate &candidate : readings.candidates) {
        // A weighed reading holds only the lines that were weighed: the preview reads the whole file.
        const QString text = candidate.sampled
                                 ? SubtitleDecoding::decodeAs(readings.original, candidate.position).value_or(candidate.text)
                                 : candidate.text;
        list.append(QVariantMap{
            {u"position"_s, candidate.position},
            {u"encoding"_s, candidate.name},
            {u"preview"_s, previewOf(text)},
            {u"current"_s, candidate.position == current},
        });
    }
    return {
        {u"kept"_s, readings.kept()},
        {u"name"_s, description->movieName.value_or(description->IDSubtitleFile.value_or(QString()))},
        {u"readings"_s, list},
    };
}

bool LibraryController::canReadAgain(int row)
{
    const auto description = m_rows->descriptionAt(row);
    return description && m_library.hasOriginal(*description);
}

QStringList LibraryController::chooserNameFilters() const
{
    return {tr("Subtitle files (%1)").arg(FileChooser::anyCasePatterns(SubtitleFormats::fileNamePatterns())),
            tr("All files (*)")};
}

QString LibraryController::previewIn(int row, int position)
{
    const auto description = m_rows->descriptionAt(row);
    if (!description)
        return {};
    const SubtitleLibrary::Readings readings = m_library.readings(*description, 0);
    if (!readings.kept())
        return {};
    const std::optional<QString> text = SubtitleDecoding::decodeAs(readings.original, position);
    return text ? previewOf(*text) : QString();
}

void LibraryController::readAs(int row, int position)
{
    if (const auto description = m_rows->descriptionAt(row))
        m_library.readAs(*description, position);
}

QStringList LibraryController::encodingNames() const
{
    // As the import encoding chooser lists them.
    QStringList names;
    for (const Encoding &entry : AllEncodings::encodings())
        names.append(entry.subtitle.isEmpty() ? entry.desc : u"%1 (%2)"_s.arg(entry.desc, entry.subtitle));
    return names;
}

void LibraryController::offerRecovery()
{
    const QStringList copies = m_library.damagedCopies();
    if (copies.isEmpty() || copies.constLast() == m_offeredDamagedList
        || copies.constLast() == m_settings.answeredDamagedList())
        return;
    m_offeredDamagedList = copies.constLast();
    const QString told = tr("The list of your subtitles could not be read. A copy of it was kept beside it, as "
                            "“%1”.")
                             .arg(m_offeredDamagedList);
    const qsizetype recoverable = m_library.recoverableSubtitles().size();
    if (recoverable == 0) {
        m_settings.setAnsweredDamagedList(m_offeredDamagedList);
        m_alert->show(told, tr("Library problem"));
        return;
    }
    m_alert->show(told + u' ' + tr("Recover puts back the subtitles whose files remain (%1).").arg(recoverable),
                  tr("Library problem"), DamagedListAlert, tr("Not now"), tr("Recover"));
}

void LibraryController::recoverSubtitles()
{
    const QPointer<LibraryController> screen(this);
    m_library.recover([screen, copy = m_offeredDamagedList](const JsonFile::WriteOutcome &written) {
        if (!screen)
            return;
        if (written)
            screen->m_settings.setAnsweredDamagedList(copy);
        else
            screen->displayAlert(SubtitleLibrary::storageFailureMessage(tr("The recovered subtitles"), written),
                                 tr("Library problem"));
    });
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
    const QList<Cue> cues = m_library.cues(subtitleID);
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
    m_player = m_players.open(cues, language, m_currentSubtitleDescription);
    return true;
}

void LibraryController::commitDeleteRow(int row)
{
    qInfo().noquote() << u"row = %1"_s.arg(row);
    const auto description = m_rows->descriptionAt(row);
    if (!description)
        return;
    m_rows->removeRowAt(row);
    m_deleted.append(*description);
    m_undoTimer.start(); // every deletion gives the chance to undo anew
    emit deletionsChanged();
}

void LibraryController::undoDeletions()
{
    if (m_deleted.isEmpty())
        return;
    m_undoTimer.stop();
    m_deleted.clear();
    reloadList(); // the rows come back where they stood
    emit deletionsChanged();
}

void LibraryController::finishDeletions()
{
    m_undoTimer.stop();
    if (m_deleted.isEmpty())
        return;
    // Rows that are equal are the same subtitle to the person: the library deletes the first entry
    // equal to each, in the order they were deleted.
    for (const SubtitleDescription &deleted : std::exchange(m_deleted, {}))
        m_library.remove(-1, deleted);
    emit deletionsChanged();
}

QString LibraryController::deletedName() const
{
    if (m_deleted.isEmpty())
        return {};
    const SubtitleDescription &last = m_deleted.constLast();
    return last.movieName.value_or(last.IDSubtitleFile.value_or(QString()));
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
    SubtitleDescription description;
    description.movieName = name;
    // A file picked in the dialog is a file like one handed over: the same folder picture.
    description.setLanguage(u"srt"_s);
    description.IDSubtitleFile = name;
    description.thumbURL = QString();
    m_library.importSubtitles(file.toString(QUrl::FullyEncoded), description);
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
    const QString fileName = nameOfLink(url);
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
    m_library.importSubtitles(url.toString(QUrl::FullyEncoded), description);
}

void LibraryController::displayAlert(const QString &message, const QString &title)
{
    m_alert->show(message, title);
}

