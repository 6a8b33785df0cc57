// Life cycle exports of the channel library: version, start-up, create, open, close, destroy.
#include "ChannelContext.h"
#include "ChannelLog.h"
#include "ChannelPlatform.h"
#include "ChannelThreads.h"
#include "ChannelTiming.h"
#include "DataLinks.h"

#include "DUZ_SDK_MT.h"
#include "qj_IRRawImgProcess.h"

#include <atomic>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {
std::atomic<int> g_initialised{0};
char g_version[64];

// Start-up steps that exist only on the cameras' home platform: no ICMP helper to bind and
// no host firewall to change; both only leave their lines.
void BindIcmp() { ChannelLog("DUZ-SDK: ICMP echo functions not bound"); }

void FirewallStep()
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    ChannelLog("DUZ-SDK: Try To Add FireWall : Exe Path:%s", n > 0 ? path : "");
    ChannelLog("DUZ-SDK: firewall left unchanged");
}

template <typename T>
void allocate(std::vector<T> &v, size_t n)
{
    try {
        v.assign(n, T{});
    } catch (const std::bad_alloc &) {
        v.clear();
    }
}
} // namespace

ChannelTiming &channelTiming()
{
    static ChannelTiming timing;
    return timing;
}

extern "C" {

const char *DUZ_ChannelVersion(void)
{
    snprintf(g_version, sizeof g_version, "%s", "DUZ-SDK V4.0.0.5-Build_20191024 16:00");
    return g_version;
}

int32_t DUZ_ChannelInit(void)
{
    BindIcmp();
    ChannelLog("DUZ-SDK: *****This is DUZ Windows SDK *****");
    ChannelLog("DUZ-SDK: Get Program Bits: %d", int(sizeof(void *) * 8));
    g_initialised = 1;
    FirewallStep();
    return 1;
}

void DUZ_ChannelQuit(void) {}

CHANNEL_CONTEXT *DUZ_ChannelCreate(void)
{
    CHANNEL_CONTEXT *ch = new (std::nothrow) CHANNEL_CONTEXT;
    if (!ch)
        return nullptr;
    allocate(ch->rawCopy, kRawCopyBytes);
    allocate(ch->jpegCopy, kJpegCopyBytes);
    allocate(ch->rgbCopy, kRgbCopyBytes);
    allocate(ch->tempFrame, kTempFrameBytes / sizeof(float));
    allocate(ch->mtParam, kMtParamBytes);
    allocate(ch->mtWork, size_t(qj_MTLibGetNeedMemSize()));
    allocate(ch->deviceInfo, kDeviceInfoBytes);
    allocate(ch->dspConfig, kDspConfigBytes);
    allocate(ch->firmware, kFirmwareBytes);
    ch->pipeline.reset(new (std::nothrow) qj_IRRawImgProcess);
    for (int k = 0; k < 3; ++k) {
        ch->links[k].kind = k;
        ch->links[k].channel = ch;
    }
    return ch;
}

int32_t DUZ_ChannelClose(CHANNEL_CONTEXT *ch)
{
    if (!ch)
        return 0;
    // Links first, while the command link still carries their closing stream attributes.
    for (CHANNEL_LINK &link : ch->links)
        StopDataLink(&link);
    ch->open = 0;
    ch->commandThread.joinBeforeDestruction(kThreadEndRoundMs);
    return 1;
}

void DUZ_ChannelDestory(CHANNEL_CONTEXT *ch)
{
    if (!ch)
        return;
    // A host that destroys an open channel gets it closed first: no thread outlives the record.
    DUZ_ChannelClose(ch);
    delete ch;
}

int32_t DUZ_ChannelOpen(CHANNEL_CONTEXT *ch, CHANNEL_OPEN_PARAM *param)
{
    if (!ch || !g_initialised || !param)
        return 0;
    char address[16];
    std::memcpy(address, param->deviceAddress, 16);
    address[15] = 0;
    if (ch->open && ch->commandThread.joinable()) {
        // A healthy channel stays as it is; Open reports whether it is connected within the time-out.
        ChannelLog("DUZ-SDK:  channel is open");
    } else {
        // The previous command thread has left its loop and ends its helper threads.
        if (!ch->commandThread.joinWithin(kReopenWaitMs)) {
            ChannelLog("DUZ-SDK:  previous channel thread still ending; not opened");
            return 0;
        }
        ChannelLog("DUZ-SDK:  sizeof(DEVICE_INFO) = %d", int(kDeviceInfoBytes));
        std::memcpy(ch->address, address, 16);
        ch->commandPort = param->commandPort;
        ch->reserved3 = param->reserved3;
        ch->reserved5 = param->reserved5;
        ch->jpegOnConnect = param->jpegOnConnect;
        ch->heartbeatMode = param->heartbeatMode;
        ch->heartbeatTimeout = param->heartbeatTimeout;
        ch->colourOrder = param->colourByteOrder;
        ch->connectTimeoutMs = param->connectTimeoutMs;
        if (param->reservedWordsFlag)
            std::memcpy(ch->reservedWords, param->reservedWords, sizeof ch->reservedWords);
        ch->capabilityMode = param->capabilityMode;
        ChannelLog("DUZ-SDK:  CapabilitySet = %d", ch->capabilityMode);
        if (ch->capabilityMode == 1)
            for (int k = 0; k < 3; ++k)
                ch->links[k].start = param->linkStart[k];
        if (!ChannelPlatform::isOnline(ch->address, ch->commandPort, ch->connectTimeoutMs)) {
            ChannelLog("DUZ-SDK: Device Is Not Online!  Failure -- Connect To %s:%d -- %dms ", ch->address,
                       ch->commandPort, ch->connectTimeoutMs);
            ChannelLog("DUZ-SDK: Leave Tcp Thread!");
            return 0;
        }
        ch->connected = 0;
        ch->open = 1;
        ch->commandThread.start([ch] { TcpThread(ch); });
    }
    const uint32_t started = ChannelPlatform::tickMs();
    for (;;) {
        if (ch->connected)
            return 1;
        if (uint32_t(ChannelPlatform::tickMs() - started) >= uint32_t(std::max(ch->connectTimeoutMs, 0)))
            return ch->connected.load();
        ChannelPlatform::sleepMs(1);
    }
}

} // extern "C"

void DUZ_GetDeviceList() {}
void DUZ_SearchDeviceList() {}
