// Motion detector: the generator, warm-up, boxes and their scaling, merging, fading of still
// objects, the template tracker; and the monitoring rules as tables.
#include "ImageContourAnalyzer.h"
#include "MonitoringRules.h"
#include "MotionRandom.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

using Points = std::vector<cv::Point>;

// The sequences must agree draw for draw, since one differing state would shift all the later
// ones.
TEST(MotionRandom, DrawsEqualOpenCvsGenerator)
{
    MotionRandom ours(0xFFFFFFFFu);
    cv::RNG theirs(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ours.next(), theirs.next()) << "draw " << i;
    // A zero state would stay zero in a multiply-with-carry generator, so cv::RNG replaces a zero
    // seed; the same replacement is expected here.
    MotionRandom zero(0);
    cv::RNG zeroTheirs(0);
    EXPECT_EQ(zero.next(), zeroTheirs.next());
}

// A textured background (fixed seed) with a bright square at the given place.
cv::Mat scene(cv::Size size, cv::Rect square, bool colour)
{
    cv::Mat gray(size, CV_8UC1);
    // Reseeding on each call gives the same background for the same size, so two scenes differ
    // only in the square. The upper bound is exclusive: the background stays within 40..59, far
    // from the square's 210.
    cv::RNG rng(1234);
    rng.fill(gray, cv::RNG::UNIFORM, 40, 60);
    // The intersection keeps the submatrix inside the image, which OpenCV requires. An empty
    // square leaves the plain background.
    gray(square & cv::Rect(0, 0, size.width, size.height)).setTo(210);
    if (!colour)
        return gray;
    cv::Mat rgb;
    cv::cvtColor(gray, rgb, cv::COLOR_GRAY2RGB);
    return rgb;
}

// Drops the fresh flag and gives the tests cv::Rect's intersection and comparison.
cv::Rect rectOf(const MotionRect &b)
{
    return {b.x, b.y, b.width, b.height};
}

// The model needs five frames before it reports anything. sx and sy are the frame size divided by
// 320 × 240, so 1280 × 720 gives 4 and 3, and each reported coordinate must be a multiple of its
// factor.
TEST(MotionDetector, WarmUpThenBoxesAroundTheMovingSquareScaledToTheFrame)
{
    struct Case
    {
        cv::Size size;
        int sx, sy;
    } cases[] = {{{640, 480}, 2, 2}, {{1280, 720}, 4, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width));
        ImageContourAnalyzer detector;
        const cv::Size square(20 * c.sx, 20 * c.sy); // 40 × 40 at 640 × 480
        for (int n = 1; n <= 8; ++n) {
            // Each step equals the square's width, so the square never overlaps its previous
            // place. At 640 × 480 it starts from x = 120 and reaches 400 in frame 8, still inside
            // the picture.
            const cv::Rect where(c.size.width / 8 + 20 * c.sx * n, c.size.height / 2, square.width, square.height);
            detector.Process(scene(c.size, where, true));
            const auto &boxes = detector.detections();
            if (n < 5) {
                EXPECT_TRUE(boxes.empty()) << "frame " << n;
                continue;
            }
            ASSERT_FALSE(boxes.empty()) << "frame " << n;
            bool around = false;
            for (const MotionRect &b : boxes) {
                EXPECT_EQ(b.fresh, 1);
                EXPECT_EQ(b.x % c.sx, 0);
                EXPECT_EQ(b.y % c.sy, 0);
                EXPECT_EQ(b.width % c.sx, 0);
                EXPECT_EQ(b.height % c.sy, 0);
                const cv::Rect r = rectOf(b);
                // The box must hold the whole square and exceed it by less than 10 unscaled pixels
                // in each direction. Other boxes may exist; one good box is enough.
                if ((r & where) == where && r.width < where.width + 10 * c.sx && r.height < where.height + 10 * c.sy)
                    around = true;
            }
            EXPECT_TRUE(around) << "frame " << n << ": no box around the square";
        }
        // Eight frames were processed, but the counter stops at 5, where the warm-up ends.
        EXPECT_EQ(detector.frameCounter(), 5);

        // A line across the square's path raises a mode-0 line alarm with the zone's index.
        const int crossX = c.size.width / 8 + 20 * c.sx * 8 + square.width / 2;
        // The first zone is a short line in the top-left corner, far from the square, so an alarm
        // with index 0 would mean a wrong hit or a wrong index.
        const std::vector<MonitorZone> zones = {{{{0, 0}, {5, 5}}, 0}, {{{crossX, 0}, {crossX, c.size.height - 1}}, 0}};
        const auto alarms = line_crossing_alarms(detector, zones);
        ASSERT_FALSE(alarms.empty());
        for (const MotionAlarm &a : alarms)
            EXPECT_EQ(a.ruleIndex, 1);
        EXPECT_FALSE(detector.tracks().empty());
    }
}

