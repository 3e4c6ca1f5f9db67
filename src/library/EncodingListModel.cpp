#include "library/EncodingListModel.h"

#include "model/AllEncodings.h"

EncodingListModel::EncodingListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int EncodingListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size());
}

QVariant EncodingListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return isAutomatic(row) ? automaticTitle() : entryAt(row).desc;
    case DetailRole:
        return isAutomatic(row) ? automaticDetail() : entryAt(row).subtitle;
    case CheckmarkRole:
        return row == m_checkedRow;
    case PositionRole:
        return m_positions.at(row);
    default:
        return {};
    }
}

QString EncodingListModel::automaticTitle()
{
    return tr("Automatic (recommended)");
}

QString EncodingListModel::automaticDetail()
{
    return tr("Finds each file's encoding");
}

QHash<int, QByteArray> EncodingListModel::roleNames() const
{
    return {
        { TitleRole, "title" },
        { DetailRole, "detail" },
        { CheckmarkRole, "checkmark" },
        { PositionRole, "position" },
    };
}

const Encoding &EncodingListModel::entryAt(int row) const
{
    return AllEncodings::encodings().at(m_positions.at(row));
}

void EncodingListModel::show(const QList<int> &positions, int checkedRow)
{
    if (positions != m_positions) {
        const bool countChanges = positions.size() != m_positions.size();
        beginResetModel();
        m_positions = positions;
        m_checkedRow = checkedRow >= 0 && checkedRow < m_positions.size() ? checkedRow : -1;
        endResetModel();
        if (countChanges)
            emit countChanged();
        return;
    }
    setCheckedRow(checkedRow);
}

void EncodingListModel::setCheckedRow(int row)
{
    if (row < 0 || row >= m_positions.size())
        row = -1;
    if (row == m_checkedRow)
        return;
    const int previous = m_checkedRow;
    m_checkedRow = row;
    for (const int changed : { previous, row }) {
        if (changed >= 0)
            emit dataChanged(index(changed), index(changed), { CheckmarkRole });
    }
}
