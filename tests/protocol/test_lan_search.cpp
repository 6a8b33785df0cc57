// LAN search: the request bytes, the answer rules, and an answer the simulator sends to the
// group inside network namespaces made by the test, received by our socket.
#include "CamSim.h"
#include "LanSearchFrame.h"
#include "LanSearchSocket.h"
#include "NetnsPair.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

TEST(LanSearchFrame, RequestBytes)
{
    const QByteArray expected = QByteArray("BVRQ") + QByteArray::fromHex("00000C0000000000");
    EXPECT_EQ(LanSearchFrame::request(), expected);
}

TEST(LanSearchFrame, AnswerRules)
{
    const QByteArray answer = LanSearchFrame::answer(QByteArray::fromHex("01020304"));
    ASSERT_EQ(answer.size(), 16);
    EXPECT_EQ(answer.mid(10, 2), QByteArray::fromHex("0A00"));
    auto with = [](QByteArray d, int at, const char *hex) {
        const QByteArray b = QByteArray::fromHex(hex);
        d.replace(at, b.size(), b);
        return d;
    };
    const QByteArray long300 = LanSearchFrame::answer(QByteArray(288, '\x05'));
    struct Case
    {
        const char *what;
        QByteArray datagram;
        bool answer;
    };
    const Case cases[] = {
        {"payload 01 02 03 04 with checksum 10", answer, true},
        {"the same with checksum 11", with(answer, 10, "0B00"), false},
        {"total 300, 299 bytes arrived", long300.left(299), false},
        {"total 300, 300 bytes", long300, true},
        {"12 bytes, empty payload", LanSearchFrame::request(), true},
        {"word at offset 4 not 0", with(answer, 4, "0100"), false},
        {"payload length not total - 12", with(answer, 8, "0300"), false},
        {"wrong tag", with(answer, 0, "42565258"), false},
        {"shorter than a header", answer.left(11), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LanSearchFrame::isAnswer(c.datagram), c.answer);
    }
}

namespace {

// Opens the socket from a thread that has entered the namespace, so the socket belongs to it.
bool openInNamespace(LanSearchSocket &socket, const QString &netns, const QString &adapter)
{
    bool ok = false;
    std::thread t([&] {
        const int fd = ::open(("/run/netns/" + netns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        if (::setns(fd, CLONE_NEWNET) == 0)
            ok = socket.open(adapter);
        ::close(fd);
    });
    t.join();
    return ok;
}

} // namespace

TEST(LanSearchNetns, AnswerToTheGroupReachesOurSocket)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root; LAN search namespace test skipped";
    NetnsPair net("mvls", "mv");
    if (!net.created)
        GTEST_SKIP() << "network namespaces cannot be created here; LAN search namespace test skipped";
    ASSERT_TRUE(net.ready) << "namespace set-up failed at: " << net.failedStep.toStdString();

    QTemporaryDir dir;
    const QString record = dir.filePath("search.jsonl");
    const QByteArray payload = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10") + QByteArray(120, 'M');
    CamSim sim;
    ASSERT_TRUE(sim.start({"--no-command", "--search-adapter", "192.0.2.1", "--record", record,
                           "--search-payload", QString::fromLatin1(payload.toHex())},
                          net.camera));
    ASSERT_FALSE(sim.waitLine("camsim search ready").isNull());

    LanSearchSocket socket;
    ASSERT_TRUE(openInNamespace(socket, net.client, "192.0.2.2"));
    ASSERT_TRUE(socket.sendRequest());
    QByteArray answer;
    QString sender;
    ASSERT_TRUE(socket.receiveAnswer(5000, &answer, &sender));
    EXPECT_EQ(sender, "192.0.2.1");
    EXPECT_EQ(answer, LanSearchFrame::answer(payload));
    EXPECT_EQ(answer.mid(LanSearchFrame::kHeaderSize), payload);
    sim.stop();

    QStringList requests;
    for (const QJsonObject &o : CamSim::records(record))
        if (o.value("link").toString() == "search")
            requests << o.value("hex").toString();
    EXPECT_EQ(requests, QStringList{QString::fromLatin1(LanSearchFrame::request().toHex())});
}
