// The measurement state as readers see it: a snapshot keeps its values while the writer goes
// on applying packets, and never mixes two packets.

#include "FakeSessionDecoder.h"
#include "MeasurementSnapshot.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The decoder is declared before the session, which is given a pointer to it, so it is destroyed
// after the session. The session thread is never started here: packets enter through feed() on the
// caller's thread.
struct Session
{
    FakeSessionDecoder decoder;
    PyranoThread session;
    Session()
    {
        session.SetDecoder(&decoder);
        session.SetDeviceAddress("192.0.2.9", 4321);
    }
    // Runs the parse synchronously, so the tests expect the new snapshot as soon as this returns.
    // The cases below use type 4 for a real-time packet, 2 for the calibration block and 1 for a
    // raw frame.
    void feed(uint32_t type, const QByteArray &bytes) { session.buildMeasureObjects(type, bytes.constData(), bytes.size()); }
};

// Temperatures rise by one degree per point from firstTemper: with 20.5, the third of the three
// points reads 22.5.
RealInfoPacket packet(float maxTemper, float firstTemper, uint16_t width = 640, uint16_t height = 480)
{
    RealInfoPacket p;
    p.info.MaxTemper = maxTemper;
    p.firstTemper = firstTemper;
    p.info.stResolution[RESOLUTION_TYPE_DIGITAL] = {width, height};
    return p;
}

using Snapshot = std::shared_ptr<const MeasurementSnapshot>;

} // namespace

TEST(MeasurementSnapshot, AnOldSnapshotKeepsItsValuesWhileTheWriterPublishesNewOnes)
{
    struct Case
    {
        const char *name;
        std::function<void(Session &)> apply;
        std::function<QString(const MeasurementSnapshot &)> value;
        // Compared as text, so one table can hold numbers, sizes and block contents alike.
        QString before, after;
    };
    // Each "before" is the state after the common start in the loop below, so changing that start
    // means changing these texts too. The -1 of the raw frame case is the width while no raw frame
    // has arrived.
    const Case cases[] = {
        {"real-time packet: picture maximum", [](Session &s) { s.feed(4, packet(77.0f, 40.0f).build()); },
         [](const MeasurementSnapshot &m) { return QString::number(double(m.imgInfo.MaxTemper)); }, "55.5", "77"},
        {"real-time packet: published and read points",
         [](Session &s) { s.feed(4, packet(77.0f, 40.0f).build()); },
         [](const MeasurementSnapshot &m) {
             return QString("%1 %2 %3").arg(m.points.size()).arg(double(m.points.at(0).Temper)).arg(double(m.readPoints.at(2).Temper));
         },
         "3 20.5 22.5", "3 40 42"},
        {"real-time packet: image size", [](Session &s) { s.feed(4, packet(55.5f, 20.5f, 384, 288).build()); },
         [](const MeasurementSnapshot &m) { return QString("%1x%2").arg(m.imageWidth).arg(m.imageHeight); }, "640x480",
         "384x288"},
        {"calibration block", [](Session &s) { s.feed(2, QByteArray("second block")); },
         [](const MeasurementSnapshot &m) { return QString::fromLatin1(m.mtParamData); }, "first block", "second block"},
        {"raw frame of the raw stream",
         [](Session &s) {
             s.decoder.rawStream = true;
             s.feed(1, QByteArray(PyranoThread::kRawBytes384, '\x05'));
         },
         [](const MeasurementSnapshot &m) { return QString("%1 %2").arg(m.rawFrameWidth).arg(m.imageWidth); }, "-1 640",
         "384 384"},
        {"reference temperature", [](Session &s) { s.session.SetReferenceTemp(41.5); },
         [](const MeasurementSnapshot &m) { return QString::number(m.referenceTemp); }, "30", "41.5"},
        {"objects outside the image switched off for the view",
         [](Session &s) {
             s.feed(4, packet(55.5f, 20.5f, 40, 480).build()); // the third point, at x 50, is outside
             std::vector<PointInfo> p;
             std::vector<LineInfo> l;
             std::vector<RectInfo> r;
             // Called for its effect on the published state; the three output lists are not
             // examined.
             s.session.GetMtObjectsForView(p, l, r);
         },
         [](const MeasurementSnapshot &m) { return QString::number(m.points.at(2).CtrlFlag); }, "1", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.feed(2, QByteArray("first block"));
        s.feed(4, packet(55.5f, 20.5f).build());
        // Shared ownership keeps this object alive after the session has published its successor.
        const Snapshot old = s.session.measurementSnapshot();
        // Stops here if the start is wrong, since the two checks after the change would then prove
        // nothing.
        ASSERT_EQ(c.value(*old), c.before);
        c.apply(s);
        EXPECT_EQ(c.value(*old), c.before) << "the snapshot held before the change";
        EXPECT_EQ(c.value(*s.session.measurementSnapshot()), c.after) << "the snapshot published after it";
    }
}

// Two packets alternate on the writer's thread; every snapshot the reader takes is one of them
// whole: its picture maximum, published and read points all come from the same packet.
TEST(MeasurementSnapshot, AReaderNeverSeesTwoPacketsMixed)
{
    Session s;
    // The two packets differ in every value the reader checks, so a maximum of 100 beside a first
    // point of 30 would count as mixed.
    const QByteArray a = packet(100.0f, 10.0f).build();
    const QByteArray b = packet(300.0f, 30.0f).build();
    // Fed before the writer starts, so even the reader's earliest snapshot has points to index and
    // matches packet a.
    s.feed(4, a);
    const Snapshot first = s.session.measurementSnapshot();
    std::atomic<bool> done{false};
    // Nothing before the join may leave the test early: destroying a joinable std::thread ends the
    // process.
    std::thread writer([&] {
        // Starts with b at i = 0 and ends with a at i = 399, which the last check relies on.
        for (int i = 0; i < 400; ++i)
            s.feed(4, i % 2 ? a : b);
        done.store(true);
    });
    int mixed = 0, taken = 0;
    // The minimum of 100 keeps the check from passing on few or no snapshots when the writer
    // finishes first.
    while (!done.load() || taken < 100) {
        // Taken once per round and used for all three values; fetching it anew for each could
        // straddle two packets without any snapshot being mixed.
        const Snapshot m = s.session.measurementSnapshot();
        // Exact float comparison works because these are small whole numbers; the third point is
        // 10 + 2 = 12.
        const bool isA = m->imgInfo.MaxTemper == 100.0f && m->points.at(0).Temper == 10.0f && m->readPoints.at(2).Temper == 12.0f;
        const bool isB = m->imgInfo.MaxTemper == 300.0f && m->points.at(0).Temper == 30.0f && m->readPoints.at(2).Temper == 32.0f;
        mixed += (isA || isB) ? 0 : 1;
        ++taken;
    }
    writer.join();
    EXPECT_EQ(mixed, 0) << "of" << taken << "snapshots";
    EXPECT_FLOAT_EQ(first->imgInfo.MaxTemper, 100.0f);
    EXPECT_FLOAT_EQ(first->points.at(0).Temper, 10.0f);
    EXPECT_FLOAT_EQ(s.session.measurementSnapshot()->imgInfo.MaxTemper, 100.0f); // the last packet was a
}
