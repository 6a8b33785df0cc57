// The measurement-object client against the camera simulator's measurement connection:
// fragments written whole, with garbage between frames and split at every byte.
#include "CamSim.h"
#include "MoSession.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Holds the test's TCP descriptor and closes it on scope exit. Its two static functions take the
// object back through the user pointer, so they can be handed to qj_MOOpen as plain callbacks.
struct Socket
{
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    static int receive(void *user, uint8_t *buffer, int max)
    {
        auto *s = static_cast<Socket *>(user);
        // The 20 ms limit returns control to the caller when nothing arrives, so the receive loop
        // in the test can go on checking its own deadline.
        pollfd p{s->fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            return 0;
        return int(::recv(s->fd, buffer, size_t(max), 0));
    }
    static int send(void *user, const uint8_t *frame, int length)
    {
        auto *s = static_cast<Socket *>(user);
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the test program. A short write counts as failure too.
        return ::send(s->fd, frame, size_t(length), MSG_NOSIGNAL) == length;
    }
};

// The pushed payloads are compared with this formula, so both sides must keep it. Since 131 is
// odd, the bytes repeat only after 256 positions (7, 138, 13, ...), and a lost or shifted byte
// shows up.
std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 131 + 7);
    return v;
}

} // namespace

TEST(MoLink, MessagesAndBlockFromTheSimulator)
{
    for (const char *fault : {"none", "garbage", "split"}) {
        SCOPED_TRACE(fault);
        QTemporaryDir dir;
        const QString record = dir.filePath("measure.jsonl");
        CamSim sim;
        // Port 0 leaves the choice to the system, so the real port has to be read from the
        // simulator's output. The block counts 3,2,1 are why point 3 and box 1 are out of range
        // below.
        ASSERT_TRUE(sim.start({"--no-command", "--measure-port", "0", "--fault", fault, "--record", record,
                               "--mo-push", "2:2561", "--mo-push", "1:20000", "--mo-block", "3,2,1"}));
        const int port = sim.waitLine("camsim measure port ").toInt();
        ASSERT_GT(port, 0);
        Socket socket;
        socket.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(socket.fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);

        qj_MOSession *h = nullptr;
        ASSERT_EQ(qj_MOOpen(&h, &Socket::receive, &Socket::send, &socket), MO_OK);
        MT_POINT spot{};
        QElapsedTimer timer;
        timer.start();
        // Frames may arrive in pieces, so the stream is pumped until point 2 can be read or 15 s
        // pass. Nothing later calls qj_MORecvStream, so both pushed packets must also have arrived
        // by then.
        while (qj_MOGetPoint(h, 2, &spot) != MO_OK && timer.elapsed() < 15000)
            qj_MORecvStream(h);
        ASSERT_EQ(qj_MOGetPoint(h, 2, &spot), MO_OK);
        EXPECT_EQ(spot.stPt.x, 20);
        EXPECT_FLOAT_EQ(spot.Temper, 22.0f);
        EXPECT_EQ(qj_MOGetPoint(h, 3, &spot), MO_OUT_OF_RANGE);
        MT_RECT box{};
        EXPECT_EQ(qj_MOGetRect(h, 0, &box), MO_OK);
        EXPECT_EQ(box.DownRight.x, 20);
        EXPECT_EQ(qj_MOGetRect(h, 1, &box), MO_OUT_OF_RANGE);
        uint16_t width = 0, height = 0;
        EXPECT_EQ(qj_MOGetGlobalInfo1(h, 2, &width, &height), MO_OK);
        EXPECT_EQ(width, 640);

        size_t length = 0;
        const uint8_t *calibration = qj_MOGetPacketCh2(h, &length);
        ASSERT_NE(calibration, nullptr);
        EXPECT_TRUE(std::vector<uint8_t>(calibration, calibration + length) == pattern(2561));
        const uint8_t *raw = qj_MOGetPacketCh1(h, &length);
        ASSERT_NE(raw, nullptr);
        EXPECT_TRUE(std::vector<uint8_t>(raw, raw + length) == pattern(20000));

        EXPECT_EQ(qj_MORealtimeStart(h), MO_OK);
        EXPECT_EQ(qj_MOSetColorRule(h, 3), MO_OK);
        qj_MOClose(h);
        QStringList requests;
        timer.restart();
        // The simulator records in its own time, so the file is polled for up to 5 s. Each pass
        // reads it from the beginning, which is why the list is cleared first.
        while (requests.size() < 2 && timer.elapsed() < 5000) {
            requests.clear();
            for (const QJsonObject &o : CamSim::records(record))
                if (o.value("kind").toString() == "request")
                    requests << o.value("hex").toString();
            ::usleep(10000);
        }
        // real-time start (code 3, no payload) and palette 3 (code 10004)
        EXPECT_EQ(requests, (QStringList{"ff0000000300000000ff", "ff000100142700000303ff"}));
        sim.stop();
    }
}
