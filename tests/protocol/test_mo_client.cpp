// Measurement-object client: fragment reassembly per channel, the measurement block and its
// queries, and the bytes of its requests.
#include "LittleEndian.h"
#include "MoSession.h"
#include "PacketProto.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <deque>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes fragment(uint8_t channel, uint16_t id, uint16_t number, const Bytes &data)
{
    Bytes f = {0xFF, channel, 0, 0, 0, 0, 0, 0};
    LittleEndian::putU16(f.data() + 2, uint16_t(data.size() + 10));
    LittleEndian::putU16(f.data() + 4, id);
    LittleEndian::putU16(f.data() + 6, number);
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(qj_PacketCheckSum(data.data(), data.size()));
    f.push_back(0xFF);
    return f;
}

// Header frame plus data fragments of 1,280 bytes.
std::vector<Bytes> fragments(uint8_t channel, uint16_t id, const Bytes &message)
{
    const size_t pieces = (message.size() + 1279) / 1280;
    Bytes head(8, 0);
    LittleEndian::putU16(head.data(), uint16_t(pieces + 1));
    head[6] = 0xFF; // byte 14 of the frame marks the header frame
    std::vector<Bytes> frames = {fragment(channel, id, 0, head)};
    for (size_t i = 0; i < pieces; ++i) {
        const size_t at = i * 1280;
        frames.push_back(fragment(channel, id, uint16_t(i + 1),
                                  Bytes(message.begin() + long(at), message.begin() + long(std::min(at + 1280, message.size())))));
    }
    return frames;
}

Bytes pattern(size_t n, uint8_t seed = 7)
{
    Bytes v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 131 + seed);
    return v;
}

Bytes join(const std::vector<Bytes> &parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes pointRecord(uint16_t x, float temper, uint8_t ioSwitch = 0)
{
    MT_POINT p{};
    p.CtrlFlag = 1;
    p.stPt = {x, uint16_t(x + 1)};
    p.EmissX1000 = 950;
    p.ObjDistX10 = 50;
    p.Temper = temper;
    p.AlarmType.enAlarmType = 4;
    p.AlarmType.AlarmIoOutSwitch = ioSwitch;
    Bytes b(60);
    p.toBytes(b.data());
    return b;
}

struct Part
{
    uint32_t type;
    Bytes bytes;
};

// Parts laid out in the order given; directory entry `type` describes each.
Bytes block(const std::vector<Part> &parts, uint32_t pointType = 0)
{
    Bytes b(100, 0);
    for (const Part &p : parts) {
        LittleEndian::putU32(b.data() + 16 + 12 * p.type, p.type);
        LittleEndian::putU32(b.data() + 20 + 12 * p.type, uint32_t(b.size()));
        LittleEndian::putU32(b.data() + 24 + 12 * p.type, uint32_t(p.bytes.size()));
        b.insert(b.end(), p.bytes.begin(), p.bytes.end());
    }
    LittleEndian::putU32(b.data(), RealInfoHead::kDefaultTag);
    LittleEndian::putU32(b.data() + 4, uint32_t(b.size()));
    LittleEndian::putU32(b.data() + 8, 1000);
    LittleEndian::putU32(b.data() + 12, 7);
    LittleEndian::putU32(b.data() + 16, pointType);
    return b;
}

Bytes imageRecord()
{
    MT_IMG_INFO info{};
    info.InstrumentType = 777;
    info.stResolution[RESOLUTION_TYPE_ORIGINAL] = {640, 480};
    info.SCMode = 3;
    info.stMtPara.StallNum = 4;
    Bytes b(260);
    info.toBytes(b.data());
    return b;
}

struct Sent
{
    uint32_t code;
    Bytes payload;
};

// The camera side of a conversation: bytes to hand out and frames received.
struct Peer
{
    std::deque<uint8_t> incoming;
    size_t readSize = 1500;
    std::vector<Sent> sent;
    std::vector<Bytes> raw;
    bool sendFails = false;

    static int receive(void *user, uint8_t *buffer, int max)
    {
        auto *p = static_cast<Peer *>(user);
        int n = 0;
        while (n < max && size_t(n) < p->readSize && !p->incoming.empty()) {
            buffer[n++] = p->incoming.front();
            p->incoming.pop_front();
        }
        return n;
    }
    static int send(void *user, const uint8_t *frame, int length)
    {
        auto *p = static_cast<Peer *>(user);
        if (p->sendFails)
            return 0;
        p->raw.emplace_back(frame, frame + length);
        if (length >= 10 && frame[0] == 0xFF)
            p->sent.push_back({LittleEndian::u32(frame + 4), Bytes(frame + 8, frame + length - 2)});
        return 1;
    }
    void feed(const Bytes &b) { incoming.insert(incoming.end(), b.begin(), b.end()); }
};

class MoClient : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(qj_MOOpen(&h, &Peer::receive, &Peer::send, &peer), MO_OK); }
    void TearDown() override { EXPECT_EQ(qj_MOClose(h), MO_OK); }
    void drain()
    {
        for (int i = 0; i < 100000 && !peer.incoming.empty(); ++i)
            qj_MORecvStream(h);
    }

    Peer peer;
    qj_MOSession *h = nullptr;
};

} // namespace

