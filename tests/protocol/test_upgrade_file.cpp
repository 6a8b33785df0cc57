// Upgrade files: building one from an image, recognising its kind, and reading its stream
// back frame by frame with independent readers; cut and corrupt streams stop the reader.
#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "UpgradeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace LittleEndian;

namespace {

std::vector<uint8_t> image(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t((i * 131 + (i >> 16)) & 0xFF);
    return v;
}

std::vector<uint8_t> makeFile(const std::vector<uint8_t> &img, int kind)
{
    std::vector<uint8_t> out(qj_UpgradeSizeBound(img.size()));
    const size_t n = qj_UpgradeFileMake(out.data(), img.data(), img.size(), kind);
    out.resize(n);
    return out;
}

struct Frame
{
    uint32_t code;
    uint16_t kindWord;
    std::vector<uint8_t> payload;
};

// Reads every frame of a stream; `complete` tells whether the reader ran to the end.
std::vector<Frame> readAll(const uint8_t *start, const uint8_t *end, bool *complete)
{
    std::vector<Frame> frames;
    UpgradeFileReader reader;
    const uint8_t *p = nullptr;
    size_t len = 0;
    int more = qj_UpgradeFileFirstPacket(&reader, start, end, &p, &len);
    while (more) {
        const uint16_t l = u16(p + 2);
        frames.push_back({u32(p + 4), u16(p + 8), std::vector<uint8_t>(p + 8, p + 8 + l)});
        more = qj_UpgradeFileNextPacket(&reader, &p, &len);
    }
    *complete = reader.pos == end;
    return frames;
}

} // namespace

TEST(UpgradeFile, TenMebibyteImageOfKindFourReadsBackFrameByFrame)
{
    const std::vector<uint8_t> img = image(10485760);
    const std::vector<uint8_t> file = makeFile(img, 4);
    ASSERT_FALSE(file.empty());
    EXPECT_STREQ(reinterpret_cast<const char *>(file.data()), "DSP1_MT_PARAM_DATA_FILE");
    for (size_t i = sizeof "DSP1_MT_PARAM_DATA_FILE"; i < kUpgradeHeaderSize; ++i)
        ASSERT_EQ(file[i], 0) << i;

    const uint8_t *stream = nullptr;
    int unit = 0, kind = -1;
    ASSERT_EQ(qj_UpgradeFileOpen(file.data(), file.size(), &stream, &unit, &kind), 1);
    EXPECT_EQ(stream, file.data() + 64);
    EXPECT_EQ(unit, 256);
    EXPECT_EQ(kind, 4);

    bool complete = false;
    const std::vector<Frame> frames = readAll(stream, file.data() + file.size(), &complete);
    EXPECT_TRUE(complete);
    ASSERT_EQ(frames.size(), 163u + 4u);
    for (const Frame &f : frames)
        ASSERT_EQ(f.code, uint32_t(COMMAND_UPDATE_DSP1_MT_PARAM_DATA));
    EXPECT_EQ(frames[0].kindWord, kPacketKindStart);
    EXPECT_EQ(frames[1].kindWord, kPacketKindInfo);
    EXPECT_EQ(u16(frames[1].payload.data() + 2), 163);
    EXPECT_EQ(u32(frames[1].payload.data() + 4), 10485760u);
    std::vector<uint8_t> back;
    for (size_t i = 2; i < 2 + 163; ++i) {
        ASSERT_EQ(frames[i].kindWord, i) << "parts are numbered from 2";
        ASSERT_EQ(frames[i].payload.size() - 2, i < 2 + 162 ? 64500u : 36760u) << i;
        back.insert(back.end(), frames[i].payload.begin() + 2, frames[i].payload.end());
    }
    EXPECT_TRUE(back == img);
    EXPECT_EQ(frames[165].kindWord, kPacketKindEnd);
    EXPECT_EQ(frames[166].kindWord, kPacketKindFinal);
}

TEST(UpgradeFile, EveryKindNameOpensWithItsRequestCode)
{
    const struct
    {
        const char *name;
        uint32_t code;
    } rows[] = {
        {"DSP1_NORMAL_PROGRAM_FILE", 20002},          {"DSP1_DEFAULT_PROGRAM_FILE", 20001},
        {"DSP1_BOOTLOADER_FILE", 20003},              {"DSP1_COMMON_DATA_FILE", 20004},
        {"DSP1_MT_PARAM_DATA_FILE", 20005},           {"DSP2_NORMAL_PROGRAM_FILE", 0x80000002u},
        {"DSP2_DEFAULT_PROGRAM_FILE", 0x80000001u},   {"DSP2_BOOTLOADER_FILE", 0x80000003u},
        {"DSP2_COMMON_DATA_FILE", 0x80000004u},
    };
    const std::vector<uint8_t> img = image(1000);
    for (int k = 0; k < kUpgradeFileKinds; ++k) {
        SCOPED_TRACE(rows[k].name);
        const std::vector<uint8_t> file = makeFile(img, k);
        EXPECT_STREQ(reinterpret_cast<const char *>(file.data()), rows[k].name);
        int kind = -1;
        const uint8_t *stream = nullptr;
        ASSERT_EQ(qj_UpgradeFileOpen(file.data(), file.size(), &stream, nullptr, &kind), 1);
        EXPECT_EQ(kind, k);
        bool complete = false;
        const std::vector<Frame> frames = readAll(stream, file.data() + file.size(), &complete);
        ASSERT_EQ(frames.size(), 5u);
        EXPECT_EQ(frames[2].code, rows[k].code);
        EXPECT_EQ(upgradeFileKind(k).code, rows[k].code);
    }
}

