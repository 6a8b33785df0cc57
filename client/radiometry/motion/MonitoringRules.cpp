/*
 * Tests boxes and tracks against lines and polygons and reports the hits as alarms that carry the
 * index of their zone. The helpers at the top rest on one signed side test, from which segment,
 * box and edge crossings are built. Motion and region alarms need only the current detections,
 * whereas the two crossing alarms first link detections to the detector's tracks and then judge
 * direction by each track's oldest remembered centre. That link step changes the tracks on each
 * call with detections, so a second crossing call for the same frame adds its centres again.
 */
#include "MonitoringRules.h"

#include "ImageContourAnalyzer.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <climits>

namespace {

constexpr size_t LimitedTracks = 16;
constexpr size_t LimitedDetections = 20;
constexpr size_t LimitedTrajectory = 16;
constexpr size_t FollowTrajectory = 30;
// Larger than FollowTrajectory, and append drops one point at most: a trajectory of 32 points
// stays at 32 in a plain step and grows to 33 in a damped one.
constexpr size_t DampedTrajectory = 33;
constexpr double OverlapNeeded = 0.4;

// Cross product of the line's direction and the point, formed in 64 bits because the products can
// exceed int. For the line (0,0) to (10,0) the point (5,3) gives 30 and (5,-3) gives -30; with y
// pointing down, positive is below a line drawn from left to right. Callers make sure that the
// line has two points.
int64_t side64(const std::vector<cv::Point> &line, const cv::Point &p)
{
    const cv::Point &a = line[0];
    const cv::Point &b = line[1];
    return int64_t(p.y - a.y) * (b.x - a.x) - int64_t(p.x - a.x) * (b.y - a.y);
}

int sign(int64_t v)
{
    return (v > 0) - (v < 0);
}

cv::Rect rectOf(const MotionRect &b)
{
    return {b.x, b.y, b.width, b.height};
}

int64_t overlapArea(const cv::Rect &a, const cv::Rect &b)
{
    const cv::Rect both = a & b;
    return both.width > 0 && both.height > 0 ? int64_t(both.width) * both.height : 0;
}

// A share of 0.4 of either area is enough, so a small box inside a large one still links: 20 x 20
// inside 100 x 100 covers only 0.04 of the large box but all of the small one. The area checks
// avoid division by zero.
bool overlaps(const cv::Rect &track, const cv::Rect &detection)
{
    const double overlap = double(overlapArea(track, detection));
    const double trackArea = double(track.width) * track.height;
    const double detectionArea = double(detection.width) * detection.height;
    return (trackArea > 0 && overlap / trackArea >= OverlapNeeded)
        || (detectionArea > 0 && overlap / detectionArea >= OverlapNeeded);
}

void append(std::vector<cv::Point> &trajectory, const cv::Point &p, size_t dropAt)
{
    if (trajectory.size() >= dropAt)
        trajectory.erase(trajectory.begin());
    trajectory.push_back(p);
}

MotionRect boxOf(const MotionTrack &t)
{
    return {t.x, t.y, t.width, t.height, 0};
}

std::vector<cv::Point> edge(const std::vector<cv::Point> &polygon, size_t i)
{
    // The modulo closes the polygon: the last edge runs back to point 0.
    return {polygon[i], polygon[(i + 1) % polygon.size()]};
}

std::vector<cv::Point> corners(const MotionRect &b)
{
    // Listed around the box, so neighbouring entries form its sides and the list can also serve as
    // a polygon.
    return {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
}

} // namespace

bool point_in_polygon(const cv::Point &point, const std::vector<cv::Point> &polygon)
{
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const cv::Point &a = polygon[i];
        const cv::Point &b = polygon[(i + 1) % n];
        // A level edge would divide by zero below, and the edges next to it already settle the
        // count.
        if (a.y == b.y)
            continue;
        // The upper end counts and the lower one does not, so a ray through a shared corner is not
        // counted twice. In the diamond (5,0), (10,5), (5,10), (0,5) the point (2,5) meets the
        // corner (10,5) through one edge only and comes out inside.
        if (!(std::min(a.y, b.y) <= point.y && point.y < std::max(a.y, b.y)))
            continue;
        const double x = double(b.x - a.x) * (point.y - a.y) / double(b.y - a.y) + a.x;
        // Each edge to the right of the point flips the result, so an odd number of crossings
        // means inside.
        if (x > point.x)
            inside = !inside;
    }
    return inside;
}

