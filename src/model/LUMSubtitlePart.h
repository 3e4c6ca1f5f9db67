#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>

/**
 * One timed cue of a subtitle: the block's index, its start and end time codes as text and as
 * seconds, the text to show, and the bold / italics / active flags.
 *
 * A null QString marks a field that the file did not provide (a block cut short); `text` is never
 * null after construction.
 */
class LUMSubtitlePart
{
public:
    QString index;
    QString start;
    QString end;
    double startSeconds = 0;
    double endSeconds = 0;
    QString text = QStringLiteral("");
    bool bold = false;
    bool italics = false;
    /** Set by the player while the cue is on screen. */
    bool active = false;

    LUMSubtitlePart() = default;

    /** Builds a cue from the four texts of one block; `rawText` may carry markup. */
    static LUMSubtitlePart initWithIndex(QString index, QString start, QString end, const QString &rawText);

    /** Reads the six-key dictionary form; the flags come back false, the seconds are taken as stored. */
    static LUMSubtitlePart initWithDictionary(const QJsonObject &dictionary);

    /** The six-key dictionary form stored in a cue file. */
    QJsonObject getDictionaryFromSubtitlePart() const;

    /**
     * Seconds of a time code "hh:mm:ss,SSS" or "hh:mm:ss.SSS"; the hour is read on a 12-hour clock
     * ("12" is 0). Text after the time code, once separated by white space, is ignored. 0 for
     * anything that is not such a time code.
     */
    static double getSecondsFromTime(QStringView time);

    /**
     * The text with every markup tag removed: the result of repeatedly deleting the leftmost match
     * of "<[^>]+>", computed in one pass.
     */
    static QString stringByStrippingXML(QStringView text);

    /** One-line debug text. */
    QString description() const;
};

Q_DECLARE_TYPEINFO(LUMSubtitlePart, Q_RELOCATABLE_TYPE);
