// Raw-frame analysis against the measurement library: the whole image and the overlay's
// spots, lines and boxes, with the library's own conversions as the expected values, and
// the hand-over with the packet dispatcher under ThreadSanitizer.

#include "CalibrationBlock.h"
#include "DUZ_SDK_MT.h"
#include "FakeSessionDecoder.h"
#include "MtModelBBlock.h"
#include "PyranoThread.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <thread>

namespace {

// Frames are stored row after row, so pixel (x, y) sits at index y * 640 + x and the last valid
// pixel is (639, 479). The edge cases further down lean on these two numbers.
constexpr int W = 640, H = 480;

QByteArray calibrationFromTool()
{
    // The directory and cal.bin are removed on return, so the bytes handed back are all that is
    // left. Callers check them for emptiness before they use them.
    QTemporaryDir dir;
    return SessionTest::writeCalibrationBlock(dir.filePath("cal.bin"));
}

// The library on the same block, for the expected conversions.
struct Library
{
    // The library is opened on this buffer, whose size it states itself. It is a member so that it
    // lives as long as the handle h.
    std::vector<uint8_t> memory = std::vector<uint8_t>(size_t(qj_MTLibGetNeedMemSize()));
    void *h = nullptr;
    explicit Library(const QByteArray &block)
    {
        // A constructor cannot use ASSERT, which returns from the function, so a failed open marks
        // the test as failed and the test goes on.
        EXPECT_EQ(qj_MTLibOpen(&h, memory.data(), uint32_t(memory.size()),
                               reinterpret_cast<const MtParamData *>(block.constData())),
                  1);
    }
    // The float starts at 0, so a conversion that writes nothing gives 0 and not a random value.
    float t(int16_t gray) const
    {
        float v = 0;
        qj_MTLibGrayToTemper(h, &v, gray);
        return v;
    }
    float emissivity() const
    {
        float e = 0.97f;
        qj_MTLibGetEmissivity(h, &e);
        return e;
    }
};

struct Frame
{
    // All pixels start at 1000. A test then plants values above and below that, which makes the
    // expected extremes and averages easy to work out.
    std::vector<int16_t> px = std::vector<int16_t>(size_t(W * H), 1000);
    // There is no range check: set(5, 2, v) writes index 2 * 640 + 5 = 1285, and x = 640 would
    // land on the next row.
    void set(int x, int y, int16_t v) { px[size_t(y * W + x)] = v; }
    // What the dispatcher is given so that the fake decoder's processed frame is this one.
    QByteArray invertedBytes() const
    {
        QByteArray b(W * H * 2, '\0');
        // Each pixel becomes two bytes, low byte first, and then all bits are flipped. 1000 is
        // 0x03E8, so it is stored as E8 03 and sent as 17 FC.
        for (int i = 0; i < W * H; ++i)
            qToLittleEndian<qint16>(px[size_t(i)], b.data() + 2 * i);
        for (char &c : b)
            c = char(~c);
        return b;
    }
};

struct Session
{
    // Declared before the session, so it is destroyed after it. The session is given a pointer to
    // this decoder.
    FakeSessionDecoder decoder;
    PyranoThread session;
    Session()
    {
        decoder.rawStream = true;
        session.SetDecoder(&decoder);
    }
    // Type 1 carries a raw frame and type 2 a calibration block. The call is made on the caller's
    // thread, which lets a second thread play the dispatcher.
    void feed(uint32_t type, const QByteArray &b) { session.buildMeasureObjects(type, b.constData(), b.size()); }
};

// The index is the object's own number and need not match its place in the vector: the second spot
// of the main test carries number 12.
PointInfo spot(int index, int x, int y)
{
    PointInfo p;
    p.index = index;
    p.spot.stPt = {uint16_t(x), uint16_t(y)};
    p.spot.Temper = -1.0f; // a value the analysis would overwrite
    return p;
}

LineInfo line(int index, int x0, int y0, int x1, int y1)
{
    LineInfo l;
    l.index = index;
    l.line.StartPt = {uint16_t(x0), uint16_t(y0)};
    l.line.EndPt = {uint16_t(x1), uint16_t(y1)};
    l.line.MaxTemper = -1.0f;
    return l;
}

// The top left pixel belongs to the box and the bottom right one does not: (10,10)-(12,12) covers
// x 10 to 11 and y 10 to 11, four pixels.
RectInfo box(int index, int x0, int y0, int x1, int y1)
{
    RectInfo r;
    r.index = index;
    r.box.TopLeft = {uint16_t(x0), uint16_t(y0)};
    r.box.DownRight = {uint16_t(x1), uint16_t(y1)};
    return r;
}

} // namespace