int point_line_side(const std::vector<cv::Point> &line, const cv::Point &point)
{
    if (line.size() != 2)
        return 0;
    // Kept in range with its sign, however large the coordinates.
    return int(std::clamp<int64_t>(side64(line, point), INT_MIN, INT_MAX));
}

bool intersection(const std::vector<cv::Point> &line1, const std::vector<cv::Point> &line2)
{
    if (line1.size() != 2 || line2.size() != 2)
        return false;
    // Reduced to signs first, since products of the raw 64-bit values could overflow. An end lying
    // on the other line gives 0 and so fails the strict test.
    const int s1 = sign(side64(line2, line1[0]));
    const int s2 = sign(side64(line2, line1[1]));
    const int s3 = sign(side64(line1, line2[0]));
    const int s4 = sign(side64(line1, line2[1]));
    return s1 * s2 < 0 && s3 * s4 < 0;
}

bool rect_line_intersection(const std::vector<cv::Point> &line, const MotionRect &box)
{
    if (line.size() != 2)
        return false;
    const auto inside = [&](const cv::Point &p) {
        return box.x <= p.x && p.x < box.x + box.width && box.y <= p.y && p.y < box.y + box.height;
    };
    // A line wholly inside the box crosses none of its edges, so it needs its own test.
    if (inside(line[0]) && inside(line[1]))
        return true;
    const std::vector<cv::Point> c = corners(box);
    for (size_t i = 0; i < 4; ++i)
        if (intersection(line, edge(c, i)))
            return true;
    return false;
}

cv::Point box_centre(const MotionRect &box)
{
    return {box.x + box.width / 2, box.y + box.height / 2};
}

std::vector<MotionRect> rects_with_foreground(const std::vector<MotionRect> &boxes, const cv::Mat &mask)
{
    std::vector<MotionRect> selected;
    if (mask.empty())
        return selected;
    const cv::Rect bounds(0, 0, mask.cols, mask.rows);
    for (const MotionRect &b : boxes) {
        cv::Rect area;
        area.x = (b.x >= 1 && b.x < mask.cols) ? b.x : 0;
        area.y = (b.y >= 1 && b.y < mask.rows) ? b.y : 0;
        area.width = b.x + b.width < mask.cols ? b.width : mask.cols - b.x - 1;
        area.height = b.y + b.height < mask.rows ? b.height : mask.rows - b.y - 1;
        // Whatever the box, only the mask's own pixels are looked at.
        area &= bounds;
        if (area.width <= 0 || area.height <= 0)
            continue;
        if (cv::countNonZero(mask(area)) > 0)
            selected.push_back(b);
    }
    return selected;
}

std::vector<MotionRect> rects_in_region(const std::vector<MotionRect> &boxes, const std::vector<cv::Point> &polygon)
{
    std::vector<MotionRect> selected;
    if (polygon.size() < 3)
        return selected;
    for (const MotionRect &b : boxes) {
        const std::vector<cv::Point> c = corners(b);
        bool hit = std::any_of(c.begin(), c.end(), [&](const cv::Point &p) { return point_in_polygon(p, polygon); });
        // The centre test point sits in the middle of the box.
        hit = hit || point_in_polygon(box_centre(b), polygon);
        // Catches a polygon that lies within a large box, where the box's corners and centre may
        // all be outside the polygon.
        hit = hit || std::any_of(polygon.begin(), polygon.end(), [&](const cv::Point &v) { return point_in_polygon(v, c); });
        if (hit)
            selected.push_back(b);
    }
    return selected;
}

