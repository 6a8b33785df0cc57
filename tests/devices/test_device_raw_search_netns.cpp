// The page's raw-Ethernet search ("Mac-P") and the commands that re-address and rename a
// camera by its MAC, against simulated cameras in a network namespace made by the test: the
// camera sits at a factory address outside the client's network; tcpdump on the client's
// links shows the bytes that go out.
#include "CamSim.h"
#include "DeviceMac.h"
#include "DeviceManagementFixture.h"
#include "DeviceManagementTiming.h"
#include "EventLoopHeartbeat.h"
#include "LogCapture.h"
#include "NetnsPair.h"
#include "RawEthernetTiming.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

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

QString output(const QStringList &argv)
{
    QProcess p;
    p.start(argv.first(), argv.mid(1));
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Raises or lowers CAP_NET_RAW in the calling thread's effective set (the permitted set keeps it).
bool setNetRaw(bool on)
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    if (on)
        data[0].effective |= 1u << CAP_NET_RAW;
    else
        data[0].effective &= ~(1u << CAP_NET_RAW);
    return ::syscall(SYS_capset, &header, data) == 0;
}

// tcpdump on one link of a namespace; frames() are the captured frames, read back with
// `tcpdump -e -xx`.
class Capture
{
public:
    Capture(const QString &netns, const QString &link, const QString &file)
        : m_file(file)
    {
        m_process.start("ip", {"netns", "exec", netns, "tcpdump", "--immediate-mode", "-i", link, "-U", "-nn", "-w", file,
                               "ether proto 0x8877 or udp port 20007"});
        m_process.waitForStarted(10000);
        QElapsedTimer waited;
        waited.start();
        while (!m_started.contains("listening on") && waited.elapsed() < 30000
               && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(50);
            m_started += m_process.readAllStandardError();
        }
    }
    ~Capture() { stop(); }
    bool started() const { return m_started.contains("listening on"); }
    void stop()
    {
        if (m_process.state() == QProcess::Running) {
            m_process.terminate();
            m_process.waitForFinished(10000);
        }
    }
    QList<QByteArray> frames()
    {
        stop();
        QList<QByteArray> out;
        const QString text = output({"tcpdump", "-r", m_file, "-e", "-xx", "-nn"});
        for (const QString &line : text.split('\n')) {
            if (line.startsWith("\t0x")) {
                if (!out.isEmpty())
                    out.last() += QByteArray::fromHex(line.mid(line.indexOf(':') + 1).remove(' ').toLatin1());
            } else if (!line.trimmed().isEmpty()) {
                out << QByteArray();
            }
        }
        return out;
    }

private:
    QProcess m_process;
    QString m_file;
    QByteArray m_started;
};

// The MAC of each link of a namespace as `ip -br link` shows it ("eth1@if7" is eth1).
QMap<QString, QByteArray> linkMacs(const QString &netns)
{
    QMap<QString, QByteArray> out;
    for (const QString &line : output({"ip", "-n", netns, "-br", "link"}).split('\n')) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() >= 3)
            out.insert(f[0].section('@', 0, 0), QByteArray::fromHex(f[2].toLatin1().replace(':', "")));
    }
    return out;
}

} // namespace

