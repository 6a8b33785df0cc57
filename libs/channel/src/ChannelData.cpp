// Data messages of the command link, the data links and the measurement stream: measurement
// parameters, real-time measurement packets, raw frames, events and JPEG pictures.
#include "ChannelData.h"

#include "ChannelContext.h"
#include "ChannelLog.h"

#include "DUZ_SDK_MT.h"
#include "DeviceRecords.h"
#include "LittleEndian.h"
#include "qj_IRRawImgProcess.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

uint32_t word(const uint8_t *msg, int i) { return LittleEndian::u32(msg + 4 * i); }

// A section [offset, offset + length) inside a message of `len` bytes.
bool inside(size_t len, uint32_t offset, uint32_t length)
{
    return offset <= len && length <= len - offset;
}

uint16_t devType(CHANNEL_CONTEXT *ch)
{
    return ch->haveDeviceInfo && ch->deviceInfo.size() >= 180 ? LittleEndian::u16(ch->deviceInfo.data() + 178) : 0;
}

bool pictureSize(size_t len, int &w, int &h)
{
    if (len == 0x36000) {
        w = 384;
        h = 288;
        return true;
    }
    if (len == 614400) {
        w = 640;
        h = 480;
        return true;
    }
    return false;
}

} // namespace

void HandleMtParam(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len)
{
    ch->mtParamFlag = 1;
    if (len >= kMtParamBytes) {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char now[96];
        snprintf(now, sizeof now, "now datetime: %d-%d-%d %d:%d:%d\n", tm.tm_year + 1900, tm.tm_mon + 1,
                 tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        ChannelLog("DUZ-SDK: Fatal error! %s PACKET_MTPARADATA Len = %d", now, int(len));
        return;
    }
    CHANNEL_MTPARA_CB cb;
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (ch->readerBusy || ch->mtParam.size() < kMtParamBytes)
            return;
        if (size_t(ch->mtParamLength) == len && std::memcmp(ch->mtParam.data(), msg, len) == 0)
            return;
        std::memcpy(ch->mtParam.data(), msg, len);
        ch->mtParamLength = int32_t(len);
        cb = ch->cb.mtParaChanged;
    }
    if (cb)
        cb(ch, msg, int32_t(len));
}

