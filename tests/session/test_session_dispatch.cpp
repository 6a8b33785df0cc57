// The session's packet dispatcher and real-time information packets, fed directly.

#include "FakeSessionDecoder.h"
#include "LogCapture.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "SeqVideoFile.h"
#include "StreamStats.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <QThread>

namespace {

// Each byte is i * 7 + seed cut to eight bits, so seed 1 gives 1, 8, 15 and the pattern repeats
// after 256 bytes. Two frames of equal length with different seeds differ at every position, so a
// comparison cannot mistake one for the other.
QByteArray frame(int length, char seed = 1)
{
    QByteArray f(length, '\0');
    for (int i = 0; i < length; ++i)
        f[i] = char(i * 7 + seed);
    return f;
}

// Works on its own copy, so the caller's frame stays intact for comparison. The complement is what
// the tests expect to find stored when the decoder's processed frame replaces the received one.
QByteArray inverted(QByteArray f)
{
    for (char &c : f)
        c = char(~c);
    return f;
}

struct Session
{
    // Declared before the session because the session is given a pointer to it: members are
    // destroyed in reverse order, so the decoder outlives the session.
    FakeSessionDecoder decoder;
    PyranoThread session;
    // Passing false leaves the session without a decoder, which takes a different path for raw
    // frames.
    Session(bool withDecoder = true)
    {
        // Shortens the delay before the first publication to 50 ms, so that a test can wait it out
        // with a brief sleep.
        SessionTiming t;
        t.firstPublishMs = 50;
        session.SetTiming(t);
        if (withDecoder)
            session.SetDecoder(&decoder);
        // The address has to be set for the capture tests, which look for it in the file names.
        session.SetDeviceAddress("192.0.2.9", 4321);
    }
    // Calls the dispatcher directly on the test's thread, with no socket and no packet framing, so
    // the results can be checked as soon as it returns. The tests feed type 1 for raw frames, 2
    // for calibration data, 3 for MTS packets, 4 for real-time information and 0x1101 for JPEG.
    void feed(uint32_t type, const QByteArray &bytes) { session.buildMeasureObjects(type, bytes.constData(), bytes.size()); }
};

} // namespace