// A size change discards the samples and the warm-up: the new frame counts as the first one, so
// the counter reads 1 and no boxes come out.
TEST(MotionDetector, FrameOfAnotherSizeRestartsTheModel)
{
    ImageContourAnalyzer detector;
    for (int n = 0; n < 6; ++n)
        detector.Process(scene({320, 240}, {40 + 10 * n, 100, 20, 20}, false));
    EXPECT_EQ(detector.frameCounter(), 5);
    detector.Process(scene({200, 150}, {40, 40, 20, 20}, false));
    EXPECT_EQ(detector.frameCounter(), 1);
    EXPECT_TRUE(detector.detections().empty());
    EXPECT_EQ(detector.GetMask().size(), cv::Size(200, 150));

    detector.Process(cv::Mat(10, 10, CV_16UC1, cv::Scalar(0)));
    EXPECT_TRUE(detector.detections().empty());
    EXPECT_EQ(detector.frameCounter(), 1) << "a refused frame leaves the model";
}

TEST(MotionDetector, StillSquareFadesIntoTheBackground)
{
    ImageContourAnalyzer detector;
    const cv::Size size(320, 240);
    const cv::Rect square(150, 100, 30, 30);
    // Six frames with an empty square teach the model the bare background and take it past the
    // warm-up.
    for (int n = 0; n < 6; ++n)
        detector.Process(scene(size, {0, 0, 0, 0}, false));
    const cv::Point centre(165, 115);
    // Counts the model's samples that hold the square's brightness at its centre pixel. The
    // background never reaches 210, so such a sample can only have come from the square.
    const auto samplesAtSquare = [&] {
        int count = 0;
        for (int k = 0; k < ImageContourAnalyzer::SampleCount; ++k)
            count += detector.sample(k).at<uint8_t>(centre) == 210;
        return count;
    };
    // The square appears and stays. The first 20 foreground frames leave its samples alone.
    for (int n = 1; n <= 20; ++n) {
        detector.Process(scene(size, square, false));
        // The frame is 320 × 240, so mask and frame coordinates agree and the centre can be looked
        // up directly. The counter rises by one for each frame in a row that finds the pixel in
        // the foreground.
        ASSERT_EQ(detector.foregroundCounter().at<uint8_t>(centre), n);
        ASSERT_EQ(samplesAtSquare(), 0) << "foreground frame " << n;
        ASSERT_FALSE(detector.detections().empty());
    }
    // Zero means the square has not faded. The exact frame is not fixed here, only a range: if
    // nothing fades by frame 400 the value stays 0 and the check below fails.
    int fadedAt = 0;
    for (int n = 21; n <= 400 && !fadedAt; ++n) {
        detector.Process(scene(size, square, false));
        if (detector.detections().empty())
            fadedAt = n;
    }
    EXPECT_GT(fadedAt, 21);
    EXPECT_GE(samplesAtSquare(), 2);
}

// The limit applies to each side separately: 5 × 4 and 4 × 5 are dropped, 5 × 5 is the smallest
// box kept.
TEST(MotionDetector, ContourBoxesNeedBothSidesAboveFour)
{
    struct Case
    {
        cv::Rect blob;
        bool kept;
    } cases[] = {{{10, 10, 5, 4}, false}, {{10, 10, 4, 5}, false}, {{10, 10, 5, 5}, true}, {{30, 20, 12, 7}, true}};
    for (const Case &c : cases) {
        cv::Mat mask = cv::Mat::zeros(60, 60, CV_8UC1);
        mask(c.blob).setTo(255);
        const auto boxes = contour_boxes(mask);
        ASSERT_EQ(boxes.size(), c.kept ? 1u : 0u) << c.blob;
        if (c.kept) {
            EXPECT_EQ(rectOf(boxes[0]), c.blob);
            // Boxes leave this step with the flag at 0; merge_and_scale sets it to 1.
            EXPECT_EQ(boxes[0].fresh, 0);
        }
    }
}

