#include "FaceCameraSdk.h"

#include <atomic>

namespace {

// No face camera on this platform: the library sets up, but no camera ever opens.
class NoDeviceBackend : public FaceCameraSdkBackend
{
public:
    int setup() override { return 0; }
    void cleanup() override {}
    int open(const char *, uint16_t, const char *, const char *) override { return 0; }
    int startRealPlay(int, int) override { return -1; }
    int setDrawTargetRect(int, int) override { return -1; }
    int setFaceTargetCallback(int, VZLPRC_FACE_TARGET_CALLBACK, void *) override { return -1; }
    void stopRealPlay(int) override {}
    int close(int) override { return -1; }
    int isConnected(int, uint8_t *state) override
    {
        if (state)
            *state = 0;
        return -1;
    }
};

NoDeviceBackend noDevice;
std::atomic<FaceCameraSdkBackend *> current{&noDevice};

FaceCameraSdkBackend &backend() { return *current.load(std::memory_order_acquire); }

} // namespace

void FaceCameraSdk::setBackend(FaceCameraSdkBackend *b) { current.store(b ? b : &noDevice, std::memory_order_release); }

int VzLPRClient_Setup() { return backend().setup(); }
void VzLPRClient_Cleanup() { backend().cleanup(); }
int VzLPRClient_Open(const char *ip, uint16_t port, const char *user, const char *password)
{
    return backend().open(ip, port, user, password);
}
int VzLPRClient_StartRealPlay(int handle, int window) { return backend().startRealPlay(handle, window); }
int VzLPRClient_FaceSetIsDrawTargetRect(int handle, int on) { return backend().setDrawTargetRect(handle, on); }
int VzLPRClient_SetFaceTargetInfoCallBack(int handle, VZLPRC_FACE_TARGET_CALLBACK callback, void *user)
{
    return backend().setFaceTargetCallback(handle, callback, user);
}
void VzLPRClient_StopRealPlay(int playHandle) { backend().stopRealPlay(playHandle); }
int VzLPRClient_Close(int handle) { return backend().close(handle); }
int VzLPRClient_IsConnected(int handle, uint8_t *state) { return backend().isConnected(handle, state); }