// No real-time information is fed here, so the session has only the frame's length and the
// decoder's mode to go by.
TEST(SessionDispatch, RawFramesByLengthAndDecoderMode)
{
    enum Mode { NoDecoder, Plain, Agc, RawStream, RawStreamNotRendered };
    struct Case
    {
        const char *name;
        Mode mode;
        int length;
        QStringList calls;
        int storedBytes; // 0: nothing stored
        // True where the stored frame must be the decoder's inverted output and not the received
        // bytes.
        bool storesProcessed;
        // -1 is what GetImageSize reports while no size is known; the variables start at 0, so the
        // call must really write it.
        int imageWidth;
    };
    // The lengths are width x height x 2 bytes: 640 x 480 x 2 = 614,400 and 384 x 288 x 2 =
    // 221,184. The smaller frame is stored only in raw stream mode; in AGC mode the decoder still
    // gets it, but nothing is kept. A raw stream frame that is not rendered is stored as received
    // and sets no image size.
    const Case cases[] = {
        {"no decoder 640", NoDecoder, 614400, {}, 614400, false, -1},
        {"no decoder 384 unknown size", NoDecoder, 221184, {}, 0, false, -1},
        {"no decoder odd length", NoDecoder, 1000, {}, 0, false, -1},
        {"plain decoder 640", Plain, 614400, {}, 614400, false, -1},
        {"agc 640", Agc, 614400, {"agc 640x480 rule 0"}, 614400, false, -1},
        {"agc 384", Agc, 221184, {"agc 384x288 rule 0"}, 0, false, -1},
        {"agc odd", Agc, 5000, {}, 0, false, -1},
        {"raw stream 384", RawStream, 221184, {"raw 384x288"}, 221184, true, 384},
        {"raw stream 640", RawStream, 614400, {"raw 640x480"}, 614400, true, 640},
        {"raw stream odd", RawStream, 7000, {}, 0, false, -1},
        {"raw stream not rendered", RawStreamNotRendered, 614400, {"raw 640x480"}, 614400, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session s(c.mode != NoDecoder);
        s.decoder.agc = c.mode == Agc;
        s.decoder.rawStream = c.mode == RawStream || c.mode == RawStreamNotRendered;
        s.decoder.renders = c.mode != RawStreamNotRendered;
        LogCapture log;
        const QByteArray f = frame(c.length);
        s.feed(1, f);
        EXPECT_EQ(s.decoder.calls(), c.calls);
        // The counter and the new-data flag follow arrival, so they also move for frames whose
        // length is refused.
        EXPECT_EQ(s.session.GetRawFrameCount(), 1);
        EXPECT_TRUE(s.session.HasNewMtData());
        const QByteArray stored = s.session.GetStoredRawFrame();
        EXPECT_EQ(stored.size(), c.storedBytes);
        if (c.storedBytes) {
            EXPECT_EQ(stored, c.storesProcessed ? inverted(f) : f);
        }
        int w = 0, h = 0;
        s.session.GetImageSize(w, h);
        EXPECT_EQ(w, c.imageWidth);
        // The object table is made only once an image size is known, and here only a rendered raw
        // stream frame supplies one.
        EXPECT_EQ(log.count("Construct MT_POINT MT_LINE MT_RECT"), c.imageWidth > 0 ? 1 : 0);
        if (c.imageWidth > 0) {
            const MtObjectCount n = s.session.GetObjectCount();
            EXPECT_TRUE(n.valid());
            EXPECT_EQ(n.points, 10);
            EXPECT_EQ(n.lines, 10);
            EXPECT_EQ(n.rects, 10);
            s.feed(1, f); // the table is made once
            EXPECT_EQ(log.count("Construct MT_POINT MT_LINE MT_RECT"), 1);
        }
    }
}

TEST(SessionDispatch, RawFrameSizeFromTheImageRecordIsBounded)
{
    // The image record's 16-bit sides give the raw frame's size; a product that would wrap 32
    // bits (65,535 x 32,769 x 2 leaves 65,534) or a side no sensor has drops the frames.
    struct Case
    {
        const char *name;
        uint16_t width, height;
        int length;
        int storedBytes;
        bool logged;
    };
    // Stored bytes are width x height x 2, so 320 x 240 needs 153,600: a frame of 160,000 is cut
    // to that and one of 153,598 is dropped without a log line. 32768 x 32768 x 2 is 2^31, one
    // more than a signed 32-bit integer holds. The 8193 x 4 frame has exactly its stated 65,544
    // bytes, so only the limit on the side can refuse it.
    const Case cases[] = {
        {"320 x 240", 320, 240, 153600, 153600, false},
        {"longer frame keeps the stated size", 320, 240, 160000, 153600, false},
        {"short frame", 320, 240, 153598, 0, false},
        {"largest side", 8192, 4, 65536, 65536, false},
        {"product wraps 32 bits", 65535, 32769, 65534, 0, true},
        {"32768 x 32768", 32768, 32768, 4096, 0, true},
        {"side beyond the bound", 8193, 4, 65544, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session s(false);
        RealInfoPacket p;
        p.info.stResolution[RESOLUTION_TYPE_DIGITAL] = {c.width, c.height};
        // The image record has to arrive before the frames, since it supplies their size. It is
        // taken over even when its sides are out of bounds; the refusal comes later, with the raw
        // frame.
        s.feed(4, p.build());
        int w = 0, h = 0;
        s.session.GetImageSize(w, h);
        ASSERT_EQ(w, c.width);
        // Starts after the information packet, so only what the raw frames log is counted.
        LogCapture log;
        const QByteArray f = frame(c.length);
        s.feed(1, f);
        // The second identical frame shows that the message appears once per session while the
        // frame counter still goes up.
        s.feed(1, f);
        EXPECT_EQ(s.session.GetRawFrameCount(), 2);
        const QByteArray stored = s.session.GetStoredRawFrame();
        EXPECT_EQ(stored.size(), c.storedBytes);
        if (c.storedBytes) {
            EXPECT_EQ(stored, f.left(c.storedBytes));
        }
        EXPECT_EQ(log.count("raw frames of the stated size"), c.logged ? 1 : 0); // once, not per frame
    }
}

// While the analysis is busy the decoder is still called, with the busy state passed along, but
// its result does not reach the stored frame. The new-data flag is raised all the same.
TEST(SessionDispatch, RawStreamWhileAnalysisBusyKeepsTheRawFrame)
{
    Session s;
    s.decoder.rawStream = true;
    s.session.SetAnalysisBusy(true);
    s.feed(1, frame(221184));
    EXPECT_EQ(s.decoder.calls(), QStringList{"raw 384x288 busy"});
    EXPECT_TRUE(s.session.GetStoredRawFrame().isEmpty());
    EXPECT_TRUE(s.session.HasNewMtData());
}

TEST(SessionDispatch, CalibrationMtsJpegAndOtherTypes)
{
    Session s;
    LogCapture log;
    const QByteArray big = frame(12000, 3);
    // An oversized block is logged as an error and still stored whole. The 10,240-byte block below
    // replaces it without a second message.
    s.feed(2, big);
    EXPECT_EQ(log.count("Error : PACKET_MTPARADATA: size:"), 1);
    EXPECT_EQ(s.session.GetMtParamData(), big);
    s.feed(2, frame(10240, 4));
    EXPECT_EQ(log.count("Error : PACKET_MTPARADATA: size:"), 1);
    s.session.SetAnalysisBusy(true);
    s.feed(2, frame(100, 5));
    EXPECT_EQ(s.session.GetMtParamData(), frame(10240, 4)); // kept while the analysis reads it
    s.session.SetAnalysisBusy(false);

    // 65,535 bytes is the largest MTS packet that counts: one byte more is ignored, while a single
    // byte is accepted.
    s.feed(3, frame(65536));
    EXPECT_EQ(s.session.GetMtsCount(), 0);
    s.feed(3, frame(65535));
    s.feed(3, frame(1));
    EXPECT_EQ(s.session.GetMtsCount(), 2);

    s.feed(0x1101, frame(777));
    // The whole list is compared, so this also shows that the calibration and MTS packets above
    // never reached the decoder.
    EXPECT_EQ(s.decoder.calls(), QStringList{"jpeg 777"});

    const MtObjectCount before = s.session.GetObjectCount();
    s.feed(0x1126, frame(4));
    // Type 99 carries a full 640 x 480 frame's length, so a dispatcher that judged by size instead
    // of type would count it as a raw frame.
    s.feed(99, frame(614400));
    EXPECT_EQ(s.session.GetRawFrameCount(), 0);
    EXPECT_EQ(s.session.GetObjectCount().valid(), before.valid());
}

// The mode is looked at for each packet: the same session skips the information in raw stream mode
// and accepts it as soon as the mode is off.
TEST(SessionDispatch, RealInfoIgnoredInRawStreamMode)
{
    Session s;
    s.decoder.rawStream = true;
    s.feed(4, RealInfoPacket().build());
    EXPECT_FALSE(s.session.GetObjectCount().valid());
    s.decoder.rawStream = false;
    s.feed(4, RealInfoPacket().build());
    EXPECT_TRUE(s.session.GetObjectCount().valid());
}

TEST(SessionRealInfo, WrongTypesLogTheErrorAndTheFourTypeLines)
{
    Session s;
    LogCapture log;
    RealInfoPacket p;
    // Only the box type is wrong, yet all four type lines are logged and the whole packet is
    // refused, so no table appears.
    p.rectType = 4;
    s.feed(4, p.build());
    EXPECT_EQ(log.count("Reruvere-VID: RealInfo Error"), 1);
    EXPECT_TRUE(log.contains("pRealInfoHead->pointObjType == MT_OBJ_TYPE_POINT 0"));
    EXPECT_TRUE(log.contains("pRealInfoHead->lineObjType == MT_OBJ_TYPE_LINE 1"));
    EXPECT_TRUE(log.contains("pRealInfoHead->rectObjType == MT_OBJ_TYPE_RECT 4"));
    EXPECT_TRUE(log.contains("pRealInfoHead->imginfoType == MT_OBJ_TYPE_IMG_INFO 3"));
    EXPECT_FALSE(s.session.GetObjectCount().valid());
}

TEST(SessionRealInfo, SectionsOutsideThePacketDropIt)
{
    Session s;
    const QByteArray good = RealInfoPacket().build();
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Returns a copy of the good packet with four bytes overwritten in little-endian order, so
    // patched(60, 100) writes 0x64, 0, 0, 0 from offset 60. The good packet is captured by
    // reference and never changed.
    auto patched = [&good](int offset, quint32 value) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[offset + i] = char(value >> (8 * i));
        return b;
    };
    const QByteArray pointsPast = patched(20, quint32(good.size())); // point offset at the end
    const QByteArray shortInfo = patched(60, 100);                   // image information of 100 bytes
    // Read as a signed 32-bit number this value is -256, so a bounds check done in signed
    // arithmetic could take it for a small offset.
    const QByteArray auxPast = patched(68, 0xFFFFFF00u);
    const Case cases[] = {
        {"truncated", good.left(good.size() - 10)},
        {"head only", good.left(100)},
        {"shorter than the head", good.left(60)},
        {"points past the end", pointsPast},
        {"short image information", shortInfo},
        {"aux past the end", auxPast},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        s.feed(4, c.bytes);
        EXPECT_EQ(log.count("RealInfo dropped"), 1);
        // All cases share one session, so this also proves that none of the earlier bad packets
        // left a table behind.
        EXPECT_FALSE(s.session.GetObjectCount().valid());
    }
}

TEST(SessionRealInfo, TableRecordAndSignals)
{
    Session s;
    s.decoder.clear();
    QList<QList<float>> agc;
    QList<int> rulers;
    int published = 0;
    // A lambda connected without a context object runs directly in the emitting thread, so the
    // lists are already filled when feed returns.
    QObject::connect(&s.session, &PyranoThread::signalAgcModeAndHistMaxMinTemper, [&](int mode, float mx, float mn) {
        agc << QList<float>{float(mode), mx, mn};
    });
    QObject::connect(&s.session, &PyranoThread::signal_updateRulerIndex, [&](int r) { rulers << r; });
    QObject::connect(&s.session, &PyranoThread::signal_UpdateTempObj2View, [&] { ++published; });
    FakeSessionDecoder mirror;
    s.session.SetMirrorDecoder(&mirror);

    RealInfoPacket p;
    p.temps = 4;
    p.markers = 2;
    s.feed(4, p.build());
    const MtObjectCount n = s.session.GetObjectCount();
    EXPECT_TRUE(n.valid());
    EXPECT_EQ(n.points, 3);
    EXPECT_EQ(n.lines, 2);
    EXPECT_EQ(n.rects, 1);
    float t = 0;
    // The point temperatures start at 20.5 and rise by one per index, so point 2 reads 22.5. With
    // three points, index 3 is the first one refused.
    ASSERT_TRUE(s.session.GetDevicePointTemper(2, t));
    EXPECT_FLOAT_EQ(t, 22.5f);
    EXPECT_FALSE(s.session.GetDevicePointTemper(3, t));
    MT_POINT last{};
    ASSERT_TRUE(s.session.GetLastDevicePoint(last));
    // The points lie at x 10, 30 and 50, so 50 identifies the last one.
    EXPECT_EQ(last.stPt.x, 50);
    EXPECT_EQ(s.session.GetDevicePointCount(), 3);
    int w = 0, h = 0;
    s.session.GetImageSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_EQ(agc.size(), 1);
    EXPECT_EQ(agc[0], (QList<float>{1, 80, 10}));
    EXPECT_EQ(rulers, QList<int>{3});
    // The order of calls matters here: the main decoder gets the frame size before the markers and
    // again before the temperature points. The mirror gets an image size of its own and no
    // markers.
    EXPECT_EQ(s.decoder.calls(), (QStringList{"frame size 640x480", "markers 2", "frame size 640x480", "temp points 4"}));
    EXPECT_EQ(mirror.calls(), (QStringList{"image size 1280x960", "frame size 640x480", "temp points 4"}));
    uint8_t aux[108];
    s.session.GetRealInfoHead(aux);
    EXPECT_EQ(aux[0], 1);
    // Byte i of the record holds i + 1, so the first and last bytes together show that all 108
    // were copied to the right places.
    EXPECT_EQ(aux[107], 108);

    // The 108-byte record only from version 1200 with more than four entries.
    const struct
    {
        uint32_t version, entries;
        bool filled;
    } auxCases[] = {{1200, 5, true}, {1199, 7, false}, {1200, 4, false}, {1300, 7, true}};
    // The cases run on one session in order. The first fills the record and the next two expect
    // zero at byte 5, so a packet that does not qualify clears the record instead of leaving the
    // old one.
    for (auto c : auxCases) {
        RealInfoPacket q;
        q.version = c.version;
        q.entries = c.entries;
        s.feed(4, q.build());
        s.session.GetRealInfoHead(aux);
        EXPECT_EQ(aux[5], c.filled ? 6 : 0) << c.version << " " << c.entries;
    }

    // Published once, at the first packet after the (shrunk) delay.
    EXPECT_EQ(published, 0);
    // 60 ms outlasts the 50 ms set in the fixture. The first packet afterwards publishes and the
    // second must not.
    QThread::msleep(60);
    s.feed(4, RealInfoPacket().build());
    s.feed(4, RealInfoPacket().build());
    EXPECT_EQ(published, 1);
}

TEST(SessionRealInfo, ChangedObjectCountRebuildsTheTable)
{
    Session s;
    LogCapture log;
    s.feed(4, RealInfoPacket().build());
    RealInfoPacket four;
    four.points = 4;
    four.firstTemper = 30.0f;
    s.feed(4, four.build());
    EXPECT_EQ(log.count("Reruvere-VID: Fatal error  3 4 2 2 1 1"), 1) << log.joined().toStdString();
    EXPECT_EQ(log.count("object table rebuilt"), 1);
    EXPECT_EQ(s.session.GetObjectCount().points, 4);
    float t = 0;
    ASSERT_TRUE(s.session.GetDevicePointTemper(3, t));
    // Point 3 exists only in the new packet, and its 30 + 3 = 33 degrees shows that the rebuilt
    // table also took that packet's values.
    EXPECT_FLOAT_EQ(t, 33.0f);
}

// The first line comes with packet 77 and the next with packet 153, 76 packets later. Checking
// just before and at each point catches a counter that is off by one.
TEST(SessionRealInfo, PeriodicLogLineEvery76Packets)
{
    Session s;
    LogCapture log;
    const QByteArray p = RealInfoPacket().build();
    for (int i = 0; i < 76; ++i)
        s.feed(4, p);
    EXPECT_EQ(log.count("Update_RealInfo_To_AllStruct"), 0);
    s.feed(4, p);
    EXPECT_EQ(log.count("Update_RealInfo_To_AllStruct"), 1);
    for (int i = 0; i < 75; ++i)
        s.feed(4, p);
    EXPECT_EQ(log.count("Update_RealInfo_To_AllStruct"), 1);
    s.feed(4, p);
    EXPECT_EQ(log.count("Update_RealInfo_To_AllStruct"), 2);
}

TEST(SessionRealInfo, ImageInformationBeforeAnyPacketIsZero)
{
    Session s;
    MT_IMG_INFO info;
    // Fills the structure with a non-zero pattern first, so the test fails if the call leaves it
    // untouched.
    std::memset(&info, 0x5A, sizeof info);
    s.session.GetImgInfo(&info);
    const MT_IMG_INFO zero{};
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
    s.feed(4, RealInfoPacket().build());
    s.session.GetImgInfo(&info);
    EXPECT_FLOAT_EQ(info.MaxTemper, 55.5f);
}

TEST(SessionObjects, ViewTakesObjectsInsideTheImageAndPruneDropsSwitchedOff)
{
    Session s;
    std::vector<PointInfo> p;
    std::vector<LineInfo> l;
    std::vector<RectInfo> r;
    s.session.GetMtObjectsForView(p, l, r);
    EXPECT_TRUE(p.empty() && l.empty() && r.empty());

    RealInfoPacket packet;
    // With a width of 50 the valid columns are 0 to 49, so the third point falls just outside.
    packet.info.stResolution[RESOLUTION_TYPE_DIGITAL] = {50, 480}; // points at x 10, 30, 50
    s.feed(4, packet.build());
    s.session.GetMtObjectsForView(p, l, r);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].index, 0);
    EXPECT_EQ(p[1].index, 1);
    EXPECT_EQ(p[1].spot.stPt.x, 30);
    EXPECT_TRUE(l.empty()); // the packet's lines and boxes are switched off
    EXPECT_TRUE(r.empty());
    std::vector<MT_POINT> pp;
    std::vector<MT_LINE> ll;
    std::vector<MT_RECT> rr;
    // The published lists keep the outside point and only clear its control flag, so indexes still
    // match the device's; the view's list above leaves it out.
    s.session.GetPublishedObjects(pp, ll, rr);
    EXPECT_EQ(pp[2].CtrlFlag, 0u); // on the width: outside, switched off
    EXPECT_EQ(pp[1].CtrlFlag, 1u);

    QMap<int, PointInfo> points{{0, {}}, {1, {}}, {2, {}}, {5, {}}};
    QMap<int, LineInfo> lines{{0, {}}, {1, {}}, {7, {}}};
    QMap<int, RectInfo> rects{{0, {}}, {1, {}}};
    s.session.PruneMtObjects(points, lines, rects);
    EXPECT_EQ(points.keys(), (QList<int>{0, 1, 5}));
    EXPECT_EQ(lines.keys(), (QList<int>{7}));
    EXPECT_EQ(rects.keys(), (QList<int>{1}));
}

