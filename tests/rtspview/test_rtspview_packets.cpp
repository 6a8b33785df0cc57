// The packet queue's depacketising rules and the RTP port choice.
#include "RtpPackets.h"
#include "RtspNet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// Byte 0 is 0x80: version 2 with no padding, extension or CSRC entries. Byte 1 holds the marker
// above a 7-bit payload type, and the sequence number goes high byte first. Timestamp and SSRC are
// the same in every packet; cases that need other header flags patch byte 0 afterwards.
Bytes rtp(bool marker, uint16_t sequence, Bytes payload, int payloadType = 96)
{
    Bytes p = {0x80, uint8_t((marker ? 0x80 : 0) | payloadType), uint8_t(sequence >> 8), uint8_t(sequence), 0, 0, 0,
               1, 0x11, 0x22, 0x33, 0x44};
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// Reads until the queue returns 0 and joins the chunks, so a comparison does not depend on where
// one read ends and the next begins.
Bytes drain(RtpPackets &q)
{
    Bytes out;
    uint8_t chunk[RtpPackets::kChunk];
    while (int n = q.read(chunk))
        out.insert(out.end(), chunk, chunk + n);
    return out;
}
}

TEST(RtpPacketsRules, TableOfPackets)
{
    const Bytes sc = {0, 0, 0, 1};
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes &p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // For FU-A the unit header is rebuilt from the top three bits of the first payload byte and
    // the low five of the second: 0x5C and 0x81 give 0x40 | 0x01 = 0x41, 0x7C and 0x85 give 0x60 |
    // 0x05 = 0x65. In the first STAP-A row the 0x06 unit comes out first, because the parameter
    // sets before it wait for the IDR slice in the next packet.
    struct Case
    {
        const char *name;
        std::vector<Bytes> packets;
        Bytes expected;
    } cases[] = {
        {"12 bytes dropped", {Bytes(rtp(true, 1, {}))}, {}},
        {"13 bytes, M = 1, T = 5: start code and one byte", {rtp(true, 1, {0x65})}, cat({sc, {0x65}})},
        {"payload type 97 dropped", {rtp(true, 1, {0x65, 0x88}, 97)}, {}},
        {"version 1 dropped", {[] { Bytes p = rtp(true, 1, {0x65, 0x88}); p[0] = 0x40; return p; }()}, {}},
        {"extension bit dropped", {[] { Bytes p = rtp(true, 1, {0x65, 0x88}); p[0] |= 0x10; return p; }()}, {}},
        {"parameter sets inline, marked", {rtp(true, 1, {0x67, 1, 2}), rtp(true, 2, {0x68, 3})},
         cat({sc, {0x67, 1, 2}, sc, {0x68, 3}})},
        {"FU-A start, middle, end",
         {rtp(false, 1, {0x5C, 0x81, 0xAA}), rtp(false, 2, {0x5C, 0x01, 0xBB}), rtp(true, 3, {0x5C, 0x41, 0xCC})},
         cat({sc, {0x41, 0xAA, 0xBB, 0xCC}})},
        // Unmarked parameter sets are kept and written in front of the picture's first IDR slice.
        {"FU-A IDR after unmarked parameter sets",
         {rtp(false, 1, {0x67, 1, 2}), rtp(false, 2, {0x68, 3}), rtp(false, 3, {0x7C, 0x85, 0x88}),
          rtp(true, 4, {0x7C, 0x45, 0xCC})},
         cat({sc, {0x67, 1, 2}, sc, {0x68, 3}, sc, {0x65, 0x88, 0xCC}})},
        {"FU-A of 14 bytes: start code and header only", {rtp(false, 1, {0x7C, 0x81})}, cat({sc, {0x61}})},
        {"FU-A middle without its start dropped", {rtp(false, 5, {0x7C, 0x05, 0xBB}), rtp(true, 6, {0x7C, 0x45, 0xCC})},
         {}},
        {"FU-A across a lost packet ends at the loss",
         {rtp(false, 1, {0x7C, 0x81, 0xAA}), rtp(true, 3, {0x7C, 0x41, 0xCC})}, cat({sc, {0x61, 0xAA}})},
        {"multi-slice: unmarked slices kept", {rtp(false, 1, {0x41, 0x9A}), rtp(true, 2, {0x41, 0x20})},
         cat({sc, {0x41, 0x9A}, sc, {0x41, 0x20}})},
        {"STAP-A: parameter sets, then a slice, each unit with its start code",
         {rtp(true, 1, {0x78, 0, 2, 0x67, 9, 0, 1, 0x68, 0, 2, 0x06, 5}), rtp(true, 2, {0x65, 0x88})},
         cat({sc, {0x06, 5}, sc, {0x67, 9}, sc, {0x68}, sc, {0x65, 0x88}})},
        {"STAP-A size beyond the packet stops there", {rtp(true, 1, {0x78, 0, 1, 0x06, 0, 9, 0x68})},
         cat({sc, {0x06}})},
        {"CSRC list skipped",
         {[] { Bytes p = rtp(true, 1, {0, 0, 0, 9, 0x65, 0x77}); p[0] |= 1; return p; }()},
         cat({sc, {0x65, 0x77}})},
        {"padding removed",
         {[] { Bytes p = rtp(true, 1, {0x65, 0x77, 0, 2}); p[0] |= 0x20; return p; }()}, cat({sc, {0x65, 0x77}})},
        {"padding beyond the packet dropped",
         {[] { Bytes p = rtp(true, 1, {0x65, 0x77, 0, 9}); p[0] |= 0x20; return p; }()}, {}},
    };
    for (const Case &c : cases) {
        // A new queue per row, since the last sequence number, an open FU-A and kept parameter
        // sets would otherwise carry over.
        RtpPackets q;
        for (const Bytes &p : c.packets)
            q.push(p.data(), int(p.size()));
        EXPECT_EQ(drain(q), c.expected) << c.name;
    }
}