TEST(SessionAnalysis, ValuesAreTheLibrarysConversions)
{
    const QByteArray block = calibrationFromTool();
    ASSERT_FALSE(block.isEmpty());
    // Opened on the same bytes the session gets, so temperatures can be compared for exact
    // equality.
    const Library lib(block);
    Frame f;
    f.set(5, 2, 4000); // two equal maxima: the first in row order wins
    f.set(1, 3, 4000);
    f.set(7, 7, 200);
    f.set(10, 10, 100); // the box's four pixels
    f.set(11, 10, 200);
    f.set(10, 11, 300);
    f.set(11, 11, 401);
    f.set(12, 12, 3999); // the box's bottom-right corner is outside the box
    f.set(0, 0, 2000);   // the line's ends; its two middle pixels stay 1000
    f.set(3, 1, 2000);
    Session s;
    s.feed(2, block);
    s.feed(1, f.invertedBytes());
    // The feed names no width or height, just 614400 bytes. The positions below make sense only if
    // the session settled on 640 x 480.
    ASSERT_EQ(s.session.GetRawFrameSize(), qMakePair(W, H));

    // Four spots here and eight from the loop make twelve, two more than are measured. The third
    // lies one column outside the image, the fourth on its last pixel.
    std::vector<PointInfo> points{spot(0, 5, 2), spot(12, 7, 7), spot(1, 640, 0), spot(2, 639, 479)};
    for (int i = 0; i < 8; ++i)
        points.push_back(spot(3 + i, 20 + i, 20));
    std::vector<LineInfo> lines{line(0, 0, 0, 3, 1), line(1, 4, 4, 4, 4), line(2, 0, 0, 640, 1)};
    // The last box ends at x = 640. Its right column would not be counted, yet a corner equal to
    // the width is already refused.
    std::vector<RectInfo> rects{box(0, 10, 10, 12, 12), box(1, 20, 20, 20, 30), box(2, 630, 0, 640, 5)};
    s.session.analyseRawFrame(points, lines, rects);

    MT_IMG_INFO info;
    s.session.GetImgInfo(&info);
    EXPECT_EQ(info.MaxGray, 4000);
    EXPECT_EQ(info.stMaxPt.x, 5);
    EXPECT_EQ(info.stMaxPt.y, 2);
    EXPECT_EQ(info.MinGray, 100);
    EXPECT_EQ(info.stMinPt.x, 10);
    EXPECT_EQ(info.stMinPt.y, 10);
    int64_t sum = 0;
    for (int16_t v : f.px)
        sum += v;
    // The planted values add 7200 to 307200 * 1000, so the mean is about 1000.02 and rounds to
    // 1000.
    EXPECT_EQ(info.AvgGray, int16_t(double(sum) / (W * H) + 0.5));
    EXPECT_EQ(info.MaxTemper, lib.t(4000));
    EXPECT_EQ(info.MinTemper, lib.t(100));
    // The average temperature is the conversion of the average gray value, not the mean of
    // converted pixels.
    EXPECT_EQ(info.AvgTemper, lib.t(info.AvgGray));
    EXPECT_EQ(info.OriTransRatex10, 10u);
    EXPECT_EQ(info.AlarmType.enAlarmType, 4u);
    EXPECT_EQ(info.ImageMode, 2); // the decoder's AGC mode
    for (const MtXY &r : info.stResolution) {
        EXPECT_EQ(r.x, W);
        EXPECT_EQ(r.y, H);
    }
    // Adding a half before the cut rounds to the nearest thousandth, so a product just below 950
    // does not become 949.
    const uint16_t emiss = uint16_t(lib.emissivity() * 1000.0f + 0.5f);

    // Spots: measured with the library, outside ones cleared with their position kept.
    EXPECT_EQ(points[0].spot.CtrlFlag, 1u);
    EXPECT_EQ(points[0].spot.Gray, 4000);
    EXPECT_EQ(points[0].spot.Temper, lib.t(4000));
    EXPECT_EQ(points[0].spot.EmissX1000, emiss);
    EXPECT_EQ(points[0].colour, QColor(255, 255, 255, 255));
    EXPECT_EQ(points[1].spot.Temper, lib.t(200));
    EXPECT_EQ(points[2].spot.CtrlFlag, 0u) << "x = width is outside, not the next row's first pixel";
    EXPECT_EQ(points[2].spot.stPt.x, 640);
    EXPECT_EQ(points[2].spot.AlarmType.enAlarmType, 4u);
    EXPECT_EQ(points[3].spot.CtrlFlag, 1u);
    // The tenth entry is the last one measured. The limit counts places in the vector, not object
    // numbers.
    EXPECT_EQ(points[9].spot.CtrlFlag, 1u);
    EXPECT_EQ(points[10].spot.Temper, -1.0f) << "only the first 10 spots are measured";
    EXPECT_EQ(points[11].spot.Temper, -1.0f);

    // Line (0,0)-(3,1): four pixels, the two ends 2000 and two middle ones 1000.
    EXPECT_EQ(lines[0].line.CtrlFlag, 1u);
    // (2000 + 1000 + 1000 + 2000) / 4 = 1500, so both end pixels count.
    EXPECT_EQ(lines[0].line.AvgGray, 1500);
    EXPECT_EQ(lines[0].line.MaxGray, 2000);
    EXPECT_EQ(lines[0].line.MaxPt.x, 0);
    EXPECT_EQ(lines[0].line.MinGray, 1000);
    EXPECT_EQ(lines[0].line.MaxTemper, lib.t(2000));
    EXPECT_EQ(lines[0].line.AvgTemper, lib.t(1500));
    EXPECT_EQ(lines[1].line.CtrlFlag, 0u) << "a one-pixel line has no value";
    EXPECT_EQ(lines[1].line.StartPt.x, 4);
    EXPECT_EQ(lines[2].line.CtrlFlag, 0u);
    EXPECT_EQ(lines[2].line.EndPt.x, 640);

    // Box (10,10)-(12,12): the four pixels 100, 200, 300, 401.
    EXPECT_EQ(rects[0].box.CtrlFlag, 1u);
    // The sum 1001 over four pixels is 250.25, which gives 250.
    EXPECT_EQ(rects[0].box.AvgGray, 250);
    EXPECT_EQ(rects[0].box.MaxGray, 401);
    EXPECT_EQ(rects[0].box.MaxPt.x, 11);
    EXPECT_EQ(rects[0].box.MaxPt.y, 11);
    EXPECT_EQ(rects[0].box.MinGray, 100);
    EXPECT_EQ(rects[0].box.MinTemper, lib.t(100));
    EXPECT_EQ(rects[1].box.CtrlFlag, 0u) << "zero width";
    EXPECT_EQ(rects[2].box.CtrlFlag, 0u) << "runs off the right edge";
    EXPECT_EQ(rects[2].box.DownRight.x, 640);

    // Copied into the object table at the object number; number 12 is not.
    std::vector<MT_POINT> tp;
    std::vector<MT_LINE> tl;
    std::vector<MT_RECT> tr;
    ASSERT_TRUE(s.session.GetPublishedObjects(tp, tl, tr));
    EXPECT_EQ(tp[0].Temper, lib.t(4000));
    // Number 3 was the fifth entry of the vector, so this shows that the table is filled by object
    // number.
    EXPECT_EQ(tp[3].stPt.x, 20);
    EXPECT_EQ(tl[0].AvgGray, 1500);
    EXPECT_EQ(tr[0].AvgGray, 250);
    EXPECT_TRUE(s.decoder.calls().contains("recorder markers 12 3 3"));
}

