// The live view's samples for the temperature log, once a second.
#include "TemperatureSamples.h"
#include "WOP_control.h"

#include "HaiSiTcpThead.h"
#include "MtItems.h"
#include "WOP_Control_videoPlayerContainer.h"

namespace {
// A function-local static is built on the first call, so the sink can be set or read at any point
// of start-up.
TemperatureSampleSink &sink()
{
    static TemperatureSampleSink s;
    return s;
}
} // namespace

void setTemperatureSampleSink(TemperatureSampleSink s) { sink() = std::move(s); }
const TemperatureSampleSink &temperatureSampleSink() { return sink(); }

void WOP_control::SlotLogTemperatures()
{
    // Without a sink no window is queried at all.
    if (!sink())
        return;
    QVector<TemperatureSample> samples;
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (!k || !k->isStreamStarted() || !k->hasLiveMtData())
            continue;
        HaiSiTcpThead *channel = k->pyranoThread() ? k->pyranoThread()->GetHaiSiTcpThead() : nullptr;
        TemperatureSample s;
        if (!channel)
            continue;
        // The MAC of the camera's device record; all zeros until the camera has sent it.
        s.mac = channel->macAddress().remove(QLatin1Char('-'));
        // Six bytes in hex make 12 digits once the dashes are gone. A sample without a usable MAC
        // is dropped, as the log could not tie it to a camera.
        if (s.mac.size() != 12 || s.mac == QLatin1String("000000000000"))
            continue;
        MtObjectCount counts;
        MT_IMG_INFO info{};
        MT_STALL_LENS_INFO stallLens{};
        if (!k->initMtInfo(info, counts, stallLens))
            continue;
        s.ip = k->currentDeviceIp();
        s.name = channel->deviceName();
        s.max = info.MaxTemper;
        s.avg = info.AvgTemper;
        s.min = info.MinTemper;
        samples.append(s);
    }
    // The sink gets one call with the samples of up to four windows, and none when no window
    // delivered.
    if (!samples.isEmpty())
        sink()(samples);
}
