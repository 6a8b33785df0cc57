// The tools against the camera simulator: firmware streamed into the command channels of
// several cameras, and the keypad fetching a camera's measurement-data files.
#include "CamSim.h"
#include "FakeSessionDecoder.h"
#include "HaiSiTcpThead.h"
#include "PyranoThread.h"
#include "RemoteconfigTestSupport.h"
#include "SessionTestSupport.h"
#include "WidgetAdministrator.h"
#include "WidgetVirtualKeyboard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using SessionTest::waitFor;
using ToolsTest::child;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// Cameras, each collecting what reaches its command connection, and their channels; the last
// camera's channel never runs, as a window whose session is stopped.
struct Cameras
{
    static constexpr int kRunning = 4;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<CamSim>> sims;
    std::vector<std::unique_ptr<HaiSiTcpThead>> channels;

    bool start()
    {
        for (int i = 0; i <= kRunning; ++i) {
            QDir(dir.path()).mkpath(QString::number(i));
            sims.push_back(std::make_unique<CamSim>());
            const int port = sims.back()->startCommand(
                {"--record", record(i), "--collect-firmware", dir.filePath(QString::number(i))});
            if (port <= 0)
                return false;
            channels.push_back(std::make_unique<HaiSiTcpThead>());
            channels.back()->setDeviceAddress("127.0.0.1", port);
            if (i < kRunning)
                channels.back()->startThread();
        }
        return waitFor([this] {
            for (int i = 0; i < kRunning; ++i)
                if (!channels[i]->isConnected())
                    return false;
            return true;
        });
    }
    // The fan-out: only running channels take the bytes.
    void send(const char *data, int length)
    {
        for (auto &c : channels)
            if (c->isRunning())
                c->writeRawData(data, length);
    }
    QString record(int i) const { return dir.filePath(QString("rec-%1.jsonl").arg(i)); }
    QString collected(int i) const { return dir.filePath(QString("%1/firmware-1.bin").arg(i)); }
    ~Cameras()
    {
        for (auto &c : channels)
            c->stopThread();
        channels.clear();
    }
};

std::unique_ptr<WidgetAdministrator> panelFor(Cameras &cams)
{
    auto a = std::make_unique<WidgetAdministrator>();
    AdministratorTiming t;
    t.slowPacketPauseMs = t.fastPacketPauseMs = t.rawChunkPauseMs = t.rawMegabytePauseMs = 0;
    a->setTiming(t);
    a->SetSender([&cams](const char *data, int length) { cams.send(data, length); });
    a->show();
    return a;
}

} // namespace

TEST(FirmwareToAll, RawFileReachesEveryRunningCameraWhole)
{
    Cameras cams;
    ASSERT_TRUE(cams.start());
    auto panel = panelFor(cams);
    const QByteArray image = ToolsTest::rawFirmware(3000000);
    const QString path = cams.dir.filePath("camera.img");
    ASSERT_TRUE(ToolsTest::writeFile(path, image));
    QSignalSpy ended(panel.get(), &WidgetAdministrator::upgradeEnded);
    panel->upgradeFile(path);
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    for (int i = 0; i < Cameras::kRunning; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waitFor([&] { return QFileInfo(cams.collected(i)).size() >= image.size(); }));
        EXPECT_EQ(sha256(readAll(cams.collected(i))), sha256(image));
    }
    EXPECT_FALSE(QFileInfo::exists(cams.collected(Cameras::kRunning)));
}

TEST(FirmwareToAll, PacketFileReachesEveryCameraPacketForPacket)
{
    Cameras cams;
    ASSERT_TRUE(cams.start());
    auto panel = panelFor(cams);
    const QByteArray image = ToolsTest::packetFirmware(64 + 1000, 6);
    ASSERT_EQ(image.size(), 1064);
    const QList<QByteArray> packets = ToolsTest::packetsOf(image);
    ASSERT_EQ(packets.size(), 5);
    const uint32_t code = upgradeFileKind(6).code;
    const QString path = cams.dir.filePath("camera.bin");
    ASSERT_TRUE(ToolsTest::writeFile(path, image));
    QSignalSpy ended(panel.get(), &WidgetAdministrator::upgradeEnded);
    panel->upgradeFile(path);
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    for (int i = 0; i < Cameras::kRunning; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waitFor([&] { return CamSim::commandRequests(cams.record(i), code).size() == packets.size(); }));
        const QList<QJsonObject> got = CamSim::commandRequests(cams.record(i), code);
        for (int p = 0; p < packets.size(); ++p)
            EXPECT_EQ(got[p].value("hex").toString().toLatin1(), packets[p].toHex()) << p;
        EXPECT_FALSE(QFileInfo::exists(cams.collected(i))); // nothing outside the frames
    }
    EXPECT_TRUE(CamSim::commandRequests(cams.record(Cameras::kRunning), code).isEmpty());
}

