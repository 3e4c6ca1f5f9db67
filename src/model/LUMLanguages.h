#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/LUMLanguage.h"

class UserSettings;

/**
 * The shared catalogue of the 30 languages the user can search in, in the order of the language list,
 * and the reading of the user's chosen-languages list.
 */
class LUMLanguages
{
public:
    /** The one catalogue, created on the first call (safe when first called from two threads). */
    static LUMLanguages &sharedInstance();

    /** The languages in display order; only their `selected` flags change, on the main thread. */
    QList<LUMLanguage> &languages() { return m_languages; }

    /** The first language whose code equals `code` exactly, or null. */
    LUMLanguage *getLanguageWithCode(const QString &code);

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

    LUMLanguages(const LUMLanguages &) = delete;
    LUMLanguages &operator=(const LUMLanguages &) = delete;

private:
    LUMLanguages();
    QList<LUMLanguage> m_languages;
};
