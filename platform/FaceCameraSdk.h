#pragma once

#include <cstddef>
#include <cstdint>

// The face-detection camera library (VzLPRSDK) as the client calls it. There is no such
// device on this platform: by default every call answers as the library does without a
// camera (set-up succeeds, open fails). Tests install a backend, e.g. FaceCameraLoopback.
//
// Face-target report handed to the callback (little-endian): u32 face count at 0, then from
// offset 12 one 24-byte record per face: u16 left, top, width, height, 16 bytes not read.
// The callback also gets the report's length in bytes so a reader never runs past it.
using VZLPRC_FACE_TARGET_CALLBACK = void (*)(int handle, const uint8_t *report, size_t length, void *user);

class FaceCameraSdkBackend
{
public:
    virtual ~FaceCameraSdkBackend() = default;
    virtual int setup() = 0;
    virtual void cleanup() = 0;
    virtual int open(const char *ip, uint16_t port, const char *user, const char *password) = 0;
    virtual int startRealPlay(int handle, int window) = 0;
    virtual int setDrawTargetRect(int handle, int on) = 0;
    virtual int setFaceTargetCallback(int handle, VZLPRC_FACE_TARGET_CALLBACK callback, void *user) = 0;
    virtual void stopRealPlay(int playHandle) = 0;
    virtual int close(int handle) = 0;
    virtual int isConnected(int handle, uint8_t *state) = 0;
};

namespace FaceCameraSdk {
// Installs `backend` (nullptr: the built-in one without a device). Not thread-safe: set it
// before any client uses the library.
void setBackend(FaceCameraSdkBackend *backend);
} // namespace FaceCameraSdk

int VzLPRClient_Setup();
void VzLPRClient_Cleanup();
int VzLPRClient_Open(const char *ip, uint16_t port, const char *user, const char *password);
int VzLPRClient_StartRealPlay(int handle, int window);
int VzLPRClient_FaceSetIsDrawTargetRect(int handle, int on);
int VzLPRClient_SetFaceTargetInfoCallBack(int handle, VZLPRC_FACE_TARGET_CALLBACK callback, void *user);
void VzLPRClient_StopRealPlay(int playHandle);
int VzLPRClient_Close(int handle);
int VzLPRClient_IsConnected(int handle, uint8_t *state);