TEST_F(MoClient, MessageOf2561BytesCompletesAfterTheThirdFragment)
{
    const Bytes message = pattern(2561);
    const auto frames = fragments(2, 9, message);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3].size(), 11u) << "the last fragment carries 1 byte";
    size_t length = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(qj_MOGetPacketCh2(h, &length), nullptr) << "incomplete before fragment " << i;
        peer.feed(frames[i]);
        drain();
    }
    EXPECT_EQ(qj_MOHasPacketCh2(h), 1);
    EXPECT_EQ(qj_MOHasPacketCh2(h), 0);
    const uint8_t *data = qj_MOGetPacketCh2(h, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + length), message);
    EXPECT_EQ(qj_MOGetPacketCh2(h, &length), nullptr) << "held by the reader";
    qj_MOFreePacketCh2(h, data);
    EXPECT_EQ(qj_MOGetPacketCh2(h, &length), data) << "the channel serves its latest message again";
}

TEST_F(MoClient, WrongSumIsSkippedAndEveryByteSplitWorks)
{
    auto bad = fragments(2, 1, pattern(3000, 1));
    bad[2][bad[2].size() - 2] ^= 0x55; // wrong data sum
    const Bytes good = pattern(3000, 2);
    peer.feed(join(bad));
    peer.feed(join(fragments(2, 2, good)));
    peer.readSize = 1; // a split at every byte
    drain();
    size_t length = 0;
    const uint8_t *data = qj_MOGetPacketCh2(h, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + length), good);
}

TEST_F(MoClient, QueriesBeforeAnyBlockAndTheDefaultBlock)
{
    MT_POINT p{};
    MT_LINE l{};
    MT_RECT r{};
    MT_IMG_INFO info{};
    EXPECT_EQ(qj_MOGetPoint(h, 0, &p), MO_OUT_OF_RANGE);
    EXPECT_EQ(qj_MOGetLine(h, 0, &l), MO_WRONG_KIND);
    EXPECT_EQ(qj_MOGetRect(h, 0, &r), MO_WRONG_KIND);
    EXPECT_EQ(qj_MOGetImageParams(h, &info), MO_WRONG_KIND);

    size_t length = 0;
    const uint8_t *b = qj_MOMeasureBlock(h, &length);
    ASSERT_EQ(length, 2640u);
    EXPECT_EQ(LittleEndian::u32(b), 0x11112222u);
    p = MT_POINT::fromBytes(b + 100 + 9 * 60);
    EXPECT_EQ(p.stPt.x, 320);
    EXPECT_EQ(p.EmissX1000, 990);
    EXPECT_FLOAT_EQ(p.AlarmType.LowTemper, -273.5f);
    r = MT_RECT::fromBytes(b + 1540);
    EXPECT_EQ(r.DownRight.x, 340);
    info = MT_IMG_INFO::fromBytes(b + 2380);
    EXPECT_EQ(info.InstrumentType, 10600u);
    EXPECT_EQ(info.stResolution[RESOLUTION_TYPE_SIMULATE].x, 720);
    EXPECT_EQ(info.HistMinGray, -600);
    EXPECT_EQ(info.stMtPara.StallNum, 2);
    EXPECT_FLOAT_EQ(info.stMtPara.Emissivity, 0.99f);
    EXPECT_FLOAT_EQ(info.SensorTemper[4], 30.0f);
    EXPECT_FLOAT_EQ(info.ftTransCoff, 0.9f);
}

