#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/Language.h"

class UserSettings;

/**
 * The shared catalogue of the 30 languages the user can search in, in the order of the language list,
 * and the reading of the user's chosen-languages list.
 */
class LanguageCatalogue
{
public:
    /** The one catalogue, created on the first call (safe when first called from two threads). */
    static LanguageCatalogue &sharedInstance();

    /** The languages in display order; only their `selected` flags change, on the main thread. */
    QList<Language> &languages() { return m_languages; }

    /** The first language whose code equals `code` exactly, or null. */
    Language *getLanguageWithCode(const QString &code);

    /** The title of that language, or absent. */
    std::optional<QString> getLanguageTitleWithCode(const QString &code) const;

    /** The default search language: the device's first preferred language as a three-letter code. */
    static QString defaultLanguageCode(const QStringList &preferredLanguages = QLocale::system().uiLanguages());

    /**
     * The chosen-languages list in `settings`, or a list of the default code when none was ever saved
     * (not written back).
     */
    static QStringList userLanguages(const UserSettings &settings,
                                     const QStringList &preferredLanguages = QLocale::system().uiLanguages());

    /** The language filter of a search: the codes joined with "," in list order. */
    static QString languageFilter(const QStringList &codes);

    /**
     * The subtitle service REST API's code of a stored language code: the catalogue's codes by the
     * catalogue (ISO 639-1, with "pt-br", "pt-pt", "zh-cn", "zh-tw" and "ze" for the regional forms and
     * the bilingual Chinese), any other ISO 639-2 code by its ISO 639-1 code; absent when the API has none.
     */
    static std::optional<QString> apiLanguageCode(const QString &code);

    /** The stored code of a REST API code, the reverse of `apiLanguageCode`; absent when none. */
    static std::optional<QString> languageCodeFromApi(const QString &apiCode);

    /**
     * The REST API's "languages" parameter for stored codes: their API codes, lower case, without
     * repeats, sorted and joined with ","; a code without an API form is left out and logged, once.
     */
    static QString apiLanguageFilter(const QStringList &codes);

    LanguageCatalogue(const LanguageCatalogue &) = delete;
    LanguageCatalogue &operator=(const LanguageCatalogue &) = delete;

private:
    LanguageCatalogue();
    QList<Language> m_languages;
};
