/*
 * Opens the store page in the desktop browser when it is a non-empty valid URL; otherwise
 * requesting a rating does nothing.
 */
#include "platform/StoreRatingRequester.h"

#include <QDesktopServices>
#include <QUrl>

StoreRatingRequester::StoreRatingRequester(QString storePage)
    : m_storePage(std::move(storePage))
{
}

bool StoreRatingRequester::available() const
{
    return !m_storePage.isEmpty() && QUrl(m_storePage).isValid();
}

void StoreRatingRequester::requestRating()
{
    if (available())
        QDesktopServices::openUrl(QUrl(m_storePage));
}
