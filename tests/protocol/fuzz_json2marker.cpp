// Fuzz target: a preset-marker document handed to Json2Marker. Whatever it reads must write
// back (Marker2Json) into a document that reads back to the same geometry.
#include "HaiSiTcpThead.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

bool sameGeometry(const PresetMarkers &a, const PresetMarkers &b)
{
    if (a.vecPointInfo.size() != b.vecPointInfo.size() || a.vecLineInfo.size() != b.vecLineInfo.size() ||
        a.vecRectInfo.size() != b.vecRectInfo.size())
        return false;
    for (size_t i = 0; i < a.vecPointInfo.size(); ++i) {
        const PointInfo &p = a.vecPointInfo[i], &q = b.vecPointInfo[i];
        if (p.index != q.index || p.spot.stPt.x != q.spot.stPt.x || p.spot.stPt.y != q.spot.stPt.y)
            return false;
    }
    for (size_t i = 0; i < a.vecLineInfo.size(); ++i) {
        const MT_LINE &p = a.vecLineInfo[i].line, &q = b.vecLineInfo[i].line;
        if (a.vecLineInfo[i].index != b.vecLineInfo[i].index || p.StartPt.x != q.StartPt.x ||
            p.StartPt.y != q.StartPt.y || p.EndPt.x != q.EndPt.x || p.EndPt.y != q.EndPt.y)
            return false;
    }
    for (size_t i = 0; i < a.vecRectInfo.size(); ++i) {
        const MT_RECT &p = a.vecRectInfo[i].box, &q = b.vecRectInfo[i].box;
        if (a.vecRectInfo[i].index != b.vecRectInfo[i].index || p.TopLeft.x != q.TopLeft.x ||
            p.TopLeft.y != q.TopLeft.y || p.DownRight.x != q.DownRight.x || p.DownRight.y != q.DownRight.y)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static HaiSiTcpThead *channel = [] {
        qInstallMessageHandler(quiet);
        auto *c = new HaiSiTcpThead;
        c->setDeviceRecord(PtrDeviceData(new CDeviceData));
        return c;
    }();
    QByteArray json(reinterpret_cast<const char *>(data), int(size));
    PresetMarkers first;
    if (!channel->Json2Marker(first, json))
        return 0;
    QByteArray again = HaiSiTcpThead::Marker2Json(first.preset, channel->GetPresetName(first.preset), first.vecPointInfo,
                                                  first.vecLineInfo, first.vecRectInfo, MT_IMG_INFO{});
    PresetMarkers second;
    if (!channel->Json2Marker(second, again) || !sameGeometry(first, second))
        std::abort();
    return 0;
}