TEST_F(MoClient, RealTimeBlockReplacesTheMeasurementBlock)
{
    std::vector<Bytes> spots;
    for (uint16_t i = 0; i < 10; ++i)
        spots.push_back(pointRecord(i * 10, 20.0f + i));
    peer.feed(join(fragments(4, 1, block({{0, join(spots)}, {3, imageRecord()}}))));
    drain();
    MT_POINT p{};
    ASSERT_EQ(qj_MOGetPoint(h, 9, &p), MO_OK);
    EXPECT_EQ(p.stPt.x, 90);
    EXPECT_FLOAT_EQ(p.Temper, 29.0f);
    EXPECT_EQ(qj_MOGetPoint(h, 10, &p), MO_OUT_OF_RANGE);
    uint32_t count = 0;
    EXPECT_EQ(qj_MOGetObjectCount(h, 0, &count), MO_OK);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(qj_MOGetObjectCount(h, 3, &count), MO_OUT_OF_RANGE);
    uint16_t w = 0, ht = 0, sc = 0;
    EXPECT_EQ(qj_MOGetGlobalInfo1(h, 2, &w, &ht), MO_OK);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(qj_MOGetGlobalInfo1(h, 3, &w, &ht), MO_OUT_OF_RANGE);
    EXPECT_EQ(qj_MOGetSCMode(h, &sc), MO_OK);
    EXPECT_EQ(sc, 3);

    // A block whose point entry type is not 0 is released without replacing the block.
    peer.feed(join(fragments(4, 2, block({{0, pointRecord(1, 99.0f)}, {3, imageRecord()}}, 5))));
    drain();
    ASSERT_EQ(qj_MOGetPoint(h, 9, &p), MO_OK);
    EXPECT_FLOAT_EQ(p.Temper, 29.0f);
}

TEST_F(MoClient, DirectoryPastTheBlockIsNeverRead)
{
    Bytes b = block({{0, join({pointRecord(1, 1), pointRecord(2, 2)})}, {3, imageRecord()}});
    LittleEndian::putU32(b.data() + 24, 60 * 700); // the point part claims 700 spots
    peer.feed(join(fragments(4, 1, b)));
    drain();
    MT_POINT p{};
    EXPECT_EQ(qj_MOGetPoint(h, 1, &p), MO_OK);
    EXPECT_EQ(qj_MOGetPoint(h, 600, &p), MO_WRONG_KIND);
    uint32_t count = 0;
    EXPECT_EQ(qj_MOGetObjectCount(h, 0, &count), MO_OK);
    EXPECT_EQ(count, (b.size() - 100) / 60) << "only records inside the block count";
}

