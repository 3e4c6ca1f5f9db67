/*
 * A flat list model of subtitle rows for QML. Each row is a description plus a poster address.
 * data() works out title, flag, detail and hearing-impaired from the description on each call.
 * setRows() inserts only the new rows when the shown rows appear in the same order among them, and
 * resets the model otherwise. setPoster() and removeRowAt() change a single row and emit the
 * matching model signals.
 */
#include "ui/SubtitleRowModel.h"

#include <algorithm>

#include "model/LanguageLabel.h"

SubtitleRowModel::SubtitleRowModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SubtitleRowModel::rowCount(const QModelIndex &parent) const
{
    // In a flat list, only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SubtitleRowModel::data(const QModelIndex &index, int role) const
{
    // Indexes from another model, or out of range, yield an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const SubtitleDescription &description = row.description;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return LanguageLabel::forDescription(description, description.movieName.value_or(QString())).title;
    case FlagImageRole:
        // Only the flag picture is read here, so no film name is needed.
        return LanguageLabel::forDescription(description, QString()).flagImage;
    case DetailRole:
        return description.getDetail().replace(QLatin1Char('\r'), QLatin1Char('\n'));
    case HearingImpairedRole:
        // Only "1" counts; any other value, including an empty one, is false.
        return description.subHearingImpaired == QStringLiteral("1");
    case PosterRole:
        return row.poster;
    default:
        return {};
    }
}

QHash<int, QByteArray> SubtitleRowModel::roleNames() const
{
    return {
        {TitleRole, "title"},
        {FlagImageRole, "flagImage"},
        {DetailRole, "detail"},
        {HearingImpairedRole, "hearingImpaired"},
        {PosterRole, "poster"},
    };
}

void SubtitleRowModel::setRows(const QList<Row> &rows)
{
    if (rows == m_rows)
        return;
    // The rows shown, in order, among the new ones: the others are inserted where they stand.
    const QList<Row> shown = m_rows;
    qsizetype kept = 0;
    // This counts how many shown rows appear, in order, within the new ones. Shown [A, C] and new
    // [A, B, C] give kept = 2.
    for (const Row &row : rows) {
        if (kept < shown.size() && row == shown.at(kept))
            ++kept;
    }
    // Equal lists returned early, so an insert-only update needs more new rows with every shown
    // one matched. A shorter or reordered list resets the model.
    if (rows.size() > shown.size() && kept == shown.size()) {
        kept = 0;
        // Each run of new rows between two matches is inserted as one block. For [A, C] → [A, B,
        // C], A matches, then B alone is inserted at row 1, then C matches.
        for (qsizetype at = 0; at < rows.size();) {
            if (kept < shown.size() && rows.at(at) == shown.at(kept)) {
                ++at;
                ++kept;
                continue;
            }
            qsizetype end = at;
            while (end < rows.size() && !(kept < shown.size() && rows.at(end) == shown.at(kept)))
                ++end;
            beginInsertRows(QModelIndex(), int(at), int(end - 1));
            for (qsizetype i = at; i < end; ++i)
                m_rows.insert(i, rows.at(i));
            endInsertRows();
            at = end;
        }
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // This is emitted in both branches, even when a reset leaves the count the same.
    emit countChanged();
}

void SubtitleRowModel::setDescriptions(const QList<SubtitleDescription> &descriptions)
{
    QList<Row> rows;
    rows.reserve(descriptions.size());
    // These rows have no poster. So rows already shown with a poster no longer compare equal, and
    // the model resets.
    for (const SubtitleDescription &description : descriptions)
        rows.append({description, QUrl()});
    setRows(rows);
}

void SubtitleRowModel::setPoster(int row, const QUrl &poster)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).poster == poster)
        return;
    m_rows[row].poster = poster;
    const QModelIndex changed = index(row);
    // Only the poster role is reported as changed.
    emit dataChanged(changed, changed, {PosterRole});
}

void SubtitleRowModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

std::optional<SubtitleDescription> SubtitleRowModel::descriptionAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row).description;
}
