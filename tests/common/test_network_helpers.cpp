// Network helpers against the kernel's own view of a network namespace made by the test.
#include "DeviceMac.h"
#include "LogCapture.h"
#include "NetworkAdapters.h"
#include "NetworkHelpers.h"
#include "TestNetns.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Namespace with veth adapters (each with its peer): eth1 and eth10 (a name that eth1 is a prefix of), an
// adapter with a VMware host MAC, an IPv6-only adapter and one that is down.
class NetnsWithAdapters : public ::testing::Test
{
protected:
    // The test framework builds a new fixture object for each test, so every test gets its own
    // namespace and may change it, as the gateway test does with its default route.
    void SetUp() override
    {
        ns = std::make_unique<TestNetns>(QStringLiteral("nh"));
        // A skip raised in SetUp also keeps the test body from running, so the tests below can use
        // ns without asking ok() again.
        if (!ns->ok())
            GTEST_SKIP() << "network namespaces cannot be made here (needs root and iproute2)";
        // A null addr4 or addr6 leaves that step out, and up = false leaves the link down with its
        // address already set.
        struct Link
        {
            const char *name, *mac, *addr4, *addr6;
            bool up;
        };
        const Link links[] = {
            {"eth1", "02:00:00:00:00:01", "192.0.2.1/24", nullptr, true},
            {"eth10", "02:00:00:00:00:10", "198.51.100.1/24", nullptr, true},
            {"vmnet8", "00:50:56:c0:00:08", "192.0.2.200/32", nullptr, true},
            {"v6only", "02:00:00:00:00:66", nullptr, "2001:db8::1/64", true},
            {"downif", "02:00:00:00:00:dd", "198.51.100.201/32", nullptr, false},
        };
        for (const Link &l : links) {
            const QString name = QString::fromLatin1(l.name);
            // Both ends of a pair stay in this namespace, so five rows make ten links, the number
            // the adapter table test counts.
            ASSERT_TRUE(ns->addLinkPair(name, "p_" + name, false));
            ASSERT_TRUE(ns->ip({"link", "set", name, "address", QString::fromLatin1(l.mac)}));
            if (l.addr4) {
                ASSERT_TRUE(ns->ip({"addr", "add", QString::fromLatin1(l.addr4), "dev", name}));
            }
            if (l.addr6) {
                // With nodad the kernel skips duplicate address detection, so the address is
                // usable at once and does not start out tentative.
                ASSERT_TRUE(ns->ip({"-6", "addr", "add", QString::fromLatin1(l.addr6), "dev", name, "nodad"}));
            }
            if (l.up) {
                // A veth end has carrier (LOWER_UP) only while its peer is up too, and
                // expectedFromIp asks for both flags.
                ASSERT_TRUE(ns->ip({"link", "set", name, "up"}));
            }
        }
        // A second address in the same subnet comes after the first in the kernel's list, which
        // gives the tests an order within one adapter to check.
        ASSERT_TRUE(ns->ip({"addr", "add", "198.51.100.2/24", "dev", "eth10"}));
    }

    // Output that is not JSON gives an empty array here; the failed command itself is reported by
    // the EXPECT, and the test goes on.
    QJsonArray ipJson(const QString &what)
    {
        QByteArray out;
        EXPECT_TRUE(ns->ip({"-j", what}, &out));
        return QJsonDocument::fromJson(out).array();
    }

    std::unique_ptr<TestNetns> ns;
};

// What the helpers should list, from `ip -j addr`: running (up with carrier), not loopback,
// not one of the two VMware host adapters; IPv4 entries in order.
QMap<QString, QVector<QString>> expectedFromIp(const QJsonArray &addrs)
{
    // A QMap sorts by name, so the kernel's adapter order is lost in it; a test that needs that
    // order has to walk the JSON again.
    QMap<QString, QVector<QString>> expected;
    for (const QJsonValue &v : addrs) {
        const QJsonObject o = v.toObject();
        QStringList flags;
        for (const QJsonValue &f : o.value("flags").toArray())
            flags << f.toString();
        // ip prints MAC addresses in lower case, while the two filtered ones below are written in
        // upper case.
        const QString mac = o.value("address").toString().toUpper();
        if (flags.contains("LOOPBACK") || !flags.contains("UP") || !flags.contains("LOWER_UP"))
            continue;
        if (mac == "00:50:56:C0:00:01" || mac == "00:50:56:C0:00:08")
            continue;
        // The [] operator creates the entry even when no IPv4 address follows, so v6only stays in
        // the map with an empty list and is not left out.
        QVector<QString> &list = expected[o.value("ifname").toString()];
        // Only "inet" entries count; "inet6" ones, link-local addresses among them, are passed
        // over.
        for (const QJsonValue &a : o.value("addr_info").toArray())
            if (a.toObject().value("family").toString() == "inet")
                list << a.toObject().value("local").toString();
    }
    return expected;
}

} // namespace

