// The camera data links against the camera simulator on loopback: every frame of a TCP-server
// link reaches the owner intact and in order, UDP links report what they lose, data-server
// links reconnect after silence and re-send a changed rate on their own socket; start and
// stop from another thread.
#include "DataLinkTestSupport.h"
#include "LogCapture.h"
#include "MutiDataThread.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ChannelTest;
using namespace DataLinkTest;

namespace {

// Short timings that keep the tests quick but must stay in proportion: the heart-beat of 100 ms
// fits about four times into the 400 ms silence limit. The reconnect test also relies on the 300
// ms pause.
DataLinkTiming fastLink()
{
    DataLinkTiming t;
    t.acceptTimeoutMs = 15000;
    t.channelWaitMs = 100;
    t.heartBeatMs = 100;
    t.silenceMs = 400;
    t.reconnectPauseMs = 300;
    t.closeLingerMs = 10;
    return t;
}

// Adds a view of the simulator's record by transport. In these tests 0 is UDP, 1 is the link
// acting as TCP server, and 2 is the camera's data server.
struct Fixture : SimChannelFixture
{
    // The simulator's sent messages of one transport, in order.
    QList<QJsonObject> sent(int transport) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : simRecords(record(), "data", "sent"))
            if (o.value("transport").toInt() == transport)
                out << o;
        return out;
    }
};

// Formats a port as the stream requests carry it, high byte first: 9527 is 0x2537 and gives
// "2537".
QString portHex(uint16_t port) { return QString::asprintf("%02x%02x", port >> 8, port & 0xFF); }

// Every received message is the simulator's message of the same number, and the numbers rise.
void expectMatches(const std::vector<Received> &got, const QList<QJsonObject> &sent, uint32_t code, bool gapless)
{
    // Starting at -1 makes a gapless run begin with message 0.
    int64_t last = -1;
    for (const Received &r : got) {
        ASSERT_EQ(r.code, code);
        // Guards the lookup below, where the message number serves as the index into the sent
        // list. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_LT(int(r.seq), sent.size());
        EXPECT_EQ(QString::fromStdString(r.sha256), sent[int(r.seq)].value("sha256").toString()) << r.seq;
        // Gapless runs must go 0, 1, 2. Otherwise 0, 2, 5 is accepted as loss, while 2, 2 or 5, 2
        // still fails as a repeat or a reordering.
        if (gapless)
            EXPECT_EQ(int64_t(r.seq), last + 1);
        else
            EXPECT_GT(int64_t(r.seq), last);
        last = r.seq;
    }
}

} // namespace

TEST(DataLink, TcpServerLinkDeliversEveryFrameInOrderAndClosesTheStream)
{
    const struct
    {
        int kind;
        uint32_t code;
        int frames;
    } rows[] = {{1, 1, 75}, {0, 4, 25}, {2, 0x1101, 25}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.kind);
        // Each row needs a fresh fixture, because the checks below expect exact totals: the row's
        // own frame count and exactly two stream requests.
        Fixture f;
        ASSERT_TRUE(f.start({"--data-frames", QString::number(r.frames)}));
        // Declared after the fixture, so it is destroyed first and the owner outlives the link
        // that delivers to it.
        MutiDataThread link;
        link.setTiming(fastLink());
        link.setOwner(&f.owner);
        link.setLinkType(r.kind);
        link.setFrameRate(25);
        link.setTcpMode(true);
        link.startLink();
        ASSERT_TRUE(waitFor([&] { return f.owner.count() >= size_t(r.frames); }, 60000)) << f.owner.count();
        EXPECT_TRUE(link.runFlag());
        // stopLink returns after the worker has ended, so the flags can be checked at once and the
        // received list no longer grows.
        link.stopLink();
        EXPECT_FALSE(link.runFlag());
        EXPECT_FALSE(link.isRunning());

        const std::vector<Received> got = f.owner.received();
        ASSERT_EQ(got.size(), size_t(r.frames));
        expectMatches(got, f.sent(1), r.code, true);
        EXPECT_GE(link.port(), 30000);
        // Open on the link's port (high byte first), then the close request.
        ASSERT_TRUE(waitFor([&] { return streamRequests(f.record()).size() >= 2; }, 10000));
        const QString port = portHex(link.port());
        // The payload bytes are link kind, open (01) or close (00), transport (01 for TCP here),
        // frame rate and port. Kind 1 at 25 frames per second on port 30400 opens with 01 01 01 19
        // 76c0.
        EXPECT_EQ(streamRequests(f.record()),
                  QStringList({QString::asprintf("%02x010119", r.kind) + port,
                               QString::asprintf("%02x000119", r.kind) + port}));
        EXPECT_TRUE(f.log.contains("Reruvere-VID: accept From Device Ip: 127.0.0.1"));
        EXPECT_TRUE(f.log.contains("Reruvere-VID: MutiDataThread SO_RCVBUF"));
        EXPECT_EQ(link.refusedConnections(), 0u);
    }
}

