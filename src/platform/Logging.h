#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

/** The app's diagnostic log: one line per event, the message alone, no level or prefix. */
namespace Logging {
/**
 * Sets Qt's message pattern to the bare message, and has every line written as escaped() shows it.
 * Call before the first log line.
 */
void install();

/**
 * Whether log lines may show what outside files and answers hold (`--verbose`; the content lines of
 * lcContent, below). Off by default: then a line about a downloaded file or an answer gives its size
 * ("Response: 12345 bytes") and a stored list its count ("Items: 30"), never their contents.
 */
void setVerbose(bool verbose);
bool verbose();

/**
 * Outside text (file contents, file names, addresses, answers of the services) as it may appear
 * in a log line: characters that could drive a terminal or reorder what it shows are written as
 * escapes, everything else is kept. Escaped are the C0 controls U+0000-U+001F (tab and line
 * breaks too, so that an event stays on one line), DEL and the C1 controls U+0080-U+009F, each as
 * "\xNN" (two upper-case hex digits), and the bidirectional marks U+200E and U+200F, embeddings,
 * overrides and isolates U+202A-U+202E and U+2066-U+2069 as "\u{NNNN}". A backslash is kept as it
 * is, so the result is for reading, not for turning back into the text; escaping twice changes
 * nothing more. The text itself is never changed: only its logged form.
 */
QString escaped(QStringView text);

/**
 * JSON text (UTF-8), as QJsonDocument writes it, as it may be printed on a terminal: DEL, the C1
 * controls and the bidirectional controls that escaped() writes as escapes are written as JSON's own
 * escapes ("\u0085", "\u202e"), so that the JSON reads back as the same text. (C0 controls are
 * escaped in JSON strings already; outside them only line breaks lay the JSON out.)
 */
QByteArray escapedJson(const QByteArray &json);
} // namespace Logging

/**
 * Log lines that carry outside contents in full (a downloaded file, every entry of a stored list):
 * off unless asked for, with a tool's --verbose or QT_LOGGING_RULES="cinecue.content.debug=true".
 * Everywhere else the log names sizes and counts.
 */
Q_DECLARE_LOGGING_CATEGORY(lcContent)

