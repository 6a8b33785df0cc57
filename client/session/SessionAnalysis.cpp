// Raw-frame analysis: the client measures raw 16-bit frames itself with the measurement
// library, for the whole image and for the overlay's spots, lines and boxes.
#include "PyranoThread.h"

#include "DUZ_SDK_MT.h"
#include "RawFrameSize.h"
#include "SessionDecoder.h"

#include <QtEndian>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "raw frames are read in place as little-endian values");

namespace {

constexpr int kMaxItems = 10;

// The library opened on a calibration block for the span of one analysis.
class OpenLibrary
{
public:
    OpenLibrary(uint8_t *memory, const QByteArray &block)
    {
        // The library reads the whole block its header announces: check it is all there.
        if (block.size() < int(sizeof(MtParamData)))
            return;
        const uint32_t total = qFromLittleEndian<quint32>(block.constData() + 4);
        if (total > uint32_t(block.size()))
            return;
        m_open = qj_MTLibOpen(&m_handle, memory, uint32_t(qj_MTLibGetNeedMemSize()),
                              reinterpret_cast<const MtParamData *>(block.constData()))
            == MT_RESULT_OK;
    }
    ~OpenLibrary()
    {
        if (m_open)
            qj_MTLibClose(m_handle);
    }
    bool isOpen() const { return m_open; }
    void *handle() const { return m_handle; }
    float temper(int16_t gray) const
    {
        float t = 0.0f;
        qj_MTLibGrayToTemper(m_handle, &t, gray);
        return t;
    }

private:
    void *m_handle = nullptr;
    bool m_open = false;
};

struct Stats
{
    int16_t max = -18000;
    int16_t min = 18000;
    MtXY maxPt{0, 0};
    MtXY minPt{0, 0};
    int64_t sum = 0;
    int count = 0;

    void add(int16_t v, int x, int y)
    {
        if (v > max) {
            max = v;
            maxPt = MtXY{uint16_t(x), uint16_t(y)};
        }
        if (v < min) {
            min = v;
            minPt = MtXY{uint16_t(x), uint16_t(y)};
        }
        sum += v;
        ++count;
    }
    int16_t avg() const { return int16_t(double(sum) / count + 0.5); }
};

// Inside the frame: the pixel exists (an x past the row end is outside, not the next row).
bool inside(const MtXY &p, int w, int h) { return p.x < w && p.y < h; }

struct Params
{
    float background = 20.0f;
    float emissivity = 0.97f;
    int distance = 2;
    float revise = 0.0f;
    char humidity = 0;
    MtInstrumentInfo instrument{};
};

template <typename Record>
void fillStats(Record &r, const Stats &s, const OpenLibrary &lib, const Params &p)
{
    r.MaxGray = s.max;
    r.MinGray = s.min;
    r.AvgGray = s.avg();
    r.MaxPt = s.maxPt;
    r.MinPt = s.minPt;
    r.MaxTemper = lib.temper(r.MaxGray);
    r.MinTemper = lib.temper(r.MinGray);
    r.AvgTemper = lib.temper(r.AvgGray);
    r.BKTemper = p.background;
    r.EmissX1000 = uint16_t(p.emissivity * 1000.0f + 0.5f);
    r.ObjDistX10 = uint32_t(p.distance);
    r.CtrlFlag = 1;
}

} // namespace

QPair<int, int> PyranoThread::GetRawFrameSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_rawFrameWidth, m_rawFrameHeight};
}

void PyranoThread::SetProbePoint(double xRatio, double yRatio, bool enable)
{
    m_probeX = xRatio;
    m_probeY = yRatio;
    m_probeEnabled = enable;
}