// Builds a new list from the overlapping pairs. A track that overlaps two detections goes on as
// two tracks, and a track that overlaps none is dropped. Detections still marked fresh then start
// tracks of their own.
void update_tracks_limited(std::vector<MotionRect> &detections, std::vector<MotionTrack> &tracks)
{
    std::vector<MotionTrack> next;
    const size_t trackCount = std::min(tracks.size(), LimitedTracks);
    const size_t detectionCount = std::min(detections.size(), LimitedDetections);
    for (size_t ti = 0; ti < trackCount; ++ti) {
        const MotionTrack &t = tracks[ti];
        for (size_t di = 0; di < detectionCount; ++di) {
            MotionRect &d = detections[di];
            if (!overlaps({t.x, t.y, t.width, t.height}, rectOf(d)))
                continue;
            // The trajectory is copied, not moved, because the same track may also continue into a
            // later detection.
            MotionTrack continued{d.x, d.y, d.width, d.height, t.trajectory};
            append(continued.trajectory, box_centre(d), LimitedTrajectory);
            next.push_back(std::move(continued));
            d.fresh = 0;
        }
    }
    for (const MotionRect &d : detections) {
        // New tracks are added only while the list holds fewer than 16. This loop also sees
        // detections past the first 20, which were not compared with any track.
        if (next.size() > LimitedTracks - 1)
            break;
        if (d.fresh)
            next.push_back({d.x, d.y, d.width, d.height, {box_centre(d)}});
    }
    tracks.swap(next);
}

void update_tracks(std::vector<MotionRect> &detections, std::vector<MotionTrack> &tracks)
{
    std::vector<MotionTrack> next;
    for (MotionRect &d : detections) {
        // Tracks are changed in place, so a later detection is compared with the box an earlier
        // one has already moved. A track enters the new list once for each detection it overlaps.
        for (MotionTrack &t : tracks) {
            if (!overlaps({t.x, t.y, t.width, t.height}, rectOf(d)))
                continue;
            d.fresh = 0;
            // Only growth is damped. A 100 x 100 track takes over a box of up to 15,000 pixels at
            // once; a 200 x 100 detection instead moves its width a quarter of the way, to 125.
            if (double(d.width) * d.height <= 1.5 * double(t.width) * t.height) {
                append(t.trajectory, box_centre(d), FollowTrajectory);
                t.x = d.x;
                t.y = d.y;
                t.width = d.width;
                t.height = d.height;
            } else {
                const MotionRect damped{int32_t(0.25 * d.x + 0.75 * t.x), int32_t(0.25 * d.y + 0.75 * t.y),
                                        int32_t(0.25 * d.width + 0.75 * t.width),
                                        int32_t(0.25 * d.height + 0.75 * t.height), 0};
                append(t.trajectory, box_centre(damped), DampedTrajectory);
                t.x = damped.x;
                t.y = damped.y;
                t.width = damped.width;
                t.height = damped.height;
            }
            next.push_back(t);
        }
    }
    for (const MotionRect &d : detections)
        if (d.fresh)
            next.push_back({d.x, d.y, d.width, d.height, {box_centre(d)}});
    tracks.swap(next);
}

std::vector<MotionRect> line_crossing_check(const std::vector<MotionTrack> &tracks,
                                            const std::vector<MotionRect> &detections, const MonitorZone &zone)
{
    std::vector<MotionRect> hits;
    if (zone.points.size() != 2)
        return hits;
    const std::vector<cv::Point> &line = zone.points;
    switch (zone.mode) {
    case 0:
        // Without a direction the current boxes suffice, so tracks play no part.
        for (const MotionRect &d : detections)
            if (rect_line_intersection(line, d))
                hits.push_back(d);
        break;
    case 1:
    case 2:
        for (const MotionTrack &t : tracks) {
            const MotionRect box = boxOf(t);
            if (t.trajectory.empty() || !rect_line_intersection(line, box))
                continue;
            // The oldest centre tells where the object came from. For the line (100,50) to
            // (200,50) an oldest centre at (150,80) gives 3,000, a hit in mode 1 but not in mode
            // 2; a centre exactly on the line counts in both.
            const int64_t s = side64(line, t.trajectory.front());
            if (zone.mode == 1 ? s >= 0 : s <= 0)
                hits.push_back(box);
        }
        break;
    default:
        break;
    }
    return hits;
}

