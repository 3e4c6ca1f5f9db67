#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

/**
 * ICU's character set detection (ucsdet): the encodings a byte string may be in, with the
 * detector's confidence and, for some, the language it thinks the text is in.
 */
namespace CharsetDetector {

struct Match
{
    /** ICU's name of the encoding: "UTF-8", "windows-1251", "Shift_JIS", "ISO-8859-2"... */
    QByteArray name;
    /** 0 to 100. */
    int confidence = 0;
    /** ISO 639-1 code of the language ICU guessed ("ru", "cs"); empty when it names none. */
    QByteArray language;
};

/** Every match ICU finds for `bytes`, most confident first; empty when it finds none. */
QList<Match> detectAll(QByteArrayView bytes);

} // namespace CharsetDetector
