#include "platform/JsonFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QtDebug>

#include "platform/Logging.h"

using namespace Qt::StringLiterals;

namespace JsonFile {
QString documentsDirectory()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

WriteOutcome writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile buffers: a write only reports a full disk at the flush that follows it, and a commit
    // after an unnoticed failure would move a short file over the old one. An uncommitted file is
    // discarded when `file` goes.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return {true, false, {}};
    WriteOutcome failed{false, false, file.errorString()};
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    failed.diskFull = storage.isValid() && storage.bytesAvailable() < bytes.size() + 4096;
    return failed;
}

ReadOutcome readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return {ReadOutcome::Missing, {}, {}};
        return {ReadOutcome::Damaged, {}, file.errorString()};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return {ReadOutcome::Damaged, {}, u"%1 at offset %2"_s.arg(error.errorString()).arg(error.offset)};
    return {ReadOutcome::Read, document, {}};
}

std::optional<QJsonArray> readArray(const QString &path, const QString &errorFormat)
{
    const ReadOutcome read = readDocument(path);
    if (read.status == ReadOutcome::Missing)
        return std::nullopt;
    if (read.status == ReadOutcome::Damaged || !read.document.isArray()) {
        qWarning().noquote() << errorFormat.arg(read.status == ReadOutcome::Damaged ? read.reason
                                                                                    : u"the file holds no array"_s);
        return std::nullopt;
    }
    return read.document.array();
}

QString keepDamagedCopy(const QString &path)
{
    const QString stem = path + u".damaged-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    QString copy = stem;
    for (int number = 2; QFileInfo::exists(copy); ++number)
        copy = stem + u'-' + QString::number(number);
    QFile file(path);
    if (!file.rename(copy)) {
        qWarning().noquote() << u"ERROR: couldn't keep a copy of the damaged file %1: %2"_s.arg(
            Logging::escaped(QFileInfo(path).fileName()), file.errorString());
        return {};
    }
    qWarning().noquote() << u"Kept the damaged file %1 as %2"_s.arg(Logging::escaped(QFileInfo(path).fileName()),
                                                                   Logging::escaped(QFileInfo(copy).fileName()));
    return copy;
}

namespace {
bool isEscaped(QChar c, bool first)
{
    return c == u'%' || c == u'/' || c == u'\\' || c == QChar(0) || (first && c == u'.');
}
} // namespace

QString safeFileNamePart(const QString &identifier, bool escapeFirst)
{
    QString part;
    part.reserve(identifier.size());
    for (qsizetype i = 0; i < identifier.size(); ++i) {
        const QChar c = identifier.at(i);
        if (isEscaped(c, i == 0) || (i == 0 && escapeFirst && c.unicode() <= 0xFF))
            part += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            part += c;
    }
    return part;
}

std::optional<QString> identifierOfFileNamePart(const QString &part)
{
    QString identifier;
    identifier.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (c != u'%') {
            if (isEscaped(c, i == 0))
                return std::nullopt;
            identifier += c;
            continue;
        }
        const auto hexDigit = [](QChar digit) { return digit.isDigit() || (digit >= u'A' && digit <= u'F'); };
        if (i + 2 >= part.size() || !hexDigit(part.at(i + 1)) || !hexDigit(part.at(i + 2)))
            return std::nullopt;
        identifier += QChar(char16_t(part.mid(i + 1, 2).toUInt(nullptr, 16)));
        i += 2;
    }
    return identifier;
}

QString compactText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2)); // without the wrapping "[" and "]"
}
} // namespace JsonFile
