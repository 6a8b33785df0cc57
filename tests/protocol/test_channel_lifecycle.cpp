// The command channel's lifecycle and connection pacing: any order of start, stop and
// destruction returns, also when the stop comes before the thread has begun; a camera that
// drops every connection at once is reconnected no faster than failed attempts are retried;
// a stop ends a connect wait the camera never answers;
// the command socket sends without waiting for acknowledgements.
#include "ChannelTestSupport.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ChannelTest;

namespace {

// Aborts the test program with a message when one step takes longer than its limit: a
// stop that never returns shows up as a named failure instead of a test time-out.
// `beforeAbort` ends what would outlive the program (a simulator process).
class Watchdog
{
public:
    Watchdog(int limitMs, std::function<void()> beforeAbort)
        : m_limitMs(limitMs), m_beforeAbort(std::move(beforeAbort)), m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void step(const std::string &label)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_label = label;
        m_started = Clock::now();
    }

private:
    using Clock = std::chrono::steady_clock;
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(100));
            if (!m_done && Clock::now() - m_started > std::chrono::milliseconds(m_limitMs)) {
                std::fprintf(stderr, "step did not return within %d ms: %s\n", m_limitMs, m_label.c_str());
                std::fflush(stderr);
                m_beforeAbort();
                std::abort();
            }
        }
    }
    const int m_limitMs;
    const std::function<void()> m_beforeAbort;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::string m_label = "start";
    Clock::time_point m_started = Clock::now();
    std::thread m_thread;
};

// A loopback port with no listener: every attempt is refused at once.
int refusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// A loopback listener whose accept queue is full and never taken: the kernel drops every
// further connection request, so a connect to it neither succeeds nor fails.
class UnansweredListener
{
public:
    UnansweredListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        // Fill the queue: connections that complete at once are queued; the first one that
        // stays pending shows the queue is full.
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            m_fillers.push_back(fd);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
                continue;
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0) {
                m_port = ntohs(a.sin_port);
                return;
            }
        }
    }
    ~UnansweredListener()
    {
        for (int fd : m_fillers)
            ::close(fd);
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    int m_port = 0;
};

// Requests with this code the camera recorded on the channel's first connection.
int requestsOnFirstConnection(const QString &record, uint32_t code)
{
    int n = 0;
    for (const SimEvent &e : requestsOfConnection(simEvents(record), 0))
        n += e.kind == "request" && e.code == code;
    return n;
}

class ChannelLifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AiMt = false;
        ProgramSettings::publish(); // as the GUI thread does after a change
    }
    void TearDown() override { resetProgramSettings(); }
};

} // namespace

TEST_F(ChannelLifecycle, StartStopDestroySequencesAllReturn)
{
    // Steps, run with no pause between them: S startThread, T stopThread, F setRunFlag(false);
    // every sequence ends with the channel's destruction.
    struct Case
    {
        const char *name;
        const char *steps;
    };
    const std::vector<Case> cases = {
        {"start, stop", "ST"},
        {"start, destroy", "S"},
        {"start, stop, start, stop", "STST"},
        {"start, stop, start, destroy", "STS"},
        {"stop before start", "TST"},
        {"stop without start", "T"},
        {"destroy without start", ""},
        {"double stop", "STT"},
        {"start twice, stop", "SST"},
        {"start twice, destroy", "SS"},
        {"flag cleared, then stop", "SFT"},
        {"flag cleared, start again, destroy", "SFS"},
        {"flag cleared, start again, stop", "SFST"},
    };
    TempAppDir appDir;
    CamSim sim;
    const int listening = sim.startCommand({});
    ASSERT_GT(listening, 0);
    const int refused = refusedPort();
    ASSERT_GT(refused, 0);
    struct Peer
    {
        const char *name;
        int port;
    };
    const Peer peers[] = {{"camera answers", listening}, {"connection refused", refused}};
    ChannelTiming t;
    t.connectTimeoutMs = 1000;
    t.retryPauseSteps = 100;
    t.retryStepMs = 5;
    const int kRounds = 100;

    Watchdog watchdog(30000, [&sim] { sim.stop(); });
    for (const Peer &peer : peers) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(peer.name) + ": " + c.name);
            LogCapture log; // the channel's lines of a thousand runs are not looked at
            for (int round = 0; round < kRounds; ++round) {
                watchdog.step(std::string(peer.name) + ": " + c.name + ", round " + std::to_string(round));
                std::unique_ptr<HaiSiTcpThead> channel(new HaiSiTcpThead);
                channel->setTiming(t);
                channel->setDeviceAddress("127.0.0.1", peer.port);
                bool flagCleared = false;
                for (const char *s = c.steps; *s; ++s) {
                    switch (*s) {
                    case 'S':
                        channel->startThread();
                        break;
                    case 'F':
                        channel->setRunFlag(false);
                        flagCleared = true;
                        break;
                    case 'T':
                        channel->stopThread();
                        EXPECT_FALSE(channel->runFlag()) << "round " << round;
                        // A stop waits for the thread unless the flag was already cleared
                        // without waiting.
                        if (!flagCleared) {
                            EXPECT_FALSE(channel->isRunning()) << "round " << round;
                        }
                        break;
                    }
                }
                channel.reset();
            }
        }
    }
}

