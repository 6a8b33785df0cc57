// The session's small queries and setters, its reply scanner and the pull callbacks of the
// measurement-object client, against the camera simulator where they read or send.
#include "CamSim.h"
#include "FakeSessionDecoder.h"
#include "Kind1Session.h"
#include "PacketProto.h"
#include "PyranoThread.h"
#include "ReplyFrameAssembler.h"
#include "SessionFeedAdaptors.h"
#include "SessionTestSupport.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QUdpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using SessionTest::Kind1Session;
using SessionTest::waitFor;

namespace {

// These tests check what a caller sees of a session's getters and setters, what its reply scanner
// stores in the bound device, and how the feed callbacks turn socket bytes into whole messages.
// Cases sit in tables and are run against a fresh session or feed. Where a real answer is needed,
// a simulated camera supplies it: a request is packed by requestFrame, sent, and the reply is
// polled for until it is complete. Outputs are often preset to odd values, so that a call which
// should leave them alone can be told from one that writes.
constexpr uint32_t kGetDeviceInfo = 0x8000000F;
constexpr uint32_t kReplyDeviceInfo = 0x100F;
constexpr uint32_t kSetBaud = 0x80000009; // acknowledged with 0x1009 and a zero result

// The casts are needed because brace initialisation refuses to narrow an int to 16 bits; they also
// mean a negative coordinate would wrap to a large one.
PointInfo point(int x, int y)
{
    PointInfo p;
    p.spot.stPt = {uint16_t(x), uint16_t(y)};
    return p;
}

LineInfo line(int x1, int y1, int x2, int y2)
{
    LineInfo l;
    l.line.StartPt = {uint16_t(x1), uint16_t(y1)};
    l.line.EndPt = {uint16_t(x2), uint16_t(y2)};
    return l;
}

RectInfo rect(int x1, int y1, int x2, int y2)
{
    RectInfo r;
    r.box.TopLeft = {uint16_t(x1), uint16_t(y1)};
    r.box.DownRight = {uint16_t(x2), uint16_t(y2)};
    return r;
}

// Packs one command into a frame ready to send. A command without payload passes a null pointer
// and length 0.
QByteArray requestFrame(uint32_t code, const QByteArray &payload = QByteArray())
{
    // The buffer is made a little larger than the frame can need; the packer returns the real
    // length, and the buffer is cut to it so that no padding is sent.
    QByteArray frame(int(payload.size() + kPacketOverhead + 4), '\0');
    const size_t n = qj_PacketMake(reinterpret_cast<uint8_t *>(frame.data()), payload.isEmpty() ? nullptr : payload.constData(),
                                   code, 0, size_t(payload.size()));
    frame.resize(int(n));
    return frame;
}

} // namespace

