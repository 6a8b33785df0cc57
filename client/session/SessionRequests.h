#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// Requests of a device-kind-0 camera waiting for the measurement loop's next pass. The GUI
// thread stores them, the session thread takes them; one mutex guards all. A later value of
// the same request replaces a waiting one, so the camera always gets what the operator set
// last (reboot and zero calibration are one request however often asked; a virtual key is an
// event and a second one is refused while the first waits).
struct LocalParamsRequest
{
    int index = 0;
    int emissivityX1000 = 0;
    float reflTemp = 0;
    int distanceX10 = 0;
    bool operator==(const LocalParamsRequest &o) const
    {
        return index == o.index && emissivityX1000 == o.emissivityX1000 && reflTemp == o.reflTemp
            && distanceX10 == o.distanceX10;
    }
};

struct HighTempProtectRequest
{
    int enable = 0;
    int stall = 0;
    float tempA = 0;
    float tempB = 0;
    int mode = 0;
};

struct AgcRequest
{
    int mode = 0;
    float max = 0;
    float min = 0;
};

struct PendingRequests
{
    std::optional<float> emissivity;
    std::optional<float> reflTemp;
    std::optional<uint32_t> distanceX10;
    std::optional<uint8_t> humidityPercent;
    std::optional<float> tempRevise;
    // One per object type: 0 point, 1 line, 2 box.
    std::optional<LocalParamsRequest> localParams[3];
    std::optional<HighTempProtectRequest> highTempProtect;
    std::optional<int> colorRule;
    std::optional<int> virtualKey;
    bool reboot = false;
    bool zero = false;
    std::optional<std::array<uint8_t, 13>> netInfo;
    std::optional<std::array<uint8_t, 64>> account;
    std::optional<int> rawFpsX10;
    std::optional<int> videoFps;
    std::optional<AgcRequest> agc;
    std::optional<std::vector<float>> oneClick;
};

class SessionRequests
{
public:
    // Runs `change` on the waiting requests under the lock.
    template <typename F> void update(F change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_pending);
    }
    PendingRequests snapshot() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending;
    }
    // Everything waiting, handed to the loop; nothing waits afterwards.
    PendingRequests take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PendingRequests out = m_pending;
        m_pending = PendingRequests{};
        return out;
    }
    void clear() { take(); }

private:
    mutable std::mutex m_mutex;
    PendingRequests m_pending;
};
