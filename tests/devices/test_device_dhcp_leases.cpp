// Leases acknowledged while the operator saves new settings: busybox udhcpc in a camera
// namespace takes addresses from the dialog's server (in the test's client namespace) while
// the GUI thread keeps saving; the acknowledgement callback runs on the server thread.
#include "DUZ_SDK_DHCP.h"
#include "DialogDhcp.h"
#include "LogCapture.h"
#include "NetnsPair.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace {

// Moves only the calling thread into the named network namespace. Threads started and processes
// launched from it afterwards inherit that namespace, so the call has to come before the server
// thread exists.
bool enterNamespace(const QString &netns)
{
    const int fd = ::open(("/run/netns/" + netns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return ok;
}

} // namespace

TEST(DhcpLeases, AcknowledgedWhileSettingsAreSaved)
{
    ASSERT_EQ(::geteuid(), 0u) << "network namespaces need root";
    QTemporaryDir dir;
    ::setenv("DUZ_DHCP_DIR", dir.path().toLocal8Bit().constData(), 1);
    NetnsPair net("mvdl", "ml");
    ASSERT_TRUE(net.ready) << net.failedStep.toStdString();
    // The server's broadcast answers leave by the link.
    ASSERT_EQ(std::system(QString("ip -n %1 route add default dev %2").arg(net.client, net.hostLink)
                              .toLocal8Bit().constData()), 0);
    ASSERT_TRUE(enterNamespace(net.client));
    const QString cameraLink = "mlc" + QString::number(::getpid());

    DialogDhcp dialog;
    dialog.show();
    auto *start = dialog.findChild<QLineEdit *>("_lineEditStartIp");
    auto *mask = dialog.findChild<QLineEdit *>("_lineEditSubnetMask");
    auto *router = dialog.findChild<QLineEdit *>("_lineEditDefaultGateway");
    auto *mac = dialog.findChild<QLineEdit *>("_lineEditFiltredMac");
    auto *save = dialog.findChild<QPushButton *>("_btnSave");
    start->setText("192.0.2.100");
    mask->setText("255.255.255.0");
    router->setText("192.0.2.1");
    mac->setText("02-00");
    save->click();
    ASSERT_EQ(dialog.StartDhcp(), 1);

    constexpr int kClients = 5;
    LogCapture log;
    QProcess clients;
    clients.setProcessChannelMode(QProcess::ForwardedChannels);
    // One link plays five clients in turn: it gets a new MAC before each run, so i = 3 asks as
    // 02:00:00:00:66:03. udhcpc quits once it has a lease (-q) or gives up (-n) after three tries
    // a second apart, and /bin/true as its script leaves the leased address unconfigured.
    clients.start("/bin/sh", {"-c", QString("for i in $(seq 1 %1); do ip -n %2 link set dev %3 address 02:00:00:00:66:0$i;"
                                            " ip netns exec %2 busybox udhcpc -f -q -n -i %3 -t 3 -T 1 -s /bin/true"
                                            " >/dev/null 2>&1; done")
                                        .arg(kClients).arg(net.camera, cameraLink)});
    ASSERT_TRUE(clients.waitForStarted()) << "not within 30 s";
    int saves = 0;
    while (clients.state() != QProcess::NotRunning) {
        // The first pass (saves = 0) writes .254 and "02", the next puts the first values back.
        // Both MAC texts are prefixes of the clients' addresses, so either saved state fits all
        // five.
        router->setText(saves % 2 ? "192.0.2.1" : "192.0.2.254");
        mac->setText(saves % 2 ? "02-00" : "02");
        save->click();
        ++saves;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        clients.waitForFinished(10);
    }
    // The loop's exit status is that of its last udhcpc, so this speaks for the fifth client
    // alone; the counts below cover the others.
    EXPECT_EQ(clients.exitCode(), 0);
    EXPECT_GT(saves, 1);
    // 0x66 is 102. The text stops before the sixth byte, the one that differs, so one search
    // counts all five clients.
    EXPECT_EQ(log.count("Reruvere-VID: Dhcp Ack Mac 2 0 0 0 102"), kClients) << log.joined().toStdString();
    EXPECT_EQ(log.count("Reruvere-VID: Dhcp Ack SubNetMask 255 255 255 0"), kClients);
    dialog.StopDhcp();
    EXPECT_EQ(DUZ_DhcpIsOpen(), 0);
}
