// The address-range probe ("Tcp-Scan") with a recording connector: which addresses it tries,
// with what port and time-out, what it lists and the progress it reports, in address order.
#include "DeviceManagementFixture.h"
#include "DeviceManagementTiming.h"
#include "LogCapture.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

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
        ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                             [&] { control->ScanOnlineDevice(c.text, 4321, 554, 8080); }))
            << "no end of the probe within 60 s";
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
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { control->ScanOnlineDevice("10.1.2.77", 4321, 8554, 8081); }))
        << "no end of the probe within 60 s";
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
        ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                             [&] { page->findChild<QPushButton *>("_btnRefreshOnlineDevice")->click(); }))
            << "no end of the probe within 60 s";
        const PtrDeviceData d = control->onlineDevices().value("10.9.8.7");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->commandPort(), c.command);
        EXPECT_EQ(d->rtspPort, c.rtsp);
        EXPECT_EQ(d->onvifPort, c.onvif);
    }
}

// The page (and with it the controller) goes while connects are under way: the wait cursor
// goes back, no later connect starts, and nothing touches the page or the controller again
// (the sanitizer run sees any use after free).
TEST_F(TcpScan, PageDestroyedDuringTheProbe)
{
    // Connects beyond .50 hold until the page has gone. The connector owns all it uses, since
    // the connects under way outlive the controller.
    struct Shared
    {
        std::atomic<bool> released{false};
        std::atomic<int> inside{0};
        std::atomic<int> afterRelease{0};
    };
    auto shared = std::make_shared<Shared>();
    control->setTcpConnector([shared](const char *ip, uint16_t, int) {
        ++shared->inside;
        if (shared->released)
            ++shared->afterRelease;
        if (QString::fromLatin1(ip).section('.', 3).toInt() > 50)
            while (!shared->released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --shared->inside;
        return false;
    });
    QSignalSpy ended(control, &WDM_Control::onlineSearchFinished);
    QObject::connect(page.get(), &WidgetDeviceManagement::scanProgress, [&](const QString &address, int) {
        if (address == "10.1.2.51")
            QMetaObject::invokeMethod(page.get(), [&] {
                page.reset();
                shared->released = true;
            }, Qt::QueuedConnection);
    });
    QPointer<WDM_Control> alive(control);
    control->ScanOnlineDevice("10.1.2.3", 4321, 554, 8080);
    EXPECT_NE(QApplication::overrideCursor(), nullptr); // the call returns with the probe under way
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 60000)) << "the page did not go within 60 s";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shared->inside == 0; }, 60000))
        << "connects still under way 60 s after the page went";
    EXPECT_EQ(shared->afterRelease.load(), 0);
    EXPECT_EQ(ended.count(), 0);
}

// A second probe started while one runs replaces it: one end, one cursor, the second
// address's network listed.
TEST_F(TcpScan, ProbeStartedDuringAProbeReplacesIt)
{
    // The first probe's connects hold until the second probe has started, and may outlive
    // the first probe: its connector owns what it uses.
    auto go = std::make_shared<std::atomic<bool>>(false);
    control->setTcpConnector([go](const char *ip, uint16_t, int) {
        while (!*go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return QString::fromLatin1(ip) == "10.1.2.9";
    });
    QSignalSpy ended(control, &WDM_Control::onlineSearchFinished);
    control->ScanOnlineDevice("10.1.2.3", 4321, 554, 8080);
    recorder.accepting = {"10.5.6.9"};
    control->setTcpConnector(recorder.connector());
    control->ScanOnlineDevice("10.5.6.3", 4321, 554, 8080);
    *go = true;
    ASSERT_TRUE(DeviceManagementFixture::ended(ended)) << "no end of the probe within 60 s";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(control->onlineDevices().keys(), QStringList{"10.5.6.9"});
    EXPECT_EQ(recorder.ips.size(), 253);
    EXPECT_EQ(ended.count(), 1);
}
