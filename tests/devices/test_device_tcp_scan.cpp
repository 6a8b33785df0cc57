// The address-range probe ("Tcp-Scan") with a recording connector: which addresses it tries,
// with what port and time-out, what it lists and the progress it reports, in address order.
#include "DeviceManagementFixture.h"
#include "DeviceManagementTiming.h"
#include "LogCapture.h"

#include <QPushButton>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <set>

namespace {

// Records every connect; accepts the addresses it is given.
struct RecordingConnector
{
    std::mutex mutex;
    QStringList ips;
    std::set<int> ports, timeouts;
    QSet<QString> accepting;
    int delayMs = 0; // how long each connect takes

    WDM_Control::TcpConnector connector()
    {
        return [this](const char *ip, uint16_t port, int timeoutMs) {
            if (delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            std::lock_guard<std::mutex> lock(mutex);
            ips << QString::fromLatin1(ip);
            ports.insert(port);
            timeouts.insert(timeoutMs);
            return accepting.contains(QString::fromLatin1(ip));
        };
    }
};

QStringList range(const QString &prefix, int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << prefix + QString::number(n);
    return out;
}

} // namespace

class TcpScan : public DeviceManagementFixture
{
protected:
    RecordingConnector recorder;
    void SetUp() override
    {
        DeviceManagementFixture::SetUp();
        control->setTcpConnector(recorder.connector());
    }
};

TEST_F(TcpScan, ProbesTheHostsOfTheNetworkOnly)
{
    struct Case
    {
        const char *text;
        const char *prefix; // null: nothing probed
    };
    const Case cases[] = {
        {"10.1.2.3", "10.1.2."},  {"10.1.2.1", "10.1.2."}, {"0.0.0.0", nullptr},     {"0.0.0.9", nullptr},
        {"", "192.168.1."},      {"10", "10.168.1."},     {"10.7", "10.7.1."},      {"x.1.2.3", "192.168.1."},
        {"300.1.2.3", nullptr},  {"10.1.-1.3", nullptr},  {"0.0.1.5", "0.0.1."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        recorder.ips.clear();
        recorder.timeouts.clear();
        control->setOnlineDevices({{"198.51.100.9", online("198.51.100.9")}});
        control->ScanOnlineDevice(c.text, 4321, 554, 8080);
        QStringList probed = recorder.ips;
        probed.sort();
        QStringList expected = c.prefix ? range(c.prefix, 2, 254) : QStringList();
        expected.sort();
        EXPECT_EQ(probed, expected);
        EXPECT_TRUE(control->onlineDevices().isEmpty()); // the old result is gone
        if (c.prefix) {
            EXPECT_EQ(recorder.ports, std::set<int>{4321});
            // Every address, the typed one too, gets the long time-out.
            EXPECT_EQ(recorder.timeouts, std::set<int>{DeviceManagementTiming::get().tcpScanConnectMs});
        }
    }
}

TEST_F(TcpScan, ListsAcceptingHostsWithTheGivenPortsAndReportsProgressInOrder)
{
    recorder.accepting = {"10.1.2.2", "10.1.2.77", "10.1.2.254"};
    QStringList progress;
    QList<int> progressPorts;
    QObject::connect(page.get(), &WidgetDeviceManagement::scanProgress, [&](const QString &address, int port) {
        progress << address;
        progressPorts << port;
    });
    LogCapture log;
    control->ScanOnlineDevice("10.1.2.77", 4321, 8554, 8081);
    QStringList expected = range("10.1.2.", 2, 254);
    expected << QString();
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(progressPorts.count(4321), 253);
    EXPECT_EQ(progressPorts.last(), 0);
    ASSERT_EQ(control->onlineDevices().keys(), QStringList({"10.1.2.2", "10.1.2.254", "10.1.2.77"}));
    for (const PtrDeviceData &d : control->onlineDevices()) {
        SCOPED_TRACE(d->ip.toStdString());
        EXPECT_EQ(d->deviceName, "IR-Camera");
        EXPECT_EQ(d->modelName, "Infrared-hs");
        EXPECT_EQ(d->deviceServiceAddr, QStringLiteral("http://%1:8081/onvif/device_service").arg(d->ip));
        EXPECT_EQ(d->commandPort(), 4321);
        EXPECT_EQ(d->rtspPort, 8554);
        EXPECT_EQ(d->onvifPort, 8081);
        EXPECT_TRUE(d->macText.isEmpty());
        EXPECT_EQ(d->connectStatus1, -1);
        EXPECT_EQ(d->connectStatus2, -1);
        EXPECT_EQ(d->dhcpValue, -1);
    }
    // The table shows them, with unknown status and DHCP.
    ASSERT_EQ(onlineTable()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(onlineTable()->item(row, 12)->text(), "Unknown");
        EXPECT_EQ(onlineTable()->item(row, 4)->text(), "Unknown");
    }
    EXPECT_EQ(log.count("Reruvere-VID: Begin Scan "), 1);
    EXPECT_EQ(log.count("Reruvere-VID: End Scan "), 1);
    EXPECT_EQ(log.count("Reruvere-VID: Ready Scan "), 253);
    EXPECT_TRUE(log.contains("i  77 10.1.2.77")) << log.joined().toStdString();
}

// The page's port box: numbers it does not give keep 4321, 554 and 8080.
TEST_F(TcpScan, PortBoxKeepsItsDefaults)
{
    struct Case
    {
        const char *text;
        int command, rtsp, onvif;
    };
    const Case cases[] = {{"5000,,9000", 5000, 554, 8080}, {"4321,8554,8080", 4321, 8554, 8080},
                          {"x", 4321, 554, 8080}, {"1,2,3", 1, 2, 3}};
    page->findChild<QComboBox *>("_cbProtocols")->setCurrentIndex(3); // "Tcp-Scan"
    auto *addresses = page->findChild<QComboBox *>("_cbNIC_IpAddrs");
    addresses->setEditable(true);
    addresses->setEditText("10.9.8.7");
    recorder.accepting = {"10.9.8.7"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        page->findChild<QComboBox *>("_cbNIC_Port")->setEditText(c.text);
        page->findChild<QPushButton *>("_btnRefreshOnlineDevice")->click();
        const PtrDeviceData d = control->onlineDevices().value("10.9.8.7");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->commandPort(), c.command);
        EXPECT_EQ(d->rtspPort, c.rtsp);
        EXPECT_EQ(d->onvifPort, c.onvif);
    }
}

// The page (and with it the controller) goes while the probe waits: the probe returns
// without touching either (the sanitizer run sees any use after free).
TEST_F(TcpScan, PageDestroyedDuringTheProbe)
{
    // Connects beyond .50 hold until the page has gone, so the GUI thread waits on .51.
    std::atomic<bool> released{false};
    WDM_Control::TcpConnector record = recorder.connector();
    control->setTcpConnector([&](const char *ip, uint16_t port, int timeoutMs) {
        const bool ok = record(ip, port, timeoutMs);
        if (QString::fromLatin1(ip).section('.', 3).toInt() > 50)
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ok;
    });
    QObject::connect(page.get(), &WidgetDeviceManagement::scanProgress, [&](const QString &address, int) {
        if (address == "10.1.2.51")
            QMetaObject::invokeMethod(page.get(), [&] {
                page.reset();
                released = true;
            }, Qt::QueuedConnection);
    });
    WDM_Control *c = control;
    QPointer<WDM_Control> alive(c);
    c->ScanOnlineDevice("10.1.2.3", 4321, 554, 8080);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(released);
}