class DeviceRawSearchNetns : public DeviceManagementFixture
{
public:
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0)
            return;
        net = new NetnsPair("mvrs", "mr");
        if (!net->ready)
            return;
        cameraLink = "mrc" + QString::number(::getpid());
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
            GTEST_SKIP() << "network namespaces need root; raw search tests skipped";
        ASSERT_TRUE(net && net->ready && entered) << (net ? net->failedStep.toStdString() : "");
        // The camera's factory address, outside the client's 192.0.2.0/24.
        run(QString("ip -n %1 addr flush dev %2").arg(net->camera, cameraLink));
        ASSERT_EQ(run(QString("ip -n %1 addr add 198.51.100.63/24 dev %2").arg(net->camera, cameraLink)), 0);
        DeviceManagementFixture::SetUp();
        RawEthernetTiming::get() = RawEthernetTiming();
        DeviceManagementTiming::get().ipChangeAnswerMs = 1000;
    }

    std::unique_ptr<CamSim> camera(const QString &options, const QString &record = {})
    {
        auto sim = std::make_unique<CamSim>();
        QStringList args {"--no-command", "--raw-search", cameraLink, "--raw-search-answer", options};
        if (!record.isEmpty())
            args << "--record" << dir.filePath(record);
        EXPECT_TRUE(sim->start(args, net->camera));
        EXPECT_FALSE(sim->waitLine("camsim raw search ready").isNull());
        return sim;
    }
    QByteArray cameraMac() const { return linkMacs(net->camera).value(cameraLink); }
    QByteArray clientMac() const { return linkMacs(net->client).value(net->hostLink); }
    // Selects the online row of `ip` as the operator would and returns it.
    int selectOnline(const QString &ip)
    {
        QTableWidget *t = onlineTable();
        for (int row = 0; row < t->rowCount(); ++row)
            if (t->item(row, 0) && t->item(row, 0)->text() == ip) {
                t->setCurrentCell(row, 0);
                selectRows(t, {row});
                return row;
            }
        return -1;
    }
    template <class Dialog>
    Dialog *openDialog() const
    {
        return qobject_cast<Dialog *>(control->openDialog());
    }
    static void setText(QWidget *dialog, const char *name, const QString &text)
    {
        auto *edit = dialog->findChild<QLineEdit *>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    static void click(QWidget *dialog, const char *name)
    {
        auto *button = dialog->findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        // The command goes out once the dialog is done with.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The page's raw search ("Mac-P") from the controller, to its end.
    bool macSearch()
    {
        return runToEnd(control, &WDM_Control::onlineSearchFinished, [this] { control->refreshOnlineDevice_MacP(); });
    }
    void setMethod(int index) { page->findChild<QComboBox *>("_cbProtocols")->setCurrentIndex(index); }
    void pressPageButton(const char *name) { page->findChild<QPushButton *>(name)->click(); }

    static NetnsPair *net;
    static bool entered;
    static QString cameraLink;
    QTemporaryDir dir;
};

NetnsPair *DeviceRawSearchNetns::net = nullptr;
bool DeviceRawSearchNetns::entered = false;
QString DeviceRawSearchNetns::cameraLink;

// The whole re-addressing: found at its factory address, moved into the client's network by
// a raw frame, renamed over the group, each step visible to the next search.
TEST_F(DeviceRawSearchNetns, FindReaddressRename)
{
    auto cam = camera("ip=198.51.100.63,name=Factory,move=1", "camera.jsonl");
    Capture capture(net->client, net->hostLink, dir.filePath("raw.pcap"));
    ASSERT_TRUE(capture.started());

    setMethod(0);
    LogCapture log;
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { pressPageButton("_btnRefreshOnlineDevice"); }))
        << "no end of the search within 60 s";
    ASSERT_EQ(control->onlineDevices().keys(), QStringList {"198.51.100.63"}) << log.joined().toStdString();
    EXPECT_EQ(control->onlineDevices().first()->deviceName, "Factory");
    EXPECT_EQ(onlineTable()->item(0, 13)->text(), "Different network segments");
    EXPECT_EQ(onlineTable()->item(0, 11)->text(), QString::fromLatin1(cameraMac().toHex('-').toUpper()));
    EXPECT_EQ(log.count("Reruvere-VID: Device Search: Success find One New Device!"), 1);

    // "Change IP address" by raw frame; the dialog shows what the camera answered.
    selectOnline("198.51.100.63");
    pressPageButton("_btnModifyIpInfo");
    auto *ipDialog = openDialog<QDialog>();
    ASSERT_NE(ipDialog, nullptr);
    EXPECT_EQ(ipDialog->findChild<QLineEdit *>("_lineEditIpAddr")->text(), "198.51.100.63");
    EXPECT_EQ(ipDialog->findChild<QLineEdit *>("_lineEditSubnetMask")->text(), "255.255.255.0");
    EXPECT_EQ(ipDialog->findChild<QLineEdit *>("_lineEditDefaultGateway")->text(), "192.0.2.254");
    setText(ipDialog, "_lineEditIpAddr", "192.0.2.50");
    setText(ipDialog, "_lineEditSubnetMask", "255.255.255.0");
    setText(ipDialog, "_lineEditDefaultGateway", "192.0.2.254");
    click(ipDialog, "_btnOk");
    EXPECT_FALSE(cam->waitLine("camsim raw network 192.0.2.50 dhcp=0").isNull());
    EXPECT_TRUE(log.contains("Reruvere-VID: ip 192.0.2.50"));
    EXPECT_TRUE(log.contains("Reruvere-VID: dhcp 0"));
    EXPECT_EQ(tips, QStringList{"The change was sent to the camera"});

    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { pressPageButton("_btnRefreshOnlineDevice"); }))
        << "no end of the search within 60 s";
    ASSERT_EQ(control->onlineDevices().keys(), QStringList {"192.0.2.50"});
    EXPECT_EQ(onlineTable()->item(0, 13)->text(), "Same network segment");

    // "Mult-P": the name goes over the group; a 40-byte name is cut to 31 bytes.
    setMethod(1);
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { pressPageButton("_btnRefreshOnlineDevice"); }))
        << "no end of the search within 60 s";
    ASSERT_EQ(control->onlineDevices().keys(), QStringList {"192.0.2.50"});
    selectOnline("192.0.2.50");
    pressPageButton("_btnModifyDeviceName");
    auto *nameDialog = openDialog<QDialog>();
    ASSERT_NE(nameDialog, nullptr);
    const QString longName = "Gate-North-0123456789-abcdefghijklmnopqr";
    ASSERT_EQ(longName.size(), 40);
    setText(nameDialog, "_lineEditDeviceName", longName);
    click(nameDialog, "_btnOk");
    EXPECT_FALSE(cam->waitLine("camsim raw name " + longName.left(31)).isNull());
    EXPECT_EQ(tips, (QStringList{"The change was sent to the camera", "The change was sent to the camera"}));
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onlineSearchFinished,
                         [&] { pressPageButton("_btnRefreshOnlineDevice"); }))
        << "no end of the search within 60 s";
    ASSERT_TRUE(control->onlineDevices().value("192.0.2.50"));
    EXPECT_EQ(control->onlineDevices().value("192.0.2.50")->deviceName, longName.left(31));

    // The bytes on the client's link.
    const QByteArray own = clientMac();
    const QByteArray mac = cameraMac();
    ASSERT_EQ(own.size(), 6);
    QList<QByteArray> searches, setNetwork, setName;
    for (const QByteArray &f : capture.frames()) {
        if (f.mid(6, 6) != own)
            continue; // the camera's answers
        if (f.size() == 26)
            searches << f;
        else if (f.size() == 45)
            setNetwork << f;
        else if (f.size() >= 42 + 50 && f.mid(42, 4) == "BVRQ")
            setName << f.mid(42);
    }
    ASSERT_EQ(searches.size(), 2); // two raw searches, one usable adapter
    EXPECT_EQ(searches[0], hex("ffffffffffff") + own + hex("8877 42565251 0000 0c00 0000 0000"));
    ASSERT_EQ(setNetwork.size(), 1);
    QByteArray body = mac + hex("c0000232 ffffff00 c00002fe 00");
    uint16_t sum = 0;
    for (char c : body)
        sum = uint16_t(sum + uint8_t(c));
    EXPECT_EQ(setNetwork[0], mac + own + hex("8877 42565251 0100 1f00 1300") + char(sum & 0xFF) + char(sum >> 8) + body);
    ASSERT_EQ(setName.size(), 1);
    const QByteArray name = setName[0];
    EXPECT_EQ(name.size(), 50);
    EXPECT_EQ(name.mid(4, 6), hex("0200 3200 2600"));
    EXPECT_EQ(name.mid(12, 6), mac);
    EXPECT_EQ(name.mid(18, 31), longName.left(31).toLatin1());
    EXPECT_EQ(name.at(49), '\0');
    uint16_t nameSum = 0;
    for (char c : name.mid(12))
        nameSum = uint16_t(nameSum + uint8_t(c));
    EXPECT_EQ(uint8_t(name.at(10)) | (uint8_t(name.at(11)) << 8), nameSum);
}