TEST_F(MoClient, ObjectRequestsUseTheRecordTheDirectoryNames)
{
    // The image record comes first, so the spots are not at their default position.
    peer.feed(join(fragments(4, 1, block({{3, imageRecord()}, {0, join({pointRecord(1, 36.6f), pointRecord(2, 37.5f, 1)})}}))));
    drain();
    ASSERT_EQ(qj_MOSetPoint(h, 1, {11, 22}, 960, 70, 1), MO_OK);
    ASSERT_EQ(peer.sent.size(), 1u);
    EXPECT_EQ(peer.sent[0].code, 10001u);
    ASSERT_EQ(peer.sent[0].payload.size(), 61u);
    EXPECT_EQ(peer.sent[0].payload[0], 1);
    const MT_POINT p = MT_POINT::fromBytes(peer.sent[0].payload.data() + 1);
    EXPECT_EQ(p.stPt.x, 11);
    EXPECT_EQ(p.EmissX1000, 960);
    EXPECT_EQ(p.ObjDistX10, 70u);
    EXPECT_FLOAT_EQ(p.Temper, 37.5f) << "other fields come from the camera's record";

    ASSERT_EQ(qj_MOSetPointAlarm(h, 1, 3, 90.0f, 5.0f, false, true), MO_OK);
    ASSERT_EQ(peer.sent.size(), 2u);
    EXPECT_EQ(peer.sent[1].code, 10017u);
    ASSERT_EQ(peer.sent[1].payload.size(), 25u);
    const uint8_t *a = peer.sent[1].payload.data() + 1;
    EXPECT_EQ(LittleEndian::u32(a), 3u);
    EXPECT_EQ(LittleEndian::u32(a + 4), 0x20u);
    EXPECT_FLOAT_EQ(LittleEndian::f32(a + 8), 90.0f);
    EXPECT_EQ(a[16], 1) << "the alarm block of spot 1 itself";

    ASSERT_EQ(qj_MOSetPointPosition(h, 0, {5, 6}, 0), MO_OK);
    const MT_POINT moved = MT_POINT::fromBytes(peer.sent[2].payload.data() + 1);
    EXPECT_EQ(moved.EmissX1000, 0);
    EXPECT_FALSE(moved.enabled());
    EXPECT_EQ(qj_MOSetPoint(h, 2, {0, 0}, 1, 1, 1), MO_OUT_OF_RANGE);
    EXPECT_EQ(qj_MOSetLine(h, 0, {0, 0}, {1, 1}, 1, 1, 1), MO_WRONG_KIND);
    EXPECT_EQ(qj_MOSetRectAlarm(h, 0, 4, 1, 0, true, true), MO_WRONG_KIND);
}

TEST_F(MoClient, RequestBytes)
{
    struct Case
    {
        const char *what;
        int (*send)(qj_MOSession *);
        uint32_t code;
        const char *payloadHex;
    };
    const Case cases[] = {
        {"raw data on", [](qj_MOSession *s) { return qj_MOTransOriData(s, 5); }, 0, "05"},
        {"stored file", [](qj_MOSession *s) { return qj_MOTransMtsFile(s); }, 1, "01"},
        {"real-time start", [](qj_MOSession *s) { return qj_MORealtimeStart(s); }, 3, ""},
        {"object info on", [](qj_MOSession *s) { return qj_MORealtimeObjectMtInfo(s, true); }, 7, "01"},
        {"AGC", [](qj_MOSession *s) { return qj_MOSetAgcMode(s, 1, 100.0f, 20.0f); }, 10005, "0100" "0000c842" "0000a041"},
        {"SC mode", [](qj_MOSession *s) { return qj_MOSetSCMode(s, 2); }, 10006, "0200"},
        {"emissivity", [](qj_MOSession *s) { return qj_MOSetEmissivity(s, 0.5f); }, 10010, "0000003f"},
        {"distance", [](qj_MOSession *s) { return qj_MOSetDistant(s, 0x01020304); }, 10013, "04030201"},
        {"humidity", [](qj_MOSession *s) { return qj_MOSetHumidity(s, 55); }, 10014, "37"},
        {"protection",
         [](qj_MOSession *s) { return qj_MOSetHighTempProtect(s, 1, 1, 500, -20, 30); }, 10043,
         "01000000" "01000000" "f4010000" "ecffffff" "1e000000"},
        {"MAC", [](qj_MOSession *s) {
             const uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
             return qj_MOSetMac(s, mac);
         }, 0x80000006, "001122334455"},
        {"IP", [](qj_MOSession *s) {
             const uint8_t ip[4] = {192, 0, 2, 9}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 0, 2, 1};
             return qj_MOSetIpAddr(s, ip, mask, gw, 0);
         }, 0x80000005, "c0000209" "ffffff00" "c0000201" "00"},
        {"all parameters (defaults for the rest)",
         [](qj_MOSession *s) { return qj_MOSetAllMtParameter(s, 25.0f, 20.0f, 5.55f, 0.95f, 60); }, 10042,
         "0102003c" "0000f041" "0000f041" "3333733f" "0000a041" "0000c841" "37000000"},
        {"image alarm", [](qj_MOSession *s) { return qj_MOSetImageAlarm(s, 2, 80.0f, 10.0f, true, false); }, 10038,
         "02000000" "10000000" "0000a042" "00002041" "00" "00000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        peer.sent.clear();
        ASSERT_EQ(c.send(h), MO_OK);
        ASSERT_EQ(peer.sent.size(), 1u);
        EXPECT_EQ(peer.sent[0].code, c.code);
        const QByteArray payload(reinterpret_cast<const char *>(peer.sent[0].payload.data()), int(peer.sent[0].payload.size()));
        EXPECT_EQ(payload.toHex().toStdString(), std::string(c.payloadHex));
    }
}

