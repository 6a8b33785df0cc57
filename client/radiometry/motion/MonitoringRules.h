#pragma once

#include "MotionRecords.h"

#include <opencv2/core/types.hpp>

#include <vector>

class ImageContourAnalyzer;

// Turns the detector's boxes and mask into rule hits: motion inside the mask, intrusion into
// a region, crossing of a line in a chosen direction and crossing of a region's edge. Boxes
// are linked from frame to frame into tracks that remember their recent centres.

// Even-odd rule; points on a left or top edge are inside, on a right or bottom edge outside.
bool point_in_polygon(const cv::Point &point, const std::vector<cv::Point> &polygon);
// Which side of the line a (two points) to b the point lies on: positive, negative or 0; 0 for
// a line of any other size.
int point_line_side(const std::vector<cv::Point> &line, const cv::Point &point);
// True when two two-point segments cross properly; touching or collinear ones do not, and
// lines that are not two points never do.
bool intersection(const std::vector<cv::Point> &line1, const std::vector<cv::Point> &line2);
// True when the two-point line lies inside the box or crosses one of its edges.
bool rect_line_intersection(const std::vector<cv::Point> &line, const MotionRect &box);

cv::Point box_centre(const MotionRect &box);

std::vector<MotionRect> rects_with_foreground(const std::vector<MotionRect> &boxes, const cv::Mat &mask);
std::vector<MotionRect> rects_in_region(const std::vector<MotionRect> &boxes, const std::vector<cv::Point> &polygon);

// At most 16 tracks continued from at most 20 detections, trajectories of at most 16 points.
void update_tracks_limited(std::vector<MotionRect> &detections, std::vector<MotionTrack> &tracks);
// No limits on the counts; large jumps in size are damped.
void update_tracks(std::vector<MotionRect> &detections, std::vector<MotionTrack> &tracks);

std::vector<MotionRect> line_crossing_check(const std::vector<MotionTrack> &tracks,
                                            const std::vector<MotionRect> &detections, const MonitorZone &zone);
std::vector<MotionRect> region_crossing_check(const std::vector<MotionTrack> &tracks,
                                              const std::vector<MotionRect> &detections, const MonitorZone &zone);

std::vector<MotionAlarm> motion_alarms(const std::vector<MotionRect> &detections, const cv::Mat &mask);
std::vector<MotionAlarm> region_alarms(const std::vector<MotionRect> &detections, const std::vector<MonitorZone> &zones);
std::vector<MotionAlarm> line_crossing_alarms(ImageContourAnalyzer &detector, const std::vector<MonitorZone> &zones);
std::vector<MotionAlarm> region_crossing_alarms(ImageContourAnalyzer &detector, const std::vector<MonitorZone> &zones);
