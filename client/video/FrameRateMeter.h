#pragma once
// The rate at which pictures really arrive, over the last few seconds. Recordings take it
// in place of the device record's frame rate when the two disagree, so a file plays as
// long as it was recorded.
#include <cstdint>
#include <deque>
#include <mutex>

class FrameRateMeter
{
public:
    static constexpr int64_t kWindowMs = 3000;  // pictures older than this are forgotten
    static constexpr int64_t kLeastSpanMs = 900; // a shorter span gives no rate yet
    static constexpr size_t kMaxPictures = 512;

    void AddPicture();
    void AddPicture(int64_t nowMs);
    // Pictures per second over the window, or -1 while it holds less than kLeastSpanMs.
    double Rate() const;
    double Rate(int64_t nowMs) const;
    void Reset();

    // The rate to record at: the measured one, rounded, whenever there is one; the device
    // record's otherwise.
    static int RecordingRate(int recordRate, double measured);

    static int64_t NowMs();

private:
    mutable std::mutex lock;
    mutable std::deque<int64_t> pictures;
};
