#pragma once

/** Asks the user to rate the app: the platform's rating prompt, or the app's store page. */
class RatingRequester
{
public:
    virtual ~RatingRequester() = default;

    virtual void requestRating() = 0;
    /** There is somewhere to rate the app (a store page); without it the app never asks. */
    virtual bool available() const = 0;
};
