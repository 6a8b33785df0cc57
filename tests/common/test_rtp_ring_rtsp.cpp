// The interleaved-RTP ring against a real RTSP-over-TCP session: GStreamer's RTSP server,
// captured by tshark; the ring must yield exactly the RTP packets tshark lists.
#include "InterleavedRtpRing.h"
#include "RtpRuleForTests.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <random>

// The script records one session as a raw byte stream plus tshark's list of its RTP packets. The
// stream is replayed through the ring in random pieces, and each packet taken out is compared with
// the list entry at the same position.
TEST(InterleavedRtpRingRtsp, YieldsThePacketsTsharkLists)
{
    QTemporaryDir dir;
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(MORAVEL_PYTHON, {MORAVEL_SOURCE_DIR "/tests/sim/rtsp_tcp_capture.py", "--out-dir", dir.path(),
                               "--seconds", "2"});
    ASSERT_TRUE(sim.waitForFinished(60000)) << "not within 60 s";
    // Exit code 77 is the script's way of saying that its tools are missing. It must be tested
    // before the check for 0, or a skip would count as a failure.
    if (sim.exitCode() == 77)
        GTEST_SKIP() << "GStreamer's RTSP server or tshark capture is not available";
    ASSERT_EQ(sim.exitCode(), 0);

    QFile streamFile(dir.filePath("stream.bin"));
    QFile listFile(dir.filePath("rtp.tsv"));
    ASSERT_TRUE(streamFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    const QByteArray stream = streamFile.readAll();
    struct Listed
    {
        quint32 seq, timestamp, ssrc;
        int length;
    };
    std::vector<Listed> listed;
    for (const QByteArray &line : listFile.readAll().split('\n')) {
        const QList<QByteArray> cols = line.split('\t');
        // The columns are sequence, timestamp, SSRC and length, in decimal. The empty piece after
        // a final newline has one column and is dropped here.
        if (cols.size() == 4)
            listed.push_back({cols[0].toUInt(), cols[1].toUInt(), cols[2].toUInt(), cols[3].toInt()});
    }
    ASSERT_GT(listed.size(), 50u) << "the session carried too few packets to say anything";

    // Each seed cuts the stream differently, into pieces of 1 to 3000 bytes, so that packets and
    // their framing are split at varying places. A fixed seed makes a failure repeatable.
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto ring = std::make_unique<InterleavedRtpRing>(rtpVersion2Type96);
        std::vector<char> dest(InterleavedRtpRing::MaxPacket);
        const bool go = true;
        size_t next = 0;
        int pos = 0;
        while (pos < stream.size()) {
            const int piece = std::min<int>(int(rng() % 3000) + 1, stream.size() - pos);
            ASSERT_TRUE(ring->append(stream.constData() + pos, piece));
            pos += piece;
            int len = 0;
            // One piece can complete several packets, so the ring is emptied before more is
            // appended.
            while (ring->takePacket(dest.data(), &len, &go)) {
                // Has to stop the test, because listed[next] is read right after it.
                ASSERT_LT(next, listed.size()) << "more packets than tshark lists";
                const auto *p = reinterpret_cast<const uint8_t *>(dest.data());
                const Listed &want = listed[next];
                EXPECT_EQ(len, want.length) << "packet " << next;
                // RTP header fields are big-endian: sequence at byte 2, timestamp at 4, SSRC at 8.
                // The top byte is widened to quint32 first, so the shift by 24 cannot run into a
                // sign bit.
                EXPECT_EQ(quint32((p[2] << 8) | p[3]), want.seq) << "packet " << next;
                EXPECT_EQ((quint32(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7], want.timestamp) << "packet " << next;
                EXPECT_EQ((quint32(p[8]) << 24) | (p[9] << 16) | (p[10] << 8) | p[11], want.ssrc) << "packet " << next;
                ++next;
            }
        }
        // The loop above catches surplus or wrong packets; this catches packets missing at the
        // end.
        EXPECT_EQ(next, listed.size()) << "seed " << seed;
    }
}
