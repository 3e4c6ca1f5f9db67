#pragma once

#include <QLocale>

class QCoreApplication;

/** The app's translated texts, built in as :/i18n/cinecue_<language>.qm. */
namespace Translations {
/**
 * Installs the translation that best fits the locale's languages into the application; false (and the
 * English texts stay) when there is none.
 */
bool install(QCoreApplication &application, const QLocale &locale = QLocale::system());
} // namespace Translations
