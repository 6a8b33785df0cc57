/*
 * Finds moving objects by comparing each picture with stored gray samples per pixel. Process is
 * the entry point: it reduces the frame to a blurred gray picture, builds the model from the first
 * one or updates it from later ones, and after the warm-up turns the foreground mask into
 * contours, merged boxes and frame coordinates. InitModel and InitSamples must run before Update,
 * which reads and writes the sample, counter and mask planes they set up at the picture's size.
 * track_template stands apart: it follows a single box by correlation and uses none of the model's
 * state.
 */
#include "ImageContourAnalyzer.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

// Neighbour offsets of the 3 × 3 neighbourhood (centre included); rows and columns are drawn
// independently.
constexpr int RowOffset[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
// Both tables hold -1, 0 and 1 three times each, so an index drawn modulo 9 gives the three
// offsets practically equal weight.
constexpr int ColumnOffset[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0};

constexpr int ProcessWidth = 320;
constexpr int ProcessHeight = 240;
constexpr int MatchesNeeded = 2;
constexpr int FadeAfter = 20;  // foreground frames before the pixel may update its own samples
constexpr int UpdateChance = 20;
constexpr int SpreadChance = 100;

} // namespace

ImageContourAnalyzer::ImageContourAnalyzer() = default;
ImageContourAnalyzer::~ImageContourAnalyzer() = default;

void ImageContourAnalyzer::Process(const cv::Mat &frame)
{
    // Cleared before the checks, so refused frames and warm-up frames report nothing instead of
    // the previous frame's boxes.
    m_detections.clear();
    if (frame.empty() || frame.depth() != CV_8U || (frame.channels() != 3 && frame.channels() != 1)) {
        qWarning("Reruvere-VID: motion detector: frame refused (%dx%d, type %d)", frame.cols, frame.rows, frame.type());
        return;
    }
    if (frame.channels() == 3)
        cv::cvtColor(frame, m_gray, cv::COLOR_RGB2GRAY);
    else
        frame.copyTo(m_gray);

    float sx = 1.0f, sy = 1.0f;
    const cv::Mat *gray = &m_gray;
    if (m_gray.cols > ProcessWidth) {
        cv::resize(m_gray, m_small, cv::Size(ProcessWidth, ProcessHeight), 0, 0, cv::INTER_LINEAR);
        // The small picture has a fixed shape, so each axis needs its own factor: a 1,280 x 720
        // frame gives sx = 4 and sy = 3.
        sx = float(m_gray.cols) / ProcessWidth;
        sy = float(m_gray.rows) / ProcessHeight;
        gray = &m_small;
    }
    cv::blur(*gray, m_work, cv::Size(3, 3));

    if (m_frameCounter != 0 && m_work.size() != m_mask.size())
        m_frameCounter = 0; // the model holds another size: start again

    if (m_frameCounter == 0) {
        InitModel(m_work);
        InitSamples(m_work);
        m_frameCounter = 1;
    } else {
        Update(m_work);
        // Stops at 5, which equals WarmUpFrames, so the count cannot overflow in a long run.
        if (m_frameCounter <= 4)
            ++m_frameCounter;
    }

    if (m_frameCounter >= WarmUpFrames) {
        blur_threshold(m_mask, 5, 0.3f);
        m_detections = contour_boxes(m_mask);
        merge_and_scale(m_detections, sx, sy);
    }
}

void ImageContourAnalyzer::InitModel(const cv::Mat &gray)
{
    for (cv::Mat &s : m_samples)
        s = cv::Mat::zeros(gray.size(), CV_8UC1);
    m_counter = cv::Mat::zeros(gray.size(), CV_8UC1);
    m_mask = cv::Mat::zeros(gray.size(), CV_8UC1);
}

void ImageContourAnalyzer::InitSamples(const cv::Mat &gray)
{
    // A local generator with a fixed seed: the same first picture gives the same samples, and
    // m_random is not advanced.
    MotionRandom random(0xFFFFFFFFu);
    // The outermost pixels are left out here and in the loops below, because a neighbour offset of
    // -1 or 1 would otherwise reach outside the picture.
    for (int y = 1; y < gray.rows - 1; ++y)
        for (int x = 1; x < gray.cols - 1; ++x)
            for (cv::Mat &s : m_samples) {
                // Separate statements fix the order of the two draws; as arguments of one call
                // their order would be unspecified.
                const uint32_t r1 = random.next();
                const uint32_t r2 = random.next();
                s.at<uint8_t>(y, x) = gray.at<uint8_t>(y + RowOffset[r1 % 9], x + ColumnOffset[r2 % 9]);
            }
}

void ImageContourAnalyzer::Classify(const cv::Mat &gray)
{
    const uint8_t *samples[SampleCount];
    for (int y = 1; y < gray.rows - 1; ++y) {
        const uint8_t *g = gray.ptr<uint8_t>(y);
        uint8_t *m = m_mask.ptr<uint8_t>(y);
        for (int k = 0; k < SampleCount; ++k)
            samples[k] = m_samples[k].ptr<uint8_t>(y);
        for (int x = 1; x < gray.cols - 1; ++x) {
            int matches = 0;
            // Stops at the second match, so background pixels rarely need all 20 samples. The
            // comparison is strict: with radius 10 a difference of 9 matches and 10 does not.
            for (int k = 0; k < SampleCount && matches < MatchesNeeded; ++k)
                if (std::abs(int(samples[k][x]) - int(g[x])) < m_radius)
                    ++matches;
            m[x] = matches >= MatchesNeeded ? 0 : 255;
        }
    }
}

