#include "library/ImportEncodingController.h"

#include "model/AllEncodings.h"
#include "model/SubtitleDecoding.h"
#include "platform/UserSettings.h"

ImportEncodingController::ImportEncodingController(
    UserSettings *settings, const QLocale &locale, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_locale(locale)
{
    // A choice stored by any road moves the checkmark.
    if (m_settings) {
        connect(m_settings, &UserSettings::encodingKeyChanged, this,
            &ImportEncodingController::updateCheckmark);
        connect(m_settings, &UserSettings::encodingAutomaticChanged, this,
            &ImportEncodingController::updateCheckmark);
    }
}

void ImportEncodingController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    if (m_loaded)
        updateSearchResults();
}

void ImportEncodingController::viewDidLoad()
{
    m_loaded = true;
    updateSearchResults();
}

void ImportEncodingController::didSelectRow(int row)
{
    if (row < 0 || row >= m_searchedArray.rowCount() || !m_settings)
        return;
    if (m_searchedArray.isAutomatic(row)) {
        m_settings->setEncodingAutomatic(true);
    } else {
        m_settings->setEncodingKey(AllEncodings::storedPosition(m_searchedArray.entryAt(row)));
        m_settings->setEncodingAutomatic(false);
    }
    updateCheckmark();
}

void ImportEncodingController::updateSearchResults()
{
    const QList<Encoding> &catalogue = AllEncodings::encodings();
    // The query is not trimmed: a single space is a query.
    const QString query = m_locale.toLower(m_searchText);
    QList<int> positions;
    positions.reserve(catalogue.size() + 1);
    if (query.isEmpty() || m_locale.toLower(EncodingListModel::automaticTitle()).contains(query)
        || m_locale.toLower(EncodingListModel::automaticDetail()).contains(query))
        positions.append(EncodingListModel::kAutomatic);
    for (int position = 0; position < catalogue.size(); ++position) {
        const Encoding &entry = catalogue.at(position);
        if (query.isEmpty() || m_locale.toLower(entry.desc).contains(query)
            || m_locale.toLower(entry.subtitle).contains(query))
            positions.append(position);
    }
    const int before = checkedRow();
    m_searchedArray.show(positions, chosenRow(positions));
    if (checkedRow() != before)
        emit checkedRowChanged();
}

void ImportEncodingController::updateCheckmark()
{
    const int before = checkedRow();
    m_searchedArray.setCheckedRow(chosenRow(m_searchedArray.positions()));
    if (checkedRow() != before)
        emit checkedRowChanged();
}

int ImportEncodingController::chosenRow(const QList<int> &shown) const
{
    if (!m_settings)
        return -1;
    if (m_settings->encodingAutomatic())
        return int(shown.indexOf(EncodingListModel::kAutomatic));
    // A stored position outside the catalogue reads as the first entry, as it does for imports.
    const Encoding &chosen = AllEncodings::encodings().at(SubtitleDecoding::storedEncodingPosition(*m_settings));
    for (int row = 0; row < shown.size(); ++row) {
        if (shown.at(row) != EncodingListModel::kAutomatic && AllEncodings::encodings().at(shown.at(row)) == chosen)
            return row;
    }
    return -1;
}
