#pragma once

#include "FaceCameraSdk.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// A face camera inside the process, for tests: it opens any address, records every library
// call in order, and delivers face-target reports to the registered callback from a thread
// of its own, as the real library does.
class FaceCameraLoopback : public FaceCameraSdkBackend
{
public:
    struct Face
    {
        uint16_t left, top, width, height;
    };

    int openResult = 7;      // connection handle answered by open (0: failure)
    int playResult = 3;      // real-play handle (-1: failure)
    int drawResult = 0;
    int callbackResult = 0;
    int closeResult = 0;
    uint8_t connectedState = 1;

    int setup() override;
    void cleanup() override;
    int open(const char *ip, uint16_t port, const char *user, const char *password) override;
    int startRealPlay(int handle, int window) override;
    int setDrawTargetRect(int handle, int on) override;
    int setFaceTargetCallback(int handle, VZLPRC_FACE_TARGET_CALLBACK callback, void *user) override;
    void stopRealPlay(int playHandle) override;
    int close(int handle) override;
    int isConnected(int handle, uint8_t *state) override;

    // The report bytes for these faces.
    static std::vector<uint8_t> report(const std::vector<Face> &faces);
    // Hands `bytes` to the registered callback on a new thread and waits for it to return.
    // False when no callback is registered.
    bool deliver(const std::vector<uint8_t> &bytes);

    // Every call so far, one line each ("open 10.0.0.5:80 admin", "close 7").
    std::vector<std::string> calls() const;

private:
    void note(const std::string &line);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    VZLPRC_FACE_TARGET_CALLBACK m_callback = nullptr;
    void *m_user = nullptr;
    int m_handle = 0;
};
