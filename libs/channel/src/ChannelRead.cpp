// Read codes: copies of what the channel keeps, made under the reader-busy flag and the lock.
#include "ChannelContext.h"
#include "ChannelData.h"
#include "ChannelLog.h"
#include "ChannelPlatform.h"

#include "DeviceRecords.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

const char kNoTempData[] = "Temp. data has not arrived";

// Sets the reader-busy flag and holds the lock for one copy.
struct ReaderScope
{
    CHANNEL_CONTEXT *ch;
    std::lock_guard<std::recursive_mutex> guard;
    explicit ReaderScope(CHANNEL_CONTEXT *c) : ch(c), guard(c->lock) { ch->readerBusy = 1; }
    ~ReaderScope() { ch->readerBusy = 0; }
};

bool needTempData(CHANNEL_CONTEXT *ch, const char *failureFormat)
{
    if (ch->tempDataFlag)
        return true;
    std::lock_guard<std::recursive_mutex> guard(ch->lock);
    std::memset(ch->message, 0, sizeof ch->message);
    std::memcpy(ch->message, kNoTempData, sizeof kNoTempData);
    if (failureFormat)
        ChannelLog(failureFormat, kNoTempData);
    return false;
}

float tempAt(const float *t, int w, int x, int y) { return t[size_t(y) * size_t(w) + size_t(x)]; }

void lineStats(const float *t, int w, int x0, int y0, int x1, int y1, float &mx, float &mn, float &avg)
{
    const int n = std::max(1, std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
    float v = tempAt(t, w, x0, y0);
    mx = mn = v;
    double sum = v;
    double x = x0, y = y0;
    const double dx = double(x1 - x0) / n, dy = double(y1 - y0) / n;
    for (int i = 0; i < n; ++i) {
        x += dx;
        y += dy;
        v = tempAt(t, w, int(x), int(y + 0.5));
        mx = std::max(mx, v);
        mn = std::min(mn, v);
        sum += v;
    }
    avg = float(sum / (n + 1));
}

void areaStats(const float *t, int w, int x0, int y0, int x1, int y1, float &mx, float &mn, float &avg)
{
    const int xa = std::min(x0, x1), xb = std::max(x0, x1), ya = std::min(y0, y1), yb = std::max(y0, y1);
    mx = -1e30f;
    mn = 1e30f;
    double sum = 0;
    long n = 0;
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const float v = tempAt(t, w, x, y);
            mx = std::max(mx, v);
            mn = std::min(mn, v);
            sum += v;
            ++n;
        }
    avg = n ? float(sum / double(n)) : 0.f;
}

void evaluateObjects(CHANNEL_CONTEXT *ch, CHANNEL_MARKERS *m)
{
    const int w = ch->tempWidth, h = ch->tempHeight;
    const float *t = ch->tempFrame.data();
    for (DUZ_MT_POINT &p : m->points) {
        if (p.CtrlFlag && p.stPt.x < w && p.stPt.y < h)
            p.Temper = tempAt(t, w, p.stPt.x, p.stPt.y);
        else
            p.CtrlFlag = 0;
    }
    for (DUZ_MT_LINE &l : m->lines) {
        if (l.CtrlFlag && l.StartPt.x < w && l.StartPt.y < h && l.EndPt.x < w && l.EndPt.y < h)
            lineStats(t, w, l.StartPt.x, l.StartPt.y, l.EndPt.x, l.EndPt.y, l.MaxTemper, l.MinTemper, l.AvgTemper);
        else
            l.CtrlFlag = 0;
    }
    for (DUZ_MT_RECT &r : m->rects) {
        if (r.CtrlFlag && r.StartPt.x < w && r.StartPt.y < h && r.EndPt.x < w && r.EndPt.y < h
            && r.StartPt.x != r.EndPt.x && r.StartPt.y != r.EndPt.y)
            areaStats(t, w, r.StartPt.x, r.StartPt.y, r.EndPt.x, r.EndPt.y, r.MaxTemper, r.MinTemper, r.AvgTemper);
        else
            r.CtrlFlag = 0;
    }
}

int readLensPosition(CHANNEL_CONTEXT *ch, int32_t code, int32_t *arg)
{
    arg[0] = 0;
    const int32_t timeout = arg[2];
    if (timeout > 0) {
        ch->dspArrived = 0;
        ChannelWriteCode(ch, 1055, nullptr);
        const uint32_t started = ChannelPlatform::tickMs();
        while (!ch->dspArrived) {
            if (int32_t(ChannelPlatform::tickMs() - started) >= timeout) {
                ChannelLog("DSP刷新是否成功%d,超时时间:%0.3f", 0, double(timeout));
                return 0;
            }
            ChannelPlatform::sleepMs(1);
        }
        ChannelLog("DSP刷新是否成功%d,超时时间:%0.3f", 1, double(uint32_t(ChannelPlatform::tickMs() - started)));
    }
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        arg[1] = ch->dspConfig.size() >= kDspConfigBytes
                     ? LittleEndian::u16(ch->dspConfig.data() + (code == 25 ? 100 : 112))
                     : 0;
    }
    arg[0] = 1;
    ChannelLog(code == 25 ? "DUZ-SDK: RTR_GetAbsFocusLensPos: Success " : "DUZ-SDK: RTR_GetAbsZoomLensPos: Success ");
    return 1;
}

