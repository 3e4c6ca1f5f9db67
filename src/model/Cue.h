#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <new>

/**
 * One timed cue of a subtitle: the block's index, its start and end time codes as text and as
 * seconds, the text to show, and the bold / italics / active flags.
 *
 * A null QString marks a field that the file did not provide (a block cut short); `text` is never
 * null after construction.
 *
 * A film holds hundreds of thousands of cues, so a cue is kept small: its index and time codes are
 * usually a few Latin-1 characters and live inside the cue itself (one string of their own only
 * when they do not fit), and nothing it keeps refers to the text it was parsed from, which dies
 * once the parse is done.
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
     * Builds a cue from views of the four texts of one block (a null view: the field is absent),
     * copying only what it keeps; `rawText` may carry markup.
     */
    static Cue initWithFields(QStringView index, QStringView start, QStringView end, QStringView rawText,
                              Markup markup = Markup::Tags);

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
    QString index() const { return m_fields.field(0); }
    /** The start time code as written; null when the block did not have one. */
    QString start() const { return m_fields.field(1); }
    /** The end time code as written; null when the block did not have one. */
    QString end() const { return m_fields.field(2); }

private:
    /**
     * The index and the two time codes: Latin-1 characters inside the object when all three fit,
     * else one string holding them one after another.
     */
    class Fields
    {
    public:
        Fields() noexcept;
        Fields(QStringView index, QStringView start, QStringView end);
        Fields(const Fields &other);
        Fields(Fields &&other) noexcept;
        Fields &operator=(const Fields &other);
        Fields &operator=(Fields &&other) noexcept;
        ~Fields();

        /** Field 0, 1 or 2; null when absent. */
        QString field(int which) const;

    private:
        static constexpr int kInlineCharacters = 37;
        struct Inline
        {
            char characters[kInlineCharacters];
            /** Each field's length; -1 when absent. */
            qint8 lengths[3];
        };
        struct Wide
        {
            QString characters;
            qint32 lengths[3];
        };
        void destroy() noexcept;
        void copyFrom(const Fields &other);
        void moveFrom(Fields &&other) noexcept;

        union {
            Inline m_inline;
            Wide m_wide;
        };
        bool m_isWide = false;
    };

    /** Sets `text` and the flags from a block's text, which may carry markup. */
    void setRawText(QString rawText);

    /** Sets `text` and the flags from a SubRip block's text (Markup::SubRip). */
    void setSubRipText(QString rawText);

    /** As the QString forms, copying from `rawText` only what the cue keeps. */
    void setText(QStringView rawText, Markup markup);

    Fields m_fields;
};

// Inline, so that code that only keeps and copies cues (the listening library) needs nothing of Cue.cpp.

inline Cue::Fields::Fields() noexcept
    : m_inline{{}, {-1, -1, -1}}
{
}

inline Cue::Fields::Fields(const Fields &other)
{
    copyFrom(other);
}

inline Cue::Fields::Fields(Fields &&other) noexcept
{
    moveFrom(std::move(other));
}

inline Cue::Fields &Cue::Fields::operator=(const Fields &other)
{
    if (this != &other) {
        destroy();
        copyFrom(other);
    }
    return *this;
}

inline Cue::Fields &Cue::Fields::operator=(Fields &&other) noexcept
{
    if (this != &other) {
        destroy();
        moveFrom(std::move(other));
    }
    return *this;
}

inline Cue::Fields::~Fields()
{
    destroy();
}

inline void Cue::Fields::destroy() noexcept
{
    if (m_isWide)
        m_wide.~Wide();
    m_isWide = false;
}

inline void Cue::Fields::copyFrom(const Fields &other)
{
    m_isWide = other.m_isWide;
    if (m_isWide)
        new (&m_wide) Wide(other.m_wide);
    else
        new (&m_inline) Inline(other.m_inline);
}

inline void Cue::Fields::moveFrom(Fields &&other) noexcept
{
    m_isWide = other.m_isWide;
    if (m_isWide)
        new (&m_wide) Wide(std::move(other.m_wide));
    else
        new (&m_inline) Inline(other.m_inline);
}

inline QString Cue::Fields::field(int which) const
{
    qsizetype from = 0;
    if (m_isWide) {
        for (int i = 0; i < which; ++i)
            from += std::max(m_wide.lengths[i], 0);
        const qint32 length = m_wide.lengths[which];
        return length < 0 ? QString() : QString(m_wide.characters.constData() + from, length);
    }
    for (int i = 0; i < which; ++i)
        from += std::max<int>(m_inline.lengths[i], 0);
    const int length = m_inline.lengths[which];
    if (length < 0)
        return QString();
    if (length == 0)
        return QStringLiteral("");
    return QString::fromLatin1(m_inline.characters + from, length);
}

Q_DECLARE_TYPEINFO(Cue, Q_RELOCATABLE_TYPE);