TEST(MotionDetector, MergeAndScale)
{
    struct Case
    {
        const char *what;
        std::vector<MotionRect> in;
        float sx, sy;
        std::vector<MotionRect> out;
    };
    // In the chain case the first two boxes do not meet. The third joins the first into (0, 0, 25,
    // 10), which then reaches the second at x = 20, so merging must go on with the grown union.
    // Clipping a negative origin moves it to 0 without shortening the box: width 5 * 1.5 = 7.5 is
    // cut to 7.
    const std::vector<Case> cases = {
        {"overlapping merge", {{0, 0, 10, 10, 0}, {5, 5, 10, 10, 0}}, 1, 1, {{0, 0, 15, 15, 1}}},
        {"touching stay apart", {{0, 0, 10, 10, 0}, {10, 0, 10, 10, 0}}, 1, 1, {{0, 0, 10, 10, 1}, {10, 0, 10, 10, 1}}},
        {"chain through the grown union", {{0, 0, 10, 10, 0}, {20, 0, 10, 10, 0}, {5, 0, 20, 5, 0}}, 1, 1,
         {{0, 0, 30, 10, 1}}},
        {"scaled and truncated", {{3, 5, 7, 9, 0}}, 2, 3, {{6, 15, 14, 27, 1}}},
        {"negative origin clipped", {{-3, -1, 5, 5, 0}}, 1.5f, 1, {{0, 0, 7, 5, 1}}},
        {"empty boxes dropped", {{1, 1, 0, 5, 0}, {2, 2, 5, 5, 0}}, 1, 1, {{2, 2, 5, 5, 1}}},
    };
    for (const Case &c : cases) {
        std::vector<MotionRect> boxes = c.in;
        merge_and_scale(boxes, c.sx, c.sy);
        EXPECT_EQ(boxes, c.out) << c.what;
    }
}

// The square moves by (12, 6), and the box must follow by the same amount, from (95, 95) to (107,
// 101). The tracker gets a colour frame but a gray template.
TEST(MotionDetector, TemplateTrackerFollowsAndStopsAtTheEdge)
{
    cv::Mat frame = scene({320, 240}, {100, 100, 20, 20}, true);
    cv::Mat gray;
    cv::cvtColor(frame, gray, cv::COLOR_RGB2GRAY);
    // The square with a margin of 5 pixels around it. The clone gives the template its own pixels
    // instead of a view into gray.
    cv::Mat templ = gray(cv::Rect(95, 95, 30, 30)).clone();
    cv::Mat moved = scene({320, 240}, {112, 106, 20, 20}, true);
    cv::Rect box(95, 95, 30, 30);
    track_template(moved, templ, box);
    EXPECT_EQ(box, cv::Rect(107, 101, 30, 30));
    EXPECT_EQ(templ.size(), cv::Size(30, 30));

    // The box has left the frame: the window cannot hold the template.
    cv::Rect gone(330, 100, 30, 30);
    // A plain Mat assignment would share the pixels, and the comparison below would pass even if
    // the tracker had overwritten the template.
    const cv::Mat before = templ.clone();
    track_template(moved, templ, gone);
    EXPECT_EQ(gone, cv::Rect(330, 100, 30, 30));
    EXPECT_EQ(cv::countNonZero(before != templ), 0);
}

// --- monitoring rules ----------------------------------------------------------------------

TEST(MonitoringRules, PointInPolygonSquare)
{
    // Points on the left and top edges count as inside, those on the right and bottom edges as
    // outside. Two squares sharing an edge therefore never both claim a point on it.
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case
    {
        cv::Point p;
        bool inside;
    } cases[] = {{{0, 5}, true},   {{5, 0}, true},   {{0, 0}, true},   {{10, 5}, false}, {{5, 10}, false},
                 {{5, 5}, true},   {{-1, 5}, false}, {{10, 10}, false}, {{9, 9}, true}};
    for (const Case &c : cases)
        EXPECT_EQ(point_in_polygon(c.p, square), c.inside) << c.p;
}

