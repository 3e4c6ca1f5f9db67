/*
 * Keeps each subtitle's cues as a JSON array of cue dictionaries, one file per subtitle, and
 * beside it the raw bytes the subtitle was imported from. Every path is a base, the documents
 * directory with the file prefix "sub" already appended, followed by the identifier's encoded name
 * part and ".json" or ".orig". Writes check the cue times and go through JsonFile's atomic write;
 * reads parse the file afresh each time, and listing maps directory entries back to identifiers.
 */
#include "storage/CueStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "platform/JsonFile.h"
#include "platform/Logging.h"

using namespace Qt::StringLiterals;

QString CueStore::getDocumentDirectory()
{
    // The base is worked out here only when the constructor was given no directory; a given one
    // already carries the "/sub" ending.
    if (documentDirectory.isEmpty())
        documentDirectory = JsonFile::documentsDirectory() + u"/sub"_s;
    return documentDirectory;
}

namespace {
constexpr QStringView cueFilePrefix = u"sub";
constexpr QStringView cueFileSuffix = u".json";
/** The list's file name between the cue files' prefix and suffix: no cue file may take it. */
constexpr QStringView listFileNamePart = u"titleList";
} // namespace

QString CueStore::safeFileNamePart(const QString &subtitleID)
{
    const QString part = JsonFile::safeFileNamePart(subtitleID);
    // Compared without regard to case, so "TitleList" or "TITLELIST" also gets the second, escaped
    // encoding.
    if (part.compare(listFileNamePart, Qt::CaseInsensitive) == 0)
        return JsonFile::safeFileNamePart(subtitleID, true);
    return part;
}