// The set-network command over the group: 31 bytes to 239.255.255.255:20007, the camera's
// answer logged; DHCP sends twelve zero bytes and 1 by raw frame; invalid values send nothing.
TEST_F(DeviceRawSearchNetns, SetNetworkForms)
{
    auto cam = camera("ip=198.51.100.63,reply=Modify Ip Info OK");
    Capture capture(net->client, net->hostLink, dir.filePath("set.pcap"));
    ASSERT_TRUE(capture.started());
    ASSERT_TRUE(macSearch()) << "no end of the search within 60 s";
    ASSERT_EQ(control->onlineDevices().keys(), QStringList {"198.51.100.63"});
    selectOnline("198.51.100.63");
    unsigned char mac[6];
    const QByteArray cameraBytes = cameraMac();
    std::memcpy(mac, cameraBytes.constData(), 6);

    LogCapture log;
    // Multicast: answered on the group within the wait.
    control->ModifyIpInfo("0.0.0.0", mac, 1);
    auto *dialog = openDialog<QDialog>();
    ASSERT_NE(dialog, nullptr);
    setText(dialog, "_lineEditIpAddr", "198.51.100.70");
    setText(dialog, "_lineEditSubnetMask", "255.255.0.0");
    setText(dialog, "_lineEditDefaultGateway", "198.51.100.254");
    QSignalSpy changed(control, &WDM_Control::ipChangeFinished);
    click(dialog, "_btnOk");
    ASSERT_TRUE(ended(changed, 10000)) << "no end of the change within 10 s";
    EXPECT_TRUE(log.contains("Reruvere-VID: Modify Ip Info: Modify Ip Info OK")) << log.joined().toStdString();
    EXPECT_FALSE(cam->waitLine("camsim raw network 198.51.100.70 dhcp=0").isNull());
    EXPECT_EQ(tips, QStringList{"Saved successfully"}); // the camera answered

    // DHCP by raw frame.
    control->ModifyIpInfo("0.0.0.0", mac, 0);
    dialog = openDialog<QDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "_radioButtonAutoGetIp");
    click(dialog, "_btnOk");
    EXPECT_FALSE(cam->waitLine("camsim raw network 198.51.100.70 dhcp=1").isNull());
    EXPECT_EQ(tips, (QStringList{"Saved successfully", "The change was sent to the camera"}));

    // An address ending in .1, and text that is no address: nothing goes out in either mode.
    for (int mode : {0, 1})
        for (const char *bad : {"192.0.2.1", "192.0.2"}) {
            control->ModifyIpInfo("0.0.0.0", mac, mode);
            dialog = openDialog<QDialog>();
            ASSERT_NE(dialog, nullptr);
            setText(dialog, "_lineEditIpAddr", bad);
            click(dialog, "_btnOk");
            click(dialog, "_btnCancel");
            QCoreApplication::processEvents();
        }
    // Another mode sends nothing either.
    control->ModifyIpInfo("0.0.0.0", mac, 2);
    dialog = openDialog<QDialog>();
    ASSERT_NE(dialog, nullptr);
    setText(dialog, "_lineEditIpAddr", "198.51.100.71");
    click(dialog, "_btnOk");
    // Refused input and the unknown mode send nothing and say nothing more.
    EXPECT_EQ(tips, (QStringList{"Saved successfully", "The change was sent to the camera"}));

    const QByteArray own = clientMac();
    QList<QByteArray> datagrams, frames;
    QString seen = QString::number(QFileInfo(dir.filePath("set.pcap")).size()) + "\n";
    for (const QByteArray &f : capture.frames()) {
        seen += QString::fromLatin1(f.toHex()) + "\n";
        if (f.mid(6, 6) != own || f.size() == 26)
            continue;
        if (f.size() == 45)
            frames << f;
        else if (f.size() > 42 && f.mid(42, 4) == "BVRQ")
            datagrams << f;
    }
    ASSERT_EQ(datagrams.size(), 1) << seen.toStdString();
    const QByteArray d = datagrams[0];
    EXPECT_EQ(d.left(6), hex("01005e7fffff")); // the group's MAC
    EXPECT_EQ(d.mid(30, 4), hex("efffffff"));   // 239.255.255.255
    EXPECT_EQ(d.mid(36, 2), hex("4e27"));       // port 20007
    const QByteArray datagram = d.mid(42);
    EXPECT_EQ(datagram.size(), 31);
    EXPECT_EQ(datagram.mid(4, 6), hex("0100 1f00 1300"));
    EXPECT_EQ(datagram.mid(12), cameraBytes + hex("c6336446 ffff0000 c63364fe 00"));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].left(6), cameraBytes);
    EXPECT_EQ(frames[0].mid(26), cameraBytes + QByteArray(12, '\0') + char(1));
    EXPECT_EQ(uint8_t(frames[0].at(24)) | (uint8_t(frames[0].at(25)) << 8),
              [&] { int s = 1; for (char c : cameraBytes) s += uint8_t(c); return s; }());
}