TEST(UpgradeFile, UnknownNamesAndKindsAreRefused)
{
    const std::vector<uint8_t> img = image(100);
    std::vector<uint8_t> file = makeFile(img, 4);
    const struct
    {
        const char *name;
    } rows[] = {{"dsp1_mt_param_data_file"}, {"DSP1_MT_PARAM_DATA_FIL"}, {"DSP1_MT_PARAM_DATA_FILEX"}, {""}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint8_t> f = file;
        std::memset(f.data(), 0, 64);
        std::memcpy(f.data(), r.name, std::strlen(r.name));
        const uint8_t *stream = nullptr;
        int unit = 0, kind = 77;
        EXPECT_EQ(qj_UpgradeFileOpen(f.data(), f.size(), &stream, &unit, &kind), 0);
        EXPECT_EQ(kind, 77);
        EXPECT_EQ(stream, f.data() + 64) << "the stream start is given in both cases";
        EXPECT_EQ(unit, 256);
    }
    // A header without its NUL, and a file shorter than the header.
    std::vector<uint8_t> noNul(100, 'D');
    EXPECT_EQ(qj_UpgradeFileOpen(noNul.data(), noNul.size(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(qj_UpgradeFileOpen(file.data(), 30, nullptr, nullptr, nullptr), 0);

    std::vector<uint8_t> out(qj_UpgradeSizeBound(img.size()));
    EXPECT_EQ(qj_UpgradeFileMake(out.data(), img.data(), img.size(), 9), 0u);
    EXPECT_EQ(qj_UpgradeFileMake(out.data(), img.data(), img.size(), -1), 0u);
    EXPECT_EQ(qj_UpgradeFileMakeStream(out.data(), nullptr, 10, 0), 0u);
    EXPECT_EQ(qj_UpgradeSizeBound(1000), 2256u);
}

TEST(UpgradeFile, TwoReadersInterleaveIndependently)
{
    const std::vector<uint8_t> img = image(200000); // 4 parts
    const std::vector<uint8_t> file = makeFile(img, 0);
    const uint8_t *stream = file.data() + 64;
    const uint8_t *end = file.data() + file.size();
    bool complete = false;
    const std::vector<Frame> expected = readAll(stream, end, &complete);
    ASSERT_EQ(expected.size(), 8u);

    UpgradeFileReader a, b;
    const uint8_t *pa, *pb;
    size_t la, lb;
    ASSERT_EQ(qj_UpgradeFileFirstPacket(&a, stream, end, &pa, &la), 1);
    ASSERT_EQ(qj_UpgradeFileNextPacket(&a, &pa, &la), 1);
    ASSERT_EQ(qj_UpgradeFileNextPacket(&a, &pa, &la), 1);
    ASSERT_EQ(qj_UpgradeFileFirstPacket(&b, stream, end, &pb, &lb), 1);
    EXPECT_EQ(u16(pb + 8), kPacketKindStart) << "a new reader starts at its own stream start";
    ASSERT_EQ(qj_UpgradeFileNextPacket(&a, &pa, &la), 1);
    EXPECT_EQ(u16(pa + 8), 3) << "the first reader kept its place";
    ASSERT_EQ(qj_UpgradeFileNextPacket(&b, &pb, &lb), 1);
    EXPECT_EQ(u16(pb + 8), kPacketKindInfo);
}

TEST(UpgradeFile, CutOrCorruptStreamsStopWithZero)
{
    const std::vector<uint8_t> img = image(150000); // parts of 64,500, 64,500 and 21,000
    const std::vector<uint8_t> file = makeFile(img, 3);
    const uint8_t *stream = file.data() + 64;
    const size_t startInfo = 12 + 20;
    const size_t part1 = startInfo + 64512;
    const struct
    {
        const char *what;
        size_t keep;        // bytes of the stream kept
        size_t corruptAt;   // stream offset whose byte is flipped (SIZE_MAX: none)
        size_t framesRead;  // frames handed out before the reader stops
    } rows[] = {
        {"whole", file.size() - 64, SIZE_MAX, 7},
        {"cut inside the first part", startInfo + 1000, SIZE_MAX, 2},
        {"cut one byte before the end", file.size() - 65, SIZE_MAX, 6},
        {"cut inside a header", 5, SIZE_MAX, 0},
        // The second part's length word claims more bytes than the stream holds.
        {"length past the end", file.size() - 64, part1 + 3, 3},
        // A flipped data byte breaks the part's checksum.
        {"part checksum", file.size() - 64, part1 + 200, 3},
        {"end marker", file.size() - 64, part1 - 1, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> s(stream, stream + r.keep);
        if (r.corruptAt != SIZE_MAX)
            s[r.corruptAt] ^= 0xFF;
        bool complete = false;
        const std::vector<Frame> frames = readAll(s.data(), s.data() + s.size(), &complete);
        EXPECT_EQ(frames.size(), r.framesRead);
    }
    UpgradeFileReader reader;
    const uint8_t *p = nullptr;
    size_t len = 0;
    EXPECT_EQ(qj_UpgradeFileNextPacket(&reader, &p, &len), 0) << "a reader never positioned reads nothing";
    EXPECT_EQ(qj_UpgradeFileFirstPacket(&reader, stream, stream, &p, &len), 0);
}
