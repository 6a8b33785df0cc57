// Data links and the upgrade server inside a network namespace the test makes: a fresh port
// space (the first free TCP-server port is predictable) and a second address on the same
// host, from which connections and datagrams must be refused while the camera gets through.
#include "DataLinkTestSupport.h"
#include "LogCapture.h"
#include "MutiDataThread.h"
#include "TempAppDir.h"
#include "TestNetns.h"
#include "TransferFrames.h"
#include "UpgradeTcpThread.h"

#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ChannelTest;
using namespace DataLinkTest;

namespace {

const char kCamera[] = "192.0.2.10";
const char kIntruder[] = "192.0.2.20";

DataLinkTiming fastLink()
{
    DataLinkTiming t;
    t.acceptTimeoutMs = 20000;
    return t;
}

sockaddr_in address(const char *ip, uint16_t port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

int socketFrom(int type, const char *source)
{
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a = address(source, 0);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    return fd;
}

// Connects from `source`; true when the peer then closes the connection without sending.
bool connectedAndClosed(const char *source, uint16_t port)
{
    const int fd = socketFrom(SOCK_STREAM, source);
    sockaddr_in to = address(kCamera, port);
    bool closed = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) {
        pollfd p {fd, POLLIN, 0};
        char byte;
        closed = ::poll(&p, 1, 20000) == 1 && ::recv(fd, &byte, 1, 0) <= 0;
    }
    ::close(fd);
    return closed;
}

struct Inside
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    QString record() const { return dir.filePath("record.jsonl"); }
    int start(const TestNetns &ns, QStringList args)
    {
        args << "--record" << record();
        if (!sim.start(args, ns.name()))
            return 0;
        return sim.waitLine("camsim command port ").toInt();
    }
};

bool makeNamespace(TestNetns &ns)
{
    return ns.ok() && ns.ip({"addr", "add", QString(kCamera) + "/32", "dev", "lo"})
           && ns.ip({"addr", "add", QString(kIntruder) + "/32", "dev", "lo"});
}

} // namespace