int copyFrame(CHANNEL_CONTEXT *ch, CHANNEL_FRAME_BUFFER *fb, const void *data, int32_t &length, int32_t w, int32_t h)
{
    if (length <= 0 || !fb->buffer)
        return 0;
    std::memcpy(fb->buffer, data, size_t(length));
    fb->length = length;
    fb->width = w;
    fb->height = h;
    length = 0;
    (void)ch;
    return 1;
}

} // namespace

extern "C" int32_t DUZ_ChannelRead(CHANNEL_CONTEXT *ch, int32_t code, void *argument)
{
    if (!ch || !argument)
        return 0;
    auto *fb = static_cast<CHANNEL_FRAME_BUFFER *>(argument);
    auto *i32 = static_cast<int32_t *>(argument);
    switch (code) {
    case 1: {
        ReaderScope r(ch);
        return copyFrame(ch, fb, ch->rawCopy.data(), ch->rawLength, ch->rawWidth, ch->rawHeight);
    }
    case 2: {
        ReaderScope r(ch);
        return copyFrame(ch, fb, ch->jpegCopy.data(), ch->jpegLength, ch->rawWidth, ch->rawHeight);
    }
    case 3: {
        if (!needTempData(ch, nullptr))
            return 0;
        ReaderScope r(ch);
        MakeImgSummary(ch->imgInfo, static_cast<CHANNEL_IMG_SUMMARY *>(argument));
        return 1;
    }
    case 4:
    case 5:
    case 6: {
        static const char *lines[] = {"DUZ-SDK: RTR_GetMaxPointCount Error: %s", "DUZ-SDK: RTR_GetMaxLineCount Error: %s",
                                      "DUZ-SDK: RTR_GetMaxRectCount Error: %s"};
        if (!needTempData(ch, lines[code - 4]))
            return 0;
        ReaderScope r(ch);
        *i32 = code == 4 ? ch->pointCount : code == 5 ? ch->lineCount : ch->rectCount;
        return 1;
    }
    case 7:
    case 8:
    case 9: {
        if (!needTempData(ch, nullptr))
            return 0;
        ReaderScope r(ch);
        const int32_t index = i32[0];
        const int count = code == 7 ? ch->pointCount : code == 8 ? ch->lineCount : ch->rectCount;
        const std::vector<uint8_t> &v = code == 7 ? ch->points : code == 8 ? ch->lines : ch->rects;
        const size_t size = code == 7 ? kPointBytes : kLineBytes;
        if (index < 0 || index >= count || v.size() < size_t(index + 1) * size)
            return 0;
        std::memcpy(i32 + 1, v.data() + size_t(index) * size, size);
        return 1;
    }
    case 10: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (!ch->haveDeviceInfo)
            return 0;
        // The name is copied with its terminator, at most 32 bytes.
        char name[33] = {};
        std::memcpy(name, ch->deviceInfo.data() + DEVICE_INFO::kOffsetDevName, 32);
        std::memcpy(argument, name, std::strlen(name) + 1);
        return 1;
    }
    case 11: {
        if (!needTempData(ch, "DUZ-SDK: Error: %s"))
            return 0;
        ReaderScope r(ch);
        auto *a = static_cast<CHANNEL_OBJ_ALARM *>(argument);
        const uint8_t *part = nullptr;
        if (a->kind == 0 && a->index >= 0 && a->index < ch->pointCount)
            part = ch->points.data() + size_t(a->index) * kPointBytes + 28;
        else if (a->kind == 1 && a->index >= 0 && a->index < ch->lineCount)
            part = ch->lines.data() + size_t(a->index) * kLineBytes + 52;
        else if (a->kind == 2 && a->index >= 0 && a->index < ch->rectCount)
            part = ch->rects.data() + size_t(a->index) * kLineBytes + 52;
        if (part) {
            a->alarmType = LittleEndian::s32(part);
            a->high = LittleEndian::f32(part + 8);
            a->low = LittleEndian::f32(part + 12);
            a->enabled = int32_t(LittleEndian::u32(part + 4) & 1);
            return 1;
        }
        if (a->kind == 3) {
            a->alarmType = LittleEndian::s32(ch->imgInfo + 108);
            a->high = LittleEndian::f32(ch->imgInfo + 116);
            a->low = LittleEndian::f32(ch->imgInfo + 120);
            a->enabled = int32_t(LittleEndian::u32(ch->imgInfo + 112) & 1);
            return 1;
        }
        return 0;
    }
    case 12: {
        if (!ch->mtParamFlag) {
            ChannelLog("DUZ-SDK: RTR_GetMtParaData Error: %s", "Mt Para Data has not arrived");
            return 0;
        }
        ReaderScope r(ch);
        if (!fb->buffer || ch->mtParamLength <= 0)
            return 0;
        std::memcpy(fb->buffer, ch->mtParam.data(), size_t(ch->mtParamLength));
        fb->length = ch->mtParamLength;
        return 1;
    }
    case 13:
    case 14: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        const int32_t stream = i32[0];
        if (!ch->haveDeviceInfo || stream < 0 || stream > 1)
            return 0;
        const uint8_t *d = ch->deviceInfo.data();
        if (code == 13) {
            const uint8_t *v = d + (stream ? DEVICE_INFO::kOffsetVideo1 : DEVICE_INFO::kOffsetVideo0);
            const char letter = char(v[48]);
            i32[1] = LittleEndian::s32(v + 20);
            i32[2] = LittleEndian::s32(v + 32);
            i32[3] = letter == 'c' ? 0 : letter == 'f' ? 2 : 1;
            i32[4] = LittleEndian::s32(v + 40);
        } else {
            const uint8_t *a = d + (stream ? DEVICE_INFO::kOffsetImageAttr1 : DEVICE_INFO::kOffsetImageAttr0);
            i32[1] = LittleEndian::s32(a + 4);
            i32[2] = LittleEndian::s32(a + 8);
        }
        return 1;
    }
    case 15: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (!ch->haveDeviceInfo)
            return 0;
        const uint8_t *raw = ch->deviceInfo.data() + DEVICE_INFO::kOffsetRawFrame;
        i32[0] = LittleEndian::s32(raw + 8);
        i32[1] = LittleEndian::s32(raw + 12);
        i32[2] = LittleEndian::s32(raw + 16);
        return (i32[0] != 0 || i32[1] != 0) ? 1 : 0;
    }
    case 16: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        *i32 = ch->currentPreset;
        return 1;
    }
    case 17: {
        ch->rgbWanted = 1;
        ReaderScope r(ch);
        return copyFrame(ch, fb, ch->rgbCopy.data(), ch->rgbLength, ch->rgbWidth, ch->rgbHeight);
    }
    case 18:
    case 24: {
        ReaderScope r(ch);
        if (ch->tempFrame.empty()) {
            ChannelLog("DUZ-SDK: RTR_GetTempFrame Error: Not enough memory!");
            return 0;
        }
        if (ch->rawLength <= 0 || !TempFrameExact(ch))
            return 0;
        ch->rawLength = 0;
        if (code == 24) {
            evaluateObjects(ch, static_cast<CHANNEL_MARKERS *>(argument));
            return 1;
        }
        if (!fb->buffer)
            return 0;
        std::memcpy(fb->buffer, ch->tempFrame.data(), size_t(ch->tempLength));
        fb->length = ch->tempLength;
        fb->width = ch->tempWidth;
        fb->height = ch->tempHeight;
        return 1;
    }
    case 19: {
        ch->grayAlarmBusy = 1;
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            std::memcpy(argument, ch->grayAlarm, kGrayAlarmBytes);
        }
        ch->grayAlarmBusy = 0;
        return 1;
    }
    case 20: {
        ch->deviceTextBusy = 1;
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            ch->deviceText[31] = 0;
            std::memcpy(argument, ch->deviceText, std::strlen(ch->deviceText) + 1);
        }
        ch->deviceTextBusy = 0;
        return 1;
    }
    case 21: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (ch->dspConfig.size() < kDspConfigBytes)
            return 0;
        std::memcpy(argument, ch->dspConfig.data(), kDspConfigBytes);
        return 1;
    }
    case 22: {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (!ch->haveFirmware) {
            ChannelLog("DUZ-SDK: Error: RTR_GetSerialNumber: _pFirmwareiinfo or param == null ");
            return 0;
        }
        ch->firmware[39] = 0;
        const char *text = reinterpret_cast<const char *>(ch->firmware.data() + 24);
        std::memcpy(argument, text, std::strlen(text) + 1);
        return 1;
    }
    case 23: {
        if (!needTempData(ch, "DUZ-SDK: RTR_GetAllMarkersInfo Error: %s"))
            return 0;
        ReaderScope r(ch);
        auto *m = static_cast<uint8_t *>(argument);
        auto copy = [](uint8_t *to, const std::vector<uint8_t> &from, size_t count, size_t size) {
            const size_t n = std::min(std::min<size_t>(count, 48) * size, from.size());
            if (n)
                std::memcpy(to, from.data(), n);
        };
        copy(m, ch->points, ch->pointCount, kPointBytes);
        copy(m + 2880, ch->lines, ch->lineCount, kLineBytes);
        copy(m + 6912, ch->rects, ch->rectCount, kLineBytes);
        return 1;
    }
    case 25:
    case 26:
        return readLensPosition(ch, code, i32);
    case 27: {
        if (!needTempData(ch, nullptr))
            return 0;
        ReaderScope r(ch);
        std::memcpy(argument, ch->extraHead, kExtraHeadBytes);
        return 1;
    }
    default:
        return 0;
    }
}
