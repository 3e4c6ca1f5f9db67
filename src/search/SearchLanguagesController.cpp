#include "search/SearchLanguagesController.h"

#include <QDebug>

#include "model/LanguageCatalogue.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

SearchLanguagesController::SearchLanguagesController(UserSettings &settings, LanguageCatalogue &catalogue,
                                                               const QStringList &preferredLanguages, QObject *parent)
    : QAbstractListModel(parent)
    , m_settings(settings)
    , m_catalogue(catalogue)
    , m_userLanguages(LanguageCatalogue::userLanguages(settings, preferredLanguages))
{
    // Languages missing from the list keep the flag they have: the flags are shared by every screen.
    for (const QString &code : std::as_const(m_userLanguages)) {
        if (Language *language = m_catalogue.getLanguageWithCode(code))
            language->selected = true;
    }
    // One list for every screen: a change made on another screen shows here at once.
    connect(&m_settings, &UserSettings::userLanguagesChanged, this, &SearchLanguagesController::storedListChanged);
}

void SearchLanguagesController::storedListChanged()
{
    const std::optional<QStringList> stored = m_settings.userLanguages();
    if (!stored || *stored == m_userLanguages)
        return;
    m_userLanguages = *stored;
    // The switches follow the list; the flags are shared, so another screen may have set them already.
    for (qsizetype row = 0; row < m_catalogue.languages().size(); ++row) {
        Language &language = m_catalogue.languages()[row];
        language.selected = m_userLanguages.contains(language.languageCode);
    }
    emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
    emit userLanguagesChanged();
}

int SearchLanguagesController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_catalogue.languages().size());
}

QVariant SearchLanguagesController::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Language &language = m_catalogue.languages().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LanguageTitleRole:
        return language.languageTitle;
    case LanguageCodeRole:
        return language.languageCode;
    case LanguageImageRole:
        return language.languageImage.value_or(QString());
    case SelectedRole:
        return language.selected;
    default:
        return {};
    }
}

bool SearchLanguagesController::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != SelectedRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    switchChanged(index.row(), value.toBool());
    return true;
}

Qt::ItemFlags SearchLanguagesController::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows are not selectable: only their switches act.
    return Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> SearchLanguagesController::roleNames() const
{
    return {
        {LanguageCodeRole, "languageCode"},
        {LanguageTitleRole, "languageTitle"},
        {LanguageImageRole, "languageImage"},
        {SelectedRole, "selected"},
    };
}

void SearchLanguagesController::switchChanged(int row, bool on)
{
    if (row < 0 || row >= m_catalogue.languages().size())
        return;
    qInfo().noquote() << u"The switch is %1"_s.arg(on ? u"ON"_s : u"OFF"_s);

    // Edited from the list as stored now: another screen may have changed it since this one read it.
    if (const std::optional<QStringList> stored = m_settings.userLanguages())
        m_userLanguages = *stored;
    Language &language = m_catalogue.languages()[row];
    const bool flagChanged = language.selected != on;
    language.selected = on;
    bool listChanged = true;
    if (on && !m_userLanguages.contains(language.languageCode)) // already on when another screen switched it on
        m_userLanguages.append(language.languageCode);
    else if (on)
        listChanged = false;
    else
        listChanged = m_userLanguages.removeAll(language.languageCode) > 0;
    if (flagChanged) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {SelectedRole});
    }
    if (listChanged)
        emit userLanguagesChanged();
    persistUserLanguages();
}

void SearchLanguagesController::persistUserLanguages()
{
    m_settings.setUserLanguages(m_userLanguages);
}
