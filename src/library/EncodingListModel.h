#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class Encoding;

/**
 * The rows of the import encoding chooser: the automatic choice, then entries of the encoding
 * catalogue, by their positions in it, in catalogue order, and which row carries the checkmark.
 * Entries are the catalogue's own.
 */
class EncodingListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ImportEncodingController")

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        /** The entry's `desc`: the row's title. */
        TitleRole = Qt::UserRole + 1,
        /** The entry's `subtitle`: the row's detail line, often empty. */
        DetailRole,
        /** Whether the row carries the checkmark. */
        CheckmarkRole,
        /** The entry's position in the catalogue; kAutomatic for the automatic row. */
        PositionRole,
    };
    Q_ENUM(Role)

    /** The position that stands for the automatic choice among the rows' positions. */
    static constexpr int kAutomatic = -1;
    /** The automatic row's title and detail line, in the user's language. */
    static QString automaticTitle();
    static QString automaticDetail();

    explicit EncodingListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /** The catalogue positions of the rows, in order (kAutomatic for the automatic row). */
    const QList<int> &positions() const { return m_positions; }
    /** Whether `row` is the automatic choice rather than a catalogue entry. */
    bool isAutomatic(int row) const { return m_positions.at(row) == kAutomatic; }
    /** The catalogue entry shown in `row`, which is not the automatic row. */
    const Encoding &entryAt(int row) const;

    /**
     * Shows the entries at `positions` (catalogue positions or kAutomatic, in order) with the checkmark on
     * `checkedRow` (-1: none). Resets the model only when the rows change.
     */
    void show(const QList<int> &positions, int checkedRow);

    /** The row that carries the checkmark; -1 for none. */
    int checkedRow() const { return m_checkedRow; }
    /** Moves the checkmark to `row` (-1 or a row outside the list: none). */
    void setCheckedRow(int row);

signals:
    void countChanged();

private:
    QList<int> m_positions;
    int m_checkedRow = -1;
};
