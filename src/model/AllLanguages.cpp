/*
 * Serves the table of codes and English names from an included list, and looks names up through a
 * hash built from that list on the first lookup.
 */
#include "model/AllLanguages.h"

#include <QHash>

using namespace Qt::StringLiterals;

const QList<std::pair<QString, QString>> &AllLanguages::languages()
{
    static const QList<std::pair<QString, QString>> table{
#include "model/AllLanguagesTable.inc"
    };
    return table;
}

std::optional<QString> AllLanguages::getNameWithCode(const QString &code)
{
    // If a code appears twice, the later name replaces the earlier one in the hash.
    static const QHash<QString, QString> byCode = [] {
        QHash<QString, QString> names;
        for (const auto &[key, name] : languages())
            names.insert(key, name);
        return names;
    }();
    const auto found = byCode.constFind(code);
    if (found == byCode.constEnd())
        return std::nullopt;
    return *found;
}
