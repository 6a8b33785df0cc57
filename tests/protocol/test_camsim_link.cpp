// The reassembly against the camera simulator on loopback: messages the simulator cuts into
// transfer frames and writes with each fault mode pop byte-identical, and the simulator's
// records hold the exact request bytes we sent.
#include "CamSim.h"
#include "CommandCodes.h"
#include "LogCapture.h"
#include "PacketProto.h"
#include "RealInfoBlock.h"
#include "ReplyFrameAssembler.h"
#include "TransferFrames.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Message
{
    uint32_t code;
    std::vector<uint8_t> bytes;
};

class Connection
{
public:
    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool open(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    bool send(const std::vector<uint8_t> &bytes)
    {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // Reads up to `count` messages within `timeoutMs`; sets `closed` when the peer closed.
    std::vector<Message> receive(ReplyFrameAssembler &a, size_t count, int timeoutMs)
    {
        std::vector<Message> messages;
        std::unique_ptr<uint8_t[]> out(new uint8_t[TRANS_FRAME_HEADER::kMaxMessage]);
        std::vector<uint8_t> chunk(65536);
        QElapsedTimer timer;
        timer.start();
        while (messages.size() < count && timer.elapsed() < timeoutMs) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (n <= 0) {
                closed = true;
                break;
            }
            a.push(chunk.data(), long(n));
            uint32_t length = 0, code = 0;
            while (a.pop(out.get(), &length, &code) >= 0)
                messages.push_back({code, std::vector<uint8_t>(out.get(), out.get() + length)});
        }
        return messages;
    }

    int fd = -1;
    bool closed = false;
};

std::vector<uint8_t> request(uint32_t code, std::vector<uint8_t> payload = {})
{
    std::vector<uint8_t> frame(payload.size() + 10);
    frame.resize(qj_PacketMake(frame.data(), payload.empty() ? nullptr : payload.data(), code, 0, payload.size()));
    return frame;
}

QStringList recordedRequests(const QString &path)
{
    QStringList hex;
    for (const QJsonObject &o : CamSim::records(path))
        if (o.value("kind").toString() == "request")
            hex << o.value("hex").toString();
    return hex;
}

QString hexOf(const std::vector<uint8_t> &b)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())).toHex());
}

} // namespace

TEST(CamSimLink, MessagesPopByteIdenticalInEveryWriteMode)
{
    struct Case
    {
        const char *fault;
        int pushSize;
    };
    const Case cases[] = {
        {"none", 640 * 480 * 2},
        {"garbage", 640 * 480 * 2},
        {"oversized", 100000},
        {"split", 6000},
    };
    LogCapture log; // the rejected hostile headers are logged; keep the output short
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QTemporaryDir dir;
        const QString record = dir.filePath("record.jsonl");
        CamSim sim;
        const int port = sim.startCommand({"--fault", c.fault, "--record", record, "--push",
                                           QStringLiteral("1:%1").arg(c.pushSize), "--reply",
                                           "0x8000000F=0x100F:1704"});
        ASSERT_GT(port, 0);
        Connection conn;
        ASSERT_TRUE(conn.open(port));
        const auto getInfo = request(COMMAND_GET_DEVICE_INFO);
        ASSERT_TRUE(conn.send(getInfo));
        ReplyFrameAssembler a;
        ASSERT_EQ(a.init(), 0);
        const auto messages = conn.receive(a, 2, 20000);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].code, 1u);
        EXPECT_TRUE(messages[0].bytes == TransferFrames::pattern(size_t(c.pushSize)));
        EXPECT_EQ(messages[1].code, 0x100Fu);
        EXPECT_TRUE(messages[1].bytes == TransferFrames::pattern(1704));
        if (QString(c.fault) == "oversized") {
            EXPECT_GT(a.rejectedHeaders(), 0u);
        }
        sim.stop();
        EXPECT_EQ(recordedRequests(record), QStringList{hexOf(getInfo)});
    }
}

