#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class LanguageCatalogue;
class UserSettings;

/**
 * The search languages: one row per catalogue language, in catalogue order, each with its title, its
 * flag and a switch. The switches show the catalogue's shared `selected` flags; `userLanguages` is
 * the chosen-languages list as edited here, in the order the languages were switched on, and is
 * written to the user settings at every change.
 *
 * The list is read at creation: the stored list, or the device's default language when none was
 * ever saved (not written until a switch changes). Codes outside the catalogue stay in the list.
 * Every screen edits the one stored list: a switch changes the list as stored at that moment, and
 * a change made elsewhere shows at once in the list and the switches.
 */
class SearchLanguagesController : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createSearchLanguagesController()")

    Q_PROPERTY(QStringList userLanguages READ userLanguages NOTIFY userLanguagesChanged)

public:
    enum Role {
        LanguageCodeRole = Qt::UserRole + 1,
        LanguageTitleRole,
        LanguageImageRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    /**
     * Reads the chosen-languages list from `settings` (the default is derived from
     * `preferredLanguages`, the device's, first one first) and marks the languages of `catalogue`.
     */
    SearchLanguagesController(UserSettings &settings, LanguageCatalogue &catalogue,
                                   const QStringList &preferredLanguages, QObject *parent = nullptr);

    QStringList userLanguages() const { return m_userLanguages; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    /** The selected role is the row's switch: the same as `switchChanged`. */
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    /**
     * The switch of `row` now shows `on`: sets the language's `selected` flag, appends its code to the
     * end of the list (on) or removes every occurrence of it (off), and persists the list.
     */
    Q_INVOKABLE void switchChanged(int row, bool on);

    /** Writes `userLanguages` to the user settings at once. */
    void persistUserLanguages();

signals:
    void userLanguagesChanged();

private:
    /** The stored list changed (here or on another screen): the list and the switches follow it. */
    void storedListChanged();

    UserSettings &m_settings;
    LanguageCatalogue &m_catalogue;
    QStringList m_userLanguages;
};
