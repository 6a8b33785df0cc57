// The page's LAN multicast search and WS-Discovery search against simulated cameras in a
// network namespace made by the test (the searches use fixed ports and multicast): answers
// late, twice or damaged, keyed by their sender; a search started inside another; the probes
// as the cameras receive them.
#include "CamSim.h"
#include "DeviceManagementFixture.h"
#include "DeviceManagementTiming.h"
#include "LogCapture.h"
#include "NetnsPair.h"
#include "OnvifSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QFile>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// The test's own thread moves into the client namespace; every socket it opens after that
// lives there.
bool enterNamespace(const QString &netns)
{
    const int fd = ::open(("/run/netns/" + netns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return ok;
}

int run(const QString &command) { return std::system((command + " >/dev/null 2>&1").toLocal8Bit().constData()); }

} // namespace

class DeviceSearchNetns : public DeviceManagementFixture
{
public:
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0)
            return;
        net = new NetnsPair("mvdm", "md");
        if (!net->ready)
            return;
        const QString vc = "mdc" + QString::number(::getpid());
        for (const char *address : {"192.0.2.3", "192.0.2.4", "192.0.2.5"})
            run(QString("ip -n %1 addr add %2/24 dev %3").arg(net->camera, address, vc));
        entered = enterNamespace(net->client);
    }
    static void TearDownTestSuite()
    {
        delete net;
        net = nullptr;
    }
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root; search namespace tests skipped";
        ASSERT_TRUE(net && net->ready && entered) << (net ? net->failedStep.toStdString() : "");
        DeviceManagementFixture::SetUp();
    }

    // A camera answering the device search from `address`.
    std::unique_ptr<CamSim> camera(const QString &address, const QString &answer)
    {
        auto sim = std::make_unique<CamSim>();
        const QString record = dir.filePath("search-" + address + ".jsonl");
        EXPECT_TRUE(sim->start({"--no-command", "--device-search", address, "--device-search-answer", answer,
                                "--record", record},
                               net->camera));
        EXPECT_FALSE(sim->waitLine("camsim device search ready").isNull());
        return sim;
    }
    QList<QJsonObject> requests(const QString &address) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : CamSim::records(dir.filePath("search-" + address + ".jsonl")))
            if (r.value("link").toString() == "device-search" && r.value("kind").toString() == "request")
                out << r;
        return out;
    }

    static NetnsPair *net;
    static bool entered;
    QTemporaryDir dir;
};

NetnsPair *DeviceSearchNetns::net = nullptr;
bool DeviceSearchNetns::entered = false;

