#include "FaceCameraLoopback.h"

#include "JoinableWorker.h"

namespace {
constexpr int kCallbackRoundMs = 1000;
} // namespace

void FaceCameraLoopback::note(const std::string &line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(line);
}

std::vector<std::string> FaceCameraLoopback::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int FaceCameraLoopback::setup()
{
    note("setup");
    return 0;
}

void FaceCameraLoopback::cleanup() { note("cleanup"); }

int FaceCameraLoopback::open(const char *ip, uint16_t port, const char *user, const char *)
{
    // The password is not recorded.
    note("open " + std::string(ip ? ip : "") + ":" + std::to_string(port) + " " + (user ? user : ""));
    return openResult;
}

int FaceCameraLoopback::startRealPlay(int handle, int window)
{
    note("play " + std::to_string(handle) + " " + std::to_string(window));
    return playResult;
}

int FaceCameraLoopback::setDrawTargetRect(int handle, int on)
{
    note("draw " + std::to_string(handle) + " " + std::to_string(on));
    return drawResult;
}

int FaceCameraLoopback::setFaceTargetCallback(int handle, VZLPRC_FACE_TARGET_CALLBACK callback, void *user)
{
    note("callback " + std::to_string(handle));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_user = user;
    m_handle = handle;
    return callbackResult;
}

void FaceCameraLoopback::stopRealPlay(int playHandle) { note("stop " + std::to_string(playHandle)); }

int FaceCameraLoopback::close(int handle)
{
    note("close " + std::to_string(handle));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = nullptr;
    m_user = nullptr;
    return closeResult;
}

int FaceCameraLoopback::isConnected(int handle, uint8_t *state)
{
    note("state " + std::to_string(handle));
    if (state)
        *state = connectedState;
    return 0;
}

std::vector<uint8_t> FaceCameraLoopback::report(const std::vector<Face> &faces)
{
    std::vector<uint8_t> out(12 + 24 * faces.size(), 0);
    const auto put16 = [&out](size_t at, uint16_t v) {
        out[at] = uint8_t(v & 0xFF);
        out[at + 1] = uint8_t(v >> 8);
    };
    const uint32_t n = uint32_t(faces.size());
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = uint8_t(n >> (8 * i));
    for (size_t i = 0; i < faces.size(); ++i) {
        const size_t at = 12 + 24 * i;
        put16(at, faces[i].left);
        put16(at + 2, faces[i].top);
        put16(at + 4, faces[i].width);
        put16(at + 6, faces[i].height);
    }
    return out;
}

bool FaceCameraLoopback::deliver(const std::vector<uint8_t> &bytes)
{
    VZLPRC_FACE_TARGET_CALLBACK callback;
    void *user;
    int handle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
        user = m_user;
        handle = m_handle;
    }
    if (!callback)
        return false;
    // The callback is the caller's and uses its state: waited for to its return, a log line
    // each round it overruns.
    JoinableWorker library("face camera callback");
    library.start([&] { callback(handle, bytes.data(), bytes.size(), user); });
    library.joinBeforeDestruction(kCallbackRoundMs);
    return true;
}