TEST(DataLink, UdpLinkDeliversIntactFramesAndReportsLoss)
{
    const int frames = 75;
    Fixture f;
    ASSERT_TRUE(f.start({"--data-frames", QString::number(frames)}));
    MutiDataThread link;
    link.setTiming(fastLink());
    link.setOwner(&f.owner);
    link.setLinkType(1);
    link.setFrameRate(25);
    link.setTcpMode(false);
    link.startLink();
    // Waits for what the simulator has sent, not for what arrived, since a lost datagram would
    // keep the owner's count below 75 for good.
    ASSERT_TRUE(waitFor([&] { return f.sent(0).size() >= frames; }, 60000));
    // Whatever is still on its way gets a generous moment; lost frames never come.
    waitFor([&] { return f.owner.count() >= size_t(frames); }, 5000);
    link.stopLink();

    const std::vector<Received> got = f.owner.received();
    ASSERT_FALSE(got.empty());
    // Gaps are allowed, but whatever arrives must still match its sent message by hash and keep
    // its order.
    expectMatches(got, f.sent(0), 1, false);
    EXPECT_GT(link.receiveBufferBytes(), 0);
    EXPECT_TRUE(f.log.contains("Reruvere-VID: MutiDataThread SO_RCVBUF"));
    EXPECT_TRUE(f.log.contains("Reruvere-VID:MutiDataThread Ready Recv Data By UDP"));
    const QString port = portHex(link.port());
    ASSERT_TRUE(waitFor([&] { return streamRequests(f.record()).size() >= 2; }, 10000));
    // Same layout as for TCP, with 00 as the transport byte.
    EXPECT_EQ(streamRequests(f.record()), QStringList({"01010019" + port, "01000019" + port}));
    const int lost = frames - int(got.size());
    ::testing::Test::RecordProperty("udp_frames_lost", lost);
    ::testing::Test::RecordProperty("udp_so_rcvbuf", link.receiveBufferBytes());
    // Loss is reported and not asserted, because it depends on the machine and on the receive
    // buffer the system grants.
    std::printf("UDP link: %d of %d raw frames delivered, %d lost, SO_RCVBUF granted %d, "
                "incomplete messages %llu\n",
                int(got.size()), frames, lost, link.receiveBufferBytes(),
                static_cast<unsigned long long>(link.lostMessages()));
}

TEST(DataLink, DataServerLinkStreamsOnItsOwnConnectionAndResendsAChangedRate)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80"}));
    // The link must not start before the channel has reported capability bit 0x80: the tests that
    // set this bit are the ones in which the link connects to the camera's data server.
    ASSERT_TRUE(waitFor([&] { return (f.channel.deviceInfo().capabilities() & 0x80) != 0; }, 20000));
    MutiDataThread link;
    link.setTiming(fastLink());
    link.setOwner(&f.owner);
    link.setLinkType(1);
    link.setFrameRate(25);
    link.startLink();
    ASSERT_TRUE(waitFor([&] { return f.owner.count() >= 10; }, 60000));
    link.setFrameRate(10);
    // Setting the rate is followed by this call to have the change sent on the open connection.
    // The second 0x8000003A request below is the result.
    link.applyStreamAttr();
    auto dataRequests = [&](uint32_t code) {
        QStringList out;
        // Keeps the requests of the first data connection. The code is read as a double because
        // values from 0x80000000 up do not fit in an int, for which toInt would return 0.
        for (const QJsonObject &o : simRecords(f.record(), "data", "request"))
            if (uint32_t(o.value("code").toDouble()) == code && o.value("conn").toInt() == 0)
                out << o.value("payload").toString();
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return dataRequests(0x8000003Au).size() >= 2; }, 10000));
    EXPECT_FALSE(link.pendingChange());
    ASSERT_TRUE(waitFor([&] { return dataRequests(0x80000103u).size() >= 3; }, 10000)) << "heart-beats every 100 ms";
    ASSERT_TRUE(waitFor([&] { return f.owner.count() >= 15; }, 60000));
    link.stopLink();

    // Open with the stored port 9527, the changed rate, then the close request.
    ASSERT_TRUE(waitFor([&] { return dataRequests(0x8000003Au).size() >= 3; }, 10000));
    // Transport byte 02 marks the data server. The rate byte goes from 19 (25) to 0a (10), and the
    // close request repeats the rate last set.
    EXPECT_EQ(dataRequests(0x8000003Au), QStringList({"0101021925" "37", "01010" "20a2537", "0100020a2537"}));
    EXPECT_TRUE(streamRequests(f.record()).isEmpty()) << "nothing goes through the command channel";
    const std::vector<Received> got = f.owner.received();
    for (const Received &r : got)
        EXPECT_NE(r.code, MutiDataThread::kHeartBeatReply) << "heart-beat replies are never dispatched";
    QList<QJsonObject> sent;
    // Message numbers restart with each connection, so frames of a later connection would break
    // the match between number and list position.
    for (const QJsonObject &o : f.sent(2))
        if (o.value("conn").toInt() == 0)
            sent << o;
    expectMatches(got, sent, 1, true);
    EXPECT_TRUE(f.log.contains("Reruvere-VID: [DataServer] SetDataStreamAttr reset fps: 10"));
}