void PyranoThread::analyseRawFrame(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                   std::vector<RectInfo> &rects)
{
    QByteArray frame, block;
    int W = 0, H = 0;
    {
        // Raised under the lock the dispatcher takes before it replaces the frame or the
        // calibration block: from here on both stay as they are, and the copies below share
        // their data without copying it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_analysisBusy.store(true);
        frame = m_rawFrame;
        block = m_mtParamData;
        W = m_rawFrameWidth;
        H = m_rawFrameHeight;
    }
    struct ClearBusy
    {
        std::atomic<bool> &flag;
        ~ClearBusy() { flag.store(false); }
    } clearBusy{m_analysisBusy};

    const int64_t frameBytes = RawFrameSize::bytes(W, H);
    if (frameBytes < 0 || block.isEmpty() || frame.size() < frameBytes)
        return;
    if (!m_mtLibMemory)
        m_mtLibMemory.reset(new uint8_t[size_t(qj_MTLibGetNeedMemSize())]);
    const OpenLibrary lib(m_mtLibMemory.get(), block);
    if (!lib.isOpen())
        return;
    Params p;
    qj_MTLibGetBackgroundTemp(lib.handle(), &p.background);
    qj_MTLibGetEmissivity(lib.handle(), &p.emissivity);
    qj_MTLibGetDistant(lib.handle(), &p.distance);
    qj_MTLibGetUserTemperRevise(lib.handle(), &p.revise);
    qj_MTLibGetHumidity(lib.handle(), &p.humidity);
    qj_MtGetInstrumentInfo(lib.handle(), &p.instrument);

    const auto *gray = reinterpret_cast<const int16_t *>(frame.constData());
    const int N = W * H;

    // Whole image: one pass for the extremes and the sum, eight values at a time where the
    // processor has SSE2, keeping each row's extremes; then the first occurrence of each
    // extreme in row order, found in the first row that holds it.
    std::vector<int16_t> rowMax(static_cast<size_t>(H)), rowMin(static_cast<size_t>(H));
    int64_t sum = 0;
    for (int row = 0; row < H; ++row) {
        const int16_t *r = gray + size_t(row) * size_t(W);
        int16_t rmax = r[0], rmin = r[0];
        int x = 0;
#if defined(__SSE2__)
        if (W >= 8) {
            __m128i vmax = _mm_set1_epi16(r[0]), vmin = vmax, vsum = _mm_setzero_si128();
            const __m128i ones = _mm_set1_epi16(1);
            for (; x + 8 <= W; x += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r + x));
                vmax = _mm_max_epi16(vmax, v);
                vmin = _mm_min_epi16(vmin, v);
                vsum = _mm_add_epi32(vsum, _mm_madd_epi16(v, ones)); // pairs summed into 32 bits
            }
            alignas(16) int16_t mx[8], mn[8];
            alignas(16) int32_t sm[4];
            _mm_store_si128(reinterpret_cast<__m128i *>(mx), vmax);
            _mm_store_si128(reinterpret_cast<__m128i *>(mn), vmin);
            _mm_store_si128(reinterpret_cast<__m128i *>(sm), vsum);
            rmax = *std::max_element(mx, mx + 8);
            rmin = *std::min_element(mn, mn + 8);
            sum += int64_t(sm[0]) + sm[1] + sm[2] + sm[3];
        }