// "Change IP" over the group returns at once and ends by signal: with the camera's answer,
// after the answer time without one, or not at all when the page goes meanwhile; the wait
// cursor is back on every path.
TEST_F(DeviceRawSearchNetns, ChangeIpOverTheGroupEndsBySignal)
{
    struct Case
    {
        const char *name;
        const char *camera;
        bool pageGoes;
        QStringList tips;
    };
    const Case cases[] = {
        {"answered", "ip=198.51.100.63,reply=Modify Ip Info OK", false, {"Saved successfully"}},
        {"no answer", "ip=198.51.100.63,noreply=1", false, {"The camera did not answer the change"}},
        {"page goes during the wait", "ip=198.51.100.63,noreply=1", true, {}},
    };
    for (const Case &c : cases) {
        tips.clear();
        auto cam = camera(c.camera);
        ASSERT_TRUE(macSearch()) << c.name << ": no end of the search within 60 s";
        ASSERT_EQ(control->onlineDevices().keys(), QStringList {"198.51.100.63"}) << c.name;
        selectOnline("198.51.100.63");
        unsigned char mac[6];
        std::memcpy(mac, cameraMac().constData(), 6);
        control->ModifyIpInfo("0.0.0.0", mac, 1);
        auto *dialog = openDialog<QDialog>();
        ASSERT_NE(dialog, nullptr) << c.name;
        setText(dialog, "_lineEditIpAddr", "198.51.100.70");
        setText(dialog, "_lineEditSubnetMask", "255.255.255.0");
        setText(dialog, "_lineEditDefaultGateway", "198.51.100.254");
        QSignalSpy finished(control, &WDM_Control::ipChangeFinished);
        click(dialog, "_btnOk");
        EXPECT_FALSE(cam->waitLine("camsim raw network 198.51.100.70 dhcp=0").isNull()) << c.name;
        if (QString(c.camera).contains("noreply")) {
            // The command is out and the answer time (1 s) still runs: nothing has waited for it.
            EXPECT_EQ(finished.count(), 0) << c.name;
            EXPECT_NE(QApplication::overrideCursor(), nullptr) << c.name;
        }
        if (c.pageGoes) {
            page.reset();
            control = nullptr;
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
            QTest::qWait(DeviceManagementTiming::get().ipChangeAnswerMs + 200);
        } else {
            ASSERT_TRUE(ended(finished, 10000)) << c.name << ": no end of the change within 10 s";
            EXPECT_EQ(finished.count(), 1) << c.name;
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_EQ(tips, c.tips) << c.name;
    }
}

// The raw search captures on a thread of its own: the GUI thread keeps its pace (no stall over
// 100 ms, where reading on it stopped the loop for at least the 200 ms of silence that end a
// read), the answers arrive by the end signal, and a page that goes meanwhile stops the
// capture at its next frame with the cursor back.
TEST_F(DeviceRawSearchNetns, MacPSearchRunsOffTheGuiThread)
{
    struct Case
    {
        const char *name;
        const char *camera;
        bool pageGoes;
    };
    const Case cases[] = {
        {"to its end", "ip=198.51.100.63,late=0.05", false},
        {"page goes during the capture", "ip=198.51.100.100,repeat=40,every=0.1", true},
    };
    for (const Case &c : cases) {
        auto cam = camera(c.camera);
        LogCapture log;
        QSignalSpy finished(control, &WDM_Control::onlineSearchFinished);
        EventLoopHeartbeat heartbeat(10);
        control->refreshOnlineDevice_MacP();
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << c.name;
        if (!c.pageGoes) {
            ASSERT_TRUE(ended(finished, 60000)) << c.name << ": no end of the search within 60 s";
            heartbeat.run(20);
            EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << c.name << ": the GUI thread stalled";
            EXPECT_EQ(finished.count(), 1) << c.name;
            EXPECT_EQ(control->onlineDevices().keys(), QStringList {"198.51.100.63"}) << c.name;
            EXPECT_EQ(onlineTable()->rowCount(), 1) << c.name;
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
            continue;
        }
        // Some answers read, then the page goes.
        QElapsedTimer waited;
        waited.start();
        while (log.count("Reruvere-VID: Ip V4: ") < 2 && waited.elapsed() < 10000)
            heartbeat.run(20);
        ASSERT_GE(log.count("Reruvere-VID: Ip V4: "), 2) << c.name << ": no answers within 10 s";
        EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << c.name << ": the GUI thread stalled";
        page.reset();
        control = nullptr;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        // Answers keep coming every 100 ms; the capture stops at the next one.
        heartbeat.run(500);
        const int reads = log.count("Reruvere-VID: pcap_next_ex ");
        heartbeat.run(1000);
        EXPECT_EQ(log.count("Reruvere-VID: pcap_next_ex "), reads) << c.name << ": the capture went on";
        EXPECT_EQ(log.count("Reruvere-VID: mac-p elapsed: "), 0) << c.name;
    }
}

// Reading on an adapter: an answer 150 ms late is listed, one after 200 ms of silence is
// not; short frames and other EtherTypes are passed over; the first answer of an address wins.
TEST_F(DeviceRawSearchNetns, ReadingRules)
{
    auto late = camera("ip=198.51.100.10,late=0.15");
    auto tooLate = camera("ip=198.51.100.11,late=0.6");
    auto shortFrame = camera("ip=198.51.100.12,size=149");
    auto shortBody = camera("ip=198.51.100.13,size=161");
    auto otherType = camera("ip=198.51.100.14,ethertype=8878");
    auto first = camera("ip=198.51.100.15,name=First");
    auto second = camera("ip=198.51.100.15,name=Second,late=0.05");
    auto padded = camera("ip=198.51.100.16,size=400");
    LogCapture log;
    ASSERT_TRUE(macSearch()) << "no end of the search within 60 s";
    EXPECT_EQ(control->onlineDevices().keys(), (QStringList {"198.51.100.10", "198.51.100.15", "198.51.100.16"}))
        << log.joined().toStdString();
    ASSERT_TRUE(control->onlineDevices().value("198.51.100.15"));
    EXPECT_EQ(control->onlineDevices().value("198.51.100.15")->deviceName, "First");
    EXPECT_EQ(log.count("Reruvere-VID: break pcap_next_ex elapsed: "), 1);
    EXPECT_EQ(log.count("Reruvere-VID: Ip V4: 198.51.100.15"), 2);
}

TEST_F(DeviceRawSearchNetns, ReadingEndsAtTheLimit)
{
    // An answer every 100 ms from a new address: never 200 ms of silence.
    auto flood = camera("ip=198.51.100.100,repeat=40,every=0.1");
    LogCapture log;
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(macSearch()) << "no end of the search within 60 s";
    EXPECT_EQ(log.count("Reruvere-VID: break 1500 pcap_next_ex elapsed: "), 1) << log.joined().toStdString();
    EXPECT_EQ(log.count("Reruvere-VID: break pcap_next_ex elapsed: "), 0);
    const int listed = control->onlineDevices().size();
    EXPECT_GE(listed, 3);
    EXPECT_LT(listed, 40);
}

// The adapter walk: the table matches `ip -br link`; eth1 and eth10 each send with their own
// MAC; loopback, "any" and the rest are passed over without a frame.
TEST_F(DeviceRawSearchNetns, AdapterWalk)
{
    const QString id = QString::number(::getpid());
    for (const QString &name : {QString("eth1"), QString("eth10")}) {
        const QString peer = "mr" + name.mid(3) + "x" + id;
        ASSERT_EQ(run(QString("ip link add %1 netns %2 type veth peer name %3 netns %4")
                          .arg(name, net->client, peer, net->camera)),
                  0);
        run(QString("ip -n %1 link set %2 up").arg(net->client, name));
        run(QString("ip -n %1 link set %2 up").arg(net->camera, peer));
    }
    // Frames go out only once both ends have their carrier.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        const QString links = output({"ip", "-n", net->client, "-br", "link"});
        if (QRegularExpression("eth1@\\S+\\s+UP").match(links).hasMatch()
            && QRegularExpression("eth10@\\S+\\s+UP").match(links).hasMatch())
            break;
        QThread::msleep(20);
    }
    const QMap<QString, QByteArray> macs = linkMacs(net->client);
    ASSERT_TRUE(macs.contains("eth1") && macs.contains("eth10"));
    ASSERT_NE(macs.value("eth1"), macs.value("eth10"));
    {
        LogCapture log;
        loadAdapterTable();
        EXPECT_EQ(log.count("Reruvere-VID: AdapterName:"), macs.size() - 1); // all but lo
        for (auto it = macs.cbegin(); it != macs.cend(); ++it) {
            uint8_t mac[6] = {};
            if (it.key() == "lo") {
                EXPECT_EQ(DeviceMac::GetMac("lo", mac), 0);
                continue;
            }
            ASSERT_EQ(DeviceMac::GetMac(it.key().toStdString(), mac), 1) << it.key().toStdString();
            EXPECT_EQ(QByteArray(reinterpret_cast<char *>(mac), 6), it.value()) << it.key().toStdString();
        }
    }
    std::unique_ptr<Capture> captures[3];
    const QString links[3] = {"eth1", "eth10", "lo"};
    for (int i = 0; i < 3; ++i) {
        captures[i] = std::make_unique<Capture>(net->client, links[i], dir.filePath(links[i] + ".pcap"));
        ASSERT_TRUE(captures[i]->started());
    }
    LogCapture log;
    ASSERT_TRUE(macSearch()) << "no end of the search within 60 s";
    EXPECT_EQ(log.count("Reruvere-VID: pcap_sendpacket elapsed: "), 3) << log.joined().toStdString();
    for (int i = 0; i < 2; ++i) {
        const QList<QByteArray> frames = captures[i]->frames();
        ASSERT_EQ(frames.size(), 1) << links[i].toStdString();
        EXPECT_EQ(frames[0], hex("ffffffffffff") + macs.value(links[i]) + hex("8877 42565251 0000 0c00 0000 0000"));
    }
    EXPECT_TRUE(captures[2]->frames().isEmpty());
    for (const QString &name : {QString("eth1"), QString("eth10")})
        run(QString("ip -n %1 link del %2").arg(net->client, name));
}