TEST_F(DeviceSearchNetns, LanSearchAnswers)
{
    DeviceManagementTiming::get().lanSearchMs = 1500;
    auto twice = camera("192.0.2.1", "twice=1,ip=198.51.100.9,name=测温一号,ext=1,hw=TC-Ext,http=8081");
    auto damaged = camera("192.0.2.3", "damage=sum");
    auto late = camera("192.0.2.4", "late=0.3,name=,status=x,onvif=0");
    auto shortBody = camera("192.0.2.5", "body=135");
    // tshark on the client's link sees what the search sends: one request, to the group.
    const QString capture = dir.filePath("search.pcap");
    QProcess tshark;
    tshark.setProcessChannelMode(QProcess::MergedChannels);
    tshark.start("ip", {"netns", "exec", net->client, "tshark", "-l", "-i", net->hostLink, "-f", "udp dst port 20007",
                        "-c", "2", "-a", "duration:4", "-w", capture});
    ASSERT_TRUE(tshark.waitForStarted(10000)) << "not within 10 s";
    QByteArray started;
    QElapsedTimer waited;
    waited.start();
    while (!started.contains("Capture started") && waited.elapsed() < 30000 && tshark.state() == QProcess::Running) {
        tshark.waitForReadyRead(50);
        started += tshark.readAll();
    }
    ASSERT_TRUE(started.contains("Capture started")) << started.toStdString();

    LogCapture log;
    QSignalSpy found(control, &WDM_Control::signal_FindQjDevice);
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { control->refreshOnlineDevice_KxoiP("0.0.0.0"); }))
        << "no end of the search within 60 s";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Stops at its time limit, or early at a second request (which would be a fault).
    ASSERT_TRUE(tshark.waitForFinished(30000)) << "not within 30 s";
    QProcess read;
    read.start("tshark", {"-r", capture, "-T", "fields", "-e", "ip.src", "-e", "ip.dst", "-e", "udp.dstport", "-e",
                          "data.data"});
    ASSERT_TRUE(read.waitForFinished(30000)) << "not within 30 s";
    const QByteArray tsharkOut = tshark.readAll();
    EXPECT_EQ(read.readAllStandardOutput().trimmed(), "192.0.2.2\t239.255.255.255\t20007\t425652510000" "0c0000000000")
        << tsharkOut.toStdString() << read.readAllStandardError().toStdString();

    const auto &map = control->onlineDevices();
    EXPECT_EQ(map.keys(), (QStringList{"192.0.2.1", "192.0.2.4"}));
    const PtrDeviceData a = map.value("192.0.2.1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->deviceName, QString::fromUtf8("测温一号"));
    EXPECT_EQ(a->modelName, "TC-Ext");
    EXPECT_EQ(a->extNumber, 8081);
    EXPECT_EQ(a->connectStatus1, 1);
    EXPECT_EQ(a->deviceServiceAddr, "http://198.51.100.9:8080/onvif/device_service");
    const PtrDeviceData b = map.value("192.0.2.4");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->deviceName, "Unnamed");
    EXPECT_EQ(b->connectStatus1, -1);
    EXPECT_EQ(b->onvifPort, 0);
    EXPECT_EQ(b->deviceServiceAddr, "http://192.0.2.4:80/onvif/device_service");
    EXPECT_EQ(log.count("Reruvere-VID: Device Search: Data Check failure!!!"), 2);
    EXPECT_EQ(log.count("Reruvere-VID: Device Search: Success find One New Device!"), 2);
    EXPECT_EQ(found.count(), 2);
    EXPECT_EQ(onlineTable()->rowCount(), 2);
    // One 12-byte request from the client's one address reached each camera.
    for (const QString address : {"192.0.2.1", "192.0.2.3", "192.0.2.4", "192.0.2.5"}) {
        const QList<QJsonObject> got = requests(address);
        ASSERT_EQ(got.size(), 1) << address.toStdString();
        EXPECT_EQ(got.first().value("hex").toString(), "425652510000" "0c00" "0000" "0000");
        EXPECT_EQ(got.first().value("peer").toString(), "192.0.2.2");
    }
}

