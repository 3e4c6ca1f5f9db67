#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/** English names of about four hundred three-letter language codes, for rows whose language has no flag. */
class AllLanguages
{
public:
    /** The 432 codes with their English names, in stored order; built once on first use. */
    static const QList<std::pair<QString, QString>> &languages();

    /** The English name of a code, or absent. */
    static std::optional<QString> getNameWithCode(const QString &code);
};