TEST(FirmwareToAll, ClosingThePanelStopsSending)
{
    Cameras cams;
    ASSERT_TRUE(cams.start());
    auto panel = panelFor(cams);
    AdministratorTiming slow;
    slow.rawChunkPauseMs = slow.rawMegabytePauseMs = 20;
    panel->setTiming(slow);
    const QByteArray image = ToolsTest::rawFirmware(2000000);
    const QString path = cams.dir.filePath("big.img");
    ASSERT_TRUE(ToolsTest::writeFile(path, image));
    QSignalSpy ended(panel.get(), &WidgetAdministrator::upgradeEnded);
    panel->upgradeFile(path);
    ASSERT_TRUE(waitFor([&] { return QFileInfo(cams.collected(0)).size() >= 4 * 1024; }));
    panel->close();
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    for (auto &c : cams.channels)
        c->stopThread(); // everything written so far has gone out
    const QByteArray got = readAll(cams.collected(0));
    EXPECT_LT(got.size(), image.size());
    EXPECT_EQ(got, image.left(got.size()));
}

// A measurement-session camera: the keypad's "Transmission" has the camera send its file
// chunks, "Save" writes them as <ip>-<n>.MTC, byte for byte what the camera sent.
TEST(KeypadMtsFiles, TransmissionThenSaveWritesTheCamerasChunks)
{
    QTemporaryDir dir, out;
    const QString record = dir.filePath("rec.jsonl");
    CamSim sim;
    const int udpPort = SessionTest::freeUdpPort();
    ASSERT_TRUE(sim.start({"--no-command", "--measure-port", "0", "--record", record, "--mo-udp-port",
                           QString::number(udpPort), "--mo-udp-plan", "stream:2", "--mo-mts", "3:3000",
                           "--mo-mts-dir", dir.path()}));
    const int port = sim.waitLine("camsim measure port ").toInt();
    ASSERT_GT(port, 0);
    FakeSessionDecoder decoder;
    decoder.kind = 0;
    PyranoThread session;
    TcpSessionTiming tcp;
    tcp.retryStepMs = 2;
    tcp.retrySteps = 5;
    tcp.requestPauseMs = 1;
    session.SetTiming(SessionTest::shortTiming());
    session.SetTcpTiming(tcp);
    session.SetDecoder(&decoder);
    session.SetLocalUdpPort(udpPort);
    session.SetDeviceAddress("127.0.0.1", port);

    WidgetVirtualKeyboard keypad;
    keypad.show();
    QObject::connect(&keypad, &WidgetVirtualKeyboard::signalTransmtsFile, &session, [&] { session.TransMtsFile(); });
    QObject::connect(&keypad, &WidgetVirtualKeyboard::signalSaveMtsFile, &session,
                     [&](const QString &folder) { session.SaveMtsFile(folder); });
    QObject::connect(&keypad, &WidgetVirtualKeyboard::signal_GetMtcCount, &keypad,
                     [&] { keypad.slot_updateMtcCount(session.GetMtsCount()); });
    session.startSession();
    ASSERT_TRUE(waitFor([&] { return session.processedReplies() > 0; }));

    QTest::mouseClick(child<QPushButton>(&keypad, "_btnTransmtsFile"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(dir.filePath("chunk-3.bin")); }));
    const int before = session.processedReplies();
    ASSERT_TRUE(waitFor([&] { return session.processedReplies() > before + 5; }));
    QTest::mouseClick(child<QPushButton>(&keypad, "_pushButtonCheckMtcCount"), Qt::LeftButton);
    EXPECT_EQ(child<QGroupBox>(&keypad, "_groupBoxMtsFile")->title(),
              QString("Collect data file: %1").arg(session.GetMtsCount()));
    child<QLineEdit>(&keypad, "_lineEditDir")->setText(out.path());
    QTest::mouseClick(child<QPushButton>(&keypad, "_btnSaveMtsFile"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return QDir(out.path()).entryList(QDir::Files).size() == 3; }));
    session.stopSession(); // joins the writers
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QByteArray written = readAll(out.filePath(QString("127.0.0.1-%1.MTC").arg(n)));
        EXPECT_EQ(written.size(), 3000);
        EXPECT_EQ(written, readAll(dir.filePath(QString("chunk-%1.bin").arg(n))));
    }
    int transfers = 0;
    for (const QJsonObject &r : CamSim::records(record))
        transfers += r.value("kind").toString() == "request" && r.value("code").toInt() == 1;
    EXPECT_EQ(transfers, 1);
}
