// The ICMP ping against the kernel's echo responder, with the request checked on the wire.
#include "CPing.h"
#include "IcmpSocket.h"
#include "TestNetns.h"
#include "WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Timing is one process-wide setting, so the guard copies all of it before the body changes two
// fields and puts the whole copy back on scope exit. That also covers the early return of a failed
// ASSERT, which would otherwise leave the short waits in force for later tests.
struct ShortPingTiming
{
    ShortPingTiming(int tries, int waitMs) : saved(CPing::timing())
    {
        CPing::timing().tries = tries;
        CPing::timing().replyWaitMs = waitMs;
    }
    ~ShortPingTiming() { CPing::timing() = saved; }
    PingTiming saved;
};

// Low byte first: the bytes 0x34 0x12 give 0x1234. The uint8_t casts stop a byte of 0x80 or more
// from being sign-extended and flooding the upper bits. The caller must make sure that at + 1 lies
// inside the array.
uint16_t le16(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

// Packets of a pcap file (Ethernet link type, as tshark writes for lo).
QList<QByteArray> readPcapPackets(const QString &path)
{
    QFile f(path);
    QList<QByteArray> packets;
    if (!f.open(QIODevice::ReadOnly))
        return packets;
    const QByteArray all = f.readAll();
    // A classic pcap file opens with a 24-byte global header, and each packet then has a 16-byte
    // record header with the captured length at offset 8. The length is read low byte first, so
    // the file must have been written in that byte order.
    int pos = 24;
    while (pos + 16 <= all.size()) {
        const uint32_t incl = uint8_t(all[pos + 8]) | (uint8_t(all[pos + 9]) << 8) | (uint8_t(all[pos + 10]) << 16)
                              | (uint32_t(uint8_t(all[pos + 11])) << 24);
        pos += 16;
        // The file may be read while the capture is still writing it. A record whose data has not
        // fully arrived ends the loop, and the complete packets before it are still returned.
        if (pos + int(incl) > all.size())
            break;
        packets << all.mid(pos, int(incl));
        pos += int(incl);
    }
    return packets;
}

} // namespace

TEST(CPing, ChecksumFollowsRfc1071)
{
    // Odd length: the last byte is the low byte of a word.
    const uint8_t bytes[3] = {0x01, 0x02, 0x03};
    // Zeroed so that the byte after the third one is 0. The words are then 0x0201 and 0x0003 on a
    // little-endian host, their sum is 0x0204 and the checksum 0xFDFB.
    uint16_t words[2] = {};
    memcpy(words, bytes, 3);
    EXPECT_EQ(CPing::checksum(words, 3), uint16_t(~(0x0201 + 0x0003)));
    // 0xFFFF + 0x0001 is 0x10000. The carry has to be added back into the low 16 bits, giving
    // 0x0001 and so a checksum of 0xFFFE; dropping it would give 0xFFFF.
    uint16_t ff[2] = {0xFFFF, 0x0001};
    EXPECT_EQ(CPing::checksum(ff, 4), uint16_t(~0x0001));
}

TEST(CPing, RequestsCarryMovingIdentifierAndSequence)
{
    // Reading the next identifier does not use it up: the first request built below must carry
    // this same value, and the second one value more.
    const uint16_t first = CPing::nextIdentifier();
    uint8_t a[CPing::RequestSize], b[CPing::RequestSize];
    CPing::buildEchoRequest(a);
    CPing ping; // a new object does not restart the counters
    CPing::buildEchoRequest(b);
    const QByteArray ra(reinterpret_cast<char *>(a), CPing::RequestSize);
    const QByteArray rb(reinterpret_cast<char *>(b), CPing::RequestSize);
    EXPECT_EQ(le16(ra, 4), first);
    EXPECT_EQ(le16(ra, 6), first);
    EXPECT_EQ(le16(rb, 4), uint16_t(first + 1));
    EXPECT_EQ(le16(rb, 6), uint16_t(first + 1));
    EXPECT_EQ(a[0], 8);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[8], 0);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(a[13 + i], 0x20 + i);
    // The 45-byte request needs 23 words, the last one half filled with a zero. Summing data that
    // already holds its own checksum gives 0xFFFF, whose complement is the 0 expected here.
    uint16_t words[23] = {};
    memcpy(words, a, CPing::RequestSize);
    EXPECT_EQ(CPing::checksum(words, CPing::RequestSize), 0) << "checksum over the request with its checksum in place";
}