TEST_F(ChannelLifecycle, StopEndsAConnectWaitTheCameraNeverAnswers)
{
    // The whole wait is far longer than the test: a stop that had to sit it out would show.
    UnansweredListener camera;
    ASSERT_GT(camera.port(), 0);
    TempAppDir appDir;
    LogCapture log;
    ChannelTiming t;
    t.connectTimeoutMs = 600000;
    HaiSiTcpThead channel;
    channel.setTiming(t);
    channel.setDeviceAddress("127.0.0.1", camera.port());
    SignalLog spy(channel);
    Watchdog watchdog(60000, [] {});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        watchdog.step("stop during the connect wait, round " + std::to_string(round));
        const int attempts = log.count("HaiTcpThead Thread Ready Connect");
        channel.startThread();
        ASSERT_TRUE(waitFor([&] { return log.count("HaiTcpThead Thread Ready Connect") > attempts; }, 30000));
        channel.stopThread();
        EXPECT_FALSE(channel.isRunning());
        EXPECT_EQ(log.count("HaiTcpThead Thread Ready Connect"), attempts + 1);
    }
    EXPECT_EQ(spy.count("SuccessConnect"), 0);
    EXPECT_EQ(log.count("HaiTcpThead Out"), 3);
}

TEST_F(ChannelLifecycle, CameraThatDropsEveryConnectionIsPacedLikeAFailedAttempt)
{
    // accept-close: closed as soon as accepted; disconnect: closed after the first request.
    for (const char *fault : {"accept-close", "disconnect"}) {
        SCOPED_TRACE(fault);
        TempAppDir appDir;
        QTemporaryDir dir;
        const QString record = dir.filePath("record.jsonl");
        CamSim sim;
        const int port = sim.startCommand({"--fault", fault, "--record", record});
        ASSERT_GT(port, 0);
        LogCapture log;
        ChannelTiming t;
        t.connectTimeoutMs = 1000;
        t.retryPauseSteps = 10;
        t.retryStepMs = 10;
        const int pauseMs = t.retryPauseSteps * t.retryStepMs;
        HaiSiTcpThead channel;
        channel.setTiming(t);
        channel.setDeviceAddress("127.0.0.1", port);
        SignalLog spy(channel);
        QElapsedTimer window;
        window.start();
        channel.startThread();
        ASSERT_TRUE(waitFor([&] { return spy.count("SuccessConnect") >= 6; }, 30000));
        channel.stopThread();
        const qint64 windowMs = window.elapsed();

        // Every connection the channel made reached the camera, and each was announced once
        // and ended once.
        const int made = spy.count("SuccessConnect");
        ASSERT_TRUE(waitFor([&] { return connections(simEvents(record)) >= made; }, 10000));
        EXPECT_EQ(connections(simEvents(record)), made);
        EXPECT_EQ(spy.count("EnableMutiDataThread(false)"), made);
        // The stop may end the last connection before the camera drops it.
        EXPECT_GE(log.count("HaiTcpThead Tcp Break!"), made - 1);
        EXPECT_LE(log.count("HaiTcpThead Tcp Break!"), made);
        // Each connection after the first waited one full pause: a slow machine makes fewer,
        // never more.
        EXPECT_LE(made, windowMs / pauseMs + 1) << "window " << windowMs << " ms";
        EXPECT_EQ(log.count("Heart Break"), 0);
    }
}

TEST_F(ChannelLifecycle, CommandSocketSendsWithoutDelay)
{
    TempAppDir appDir;
    QTemporaryDir dir;
    const QString record = dir.filePath("record.jsonl");
    CamSim sim;
    // A camera that reads and records every request and answers none.
    const int port = sim.startCommand({"--fault", "silence", "--record", record});
    ASSERT_GT(port, 0);
    LogCapture log;
    HaiSiTcpThead channel;
    EXPECT_EQ(channel.socketDescriptor(), -1);
    channel.setDeviceAddress("127.0.0.1", port);
    channel.startThread();
    auto requests = [&](uint32_t code) { return requestsOnFirstConnection(record, code); };
    // The greeting has arrived (its last frame is the correction switch).
    ASSERT_TRUE(waitFor([&] { return requests(20014) == 1; }, 10000));

    const qintptr fd = channel.socketDescriptor();
    ASSERT_GE(fd, 0);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);

    // Queued requests all leave although none is answered.
    const int kQueued = 40;
    for (int i = 0; i < kQueued; ++i)
        channel.Send_DoZero();
    EXPECT_TRUE(waitFor([&] { return requests(10009) == kQueued; }, 20000)) << requests(10009);
    channel.stopThread();
    EXPECT_EQ(requests(10009), kQueued);
    EXPECT_EQ(connections(simEvents(record)), 1);
    EXPECT_EQ(channel.socketDescriptor(), -1);
}

// Whoever sees the channel connected may queue at once: the requests left from before the
// connection are cleared before it is reported, never after.
TEST_F(ChannelLifecycle, ARequestQueuedOnConnectionIsSent)
{
    TempAppDir appDir;
    QTemporaryDir dir;
    const QString record = dir.filePath("record.jsonl");
    CamSim sim;
    const int port = sim.startCommand({"--record", record});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    std::atomic<bool> connectedWhenReported{false};
    QObject::connect(
        &channel, &HaiSiTcpThead::signal_SuccessConnect, &channel,
        [&] {
            connectedWhenReported.store(channel.isConnected());
            channel.Send_DoZero();
        },
        Qt::DirectConnection);
    channel.setDeviceAddress("127.0.0.1", port);
    channel.startThread();
    auto requests = [&](uint32_t code) { return requestsOnFirstConnection(record, code); };
    EXPECT_TRUE(waitFor([&] { return requests(10009) == 1; }, 20000));
    EXPECT_TRUE(connectedWhenReported.load());
    channel.stopThread();
}
