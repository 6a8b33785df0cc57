// Options, callbacks, queries and data-link control.
#include "ChannelContext.h"
#include "ChannelLog.h"
#include "DataLinks.h"

#include "DeviceRecords.h"
#include "LittleEndian.h"

#include <cstring>

namespace {

uint32_t capabilities(CHANNEL_CONTEXT *ch)
{
    std::lock_guard<std::recursive_mutex> guard(ch->lock);
    return ch->haveDeviceInfo ? LittleEndian::u32(ch->deviceInfo.data() + DEVICE_INFO::kOffsetCapabilities) : 0;
}

const uint32_t kLinkBits[3] = {0x02, 0x04, 0x08};
const char *const kLinkLines[3] = {"DUZ-SDK: Support CAPABILITY_TEMP_STREM", "DUZ-SDK: Support CAPABILITY_RAW_FRAME_STREAM",
                                   "DUZ-SDK: Support CAPABILITY_JPEG_STREAM"};

// Stores the start argument and starts the link when the camera offers it.
int startLink(CHANNEL_CONTEXT *ch, int k, const CHANNEL_LINK_START &start)
{
    ch->links[k].start = start;
    if (!(capabilities(ch) & kLinkBits[k]))
        return 0;
    ChannelLog("%s", kLinkLines[k]);
    StartDataLink(&ch->links[k], ch);
    return 1;
}

template <typename F>
int setCallback(AtomicCallback<F> &slot, void *argument, const char *name)
{
    slot = reinterpret_cast<F>(argument);
    ChannelLog("DUZ-SDK: ,%s , %s", name, "Success");
    return 1;
}

} // namespace

extern "C" {

int32_t DUZ_ChannelWrite(CHANNEL_CONTEXT *ch, int32_t code, void *argument)
{
    return ChannelWriteCode(ch, code, argument);
}

int32_t DUZ_ChannelSetOpt(CHANNEL_CONTEXT *ch, int32_t option, void *argument)
{
    if (!ch)
        return 0;
    ChannelCallbacks &cb = ch->cb;
    switch (option) {
    case 0: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        std::memset(ch->message, 0, sizeof ch->message);
        if (argument)
            std::memcpy(ch->message, argument, strnlen(static_cast<const char *>(argument), 255));
        return 1;
    }
    case 1:
        if (!argument)
            return 0;
        ch->readerBusy = *static_cast<const int32_t *>(argument);
        return 1;
    case 2:
        if (!argument)
            return 0;
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            ch->userValue = static_cast<int32_t *>(argument);
        }
        return 1;
    case 15:
    case 17:
    case 19: {
        const int k = (option - 15) / 2;
        if (!argument || !ch->connected || DataLinkRunning(&ch->links[k]))
            return 0;
        return startLink(ch, k, *static_cast<const CHANNEL_LINK_START *>(argument));
    }
    case 16:
    case 18:
    case 20: {
        CHANNEL_LINK &link = ch->links[(option - 16) / 2];
        if (!link.thread.joinable())
            return 0;
        StopDataLink(&link);
        return 1; // stopped
    }
    default:
        break;
    }
    // Callbacks: a null argument unregisters, so a host can tear down what a callback uses.
    switch (option) {
    case 3:
        return setCallback(cb.log, argument, "OT_SetFunLogPrint");
    case 4:
        return setCallback(cb.raw, argument, "OT_SetFunGetRaw");
    case 5:
        return setCallback(cb.gray, argument, "OT_SetFunGetGray");
    case 6:
        return setCallback(cb.rgb, argument, "OT_SetFunGetRGB");
    case 7:
        return setCallback(cb.jpeg, argument, "OT_SetFunGetJpg");
    case 8:
        return setCallback(cb.command, argument, "OT_SetFunGetCmd");
    case 9:
        return setCallback(cb.mtData, argument, "OT_SetFunGetMtData");
    case 10:
        return setCallback(cb.event, argument, "OT_SetFunGetEvent");
    case 11:
        return setCallback(cb.marker, argument, "OT_SetFunGetPztMarker");
    case 12:
        return setCallback(cb.mtParaChanged, argument, "OT_SetFunMtParaDataChanged");
    case 13:
        return setCallback(cb.serial, argument, "OT_SetFunDeviceSerialData");
    case 14:
        return setCallback(cb.heartbeat, argument, "OT_SetFunHeartbeatInterruption");
    case 21:
        return setCallback(cb.grayHigh, argument, "OT_SetFunGetDspGrayHighTemperProperty");
    case 22:
        return setCallback(cb.grayAlarm, argument, "OT_SetFunGetGrayAlarm");
    case 23:
        return setCallback(cb.infrared, argument, "OT_SetFunInfraredData");
    case 24:
        return setCallback(cb.rectAlarm, argument, "OT_SetRectAlarm");
    default:
        return 0;
    }
}

int32_t DUZ_ChannelGetOpt(CHANNEL_CONTEXT *ch, int32_t option, void *output)
{
    if (!ch || !output)
        return 0;
    switch (option) {
    case 0: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        ch->message[255] = 0;
        std::memcpy(output, ch->message, std::strlen(ch->message));
        return 1;
    }
    case 1:
        *static_cast<int32_t *>(output) = ch->readerBusy;
        return 1;
    case 2: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (!ch->userValue)
            return 0;
        *static_cast<int32_t *>(output) = *ch->userValue;
        return 1;
    }
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return 1;
    default:
        return 0;
    }
}

int32_t DUZ_ChannelQuery(CHANNEL_CONTEXT *ch, int32_t code, void *output)
{
    if (!ch || !output)
        return 0;
    switch (code) {
    case 0: {
        const int32_t v = ch->open;
        *static_cast<int32_t *>(output) = v;
        return v;
    }
    case 1: {
        const int32_t v = ch->connected;
        *static_cast<int32_t *>(output) = v;
        return v;
    }
    case 2:
        *static_cast<float *>(output) = ch->replyAge;
        return 1;
    default:
        return 0;
    }
}

int32_t DUZ_ChannelPerform(CHANNEL_CONTEXT *ch, int32_t action, void *argument)
{
    if (!ch)
        return 0;
    if (action >= 0 && action <= 2) {
        if (!argument)
            return 0;
        const CHANNEL_LINK_START start = *static_cast<const CHANNEL_LINK_START *>(argument);
        CHANNEL_LINK &link = ch->links[action];
        if (start.enable == 1) {
            if (ch->connected && !DataLinkRunning(&link))
                startLink(ch, action, start);
        } else if (link.thread.joinable()) {
            StopDataLink(&link);
        }
        return 1;
    }
    if (action == 3 && argument)
        ChannelLog("DUZ-SDK:  ENABLE_FTP_DOWNLOAD == 0");
    return 0;
}

} // extern "C"