TEST(CamSimLink, SilenceDisconnectAndSlowReads)
{
    QTemporaryDir dir;
    {
        const QString record = dir.filePath("silence.jsonl");
        CamSim sim;
        const int port = sim.startCommand({"--fault", "silence", "--record", record});
        ASSERT_GT(port, 0);
        Connection conn;
        ASSERT_TRUE(conn.open(port));
        ASSERT_TRUE(conn.send(request(COMMAND_GET_DEVICE_INFO)));
        ReplyFrameAssembler a;
        ASSERT_EQ(a.init(), 0);
        EXPECT_TRUE(conn.receive(a, 1, 300).empty());
        EXPECT_FALSE(conn.closed);
        sim.stop();
        EXPECT_EQ(recordedRequests(record).size(), 1);
    }
    {
        CamSim sim;
        const int port = sim.startCommand({"--fault", "disconnect"});
        ASSERT_GT(port, 0);
        Connection conn;
        ASSERT_TRUE(conn.open(port));
        ASSERT_TRUE(conn.send(request(COMMAND_GET_DEVICE_INFO)));
        ReplyFrameAssembler a;
        ASSERT_EQ(a.init(), 0);
        conn.receive(a, 1, 5000);
        EXPECT_TRUE(conn.closed);
    }
    {
        const QString record = dir.filePath("slow.jsonl");
        CamSim sim;
        const int port = sim.startCommand({"--fault", "slow-read", "--slow-delay", "0.0005", "--record", record});
        ASSERT_GT(port, 0);
        Connection conn;
        ASSERT_TRUE(conn.open(port));
        std::vector<uint8_t> burst;
        QStringList expected;
        for (uint8_t i = 0; i < 20; ++i) {
            const auto frame = request(COMMAND_SET_COLORRULE, {i});
            burst.insert(burst.end(), frame.begin(), frame.end());
            expected << hexOf(frame);
        }
        ASSERT_TRUE(conn.send(burst));
        QElapsedTimer timer;
        timer.start();
        while (recordedRequests(record).size() < 20 && timer.elapsed() < 10000)
            ::usleep(20000);
        sim.stop();
        EXPECT_EQ(recordedRequests(record), expected);
    }
}

// A real-time block written by the simulator's own encoder reads back with its counts.
TEST(CamSimLink, RealTimeBlockFromTheSimulator)
{
    CamSim sim;
    const int port = sim.startCommand({"--push-block", "3,2,4"});
    ASSERT_GT(port, 0);
    Connection conn;
    ASSERT_TRUE(conn.open(port));
    ReplyFrameAssembler a;
    ASSERT_EQ(a.init(), 0);
    const auto messages = conn.receive(a, 1, 10000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, 4u);
    RealInfoBlock block;
    QString error;
    ASSERT_TRUE(RealInfoBlock::read(messages[0].bytes.data(), messages[0].bytes.size(), block, &error))
        << error.toStdString();
    ASSERT_EQ(block.points.size(), 3u);
    ASSERT_EQ(block.lines.size(), 2u);
    ASSERT_EQ(block.rects.size(), 4u);
    EXPECT_EQ(block.points[2].stPt.x, 20);
    EXPECT_EQ(block.points[2].stPt.y, 2);
    EXPECT_FLOAT_EQ(block.points[2].Temper, 22.0f);
    EXPECT_EQ(block.points[2].EmissX1000, 990);
    EXPECT_EQ(block.points[2].AlarmType.enAlarmType, 4u);
    EXPECT_FLOAT_EQ(block.points[2].AlarmType.LowTemper, -273.5f);
    EXPECT_EQ(block.lines[1].EndPt.x, 11);
    EXPECT_EQ(block.rects[3].DownRight.y, 23);
    EXPECT_EQ(block.imageInfo.InstrumentType, 10600u);
    EXPECT_EQ(block.imageInfo.stResolution[RESOLUTION_TYPE_ORIGINAL].x, 640);
    EXPECT_EQ(block.head.version, 1000u);
    EXPECT_FALSE(block.hasAux);
}