// Without the right to capture, the search ends with one clear line and an empty table, and
// the raw set-network command sends nothing.
TEST_F(DeviceRawSearchNetns, WithoutCaptureRight)
{
    auto cam = camera("ip=198.51.100.63");
    Capture capture(net->client, net->hostLink, dir.filePath("noright.pcap"));
    ASSERT_TRUE(capture.started());
    setOnline({online("198.51.100.63")});
    ASSERT_TRUE(setNetRaw(false));
    LogCapture log;
    ASSERT_TRUE(macSearch()) << "no end of the search within 60 s";
    EXPECT_TRUE(control->onlineDevices().isEmpty());
    EXPECT_EQ(onlineTable()->rowCount(), 0);
    EXPECT_EQ(log.count("CAP_NET_RAW"), 1) << log.joined().toStdString();

    setOnline({online("198.51.100.63")});
    selectOnline("198.51.100.63");
    unsigned char mac[6] = {0x02, 0x00, 0xC0, 0x00, 0x02, 0x07};
    control->ModifyIpInfo("0.0.0.0", mac, 0);
    auto *dialog = openDialog<QDialog>();
    ASSERT_NE(dialog, nullptr);
    setText(dialog, "_lineEditIpAddr", "192.0.2.50");
    setText(dialog, "_lineEditSubnetMask", "255.255.255.0");
    setText(dialog, "_lineEditDefaultGateway", "192.0.2.254");
    click(dialog, "_btnOk");
    EXPECT_EQ(log.count("CAP_NET_RAW"), 2);
    EXPECT_EQ(tips, QStringList{"The change could not be sent to the camera"});
    ASSERT_TRUE(setNetRaw(true));
    int sent = 0;
    for (const QByteArray &f : capture.frames())
        sent += f.mid(6, 6) == clientMac() ? 1 : 0;
    EXPECT_EQ(sent, 0);
}