TEST(MonitoringRules, SidesAndSegmentIntersections)
{
    // The sign is that of the cross product: for the line (0, 0) to (10, 0) and the point (5, 5)
    // it is 10 * 5 = 50. With y pointing down, positive lies below a line drawn to the right.
    EXPECT_GT(point_line_side({{0, 0}, {10, 0}}, {5, 5}), 0);
    EXPECT_LT(point_line_side({{0, 0}, {10, 0}}, {5, -5}), 0);
    // The line counts as endless: a point beyond its end but in line with it still gives 0.
    EXPECT_EQ(point_line_side({{0, 0}, {10, 0}}, {20, 0}), 0);
    // Measured against the first two points alone this would be positive; a line without exactly
    // two points gives 0 instead.
    EXPECT_EQ(point_line_side({{0, 0}, {10, 0}, {5, 5}}, {5, 5}), 0);
    // The product is 4 * 10^18, which overflows 32 bits but fits into 64.
    EXPECT_GT(point_line_side({{0, 0}, {2000000000, 0}}, {0, 2000000000}), 0) << "sign kept for huge values";

    struct Case
    {
        const char *what;
        Points a, b;
        bool crosses;
    };
    // Only a true crossing counts: touching, a shared end and lying on top of each other do not.
    // Lines without exactly two points never cross anything.
    const std::vector<Case> cases = {
        {"crossing in the middles", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true},
        {"shared end point", {{0, 0}, {10, 10}}, {{10, 10}, {20, 0}}, false},
        {"T touch", {{0, 0}, {10, 0}}, {{5, 0}, {5, 10}}, false},
        {"collinear overlap", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, false},
        {"apart", {{0, 0}, {1, 1}}, {{5, 5}, {6, 0}}, false},
        {"three points", {{0, 0}, {10, 10}, {20, 0}}, {{0, 10}, {10, 0}}, false},
        {"one point", {{0, 0}}, {{0, 10}, {10, 0}}, false},
        {"empty lines", {}, {}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(intersection(c.a, c.b), c.crosses) << c.what;
}

TEST(MonitoringRules, LineAndBox)
{
    const MotionRect box{10, 10, 20, 20, 0};
    struct Case
    {
        const char *what;
        Points line;
        bool meets;
    };
    // A line meets the box if one end lies inside or if it crosses the box. The line through the
    // box has both ends outside and needs the crossing test. The box covers 10 to 29 in both
    // directions, so (30, 30) is already outside.
    const std::vector<Case> cases = {
        {"inside the box", {{12, 12}, {20, 25}}, true},
        {"through the box", {{0, 20}, {40, 20}}, true},
        {"one end inside", {{15, 15}, {50, 15}}, true},
        {"beside the box", {{0, 0}, {0, 40}}, false},
        {"far edge excluded for the inside test", {{30, 30}, {30, 30}}, false},
        {"three points", {{0, 20}, {40, 20}, {50, 50}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rect_line_intersection(c.line, box), c.meets) << c.what;
}

TEST(MonitoringRules, BoxesWithForegroundStayInsideTheMask)
{
    cv::Mat mask = cv::Mat::zeros(100, 100, CV_8UC1);
    mask.at<uint8_t>(50, 50) = 255;
    mask.at<uint8_t>(98, 98) = 255;
    const std::vector<MotionRect> boxes = {
        {40, 40, 20, 20, 1},   // covers (50, 50)
        {0, 0, 10, 10, 1},     // empty area
        {120, 120, 10, 10, 1}, // wholly outside
        {90, 90, 50, 50, 1},   // reaches past the edge: cut to the mask, (98, 98) inside
        {-20, 45, 100, 10, 1}, // negative origin: examined from column 0
        {99, 99, 5, 5, 1},     // starts on the last pixel
    };
    // The box at (90, 90) is cut to columns and rows 90..99 only for the search; the result holds
    // the box as it was passed in, and the input order is kept. The last box covers just the pixel
    // (99, 99), which is 0.
    const auto selected = rects_with_foreground(boxes, mask);
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0], boxes[0]);
    EXPECT_EQ(selected[1], boxes[3]);
    EXPECT_EQ(selected[2], boxes[4]);

    // One alarm for each selected box, all with index 0 because this rule has no zones.
    const auto alarms = motion_alarms(boxes, mask);
    ASSERT_EQ(alarms.size(), 3u);
    EXPECT_EQ(alarms[0].ruleIndex, 0);
    EXPECT_TRUE(motion_alarms({}, mask).empty());
}

TEST(MonitoringRules, BoxesInRegion)
{
    const Points square = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    const std::vector<MotionRect> boxes = {
        {150, 150, 10, 10, 1}, // inside
        {0, 0, 10, 10, 1},     // outside
        {50, 50, 300, 300, 1}, // holds the whole region: its vertices are inside the box
        {90, 140, 20, 20, 1},  // top-right corner inside
        {150, 50, 10, 290, 1}, // crosses the region, no corner inside: the centre is
    };
    // Three tests are needed. The large box has its centre at (200, 200), which the edge rule puts
    // outside the square, so only the region's vertices inside the box select it. The tall box has
    // its corners at y = 50 and 340, both outside, and is found by its centre (155, 195).
    const auto selected = rects_in_region(boxes, square);
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_EQ(selected[0], boxes[0]);
    EXPECT_EQ(selected[1], boxes[2]);
    EXPECT_EQ(selected[2], boxes[3]);
    EXPECT_EQ(selected[3], boxes[4]);
    EXPECT_TRUE(rects_in_region(boxes, {{0, 0}, {300, 300}}).empty());

    const std::vector<MonitorZone> zones = {{{{0, 0}, {5, 0}, {5, 5}}, 0}, {square, 0}};
    // One alarm for each pair of zone and box, zone by zone: one box for the small triangle and
    // four for the square make five.
    const auto alarms = region_alarms(boxes, zones);
    ASSERT_EQ(alarms.size(), 5u);
    EXPECT_EQ(alarms[0].ruleIndex, 0); // the small box in the first zone
    EXPECT_EQ(alarms[1].ruleIndex, 1);
}

// The overlap is compared with the area of either box, not with their union: the small detection
// covers 1 % of the track, but all of itself lies in the overlap, so it continues the track.
TEST(MonitoringRules, TracksContinueAtHalfOverlapNotAThird)
{
    struct Case
    {
        const char *what;
        MotionRect track, detection;
        bool continues;
    } cases[] = {
        {"half of the track", {0, 0, 10, 10, 0}, {5, 0, 10, 10, 1}, true},
        {"a third of each", {0, 0, 30, 10, 0}, {20, 0, 30, 10, 1}, false},
        {"small detection inside a large track", {0, 0, 100, 100, 0}, {10, 10, 10, 10, 1}, true},
        {"touching", {0, 0, 10, 10, 0}, {10, 0, 10, 10, 1}, false},
    };
    for (const Case &c : cases) {
        // The track starts with one point. Two points afterwards mean it was continued; one means
        // it was dropped and the detection started a new track at the same place in the list.
        std::vector<MotionTrack> tracks = {{c.track.x, c.track.y, c.track.width, c.track.height, {{1, 1}}}};
        std::vector<MotionRect> detections = {c.detection};
        update_tracks_limited(detections, tracks);
        ASSERT_EQ(tracks.size(), 1u) << c.what;
        EXPECT_EQ(tracks[0].x, c.detection.x) << c.what;
        EXPECT_EQ(tracks[0].trajectory.size(), c.continues ? 2u : 1u) << c.what;
        EXPECT_EQ(tracks[0].trajectory.back(), box_centre(c.detection)) << c.what;
        // A continued track clears the detection's flag, so fresh marks the detections that no
        // track has claimed.
        EXPECT_EQ(detections[0].fresh, c.continues ? 0 : 1) << c.what;
    }
}

TEST(MonitoringRules, LimitedTrackerCapsTracksAndTrajectories)
{
    // 16 tracks each continued by its own detection, and one more detection unmatched.
    std::vector<MotionTrack> tracks;
    std::vector<MotionRect> detections;
    // The tracks lie 100 pixels apart and each detection is shifted by 1, so it overlaps 9 of 10
    // columns of its own track and none of another.
    for (int i = 0; i < 16; ++i) {
        tracks.push_back({i * 100, 0, 10, 10, {}});
        // The x of a point is its age in the list. Once the update appends a 17th point and drops
        // the oldest, the first x must be 1.
        for (int k = 0; k < 16; ++k)
            tracks.back().trajectory.push_back({k, i});
        detections.push_back({i * 100 + 1, 0, 10, 10, 1});
    }
    detections.push_back({5000, 5000, 10, 10, 1});
    update_tracks_limited(detections, tracks);
    EXPECT_EQ(tracks.size(), 16u) << "the unmatched detection starts no 17th track";
    for (const MotionTrack &t : tracks) {
        EXPECT_EQ(t.trajectory.size(), 16u);
        EXPECT_EQ(t.trajectory.front(), cv::Point(1, t.trajectory.front().y)) << "the oldest point dropped";
    }
    EXPECT_EQ(detections.back().fresh, 1);

    // With 15 continued, one new track still fits.
    tracks.resize(15);
    // Removes the detection that belonged to the 16th track; otherwise two unmatched detections
    // would compete for the one free place.
    detections.erase(detections.begin() + 15);
    // The previous update cleared the flags of the matched detections, so they are set again as
    // for a new frame.
    for (MotionRect &d : detections)
        d.fresh = 1;
    update_tracks_limited(detections, tracks);
    EXPECT_EQ(tracks.size(), 16u);
    EXPECT_EQ(tracks.back().x, 5000);
}

TEST(MonitoringRules, UnlimitedTrackerTrajectoryCapsPerBranch)
{
    std::vector<MotionTrack> tracks = {{0, 0, 10, 10, {}}};
    for (int k = 0; k < 40; ++k)
        tracks[0].trajectory.push_back({k, 0});
    // Same size: followed, trajectory cut at 30.
    std::vector<MotionRect> same = {{1, 0, 10, 10, 1}};
    // The cap removes at most one point for each update: 40 points lose the oldest, gain one and
    // stay at 40 instead of being cut to 30 at once.
    update_tracks(same, tracks);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].trajectory.size(), 40u) << "one point dropped, one appended";
    for (int k = 0; k < 20; ++k) {
        std::vector<MotionRect> d = {{1, 0, 10, 10, 1}};
        update_tracks(d, tracks);
    }
    EXPECT_EQ(tracks[0].trajectory.size(), 40u) << "a long trajectory only loses one point per frame";

    std::vector<MotionTrack> small = {{0, 0, 10, 10, {{5, 5}}}};
    for (int k = 0; k < 40; ++k) {
        // The detection repeats the track's own box, so the track stays on the same-size path for
        // all 40 updates and its points fill up to the cap.
        std::vector<MotionRect> d = {{small[0].x, small[0].y, small[0].width, small[0].height, 1}};
        update_tracks(d, small);
    }
    EXPECT_EQ(small[0].trajectory.size(), 30u);
    // A detection much larger than the track: damped box, trajectory grows to 33.
    for (int k = 0; k < 10; ++k) {
        // Double width and height make four times the area. The track then takes only a quarter of
        // the new size: 0.25 * 20 + 0.75 * 10 = 12.5, cut to 12.
        std::vector<MotionRect> big = {{small[0].x, small[0].y, small[0].width * 2, small[0].height * 2, 1}};
        // The update overwrites the track, so the old width is copied first for the expected
        // value.
        const MotionTrack before = small[0];
        update_tracks(big, small);
        ASSERT_EQ(small.size(), 1u);
        EXPECT_EQ(small[0].width, int(0.25 * big[0].width + 0.75 * before.width));
    }
    EXPECT_EQ(small[0].trajectory.size(), 33u);

    std::vector<MotionRect> unmatched = {{500, 500, 10, 10, 1}};
    // The old track is dropped when nothing matches it, and the detection takes its place as a new
    // track.
    update_tracks(unmatched, small);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].x, 500);
}

