#include "library/LUMDownloadedSubtitlesListService.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include "platform/JsonFile.h"
#include "platform/Logging.h"

using namespace Qt::StringLiterals;

QString LUMDownloadedSubtitlesListService::getDocumentDirectory()
{
    if (documentDirectory.isEmpty())
        documentDirectory = JsonFile::documentsDirectory();
    return documentDirectory;
}

QString LUMDownloadedSubtitlesListService::getSubtitlePath()
{
    return getDocumentDirectory() + u"/subtitleList.json"_s;
}

QRecursiveMutex &LUMDownloadedSubtitlesListService::filesLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QJsonArray LUMDownloadedSubtitlesListService::getFoundationFromSubtitleList(const QList<LUMSubtitleDescription> &list)
{
    QJsonArray foundation;
    for (const LUMSubtitleDescription &description : list)
        foundation.append(description.getDictionaryFromSubtitleDescription());
    return foundation;
}

QList<LUMSubtitleDescription> LUMDownloadedSubtitlesListService::getSubtitleListFromFoundation(const QJsonArray &foundation)
{
    QList<LUMSubtitleDescription> list;
    list.reserve(foundation.size());
    for (const QJsonValue &element : foundation)
        list.append(LUMSubtitleDescription::initWithDictionary(element.toObject()));
    return list;
}

QList<LUMSubtitleDescription> LUMDownloadedSubtitlesListService::readSubtitleList()
{
    const QMutexLocker lock(&filesLock());
    const auto read = JsonFile::readArray(getSubtitlePath(), u"ERROR parsing JSON in subtitles list: %1"_s);
    if (!read)
        return {};
    const QJsonArray &foundation = *read;
    qInfo().noquote() << "Subtitle list read";
    QList<LUMSubtitleDescription> list;
    list.reserve(foundation.size());
    for (const QJsonValue &element : foundation) {
        const QJsonObject dictionary = element.toObject();
        qInfo().noquote() << u"Item: "_s + Logging::escaped(JsonFile::compactText(element));
        list.append(LUMSubtitleDescription::initWithDictionary(dictionary));
    }
    return list;
}

void LUMDownloadedSubtitlesListService::writeSubtitleList(const QList<LUMSubtitleDescription> &list)
{
    const QMutexLocker lock(&filesLock());
    // Descriptions hold only texts, so the tree is always valid JSON and serialisation cannot fail.
    const QByteArray bytes = QJsonDocument(getFoundationFromSubtitleList(list)).toJson(QJsonDocument::Indented);
    if (!JsonFile::writeAtomically(getSubtitlePath(), bytes))
        qWarning().noquote() << "ERROR: couldn't create subtitle list - Write failed.";
}

void LUMDownloadedSubtitlesListService::appendToSubtitleList(const LUMSubtitleDescription &description)
{
    const QMutexLocker lock(&filesLock());
    QList<LUMSubtitleDescription> list = readSubtitleList();
    list.append(description);
    writeSubtitleList(list);
}

void LUMDownloadedSubtitlesListService::removeFromSubtitleList(const LUMSubtitleDescription &description)
{
    const QMutexLocker lock(&filesLock());
    QList<LUMSubtitleDescription> list = readSubtitleList();
    const auto match = std::find_if(list.begin(), list.end(), [&description](const LUMSubtitleDescription &entry) {
        return entry.IDSubtitleFile == description.IDSubtitleFile;
    });
    if (match != list.end())
        list.erase(match);
    writeSubtitleList(list);
}
