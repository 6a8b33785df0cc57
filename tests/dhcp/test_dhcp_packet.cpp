// The request reader, the MAC-prefix filter and the 298-byte reply.
#include "DhcpPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
std::vector<uint8_t> request(uint8_t type, size_t size = 300)
{
    std::vector<uint8_t> p(300, 0);
    p[0] = 1;
    p[1] = 1;
    p[2] = 6;
    const uint8_t xid[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::memcpy(&p[4], xid, 4);
    p[8] = 0x01;
    p[9] = 0x02;
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(&p[28], mac, 6);
    const uint8_t cookie[4] = {99, 130, 83, 99};
    std::memcpy(&p[236], cookie, 4);
    p[240] = 53;
    p[241] = 1;
    p[242] = type;
    p[243] = 255;
    p.resize(size);
    return p;
}
}

struct ParseCase
{
    const char *name;
    std::vector<uint8_t> bytes;
    DhcpParseResult expected;
};

TEST(DhcpPacket, ParseTable)
{
    std::vector<ParseCase> cases;
    cases.push_back({"discover", request(1), DhcpParseResult::Ok});
    cases.push_back({"request", request(3), DhcpParseResult::Ok});
    cases.push_back({"minimal 243 bytes", request(1, 243), DhcpParseResult::Ok});
    cases.push_back({"empty", {}, DhcpParseResult::Empty});
    cases.push_back({"truncated", request(1, 100), DhcpParseResult::TooShort});
    cases.push_back({"exactly 240", request(1, 240), DhcpParseResult::TooShort});
    cases.push_back({"option code but no length", request(1, 241), DhcpParseResult::NoMessageType});
    cases.push_back({"no option value", request(1, 242), DhcpParseResult::NoMessageType});
    // A discover with one byte changed.
    auto patched = [](size_t at, uint8_t value) {
        auto p = request(1);
        p[at] = value;
        return p;
    };
    cases.push_back({"reply op", patched(0, 2), DhcpParseResult::BadHeader});
    cases.push_back({"htype", patched(1, 6), DhcpParseResult::BadHeader});
    cases.push_back({"hlen", patched(2, 16), DhcpParseResult::BadHeader});
    cases.push_back({"cookie", patched(239, 0x64), DhcpParseResult::BadCookie});
    cases.push_back({"first option not 53", patched(240, 61), DhcpParseResult::NoMessageType});
    cases.push_back({"option 53 length 2", patched(241, 2), DhcpParseResult::NoMessageType});
    cases.push_back({"offer from a client", request(2), DhcpParseResult::UnsupportedType});
    cases.push_back({"release", request(7), DhcpParseResult::UnsupportedType});
    cases.push_back({"inform", request(8), DhcpParseResult::UnsupportedType});

    for (const ParseCase &c : cases) {
        DhcpRequest r;
        EXPECT_EQ(DhcpPacket::parseRequest(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), r),
                  c.expected)
            << c.name;
    }
}

TEST(DhcpPacket, ParseTakesTheFields)
{
    const auto p = request(3);
    DhcpRequest r;
    ASSERT_EQ(DhcpPacket::parseRequest(p.data(), p.size(), r), DhcpParseResult::Ok);
    EXPECT_EQ(r.messageType, 3);
    EXPECT_EQ(0, std::memcmp(r.xid, &p[4], 4));
    EXPECT_EQ(0, std::memcmp(r.secs, &p[8], 2));
    EXPECT_EQ(0, std::memcmp(r.chaddr, &p[28], 16));
}

TEST(DhcpPacket, FilterTable)
{
    const uint8_t limit[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const uint8_t same[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const uint8_t other[6] = {0x00, 0x11, 0x23, 0x33, 0x44, 0x55};
    struct
    {
        const uint8_t *mac;
        int32_t len;
        bool passes;
    } cases[] = {
        {other, 0, true}, {other, 2, true}, {other, 3, false}, {same, 3, true},
        {same, 6, true},  {other, 6, false}, {other, 7, true}, {other, -1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DhcpPacket::passesFilter(c.mac, limit, c.len), c.passes) << c.len;
}

TEST(DhcpPacket, ReplyLayout)
{
    const auto p = request(1);
    DhcpRequest r;
    ASSERT_EQ(DhcpPacket::parseRequest(p.data(), p.size(), r), DhcpParseResult::Ok);
    DhcpLease lease = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {192, 168, 7, 2}, {255, 255, 255, 0}, {192, 168, 7, 1}};
    const uint8_t server[4] = {192, 168, 7, 100};
    for (uint8_t type : {DhcpPacket::kOffer, DhcpPacket::kAck}) {
        uint8_t out[DhcpPacket::kReplySize];
        std::memset(out, 0xAA, sizeof out);
        DhcpPacket::buildReply(r, lease, type, server, out);

        const uint8_t head[4] = {2, 1, 6, 0};
        EXPECT_EQ(0, std::memcmp(out, head, 4));
        EXPECT_EQ(0, std::memcmp(out + 4, &p[4], 4)); // xid
        EXPECT_EQ(0, std::memcmp(out + 8, &p[8], 2)); // secs
        for (int i : {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27})
            EXPECT_EQ(out[i], 0) << i;                  // flags, ciaddr, siaddr, giaddr
        const uint8_t yiaddr[4] = {192, 168, 7, 2};
        EXPECT_EQ(0, std::memcmp(out + 16, yiaddr, 4));
        EXPECT_EQ(0, std::memcmp(out + 28, &p[28], 16)); // chaddr
        for (int i = 44; i < 236; ++i)
            ASSERT_EQ(out[i], 0) << i; // sname, file
        const uint8_t cookie[4] = {99, 130, 83, 99};
        EXPECT_EQ(0, std::memcmp(out + 236, cookie, 4));

        const uint8_t options[] = {
            53, 1, type,
            54, 4, 192, 168, 7, 100,
            1, 4, 255, 255, 255, 0,
            3, 4, 192, 168, 7, 1,
            6, 4, 0, 0, 0, 0,
            15, 10, 'D', 'u', 'z', ' ', 'S', 'e', 'r', 'v', 'e', 'r',
            51, 4, 0x00, 0x01, 0x51, 0x80,
            58, 4, 0x00, 0x01, 0x51, 0x80,
            59, 4, 0x00, 0x01, 0x51, 0x80,
            255};
        static_assert(sizeof options == 58, "options fill bytes 240..297");
        EXPECT_EQ(0, std::memcmp(out + 240, options, sizeof options));
    }
}
