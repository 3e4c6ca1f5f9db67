#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

/**
 * What the app knows about one subtitle file apart from its cues. Every field is text and may be absent
 * (std::nullopt) where its source lacked it, which differs from the empty text.
 */
class SubtitleDescription
{
    Q_DECLARE_TR_FUNCTIONS(SubtitleDescription)

public:
    using Text = std::optional<QString>;

    Text movieName;
    /** Three-letter code, or "upl" / "srt" for imported files; set it with setLanguage(). */
    Text language;
    Text languageTitle;
    Text languageImage;
    /** The service's file identifier, or an imported file's name; it also names the cue file. */
    Text IDSubtitleFile;
    Text movieYear;
    Text downloadsCount;
    Text thumbURL;
    Text subRating;
    Text subHearingImpaired;
    Text subEncoding;
    Text duration;
    Text season;
    Text episode;
    Text IMDBid;
    Text downloadURL;

    /**
     * The frame rate the subtitle was timed for, as a search result names it ("MovieFPS"), for the
     * player's frame-rate correction. Not part of the stored record, and not compared.
     */
    struct FrameRate
    {
        std::optional<double> value;
        bool operator==(const FrameRate &) const { return true; }
    } movieFPS;

    /**
     * How an imported file was read, for the row's detail line: its format and encoding, its number of
     * cues and when it was added. Stored under "imported" in the record of an import only.
     */
    struct ImportDetails
    {
        /** The format's name ("SubRip", "WebVTT"…). */
        QString format;
        /** The encoding's name ("UTF-8", "Windows-1251"…). */
        QString encoding;
        /** The encoding's position in the catalogue; -1 when it has none. */
        int encodingPosition = -1;
        int cueCount = 0;
        QDateTime added;
        bool operator==(const ImportDetails &) const = default;
    };
    std::optional<ImportDetails> imported;

    /** A description whose every field is the empty text. */
    SubtitleDescription();

    /** Sets the code, its flag picture and its catalogue title (each absent when the code has none). */
    void setLanguage(const Text &code);

    /** Reads a record of the subtitle list; fields the record lacks are absent (or empty, see the .cpp). */
    static SubtitleDescription initWithDictionary(const QJsonObject &dictionary);

    /** The sixteen-key record of the subtitle list. */
    QJsonObject getDictionaryFromSubtitleDescription() const;

    /**
     * The translated line of details shown under the subtitle's title; for an import, how it was read
     * ("SubRip · Windows-1251 · 1,204 cues · 17 Dec").
     */
    QString getDetail() const;

    bool operator==(const SubtitleDescription &) const = default;

private:
    struct AbsentTag {};
    explicit SubtitleDescription(AbsentTag) {}
};