TEST(CPing, LoopbackAnswers)
{
    // A temporary socket probes whether this process may open one at all, so that missing rights
    // skip the test and do not show up as a failed ping.
    if (!IcmpSocket().isOpen())
        GTEST_SKIP() << "no ICMP socket: needs root, CAP_NET_RAW or net.ipv4.ping_group_range";
    CPing ping;
    char buf[512];
    int result = -1;
    const bool keepGoing = true;
    ping.ping("127.0.0.1", buf, sizeof buf, &result, &keepGoing);
    EXPECT_EQ(result, 1);
}

TEST(CPing, ClearedFlagAndBadAddressGiveZeroWithoutSending)
{
    CPing ping;
    char buf[512];
    // Building a request moves the counter on, so finding the same value after the calls shows
    // that none was built. The starting result of -1 likewise tells a written 0 from a result left
    // untouched.
    const uint16_t before = CPing::nextIdentifier();
    int result = -1;
    const bool stop = false;
    ping.ping("127.0.0.1", buf, sizeof buf, &result, &stop);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CPing::nextIdentifier(), before);

    // With the flag set, a result of 0 can only come from the address. Host names, a trailing
    // space and an octet above 255 must all be refused.
    const bool go = true;
    for (const char *bad : {"", "localhost", "127.0.0.1 ", "300.1.1.1"}) {
        result = -1;
        ping.ping(bad, buf, sizeof buf, &result, &go);
        EXPECT_EQ(result, 0) << bad;
    }
    EXPECT_EQ(CPing::nextIdentifier(), before);
}

TEST(CPing, FlagClearedByAnotherThreadStopsThePing)
{
    TestNetns ns(QStringLiteral("pgstop"));
    if (!ns.ok())
        GTEST_SKIP() << "network namespaces cannot be made here";
    ASSERT_TRUE(ns.addLinkPair("eth1", "peer1"));
    ASSERT_TRUE(ns.ip({"addr", "add", "192.0.2.1/24", "dev", "eth1"}));
    // Unstopped, the tries would last 30 s; the flag is read before each try.
    ShortPingTiming timing(100, 300);
    bool keepGoing = true;
    int result = -1;
    qint64 elapsed = 0;
    // The thread starts before the namespace is entered, so its 100 ms also cover that setup. If
    // the flag is already cleared when the ping begins, the result is still 0.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The ping takes a pointer to a plain bool, so the flag cannot be a std::atomic; the
        // builtin makes the store atomic on the plain variable.
        __atomic_store_n(&keepGoing, false, __ATOMIC_RELEASE);
    });
    ASSERT_TRUE(ns.runInside([&] {
        CPing ping;
        char buf[512];
        QElapsedTimer t;
        t.start();
        ping.ping("192.0.2.99", buf, sizeof buf, &result, &keepGoing);
        elapsed = t.elapsed();
    }));
    stopper.join();
    EXPECT_EQ(result, 0);
    // The limit is 15 s, half of the unstopped 30 s. It is wide enough for a slow machine and
    // still out of reach for a ping that ignores the flag.
    EXPECT_LT(elapsed, 100 * 300 / 2);
}

TEST(CPing, UnansweredAddressInNamespaceGivesZeroAfterTheTries)
{
    TestNetns ns(QStringLiteral("pg"));
    if (!ns.ok())
        GTEST_SKIP() << "network namespaces cannot be made here";
    ASSERT_TRUE(ns.addLinkPair("eth1", "peer1"));
    ASSERT_TRUE(ns.ip({"addr", "add", "192.0.2.1/24", "dev", "eth1"}));
    ShortPingTiming timing(4, 100);
    int result = -1;
    qint64 elapsed = 0;
    ASSERT_TRUE(ns.runInside([&] {
        CPing ping;
        char buf[512];
        const bool go = true;
        QElapsedTimer t;
        t.start();
        ping.ping("192.0.2.99", buf, sizeof buf, &result, &go);
        elapsed = t.elapsed();
    }));
    EXPECT_EQ(result, 0);
    // Four waits of 100 ms make 400 ms; 20 ms are allowed for timer rounding. A ping that gave up
    // early, for example after three tries, would end near 300 ms and fail.
    EXPECT_GE(elapsed, 4 * 100 - 20);
    EXPECT_LT(elapsed, 4 * 100 + 2500); // gives up after the tries, with room for a loaded machine
}