TEST(SessionObjects, DevicePointInfoMatchesWithinOnePixel)
{
    Session s;
    PointInfo item;
    item.index = 1;
    item.spot.stPt = {30, 11};
    EXPECT_FALSE(s.session.GetDevicePointInfo(item)); // no table yet
    s.feed(4, RealInfoPacket().build()); // point 1 at (30, 11), 21.5 degrees
    const struct
    {
        int index;
        uint16_t x, y;
        // The tolerance applies to each axis separately: (31, 10) is one pixel off on both and
        // matches, while (32, 11) is two off on x and does not. Index 3 is past the three points
        // and -1 is below the range.
        bool match;
    } cases[] = {{1, 30, 11, true}, {1, 31, 10, true}, {1, 29, 12, true}, {1, 32, 11, false},
                 {1, 30, 13, false}, {3, 30, 11, false}, {-1, 30, 11, false}};
    for (auto c : cases) {
        PointInfo p;
        p.index = c.index;
        p.spot.stPt = {c.x, c.y};
        p.spot.Temper = -1;
        EXPECT_EQ(s.session.GetDevicePointInfo(p), c.match) << c.index << " " << c.x << "," << c.y;
        // A match overwrites the item with the device's temperature and position; a miss leaves
        // the -1 in place.
        EXPECT_FLOAT_EQ(p.spot.Temper, c.match ? 21.5f : -1.0f);
        if (c.match) {
            EXPECT_EQ(p.spot.stPt.x, 30);
        }
    }
    LineInfo line;
    line.index = 0;
    EXPECT_TRUE(s.session.GetDeviceLineInfo(line)); // the packet's lines lie at (0,0)-(0,0)
    // Moving one end two pixels is enough to break the match, so the end point is compared as
    // well.
    line.line.EndPt = {2, 0};
    EXPECT_FALSE(s.session.GetDeviceLineInfo(line));
}

