// probeMulticastDevices inside network namespaces made by the test: true when camsim answers
// the LAN search, false when nothing answers.

#include "CamSim.h"
#include "NetnsPair.h"
#include "NetworkProbe.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {
// Runs the probe on a thread that has entered the namespace.
bool probeIn(const QString &netns, int *status)
{
    bool answered = false;
    *status = -1;
    // setns() with CLONE_NEWNET moves only the calling thread. A thread made for one probe leaves
    // the test itself in its own network, with no need to switch back.
    std::thread t([&] {
        const int fd = ::open(("/run/netns/" + netns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        if (::setns(fd, CLONE_NEWNET) == 0) {
            *status = 0;
            answered = probeMulticastDevices(3000);
        }
        ::close(fd);
    });
    // Joining before the return makes it valid to read the variables that the thread wrote.
    t.join();
    return answered;
}
} // namespace

TEST(LanProbe, TrueWithCamsimAnsweringFalseWithout)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root; LAN probe test skipped";
    NetnsPair net("mvpr", "mp");
    if (!net.created)
        GTEST_SKIP() << "network namespaces cannot be created here; LAN probe test skipped";
    ASSERT_TRUE(net.ready) << "namespace set-up failed at: " << net.failedStep.toStdString();

    int status = -1;
    // The silent case runs before the simulator starts. The status check after it tells a true "no
    // answer" from a thread that never entered the namespace, which also returns false.
    EXPECT_FALSE(probeIn(net.client, &status));
    ASSERT_EQ(status, 0);

    QTemporaryDir dir;
    CamSim sim;
    ASSERT_TRUE(sim.start({"--no-command", "--search-adapter", "192.0.2.1", "--record",
                           dir.filePath("search.jsonl")},
                          net.camera));
    // The simulator must be listening first, or the search could go out before anything can
    // answer.
    ASSERT_FALSE(sim.waitLine("camsim search ready").isNull());
    EXPECT_TRUE(probeIn(net.client, &status));
    ASSERT_EQ(status, 0);
    sim.stop();
}