// The raw frame the camera reports (its device information) bounds the items; before the
// channel has it, nothing counts as outside.
TEST(SessionQueries, ObjectsOutsideTheRawFrameTheCameraReported)
{
    // Each item set is judged against two frame sizes, first with no device information and then
    // with the camera's. Coordinates count from 0, so in a 384 x 288 frame (383, 287) is the last
    // pixel inside and x = 384 is already outside.
    struct Items
    {
        const char *name;
        std::vector<PointInfo> points;
        std::vector<LineInfo> lines;
        std::vector<RectInfo> rects;
        bool outside640x512;
        bool outside384x288;
    };
    // Either end of a line and either corner of a box is enough, and so is one bad item among good
    // ones: the last row fails for its box reaching x = 700 alone.
    const Items items[] = {
        {"nothing", {}, {}, {}, false, false},
        {"point in the corner", {point(383, 287)}, {}, {}, false, false},
        {"point beyond 384", {point(384, 10)}, {}, {}, false, true},
        {"point on the 512th row", {point(10, 512)}, {}, {}, true, true},
        {"line ending beyond 640", {}, {line(0, 0, 640, 100)}, {}, true, true},
        {"line starting beyond 288", {}, {line(5, 300, 6, 6)}, {}, false, true},
        {"box inside 640x512", {}, {}, {rect(10, 10, 639, 511)}, false, true},
        {"box corner beyond 512", {}, {}, {rect(10, 10, 20, 600)}, true, true},
        {"one item of three outside", {point(1, 1)}, {line(1, 1, 2, 2)}, {rect(0, 0, 700, 5)}, true, true},
    };
    const struct
    {
        const char *deviceInfo;
        // A pointer to member picks the column of the table that holds this camera's expected
        // answers.
        bool Items::*expected;
    } cameras[] = {{"rawWidth=640,rawHeight=512", &Items::outside640x512},
                   {"rawWidth=384,rawHeight=288", &Items::outside384x288}};
    for (const auto &camera : cameras) {
        SCOPED_TRACE(camera.deviceInfo);
        Kind1Session k;
        ASSERT_NO_FATAL_FAILURE(k.startCamera({"--device-info", camera.deviceInfo}));
        for (const Items &i : items)
            EXPECT_FALSE(k.session.HasObjectsOutsideRawFrame(i.points, i.lines, i.rects)) << i.name << " before connecting";
        ASSERT_NO_FATAL_FAILURE(k.connectSession());
        k.session.GetDeviceInfo();
        // GetDeviceInfo sends the question but the answer comes later, and until it is here the
        // query would still say that nothing is outside.
        ASSERT_TRUE(waitFor([&] { return k.session.GetHaiSiTcpThead()->hasDeviceInfo(); }));
        for (const Items &i : items)
            EXPECT_EQ(k.session.HasObjectsOutsideRawFrame(i.points, i.lines, i.rects), i.*camera.expected) << i.name;
        k.session.stopSession();
    }
}

// The picture's note is handed out only while the session runs.
TEST(SessionQueries, ImageNoteOnlyWhileTheSessionRuns)
{
    // The notes cover an empty one, one with a separator and one with text beyond ASCII, which
    // must come back unchanged.
    const QString notes[] = {QString(), QStringLiteral("Boiler 3;east wall"), QStringLiteral("温度;Probe=1")};
    for (const QString &note : notes) {
        SCOPED_TRACE(note.toStdString());
        Kind1Session k;
        k.session.SetImageNote(note);
        // A refused query must not touch the caller's string, and this text would show it if it
        // did.
        QString out = QStringLiteral("untouched");
        EXPECT_FALSE(k.session.GetImageNote(out));
        EXPECT_EQ(out, QStringLiteral("untouched"));
        ASSERT_NO_FATAL_FAILURE(k.start());
        ASSERT_TRUE(waitFor([&] { return k.session.isRunning(); }));
        // The return value tells whether the session runs, not whether there is a note: for the
        // empty note it is true as well, with empty text.
        EXPECT_TRUE(k.session.GetImageNote(out));
        EXPECT_EQ(out, note);
        k.session.stopSession();
        EXPECT_FALSE(k.session.GetImageNote(out));
    }
}

