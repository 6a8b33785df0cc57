/*
 * Keeps the arrival times of recent pictures and derives a rate from the intervals between them.
 * Adding and asking both drop outdated times under one lock, so pictures may arrive on one thread
 * while another asks.
 */
#include "FrameRateMeter.h"

#include <chrono>
#include <cmath>

int64_t FrameRateMeter::NowMs()
{
    // The steady clock keeps changes of the system time out of the intervals.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameRateMeter::AddPicture()
{
    AddPicture(NowMs());
}

void FrameRateMeter::AddPicture(int64_t nowMs)
{
    std::lock_guard<std::mutex> l(lock);
    pictures.push_back(nowMs);
    while (pictures.size() > kMaxPictures || (!pictures.empty() && nowMs - pictures.front() > kWindowMs))
        pictures.pop_front();
}

double FrameRateMeter::Rate() const
{
    return Rate(NowMs());
}

double FrameRateMeter::Rate(int64_t nowMs) const
{
    std::lock_guard<std::mutex> l(lock);
    while (!pictures.empty() && nowMs - pictures.front() > kWindowMs)
        pictures.pop_front();
    if (pictures.size() < 2)
        return -1;
    // A stream that stopped a while ago has no rate now.
    if (nowMs - pictures.back() > kWindowMs / 2)
        return -1;
    const int64_t span = pictures.back() - pictures.front();
    if (span < kLeastSpanMs)
        return -1;
    // The rate counts intervals, not pictures: 26 pictures 40 ms apart span 1000 ms and give 25.0.
    return static_cast<double>(pictures.size() - 1) * 1000.0 / static_cast<double>(span);
}

void FrameRateMeter::Reset()
{
    std::lock_guard<std::mutex> l(lock);
    pictures.clear();
}

int FrameRateMeter::RecordingRate(int recordRate, double measured)
{
    // From 0.5 up lround gives at least 1, so the measurement never yields rate 0; -1 falls
    // through to recordRate.
    if (measured >= 0.5)
        return static_cast<int>(std::lround(measured));
    return recordRate;
}