// The network dialog shows the settings of the camera the command goes to, whichever row
// was selected first.
TEST_F(DeviceRawSearchNetns, DialogShowsTheAddressedCamera)
{
    auto a = online("198.51.100.20", 80, 554);
    a->macText = "02-00-00-00-00-0A";
    QByteArray headA(136, '\0');
    headA[92] = char(255), headA[93] = char(255), headA[94] = char(0), headA[95] = char(0);
    a->searchAnswerHead = headA;
    auto b = online("198.51.100.21", 80, 554);
    b->macText = "02-00-00-00-00-0B";
    QByteArray headB(136, '\0');
    headB[92] = char(255), headB[93] = char(255), headB[94] = char(255), headB[95] = char(128);
    headB[96] = char(198), headB[97] = char(51), headB[98] = char(100), headB[99] = char(1);
    headB[108] = char(1);
    b->searchAnswerHead = headB;
    setOnline({a, b});
    selectRows(onlineTable(), {0, 1});
    unsigned char macB[6] = {0x02, 0, 0, 0, 0, 0x0B};
    control->ModifyIpInfo("0.0.0.0", macB, 5);
    auto *dialog = openDialog<QDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit *>("_lineEditIpAddr")->text(), "198.51.100.21");
    EXPECT_EQ(dialog->findChild<QLineEdit *>("_lineEditSubnetMask")->text(), "255.255.255.128");
    EXPECT_EQ(dialog->findChild<QLineEdit *>("_lineEditDefaultGateway")->text(), "198.51.100.1");
    EXPECT_TRUE(dialog->findChild<QRadioButton *>("_radioButtonAutoGetIp")->isChecked());
    click(dialog, "_btnClose");
}
