#pragma once

/** Asks the user to rate the app: the platform's rating prompt, or the app's store page. */
class RatingRequester
{
public:
    virtual ~RatingRequester() = default;

    virtual void requestRating() = 0;
};
