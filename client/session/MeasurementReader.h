#pragma once

#include "MtRecords.h"

// What a page reads of the camera's measurement state: copies of what the session last
// received, taken under its lock.
class MeasurementReader
{
public:
    virtual ~MeasurementReader() = default;

    // The picture size the camera reported; -1 each until then.
    virtual void imageSize(int &width, int &height) const = 0;
    // The last real-time image record; zeros before the first.
    virtual void imageInfo(MT_IMG_INFO *out) const = 0;
};
