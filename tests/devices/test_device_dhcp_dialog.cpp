// The DHCP dialog offscreen with the real server library, in a network namespace of the
// test's own (the server binds UDP port 67 there only): fields from the library's settings,
// the save table, the start button's text, closing and destroying; the page's box follows
// whether the server could bind; the managed-device address dialog's labels.
#include "DUZ_SDK_DHCP.h"
#include "DeviceManagementFixture.h"
#include "DeviceManagementTiming.h"
#include "WaitUntil.h"
#include "DialogDevcieManaged.h"
#include "DialogDhcp.h"
#include "LogCapture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

QTemporaryDir *settingsDir = nullptr;
bool ownNamespace = false;

using Bytes4 = std::array<uint8_t, 4>;
Bytes4 b4(const uint8_t *p) { return {p[0], p[1], p[2], p[3]}; }

struct Settings
{
    Bytes4 start, mask, router;
    int prefixLength;
    std::array<uint8_t, 6> prefix;
    bool operator==(const Settings &o) const
    {
        return start == o.start && mask == o.mask && router == o.router && prefixLength == o.prefixLength
               && std::memcmp(prefix.data(), o.prefix.data(), size_t(prefixLength)) == 0;
    }
};

Settings current()
{
    const DhcpServerConfig *c = DUZ_GetDhcpConfig();
    Settings s{b4(c->ini_ip), b4(c->subnet_mask), b4(c->router), c->limit_len, {}};
    std::memcpy(s.prefix.data(), c->limit_mac, 6);
    return s;
}

void setLibrary(const Settings &s)
{
    DUZ_DhcpSetStartingIp(s.start.data());
    DUZ_DhcpSetSubNetMask(s.mask.data());
    DUZ_DhcpSetRouter(s.router.data());
    DUZ_DhcpSetLimitMac(s.prefix.data(), s.prefixLength);
}

// Holds UDP port 67 so that the server cannot bind it.
class PortBlocker
{
public:
    PortBlocker()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(67);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~PortBlocker()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound = false;

private:
    int m_fd = -1;
};

bool port67Free()
{
    PortBlocker probe;
    return probe.bound;
}

} // namespace

class DhcpDialog : public DeviceManagementFixture
{
public:
    static void SetUpTestSuite()
    {
        settingsDir = new QTemporaryDir;
        ::setenv("DUZ_DHCP_DIR", settingsDir->path().toLocal8Bit().constData(), 1);
        // A namespace of our own: port 67 there meets nobody else's DHCP.
        ownNamespace = ::geteuid() == 0 && ::unshare(CLONE_NEWNET) == 0;
        DeviceManagementTiming::get().dhcpRefreshMs = 300;
    }
    static void TearDownTestSuite()
    {
        DUZ_DhcpClose();
        delete settingsDir;
        settingsDir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(ownNamespace) << "the DHCP dialog test needs root for a network namespace of its own";
        DeviceManagementFixture::SetUp();
        setLibrary(kBase);
    }
    void TearDown() override
    {
        DeviceManagementFixture::TearDown();
        DUZ_DhcpClose();
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(name); }
    static QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(name); }
    static TestWait::Outcome waitText(QPushButton *b, const QString &text)
    {
        return {QTest::qWaitFor([&] { return b->text() == text; }, 5000), 5000};
    }

    const Settings kBase{{192, 168, 7, 2}, {255, 255, 255, 0}, {192, 168, 7, 1}, 0, {}};
};

TEST_F(DhcpDialog, FieldsComeFromTheLibrary)
{
    Settings s{{10, 0, 0, 50}, {255, 255, 0, 0}, {10, 0, 0, 1}, 3, {0x00, 0x1A, 0x2B, 0, 0, 0}};
    setLibrary(s);
    DialogDhcp dialog;
    EXPECT_EQ(edit(&dialog, "_lineEditStartIp")->text(), "10.0.0.50");
    EXPECT_EQ(edit(&dialog, "_lineEditSubnetMask")->text(), "255.255.0.0");
    EXPECT_EQ(edit(&dialog, "_lineEditDefaultGateway")->text(), "10.0.0.1");
    EXPECT_EQ(edit(&dialog, "_lineEditFiltredMac")->text(), "00-1A-2B-");
    EXPECT_EQ(button(&dialog, "_btnStartDhcp")->text(), "Start Dhcp");
    EXPECT_EQ(dialog.size(), QSize(454, 249));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.findChild<QWidget *>("tableWidget")->isHidden());
    // Saved unchanged, the same settings again.
    setLibrary(kBase);
    button(&dialog, "_btnSave")->click();
    EXPECT_TRUE(current() == s);
}

