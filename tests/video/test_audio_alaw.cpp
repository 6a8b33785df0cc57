// A-law decoding and the audio queue: every code against ffmpeg's decoder, the datagram
// checks, whole-period pops and the full policy.
#include "RtpAudioPackets.h"
#include "RtpTestUtil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int16_t sampleAt(const Bytes &b, size_t i)
{
    return static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
}

Bytes popAll(RtpAudioPackets &q)
{
    Bytes out(static_cast<size_t>(q.BufferedBytes()));
    if (!out.empty()) {
        EXPECT_TRUE(q.Pop(out.data(), static_cast<int>(out.size())));
    }
    return out;
}

TEST(Alaw, AllCodesDecodeAsFfmpegDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray codes;
    for (int c = 0; c < 256; ++c)
        codes.append(static_cast<char>(c));
    QFile f(dir.filePath("codes.alaw"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(codes);
    f.close();
    QProcess ff;
    ff.start("ffmpeg", {"-nostdin", "-v", "error", "-f", "alaw", "-ar", "8000", "-ac", "1", "-i", f.fileName(),
                        "-f", "s16le", "-"});
    ASSERT_TRUE(ff.waitForFinished(30000)) << "not within 30 s";
    const QByteArray pcm = ff.readAllStandardOutput();
    ASSERT_EQ(pcm.size(), 512) << ff.readAllStandardError().toStdString();
    for (int c = 0; c < 256; ++c) {
        const auto expected = static_cast<int16_t>(static_cast<uint8_t>(pcm[2 * c]) | (static_cast<uint8_t>(pcm[2 * c + 1]) << 8));
        EXPECT_EQ(RtpAudioPackets::DecodeAlaw(static_cast<uint8_t>(c)), expected) << "code " << c;
    }
}

TEST(Alaw, KnownValues)
{
    struct Row { uint8_t code; int16_t value; };
    const Row rows[] = {{0xD5, 8}, {0x55, -8}, {0x80, 5504}, {0x00, -5504}, {0xAA, 32256}, {0x2A, -32256}};
    for (const Row &r : rows)
        EXPECT_EQ(RtpAudioPackets::DecodeAlaw(r.code), r.value) << int(r.code);
}

TEST(AudioQueue, DatagramChecks)
{
    struct Row { const char *name; Bytes datagram; int addedBytes; const char *log; };
    const Row rows[] = {
        {"332_bytes_add_640", rtp(false, 97, 1, repeat(0xD5, 320)), 640, nullptr},
        {"13_bytes_add_2", rtp(false, 97, 1, {0xD5}), 2, nullptr},
        {"12_bytes_dropped", rtp(false, 97, 1, {}), 0, "Reruvere-VID: Warning rtp Audio Len <= sizeof(RTP_FIXED_HEADER)"},
        {"10240_bytes_taken", rtp(false, 97, 1, repeat(0xD5, 10228)), 20456, nullptr},
        {"10241_bytes_dropped", rtp(false, 97, 1, repeat(0xD5, 10229)), 0, "Reruvere-VID: Warning rtp Audio Len > 10*1024"},
        {"payload_type_96_dropped", rtp(false, 96, 1, repeat(0xD5, 20)), 0, "Reruvere-VID: Warning!  unknown rtp Audio  97?"},
        {"marker_bit_ignored", rtp(true, 97, 1, repeat(0xD5, 4)), 8, nullptr},
        {"csrc_skipped", rtp(false, 97, 1, cat({{9, 9, 9, 9}, repeat(0xD5, 4)}), 0x81), 8, nullptr},
        {"padding_removed", rtp(false, 97, 1, cat({repeat(0xD5, 4), {0, 2}}), 0xA0), 8, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        RtpAudioPackets q;
        LogCapture log;
        q.Push(r.datagram.data(), static_cast<int>(r.datagram.size()));
        EXPECT_EQ(q.BufferedBytes(), r.addedBytes);
        if (r.log) {
            EXPECT_TRUE(log.contains(r.log)) << log.lines().join('|').toStdString();
        } else {
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('|').toStdString();
        }
        const Bytes pcm = popAll(q);
        for (size_t i = 0; i < pcm.size() / 2; ++i)
            ASSERT_EQ(sampleAt(pcm, i), 8);
    }
}

TEST(AudioQueue, PopTakesExactlyNOrNothing)
{
    RtpAudioPackets q;
    Bytes out(640);
    EXPECT_FALSE(q.Pop(out.data(), 640));  // nothing pushed yet
    Bytes codes(319);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<uint8_t>(i);
    Bytes d = rtp(false, 97, 1, codes);
    d.push_back(0x80);  // 320 codes: 640 bytes
    q.Push(d.data(), static_cast<int>(d.size()));
    ASSERT_EQ(q.BufferedBytes(), 640);
    Bytes one(1);
    ASSERT_TRUE(q.Pop(one.data(), 1));  // 639 left
    EXPECT_FALSE(q.Pop(out.data(), 640));
    EXPECT_EQ(q.BufferedBytes(), 639);
    ASSERT_TRUE(q.Pop(out.data(), 639));
    EXPECT_EQ(q.BufferedBytes(), 0);
    // Bytes come out in order: low byte of sample 0 was taken alone.
    EXPECT_EQ(one[0], static_cast<uint8_t>(RtpAudioPackets::DecodeAlaw(0) & 0xFF));
    EXPECT_EQ(static_cast<int16_t>(out[637] | (out[638] << 8)), RtpAudioPackets::DecodeAlaw(0x80));
}

TEST(AudioQueue, FullQueueDropsNewSoundAndKeepsUnreadSamples)
{
    RtpAudioPackets q;
    LogCapture log;
    const Bytes d = rtp(false, 97, 1, repeat(0x2A, 10000));  // 20000 bytes of -32256
    int pushed = 0;
    while (q.BufferedBytes() + 20000 <= RtpAudioPackets::kRingSize - 1) {
        q.Push(d.data(), static_cast<int>(d.size()));
        ++pushed;
    }
    const int before = q.BufferedBytes();
    EXPECT_EQ(before, pushed * 20000);
    const Bytes other = rtp(false, 97, 2, repeat(0xAA, 10000));
    q.Push(other.data(), static_cast<int>(other.size()));
    q.Push(other.data(), static_cast<int>(other.size()));
    EXPECT_EQ(q.BufferedBytes(), before);
    EXPECT_EQ(q.DroppedDatagrams(), 2u);
    EXPECT_EQ(log.lines().filter("queue full").size(), 1);
    const Bytes pcm = popAll(q);
    for (size_t i = 0; i < pcm.size() / 2; ++i)
        ASSERT_EQ(sampleAt(pcm, i), -32256);
    // Room again: the wrap keeps the order.
    q.Push(other.data(), static_cast<int>(other.size()));
    const Bytes after = popAll(q);
    ASSERT_EQ(after.size(), 20000u);
    for (size_t i = 0; i < after.size() / 2; ++i)
        ASSERT_EQ(sampleAt(after, i), 32256);
}

TEST(AudioQueue, ResetEmpties)
{
    RtpAudioPackets q;
    const Bytes d = rtp(false, 97, 1, repeat(0xD5, 100));
    q.Push(d.data(), static_cast<int>(d.size()));
    q.Reset();
    EXPECT_EQ(q.BufferedBytes(), 0);
}

} // namespace
