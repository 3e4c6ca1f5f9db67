#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "library/EncodingListModel.h"

class UserSettings;

/**
 * The import encoding chooser: "Automatic" and the encoding catalogue as a list that a search text
 * narrows, with a checkmark on the chosen entry. Choosing the automatic row turns the automatic choice
 * on ("EncodingAutomatic"); choosing a catalogue row stores its position ("EncodingKey") and turns it
 * off. The next import is read so. The screen hands nothing back and stays open until the user
 * leaves it.
 */
class ImportEncodingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createImportEncodingController()")

    Q_PROPERTY(EncodingListModel *searchedArray READ searchedArray CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int checkedRow READ checkedRow NOTIFY checkedRowChanged)

public:
    /**
     * A chooser that stores the choice in `settings`; search texts and titles are lower-cased by
     * the rules of `locale` (the user's).
     */
    explicit ImportEncodingController(
        UserSettings *settings, const QLocale &locale = QLocale(), QObject *parent = nullptr);

    /** The entries shown: empty until the view loads, then the catalogue or the part the search text keeps. */
    EncodingListModel *searchedArray() { return &m_searchedArray; }

    QString searchText() const { return m_searchText; }
    /** The search field's text changed: the list is filtered again once the view has loaded. */
    void setSearchText(const QString &text);

    /** The row with the checkmark: the first shown entry equal to the stored choice; -1 when none is shown. */
    int checkedRow() const { return m_searchedArray.checkedRow(); }

    /** The view loaded: fills the list (the automatic row and the whole catalogue while the search text is empty). */
    Q_INVOKABLE void viewDidLoad();
    /**
     * A row was tapped: the automatic row turns the automatic choice on; a catalogue row stores its
     * entry's catalogue position (the first equal entry's) and turns it off. The checkmark follows.
     */
    Q_INVOKABLE void didSelectRow(int row);

signals:
    void searchTextChanged();
    void checkedRowChanged();

private:
    void updateSearchResults();
    void updateCheckmark();
    /** The row of `shown` (catalogue positions) that carries the checkmark; -1 for none. */
    int chosenRow(const QList<int> &shown) const;

    QPointer<UserSettings> m_settings;
    QLocale m_locale;
    QString m_searchText;
    bool m_loaded = false;
    EncodingListModel m_searchedArray;
};
