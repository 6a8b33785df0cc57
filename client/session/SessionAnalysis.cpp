// Raw-frame analysis: the client measures raw 16-bit frames itself with the measurement
// library, for the whole image and for the overlay's spots, lines and boxes.
#include "SessionAnalysis.h"

#include "JpgPlusImg.h"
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
#include <functional>

// Measures raw frames with their calibration block and writes the results into the session's
// measurement data. analyseRawFrame takes frame, block and size, measureFrame opens the library on
// the block, and measureAll fills the items in place and returns a closure that publish runs on
// the session's record before copying the items into its tables. The probe path is separate:
// analyseProbePoint reads one pixel and emits its temperature as a signal. Both paths open the
// library in the one workspace from libraryMemory, so they must not run at the same time.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "raw frames are read in place as little-endian values");

namespace {

// Limits both the number of items measured per kind, in measureItems, and the table index an item
// may be copied to, in copyItems.
constexpr int kMaxItems = 10;

// The library opened on a calibration block for the span of one analysis.
class OpenLibrary
{
public:
    // When the block is too short or the library refuses it, isOpen() stays false and the handle
    // must not be used. The memory belongs to the caller and has to outlive this object.
    OpenLibrary(uint8_t *memory, const QByteArray &block)
    {
        // The library reads the whole block its header announces: check it is all there.
        if (block.size() < int(sizeof(MtParamData)))
            return;
        // Bytes 4 to 7 hold the block's total length. A header announcing 5000 bytes with 4096
        // received is refused, while a block longer than announced passes.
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

// Gathers extremes, sum and count for one line or box. avg() divides by count, so at least one
// pixel must have been added; measureLine and measureBox make sure of that before calling
// fillStats.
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
        // The strict comparisons keep the first place of a repeated extreme: for 50, 70, 70 maxPt
        // stays at the second pixel.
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

// Serves MT_LINE and MT_RECT alike through their common field names. The average temperature is
// the mean gray converted once, not the mean of the pixels' temperatures.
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


// The whole image: extremes, their first places in row order, and the mean gray.
struct WholeImage
{
    int16_t maxGray = 0;
    int16_t minGray = 0;
    MtXY maxPt{0, 0};
    MtXY minPt{0, 0};
    int16_t avgGray = 0;
    float maxTemper = 0.0f;
    float minTemper = 0.0f;
    float avgTemper = 0.0f;
};

// One row's extremes and sum, eight values at a time where the processor has SSE2.
void rowExtremes(const int16_t *r, int W, int16_t &rmax, int16_t &rmin, int64_t &sum)
{
    rmax = r[0];
    rmin = r[0];
    int x = 0;
#if defined(__SSE2__)
    if (W >= 8) {
        __m128i vmax = _mm_set1_epi16(r[0]), vmin = vmax, vsum = _mm_setzero_si128();
        const __m128i ones = _mm_set1_epi16(1);
        for (; x + 8 <= W; x += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r + x));
            vmax = _mm_max_epi16(vmax, v);
            vmin = _mm_min_epi16(vmin, v);
            // 16-bit sums would soon overflow. Each 32-bit lane changes by at most 65536 per step,
            // which leaves room for more than 30000 steps in a row.
            vsum = _mm_add_epi32(vsum, _mm_madd_epi16(v, ones)); // pairs summed into 32 bits
        }
        // Each lane has followed only every eighth column, so the eight partial extremes are still
        // to be reduced to one. The aligned stores need the 16-byte alignment.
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
    // Takes the columns left over: with W = 20 the vector loop covers 0 to 15 and this one 16 to
    // 19. Without SSE2, or below 8 columns, it does the whole row.
    for (; x < W; ++x) {
        rmax = std::max(rmax, r[x]);
        rmin = std::min(rmin, r[x]);
        sum += r[x];
    }
}

// The first occurrence of `value` in row order, found in the first row whose extreme it is.
MtXY firstIn(const int16_t *gray, int W, const std::vector<int16_t> &rows, int16_t value)
{
    // The value is the extreme of this very list, so the search finds a row, and only that row has
    // to be scanned.
    const int row = int(std::find(rows.begin(), rows.end(), value) - rows.begin());
    const int16_t *r = gray + size_t(row) * size_t(W);
    // With W = 640, row 2 and column 5 give 1285, which splits again into x = 5 and y = 2.
    const int at = row * W + int(std::find(r, r + W, value) - r);
    return MtXY{uint16_t(at % W), uint16_t(at / W)};
}

// One pass for the extremes and the sum, keeping each row's extremes; then the first
// occurrence of each extreme.
WholeImage measureWholeImage(const int16_t *gray, int W, int H)
{
    std::vector<int16_t> rowMax(static_cast<size_t>(H)), rowMin(static_cast<size_t>(H));
    int64_t sum = 0;
    for (int row = 0; row < H; ++row)
        rowExtremes(gray + size_t(row) * size_t(W), W, rowMax[size_t(row)], rowMin[size_t(row)], sum);
    WholeImage w;
    w.maxGray = *std::max_element(rowMax.begin(), rowMax.end());
    w.minGray = *std::min_element(rowMin.begin(), rowMin.end());
    w.maxPt = firstIn(gray, W, rowMax, w.maxGray);
    w.minPt = firstIn(gray, W, rowMin, w.minGray);
    w.avgGray = int16_t(double(sum) / (W * H) + 0.5);
    return w;
}

Params readParams(const OpenLibrary &lib)
{
    Params p;
    qj_MTLibGetBackgroundTemp(lib.handle(), &p.background);
    qj_MTLibGetEmissivity(lib.handle(), &p.emissivity);
    qj_MTLibGetDistant(lib.handle(), &p.distance);
    qj_MTLibGetUserTemperRevise(lib.handle(), &p.revise);
    qj_MTLibGetHumidity(lib.handle(), &p.humidity);
    qj_MtGetInstrumentInfo(lib.handle(), &p.instrument);
    return p;
}

// The frame one analysis works on: size, raw values and calibration.
struct Frame
{
    const int16_t *gray = nullptr;
    int W = 0;
    int H = 0;
    const OpenLibrary &lib;
    const Params &p;
};

// The record is reset before measuring, so a spot outside the frame keeps its position but no
// reading from an earlier frame. The reset wipes the position too, which is why it is saved first
// and put back last; lines and boxes do the same.
void measureSpot(PointInfo &item, const Frame &f)
{
    const MtXY at = item.spot.stPt;
    item.spot = MT_POINT{};
    item.colour = QColor(255, 255, 255, 255);
    item.spot.AlarmType.enAlarmType = 4;
    if (inside(at, f.W, f.H)) {
        const int16_t v = f.gray[at.x + at.y * f.W];
        item.spot.Temper = f.lib.temper(v);
        item.spot.Gray = v;
        item.spot.BKTemper = f.p.background;
        item.spot.EmissX1000 = uint16_t(f.p.emissivity * 1000.0f + 0.5f);
        item.spot.ObjDistX10 = uint32_t(f.p.distance);
        item.spot.CtrlFlag = 1;
    }
    item.spot.stPt = at;
}

// Lines: the 8-connected pixels from start to end, both included.
void measureLine(LineInfo &item, const Frame &f, const cv::Mat &mat)
{
    const MtXY a = item.line.StartPt, b = item.line.EndPt;
    item.line = MT_LINE{};
    item.line.AlarmType.enAlarmType = 4;
    // With both ends inside, the iterator has nothing to clip. A line whose ends coincide is not
    // measured.
    if (inside(a, f.W, f.H) && inside(b, f.W, f.H) && (a.x != b.x || a.y != b.y)) {
        Stats s;
        // Visits max(|dx|, |dy|) + 1 pixels: from (2,3) to (6,5) that is 5.
        cv::LineIterator it(mat, cv::Point(a.x, a.y), cv::Point(b.x, b.y), 8);
        for (int k = 0; k < it.count; ++k, ++it) {
            const cv::Point pos = it.pos();
            s.add(*reinterpret_cast<const int16_t *>(*it), pos.x, pos.y);
        }
        fillStats(item.line, s, f.lib, f.p);
    }
    item.line.StartPt = a;
    item.line.EndPt = b;
}

// Boxes: from the top-left corner to the bottom-right one, that column and row excluded.
void measureBox(RectInfo &item, const Frame &f)
{
    const MtXY a = item.box.TopLeft, b = item.box.DownRight;
    item.box = MT_RECT{};
    item.box.AlarmType.enAlarmType = 4;
    // Corners in the wrong order are not swapped; the record just stays without readings. From
    // (10,10) to (12,13) the loops cover 2 columns by 3 rows, 6 pixels.
    if (inside(a, f.W, f.H) && inside(b, f.W, f.H) && b.x > a.x && b.y > a.y) {
        Stats s;
        for (int y = a.y; y < b.y; ++y) {
            const int16_t *r = f.gray + size_t(y) * size_t(f.W);
            for (int x = a.x; x < b.x; ++x)
                s.add(r[x], x, y);
        }
        fillStats(item.box, s, f.lib, f.p);
    }
    item.box.TopLeft = a;
    item.box.DownRight = b;
}

// The library's measuring ranges: the first, and the second when the instrument has two.
struct Ranges
{
    float aLow = 0.0f, aHigh = 0.0f, bLow = 0.0f, bHigh = 0.0f;
    bool two = false;
};

// The second range is read only when the instrument reports more than one; otherwise its limits
// stay 0 and writeParams leaves them out.
Ranges readRanges(const OpenLibrary &lib, const Params &p)
{
    Ranges r;
    qj_MTLibGetTemperRange(lib.handle(), 0, &r.aLow, &r.aHigh);
    r.two = p.instrument.rangeCount > 1;
    if (r.two)
        qj_MTLibGetTemperRange(lib.handle(), 1, &r.bLow, &r.bHigh);
    return r;
}

void writeWholeImage(MT_IMG_INFO &r, const WholeImage &w)
{
    r.MaxGray = w.maxGray;
    r.MinGray = w.minGray;
    r.AvgGray = w.avgGray;
    r.stMaxPt = w.maxPt;
    r.stMinPt = w.minPt;
    r.MaxTemper = w.maxTemper;
    r.MinTemper = w.minTemper;
    r.AvgTemper = w.avgTemper;
    r.AlarmType.enAlarmType = 4;
}

void writeParams(MT_IMG_INFO &r, const Params &p, const Ranges &ranges)
{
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
    r.AStallMinTemp = ranges.aLow;
    r.AStallMaxTemp = ranges.aHigh;
    // With a single range the B fields keep what the session's record already held.
    if (ranges.two) {
        r.BStallMinTemp = ranges.bLow;
        r.BStallMAxTemp = ranges.bHigh;
    }
}

// Each measured item into both camera tables at its index (the first ten indexes only).
template <typename Item, typename Record, typename Field>
void copyItems(const std::vector<Item> &items, int n, std::vector<Record> &read, std::vector<Record> &published,
               Field field)
{
    // An item is filed by its own index, not its position in the vector: index 7 goes to slot 7
    // even if it comes first. Indexes outside either table are skipped, and of two items with the
    // same index the later one stays.
    for (int i = 0; i < n; ++i) {
        const int k = items[size_t(i)].index;
        if (k >= 0 && k < kMaxItems && k < int(read.size()) && k < int(published.size()))
            read[size_t(k)] = published[size_t(k)] = items[size_t(i)].*field;
    }
}

void measureItems(const Frame &f, const cv::Mat &mat, std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                  std::vector<RectInfo> &rects)
{
    for (int i = 0; i < std::min(int(points.size()), kMaxItems); ++i)
        measureSpot(points[size_t(i)], f);
    for (int i = 0; i < std::min(int(lines.size()), kMaxItems); ++i)
        measureLine(lines[size_t(i)], f, mat);
    for (int i = 0; i < std::min(int(rects.size()), kMaxItems); ++i)
        measureBox(rects[size_t(i)], f);
}

// Measures the whole image and the items in place; what it returns writes the image's part
// into the session's image information.
std::function<void(MT_IMG_INFO &)> measureAll(const QByteArray &frame, int W, int H, const OpenLibrary &lib,
                                              std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                              std::vector<RectInfo> &rects)
{
    const Params p = readParams(lib);
    const Frame f{reinterpret_cast<const int16_t *>(frame.constData()), W, H, lib, p};
    WholeImage whole = measureWholeImage(f.gray, W, H);
    whole.maxTemper = lib.temper(whole.maxGray);
    whole.minTemper = lib.temper(whole.minGray);
    whole.avgTemper = lib.temper(whole.avgGray);
    const Ranges ranges = readRanges(lib, p);
    // Wraps the frame's bytes without copying them, to give the line iterator a matrix to walk.
    // The constructor takes a non-const pointer, hence the cast; the measuring code only reads
    // through it.
    const cv::Mat mat(H, W, CV_16SC1, const_cast<char *>(frame.constData()));
    measureItems(f, mat, points, lines, rects);
    // Captures by value, since it runs after this function has returned and its locals are gone.
    return [whole, p, ranges](MT_IMG_INFO &r) {
        writeWholeImage(r, whole);
        writeParams(r, p, ranges);
    };
}

} // namespace

SessionAnalysis::SessionAnalysis(PyranoThread &session)
    : m_session(session)
{
}

SessionAnalysis::~SessionAnalysis() = default;

QPair<int, int> SessionAnalysis::rawFrameSize() const
{
    const auto s = m_session.m_measurement.snapshot();
    return {s->rawFrameWidth, s->rawFrameHeight};
}

// The point is kept as fractions of the frame, so it holds for any frame size. Nothing is checked
// here; analyseProbePoint drops a point that falls outside.
void SessionAnalysis::setProbePoint(double xRatio, double yRatio, bool enable)
{
    m_probeX = xRatio;
    m_probeY = yRatio;
    m_probeEnabled = enable;
}

uint8_t *SessionAnalysis::libraryMemory()
{
    if (!m_mtLibMemory)
        m_mtLibMemory.reset(new uint8_t[size_t(qj_MTLibGetNeedMemSize())]);
    return m_mtLibMemory.get();
}

void SessionAnalysis::analyseRawFrame(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                      std::vector<RectInfo> &rects)
{
    QByteArray frame, block;
    int W = 0, H = 0;
    m_session.m_measurement.takeAnalysisFrame(frame, block, W, H);
    // Clears the busy flag on every way out, exceptions included, and only after the results have
    // been published.
    struct ClearBusy
    {
        std::atomic<bool> &flag;
        ~ClearBusy() { flag.store(false); }
    } clearBusy{m_session.m_measurement.flags().analysisBusy};
    // An empty block, a negative byte count or a frame shorter than its size demands leaves the
    // items untouched. Extra bytes at the end are accepted.
    const int64_t frameBytes = RawFrameSize::bytes(W, H);
    if (frameBytes >= 0 && !block.isEmpty() && frame.size() >= frameBytes)
        measureFrame(frame, block, W, H, points, lines, rects);
}

void SessionAnalysis::measureFrame(const QByteArray &frame, const QByteArray &block, int W, int H,
                                   std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                   std::vector<RectInfo> &rects)
{
    const OpenLibrary lib(libraryMemory(), block);
    if (!lib.isOpen())
        return;
    // The measuring is finished before publish opens the session's data, so the edit covers little
    // more than copying.
    const auto fill = measureAll(frame, W, H, lib, points, lines, rects);
    SessionDecoder *d = m_session.decoder();
    // -1 stands for no decoder and leaves ImageMode as it was.
    const int agcMode = d ? d->GetAgcMode() : -1;
    publish(
        [&](MT_IMG_INFO &r) {
            fill(r);
            if (agcMode >= 0)
                r.ImageMode = uint8_t(agcMode);
        },
        W, H, points, lines, rects);
    if (d)
        d->SetRecorderMarkers(points, lines, rects);
}

void SessionAnalysis::publish(const std::function<void(MT_IMG_INFO &)> &fill, int W, int H,
                              const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                              const std::vector<RectInfo> &rects)
{
    SessionMeasurement::Locked m = m_session.m_measurement.edit();
    MT_IMG_INFO &r = m->imgInfo;
    fill(r);
    r.OriTransRatex10 = 10;
    for (MtXY &res : r.stResolution)
        res = MtXY{uint16_t(W), uint16_t(H)};
    m.image().SetImageParams(r);
    m.image().SetTempUnit(0);
    m.image().SetSize(W, H);
    // Without a valid object count the image information is still published, but the item tables
    // stay as they are.
    if (!m->objectCount.valid())
        return;
    copyItems(points, std::min(int(points.size()), kMaxItems), m->readPoints, m->points, &PointInfo::spot);
    copyItems(lines, std::min(int(lines.size()), kMaxItems), m->readLines, m->lines, &LineInfo::line);
    copyItems(rects, std::min(int(rects.size()), kMaxItems), m->readRects, m->rects, &RectInfo::box);
}

void SessionAnalysis::analyseProbePoint()
{
    if (!m_probeEnabled)
        return;
    int w = 0, h = 0;
    QByteArray raw, block;
    m_session.m_measurement.probeData(w, h, raw, block);
    // A fraction of 0.5 in a 640-pixel row gives column 320; 1.0 gives 640, which the check below
    // rejects.
    const int column = int(w * m_probeX);
    const int row = int(h * m_probeY);
    if (w <= 0 || h <= 0 || column < 0 || column >= w || row < 0 || row >= h)
        return;
    const int k = row * w + column;
    // Each pixel takes two bytes: pixel 642 starts at byte 1284, so at least 1286 bytes must be
    // there.
    if (raw.size() < (k + 1) * 2)
        return;
    emitProbeTemperature(qFromLittleEndian<qint16>(raw.constData() + 2 * k), block);
}

void SessionAnalysis::emitProbeTemperature(int16_t gray, const QByteArray &block)
{
    const OpenLibrary lib(libraryMemory(), block);
    if (!lib.isOpen())
        return;
    // This value is what the signal carries if the conversion writes nothing.
    float celsius = -273.15f;
    qj_MTLibGrayToTemper(lib.handle(), &celsius, gray);
    emit m_session.signalUpdatePtTemp(QPointF(m_probeX, m_probeY), celsius);
}
