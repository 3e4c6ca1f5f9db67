/*
 * Keeps each subtitle's player state as one entry of a single JSON object file. PlaybackState
 * becomes an object of its non-default fields and back, dropping stored values outside the ranges
 * below. A change reads the whole object through readAll, edits it and rewrites the whole file
 * through writeAll, under the library's lock when asked.
 */
#include "storage/PlaybackStateStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QtDebug>
#include <cmath>

#include "platform/JsonFile.h"
#include "platform/SingleInstance.h"

using namespace Qt::StringLiterals;

namespace {
const auto shiftKey = "shift"_L1;
const auto correctionKey = "correction"_L1;
const auto resumeKey = "resumeAt"_L1;
const auto frameRateKey = "frameRate"_L1;

/** A number of the file within [minimum, maximum]; nothing for anything else. */
std::optional<double> numberWithin(const QJsonValue &value, double minimum, double maximum)
{
    // The negated range test also rejects NaN; a string or missing value fails isDouble. Example:
    // a resumeAt of 360001 is past longestFilm and reads as absent.
    if (!value.isDouble() || !(value.toDouble() >= minimum && value.toDouble() <= maximum))
        return std::nullopt;
    return value.toDouble();
}

/** Beyond these a stored value is no film's: the file was damaged or written by something else. */
constexpr double longestFilm = 100 * 3600;
// With longestFilm these allow 360000 s of film time, a shift of up to 86400 s either way, and
// frame rates from 1 to 1000.
constexpr double largestShift = 24 * 3600;
constexpr double highestFrameRate = 1000;
} // namespace

QJsonObject PlaybackState::toJson() const
{
    QJsonObject object;
    // Default fields are left out, so an empty state gives an empty object.
    if (shift != 0)
        object.insert(shiftKey, shift);
    if (correction != FrameRateCorrection::None)
        object.insert(correctionKey, FrameRateCorrection::storedName(correction));
    if (resumeAt)
        object.insert(resumeKey, *resumeAt);
    if (frameRate)
        object.insert(frameRateKey, *frameRate);
    return object;
}

PlaybackState PlaybackState::fromJson(const QJsonObject &object)
{
    PlaybackState state;
    // A missing or out-of-range shift reads as 0; a missing correction gives fromStoredName an
    // empty string.
    state.shift = numberWithin(object.value(shiftKey), -largestShift, largestShift).value_or(0);
    state.correction = FrameRateCorrection::fromStoredName(object.value(correctionKey).toString());
    state.resumeAt = numberWithin(object.value(resumeKey), 0, longestFilm);
    state.frameRate = numberWithin(object.value(frameRateKey), 1, highestFrameRate);
    return state;
}

PlaybackStateStore::PlaybackStateStore(const QString &documentDirectory)
    : m_directory(documentDirectory)
{
}

QString PlaybackStateStore::filePath() const
{
    const QString directory = m_directory.isEmpty() ? JsonFile::documentsDirectory() : m_directory;
    return QDir(directory).filePath(QLatin1String(fileName));
}

QString PlaybackStateStore::keyFor(const QString &identifier)
{
    return JsonFile::safeFileNamePart(identifier);
}

QJsonObject PlaybackStateStore::readAll(bool toReplace) const
{
    const JsonFile::ReadOutcome read = JsonFile::readDocument(filePath());
    // A parsed document that is not an object, such as an array, is treated as damaged too; a
    // missing file reads as empty with no log line.
    if (read.status == JsonFile::ReadOutcome::Read && read.document.isObject())
        return read.document.object();
    if (read.status != JsonFile::ReadOutcome::Missing) {
        const QString reason = read.status == JsonFile::ReadOutcome::Damaged ? read.reason : u"the file holds no object"_s;
        qWarning().noquote() << u"ERROR: ignoring the damaged playback state: %1"_s.arg(reason);
        if (toReplace)
            JsonFile::keepDamagedCopy(filePath());
    }
    return {};
}

bool PlaybackStateStore::writeAll(const QJsonObject &all) const
{
    std::optional<QLockFile> lock;
    if (m_underLock) {
        // The lock lives until this function returns, so it is held across the write; tryLock(0)
        // fails at once when another holder has it.
        lock.emplace(SingleInstance::lockFileName(QFileInfo(filePath()).path()));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            qWarning().noquote() << "ERROR: playback state not saved: the running app keeps it";
            return false;
        }
    }
    if (!JsonFile::writeAtomically(filePath(), QJsonDocument(all).toJson(QJsonDocument::Indented)).written) {
        qWarning().noquote() << "ERROR: couldn't save the playback state - Write failed.";
        return false;
    }
    return true;
}

PlaybackState PlaybackStateStore::read(const QString &identifier) const
{
    // An identifier with no entry gives an undefined value whose toObject() is empty, so the
    // result is the default state.
    return PlaybackState::fromJson(readAll(false).value(keyFor(identifier)).toObject());
}

bool PlaybackStateStore::write(const QString &identifier, const PlaybackState &state) const
{
    QJsonObject all = readAll(true);
    const QString key = keyFor(identifier);
    if (state.isEmpty()) {
        // An empty state with nothing to remove needs no write while the file exists; with no file
        // yet, the file is created.
        if (!all.contains(key) && QFile::exists(filePath()))
            return true;
        all.remove(key);
    } else {
        // The earlier entry is replaced whole, so fields the new state leaves at their defaults
        // disappear from the file.
        all.insert(key, state.toJson());
    }
    return writeAll(all);
}

void PlaybackStateStore::remove(const QString &identifier) const
{
    QJsonObject all = readAll(true);
    const QString key = keyFor(identifier);
    // No entry means no write; a failed write below is only logged by writeAll.
    if (!all.contains(key))
        return;
    all.remove(key);
    writeAll(all);
}
