#pragma once

#include "platform/RatingRequester.h"

/** Counts rating requests. */
class RecordingRating : public RatingRequester
{
public:
    void requestRating() override { ++requests; }
    int requests = 0;
};