// The simulator falls silent after five messages on a connection. The link must notice this after
// 400 ms, send a close request, drop the socket, pause for 300 ms and connect again without help
// from the caller.
TEST(DataLink, SilentDataServerIsClosedAndReopenedAfterThePause)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80", "--data-silent-after", "5"}));
    ASSERT_TRUE(waitFor([&] { return (f.channel.deviceInfo().capabilities() & 0x80) != 0; }, 20000));
    MutiDataThread link;
    link.setTiming(fastLink());
    link.setOwner(&f.owner);
    link.setLinkType(1);
    link.setFrameRate(25);
    link.startLink();
    auto connects = [&] {
        QList<QJsonObject> out;
        for (const QJsonObject &o : simRecords(f.record(), "data", "connect"))
            if (o.value("transport").toInt() == 2)
                out << o;
        return out;
    };
    // Ten messages at five per connection show that the second connection delivers data as well.
    ASSERT_TRUE(waitFor([&] { return connects().size() >= 2 && f.owner.count() >= 10; }, 60000));
    link.stopLink();
    // The seconds in both log lines are fixed text and do not follow the shorter timings set for
    // this test.
    EXPECT_TRUE(f.log.contains("Reruvere-VID: [DataServer] Socket abnormal - 3 sec No Data!"));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: Reconnect DataServer 2 sec ???"));
    // The silent connection got its close request before the socket went.
    QStringList closes;
    for (const QJsonObject &o : simRecords(f.record(), "data", "request"))
        if (uint32_t(o.value("code").toDouble()) == 0x8000003Au && o.value("conn").toInt() == 0)
            closes << o.value("payload").toString();
    // Exactly two requests belong to the first connection: the opening one at index 0 and the
    // closing one at index 1, whose second byte is 00.
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes[1], "010002192537");
    QList<QJsonObject> disconnects = simRecords(f.record(), "data", "disconnect");
    ASSERT_FALSE(disconnects.isEmpty());
    // Record times are in seconds. The 0.05 allows for timestamp jitter, so a gap of 0.25 s or
    // more passes.
    EXPECT_GE(connects()[1].value("t").toDouble() - disconnects[0].value("t").toDouble(), 0.3 - 0.05)
        << "the pause comes before the new connection";
    // Messages of the second connection follow the first five.
    EXPECT_EQ(f.owner.received()[5].seq, 0u);
}