TEST(CPing, RequestOnTheWireHasTheLayout)
{
    if (QStandardPaths::findExecutable("tshark").isEmpty())
        GTEST_SKIP() << "tshark is not installed";
    TestNetns ns(QStringLiteral("pgw"));
    if (!ns.ok())
        GTEST_SKIP() << "network namespaces cannot be made here";
    QTemporaryDir dir;
    const QString pcap = dir.filePath("ping.pcap");
    // -P -l prints every packet as it is written: ping until the capture has seen one.
    QProcess capture;
    // readPcapPackets understands only the classic format, hence -F pcap. The duration option ends
    // the capture by itself after 20 s.
    capture.start("ip", ns.execPrefix() + QStringList {"tshark", "-i", "lo", "-f", "icmp", "-a", "duration:20", "-F",
                                                        "pcap", "-w", pcap, "-P", "-l"});
    ASSERT_TRUE(capture.waitForStarted()) << "not within 30 s";
    QVector<uint16_t> sentIds;
    QByteArray printed;
    // tshark needs some time before it listens, so early pings may go unseen. Each of the up to 40
    // rounds pings once and waits at most 250 ms for output, which is gathered because the text
    // may arrive in pieces.
    for (int attempt = 0; attempt < 40 && !printed.contains("Echo (ping) request"); ++attempt) {
        // Read before the ping, this is the identifier its first request will carry. Identifiers
        // of unseen pings are kept too, so later checks ask whether a captured one is in the list.
        const uint16_t id = CPing::nextIdentifier();
        int result = -1;
        ASSERT_TRUE(ns.runInside([&] {
            CPing ping;
            char buf[512];
            const bool go = true;
            ping.ping("127.0.0.1", buf, sizeof buf, &result, &go);
        }));
        EXPECT_EQ(result, 1);
        sentIds << id;
        capture.waitForReadyRead(250);
        printed += capture.readAllStandardOutput();
    }
    ASSERT_TRUE(printed.contains("Echo (ping) request")) << printed.constData();
    // Printed comes before written: stop the capture once the file holds a request.
    const auto requestWritten = [&] {
        for (const QByteArray &packet : readPcapPackets(pcap)) {
            // Skips 14 bytes of Ethernet header and 20 of IPv4 header without options. Loopback
            // carries the replies as well, and type 8 picks out the requests.
            const QByteArray icmp = packet.mid(14 + 20);
            if (!icmp.isEmpty() && uint8_t(icmp[0]) == 8)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(TestWait::withoutEventLoop(requestWritten, 20000)) << "no echo request in the capture file within 20 s";
    capture.terminate();
    ASSERT_TRUE(capture.waitForFinished(20000)) << "not within 20 s";

    // tshark's own reading of every request: 45 bytes of ICMP (a 65-byte IP datagram),
    // identifier equal to sequence and to a value a request was built with, good checksum.
    QProcess read;
    read.start("tshark", {"-r", pcap, "-Y", "icmp.type == 8", "-T", "fields", "-E", "separator=,", "-e", "ip.len",
                          "-e", "icmp.ident_le", "-e", "icmp.seq_le", "-e", "icmp.checksum.status"});
    ASSERT_TRUE(read.waitForFinished(20000)) << "not within 20 s";
    const QStringList lines = QString::fromLatin1(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        const QStringList f = line.split(',');
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        EXPECT_EQ(f[0], "65") << line.toStdString();
        EXPECT_EQ(f[1], f[2]) << line.toStdString();
        EXPECT_TRUE(sentIds.contains(uint16_t(f[1].toUInt()))) << line.toStdString();
        EXPECT_EQ(f[3], "1") << "checksum status: " << line.toStdString();
    }

    // And the bytes themselves.
    int requests = 0;
    for (const QByteArray &packet : readPcapPackets(pcap)) {
        const QByteArray icmp = packet.mid(14 + 20);
        if (icmp.isEmpty() || uint8_t(icmp[0]) != 8)
            continue;
        ++requests;
        // This has to stop the test on a mismatch, since the fixed offsets and the memcpy below
        // rely on all 45 bytes being there.
        ASSERT_EQ(icmp.size(), CPing::RequestSize);
        EXPECT_EQ(uint8_t(icmp[1]), 0);
        EXPECT_EQ(le16(icmp, 4), le16(icmp, 6));
        EXPECT_TRUE(sentIds.contains(le16(icmp, 4)));
        EXPECT_EQ(uint8_t(icmp[8]), 0);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(uint8_t(icmp[13 + i]), 0x20 + i);
        uint16_t words[23] = {};
        memcpy(words, icmp.constData(), CPing::RequestSize);
        EXPECT_EQ(CPing::checksum(words, CPing::RequestSize), 0);
    }
    // Both readings of the finished file must find the same number of requests, so neither parser
    // has passed over one unnoticed.
    EXPECT_EQ(requests, lines.size());
}
