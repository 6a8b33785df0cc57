#include "SeqTestFiles.h"
#include "SeqVideoMap.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SeqTestFiles;

// Large sequences as sparse files: the size is set with ftruncate and only the blocks that
// matter are written, so a 3 GiB sequence costs a few hundred KB of disk. Each window past
// the first gets a small block near its start, so its search for a first block stays short.
namespace {

constexpr int64_t MiB = 1048576;
constexpr int64_t Stride = SeqVideoMap::WindowStride;

QByteArray small(const QString &note) { return block(64, 48, 2, note); }

std::vector<std::pair<int64_t, QByteArray>> layout(int64_t size)
{
    std::vector<std::pair<int64_t, QByteArray>> parts;
    QByteArray head = sequence(header(0), {small("f0"), small("f1"), small("f2")});
    parts.push_back({0, head});
    for (int64_t w = 1; w * Stride < size; ++w)
        if (w * Stride + 4096 + 20000 < size)
            parts.push_back({w * Stride + 4096, small(QStringLiteral("w%1").arg(w))});
    return parts;
}

} // namespace

TEST(SeqMapping, WindowsOfSparseFiles)
{
    struct Case
    {
        int64_t size;
        std::vector<int64_t> windows;
    };
    const std::vector<Case> cases = {
        {150 * MiB, {150 * MiB}},
        {400 * MiB, {205 * MiB, 200 * MiB}},
        {403 * MiB, {205 * MiB, 203 * MiB, 3 * MiB}},
        {450 * MiB, {205 * MiB, 205 * MiB, 50 * MiB}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.seq");
        ASSERT_TRUE(writeSparse(path, c.size, layout(c.size)));
        SeqVideoMap map;
        ASSERT_TRUE(map.OpenSeqFile(path)) << c.size;
        ASSERT_EQ(map.WindowCount(), int(c.windows.size())) << c.size;
        EXPECT_EQ(map.CurrentWindow(), 0);
        for (size_t i = 0; i < c.windows.size(); ++i) {
            map.MapSegment(int(i));
            EXPECT_EQ(map.MappedLength(), c.windows[i]) << c.size << " window " << i;
        }
        // Three frames at the start and one near the start of every further window.
        EXPECT_EQ(map.GetFrameCount(), 3 + int(c.windows.size()) - 1) << c.size;
        for (int i = 3; i < map.GetFrameCount(); ++i) {
            JpgPlusImg *f = map.FrameAt(i);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetNote(), QStringLiteral("w%1").arg(i - 2));
            EXPECT_EQ(map.CurrentWindow(), i - 2);
        }
    }
}

// 450 MiB: a 1.5 MiB block starting 1 MiB before window 1's 200 MiB mark is the first block
// window 1 finds; it is listed and read whole from window 1. The block right after it lies
// past the mark and is listed by window 2, which searches through the first block's tail.
TEST(SeqMapping, BlocksAtTheWindowMarks)
{
    const int64_t size = 450 * MiB;
    const QByteArray wide = block(1024, 768, 2, "wide");
    ASSERT_GT(wide.size(), MiB);
    const int64_t wideAt = 2 * Stride - MiB;
    QTemporaryDir dir;
    const QString path = dir.filePath("marks.seq");
    ASSERT_TRUE(writeSparse(path, size,
                            {{0, sequence(header(0), {small("f0"), small("f1"), small("f2")})},
                             {wideAt, wide},
                             {wideAt + wide.size(), small("after")}}));
    SeqVideoMap map;
    ASSERT_TRUE(map.OpenSeqFile(path));
    ASSERT_EQ(map.GetFrameCount(), 5);
    EXPECT_EQ(map.FrameOffset(3), wideAt);
    EXPECT_EQ(map.FrameOffset(4), wideAt + wide.size());
    const QStringList notes = {"f0", "f1", "f2", "wide", "after"};
    const std::vector<int> windows = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        JpgPlusImg *f = map.FrameAt(i);
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->GetNote(), notes[i]);
        EXPECT_EQ(map.CurrentWindow(), windows[size_t(i)]) << i;
    }
    int w = 0, h = 0;
    map.FrameAt(3)->GetSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    // A block exactly at a window boundary belongs to the later window.
    const QString edge = dir.filePath("edge.seq");
    ASSERT_TRUE(writeSparse(edge, 400 * MiB,
                            {{0, sequence(header(0), {small("f0")})}, {Stride, small("boundary")}}));
    SeqVideoMap edgeMap;
    ASSERT_TRUE(edgeMap.OpenSeqFile(edge));
    ASSERT_EQ(edgeMap.GetFrameCount(), 2);
    EXPECT_EQ(edgeMap.FrameOffset(1), Stride);
    ASSERT_NE(edgeMap.FrameAt(1), nullptr);
    EXPECT_EQ(edgeMap.FrameAt(1)->GetNote(), "boundary");
    EXPECT_EQ(edgeMap.CurrentWindow(), 1);
}

// 3 GiB: frames beyond 2 GiB (and beyond 2^31 in every offset) list and decode.
TEST(SeqMapping, ThreeGiBSequence)
{
    const int64_t size = 3072 * MiB;
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.seq");
    ASSERT_TRUE(writeSparse(path, size, layout(size)));
    SeqVideoMap map;
    ASSERT_TRUE(map.OpenSeqFile(path));
    ASSERT_EQ(map.WindowCount(), 16);
    ASSERT_EQ(map.GetFrameCount(), 3 + 15);
    int beyond = 0;
    for (int i = 3; i < map.GetFrameCount(); ++i) {
        const int64_t offset = map.FrameOffset(i);
        EXPECT_EQ(offset, int64_t(i - 2) * Stride + 4096);
        JpgPlusImg *f = map.FrameAt(i);
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->GetNote(), QStringLiteral("w%1").arg(i - 2));
        beyond += offset > 2048 * MiB ? 1 : 0;
    }
    EXPECT_EQ(beyond, 5);
    map.MapSegment(15);
    EXPECT_EQ(map.MappedLength(), 72 * MiB);
}