TEST_F(MoClient, RefusalsAndErrorCodes)
{
    peer.sent.clear();
    EXPECT_EQ(qj_MOSetHighTempProtect(h, 2, 1, 0, 0, 0), MO_OK);
    EXPECT_TRUE(peer.sent.empty()) << "range 2 sends nothing";
    Bytes big(257, 1);
    EXPECT_EQ(qj_MOSendRaw(h, big.data(), 257), MO_REFUSED);
    EXPECT_EQ(qj_MOSendRaw(h, big.data(), 256), MO_OK);
    EXPECT_EQ(peer.raw.back().size(), 256u) << "raw bytes go unframed";
    EXPECT_EQ(qj_MOSendRequest(h, big.data(), 9, 1591), MO_REFUSED);
    peer.sendFails = true;
    EXPECT_EQ(qj_MODoZero(h), MO_SEND_FAILED);
    EXPECT_EQ(qj_MODoZero(nullptr), MO_NULL_HANDLE);
    EXPECT_EQ(qj_MOGetPoint(nullptr, 0, nullptr), MO_NULL_HANDLE);
    EXPECT_EQ(qj_MORecvPacket(h), MO_NO_RECEIVE);
    EXPECT_EQ(qj_MOIsValid(0), MO_NULL_HANDLE);
    EXPECT_EQ(qj_MOIsValid(5), MO_OK);

    qj_MOSession *mute = nullptr;
    ASSERT_EQ(qj_MOOpen(&mute, nullptr, nullptr, nullptr), MO_OK);
    EXPECT_EQ(qj_MODoZero(mute), MO_NO_SEND);
    EXPECT_EQ(qj_MORecvStream(mute), MO_NO_RECEIVE);
    EXPECT_EQ(qj_MOCopyParams(mute, h), MO_WRONG_KIND) << "no image record before the first block";
    qj_MOClose(mute);
}

TEST(MoClientPackets, DatagramsRotationAndReset)
{
    struct Source
    {
        std::deque<std::pair<int, Bytes>> datagrams;
        Bytes current;
        static int receive(void *user, const uint8_t **data, int *length, int *channel)
        {
            auto *s = static_cast<Source *>(user);
            if (s->datagrams.empty())
                return -1;
            s->current = s->datagrams.front().second;
            *channel = s->datagrams.front().first;
            s->datagrams.pop_front();
            *data = s->current.data();
            *length = int(s->current.size());
            return 0;
        }
    } source;
    qj_MOSession *h = nullptr;
    ASSERT_EQ(qj_MOOpenPacket(&h, &Source::receive, nullptr, &source), MO_OK);
    source.datagrams = {{2, pattern(100, 1)}, {2, Bytes(10241, 0)}, {3, pattern(10, 1)}, {3, pattern(10, 2)},
                        {3, pattern(10, 3)}, {1, pattern(50, 4)}};
    while (!source.datagrams.empty())
        EXPECT_EQ(qj_MORecvPacket(h), MO_OK);
    EXPECT_EQ(qj_MORecvPacket(h), MO_REFUSED);
    size_t length = 0;
    const uint8_t *d = qj_MOGetPacketCh2(h, &length);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Bytes(d, d + length), pattern(100, 1)) << "the over-long datagram was dropped";
    qj_MOFreePacketCh2(h, d);
    for (uint8_t seed : {1, 2, 3}) {
        d = qj_MOGetPacketCh3(h, &length);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Bytes(d, d + length), pattern(10, seed));
    }
    EXPECT_EQ(qj_MOGetPacketCh3(h, &length), nullptr);
    EXPECT_EQ(qj_MOHasPacketCh1(h), 1);
    qj_MOResetChannel(h, 1);
    EXPECT_EQ(qj_MOGetPacketCh1(h), nullptr);
    EXPECT_EQ(qj_MOHasPacketCh1(h), 0);
    qj_MOClose(h);
}