// Mode 0 reports the detections that meet the line, modes 1 and 2 the tracks that came from one
// side, and any start on the line counts for both. For (10, 50) the side is 100 * 40 = 4000, so
// positive lies to the left of this downward line.
TEST(MonitoringRules, LineCrossingModes)
{
    const Points line = {{50, 0}, {50, 100}};
    const MotionRect onLine{40, 40, 20, 20, 0};
    const std::vector<MotionTrack> tracks = {
        {40, 40, 20, 20, {{10, 50}, {30, 50}}}, // came from the left (side > 0)
        {40, 40, 20, 20, {{90, 50}}},           // came from the right (side < 0)
        {40, 40, 20, 20, {{50, 80}}},           // started on the line
        {0, 0, 10, 10, {{5, 5}}},               // does not meet the line
    };
    const std::vector<MotionRect> detections = {onLine, {0, 0, 10, 10, 1}};
    struct Case
    {
        uint8_t mode;
        // Only the number of hits can be compared with these indexes, because the three tracks on
        // the line share the same box.
        std::vector<size_t> tracksHit; // indexes; for mode 0 the detections
    } cases[] = {{0, {0}}, {1, {0, 2}}, {2, {1, 2}}, {3, {}}};
    for (const Case &c : cases) {
        const auto hits = line_crossing_check(tracks, detections, {line, c.mode});
        ASSERT_EQ(hits.size(), c.tracksHit.size()) << "mode " << int(c.mode);
        for (const MotionRect &h : hits) {
            EXPECT_EQ(h, (MotionRect{40, 40, 20, 20, 0})) << "mode " << int(c.mode);
        }
    }
    // A line of three points is refused even in mode 0, although the second detection lies on its
    // path.
    EXPECT_TRUE(line_crossing_check(tracks, detections, {{{0, 0}, {1, 1}, {2, 2}}, 0}).empty());
}