TEST(SessionAnalysis, EmissivityScaledToThousandths)
{
    MtBParams p = MtBParams::simple();
    p.emissivity = 0.95f;
    const std::vector<uint8_t> bytes = p.build();
    const QByteArray block(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    // Checked with the library first, so a badly built block fails here and not as a wrong session
    // result.
    const Library lib(block);
    ASSERT_FLOAT_EQ(lib.emissivity(), 0.95f);
    Session s;
    s.feed(2, block);
    s.feed(1, Frame().invertedBytes());
    std::vector<PointInfo> points{spot(0, 1, 1)};
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects{box(0, 1, 1, 5, 5)};
    s.session.analyseRawFrame(points, lines, rects);
    EXPECT_EQ(points[0].spot.EmissX1000, 950);
    EXPECT_EQ(rects[0].box.EmissX1000, 950);
}

TEST(SessionAnalysis, NothingWithoutFrameOrCalibration)
{
    Session s;
    std::vector<PointInfo> points{spot(0, 1, 1)};
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects;
    s.session.analyseRawFrame(points, lines, rects); // no frame
    EXPECT_EQ(points[0].spot.Temper, -1.0f);
    s.feed(1, Frame().invertedBytes());
    s.session.analyseRawFrame(points, lines, rects); // no calibration block
    EXPECT_EQ(points[0].spot.Temper, -1.0f);
    s.feed(2, QByteArray(64, '\x5a')); // not a block the library takes
    s.session.analyseRawFrame(points, lines, rects);
    EXPECT_EQ(points[0].spot.Temper, -1.0f);
    // The calls that return without a result must also leave the session free for the next
    // analysis.
    EXPECT_FALSE(s.session.IsAnalysisBusy());
}

// Frames of one value each arrive while the GUI thread analyses: every analysis sees one
// whole frame (its maximum equals its minimum) and the calibration block stays.
TEST(SessionAnalysis, DispatcherNeverReplacesTheFrameMidAnalysis)
{
    const QByteArray block = calibrationFromTool();
    ASSERT_FALSE(block.isEmpty());
    Session s;
    // Block and first frame are in place before the second thread starts, so the first analysis
    // already has something to measure.
    s.feed(2, block);
    s.feed(1, Frame().invertedBytes());
    std::atomic<bool> stop{false};
    std::thread dispatcher([&] {
        int v = 0;
        while (!stop.load()) {
            Frame f;
            // Values run from 1000 to 1499 and differ from one frame to the next, so an analysis
            // that mixed two frames would show a maximum above its minimum.
            std::fill(f.px.begin(), f.px.end(), int16_t(1000 + (v++ % 500)));
            const QByteArray raw = f.invertedBytes();
            s.feed(1, raw);
            s.feed(2, block);
        }
    });
    for (int i = 0; i < 30; ++i) {
        std::vector<PointInfo> points{spot(0, 3, 3)};
        std::vector<LineInfo> lines{line(0, 0, 0, 100, 50)};
        std::vector<RectInfo> rects{box(0, 0, 0, 64, 48)};
        s.session.analyseRawFrame(points, lines, rects);
        MT_IMG_INFO info;
        s.session.GetImgInfo(&info);
        // These checks do not return early. Leaving the test with the thread still joinable would
        // end the whole process.
        EXPECT_EQ(info.MaxGray, info.MinGray);
        EXPECT_EQ(info.AvgGray, info.MaxGray);
        EXPECT_EQ(points[0].spot.Gray, info.MaxGray);
        EXPECT_EQ(rects[0].box.MaxGray, info.MaxGray);
        EXPECT_EQ(lines[0].line.MinGray, info.MaxGray);
    }
    stop = true;
    dispatcher.join();
}