TEST(NetworkHelpers, ErrorTexts)
{
    // The last three codes have no text of their own and must give the fallback: 1 lies between
    // two known codes, 17 just past the highest one listed, and -1 below zero.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {0, "OK!"},
        {2, "Upgrade Recv Data Timeout!"},
        {10, "Device Info Version is not Matched!"},
        {11, "Device Info Type is not Mached!"},
        {16, "Write Error!"},
        {1, "No Find Error Info!"},
        {17, "No Find Error Info!"},
        {-1, "No Find Error Info!"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(errorInfoText(c.code), c.text) << c.code;
}

TEST(NetworkHelpers, SameNetworkSegment)
{
    const struct
    {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"10.0.0.1", "10.0.0.254", true},
        {"10.0.0.1", "10.0.0", false},
        {"10.0.0.1", "10.0.00.1", false},
        {"192.168.1.7", "192.168.10.7", false},
        {"a.b.c.d", "a.b.c.e", true},
        {"", "", false},
        {"1.2.3.4.5", "1.2.3.4.5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSameNetworkSegment(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same) << c.a << " " << c.b;
}

TEST(NetworkHelpers, ConnectToListenerAndClosedPortOnLoopback)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The zeroed port lets the kernel choose a free one, so parallel runs do not collide;
    // getsockname then tells which it was.
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // Nobody calls accept: the kernel completes the handshakes by itself and queues the
    // connections, and both connects below fit into the backlog of 4.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    const uint16_t openPort = ntohs(addr.sin_port);
    EXPECT_TRUE(connectWithTimeout("127.0.0.1", openPort, 600));
    EXPECT_TRUE(connectWithTimeout("127.0.0.1", openPort, 10));

    // A port that was just released: the refusal must be seen as a failure, and fast.
    const int spare = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in spareAddr {};
    spareAddr.sin_family = AF_INET;
    spareAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(spare, reinterpret_cast<sockaddr *>(&spareAddr), sizeof spareAddr);
    // getsockname both reads and writes the length, so it is set again before the second use.
    len = sizeof spareAddr;
    ::getsockname(spare, reinterpret_cast<sockaddr *>(&spareAddr), &len);
    ::close(spare);
    // A long time-out that a refusal must not wait for, however slow the machine.
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(connectWithTimeout("127.0.0.1", ntohs(spareAddr.sin_port), 60000));
    // Half the time-out given above: staying below it shows that the refusal, not the clock, ended
    // the call.
    EXPECT_LT(t.elapsed(), 30000);
    ::close(listener);
}

TEST(NetworkHelpers, BadAddressesAreFalseAtOnce)
{
    // Each call waiting out its long time-out would take minutes.
    QElapsedTimer t;
    t.start();
    // "127.0.0" and the address with a trailing space are forms that looser parsers such as
    // inet_aton accept, so they check that the parsing is strict.
    for (const char *bad : {"", "abc", "999.1.1.1", "127.0.0", "127.0.0.1 "})
        EXPECT_FALSE(connectWithTimeout(bad, 80, 30000)) << bad;
    EXPECT_FALSE(connectWithTimeout(nullptr, 80, 30000));
    // Six calls of 30 s each would add up to 180 s; a total below 30 s means that not one of them
    // waited out its time-out.
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_FALSE(waitSocketReady(-1, 10, true));
}

TEST_F(NetnsWithAdapters, LocalAddressesAndInterfacesEqualIpAddr)
{
    QVector<QString> addresses;
    QMap<QString, QVector<QString>> map;
    QVector<QString> expectedList;
    QMap<QString, QVector<QString>> expected;
    // Only the helpers run inside the namespace; they fill this test's own variables through the
    // captured references.
    ASSERT_TRUE(ns->runInside([&] {
        localIpv4Addresses(addresses);
        localInterfaceAddressMap(map);
    }));
    expected = expectedFromIp(ipJson("addr"));
    // ip lists interfaces in index order, as the helpers walk them.
    for (const QJsonValue &v : ipJson("addr")) {
        // The flat list is put together in the order of the JSON array, since the keys of expected
        // are sorted by name. Adapters that the filter dropped are not in expected and add
        // nothing.
        const QString name = v.toObject().value("ifname").toString();
        if (expected.contains(name))
            expectedList += expected.value(name);
    }
    EXPECT_EQ(map, expected);
    EXPECT_EQ(addresses, expectedList);
    // The cases themselves, so a wrong filter on both sides cannot pass.
    EXPECT_EQ(map.value("eth10"), (QVector<QString> {"198.51.100.1", "198.51.100.2"}));
    // value() also gives an empty list for a missing key, so the presence of v6only is checked
    // before its emptiness.
    EXPECT_TRUE(map.contains("v6only"));
    EXPECT_TRUE(map.value("v6only").isEmpty());
    EXPECT_FALSE(map.contains("vmnet8"));
    EXPECT_FALSE(map.contains("downif"));
    EXPECT_FALSE(map.contains("lo"));
}

TEST_F(NetnsWithAdapters, NetworkSegmentTextComparesWithTheDotPrefix)
{
    QString same, other, tenVsHundred, noDot;
    ASSERT_TRUE(ns->runInside([&] {
        same = networkSegmentText("192.0.2.77");
        other = networkSegmentText("192.0.20.5");
        tenVsHundred = networkSegmentText("198.51.10.7");
        noDot = networkSegmentText("19202");
    }));
    EXPECT_EQ(same, "Same network segment");
    EXPECT_EQ(other, "Different network segments");
    EXPECT_EQ(tenVsHundred, "Different network segments");
    EXPECT_EQ(noDot, "Different network segments");
}

TEST_F(NetnsWithAdapters, AdapterTableEqualsIpLinkAndNeverMatchesAPrefix)
{
    // The capture has to exist before the table is loaded, because the log lines checked below are
    // written during loading.
    LogCapture log;
    // The load happens inside the namespace, but the GetMac calls run outside it, so they answer
    // from the stored table and not from the adapters of the host.
    ASSERT_TRUE(ns->runInside([] { loadAdapterTable(); }));
    int links = 0;
    for (const QJsonValue &v : ipJson("link")) {
        const QJsonObject o = v.toObject();
        if (o.value("link_type").toString() == "loopback")
            continue;
        ++links;
        const QString name = o.value("ifname").toString();
        uint8_t mac[6] = {};
        ASSERT_EQ(DeviceMac::GetMac(name.toStdString(), mac), 1) << name.toStdString();
        const QString text = QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
        EXPECT_EQ(text, o.value("address").toString()) << name.toStdString();
        EXPECT_TRUE(log.lines().contains("Reruvere-VID: AdapterName:" + name));
        EXPECT_TRUE(log.lines().contains("Reruvere-VID: MAC Addr:" + text.toUpper()));
    }
    EXPECT_EQ(links, 10);

    // The filler bytes make a hit that does not write the buffer visible. The last byte tells the
    // two adapters apart: 0x10 for eth10, 0x01 for eth1.
    uint8_t mac[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(DeviceMac::GetMac("eth10", mac), 1);
    EXPECT_EQ(mac[5], 0x10);
    EXPECT_EQ(DeviceMac::GetMac("eth1", mac), 1);
    EXPECT_EQ(mac[5], 0x01);
    // A capture name that embeds the adapter name still finds it.
    EXPECT_EQ(DeviceMac::GetMac("\\Device\\NPF_eth10", mac), 1);
    EXPECT_EQ(mac[5], 0x10);
    // "eth100" is neither eth1 nor eth10; the buffer stays untouched.
    const uint8_t before[6] = {1, 2, 3, 4, 5, 6};
    std::copy(before, before + 6, mac);
    EXPECT_EQ(DeviceMac::GetMac("eth100", mac), 0);
    EXPECT_TRUE(std::equal(mac, mac + 6, before));
    EXPECT_EQ(DeviceMac::GetMac("", mac), 0);
}

TEST_F(NetnsWithAdapters, MoreThanTwentyAdaptersKeepThePreviousTable)
{
    ASSERT_TRUE(ns->runInside([] { loadAdapterTable(); }));
    TestNetns crowded(QStringLiteral("nh21"));
    ASSERT_TRUE(crowded.ok());
    // Eleven pairs are 22 adapters, just over the twenty that the table takes.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(crowded.addLinkPair(QStringLiteral("d%1").arg(i), QStringLiteral("e%1").arg(i)));
    LogCapture log;
    ASSERT_TRUE(crowded.runInside([] { loadAdapterTable(); }));
    EXPECT_TRUE(log.lines().contains("Reruvere-VID: GetAdaptersInfo failed error.\n"));
    uint8_t mac[6] = {};
    // The first table is kept whole: eth10 is still found, and d0 from the crowded namespace has
    // not slipped in.
    EXPECT_EQ(DeviceMac::GetMac("eth10", mac), 1);
    EXPECT_EQ(DeviceMac::GetMac("d0", mac), 0);
}

TEST_F(NetnsWithAdapters, ConnectToAnUnansweredAddressTakesTheTimeout)
{
    // Two time-outs show that the wait follows the argument; a fixed wait could not satisfy both
    // pairs of bounds.
    for (const int timeoutMs : {300, 1200}) {
        bool result = true;
        qint64 elapsed = 0;
        ASSERT_TRUE(ns->runInside([&] {
            QElapsedTimer t;
            t.start();
            // eth1's subnet: nobody answers the address lookup, so the request never goes out.
            result = connectWithTimeout("192.0.2.99", 80, timeoutMs);
            elapsed = t.elapsed();
        }));
        EXPECT_FALSE(result);
        // The 20 ms of slack allow for timer rounding.
        EXPECT_GE(elapsed, timeoutMs - 20) << timeoutMs;
        // Well short of the kernel's own give-up (3 s of unanswered address lookups).
        EXPECT_LT(elapsed, timeoutMs + 1000) << timeoutMs;
    }
}

TEST_F(NetnsWithAdapters, PlatformAdapterRecordsCarryAddressMaskAndGateway)
{
    // The gateway lies in eth1's subnet, so the route belongs to eth1 alone and eth10 must report
    // an empty gateway.
    ASSERT_TRUE(ns->ip({"route", "add", "default", "via", "192.0.2.254", "dev", "eth1"}));
    std::vector<NetworkAdapter> adapters;
    int rc = -1;
    ASSERT_TRUE(ns->runInside([&] { rc = NetworkAdapters::read(adapters, 20); }));
    ASSERT_EQ(rc, NetworkAdapters::Success);
    // These point into the vector, which therefore must not change until the last check on them;
    // the second read below uses a vector of its own.
    const NetworkAdapter *eth1 = nullptr, *eth10 = nullptr;
    for (const NetworkAdapter &a : adapters) {
        EXPECT_NE(a.name, "lo");
        if (a.name == "eth1")
            eth1 = &a;
        if (a.name == "eth10")
            eth10 = &a;
    }
    ASSERT_TRUE(eth1 && eth10);
    EXPECT_EQ(eth1->ipv4, "192.0.2.1");
    EXPECT_EQ(eth1->mask, "255.255.255.0");
    EXPECT_EQ(eth1->gateway, "192.0.2.254");
    EXPECT_EQ(eth1->description, "eth1");
    EXPECT_EQ(eth10->gateway, "");
    // Starting with one record makes an untouched output (size 1) differ from one that was cleared
    // or partly filled.
    std::vector<NetworkAdapter> few {NetworkAdapter {}};
    ASSERT_TRUE(ns->runInside([&] { rc = NetworkAdapters::read(few, 3); }));
    EXPECT_EQ(rc, NetworkAdapters::BufferOverflow);
    EXPECT_EQ(few.size(), 1u) << "a failed read leaves the output alone";
}

TEST(NetworkHelpers, WaitSocketReadyByDirection)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    QElapsedTimer t;
    t.start();
    // The last argument picks the direction, false for writing and true for reading. A new socket
    // pair has an empty send buffer, so it is writable at once.
    EXPECT_TRUE(waitSocketReady(fds[0], 60000, false)) << "not writable within 60 s";
    EXPECT_LT(t.elapsed(), 30000);
    t.restart();
    EXPECT_FALSE(waitSocketReady(fds[0], 150, true)) << "nothing to read";
    EXPECT_GE(t.elapsed(), 140);
    // A byte written to one end makes the other end readable, so the same call that timed out
    // above now succeeds.
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(waitSocketReady(fds[0], 150, true));
    ::close(fds[0]);
    ::close(fds[1]);
}
