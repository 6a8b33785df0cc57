#pragma once

// How long a picture tip waits for its picture, and how often a waiting download looks
// whether its tip is going away.
struct ImgTipTiming
{
    int downloadLimitMs = 3000; // one GET, from request to the last byte
    int cancelPollMs = 50;      // a download of a tip being destroyed ends within this
};