#endif
        for (; x < W; ++x) {
            rmax = std::max(rmax, r[x]);
            rmin = std::min(rmin, r[x]);
            sum += r[x];
        }
        rowMax[size_t(row)] = rmax;
        rowMin[size_t(row)] = rmin;
    }
    const int16_t maxGray = *std::max_element(rowMax.begin(), rowMax.end());
    const int16_t minGray = *std::min_element(rowMin.begin(), rowMin.end());
    auto firstIn = [&](const std::vector<int16_t> &rows, int16_t value) {
        const int row = int(std::find(rows.begin(), rows.end(), value) - rows.begin());
        const int16_t *r = gray + size_t(row) * size_t(W);
        return row * W + int(std::find(r, r + W, value) - r);
    };
    const int maxAt = firstIn(rowMax, maxGray);
    const int minAt = firstIn(rowMin, minGray);

    MT_IMG_INFO info{};
    info.MaxGray = maxGray;
    info.MinGray = minGray;
    info.stMaxPt = MtXY{uint16_t(maxAt % W), uint16_t(maxAt / W)};
    info.stMinPt = MtXY{uint16_t(minAt % W), uint16_t(minAt / W)};
    info.AvgGray = int16_t(double(sum) / N + 0.5);
    info.MaxTemper = lib.temper(info.MaxGray);
    info.MinTemper = lib.temper(info.MinGray);
    info.AvgTemper = lib.temper(info.AvgGray);
    float aLow = 0.0f, aHigh = 0.0f, bLow = 0.0f, bHigh = 0.0f;
    qj_MTLibGetTemperRange(lib.handle(), 0, &aLow, &aHigh);
    const bool twoRanges = p.instrument.rangeCount > 1;
    if (twoRanges)
        qj_MTLibGetTemperRange(lib.handle(), 1, &bLow, &bHigh);
    SessionDecoder *d = decoder();
    const int agcMode = d ? d->GetAgcMode() : -1;

    const cv::Mat mat(H, W, CV_16SC1, const_cast<char *>(frame.constData()));
    const uint16_t emissX1000 = uint16_t(p.emissivity * 1000.0f + 0.5f);

    // Spots.
    const int nPoints = std::min(int(points.size()), kMaxItems);
    for (int i = 0; i < nPoints; ++i) {
        PointInfo &item = points[size_t(i)];
        const MtXY at = item.spot.stPt;
        item.spot = MT_POINT{};
        item.colour = QColor(255, 255, 255, 255);
        item.spot.AlarmType.enAlarmType = 4;
        if (inside(at, W, H)) {
            const int16_t v = gray[at.x + at.y * W];
            item.spot.Temper = lib.temper(v);
            item.spot.Gray = v;
            item.spot.BKTemper = p.background;
            item.spot.EmissX1000 = emissX1000;
            item.spot.ObjDistX10 = uint32_t(p.distance);
            item.spot.CtrlFlag = 1;
        }
        item.spot.stPt = at;
    }
    // Lines: the 8-connected pixels from start to end, both included.
    const int nLines = std::min(int(lines.size()), kMaxItems);
    for (int i = 0; i < nLines; ++i) {
        LineInfo &item = lines[size_t(i)];
        const MtXY a = item.line.StartPt, b = item.line.EndPt;
        item.line = MT_LINE{};
        item.line.AlarmType.enAlarmType = 4;
        if (inside(a, W, H) && inside(b, W, H) && (a.x != b.x || a.y != b.y)) {
            Stats s;
            cv::LineIterator it(mat, cv::Point(a.x, a.y), cv::Point(b.x, b.y), 8);
            for (int k = 0; k < it.count; ++k, ++it) {
                const cv::Point pos = it.pos();
                s.add(*reinterpret_cast<const int16_t *>(*it), pos.x, pos.y);
            }
            fillStats(item.line, s, lib, p);
        }
        item.line.StartPt = a;
        item.line.EndPt = b;
    }
    // Boxes: from the top-left corner to the bottom-right one, that column and row excluded.
    const int nRects = std::min(int(rects.size()), kMaxItems);
    for (int i = 0; i < nRects; ++i) {
        RectInfo &item = rects[size_t(i)];
        const MtXY a = item.box.TopLeft, b = item.box.DownRight;
        item.box = MT_RECT{};
        item.box.AlarmType.enAlarmType = 4;
        if (inside(a, W, H) && inside(b, W, H) && b.x > a.x && b.y > a.y) {
            Stats s;
            for (int y = a.y; y < b.y; ++y) {
                const int16_t *r = gray + size_t(y) * size_t(W);
                for (int x = a.x; x < b.x; ++x)
                    s.add(r[x], x, y);
            }
            fillStats(item.box, s, lib, p);
        }
        item.box.TopLeft = a;
        item.box.DownRight = b;
    }

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        MT_IMG_INFO &r = m_imgInfo;
        r.MaxGray = info.MaxGray;
        r.MinGray = info.MinGray;
        r.AvgGray = info.AvgGray;
        r.stMaxPt = info.stMaxPt;
        r.stMinPt = info.stMinPt;
        r.MaxTemper = info.MaxTemper;
        r.MinTemper = info.MinTemper;
        r.AvgTemper = info.AvgTemper;
        r.AlarmType.enAlarmType = 4;
        r.InstrumentID = p.instrument.sizeWord;
        r.ftTransCoff = p.instrument.lensTransmission;
        r.stMtPara.ObjDistX10 = uint32_t(p.distance);
        r.ReviseTemper = p.revise;
        r.stMtPara.Hum = uint8_t(p.humidity);
        r.stMtPara.BKTemper = p.background;
        r.stMtPara.Emissivity = p.emissivity;
        r.stMtPara.StallNo = p.instrument.currentRange;
        r.stMtPara.StallNum = p.instrument.rangeCount;
        r.stMtPara.StallMaxTemper = p.instrument.upperTemper;
        r.stMtPara.StallMinTemper = p.instrument.lowerTemper;
        r.AStallMinTemp = aLow;
        r.AStallMaxTemp = aHigh;
        if (twoRanges) {
            r.BStallMinTemp = bLow;
            r.BStallMAxTemp = bHigh;
        }
        if (agcMode >= 0)
            r.ImageMode = uint8_t(agcMode);
        r.OriTransRatex10 = 10;
        for (MtXY &res : r.stResolution)
            res = MtXY{uint16_t(W), uint16_t(H)};
        m_image.SetImageParams(r);
        m_image.SetTempUnit(0);
        m_image.SetSize(W, H);
        if (m_objectCount.valid()) {
            for (int i = 0; i < nPoints; ++i) {
                const int k = points[size_t(i)].index;
                if (k >= 0 && k < kMaxItems && k < int(m_readPoints.size()) && k < int(m_points.size()))
                    m_readPoints[size_t(k)] = m_points[size_t(k)] = points[size_t(i)].spot;
            }
            for (int i = 0; i < nLines; ++i) {
                const int k = lines[size_t(i)].index;
                if (k >= 0 && k < kMaxItems && k < int(m_readLines.size()) && k < int(m_lines.size()))
                    m_readLines[size_t(k)] = m_lines[size_t(k)] = lines[size_t(i)].line;
            }
            for (int i = 0; i < nRects; ++i) {
                const int k = rects[size_t(i)].index;
                if (k >= 0 && k < kMaxItems && k < int(m_readRects.size()) && k < int(m_rects.size()))
                    m_readRects[size_t(k)] = m_rects[size_t(k)] = rects[size_t(i)].box;
            }
        }
    }
    if (d)
        d->SetRecorderMarkers(points, lines, rects);
}

