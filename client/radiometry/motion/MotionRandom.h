#pragma once

#include <cstdint>

// OpenCV's multiply-with-carry generator (cv::RNG), kept here so the model's draws do not
// depend on the OpenCV build: state = low32(state) × 4,164,903,690 + high32(state); each draw
// yields the new low 32 bits.
class MotionRandom
{
public:
    explicit MotionRandom(uint64_t seed = 0xFFFFFFFFu) : m_state(seed ? seed : 0xFFFFFFFFull) {}

    uint32_t next()
    {
        m_state = uint64_t(uint32_t(m_state)) * 4164903690u + (m_state >> 32);
        return uint32_t(m_state);
    }

    uint64_t state() const { return m_state; }

private:
    uint64_t m_state;
};