// Fills the queue without reading, then checks that packets were taken whole or not at all. A unit
// takes 4 + 1400 = 1404 bytes, so 3 MiB has room for at most 2240 of the 4000.
TEST(RtpPacketsRules, ReadsAtMost4096AndNeverOverwritesUnreadBytes)
{
    RtpPackets q;
    Bytes payload(1400, 0x55);
    payload[0] = 0x41;
    int pushed = 0;
    for (uint16_t s = 0; s < 4000; ++s) { // about 5.6 MiB offered to a 3 MiB queue
        const Bytes p = rtp(true, s, payload);
        const int before = q.buffered();
        q.push(p.data(), int(p.size()));
        if (q.buffered() > before)
            ++pushed;
    }
    EXPECT_LT(pushed, 4000);
    EXPECT_EQ(q.buffered(), pushed * 1404);
    uint8_t chunk[RtpPackets::kChunk];
    // 4096 bytes end inside the third unit (2 * 1404 = 2808, then 1288 more), so the remainder is
    // joined on before unit boundaries are checked.
    EXPECT_EQ(q.read(chunk), 4096);
    // Every unit that went in comes out whole: start code, then the slice.
    const Bytes all = [&] { Bytes out(chunk, chunk + 4096); Bytes rest = drain(q); out.insert(out.end(), rest.begin(), rest.end()); return out; }();
    // A wrong size stops the test here, because the loop below reads at + 4 and relies on whole
    // units.
    ASSERT_EQ(all.size(), size_t(pushed) * 1404);
    for (size_t at = 0; at < all.size(); at += 1404)
        ASSERT_EQ(all[at + 3] == 1 && all[at + 4] == 0x41, true) << at;
}

// Ports are tried in triples from 10000 in steps of 3, and one busy port rules out its whole
// triple. With 10000 and 10004 busy, 10000-10002 and 10003-10005 both fall out, which leaves
// 10006.
TEST(RtpPorts, TableOfBusyPorts)
{
    struct Case
    {
        const char *name;
        std::set<int> busy;
        int expected;
    } cases[] = {
        {"all free", {}, 10000},
        {"10000 to 10002 busy: 10003", {10000, 10001, 10002}, 10003},
        {"only the third busy", {10002}, 10003},
        {"only the second busy", {10001}, 10003},
        {"two triples busy", {10000, 10004}, 10006},
        {"ports between triples do not matter", {9999}, 10000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RtspNet::chooseRtpPorts([&](int port) { return c.busy.count(port) > 0; }), c.expected) << c.name;
    EXPECT_EQ(RtspNet::chooseRtpPorts([](int port) { return port >= 10000; }), 0) << "none below 60000";
}

// Binding with port 0 lets the kernel pick a free port, which getsockname then reports; a fixed
// number could clash with another program.
TEST(RtpPorts, ListenersAreFoundInTheSystemTable)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len), 0);
    const int port = ntohs(sa.sin_port);
    EXPECT_TRUE(RtspNet::isUdpPortListed(port));
    ::close(fd);
    EXPECT_FALSE(RtspNet::isUdpPortListed(port));
}

// Another player can take a triple between the look at the table and the bind. Here the
// table says every port is free while the first triple is held, as when that race is lost:
// the player skips the triple and binds the next, and the sockets it hands back hold it.
TEST(RtpPorts, ATripleTakenAfterTheTableWasReadIsSkipped)
{
    auto boundPort = [](int fd) {
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        return ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len) == 0 ? int(ntohs(sa.sin_port)) : -1;
    };
    // Held here unless another program holds it already; either way it cannot be bound.
    std::vector<int> held;
    for (int port : {10000, 10001}) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(port));
        ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
        held.push_back(fd);
    }
    // The function gets the atomics themselves, not copies of the descriptors, so the values are
    // loaded again after the call for the checks and for closing.
    std::atomic<int> rtp{::socket(AF_INET, SOCK_DGRAM, 0)}, rtcp{::socket(AF_INET, SOCK_DGRAM, 0)};
    const int port = RtspNet::bindRtpPorts(rtp, rtcp, "0.0.0.0", [](int) { return false; });
    // Not a fixed 10003, as other programs may hold further triples; the remainder check still
    // ties the port to the start of a triple.
    EXPECT_GT(port, 10000);
    EXPECT_EQ((port - 10000) % 3, 0) << port;
    EXPECT_EQ(boundPort(rtp.load()), port);
    EXPECT_EQ(boundPort(rtcp.load()), port + 1);
    for (int fd : {rtp.load(), rtcp.load()})
        ::close(fd);
    for (int fd : held)
        ::close(fd);

    // An address that cannot be bound at all: every attempt fails, and the answer says so.
    std::atomic<int> a{::socket(AF_INET, SOCK_DGRAM, 0)}, b{::socket(AF_INET, SOCK_DGRAM, 0)};
    // Here the table reports every port free, so binds are tried and fail: -1. In the next call no
    // port is free and 0 comes back, which keeps the two causes apart.
    EXPECT_EQ(RtspNet::bindRtpPorts(a, b, "not an address", [](int) { return false; }), -1);
    EXPECT_EQ(RtspNet::bindRtpPorts(a, b, "0.0.0.0", [](int) { return true; }), 0) << "nothing free";
    for (int fd : {a.load(), b.load()})
        ::close(fd);
}
