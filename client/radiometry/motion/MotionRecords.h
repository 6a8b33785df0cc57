#pragma once

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <vector>

// Records of the motion detector and its monitoring rules.

// One detected box. fresh is 0 straight from the contour search, 1 after merging and
// scaling; the trackers clear it when the box is assigned to a track.
struct MotionRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t fresh = 0;

    bool operator==(const MotionRect &o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && fresh == o.fresh;
    }
};

// An object followed from frame to frame: its latest box and the centres of its box in past
// frames, oldest first (never empty).
struct MotionTrack
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<cv::Point> trajectory;
};

// One rule: a line (two points) or a polygon (three or more) with its variant.
struct MonitorZone
{
    std::vector<cv::Point> points;
    uint8_t mode = 0;
};

// One rule hit: the box and the position of the zone in the zone list (0 for motion hits).
struct MotionAlarm
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<cv::Point> points;
    int32_t ruleIndex = 0;
};