// A link needs a kind, an owner and its enable flag; without any one of them startLink returns
// with no thread running. The second half pins the defaults, the setter limits and the port
// ranges.
TEST(DataLink, LinksWithoutKindOwnerOrEnableDoNotStart)
{
    HaiSiTcpThead channel;
    RecordingOwner owner(&channel);
    const struct
    {
        const char *what;
        int kind;
        bool withOwner;
        bool enabled;
    } rows[] = {{"kind -1", -1, true, true}, {"no owner", 1, false, true}, {"disabled", 1, true, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        MutiDataThread link;
        link.setLinkType(r.kind);
        if (r.withOwner)
            link.setOwner(&owner);
        link.setEnabled(r.enabled);
        link.startLink();
        EXPECT_FALSE(link.runFlag());
        EXPECT_FALSE(link.isRunning());
    }
    MutiDataThread link;
    EXPECT_EQ(link.linkType(), -1);
    // This default is the port that data-server requests carry as 2537. TCP-server links pick a
    // free port instead.
    EXPECT_EQ(link.port(), 9527);
    EXPECT_EQ(link.frameRate(), 1);
    EXPECT_TRUE(link.tcpMode());
    link.setLinkType(2);
    link.setLinkType(3);
    EXPECT_EQ(link.linkType(), 2) << "kinds above 2 are ignored";
    EXPECT_EQ(MutiDataThread::dataLinkTypeName(0), "DATA_LINK_TEMPERATURE");
    EXPECT_EQ(MutiDataThread::dataLinkTypeName(1), "DATA_LINK_RAW_FRAME");
    EXPECT_EQ(MutiDataThread::dataLinkTypeName(2), "DATA_LINK_JPEG");
    EXPECT_EQ(MutiDataThread::dataLinkTypeName(-1), "Unknown");
    EXPECT_TRUE(link.pickFreeTcpPort());
    EXPECT_GE(link.port(), 30000 + 400);
    EXPECT_TRUE(link.pickFreeUdpPort());
    EXPECT_LE(link.port(), 59999);
}

// Covers both ways out of the accept wait when no camera connects: a stop from outside and the
// time-out.
TEST(DataLink, StopDuringTheAcceptWaitReturnsPromptlyAndTheAcceptTimesOut)
{
    TempAppDir appDir;
    LogCapture log;
    HaiSiTcpThead channel; // not running: stream requests are queued all the same
    channel.setHostAddress("127.0.0.1");
    RecordingOwner owner(&channel);
    {
        MutiDataThread link;
        DataLinkTiming t = fastLink();
        // Two minutes is far above the 60 s limit checked below, so a quick return can come from
        // the stop alone and not from the time-out.
        t.acceptTimeoutMs = 120000;
        link.setTiming(t);
        link.setOwner(&owner);
        link.setLinkType(0);
        link.startLink();
        // Stopping before the socket listens would miss the case under test, so the wait comes
        // first.
        ASSERT_TRUE(waitFor([&] { return link.listening(); }, 20000));
        QElapsedTimer timer;
        timer.start();
        link.stopLink();
        EXPECT_LT(timer.elapsed(), 60000) << "far below the accept time-out";
        EXPECT_FALSE(link.isRunning());
        // The close request is queued even though no camera ever connected, so each open request
        // is paired with a close.
        EXPECT_EQ(channel.queuedRequests(), 2) << "open and close";
    }
    MutiDataThread link;
    DataLinkTiming t = fastLink();
    t.acceptTimeoutMs = 200;
    link.setTiming(t);
    link.setOwner(&owner);
    link.setLinkType(0);
    link.startLink();
    // Nobody calls stopLink here: the worker must end by itself after 200 ms and clear its run
    // flag.
    ASSERT_TRUE(waitFor([&] { return !link.isRunning(); }, 20000));
    EXPECT_FALSE(link.runFlag());
    EXPECT_TRUE(log.contains("Reruvere-VID: MutiDataThread:  ListenSocket Time Out!  DATA_LINK_TEMPERATURE"));
    EXPECT_TRUE(log.contains("Reruvere-VID: Leave MutiDataThread  DATA_LINK_TEMPERATURE"));
}

// Restarts one link object eight times while its worker runs on another thread, which would expose
// state left over from the previous run.
TEST(DataLink, StartStopCyclesFromAnotherThread)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    MutiDataThread link;
    link.setTiming(fastLink());
    link.setOwner(&f.owner);
    link.setLinkType(2);
    link.setFrameRate(25);
    for (int cycle = 0; cycle < 8; ++cycle) {
        SCOPED_TRACE(cycle);
        const size_t before = f.owner.count();
        link.startLink();
        // The count is compared with its value before the start, so frames from earlier cycles
        // cannot satisfy the wait.
        ASSERT_TRUE(waitFor([&] { return f.owner.count() > before; }, 30000));
        // Changes the rate from 25 up to 32 while the worker is running, directly before the stop,
        // so that the two calls follow each other closely.
        link.setFrameRate(25 + cycle);
        link.stopLink();
        ASSERT_FALSE(link.isRunning());
    }
    for (const Received &r : f.owner.received())
        EXPECT_EQ(r.code, 0x1101u);
}