void HandleRealTime(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, DataRoad road)
{
    if (ch->cb.log)
        ch->cb.log(ch, ch->address, "Real-Time Temp. data Arrive");
    if (ch->readerBusy)
        return;
    const bool tagsOk = len >= 60 && word(msg, 4) == 0 && word(msg, 7) == 1 && word(msg, 10) == 2 && word(msg, 13) == 3;
    const bool sectionsOk = tagsOk && inside(len, word(msg, 5), word(msg, 6)) && inside(len, word(msg, 8), word(msg, 9))
                            && inside(len, word(msg, 11), word(msg, 12)) && inside(len, word(msg, 14), kImgInfoBytes);
    if (!sectionsOk) {
        if (tagsOk)
            ChannelLog("DUZ-SDK: RealInfoHead Error! section outside the packet (%d bytes)", int(len));
        else if (road == DataRoad::Dispatch)
            ChannelLog("DUZ-SDK: RealInfoHead Error!");
        return;
    }
    CHANNEL_IMG_SUMMARY summary{};
    CHANNEL_MTDATA_CB cb;
    std::vector<uint8_t> points, lines, rects;
    int pc, lc, rc;
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        // Sized from every packet: a camera that adds or removes objects is reported as it is.
        ch->pointCount = uint16_t(std::min<uint32_t>(word(msg, 6) / kPointBytes, 0xFFFF));
        ch->lineCount = uint16_t(std::min<uint32_t>(word(msg, 9) / kLineBytes, 0xFFFF));
        ch->rectCount = uint16_t(std::min<uint32_t>(word(msg, 12) / kLineBytes, 0xFFFF));
        ch->points.assign(size_t(ch->pointCount) * kPointBytes, 0);
        ch->lines.assign(size_t(ch->lineCount) * kLineBytes, 0);
        ch->rects.assign(size_t(ch->rectCount) * kLineBytes, 0);
        if (!ch->points.empty())
            std::memcpy(ch->points.data(), msg + word(msg, 5), ch->points.size());
        if (!ch->lines.empty())
            std::memcpy(ch->lines.data(), msg + word(msg, 8), ch->lines.size());
        if (!ch->rects.empty())
            std::memcpy(ch->rects.data(), msg + word(msg, 11), ch->rects.size());
        std::memcpy(ch->imgInfo, msg + word(msg, 14), kImgInfoBytes);
        ch->tempDataFlag = 1;
        if (road == DataRoad::Process) {
            if (len >= 72 && word(msg, 2) > 1199 && word(msg, 3) == 5 && inside(len, word(msg, 17), kExtraHeadBytes))
                std::memcpy(ch->extraHead, msg + word(msg, 17), kExtraHeadBytes);
            MakeImgSummary(ch->imgInfo, &summary);
        } else {
            if (ch->haveDeviceInfo && ch->deviceInfo.size() >= 1056) {
                uint8_t *raw = ch->deviceInfo.data() + DEVICE_INFO::kOffsetRawFrame;
                if (LittleEndian::s32(raw + 8) < 1 || LittleEndian::s32(raw + 12) < 1) {
                    LittleEndian::putU32(raw + 8, LittleEndian::u16(ch->imgInfo + 12));
                    LittleEndian::putU32(raw + 12, LittleEndian::u16(ch->imgInfo + 14));
                }
            }
            MakeImgSummary(ch->imgInfo, &ch->summary);
            summary = ch->summary;
        }
        cb = ch->cb.mtData;
        if (cb) {
            points = ch->points;
            lines = ch->lines;
            rects = ch->rects;
        }
        pc = ch->pointCount;
        lc = ch->lineCount;
        rc = ch->rectCount;
    }
    if (cb)
        cb(ch, reinterpret_cast<const DUZ_MT_POINT *>(points.data()), pc,
           reinterpret_cast<const DUZ_MT_LINE *>(lines.data()), lc,
           reinterpret_cast<const DUZ_MT_RECT *>(rects.data()), rc, &summary);
}

void HandleRawFrame(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, DataRoad road, GrayConverter &conv)
{
    int w, h;
    if (ch->readerBusy || !pictureSize(len, w, h))
        return;
    const int32_t n = int32_t(len);
    std::unique_lock<std::recursive_mutex> guard(ch->lock);
    const ChannelCallbacks cb = ch->cb;
    const int palette = int(LittleEndian::u32(ch->imgInfo + 72));
    bool pictureMade = false;
    if (devType(ch) == 7 && ch->pipeline) {
        qj_IRRawImgProcess &p = *ch->pipeline;
        p.SetPalette(palette);
        p.pushPacket(reinterpret_cast<const uint16_t *>(msg), w, h);
        const uint8_t *rgb = p.ApplyPalette(p.GetPicture(), w, h, ch->colourOrder == 1);
        const uint16_t *last = reinterpret_cast<const uint16_t *>(p.GetLastRawFrame());
        if (ch->rawCopy.size() >= len) {
            std::memcpy(ch->rawCopy.data(), last, len);
            ch->rawLength = n, ch->rawWidth = w, ch->rawHeight = h;
        }
        if (rgb && ch->rgbCopy.size() >= size_t(w) * size_t(h) * 3) {
            std::memcpy(ch->rgbCopy.data(), rgb, size_t(w) * size_t(h) * 3);
            ch->rgbLength = w * h * 3, ch->rgbWidth = w, ch->rgbHeight = h;
        }
        guard.unlock();
        if (cb.raw)
            cb.raw(ch, last, n, w, h);
        if (cb.gray)
            cb.gray(ch, p.GetPicture(), w * h, w, h);
        if (cb.rgb && rgb)
            cb.rgb(ch, rgb, w * h * 3, w, h);
        guard.lock();
        pictureMade = road == DataRoad::Dispatch;
    } else {
        if (ch->rawCopy.size() >= len) {
            std::memcpy(ch->rawCopy.data(), msg, len);
            ch->rawLength = n, ch->rawWidth = w, ch->rawHeight = h;
        }
        const int order = ch->colourOrder;
        const bool wanted = ch->rgbWanted || cb.gray || cb.rgb || cb.infrared;
        guard.unlock();
        if (cb.raw)
            cb.raw(ch, reinterpret_cast<const uint16_t *>(msg), n, w, h);
        if (wanted) {
            conv.GrayStretch(reinterpret_cast<const uint16_t *>(msg), w, h);
            if (cb.gray)
                cb.gray(ch, conv.gray.data(), w * h, w, h);
            const int coloured = conv.GrayToColour(palette, conv.gray.data(), h, conv.gray.empty() ? 0 : w, order);
            if (coloured && cb.rgb)
                cb.rgb(ch, conv.rgb.data(), w * h * 3, w, h);
            guard.lock();
            if ((coloured || road == DataRoad::Dispatch) && ch->rgbCopy.size() >= size_t(w) * size_t(h) * 3) {
                std::memcpy(ch->rgbCopy.data(), conv.rgb.data(), size_t(w) * size_t(h) * 3);
                ch->rgbLength = w * h * 3, ch->rgbWidth = w, ch->rgbHeight = h;
            }
            pictureMade = road == DataRoad::Dispatch || coloured;
        } else {
            guard.lock();
        }
    }
    if (pictureMade && !ch->tempFrame.empty() && BuildTempTable(ch) && TempFrameFromTable(ch) && cb.infrared
        && ch->rawWidth > 0 && ch->rawHeight > 0) {
        // Called under the lock: the frames handed over are the channel's own copies.
        cb.infrared(ch, ch->rgbCopy.data(), ch->rgbLength, ch->tempFrame.data(),
                    reinterpret_cast<const uint16_t *>(ch->rawCopy.data()), ch->rawWidth, ch->rawHeight);
    }
}

