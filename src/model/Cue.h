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
 *
 * A cue read from a file keeps its index and time codes as places in that file's decoded text,
 * which the cues share, rather than as three strings of its own: allocating those was about a
 * third of the cost of parsing a film.
 */
class Cue
{
public:
    double startSeconds = 0;
    double endSeconds = 0;
    QString text = QStringLiteral("");
    bool bold = false;
    bool italics = false;
    /** Set by the player while the cue is on screen. */
    bool active = false;

    Cue() = default;

    /** How a block's raw text is read. */
    enum class Markup {
        /** Tags only: one element around the whole text gives its flag, other tags are stripped. */
        Tags,
        /**
         * A SubRip cue's: as Tags, and besides character references ("&amp;", "&nbsp;", "&#233;")
         * decoded and SubStation override blocks ("{\an8}", "{\i1}") removed, their italics and
         * bold followed. Only a text holding "&" or "{" costs more than Tags.
         */
        SubRip,
    };

    /** Builds a cue from the four texts of one block; `rawText` may carry markup. */
    static Cue initWithIndex(const QString &index, const QString &start, const QString &end,
                                         QString rawText, Markup markup = Markup::Tags);

    /**
     * Builds a cue whose index and time codes are views into `source`, the text it was parsed from;
     * the cue keeps a shared copy of `source` instead of copying the three fields out of it.
     * `rawText` may carry markup.
     */
    static Cue initWithFieldsIn(const QString &source, QStringView index, QStringView start,
                                            QStringView end, QString rawText, Markup markup = Markup::Tags);

    /** Reads the six-key dictionary form; the flags come back false, the seconds are taken as stored. */
    static Cue initWithDictionary(const QJsonObject &dictionary);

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

    /** The block's index line as written; null when the block did not have one. */
    QString index() const { return field(m_index); }
    /** The start time code as written; null when the block did not have one. */
    QString start() const { return field(m_start); }
    /** The end time code as written; null when the block did not have one. */
    QString end() const { return field(m_end); }

private:
    /** Where a field lies in `m_fields`; a negative length marks an absent field. */
    struct Span
    {
        qsizetype from = 0;
        qsizetype length = -1;
    };

    QString field(Span span) const
    {
        return span.length < 0 ? QString() : QString(m_fields.constData() + span.from, span.length);
    }

    /** Keeps the three fields in one string of their own. */
    void setFields(const QString &index, const QString &start, const QString &end);

    /** Sets `text` and the flags from a block's text, which may carry markup. */
    void setRawText(QString rawText);

    /** Sets `text` and the flags from a SubRip block's text (Markup::SubRip). */
    void setSubRipText(QString rawText);

    /** The index and time codes: the text the cue was parsed from, or the three written one after another. */
    QString m_fields;
    Span m_index;
    Span m_start;
    Span m_end;
};

Q_DECLARE_TYPEINFO(Cue, Q_RELOCATABLE_TYPE);