void PyranoThread::analyseProbePoint()
{
    if (!m_probeEnabled)
        return;
    int w = 0, h = 0;
    QByteArray raw, block;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_image.GetSize(&w, &h);
        raw = QByteArray(reinterpret_cast<const char *>(m_image.GetRawData()), m_image.GetRawLength());
        block = QByteArray(reinterpret_cast<const char *>(m_image.GetMtData()), m_image.GetMtLength());
    }
    const int column = int(w * m_probeX);
    const int row = int(h * m_probeY);
    if (w <= 0 || h <= 0 || column < 0 || column >= w || row < 0 || row >= h)
        return;
    const int k = row * w + column;
    if (raw.size() < (k + 1) * 2)
        return;
    const int16_t gray = qFromLittleEndian<qint16>(raw.constData() + 2 * k);
    if (!m_mtLibMemory)
        m_mtLibMemory.reset(new uint8_t[size_t(qj_MTLibGetNeedMemSize())]);
    const OpenLibrary lib(m_mtLibMemory.get(), block);
    if (!lib.isOpen())
        return;
    float celsius = -273.15f;
    qj_MTLibGrayToTemper(lib.handle(), &celsius, gray);
    emit signalUpdatePtTemp(QPointF(m_probeX, m_probeY), celsius);
}