TEST(MonitoringRules, RegionCrossingPerEdge)
{
    const Points square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const MotionRect onLeftEdge{-10, 40, 20, 20, 0};
    const std::vector<MotionTrack> entering = {{-10, 40, 20, 20, {{-50, 50}}}};
    const std::vector<MotionTrack> leaving = {{-10, 40, 20, 20, {{50, 50}}}};
    // This box reaches from -10 to 10 in both directions and so meets the top and the left edge.
    // Each edge is examined on its own and reports the track once, which gives two hits.
    const std::vector<MotionTrack> corner = {{-10, -10, 20, 20, {{-50, -50}}}};

    struct Case
    {
        const char *what;
        std::vector<MotionTrack> tracks;
        uint8_t mode;
        size_t hits;
    };
    const std::vector<Case> cases = {
        {"entering from outside", entering, 1, 1},
        {"entering is not leaving", entering, 2, 0},
        {"leaving from inside", leaving, 2, 1},
        {"leaving is not entering", leaving, 1, 0},
        {"a corner meets two edges", corner, 1, 2},
        {"mode 3", entering, 3, 0},
    };
    // No detections are passed, so the hits in modes 1 and 2 come from the tracks alone. The
    // track's recorded point decides the direction: (-50, 50) is outside the square, (50, 50)
    // inside.
    for (const Case &c : cases)
        EXPECT_EQ(region_crossing_check(c.tracks, {}, {square, c.mode}).size(), c.hits) << c.what;

    // Mode 0 reports detections, once per edge they meet.
    EXPECT_EQ(region_crossing_check({}, {onLeftEdge}, {square, 0}).size(), 1u);
    EXPECT_EQ(region_crossing_check({}, {{-10, -10, 20, 20, 1}}, {square, 0}).size(), 2u);
    // Two points do not make a region, so nothing is reported even with a track and a detection
    // given.
    EXPECT_TRUE(region_crossing_check(entering, {onLeftEdge}, {{{0, 0}, {1, 1}}, 1}).empty());
}

// Nothing was processed, so there are no detections. Running the tracker with an empty list would
// drop the unmatched track; the alarm functions must leave the list as it is instead.
TEST(MonitoringRules, CrossingAlarmsWithoutDetectionsKeepTheTracks)
{
    ImageContourAnalyzer detector;
    detector.tracks().push_back({1, 2, 3, 4, {{0, 0}}});
    const std::vector<MonitorZone> zones = {{{{0, 0}, {10, 10}}, 0}};
    EXPECT_TRUE(line_crossing_alarms(detector, zones).empty());
    EXPECT_TRUE(region_crossing_alarms(detector, zones).empty());
    ASSERT_EQ(detector.tracks().size(), 1u);
    EXPECT_EQ(detector.tracks()[0].x, 1);
}

} // namespace