std::optional<QString> CueStore::subtitleIDOfFileName(const QString &fileName)
{
    // The prefix and suffix checks are case-sensitive, and the length check keeps the slice below
    // from getting a negative length. Example: "sub1954.json" gives the part "1954".
    if (!fileName.startsWith(cueFilePrefix) || !fileName.endsWith(cueFileSuffix)
        || fileName.size() < cueFilePrefix.size() + cueFileSuffix.size())
        return std::nullopt;
    const QString part = fileName.sliced(cueFilePrefix.size(), fileName.size() - cueFilePrefix.size() - cueFileSuffix.size());
    // Example: "subtitleList.json" passes the checks above with the part "titleList", but it is
    // the list file, not a cue file, so it is skipped.
    if (part.compare(listFileNamePart, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return JsonFile::identifierOfFileNamePart(part);
}

QStringList CueStore::storedSubtitleIDs()
{
    // The base ends in the "sub" prefix, so its path() is the documents directory itself; the name
    // filter also lets through the list file, which the loop below drops.
    const QFileInfo base(getDocumentDirectory());
    QFileInfoList files = QDir(base.path()).entryInfoList({u"sub*.json"_s}, QDir::Files, QDir::Name);
    // Oldest first; files written within the same millisecond by name, so that the order is always the same.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    QStringList identifiers;
    for (const QFileInfo &file : files) {
        if (const std::optional<QString> identifier = subtitleIDOfFileName(file.fileName()))
            identifiers.append(*identifier);
    }
    return identifiers;
}

QString CueStore::getSubtitlePath(const QString &subtitleID)
{
    // Plain concatenation with no separator: the base already ends in "/sub", so "1954" gives
    // "<documents>/sub1954.json".
    return u"%1%2.json"_s.arg(getDocumentDirectory(), safeFileNamePart(subtitleID));
}

QJsonArray CueStore::getFoundationFromSubtitles(const QList<Cue> &subtitles)
{
    QJsonArray foundation;
    for (const Cue &part : subtitles)
        foundation.append(part.getDictionaryFromSubtitlePart());
    return foundation;
}

QList<Cue> CueStore::getSubtitlesFromFoundation(const QJsonArray &foundation)
{
    QList<Cue> subtitles;
    subtitles.reserve(foundation.size());
    // Each element gives one cue, so the list is as long as the array; an element that is not an
    // object is read as an empty object.
    for (const QJsonValue &element : foundation)
        subtitles.append(Cue::initWithDictionary(element.toObject()));
    return subtitles;
}

JsonFile::WriteOutcome CueStore::writeSubtitles(const QList<Cue> &subtitles, const QString &subtitleID)
{
    // The seconds are the only numbers of a cue's dictionary, and JSON has no NaN or infinity.
    const bool valid = std::all_of(subtitles.begin(), subtitles.end(), [](const Cue &part) {
        return std::isfinite(part.startSeconds) && std::isfinite(part.endSeconds);
    });
    // Nothing is written when any time is not finite, so an earlier file for the identifier stays
    // as it was.
    if (!valid) {
        qWarning().noquote() << "ERROR: couldn't create subtitles - not valid object.";
        return {false, false, QCoreApplication::translate("CueStore",
                                                          "The subtitles hold a time that cannot be stored.")};
    }
    const QJsonArray foundation = getFoundationFromSubtitles(subtitles);
    // QJsonDocument cannot fail to serialise a valid tree, so there is no serialisation error to report.
    const QByteArray bytes = QJsonDocument(foundation).toJson(QJsonDocument::Indented);
    const JsonFile::WriteOutcome written = JsonFile::writeAtomically(getSubtitlePath(subtitleID), bytes);
    if (!written)
        qWarning().noquote() << "ERROR: couldn't create subtitles - Write failed.";
    return written;
}

QList<Cue> CueStore::readSubtitles(const QString &subtitleID)
{
    const auto read = JsonFile::readArray(getSubtitlePath(subtitleID), u"ERROR: Error parsing JSON in subtitles: %1"_s);
    // A missing or unparsable file gives an empty list, the same as a file holding an empty array.
    if (!read)
        return {};
    const QJsonArray &foundation = *read;
    qInfo().noquote() << "Subtitles read";
    qInfo().noquote() << u"Items: %1"_s.arg(foundation.size());
    QList<Cue> subtitles;
    subtitles.reserve(foundation.size());
    for (const QJsonValue &element : foundation) {
        const QJsonObject dictionary = element.toObject();
        qCDebug(lcContent).noquote() << u"Item: "_s + Logging::escaped(JsonFile::compactText(element));
        subtitles.append(Cue::initWithDictionary(dictionary));
    }
    return subtitles;
}

void CueStore::deleteSubtitles(const QString &subtitleID)
{
    QFile file(getSubtitlePath(subtitleID));
    // A cue file that is already missing also fails to be removed and is logged; the original is
    // tried in any case.
    if (!file.remove())
        qWarning().noquote() << u"ERROR: couldn't delete subtitles %1"_s.arg(file.errorString());
    // Downloads of the service and subtitles stored before originals were kept have none.
    QFile original(originalPath(subtitleID));
    if (original.exists() && !original.remove())
        qWarning().noquote() << u"ERROR: couldn't delete subtitles %1"_s.arg(original.errorString());
}

QString CueStore::originalPath(const QString &subtitleID)
{
    // Same base and part as the cue file, so "1954" gives "<documents>/sub1954.orig", which the
    // "sub*.json" listing never picks up.
    return u"%1%2.orig"_s.arg(getDocumentDirectory(), safeFileNamePart(subtitleID));
}

JsonFile::WriteOutcome CueStore::writeOriginal(const QByteArray &bytes, const QString &subtitleID)
{
    const JsonFile::WriteOutcome written = JsonFile::writeAtomically(originalPath(subtitleID), bytes);
    if (!written)
        qWarning().noquote() << "ERROR: couldn't keep the original subtitle file - Write failed.";
    return written;
}

std::optional<QByteArray> CueStore::readOriginal(const QString &subtitleID)
{
    QFile file(originalPath(subtitleID));
    // Only a file that cannot be opened gives nothing; an empty kept file gives an empty byte
    // array.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
