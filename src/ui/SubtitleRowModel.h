#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <optional>
#include <QtQml/qqmlregistration.h>

#include "model/SubtitleDescription.h"

/**
 * The rows of a subtitle list, drawn by `SubtitleRow`: one row per description, in order.
 * The screen that owns the model gives each row its poster address (the library the description's
 * own poster link, the search screen the poster lookup's answer); the model knows no service.
 */
class SubtitleRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller owns its rows.")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        /** The title with the language label: the film name, plus " (language)" when there is no flag. */
        TitleRole = Qt::UserRole + 1,
        /** The flag picture's name ("Germany.png"); empty when the row shows none. */
        FlagImageRole,
        /** The detail text, its "\r" turned into a line break. */
        DetailRole,
        /** Whether the hearing-impaired symbol shows. */
        HearingImpairedRole,
        /** The poster's address; empty when there is none. */
        PosterRole,
    };
    Q_ENUM(Role)

    /** A row: what it shows and where its poster comes from. */
    struct Row
    {
        SubtitleDescription description;
        QUrl poster;
        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit SubtitleRowModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }

    /**
     * Shows `rows`. Nothing changes when they are the rows shown already, and rows added among the
     * shown ones (at the end, or back where deleted rows stood) are inserted, so a list read again
     * keeps its views' places; anything else resets the model.
     */
    void setRows(const QList<Row> &rows);
    /** Shows `descriptions` without posters (see setRows). */
    void setDescriptions(const QList<SubtitleDescription> &descriptions);
    /** Gives row `row` the poster at `poster`; nothing for a row that does not exist. */
    void setPoster(int row, const QUrl &poster);
    /** Takes row `row` away; nothing for a row that does not exist. */
    void removeRowAt(int row);

    const QList<Row> &rows() const { return m_rows; }
    /** The description of row `row`, or nothing for a row that does not exist. */
    std::optional<SubtitleDescription> descriptionAt(int row) const;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