TEST(SessionAccessors, PlaySourceFlagsFollowThePlayerSettings)
{
    Session s;
    // The flags are read through the base class reference while the settings are changed on the
    // session, so both must see the same state.
    RtpPlaySession &play = s.session;
    EXPECT_TRUE(play.GetPlaySourceFlags().showRtsp);
    EXPECT_FALSE(play.GetPlaySourceFlags().showRawFrame);
    PlayerSettings settings;
    settings.bShowRtsp = false;
    settings.bShowRawFrame = true;
    s.session.SetPlayerSettings(settings);
    EXPECT_FALSE(play.GetPlaySourceFlags().showRtsp);
    EXPECT_TRUE(play.GetPlaySourceFlags().showRawFrame);
    EXPECT_FALSE(play.GetPlaySourceFlags().showJpeg);
}

TEST(SessionAccessors, HumanCapture)
{
    TempAppDir app; // the capture names make day folders in the application folder
    Session s;
    LogCapture log;
    s.session.CaptureHumanImage();
    QStringList calls = s.decoder.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith("save ")) << calls[0].toStdString();
    EXPECT_TRUE(calls[0].contains("192.0.2.9-"));
    EXPECT_TRUE(calls[0].endsWith(".jpg"));
    // mid(5) cuts off "save ", so the history entry must name exactly the file that was saved.
    EXPECT_EQ(calls[1], "history " + calls[0].mid(5));
    EXPECT_EQ(log.count("CaptureHumanImage "), 1);

    s.decoder.clear();
    s.decoder.saves = false;
    s.session.CaptureHumanImage(); // a failed snapshot is not announced
    EXPECT_EQ(s.decoder.calls().size(), 1);

    s.decoder.clear();
    s.session.CaptureHumanVideo();
    s.session.CaptureHumanVideo();
    calls = s.decoder.calls();
    // Each of the two requests reaches the decoder as one call; only the first is checked for its
    // wording and address.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith("record ") && calls[0].contains("192.0.2.9-"));
}