std::vector<MotionRect> region_crossing_check(const std::vector<MotionTrack> &tracks,
                                              const std::vector<MotionRect> &detections, const MonitorZone &zone)
{
    std::vector<MotionRect> hits;
    const std::vector<cv::Point> &polygon = zone.points;
    if (polygon.size() < 3 || zone.mode > 2)
        return hits;
    int64_t sx = 0, sy = 0;
    for (const cv::Point &p : polygon) {
        sx += p.x;
        sy += p.y;
    }
    // The mean of the corners serves as the inner reference point; the sums are 64-bit so that
    // large coordinates do not overflow them.
    const cv::Point centroid(int(sx / int64_t(polygon.size())), int(sy / int64_t(polygon.size())));
    for (size_t i = 0; i < polygon.size(); ++i) {
        const std::vector<cv::Point> e = edge(polygon, i);
        if (zone.mode == 0) {
            for (const MotionRect &d : detections)
                if (rect_line_intersection(e, d))
                    hits.push_back(d);
            continue;
        }
        // Comparing with the centroid's side makes the result independent of whether the polygon
        // was drawn clockwise or the other way round.
        const int cs = sign(side64(e, centroid));
        for (const MotionTrack &t : tracks) {
            const MotionRect box = boxOf(t);
            if (t.trajectory.empty() || !rect_line_intersection(e, box))
                continue;
            const int ps = sign(side64(e, t.trajectory.front()));
            // Entering means the oldest centre was across the edge from the centroid, or on it. In
            // the square (0,0), (100,0), (100,100), (0,100) the top edge gives cs = 1, and a start
            // at (50,-20) gives ps = -1, so the product is -1.
            const bool entering = ps * cs <= 0;
            const bool leaving = (cs > 0 && ps >= 0) || (cs < 0 && ps <= 0);
            // Mode 0 has left the loop body and modes above 2 were turned away at the start, so
            // the other branch is mode 2.
            if (zone.mode == 1 ? entering : leaving)
                hits.push_back(box);
        }
    }
    return hits;
}

namespace {
void addAlarms(std::vector<MotionAlarm> &alarms, const std::vector<MotionRect> &boxes, int rule)
{
    for (const MotionRect &b : boxes)
        alarms.push_back({b.x, b.y, b.width, b.height, {}, rule});
}

// Shared by both crossing rules, which differ only in the check they pass. A frame without
// detections returns early and leaves the tracks untouched, so an object can be linked again after
// a gap if its box still overlaps.
template <typename Check>
std::vector<MotionAlarm> crossingAlarms(ImageContourAnalyzer &detector, const std::vector<MonitorZone> &zones, Check check)
{
    std::vector<MotionAlarm> alarms;
    if (detector.detections().empty())
        return alarms;
    // Linking clears the fresh flags, so it works on a copy and the detector's own list stays as
    // it was.
    std::vector<MotionRect> copy = detector.detections();
    update_tracks_limited(copy, detector.tracks());
    for (size_t i = 0; i < zones.size(); ++i)
        addAlarms(alarms, check(detector.tracks(), detector.detections(), zones[i]), int(i));
    return alarms;
}
} // namespace

std::vector<MotionAlarm> motion_alarms(const std::vector<MotionRect> &detections, const cv::Mat &mask)
{
    std::vector<MotionAlarm> alarms;
    if (!detections.empty())
        addAlarms(alarms, rects_with_foreground(detections, mask), 0);
    return alarms;
}

std::vector<MotionAlarm> region_alarms(const std::vector<MotionRect> &detections, const std::vector<MonitorZone> &zones)
{
    std::vector<MotionAlarm> alarms;
    if (detections.empty())
        return alarms;
    // Each zone is tested on its own: a box inside two zones raises two alarms with different
    // indices. The zone's mode is not consulted here.
    for (size_t i = 0; i < zones.size(); ++i)
        addAlarms(alarms, rects_in_region(detections, zones[i].points), int(i));
    return alarms;
}

std::vector<MotionAlarm> line_crossing_alarms(ImageContourAnalyzer &detector, const std::vector<MonitorZone> &zones)
{
    return crossingAlarms(detector, zones, line_crossing_check);
}

std::vector<MotionAlarm> region_crossing_alarms(ImageContourAnalyzer &detector, const std::vector<MonitorZone> &zones)
{
    return crossingAlarms(detector, zones, region_crossing_check);
}