TEST_F(DhcpDialog, SaveTable)
{
    struct Case
    {
        const char *what, *start, *mask, *router, *mac;
        bool saved;
        Settings expected;
    };
    const Settings base = kBase;
    const Case cases[] = {
        {"plain, empty MAC switches the filter off", "192.168.7.2", "255.255.255.0", "192.168.7.1", "", true,
         {{192, 168, 7, 2}, {255, 255, 255, 0}, {192, 168, 7, 1}, 0, {}}},
        {"empty part dropped", " 192..168.1.2 ", "255.255.255.0", "192.168.1.1", "00-1A-2B", true,
         {{192, 168, 1, 2}, {255, 255, 255, 0}, {192, 168, 1, 1}, 3, {0x00, 0x1A, 0x2B, 0, 0, 0}}},
        {"six-byte prefix", "10.0.0.9", "255.0.0.0", "10.0.0.1", "02-00-c0-00-02-07", true,
         {{10, 0, 0, 9}, {255, 0, 0, 0}, {10, 0, 0, 1}, 6, {0x02, 0x00, 0xC0, 0x00, 0x02, 0x07}}},
        {"seven-part MAC", "10.0.0.9", "255.0.0.0", "10.0.0.1", "01-02-03-04-05-06-07", false, base},
        {"three-part address", "10.0.9", "255.0.0.0", "10.0.0.1", "", false, base},
        {"part of 300", "10.0.0.9", "255.0.0.0", "10.0.300.1", "", false, base},
        {"part of letters", "10.0.ab.9", "255.0.0.0", "10.0.0.1", "", false, base},
        {"MAC part not hex", "10.0.0.9", "255.0.0.0", "10.0.0.1", "00-zz", false, base},
        {"MAC part over a byte", "10.0.0.9", "255.0.0.0", "10.0.0.1", "100", false, base},
    };
    DialogDhcp dialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setLibrary(base);
        edit(&dialog, "_lineEditStartIp")->setText(c.start);
        edit(&dialog, "_lineEditSubnetMask")->setText(c.mask);
        edit(&dialog, "_lineEditDefaultGateway")->setText(c.router);
        edit(&dialog, "_lineEditFiltredMac")->setText(c.mac);
        LogCapture log;
        button(&dialog, "_btnSave")->click();
        EXPECT_TRUE(current() == c.expected);
        EXPECT_EQ(log.count("Reruvere-VID  \"Enable Dhcp\""), c.saved ? 4 : 0) << log.joined().toStdString();
        EXPECT_EQ(edit(&dialog, "_lineEditStartIp")->text(), c.start); // the fields keep their text
    }
}

TEST_F(DhcpDialog, PageStartsStopsAndTheButtonFollows)
{
    ASSERT_TRUE(port67Free());
    auto *box = page->findChild<QCheckBox *>("_btnDhcp");
    box->click();
    DialogDhcp *dialog = page->dhcpDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_QuitOnClose)); // an open dialog does not hold the client
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(DUZ_DhcpIsOpen(), 1);
    EXPECT_FALSE(port67Free());
    QPushButton *start = button(dialog, "_btnStartDhcp");
    EXPECT_TRUE(waitText(start, "Disable Dhcp"));
    start->click(); // stops
    EXPECT_EQ(DUZ_DhcpIsOpen(), 0);
    EXPECT_TRUE(waitText(start, "Enable Dhcp"));
    start->click(); // starts again
    EXPECT_TRUE(waitText(start, "Disable Dhcp"));
    // Close hides the dialog; the server and the box stay on.
    QSignalSpy state(dialog, &DialogDhcp::signal_dhcpServerState);
    button(dialog, "_btnClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(state.first().first().toBool(), true);
    EXPECT_EQ(DUZ_DhcpIsOpen(), 1);
    EXPECT_TRUE(box->isChecked());
    // Unticking frees the port; ticking again shows the same dialog.
    box->click();
    EXPECT_EQ(DUZ_DhcpIsOpen(), 0);
    EXPECT_TRUE(port67Free());
    box->click();
    EXPECT_EQ(page->dhcpDialog(), dialog);
    EXPECT_EQ(DUZ_DhcpIsOpen(), 1);
    // Destroying the page stops the server and frees the port.
    QPointer<DialogDhcp> guard(dialog);
    LogCapture log;
    page.reset();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(DUZ_DhcpIsOpen(), 0);
    EXPECT_TRUE(port67Free());
    EXPECT_TRUE(log.contains("Reruvere-VID: Enter DialogDhcp::~DialogDhcp()"));
}

TEST_F(DhcpDialog, PortTakenUnticksTheBox)
{
    PortBlocker blocker;
    ASSERT_TRUE(blocker.bound);
    auto *box = page->findChild<QCheckBox *>("_btnDhcp");
    LogCapture log;
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(DUZ_DhcpIsOpen(), 0);
    EXPECT_TRUE(log.contains("DHCP service could not start: UDP port 67 is in use or not permitted"))
        << log.joined().toStdString();
    EXPECT_TRUE(log.contains("DUZ-DHCP: bind  Failure")); // the library's own reason, in the client's log
    QPushButton *start = button(page->dhcpDialog(), "_btnStartDhcp");
    EXPECT_TRUE(waitText(start, "Enable Dhcp"));
}

TEST_F(DhcpDialog, AckCallbackWritesFourLines)
{
    const uint8_t mac[6] = {2, 0, 0xC0, 0, 2, 7}, ip[4] = {192, 0, 2, 100}, mask[4] = {255, 255, 255, 0},
                  router[4] = {192, 0, 2, 1};
    LogCapture log;
    dhcpAckCallback(mac, ip, mask, router);
    EXPECT_EQ(log.lines(), QStringList({"Reruvere-VID: Dhcp Ack Mac 2 0 192 0 2 7", "Reruvere-VID: Dhcp Ack Ip 192 0 2 100",
                                        "Reruvere-VID: Dhcp Ack SubNetMask 255 255 255 0",
                                        "Reruvere-VID: Dhcp Ack Router 192 0 2 1"}));
}

TEST(DialogDevcieManagedForm, FourAddressLabels)
{
    DialogDevcieManaged dialog;
    EXPECT_EQ(dialog.objectName(), "DialogDevcieManaged");
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    const char *names[] = {"label", "label_2", "label_3", "label_4"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        auto *label = dialog.findChild<QLabel *>(names[i]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Ip Addr");
        EXPECT_EQ(label->geometry(), QRect(30, 40 + 30 * i, 111, 20));
    }
}
