// The upgrade server against the camera simulator: the announcement carries port and size,
// the camera receives the file byte for byte, progress counts blocks, the accept time-out
// and a stop during the transfer end it as the camera expects.
#include "DataLinkTestSupport.h"
#include "LogCapture.h"
#include "TempAppDir.h"
#include "UpgradeTcpThread.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ChannelTest;
using namespace DataLinkTest;

namespace {

UpgradeTiming fastUpgrade()
{
    UpgradeTiming t;
    t.acceptWaitMs = 300;
    t.acceptTimeoutMs = 20000;
    t.pollStepMs = 20;
    t.writeWaitMs = 300;
    t.endPauseMs = 10;
    t.blockPauseMs = 0;
    return t;
}

struct Fixture : SimChannelFixture
{
    std::mutex mutex;
    std::vector<int> progress;
    int locks = 0;

    QByteArray writeFile(int size)
    {
        QByteArray bytes(size, 0);
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 73 + i / 1024) & 0xFF);
        QFile f(dir.filePath("image.bin"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return bytes;
    }
    void watch(UpgradeTcpThread &server)
    {
        QObject::connect(&server, &UpgradeTcpThread::signal_CurrentProgress, &server, [this](int n) {
            std::lock_guard<std::mutex> lock(mutex);
            progress.push_back(n);
        }, Qt::DirectConnection);
        QObject::connect(&server, &UpgradeTcpThread::signal_LockSoftware, &server, [this](bool on) {
            std::lock_guard<std::mutex> lock(mutex);
            locks += on ? 1 : 100;
        }, Qt::DirectConnection);
    }
    std::vector<int> progressSeen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return progress;
    }
    int lockCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return locks;
    }
    void setUp(UpgradeTcpThread &server, int size, const UpgradeTiming &timing = fastUpgrade())
    {
        server.setTiming(timing);
        server.setOwner(&owner);
        server.setFilePath(dir.filePath("image.bin"));
        server.setBlockSize(1024);
        server.setFileSize(uint32_t(size));
        watch(server);
    }
    QStringList requests(uint32_t code)
    {
        QStringList out;
        for (const SimEvent &e : simEvents(record()))
            if (e.kind == "request" && e.code == code)
                out << e.payload;
        return out;
    }
};

QString beginPayload(uint16_t port, uint32_t size)
{
    return QString::asprintf("%02x%02x%02x%02x%02x%02x", port & 0xFF, port >> 8, size & 0xFF, (size >> 8) & 0xFF,
                             (size >> 16) & 0xFF, size >> 24);
}

} // namespace

TEST(UpgradeServer, CameraReceivesTheFileByteForByte)
{
    const struct
    {
        int size;
        int blocks;
    } rows[] = {{2500, 3}, {300000, 293}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.size);
        Fixture f;
        ASSERT_TRUE(f.start({}));
        const QByteArray file = f.writeFile(r.size);
        UpgradeTcpThread server;
        f.setUp(server, r.size);
        ASSERT_TRUE(server.pickFreePort());
        ASSERT_GE(server.port(), 30000);
        server.startUpgrade();
        ASSERT_TRUE(waitFor([&] { return !simRecords(f.record(), "upgrade", "received").isEmpty(); }, 60000));
        ASSERT_TRUE(waitFor([&] { return !server.isRunning(); }, 20000));
        EXPECT_FALSE(server.runFlag());

        EXPECT_EQ(f.requests(0x8000001Eu), QStringList({beginPayload(server.port(), uint32_t(r.size))}));
        const QJsonObject got = simRecords(f.record(), "upgrade", "received").first();
        EXPECT_EQ(got.value("size").toInt(), r.size);
        EXPECT_EQ(got.value("sha256").toString(),
                  QString(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()));
        std::vector<int> expected;
        for (int i = 1; i <= r.blocks; ++i)
            expected.push_back(i);
        EXPECT_EQ(f.progressSeen(), expected) << "progress counts blocks; a 2,500-byte file ends at 3";
        EXPECT_EQ(f.lockCount(), 1) << "signal_LockSoftware(true) once";
        EXPECT_TRUE(f.requests(0x8000001Fu).isEmpty());
        EXPECT_TRUE(f.log.contains("Reruvere-VID:UpgradeTcpThread Device Ip: 127.0.0.1"));
    }
}

TEST(UpgradeServer, NoConnectionEndsWithTheTimeOutAndNoProgress)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--upgrade", "never"}));
    f.writeFile(5000);
    UpgradeTcpThread server;
    UpgradeTiming t = fastUpgrade();
    t.acceptTimeoutMs = 500;
    f.setUp(server, 5000, t);
    ASSERT_TRUE(server.pickFreePort());
    server.startUpgrade();
    ASSERT_TRUE(waitFor([&] { return !server.isRunning(); }, 30000));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: UpgradeTcpThread:  ListenSocket Time Out! "));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: Leave UpgradeTcpThread "));
    EXPECT_TRUE(f.progressSeen().empty());
    EXPECT_EQ(f.lockCount(), 0);
    ASSERT_TRUE(waitFor([&] { return f.requests(0x8000001Eu).size() == 1; }, 10000));
    EXPECT_TRUE(f.requests(0x8000001Fu).isEmpty());
}

TEST(UpgradeServer, StopDuringTheTransferSendsTheStopOnceAndReportsZero)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    const int size = 4 * 1024 * 1024;
    f.writeFile(size);
    UpgradeTcpThread server;
    UpgradeTiming t = fastUpgrade();
    t.blockPauseMs = 5; // 4,096 blocks: the transfer is still running when the stop comes
    f.setUp(server, size, t);
    ASSERT_TRUE(server.pickFreePort());
    server.startUpgrade();
    ASSERT_TRUE(waitFor([&] { return f.progressSeen().size() >= 3; }, 60000));
    server.setRunFlag(false);
    server.stopUpgrade(); // already cleared: only waits
    EXPECT_FALSE(server.isRunning());
    ASSERT_TRUE(waitFor([&] { return !simRecords(f.record(), "upgrade", "received").isEmpty(); }, 30000));
    ASSERT_TRUE(waitFor([&] { return f.requests(0x8000001Fu).size() >= 1; }, 10000));
    QThread::msleep(200);
    EXPECT_EQ(f.requests(0x8000001Fu).size(), 1);
    const std::vector<int> progress = f.progressSeen();
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 0), 1);
    EXPECT_EQ(f.lockCount(), 0);
    EXPECT_LT(simRecords(f.record(), "upgrade", "received").first().value("size").toInt(), size);
}

TEST(UpgradeServer, MissingFileOrOwnerAnnouncesNothing)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    UpgradeTcpThread server;
    f.setUp(server, 100);
    server.setFilePath(f.dir.filePath("absent.bin"));
    ASSERT_TRUE(server.pickFreePort());
    server.startUpgrade();
    ASSERT_TRUE(waitFor([&] { return !server.isRunning(); }, 20000));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: Leave UpgradeTcpThread "));
    UpgradeTcpThread orphan;
    orphan.startUpgrade();
    EXPECT_FALSE(orphan.isRunning());
    QThread::msleep(200);
    EXPECT_TRUE(f.requests(0x8000001Eu).isEmpty());
}
