#pragma once

#include <QString>

#include "platform/RatingRequester.h"

/** The desktop form: opens the store page build setting in the browser (nothing when it is empty). */
class StoreRatingRequester : public RatingRequester
{
public:
    explicit StoreRatingRequester(QString storePage);

    void requestRating() override;
    /** The store page is set and a valid URL. */
    bool available() const override;

private:
    QString m_storePage;
};
