/*
 * Exposes the shared language catalogue as a flat list model whose rows carry a code, title, flag
 * picture and a selected switch. At construction the user's languages are marked selected in the
 * catalogue. After that, each switch change, whether from setData or a direct switchChanged call,
 * updates the catalogue flag and the controller's own list of user languages, signals the views,
 * and then writes the list to the settings.
 */
#include "search/LUMLanguageTableViewController.h"

#include <QDebug>

#include "model/LUMLanguages.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

LUMLanguageTableViewController::LUMLanguageTableViewController(UserSettings &settings, LUMLanguages &catalogue,
                                                               const QStringList &preferredLanguages, QObject *parent)
    : QAbstractListModel(parent)
    , m_settings(settings)
    , m_catalogue(catalogue)
    , m_userLanguages(LUMLanguages::userLanguages(settings, preferredLanguages))
{
    // Languages missing from the list keep the flag they have: the flags are shared by every screen.
    for (const QString &code : std::as_const(m_userLanguages)) {
        // A code the catalogue has no entry for yields no language and is skipped.
        if (LUMLanguage *language = m_catalogue.getLanguageWithCode(code))
            language->selected = true;
    }
}

int LUMLanguageTableViewController::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_catalogue.languages().size());
}

QVariant LUMLanguageTableViewController::data(const QModelIndex &index, int role) const
{
    // Rejects child indexes and rows outside the catalogue before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LUMLanguage &language = m_catalogue.languages().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LanguageTitleRole:
        return language.languageTitle;
    case LanguageCodeRole:
        return language.languageCode;
    case LanguageImageRole:
        // A language without a flag picture gives an empty string rather than an invalid variant.
        return language.languageImage.value_or(QString());
    case SelectedRole:
        return language.selected;
    default:
        return {};
    }
}

bool LUMLanguageTableViewController::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the switch is editable; edits to any other role are refused.
    if (role != SelectedRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    switchChanged(index.row(), value.toBool());
    return true;
}

Qt::ItemFlags LUMLanguageTableViewController::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows are not selectable: only their switches act.
    return Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> LUMLanguageTableViewController::roleNames() const
{
    return {
        {LanguageCodeRole, "languageCode"},
        {LanguageTitleRole, "languageTitle"},
        {LanguageImageRole, "languageImage"},
        {SelectedRole, "selected"},
    };
}

void LUMLanguageTableViewController::switchChanged(int row, bool on)
{
    if (row < 0 || row >= m_catalogue.languages().size())
        return;
    qInfo().noquote() << u"The switch is %1"_s.arg(on ? u"ON"_s : u"OFF"_s);

    LUMLanguage &language = m_catalogue.languages()[row];
    // The old flag is read before it is overwritten, so dataChanged fires only when the switch
    // really moved.
    const bool flagChanged = language.selected != on;
    language.selected = on;
    // Switching on appends the code and always counts as a change; switching off removes every
    // copy of the code and counts only if one was there.
    bool listChanged = true;
    if (on)
        m_userLanguages.append(language.languageCode);
    else
        listChanged = m_userLanguages.removeAll(language.languageCode) > 0;
    if (flagChanged) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {SelectedRole});
    }
    if (listChanged)
        emit userLanguagesChanged();
    // Settings are written on every call, even when neither the flag nor the list changed.
    persistUserLanguages();
}

void LUMLanguageTableViewController::persistUserLanguages()
{
    m_settings.setUserLanguages(m_userLanguages);
}
