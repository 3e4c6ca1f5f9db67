#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

class UserSettings;

/** The choice of text encoding for the bytes of a subtitle file, imported or downloaded. */
namespace SubtitleDecoding {

/** UTF-8, else ISO-8859-1: always a text. */
QString standardDecoding(QByteArrayView bytes);

/**
 * The chosen import encoding's position under "EncodingKey" in `settings`; 0 when never written or
 * outside 0–146.
 */
int storedEncodingPosition(const UserSettings &settings);

/**
 * An imported file: in the encoding its leading byte-order mark names (UTF-8, UTF-16 or UTF-32, either
 * byte order), whatever the position; else, or when the bytes are not valid in it, the catalogue entry
 * at `position` (outside 0–146 reads as 0), then standardDecoding.
 */
QString convertUploadResult(QByteArrayView bytes, int position);

/**
 * A download of the service: UTF-8 when the bytes are valid UTF-8 and not all ASCII (downloads are
 * asked for in UTF-8); otherwise by its three-letter language and the service's encoding name.
 * nullopt when no candidate of the language fits.
 */
std::optional<QString> convertDownloadResult2(
    QByteArrayView bytes, const QString &language, const QString &encodingName);

} // namespace SubtitleDecoding
