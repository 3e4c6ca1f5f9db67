/*
 * Keeps the list of subtitle descriptions as a JSON array of records in the documents directory.
 * Each change reads the whole file, edits the list in memory and writes it back atomically. The
 * file's path comes from the document directory, which falls back to the app's documents directory
 * when empty. Reading tells three cases apart: a missing file (an empty list), a good one and a
 * damaged one. A damaged file is set aside as a copy, and a change goes ahead on an empty list
 * only once that copy exists.
 */
#include "storage/SubtitleListStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/JsonFile.h"
#include "platform/Logging.h"

using namespace Qt::StringLiterals;

QString SubtitleListStore::getDocumentDirectory()
{
    // The fallback is stored in the member the first time it is empty, so later calls keep that
    // same path.
    if (documentDirectory.isEmpty())
        documentDirectory = JsonFile::documentsDirectory();
    return documentDirectory;
}

QString SubtitleListStore::getSubtitlePath()
{
    return getDocumentDirectory() + u"/subtitleList.json"_s;
}

QJsonArray SubtitleListStore::getFoundationFromSubtitleList(const QList<SubtitleDescription> &list)
{
    QJsonArray foundation;
    for (const SubtitleDescription &description : list)
        foundation.append(description.getDictionaryFromSubtitleDescription());
    return foundation;
}

QList<SubtitleDescription> SubtitleListStore::getSubtitleListFromFoundation(const QJsonArray &foundation)
{
    QList<SubtitleDescription> list;
    list.reserve(foundation.size());
    for (const QJsonValue &element : foundation)
        list.append(SubtitleDescription::initWithDictionary(element.toObject()));
    return list;
}

QList<SubtitleDescription> SubtitleListStore::readSubtitleList()
{
    // A damaged list that could not be set aside also reads as empty, so readers get no entries
    // rather than an error.
    return readForChange().value_or(QList<SubtitleDescription>());
}

std::optional<QList<SubtitleDescription>> SubtitleListStore::readForChange()
{
    const JsonFile::ReadOutcome read = JsonFile::readDocument(getSubtitlePath());
    if (read.status == JsonFile::ReadOutcome::Missing)
        return QList<SubtitleDescription>();
    const QJsonArray foundation = read.document.array();
    // A damaged or unread file, a document that is no array, and an array with any element that is
    // not an object all count as no list. For example, [{"a":1}, 3] fails because 3 is no object.
    const bool records = read.status == JsonFile::ReadOutcome::Read && read.document.isArray()
        && std::all_of(foundation.begin(), foundation.end(), [](const QJsonValue &entry) { return entry.isObject(); });
    if (!records) {
        qWarning().noquote() << u"ERROR parsing JSON in subtitles list: %1"_s.arg(
            read.status == JsonFile::ReadOutcome::Damaged ? read.reason : u"the file holds no list of records"_s);
        // Returning nullopt when no copy could be kept stops a change from overwriting the damaged
        // file with a list built on nothing. Otherwise the change starts from an empty list.
        if (JsonFile::keepDamagedCopy(getSubtitlePath()).isEmpty())
            return std::nullopt;
        return QList<SubtitleDescription>();
    }
    qInfo().noquote() << "Subtitle list read";
    qInfo().noquote() << u"Items: %1"_s.arg(foundation.size());
    for (const QJsonValue &element : foundation)
        qCDebug(lcContent).noquote() << u"Item: "_s + Logging::escaped(JsonFile::compactText(element));
    return getSubtitleListFromFoundation(foundation);
}

JsonFile::WriteOutcome SubtitleListStore::writeSubtitleList(const QList<SubtitleDescription> &list)
{
    // Descriptions hold only texts, so the tree is always valid JSON and serialisation cannot fail.
    const QByteArray bytes = QJsonDocument(getFoundationFromSubtitleList(list)).toJson(QJsonDocument::Indented);
    const JsonFile::WriteOutcome written = JsonFile::writeAtomically(getSubtitlePath(), bytes);
    if (!written)
        qWarning().noquote() << "ERROR: couldn't create subtitle list - Write failed.";
    return written;
}

JsonFile::WriteOutcome SubtitleListStore::appendToSubtitleList(
    const QList<SubtitleDescription> &descriptions)
{
    // Appending starts from the file as it is now, not from a list kept in memory. When the
    // damaged file could not be set aside, the file is left untouched.
    std::optional<QList<SubtitleDescription>> list = readForChange();
    if (!list)
        return {false, false, QCoreApplication::translate("SubtitleListStore",
                                                          "The damaged list of subtitles could not be set aside.")};
    list->append(descriptions);
    return writeSubtitleList(*list);
}

JsonFile::WriteOutcome SubtitleListStore::removeFromSubtitleList(const SubtitleDescription &description)
{
    std::optional<QList<SubtitleDescription>> list = readForChange();
    if (!list)
        return {false, false, QCoreApplication::translate("SubtitleListStore",
                                                          "The damaged list of subtitles could not be set aside.")};
    // Only the first entry with the same identifier is removed, even if the list names it twice.
    // When none matches, the list is written back unchanged.
    const auto match = std::find_if(list->begin(), list->end(), [&description](const SubtitleDescription &entry) {
        return entry.IDSubtitleFile == description.IDSubtitleFile;
    });
    if (match != list->end())
        list->erase(match);
    return writeSubtitleList(*list);
}

QStringList SubtitleListStore::damagedCopies()
{
    const QFileInfo list(getSubtitlePath());
    // Copies are found by the pattern "subtitleList.json.damaged-*" beside the list, and sorted by
    // name.
    QStringList copies = QDir(list.path()).entryList({list.fileName() + u".damaged-*"_s}, QDir::Files, QDir::Name);
    return copies;
}
