#include "ui/SubtitleRowModel.h"

#include <algorithm>

#include "model/LanguageLabel.h"

SubtitleRowModel::SubtitleRowModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SubtitleRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SubtitleRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const SubtitleDescription &description = row.description;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return LanguageLabel::forDescription(description, description.movieName.value_or(QString())).title;
    case FlagImageRole:
        return LanguageLabel::forDescription(description, QString()).flagImage;
    case DetailRole:
        return description.getDetail().replace(QLatin1Char('\r'), QLatin1Char('\n'));
    case HearingImpairedRole:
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
    const qsizetype shown = m_rows.size();
    if (rows.size() > shown && std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin())) {
        beginInsertRows(QModelIndex(), int(shown), int(rows.size() - 1));
        m_rows.append(rows.mid(shown));
        endInsertRows();
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    emit countChanged();
}

void SubtitleRowModel::setDescriptions(const QList<SubtitleDescription> &descriptions)
{
    QList<Row> rows;
    rows.reserve(descriptions.size());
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
