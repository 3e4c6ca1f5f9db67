#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "model/Cue.h"
#include "model/SubtitleDecoding.h"

/**
 * A subtitle file's bytes to cues: decoding (in the import encoding for a file from outside, by the
 * subtitle's language for a download of the service), then the two-pass SubRip parse. The subtitle
 * service's operations forward here; the launcher, tools and benchmarks call it directly.
 */
namespace SubtitleIngest {

/**
 * Parse pass 1 (blocks by "\r\n\r\n", lines by "\r\n"), and pass 2 (by "\n\n" and "\n") when pass
 * 1 made fewer than two cues; the cues of the last pass run.
 */
QList<Cue> parseInTwoPasses(const QString &text);

/**
 * An imported file: decoded as SubtitleDecoding::decodeImport decodes it (the byte-order mark, UTF-8,
 * then the chosen entry or the encoding found with `hints`); parsed in two passes.
 */
QList<Cue> cuesOfImportedFile(
    QByteArrayView bytes, const SubtitleDecoding::ImportChoice &choice, const SubtitleDecoding::Hints &hints = {});

/**
 * A download of the service: decoded as UTF-8 when it is UTF-8 with non-ASCII text, else by its
 * three-letter `language` and the service's `encodingName`; parsed in two passes; no cues when no
 * candidate encoding fits.
 */
QList<Cue> cuesOfDownload(QByteArrayView bytes, const QString &language, const QString &encodingName);

} // namespace SubtitleIngest
