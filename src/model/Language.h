#pragma once

#include <QHash>
#include <QString>

#include <optional>

/** One language the user can choose to search in, keyed by its three-letter subtitle language code. */
class Language
{
public:
    QString languageCode;
    /** The name shown in the language list, mostly the language's own name for itself. */
    QString languageTitle;
    /** File name of the flag picture; absent when the code has no flag. */
    std::optional<QString> languageImage;
    bool selected = false;

    /** A language with the flag of its code (if any), not selected. */
    static Language initWithLanguageCode(const QString &code, const QString &title);

    /** Flag picture file names by code: the 30 selectable languages and the import markers "upl" and "srt". */
    static const QHash<QString, QString> &languageImages();

    /** Three-letter codes by two-letter code (28 entries). */
    static const QHash<QString, QString> &getThreeCharCodeFromTwoCharCode();

    /**
     * The three-letter code for a device language identifier such as "de" or "pt-BR": the identifier
     * itself, else "pb" for Brazilian Portuguese, else its language part (before "-" or "_"); "eng" when
     * nothing matches.
     */
    static QString extractThreeCharCodeFromTwoCharCode(const QString &identifier);
};
