#pragma once

#include "platform/RatingRequester.h"

/** Counts rating requests; `availableToRate` false stands for a build without a store page. */
class RecordingRating : public RatingRequester
{
public:
    void requestRating() override { ++requests; }
    bool available() const override { return availableToRate; }
    int requests = 0;
    bool availableToRate = true;
};