// Plain setters and queries, each with what a caller sees.
TEST(SessionQueries, SettersAndQueries)
{
    struct Case
    {
        const char *name;
        // Gets the session and the fake decoder already attached to it, so a case can change the
        // decoder's answers or detach it.
        std::function<void(PyranoThread &, FakeSessionDecoder &)> check;
    };
    const Case cases[] = {
        {"event text language starts at -1 and keeps what is set",
         [](PyranoThread &s, FakeSessionDecoder &) {
             EXPECT_EQ(s.GetEventTextLanguage(), -1);
             s.SetEventTextLanguage(2);
             EXPECT_EQ(s.GetEventTextLanguage(), 2);
             // The window index and the event text language share one value, so the later setter
             // wins: 2 is replaced by 3.
             s.SetWindowIndex(3); // the window's position in the layout
             EXPECT_EQ(s.GetEventTextLanguage(), 3);
         }},
        {"frame record folder", [](PyranoThread &s, FakeSessionDecoder &) {
             EXPECT_TRUE(s.GetMtcRecordDir().isEmpty());
             s.SetMtcRecordDir(QStringLiteral("QJ-640"));
             EXPECT_EQ(s.GetMtcRecordDir(), QStringLiteral("QJ-640"));
             // Setting the folder does not bring a frame size with it; -1 marks both sides as
             // unknown.
             EXPECT_EQ(s.GetMtcFrameSize(), qMakePair(-1, -1));
         }},
        {"picture size unknown before the camera reports it", [](PyranoThread &s, FakeSessionDecoder &) {
             // Starting from 0 shows that the query does write its outputs, as it reports an
             // unknown size with -1.
             int w = 0, h = 0;
             s.GetMtImageSize(w, h);
             EXPECT_EQ(w, -1);
             EXPECT_EQ(h, -1);
         }},
        {"extended event configuration is zeroed", [](PyranoThread &s, FakeSessionDecoder &) {
             const QByteArray plus = s.GetEventIniPlus();
             EXPECT_GE(plus.size(), 844);
             // The number of zero bytes equals the size, which holds only if no other byte occurs.
             EXPECT_EQ(plus.count('\0'), plus.size());
         }},
        {"device kinds", [](PyranoThread &s, FakeSessionDecoder &d) {
             const struct
             {
                 int kind;
                 bool measurementClient, haiSi;
             } kinds[] = {{0, true, false}, {1, false, true}, {2, false, false}};
             for (const auto &k : kinds) {
                 // The kind changes while the decoder stays attached, so the session has to ask
                 // the decoder on each query and not remember the first answer. Kind 2 belongs to
                 // neither group.
                 d.kind = k.kind;
                 EXPECT_EQ(s.IsMeasurementClientDevice(), k.measurementClient) << k.kind;
                 EXPECT_EQ(s.IsHaiSiDevice(), k.haiSi) << k.kind;
             }
         }},
        {"a decoder without a tile records nothing", [](PyranoThread &s, FakeSessionDecoder &) {
             EXPECT_FALSE(s.IsTileRecording());
             // Detaching the decoder must lead to the same answer as one that has no tile.
             s.SetDecoder(nullptr);
             EXPECT_FALSE(s.IsTileRecording());
         }},
        {"socket slots raise their flags", [](PyranoThread &s, FakeSessionDecoder &) {
             EXPECT_FALSE(s.newDataArrived());
             EXPECT_FALSE(s.tcpDataReady());
             EXPECT_FALSE(s.readyReadSeen());
             // The slots are called one by one, with the other flags checked in between, to show
             // that each raises its own flag and no other.
             s.slotNewDataArraive();
             EXPECT_TRUE(s.newDataArrived());
             EXPECT_FALSE(s.tcpDataReady());
             s.slotReadTcp();
             EXPECT_TRUE(s.tcpDataReady());
             EXPECT_FALSE(s.readyReadSeen());
             s.slotPyranoReadyRead();
             EXPECT_TRUE(s.readyReadSeen());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the session, so it is still there while the session is destroyed.
        FakeSessionDecoder decoder;
        PyranoThread session;
        session.SetDecoder(&decoder);
        c.check(session, decoder);
    }
}

// Only a whole 640 x 480 frame is copied; every frame taken leaves the buffer.
TEST(SessionQueries, RawFrameCopyTakesOnlyWholeFrames)
{
    // Two bytes per pixel: 640 x 480 x 2 = 614400. The cases one byte below and one above show
    // that the size has to match exactly.
    const int whole = 640 * 480 * 2;
    const struct
    {
        const char *name;
        int frameBytes; // 0: nothing recorded
        bool copied;
    } cases[] = {{"nothing recorded", 0, false},
                 {"a whole 640 x 480 frame", whole, true},
                 {"a 384 x 288 frame", 384 * 288 * 2, false},
                 {"one byte short", whole - 1, false},
                 {"one byte over", whole + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PyranoThread s;
        QByteArray frame;
        if (c.frameBytes > 0) {
            frame.resize(c.frameBytes);
            for (int i = 0; i < frame.size(); ++i)
                frame[i] = char(i * 7 + 3);
            ASSERT_TRUE(s.mtcRecordRing().WritePacket(frame));
        }
        // The fill value reveals a partial copy: after a rejected frame the whole buffer must
        // still be 0x55.
        QByteArray out(whole, '\x55');
        int w = 0, h = 0;
        EXPECT_EQ(s.GetRawFrameCopy(out.data(), w, h), c.copied);
        // The size is reported as 640 x 480 even when nothing was copied, so callers must go by
        // the return value.
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        // A frame of the wrong size is taken out too; left in place it would block the ones behind
        // it.
        EXPECT_EQ(s.mtcRecordRing().count(), 0);
        if (c.copied)
            EXPECT_EQ(out, frame);
        else
            EXPECT_EQ(out, QByteArray(whole, '\x55'));
    }
}

TEST(SessionQueries, PtzSerialParamsGoToTheBoundDevice)
{
    const struct
    {
        int baud, address, protocol, rail;
        int expectedProtocol;
    } cases[] = {{2400, 5, 0, 7, 0}, {19200, 9, 1, 2, 1}, {4800, 3, 2, 4, 1}, {9600, 1, -1, 1, 1}};
    // The device starts with protocol 1. Passing 0 replaces it, while 1, 2 and -1 all end at 1;
    // the other three values are stored as given.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.baud);
        PyranoThread s;
        // Without a bound device the call has nowhere to store its values and must simply return.
        s.SetPtzSerialParams(c.baud, c.address, c.protocol, c.rail); // no device: nothing happens
        PtrDeviceData device(new CDeviceData);
        device->ptzProtocol = 1;
        s.SetManagedDevice(device);
        s.SetPtzSerialParams(c.baud, c.address, c.protocol, c.rail);
        EXPECT_EQ(device->baudRate, c.baud);
        EXPECT_EQ(device->ptzAddress, c.address);
        EXPECT_EQ(device->ptzProtocol, c.expectedProtocol);
        EXPECT_EQ(device->railAddress, c.rail);
    }
}

namespace {

// 0xFF, kind, u16 total length, payload, low byte of the payload's sum, 0xFF.
QByteArray replyFrame(uint8_t kind, const QByteArray &payload)
{
    QByteArray f;
    // The 6 extra bytes are the start byte, the kind, two length bytes, the checksum and the end
    // byte. A 136-byte payload gives 142, sent as 8E 00.
    const int total = payload.size() + 6;
    f.append(char(0xFF)).append(char(kind)).append(char(total & 0xFF)).append(char(total >> 8));
    f.append(payload);
    // The sum covers the payload alone, not the header, and its low byte is what is sent.
    uint32_t sum = 0;
    for (char c : payload)
        sum += uint8_t(c);
    f.append(char(sum & 0xFF)).append(char(0xFF));
    return f;
}

// Fills the payload with a counter starting at the seed, so two replies differ, then sets bytes
// 116 to 119 to a known address. The size must be at least 120.
QByteArray payloadOf(int size, char seed)
{
    QByteArray p(size, '\0');
    for (int i = 0; i < size; ++i)
        p[i] = char(seed + i);
    // Read as a little-endian number these four bytes are 0x2211, the address expected in the
    // device after a good reply.
    p[116] = 0x11;
    p[117] = 0x22;
    p[118] = 0x00;
    p[119] = 0x00;
    return p;
}

} // namespace

// A reply is accepted when its kind is 0x81, its payload has at least 136 bytes and its checksum
// and end byte are right. What is kept is the first 136 bytes and the address inside them; with
// two good replies in the buffer the later one remains.
TEST(SessionQueries, DeviceReplyScannerKeepsOnlyWholeFrames)
{
    const QByteArray a = payloadOf(136, 1);
    const QByteArray b = payloadOf(200, 40);
    QByteArray badSum = replyFrame(0x81, a);
    // The checksum is the last byte but one; adding 1 makes it wrong while the rest of the frame
    // stays intact.
    badSum[badSum.size() - 2] = char(badSum.at(badSum.size() - 2) + 1);
    QByteArray badEnd = replyFrame(0x81, a);
    badEnd[badEnd.size() - 1] = 0x00;
    const struct
    {
        const char *name;
        QByteArray buffer;
        QByteArray expectedHead; // empty: the record stays as it was
    } cases[] = {
        {"a whole 136-byte reply", replyFrame(0x81, a), a},
        {"a longer reply keeps its first 136 bytes", replyFrame(0x81, b), b.left(136)},
        {"after leading noise", QByteArray("\xFF\x00\xFF", 3) + replyFrame(0x81, a), a},
        {"the later of two replies", replyFrame(0x81, a) + replyFrame(0x81, b), b.left(136)},
        {"a short reply", replyFrame(0x81, a.left(135)), {}},
        {"a reply of the other kind", replyFrame(0x80, a), {}},
        {"a wrong checksum", badSum, {}},
        {"a wrong end marker", badEnd, {}},
        {"cut short", replyFrame(0x81, a).left(100), {}},
        {"nothing", QByteArray(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PyranoThread s;
        // Scanning a good reply with no device bound must not fail, and must not show up in the
        // device bound afterwards.
        s.scanDeviceReply(c.buffer.constData(), c.buffer.size()); // no device bound: nothing to change
        PtrDeviceData device(new CDeviceData);
        // A start value other than 0x2211 lets the rejected cases show that the address was left
        // alone.
        device->ptzAddress = 1;
        s.SetManagedDevice(device);
        s.scanDeviceReply(c.buffer.constData(), c.buffer.size());
        if (c.expectedHead.isEmpty()) {
            EXPECT_EQ(device->searchAnswerHead, QByteArray(136, '\0'));
            EXPECT_EQ(device->ptzAddress, 1);
        } else {
            EXPECT_EQ(device->searchAnswerHead, c.expectedHead);
            EXPECT_EQ(device->ptzAddress, 0x2211);
        }
    }
}

namespace {

// The context holds plain pointers into this object, so a Feed must stay where it was built and
// its buffer must not be resized.
struct Feed
{
    ReplyFrameAssembler assembler;
    std::vector<char> receive = std::vector<char>(64 * 1024);
    SessionFeedContext context;
    Feed()
    {
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(assembler.init(), 0);
        context.assembler = &assembler;
        context.receiveBuffer = receive.data();
        context.receiveBytes = int(receive.size());
    }
    ~Feed() { assembler.destroy(); }
};

// A negative slot means that no whole message has come out yet.
struct Message
{
    int slot = -1;
    int length = 0;
    int code = 0;
    QByteArray bytes;
};

// Pumps one adaptor until a message is whole; `wait` lets the socket's data arrive.
Message pump(int (*adaptor)(void *, const uint8_t **, int *, int *), Feed &feed, const std::function<void()> &wait)
{
    // If time runs out the slot is still negative and the caller's check on it fails; nothing is
    // reported from here.
    Message m;
    waitFor([&] {
        wait();
        const uint8_t *data = nullptr;
        m.slot = adaptor(&feed.context, &data, &m.length, &m.code);
        // The bytes are copied out because the pointer leads to memory the message does not own,
        // while the result is used after the pump has ended.
        if (m.slot >= 0 && data)
            m.bytes = QByteArray(reinterpret_cast<const char *>(data), m.length);
        return m.slot >= 0;
    });
    return m;
}

} // namespace

// The TCP callbacks against the simulator's command port: a request goes out through the send
// callback and the camera's reply comes back whole, with its reply code.
TEST(SessionFeedAdaptors, TcpCallbacksCarryRequestsAndRepliesOfTheCamera)
{
    // The length is that of the payload without the framing, so the acknowledgement counts 4 bytes
    // for its result. Two sizes of device information show that the length comes from the reply
    // and is not fixed.
    const struct
    {
        const char *name;
        QStringList args;
        uint32_t request;
        uint32_t reply;
        int length;
    } cases[] = {
        {"device information", {"--device-info", "size=1704"}, kGetDeviceInfo, kReplyDeviceInfo, 1704},
        {"a short device information", {"--device-info", "size=1040"}, kGetDeviceInfo, kReplyDeviceInfo, 1040},
        {"an acknowledged setting", {}, kSetBaud, 0x1009, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CamSim sim;
        const int port = sim.startCommand(c.args);
        ASSERT_GT(port, 0);
        QTcpSocket tcp;
        tcp.connectToHost(QHostAddress::LocalHost, quint16(port));
        ASSERT_TRUE(tcp.waitForConnected(30000)) << "not within 30 s";
        Feed feed;
        feed.context.tcp = &tcp;
        const QByteArray request =
            requestFrame(c.request, c.request == kSetBaud ? QByteArray("\x80\x25\x00\x00", 4) : QByteArray());
        ASSERT_EQ(tcpSendAdaptor(&feed.context, reinterpret_cast<const uint8_t *>(request.constData()), request.size()), 1);
        // No event loop runs here, so the blocking wait is what pushes the request out of the
        // socket's buffer.
        ASSERT_TRUE(tcp.waitForBytesWritten(30000)) << "not within 30 s";
        // A short wait per round lets Qt read what has arrived; a reply that comes in pieces is
        // completed over several rounds.
        const Message m = pump(tcpFeedAdaptor, feed, [&] { tcp.waitForReadyRead(20); });
        ASSERT_GE(m.slot, 0);
        EXPECT_EQ(uint32_t(m.code), c.reply);
        EXPECT_EQ(m.length, c.length);
    }
}

// The receive callbacks answer a missing socket or a null context with a negative number and the
// send callback with 0, the same as for a socket that was never connected.
TEST(SessionFeedAdaptors, CallbacksWithoutTheirSocketGiveNothing)
{
    Feed feed;
    const uint8_t *data = nullptr;
    // Neither value is a plausible result, so finding -7 afterwards shows the outputs were not
    // written.
    int length = -7, code = -7;
    EXPECT_LT(tcpFeedAdaptor(&feed.context, &data, &length, &code), 0);
    EXPECT_LT(udpFeedAdaptor(&feed.context, &data, &length, &code), 0);
    EXPECT_LT(winsockFeedAdaptor(&feed.context, &data, &length, &code), 0);
    EXPECT_EQ(length, -7);
    EXPECT_EQ(code, -7);
    const uint8_t byte = 1;
    EXPECT_EQ(tcpSendAdaptor(&feed.context, &byte, 1), 0);
    EXPECT_LT(tcpFeedAdaptor(nullptr, &data, &length, &code), 0);
    EXPECT_EQ(tcpSendAdaptor(nullptr, &byte, 1), 0);
    QTcpSocket closed;
    feed.context.tcp = &closed;
    EXPECT_EQ(tcpSendAdaptor(&feed.context, &byte, 1), 0);
    EXPECT_LT(tcpFeedAdaptor(&feed.context, &data, &length, &code), 0);
}

// The datagram callbacks: the simulator's reply bytes, as it sent them on its command link,
// arrive in datagrams and come out as the same whole message.
TEST(SessionFeedAdaptors, DatagramCallbacksAssembleTheCamerasReply)
{
    // The camera's reply as raw bytes, read with a plain socket and a separate assembler.
    QByteArray wire;
    // Filled from the TCP reply in the block below; both kinds of datagram socket are later
    // measured against it.
    Message reference;
    {
        CamSim sim;
        const int port = sim.startCommand({"--device-info", "size=1704"});
        ASSERT_GT(port, 0);
        QTcpSocket tcp;
        tcp.connectToHost(QHostAddress::LocalHost, quint16(port));
        ASSERT_TRUE(tcp.waitForConnected(30000)) << "not within 30 s";
        const QByteArray request = requestFrame(kGetDeviceInfo);
        tcp.write(request);
        ASSERT_TRUE(tcp.waitForBytesWritten(30000)) << "not within 30 s";
        ReplyFrameAssembler assembler;
        ASSERT_EQ(assembler.init(), 0);
        // The pop call is given no capacity, so the buffer has to have the full message size from
        // the start.
        std::vector<uint8_t> message(SessionFeedContext::kMessageBytes);
        uint32_t length = 0, code = 0;
        int slot = -1;
        ASSERT_TRUE(waitFor([&] {
            tcp.waitForReadyRead(20);
            const QByteArray chunk = tcp.readAll();
            // The bytes are kept as well as fed to the assembler, because the same stream is sent
            // again below as datagrams.
            wire += chunk;
            if (!chunk.isEmpty())
                assembler.push(chunk.constData(), chunk.size());
            slot = assembler.pop(message.data(), &length, &code);
            return slot >= 0;
        }));
        reference.slot = slot;
        reference.code = int(code);
        reference.length = int(length);
        reference.bytes = QByteArray(reinterpret_cast<const char *>(message.data()), int(length));
        assembler.destroy();
        ASSERT_EQ(code, kReplyDeviceInfo);
    }
    // The framing comes on top of the 1704 payload bytes, so a stream no longer than that could
    // not hold the whole reply.
    ASSERT_GT(wire.size(), 1704);

    enum class Kind { Qt, Plain };
    for (Kind kind : {Kind::Qt, Kind::Plain}) {
        SCOPED_TRACE(kind == Kind::Qt ? "QUdpSocket" : "plain socket");
        QUdpSocket qtReceiver;
        int fd = -1;
        quint16 port = 0;
        Feed feed;
        if (kind == Kind::Qt) {
            // Port 0 lets the system choose a free one, which is then read back for the sender.
            ASSERT_TRUE(qtReceiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
            port = qtReceiver.localPort();
            feed.context.udp = &qtReceiver;
        } else {
            fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
            socklen_t len = sizeof a;
            // The plain socket was bound to port 0 too; this call tells which port it got, in
            // network byte order.
            ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len), 0);
            port = ntohs(a.sin_port);
            feed.context.socketHandle = fd;
        }
        QUdpSocket sender;
        // With more than 1704 bytes in pieces of 1000, the reply needs at least two datagrams, so
        // one receive cannot give the whole message.
        for (int at = 0; at < wire.size(); at += 1000)
            ASSERT_GT(sender.writeDatagram(wire.mid(at, 1000), QHostAddress::LocalHost, port), 0);
        // All pieces are sent before the first read, and the receiving socket's buffer holds them
        // until then. The plain socket needs no Qt wait; its callback is just called again until
        // the message is whole.
        const Message m = pump(kind == Kind::Qt ? udpFeedAdaptor : winsockFeedAdaptor, feed, [&] {
            if (kind == Kind::Qt)
                qtReceiver.waitForReadyRead(20);
        });
        // These are EXPECTs so that a mismatch still reaches the close below.
        EXPECT_GE(m.slot, 0);
        EXPECT_EQ(m.code, reference.code);
        EXPECT_EQ(m.bytes, reference.bytes);
        if (fd >= 0)
            ::close(fd);
    }
}
