#include "platform/StoreRatingRequester.h"

#include <QDesktopServices>
#include <QUrl>

StoreRatingRequester::StoreRatingRequester(QString storePage)
    : m_storePage(std::move(storePage))
{
}

void StoreRatingRequester::requestRating()
{
    const QUrl url(m_storePage);
    if (m_storePage.isEmpty() || !url.isValid())
        return;
    QDesktopServices::openUrl(url);
}