void HandleEvent(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, DataRoad road)
{
    if (len < 4)
        return;
    const uint32_t first = LittleEndian::u32(msg);
    if (road == DataRoad::Dispatch)
        ChannelLog("RES_EVENT  Type = %x", first);
    else
        ChannelLog("RES_EVENT %s", first == 0xABCD1000u ? " GUI_MD_ALARM_BCK " : first == 0xABCD1001u ? " GUI_MD_AREA_BCK " : "");
    if (!ch->cb.event)
        return;
    if (first == 0xABCD1000u)
        ch->cb.event(ch, msg + 4, nullptr);
    else if (first == 0xABCD1001u)
        ch->cb.event(ch, nullptr, msg);
}

void HandleJpeg(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len)
{
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (!ch->readerBusy && ch->jpegCopy.size() >= len) {
            std::memcpy(ch->jpegCopy.data(), msg, len);
            ch->jpegLength = int32_t(len);
        }
    }
    if (ch->cb.jpeg)
        ch->cb.jpeg(ch, msg, int32_t(len));
}

namespace {
bool openMt(CHANNEL_CONTEXT *ch, void **h)
{
    if (ch->mtWork.empty() || ch->mtParamLength < int32_t(sizeof(MtParamData)))
        return false;
    return qj_MTLibOpen(h, ch->mtWork.data(), uint32_t(ch->mtWork.size()),
                        reinterpret_cast<const MtParamData *>(ch->mtParam.data())) == 1;
}
bool frameReady(CHANNEL_CONTEXT *ch)
{
    return !ch->rawCopy.empty() && !ch->tempFrame.empty() && ch->rawWidth > 0 && ch->rawHeight > 0
           && size_t(ch->rawWidth) * size_t(ch->rawHeight) * 4 <= ch->tempFrame.size() * 4;
}
} // namespace

int BuildTempTable(CHANNEL_CONTEXT *ch)
{
    std::lock_guard<std::recursive_mutex> guard(ch->lock);
    void *h = nullptr;
    if (!frameReady(ch) || !openMt(ch, &h))
        return 0;
    for (int i = 0; i < int(kTempTableEntries); ++i)
        qj_MTLibGrayToTemper(h, &ch->tempTable[i], int16_t((i - 30) * 100));
    qj_MTLibClose(h);
    return 1;
}

