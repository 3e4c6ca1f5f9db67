#include "library/LUMDownloadedSubtitlesService.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "platform/JsonFile.h"
#include "platform/Logging.h"

using namespace Qt::StringLiterals;

QString LUMDownloadedSubtitlesService::getDocumentDirectory()
{
    if (documentDirectory.isEmpty())
        documentDirectory = JsonFile::documentsDirectory() + u"/sub"_s;
    return documentDirectory;
}

QString LUMDownloadedSubtitlesService::safeFileNamePart(const QString &subtitleID)
{
    return JsonFile::safeFileNamePart(subtitleID);
}

QString LUMDownloadedSubtitlesService::getSubtitlePath(const QString &subtitleID)
{
    return u"%1%2.json"_s.arg(getDocumentDirectory(), safeFileNamePart(subtitleID));
}

QJsonArray LUMDownloadedSubtitlesService::getFoundationFromSubtitles(const QList<LUMSubtitlePart> &subtitles)
{
    QJsonArray foundation;
    for (const LUMSubtitlePart &part : subtitles)
        foundation.append(part.getDictionaryFromSubtitlePart());
    return foundation;
}

QList<LUMSubtitlePart> LUMDownloadedSubtitlesService::getSubtitlesFromFoundation(const QJsonArray &foundation)
{
    QList<LUMSubtitlePart> subtitles;
    subtitles.reserve(foundation.size());
    for (const QJsonValue &element : foundation)
        subtitles.append(LUMSubtitlePart::initWithDictionary(element.toObject()));
    return subtitles;
}

bool LUMDownloadedSubtitlesService::writeSubtitles(const QList<LUMSubtitlePart> &subtitles, const QString &subtitleID)
{
    // The seconds are the only numbers of a cue's dictionary, and JSON has no NaN or infinity.
    const bool valid = std::all_of(subtitles.begin(), subtitles.end(), [](const LUMSubtitlePart &part) {
        return std::isfinite(part.startSeconds) && std::isfinite(part.endSeconds);
    });
    if (!valid) {
        qWarning().noquote() << "ERROR: couldn't create subtitles - not valid object.";
        return false;
    }
    const QJsonArray foundation = getFoundationFromSubtitles(subtitles);
    // QJsonDocument cannot fail to serialise a valid tree, so there is no serialisation error to report.
    const QByteArray bytes = QJsonDocument(foundation).toJson(QJsonDocument::Indented);
    if (!JsonFile::writeAtomically(getSubtitlePath(subtitleID), bytes)) {
        qWarning().noquote() << "ERROR: couldn't create subtitles - Write failed.";
        return false;
    }
    return true;
}

QList<LUMSubtitlePart> LUMDownloadedSubtitlesService::readSubtitles(const QString &subtitleID)
{
    const auto read = JsonFile::readArray(getSubtitlePath(subtitleID), u"ERROR: Error parsing JSON in subtitles: %1"_s);
    if (!read)
        return {};
    const QJsonArray &foundation = *read;
    qInfo().noquote() << "Subtitles read";
    QList<LUMSubtitlePart> subtitles;
    subtitles.reserve(foundation.size());
    for (const QJsonValue &element : foundation) {
        const QJsonObject dictionary = element.toObject();
        qInfo().noquote() << u"Item: "_s + Logging::escaped(JsonFile::compactText(element));
        subtitles.append(LUMSubtitlePart::initWithDictionary(dictionary));
    }
    return subtitles;
}

void LUMDownloadedSubtitlesService::deleteSubtitles(const QString &subtitleID)
{
    QFile file(getSubtitlePath(subtitleID));
    if (!file.remove())
        qWarning().noquote() << u"ERROR: couldn't delete subtitles %1"_s.arg(file.errorString());
}
