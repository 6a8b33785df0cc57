#pragma once

#include "DUZ_SDK_CHANNEL.h"
#include "GrayConverter.h"
#include "JoinableWorker.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct LockedAssembler;
class qj_IRRawImgProcess;

// Sizes of the channel's own buffers.
constexpr size_t kRawCopyBytes = 1u << 20;
constexpr size_t kJpegCopyBytes = 1u << 20;
constexpr size_t kRgbCopyBytes = 3u << 20;
constexpr size_t kTempFrameBytes = 4u << 20;
constexpr size_t kMtParamBytes = 10240;
constexpr size_t kDeviceInfoBytes = 1704;
constexpr size_t kDspConfigBytes = 164;
constexpr size_t kFirmwareBytes = 136;
// Rounds of a wait for a channel thread that works on the record to its end.
constexpr int kThreadEndRoundMs = 1000;
// How long an open waits for the last command thread to end before it refuses.
constexpr int kReopenWaitMs = 3000;
constexpr size_t kImgInfoBytes = 260;
constexpr size_t kExtraHeadBytes = 108;
constexpr size_t kGrayAlarmBytes = 36;
constexpr size_t kRectAlarmBytes = 84;
constexpr size_t kPointBytes = 60;
constexpr size_t kLineBytes = 84;
constexpr size_t kTempTableEntries = 131;

// One data link of a channel (kind 0 temperature, 1 raw frame, 2 JPEG).
struct CHANNEL_LINK
{
    JoinableWorker thread{"channel data link"};
    std::atomic<int> run{0};
    uint8_t tcp = 1;
    int kind = 0;
    std::atomic<int> port{9527};
    int frameRate = 1;
    CHANNEL_CONTEXT *channel = nullptr;
    CHANNEL_LINK_START start{};
};

// A callback address that host threads set while channel threads call it.
template <typename F>
struct AtomicCallback
{
    std::atomic<F> f{nullptr};
    AtomicCallback() = default;
    AtomicCallback(const AtomicCallback &o) : f(o.f.load()) {}
    AtomicCallback &operator=(F v)
    {
        f.store(v);
        return *this;
    }
    operator F() const { return f.load(); }
    template <typename... A>
    void operator()(A... args) const
    {
        if (F g = f.load())
            g(args...);
    }
};

// Callbacks in the order of the channel record.
struct ChannelCallbacks
{
    AtomicCallback<CHANNEL_LOG_CB> log;
    AtomicCallback<CHANNEL_RAW_CB> raw;
    AtomicCallback<CHANNEL_PICTURE_CB> gray;
    AtomicCallback<CHANNEL_PICTURE_CB> rgb;
    AtomicCallback<CHANNEL_EVENT_CB> event;
    AtomicCallback<CHANNEL_MARKER_CB> marker;
    AtomicCallback<CHANNEL_MTPARA_CB> mtParaChanged;
    AtomicCallback<CHANNEL_SERIAL_CB> serial;
    AtomicCallback<CHANNEL_HEARTBEAT_CB> heartbeat;
    AtomicCallback<CHANNEL_JPEG_CB> jpeg;
    AtomicCallback<CHANNEL_CMD_CB> command;
    AtomicCallback<CHANNEL_MTDATA_CB> mtData;
    AtomicCallback<CHANNEL_GRAY_HIGH_CB> grayHigh;
    AtomicCallback<CHANNEL_GRAY_ALARM_CB> grayAlarm;
    AtomicCallback<CHANNEL_INFRARED_CB> infrared;
    AtomicCallback<CHANNEL_RECT_ALARM_CB> rectAlarm;
};

// The channel record: everything one open camera connection keeps. Flags that threads
// poll are atomics; buffers and records are written and copied under `lock`.
struct CHANNEL_CONTEXT
{
    std::atomic<int> open{0};
    std::atomic<int> connected{0};
    std::atomic<int> readerBusy{0};
    int32_t *userValue = nullptr;
    char address[16] = {};
    int32_t commandPort = 0;
    int32_t reserved3 = 0;
    std::atomic<int> measurePort{0};
    int32_t jpegOnConnect = 0;
    std::atomic<int> loginPending{0};
    int32_t reserved5 = -1;
    std::atomic<float> replyAge{0.f};
    int32_t heartbeatMode = 0;
    int32_t heartbeatTimeout = 0;
    int32_t reservedWords[9] = {};
    int32_t colourOrder = 0;
    JoinableWorker commandThread{"channel command"};
    JoinableWorker measureThread{"channel measurement"};
    JoinableWorker processThread{"channel processing"};
    std::atomic<int> commandSocket{-1};
    std::atomic<int> measureSocket{-1};
    // Held while the measurement socket is used from another thread and while it is closed,
    // so a datagram never goes out on a closed (or reused) descriptor.
    std::mutex measureSocketLock;

    std::vector<uint8_t> deviceInfo;      // 1704 bytes
    bool haveDeviceInfo = false;
    std::vector<uint8_t> dspConfig;       // 164 bytes
    std::atomic<int> dspArrived{0};
    std::vector<uint8_t> firmware;        // 136 bytes
    bool haveFirmware = false;

    std::atomic<LockedAssembler *> commandAssembler{nullptr};
    std::atomic<LockedAssembler *> measureAssembler{nullptr};
    ChannelCallbacks cb;

    std::vector<uint8_t> rawCopy;         // 16-bit grays
    int32_t rawLength = 0, rawWidth = 0, rawHeight = 0;
    std::vector<uint8_t> jpegCopy;
    int32_t jpegLength = 0;
    std::vector<uint8_t> rgbCopy;
    int32_t rgbLength = 0, rgbWidth = 0, rgbHeight = 0;
    std::vector<float> tempFrame;
    int32_t tempLength = 0, tempWidth = 0, tempHeight = 0;

    std::atomic<int> tempDataFlag{0};
    std::atomic<int> mtParamFlag{0};
    uint16_t pointCount = 0, lineCount = 0, rectCount = 0;
    std::vector<uint8_t> points, lines, rects;
    std::vector<uint8_t> rectAlarmRecord;
    RECT_ALARM_INFO rectAlarmInfo{};
    uint8_t imgInfo[kImgInfoBytes] = {};
    uint8_t extraHead[kExtraHeadBytes] = {};
    std::vector<uint8_t> mtParam;
    int32_t mtParamLength = 0;
    int32_t currentPreset = 0;
    char message[256] = {};
    std::unique_ptr<qj_IRRawImgProcess> pipeline;
    std::vector<uint8_t> mtWork;
    uint8_t grayAlarm[kGrayAlarmBytes] = {};
    std::atomic<int> grayAlarmBusy{0};
    std::atomic<int> rgbWanted{0};
    CHANNEL_IMG_SUMMARY summary{};
    GrayConverter converter;
    int32_t capabilityMode = 0;
    CHANNEL_LINK links[3];
    std::atomic<int> deviceTextBusy{0};
    char deviceText[32] = {};
    int32_t pendingCode = 0;
    uint8_t pendingBytes[4] = {};
    float tempTable[kTempTableEntries] = {};
    int32_t connectTimeoutMs = 0;

    std::recursive_mutex lock;
    std::mutex sendLock;
};

// Send one write code from inside the library (login, heart-beat, link attributes).
int32_t ChannelWriteCode(CHANNEL_CONTEXT *ch, int32_t code, const void *argument);