int TempFrameFromTable(CHANNEL_CONTEXT *ch)
{
    std::lock_guard<std::recursive_mutex> guard(ch->lock);
    void *h = nullptr;
    if (!frameReady(ch) || !openMt(ch, &h))
        return 0;
    const size_t n = size_t(ch->rawWidth) * size_t(ch->rawHeight);
    const int16_t *g = reinterpret_cast<const int16_t *>(ch->rawCopy.data());
    float *out = ch->tempFrame.data();
    const float *t = ch->tempTable;
    int result = 1;
    for (size_t i = 0; i < n; ++i) {
        const int v = g[i] + 3000;
        if (v < 0 || v > 13000) {
            result = 0;
            break;
        }
        const int k = v / 100;
        const int rem = v - 100 * k;
        out[i] = rem == 0 ? t[k] : t[k] + (t[k + 1] - t[k]) / 100.f * float(rem);
    }
    qj_MTLibClose(h);
    ch->tempWidth = ch->rawWidth;
    ch->tempHeight = ch->rawHeight;
    ch->tempLength = int32_t(n * 4);
    return result;
}

int TempFrameExact(CHANNEL_CONTEXT *ch)
{
    std::lock_guard<std::recursive_mutex> guard(ch->lock);
    void *h = nullptr;
    if (!frameReady(ch) || !openMt(ch, &h))
        return 0;
    const size_t n = size_t(ch->rawWidth) * size_t(ch->rawHeight);
    const int16_t *g = reinterpret_cast<const int16_t *>(ch->rawCopy.data());
    for (size_t i = 0; i < n; ++i)
        qj_MTLibGrayToTemper(h, &ch->tempFrame[i], g[i]);
    qj_MTLibClose(h);
    ch->tempWidth = ch->rawWidth;
    ch->tempHeight = ch->rawHeight;
    ch->tempLength = int32_t(n * 4);
    return 1;
}

int AlarmState(int t, float maximum, float minimum, float high, float low)
{
    switch (t) {
    case 0:
        return maximum > high;
    case 1:
        return minimum < low;
    case 2:
        return high >= minimum && low <= maximum;
    case 3:
        return !(low < minimum && high > maximum);
    default:
        return 0;
    }
}

void MakeImgSummary(const uint8_t *m, CHANNEL_IMG_SUMMARY *s)
{
    using namespace LittleEndian;
    *s = CHANNEL_IMG_SUMMARY{};
    s->maxTemper = f32(m + 32);
    s->minTemper = f32(m + 36);
    s->avgTemper = f32(m + 40);
    s->maxGray = s16(m + 56);
    s->minGray = s16(m + 58);
    s->avgGray = s16(m + 60);
    s->emissivity = f32(m + 92);
    s->info96 = f32(m + 96);
    s->bkTemper = f32(m + 100);
    s->objDistX10 = s32(m + 104);
    s->reviseTemper = f32(m + 44);
    s->humidity = m[83];
    s->transCoff = f32(m + 152);
    s->colorRule = s32(m + 72);
    s->rangeNo = m[80];
    s->rangeCount = m[81];
    s->info84 = f32(m + 84);
    s->info88 = f32(m + 88);
    s->info156 = f32(m + 156);
    s->info160 = f32(m + 160);
    s->info164 = f32(m + 164);
    s->info168 = f32(m + 168);
    s->maxPt = DUZ_MT_XY{u16(m + 64), u16(m + 66)};
    s->minPt = DUZ_MT_XY{u16(m + 68), u16(m + 70)};
    s->info132 = f32(m + 132);
    s->instrumentId = u32(m + 8);
    s->digitalWidth = u16(m + 12);
    s->digitalHeight = u16(m + 14);
    s->three = 3;
    s->alarmType = s32(m + 108);
    s->alarmHigh = f32(m + 116);
    s->alarmLow = f32(m + 120);
    s->alarmState = AlarmState(s->alarmType, s->maxTemper, s->minTemper, s->alarmHigh, s->alarmLow);
}