void ImageContourAnalyzer::Update(const cv::Mat &gray)
{
    // The whole picture is classified before any sample changes, so samples renewed below take
    // effect only with the next frame.
    Classify(gray);
    cv::Mat spread = m_mask.clone();
    // Works on a copy so that m_mask keeps the raw classification. Away from the border a pixel
    // passes when at least 8 of its 25 neighbours are foreground: 8 x 255 / 25 rounds to 82, above
    // the threshold of 81, while 7 give 71.
    blur_threshold(spread, 5, 0.32f);
    for (int y = 1; y < gray.rows - 1; ++y) {
        const uint8_t *g = gray.ptr<uint8_t>(y);
        const uint8_t *s = spread.ptr<uint8_t>(y);
        uint8_t *m = m_mask.ptr<uint8_t>(y);
        uint8_t *c = m_counter.ptr<uint8_t>(y);
        for (int x = 1; x < gray.cols - 1; ++x) {
            if (s[x] != 0) {
                ++c[x];
                m[x] = 255;
                // The draw is made only once the counter has passed 20, so the first possible
                // renewal comes with the 21st foreground frame in a row.
                if (c[x] > FadeAfter && m_random.next() % UpdateChance == 0)
                    m_samples[m_random.next() % SampleCount].at<uint8_t>(y, x) = g[x];
            } else {
                // A single background frame ends the run; fading has to start counting again.
                c[x] = 0;
                if (m_random.next() % UpdateChance == 0)
                    m_samples[m_random.next() % SampleCount].at<uint8_t>(y, x) = g[x];
                if (m_random.next() % SpreadChance == 0) {
                    const uint32_t a = m_random.next();
                    const uint32_t b = m_random.next();
                    const uint32_t k = m_random.next();
                    // Writes this pixel's gray into a neighbour's samples, which lets background
                    // grow into areas wrongly held as foreground, such as the place an object has
                    // left.
                    m_samples[k % SampleCount].at<uint8_t>(y + RowOffset[a % 9], x + ColumnOffset[b % 9]) = g[x];
                }
            }
        }
    }
}

void blur_threshold(cv::Mat &image, int size, float level)
{
    cv::blur(image, image, cv::Size(size, size));
    cv::threshold(image, image, double(int(level * 255)), 255, cv::THRESH_BINARY);
}

std::vector<MotionRect> contour_boxes(const cv::Mat &mask)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::vector<MotionRect> boxes;
    for (const auto &contour : contours) {
        // The rotated rectangle can reach past the contour, so the box may start at a negative
        // coordinate; merge_and_scale clamps that to 0.
        const cv::Rect r = cv::minAreaRect(contour).boundingRect();
        if (r.width > 4 && r.height > 4)
            boxes.push_back({r.x, r.y, r.width, r.height, 0});
    }
    return boxes;
}

void merge_and_scale(std::vector<MotionRect> &boxes, float sx, float sy)
{
    for (size_t i = 0; i < boxes.size(); ++i) {
        MotionRect &a = boxes[i];
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (a.width == 0 || a.height == 0)
                break;
            MotionRect &b = boxes[j];
            const cv::Rect ra(a.x, a.y, a.width, a.height), rb(b.x, b.y, b.width, b.height);
            const cv::Rect both = ra & rb;
            if (both.width > 0 && both.height > 0) {
                const cv::Rect u = ra | rb;
                // The union moves into the later box and the earlier one is emptied, so the outer
                // loop still compares the grown box with those after it. Boxes already passed are
                // not compared again.
                b.x = u.x;
                b.y = u.y;
                b.width = u.width;
                b.height = u.height;
                a.width = 0;
                a.height = 0;
            }
        }
    }
    std::vector<MotionRect> kept;
    for (const MotionRect &b : boxes) {
        if (b.width == 0 || b.height == 0)
            continue;
        MotionRect s;
        s.x = std::max(0, int32_t(float(b.x) * sx));
        s.y = std::max(0, int32_t(float(b.y) * sy));
        s.width = int32_t(float(b.width) * sx);
        s.height = int32_t(float(b.height) * sy);
        s.fresh = 1;
        kept.push_back(s);
    }
    boxes.swap(kept);
}

void track_template(const cv::Mat &frame, cv::Mat &templ, cv::Rect &box)
{
    if (frame.empty() || templ.empty() || frame.depth() != CV_8U)
        return;
    cv::Mat gray;
    if (frame.channels() == 3)
        cv::cvtColor(frame, gray, cv::COLOR_RGB2GRAY);
    else if (frame.channels() == 1)
        gray = frame;
    else
        return;
    // Works out to box.x - box.width: with x = 100 and width = 40 the window runs from 60 to 180
    // before it is cut to the picture.
    const int left = int(box.x + box.width * 0.5 - 3 * box.width * 0.5);
    const int top = int(box.y + box.height * 0.5 - 3 * box.height * 0.5);
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int width = std::min(left + 3 * box.width, gray.cols) - x0;
    const int height = std::min(top + 3 * box.height, gray.rows) - y0;
    // matchTemplate needs a window at least as large as the template; a window wholly outside the
    // picture has a negative side and also ends here.
    if (width < templ.cols || height < templ.rows || templ.type() != gray.type())
        return; // the box has left the frame: nothing to match
    cv::Mat score;
    cv::matchTemplate(gray(cv::Rect(x0, y0, width, height)), templ, score, cv::TM_CCOEFF_NORMED);
    cv::Point best;
    cv::minMaxLoc(score, nullptr, nullptr, nullptr, &best);
    // Only the position follows the best score; the box keeps its width and height.
    box.x = x0 + best.x;
    box.y = y0 + best.y;
    const cv::Rect inside = box & cv::Rect(0, 0, gray.cols, gray.rows);
    if (inside.area() > 0)
        templ = gray(inside).clone();
}
