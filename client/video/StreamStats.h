#pragma once

#include <atomic>

// Per-window stream statistics of the window controller. The RTP receiver, the decoder and
// the measurement session add to them from their own threads while the window reads and
// zeroes them for its status line, so every field is atomic. The suspend flag only makes
// writers skip while the window builds its text; a count lost around a reset is acceptable.
struct StreamStats
{
    // A float counter several threads add to without a lock.
    class FloatCounter
    {
    public:
        FloatCounter &operator+=(float v)
        {
            float old = m_value.load(std::memory_order_relaxed);
            while (!m_value.compare_exchange_weak(old, old + v, std::memory_order_relaxed)) {
            }
            return *this;
        }
        FloatCounter &operator=(float v)
        {
            m_value.store(v, std::memory_order_relaxed);
            return *this;
        }
        float load() const { return m_value.load(std::memory_order_relaxed); }
        operator float() const { return load(); }

    private:
        std::atomic<float> m_value{0.0f};
    };

    std::atomic<bool> suspended{false}; // while set, counters are not updated
    std::atomic<int> videoFrameCount{0};
    std::atomic<int> videoWidth{0};
    std::atomic<int> videoHeight{0};
    FloatCounter videoReceivedBytes;
    FloatCounter streamReceivedBytes;
    std::atomic<int> streamFrameCount{0};
    std::atomic<int> streamWidth{0};
    std::atomic<int> streamHeight{0};

    bool isSuspended() const { return suspended.load(); }
    void setSuspended(bool on) { suspended.store(on); }

    // The measurement stream's share: bytes and frames added, the frame size kept.
    void addStreamFrames(float bytes, int frames, int width, int height)
    {
        if (isSuspended())
            return;
        streamReceivedBytes += bytes;
        streamFrameCount.fetch_add(frames, std::memory_order_relaxed);
        streamWidth.store(width, std::memory_order_relaxed);
        streamHeight.store(height, std::memory_order_relaxed);
    }

    void zero()
    {
        videoFrameCount = 0;
        videoWidth = 0;
        videoHeight = 0;
        videoReceivedBytes = 0.0f;
        streamReceivedBytes = 0.0f;
        streamFrameCount = 0;
        streamWidth = 0;
        streamHeight = 0;
    }
    void reset()
    {
        zero();
        setSuspended(false);
    }
};