TEST(SessionAccessors, StoredFramesCountInTheWindowStatisticsUnlessSuspended)
{
    Session s(false);
    StreamStats stats;
    s.feed(1, frame(614400)); // no window yet: nothing to count into
    s.session.SetPlayerContainer(&stats);
    struct Step
    {
        const char *name;
        bool suspended;
        int length;
        float bytes;
        int frames;
    };
    // The steps build on each other, so their order matters: 614,400 + 614,400 = 1,228,800 bytes
    // after two frames, and the last two steps must leave that total alone.
    const Step steps[] = {
        {"a stored frame", false, 614400, 614400.0f, 1},
        {"the next adds up", false, 614400, 1228800.0f, 2},
        {"suspended: unchanged", true, 614400, 1228800.0f, 2},
        {"a frame that is not stored: unchanged", false, 1000, 1228800.0f, 2},
    };
    for (const Step &c : steps) {
        SCOPED_TRACE(c.name);
        stats.setSuspended(c.suspended);
        s.feed(1, frame(c.length));
        EXPECT_EQ(stats.streamReceivedBytes.load(), c.bytes);
        EXPECT_EQ(stats.streamFrameCount.load(), c.frames);
        EXPECT_EQ(stats.streamWidth.load(), 640);
        EXPECT_EQ(stats.streamHeight.load(), 480);
        EXPECT_EQ(stats.videoFrameCount.load(), 0);
        EXPECT_EQ(stats.videoReceivedBytes.load(), 0.0f);
    }
    // Adds three frames at once to the two already counted and replaces the picture size with its
    // own.
    s.session.addFrameStats(221184, 3, 384, 288);
    EXPECT_EQ(stats.streamFrameCount.load(), 5);
    EXPECT_EQ(stats.streamWidth.load(), 384);
    EXPECT_EQ(stats.streamHeight.load(), 288);
}

