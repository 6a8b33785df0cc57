// LAN search inside network namespaces made by the test: the camera simulator answers the
// probe on port 20007 with a badly summed answer, then good ones; tshark sees the probe.
#include "ChannelTestSupport.h"
#include "NetnsPair.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace {

std::mutex g_lock;
std::vector<std::vector<uint8_t>> g_answers;
void onAnswer(const uint8_t *payload)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_answers.emplace_back(payload, payload + 220);
}

void onIgnored(const uint8_t *) {}

double wallSeconds()
{
    using namespace std::chrono;
    return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}

TEST(ChannelSearch, OneCallbackPerCameraInOneSecond)
{
    ASSERT_EQ(::geteuid(), 0u) << "network namespaces need root";
    NetnsPair net("mvcs", "mc");
    ASSERT_TRUE(net.ready) << "namespace set-up failed at: " << net.failedStep.toStdString();

    QTemporaryDir dir;
    const QString record = dir.filePath("search.jsonl");
    const QString capture = dir.filePath("probe.pcap");
    CamSim sim;
    ASSERT_TRUE(sim.start({"--no-command", "--channel-search", "192.0.2.1", "--channel-search-answer", "badsum",
                           "--channel-search-answer", "tag116", "--channel-search-answer", "good", "--record", record},
                          net.camera));
    ASSERT_FALSE(sim.waitLine("camsim channel search ready").isNull());

    QProcess tshark;
    tshark.setProcessChannelMode(QProcess::MergedChannels);
    tshark.start("ip", {"netns", "exec", net.client, "tshark", "-l", "-i", net.hostLink, "-c", "1", "-f",
                        "udp dst port 20007", "-w", capture});
    ASSERT_TRUE(tshark.waitForStarted(10000)) << "not within 10 s";
    QByteArray out;
    ASSERT_TRUE(waitFor([&] {
        tshark.waitForReadyRead(50);
        out += tshark.readAll();
        return out.contains("Capturing on");
    }, 30000)) << out.toStdString();

    double ended = 0;
    LogLines log;
    ChannelSetLogHook([&](const char *line) {
        if (std::strstr(line, "End Search Device"))
            ended = wallSeconds();
    });
    g_answers.clear();
    auto search = [&](CHANNEL_SEARCH_CB cb) {
        int32_t started = 0;
        std::thread([&] {
            const int fd = ::open(("/run/netns/" + net.client).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0)
                started = DUZ_SearchDevice(cb);
            if (fd >= 0)
                ::close(fd);
        }).join();
        return started;
    };
    ASSERT_EQ(search(&onAnswer), 1);
    ASSERT_TRUE(waitFor([&] { return ended > 0; }, 10000));
    ChannelSetLogHook(nullptr);

    // One callback for the camera's address: the bad sum skipped without hiding the good
    // answers, the duplicates skipped; the newer record converted to the older layout.
    {
        std::lock_guard<std::mutex> guard(g_lock);
        ASSERT_EQ(g_answers.size(), 1u);
        const std::vector<uint8_t> &p = g_answers[0];
        EXPECT_EQ(0, std::memcmp(p.data() + 116, "BVRQ", 4));
        for (int i = 124; i < 204; ++i)
            EXPECT_EQ(p[size_t(i)], uint8_t((i + 4) % 251)) << i;
        for (int i = 204; i < 220; ++i)
            EXPECT_EQ(p[size_t(i)], 0) << i;
    }
    // The search ends 1.0 to 1.2 s after the probe while answers keep coming.
    double probe = 0;
    QByteArray probeBytes;
    for (const QJsonObject &o : CamSim::records(record))
        if (o.value("link").toString() == "channel-search" && o.value("kind").toString() == "request") {
            probe = o.value("t").toDouble();
            probeBytes = QByteArray::fromHex(o.value("hex").toString().toLatin1());
        }
    ASSERT_GT(probe, 0);
    EXPECT_GE(ended - probe, 0.95);
    EXPECT_LE(ended - probe, 1.2);
    const QByteArray expected = QByteArray("BVRQ") + QByteArray::fromHex("00000C0000000000");
    EXPECT_EQ(probeBytes, expected);

    // The probe on the wire, as tshark decodes it. The capture may have begun a moment after
    // its start line, so further searches send further probes until it has one.
    for (int i = 0; i < 10 && !tshark.waitForFinished(2000); ++i)
        search(&onIgnored);
    ASSERT_EQ(tshark.state(), QProcess::NotRunning);
    QProcess read;
    read.start("tshark", {"-r", capture, "-T", "fields", "-e", "ip.dst", "-e", "udp.dstport", "-e", "data.data"});
    ASSERT_TRUE(read.waitForFinished(30000)) << "not within 30 s";
    QList<QByteArray> fields = read.readAllStandardOutput().trimmed().split('\t');
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], "239.255.255.255");
    EXPECT_EQ(fields[1], "20007");
    EXPECT_EQ(QByteArray::fromHex(fields[2].replace(":", "")), expected);
    sim.stop();
}

} // namespace
