#include "platform/StoreRatingRequester.h"

#include <QDesktopServices>
#include <QUrl>

#include "BuildSettings.h"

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

StoreRatingRequester &StoreRatingRequester::shared()
{
    static StoreRatingRequester requester(QString::fromUtf8(BuildSettings::storePage));
    return requester;
}