TEST(SessionSeqRecording, StoredFramesBecomeTheFramesOfTheSequence)
{
    struct Case
    {
        const char *name;
        bool rawStream; // the decoder renders the session's frames and hands back its processed frame
        int width, height;
        int palette; // in the file header
    };
    const Case cases[] = {
        {"stored as received, size from the real-time information", false, 640, 480, -1},
        {"processed by the decoder, its size and palette", true, 384, 288, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Session s;
        s.decoder.rawStream = c.rawStream;
        s.decoder.palette = 6;
        const int length = c.width * c.height * 2;
        // The picture's measurement parameters: from the real-time information, which the
        // dispatcher skips in raw stream mode (there they come from the window's analysis).
        RealInfoPacket info;
        info.info.stResolution[RESOLUTION_TYPE_DIGITAL] = {uint16_t(c.width), uint16_t(c.height)};
        const QByteArray packet = info.build();
        // Calls the parser directly, since the dispatcher would ignore a type 4 packet in this
        // mode.
        if (c.rawStream)
            s.session.checkRealInfo(packet.constData(), packet.size());
        else
            s.feed(4, packet);
        s.feed(2, QByteArray(2048, 'c')); // calibration block: the picture is complete once a frame arrives
        const QString path = dir.filePath("camera.seq");
        // The namer ignores its argument and decides where the recording goes, so the file is read
        // from this path and not from the name given to StartSeqRecording. It has to be set before
        // the recording starts.
        s.session.GetSeqRecorder()->setFileNamer([path](const QString &) { return path; });
        s.feed(1, frame(length, 9)); // before the recording: not in the file
        EXPECT_FALSE(s.session.IsSeqRecording());
        s.session.StartSeqRecording(dir.filePath("first.seq"));
        ASSERT_TRUE(s.session.IsSeqRecording());
        QList<QByteArray> sent;
        // These seeds differ from the 9 and 120 used outside the recording, so a frame that
        // slipped in would not match.
        for (char seed : {1, 50, 100}) {
            sent << frame(length, seed);
            s.feed(1, sent.last());
        }
        s.session.StopSeqRecording();
        EXPECT_FALSE(s.session.IsSeqRecording());
        s.feed(1, frame(length, 120)); // after the stop: not in the file either

        SeqVideoFile file;
        ASSERT_TRUE(file.LoadFile(path));
        EXPECT_EQ(file.GetFrameCount(), 3);
        EXPECT_EQ(file.Header().frameCount(), 3);
        EXPECT_EQ(file.Header().width(), c.width);
        EXPECT_EQ(file.Header().height(), c.height);
        if (c.palette >= 0) {
            EXPECT_EQ(file.Header().palette(), c.palette);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The frames follow the file header back to back, each a block whose raw frame comes
        // right after its 1,024-byte header; the block length word at offset 12 is the stride.
        int at = int(SeqFileHeader::Size);
        for (const QByteArray &one : sent) {
            ASSERT_LE(at + 1024 + length, bytes.size());
            const QByteArray raw = bytes.mid(at + 1024, length);
            EXPECT_TRUE(raw == (c.rawStream ? inverted(one) : one)) << "frame at " << at;
            // Advances by the length the block itself states, because a block may hold more than
            // its header and raw frame.
            at += int(qFromLittleEndian<quint32>(bytes.constData() + at + 12));
        }
        EXPECT_EQ(at, bytes.size()) << "nothing from before the start or after the stop";
    }
}

TEST(SessionTransport, SocketSlotsLogOnlyWhatTheyShould)
{
    Session s;
    struct
    {
        // Numbers follow QAbstractSocket::SocketError: a remote close (1) and a network error (7)
        // are logged, while a refused connection (0), an unknown host (2) and a timeout (5) stay
        // silent.
        int error;
        int lines;
    } errors[] = {{0, 0}, {1, 1}, {7, 1}, {2, 0}, {5, 0}};
    for (auto e : errors) {
        LogCapture log;
        s.session.errorOccurr(QAbstractSocket::SocketError(e.error));
        EXPECT_EQ(log.count(QString::asprintf("Mt Thread errorOccurr: %d----------------", e.error)), e.lines)
            << e.error;
        // Counts every captured line, so a message in any other wording would fail the test too.
        EXPECT_EQ(log.lines().size(), e.lines) << e.error;
    }
    // The names must stay in the order of QAbstractSocket::SocketState, because the index is cast
    // to the state.
    const char *states[] = {"UnconnectedState", "HostLookupState", "ConnectingState", "ConnectedState",
                            "BoundState", "ListeningState", "ClosingState"};
    for (int i = 0; i < 7; ++i) {
        LogCapture log;
        s.session.slot_stateChanged(QAbstractSocket::SocketState(i));
        EXPECT_EQ(log.count("Mt Task TCP State Changed"), 1);
        EXPECT_TRUE(log.contains(states[i]));
    }
    {
        LogCapture log;
        // 7: past the named states yet inside the enumeration's range (9 would not be).
        s.session.slot_stateChanged(QAbstractSocket::SocketState(7));
        EXPECT_TRUE(log.lines().isEmpty());
    }
    // Kind 0: connected only while the session thread runs.
    s.decoder.kind = 0;
    // The session thread was never started in this test, so the slot must not mark the session as
    // connected.
    s.session.slotPyranoConnected();
    EXPECT_FALSE(s.session.IsConnected());
    LogCapture log;
    s.session.slotPyranoDisconnected();
    // A disconnect raises the flag that asks for a reconnection, even though the session never
    // counted as connected.
    EXPECT_TRUE(s.session.reconnectFlag());
    EXPECT_TRUE(log.contains("signal Mt Disconnected"));
}