// Answers that are not strict XML, as firmware in the field sends them: each camera is found.
TEST_F(DeviceSearchNetns, OnvifSearchFindsCamerasWithSloppyAnswers)
{
    DUZ_Onvif_Ini();
    DeviceManagementTiming::get().onvifListenMs = 600;
    OnvifSim undeclared("192.0.2.4", true, net->camera.toStdString());
    OnvifSim trailing("192.0.2.5", true, net->camera.toStdString());
    OnvifSim empty("192.0.2.3", true, net->camera.toStdString());
    ASSERT_TRUE(undeclared.started() && trailing.started() && empty.started());
    const std::string p = "onvif://www.onvif.org/";
    auto raw = [](const std::string &text) {
        QJsonObject answer{{"raw", QString::fromStdString(text)}};
        QJsonObject cfg{{"discovery_answers", QJsonArray{answer}}};
        return QJsonDocument(cfg).toJson(QJsonDocument::Compact).toStdString();
    };
    // No namespace declared for the prefixes, a raw '&' in a scope.
    undeclared.configure(raw("<?xml version=\"1.0\"?><s:Envelope><s:Header><a:RelatesTo>{relates_to}</a:RelatesTo>"
                             "</s:Header><s:Body><d:ProbeMatches><d:ProbeMatch><d:Scopes>" + p + "name/Gate&Yard " + p
                             + "mac/02-00-C0-00-02-04</d:Scopes><d:XAddrs>http://192.0.2.4:" + std::to_string(undeclared.port())
                             + "/onvif/device_service</d:XAddrs></d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>"));
    // Well-formed, then bytes after the root element.
    trailing.configure(raw("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><s:Body><d:ProbeMatches>"
                           "<d:ProbeMatch><d:Scopes>" + p + "name/Pier " + p + "CmdServerPort/9000</d:Scopes>"
                           "<d:XAddrs>http://192.0.2.5:" + std::to_string(trailing.port())
                           + "/onvif/device_service</d:XAddrs></d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>"
                           "\r\n\r\n<!-- end -->junk<"));
    // No address at all: dropped, with a line saying so.
    empty.configure(raw("<s:Envelope><s:Body><d:ProbeMatches><d:ProbeMatch><d:Scopes>" + p
                        + "name/Empty</d:Scopes></d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>"));
    LogCapture log;
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { control->refreshOnlineDevice_onvif_self("0.0.0.0"); }));

    const auto &map = control->onlineDevices();
    ASSERT_EQ(map.keys(), (QStringList{"192.0.2.4", "192.0.2.5"}));
    EXPECT_TRUE(log.contains("Reruvere-VID: onvif answer without XAddrs dropped from 192.0.2.3")) << log.joined().toStdString();
    const PtrDeviceData a = map.value("192.0.2.4");
    EXPECT_EQ(a->deviceName, "Gate&Yard");
    EXPECT_EQ(a->macText, "02-00-C0-00-02-04");
    ASSERT_TRUE(a->onvif);
    EXPECT_EQ(QString(a->onvif->get()->deviceServerAddr), QString::fromStdString(undeclared.deviceUrl()));
    const PtrDeviceData b = map.value("192.0.2.5");
    EXPECT_EQ(b->deviceName, "Pier");
    EXPECT_EQ(b->commandPort(), 9000);
    ASSERT_TRUE(b->onvif);
    EXPECT_EQ(QString(b->onvif->get()->deviceServerAddr), QString::fromStdString(trailing.deviceUrl()));
}

// A search started while one listens replaces it: one end, the cursor back once, the devices
// of the second search's full listening time.
TEST_F(DeviceSearchNetns, SearchInsideASearch)
{
    DeviceManagementTiming::get().lanSearchMs = 800;
    auto cam = camera("192.0.2.1", "twice=1");
    auto late = camera("192.0.2.4", "late=0.5");
    int inner = 0;
    QSignalSpy ended(control, &WDM_Control::onlineSearchFinished);
    QTimer::singleShot(100, control, [&] {
        ++inner;
        control->refreshOnlineDevice_KxoiP("0.0.0.0");
    });
    control->refreshOnlineDevice_KxoiP("0.0.0.0");
    ASSERT_TRUE(ended.wait(60000)) << "no end of the search within 60 s";
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(control->onlineDevices().contains("192.0.2.4"));
    EXPECT_EQ(requests("192.0.2.1").size(), 2);
}