TEST(DataLinkNetns, WithTwoPortsTakenTheServerListensOnTheThirdAndAnnouncesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    TestNetns ns("dlport");
    ASSERT_TRUE(makeNamespace(ns));
    Inside in;
    const int cmdPort = in.start(ns, {"--host", kCamera, "--data-frames", "5"});
    ASSERT_GT(cmdPort, 0);
    ASSERT_TRUE(ns.runInside([&] {
        int taken[2];
        for (int i = 0; i < 2; ++i) {
            taken[i] = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = address("0.0.0.0", uint16_t(30000 + i));
            ASSERT_EQ(::bind(taken[i], reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
            ::listen(taken[i], 1);
        }
        HaiSiTcpThead channel;
        channel.setTiming(fastChannel());
        channel.setDeviceAddress(kCamera, cmdPort);
        channel.startThread();
        RecordingOwner owner(&channel);
        ASSERT_TRUE(waitFor([&] { return channel.isConnected(); }, 20000));
        MutiDataThread link;
        link.setTiming(fastLink());
        link.setOwner(&owner);
        link.setLinkType(1);
        link.setFrameRate(25);
        link.startLink();
        EXPECT_TRUE(waitFor([&] { return owner.count() >= 5; }, 60000));
        EXPECT_EQ(link.port(), 30002);
        link.stopLink();
        EXPECT_TRUE(waitFor([&] { return streamRequests(in.record()).size() >= 2; }, 10000));
        EXPECT_EQ(streamRequests(in.record()), QStringList({"0101011975" "32", "0100011975" "32"}));
        channel.stopThread();
        ::close(taken[0]);
        ::close(taken[1]);
    }));
}

TEST(DataLinkNetns, OnlyTheCameraFeedsALinkOrPullsTheFirmware)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    TestNetns ns("dlforeign");
    ASSERT_TRUE(makeNamespace(ns));
    Inside in;
    LogCapture log;
    // The camera waits before connecting back, so the intruder is always first.
    const int cmdPort = in.start(ns, {"--host", kCamera, "--data-frames", "10", "--data-connect-delay", "1.5"});
    ASSERT_GT(cmdPort, 0);
    const QByteArray image(50000, 'x');
    {
        QFile f(in.dir.filePath("image.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
    }
    ASSERT_TRUE(ns.runInside([&] {
        HaiSiTcpThead channel;
        channel.setTiming(fastChannel());
        channel.setDeviceAddress(kCamera, cmdPort);
        channel.startThread();
        RecordingOwner owner(&channel);
        ASSERT_TRUE(waitFor([&] { return channel.isConnected(); }, 20000));

        {
            SCOPED_TRACE("TCP-server link");
            MutiDataThread link;
            link.setTiming(fastLink());
            link.setOwner(&owner);
            link.setLinkType(1);
            link.setFrameRate(25);
            link.startLink();
            ASSERT_TRUE(waitFor([&] { return link.listening(); }, 20000));
            EXPECT_TRUE(connectedAndClosed(kIntruder, link.port()));
            EXPECT_TRUE(waitFor([&] { return owner.count() >= 10; }, 60000));
            link.stopLink();
            EXPECT_EQ(link.refusedConnections(), 1u);
            EXPECT_TRUE(log.contains("Reruvere-VID: MutiDataThread: refused connection from 192.0.2.20 not the camera "
                                     "192.0.2.10"));
        }
        {
            SCOPED_TRACE("UDP link");
            const size_t before = owner.count();
            MutiDataThread link;
            link.setTiming(fastLink());
            link.setOwner(&owner);
            link.setLinkType(2);
            link.setFrameRate(25);
            link.setTcpMode(false);
            link.startLink();
            ASSERT_TRUE(waitFor([&] { return link.listening(); }, 20000));
            // Valid transfer frames of an injected message, from another address.
            const int fd = socketFrom(SOCK_DGRAM, kIntruder);
            sockaddr_in to = address(kCamera, link.port());
            const auto frames = TransferFrames::cut(0x7777, TransferFrames::pattern(100));
            for (int i = 0; i < 20; ++i)
                ::sendto(fd, frames[0].data(), frames[0].size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
            ::close(fd);
            EXPECT_TRUE(waitFor([&] { return link.foreignDatagrams() == 20; }, 20000));
            EXPECT_TRUE(waitFor([&] { return owner.count() > before; }, 60000));
            link.stopLink();
            for (const Received &r : owner.received())
                EXPECT_NE(r.code, 0x7777u);
            EXPECT_TRUE(log.contains("Reruvere-VID: MutiDataThread By UDP: datagram dropped from 192.0.2.20"));
        }
        {
            SCOPED_TRACE("upgrade server");
            UpgradeTcpThread server;
            UpgradeTiming t;
            t.acceptTimeoutMs = 20000;
            t.pollStepMs = 20;
            t.blockPauseMs = 0;
            t.endPauseMs = 10;
            server.setTiming(t);
            server.setOwner(&owner);
            server.setFilePath(in.dir.filePath("image.bin"));
            server.setBlockSize(1024);
            server.setFileSize(uint32_t(image.size()));
            ASSERT_TRUE(server.pickFreePort());
            server.startUpgrade();
            ASSERT_TRUE(waitFor([&] { return server.listening(); }, 20000));
            EXPECT_TRUE(connectedAndClosed(kIntruder, server.port()));
            EXPECT_TRUE(waitFor([&] { return !simRecords(in.record(), "upgrade", "received").isEmpty(); }, 60000));
            server.stopUpgrade();
            EXPECT_EQ(server.refusedConnections(), 1u);
            const QJsonObject got = simRecords(in.record(), "upgrade", "received").first();
            EXPECT_EQ(got.value("size").toInt(), image.size());
            EXPECT_EQ(got.value("sha256").toString(),
                      QString(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()));
            EXPECT_TRUE(log.contains("Reruvere-VID: UpgradeTcpThread: refused connection from 192.0.2.20"));
        }
        channel.stopThread();
    }));
}
