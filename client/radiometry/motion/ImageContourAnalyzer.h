#pragma once

#include "MotionRandom.h"
#include "MotionRecords.h"

#include <opencv2/core.hpp>

#include <vector>

// Finds moving objects in a stream of frames and reports each as a box in frame
// coordinates. Per pixel a background model of 20 gray samples (a ViBe variant): background
// when at least 2 samples lie within the radius; seeded from the first frame, renewed at
// random, with a per-pixel counter that lets long-standing foreground fade into the
// background. Frames wider than 320 pixels are processed at 320 × 240. Detection starts with
// the fifth frame. A frame of another processed size than the model's restarts the model.
class ImageContourAnalyzer
{
public:
    static constexpr int SampleCount = 20;
    static constexpr int WarmUpFrames = 5;

    ImageContourAnalyzer();
    ~ImageContourAnalyzer();

    // One frame: 8-bit, three channels (R, G, B) or one gray channel. Other frames are
    // refused with a log line and leave no detections.
    void Process(const cv::Mat &frame);
    void SetRadius(int radius) { m_radius = radius; }
    int radius() const { return m_radius; }
    cv::Mat GetMask() { return m_mask; }

    const std::vector<MotionRect> &detections() const { return m_detections; }
    std::vector<MotionTrack> &tracks() { return m_tracks; }
    int frameCounter() const { return m_frameCounter; }
    const cv::Mat &sample(int k) const { return m_samples[k]; }
    const cv::Mat &foregroundCounter() const { return m_counter; }

    void InitModel(const cv::Mat &gray);
    void InitSamples(const cv::Mat &gray);
    void Classify(const cv::Mat &gray);
    void Update(const cv::Mat &gray);

private:
    std::vector<MotionRect> m_detections;
    std::vector<MotionTrack> m_tracks;
    int m_frameCounter = 0;
    int m_radius = 10;
    cv::Mat m_samples[SampleCount];
    cv::Mat m_counter;
    cv::Mat m_mask;
    MotionRandom m_random{0xFFFFFFFFu};
    cv::Mat m_gray, m_small, m_work;
};

// Box blur with a size × size kernel, then binary threshold at trunc(level × 255).
void blur_threshold(cv::Mat &image, int size, float level);

// The upright bounding boxes of the minimum-area rectangles of the mask's outer contours,
// kept when both sides are greater than 4 (fresh flag 0).
std::vector<MotionRect> contour_boxes(const cv::Mat &mask);

// One pass of merging overlapping boxes, then scaling the survivors (fresh flag 1).
void merge_and_scale(std::vector<MotionRect> &boxes, float sx, float sy);

// Follows one box by normalised correlation in a window three times its size; the template
// becomes the gray pixels under the new box. A window that cannot hold the template (the box
// has left the frame) leaves box and template unchanged.
void track_template(const cv::Mat &frame, cv::Mat &templ, cv::Rect &box);
