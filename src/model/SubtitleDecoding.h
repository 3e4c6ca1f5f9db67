#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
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

/** What is known of an imported file besides its bytes. */
struct Hints
{
    /** Three-letter language codes (subtitle service codes: "rus", "cze", "jpn", "pob"...), most likely first. */
    QStringList languages;
    /** The file's name or the last part of its link. */
    QString fileName;
};

/** The import encoding the person chose. */
struct ImportChoice
{
    /** The encoding is found for each file (the default). */
    bool automatic = true;
    /** Catalogue position, used when !automatic. */
    int position = 0;
};

/**
 * The stored choice: automatic under "EncodingAutomatic", or, when that was never written, when no
 * position was ever stored under "EncodingKey" (settings from before the automatic choice read as
 * they did); the position as storedEncodingPosition.
 */
ImportChoice storedImportChoice(const UserSettings &settings);

/** One way to read the bytes. */
struct Candidate
{
    /** Catalogue position of the encoding. */
    int position = -1;
    /** A name people know: "UTF-8", "Windows-1251", "Shift_JIS", "UTF-16LE". */
    QString name;
    /** The bytes decoded in it; only the lines weighed when `sampled`. */
    QString text;
    double score = 0;
    /** Why it scored so (for cinecue-srt --explain). */
    QString reason;
    /** `text` holds the subtitle lines that were weighed, not the whole file (not checked past them). */
    bool sampled = false;
};

struct Decoded
{
    QString text;
    /** Name of the encoding used, as in Candidate::name. */
    QString encodingName;
    /** Its catalogue position. */
    int position = -1;
    /** What was weighed, best first (empty when a byte-order mark, UTF-8 or the chosen entry decided). */
    QList<Candidate> candidates;
};

/**
 * An imported file's text: the encoding its leading byte-order mark names (UTF-8, UTF-16 or UTF-32,
 * either byte order); else UTF-8 when the bytes are valid UTF-8 and not all ASCII, whatever is chosen;
 * else the chosen entry (then UTF-8, then ISO-8859-1, when the bytes are not valid in it) or, when
 * automatic, the best reading (UTF-16 without a mark; the encodings the detector and the hints name,
 * weighed by how plausible each clean reading is). Always a text.
 */
Decoded decodeImport(QByteArrayView bytes, const ImportChoice &choice, const Hints &hints);

/** The best `count` readings of the bytes, best first, each decoding cleanly and differently (for a "Read as…" chooser). */
QList<Candidate> bestReadings(QByteArrayView bytes, const Hints &hints, int count);

/** The bytes read in the catalogue entry at `position`; nullopt when they are not valid in it. */
std::optional<QString> decodeAs(QByteArrayView bytes, int position);

/** The chosen entry's reading of an imported file: decodeImport with `position` chosen (outside 0–146 reads as 0). */
QString convertUploadResult(QByteArrayView bytes, int position);

/**
 * A download of the service: UTF-8 when the bytes are valid UTF-8 and not all ASCII (downloads are
 * asked for in UTF-8); otherwise by its three-letter language and the service's encoding name.
 * nullopt when no candidate of the language fits.
 */
std::optional<QString> convertDownloadResult2(
    QByteArrayView bytes, const QString &language, const QString &encodingName);

} // namespace SubtitleDecoding