// The page goes while a search listens: the wait cursor goes back, nothing is listed and the
// sanitizer run sees no use of the gone page or controller.
TEST_F(DeviceSearchNetns, PageDestroyedDuringASearch)
{
    DUZ_Onvif_Ini();
    DeviceManagementTiming::get().lanSearchMs = 1500;
    DeviceManagementTiming::get().onvifListenMs = 1500;
    auto cam = camera("192.0.2.1", "late=0.5");
    OnvifSim onvif("192.0.2.3", true, net->camera.toStdString());
    ASSERT_TRUE(onvif.started());
    onvif.configure(R"({"discovery_answers": [{"xaddrs": "http://192.0.2.3:)" + std::to_string(onvif.port())
                    + R"(/onvif/device_service", "delay": 0.5}]})");
    struct Case
    {
        const char *what;
        std::function<void(WDM_Control *)> start;
    };
    const Case cases[] = {
        {"Mult-P", [](WDM_Control *c) { c->refreshOnlineDevice_KxoiP("0.0.0.0"); }},
        {"Onvif", [](WDM_Control *c) { c->refreshOnlineDevice_onvif_self("0.0.0.0"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!page)
            DeviceManagementFixture::SetUp();
        QPointer<WDM_Control> alive(control);
        QSignalSpy ended(control, &WDM_Control::onlineSearchFinished);
        c.start(control);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(control->isSearching());
        QTimer::singleShot(200, [&] { page.reset(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 60000)) << "the page did not go within 60 s";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The answers due after the page went arrive at nobody.
        QTest::qWait(800);
        EXPECT_EQ(ended.count(), 0);
    }
}

TEST_F(DeviceSearchNetns, OnvifSearch)
{
    DUZ_Onvif_Ini();
    DeviceManagementTiming::get().onvifListenMs = 600;
    OnvifSim first("192.0.2.1", true, net->camera.toStdString());
    OnvifSim late("192.0.2.3", true, net->camera.toStdString());
    ASSERT_TRUE(first.started() && late.started());
    late.configure(R"({"discovery_answers": [{"xaddrs": "http://192.0.2.3:)" + std::to_string(late.port())
                   + R"(/onvif/device_service", "scopes": "onvif://www.onvif.org/name/Late onvif://www.onvif.org/status/3-1", "delay": 0.4}]})");
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { control->refreshOnlineDevice_onvif_self("0.0.0.0"); }))
        << "no end of the search within 60 s";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const auto &map = control->onlineDevices();
    ASSERT_EQ(map.keys(), (QStringList{"192.0.2.1", "192.0.2.3"}));
    const PtrDeviceData a = map.value("192.0.2.1");
    EXPECT_EQ(a->deviceName, "IR Camera");
    EXPECT_EQ(a->commandPort(), 9000);
    EXPECT_EQ(a->deviceKind, 0);
    EXPECT_EQ(a->rtspPort, -1);
    EXPECT_EQ(a->dhcpValue, -1);
    ASSERT_TRUE(a->onvif);
    EXPECT_EQ(QString(a->onvif->get()->deviceServerAddr), QString::fromStdString(first.deviceUrl()));
    const PtrDeviceData b = map.value("192.0.2.3");
    EXPECT_EQ(b->deviceName, "Late");
    EXPECT_EQ(b->connectStatus1, 3);
    EXPECT_EQ(b->commandPort(), 0);
    EXPECT_EQ(b->deviceKind, 1);

    // Two probes per camera, each well-formed with a fresh message id.
    const std::vector<std::string> probes = first.requests("udp-Probe");
    ASSERT_EQ(probes.size(), 2u);
    QSet<QString> ids;
    QList<int> sizes;
    for (const std::string &path : probes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        sizes << bytes.size();
        const int at = bytes.indexOf("uuid:{");
        ASSERT_GE(at, 0);
        ids.insert(QString::fromLatin1(bytes.mid(at, 43)));
        std::string out;
        EXPECT_EQ(runCommand({"xmllint", "--noout", path}, &out), 0) << out;
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<int>{756 - 10 + 43, 772 - 10 + 43}));
    EXPECT_EQ(ids.size(), 2);

    // Adding by ONVIF fetches the details from the camera beside us.
    setOnline({a});
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onvifDetailsFinished,
                         [&] { control->addOnlineDevicesWithOnvif({"192.0.2.1"}, "admin", "admin123"); }))
        << "no end of the adding within 60 s";
    const PtrDeviceData managed = control->managedDevices().value("192.0.2.1");
    ASSERT_TRUE(managed);
    EXPECT_EQ(managed->channels.size(), 2);
}
