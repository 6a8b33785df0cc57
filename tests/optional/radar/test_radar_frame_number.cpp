// The sector number read from a radar picture's mark: the unary count of dark-then-bright
// cells in row 1, its threshold, the log line of an unmarked picture, and pictures too
// small to hold a mark (each read from a buffer of exactly its size, so ASan sees any read
// past it).
#include "LogCapture.h"
#include "RadarFrameNumber.h"
#include "RadarPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using RadarTest::markedPicture;

namespace {

int decodeExact(const QByteArray &picture, int width, QByteArray *dump = nullptr)
{
    // A heap block of exactly the picture's size: a read past it is an ASan report.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[size_t(picture.size())]);
    std::memcpy(exact.get(), picture.constData(), size_t(picture.size()));
    return decodeRadarFrameNumber(exact.get(), picture.size(), width, dump);
}

struct MarkCase
{
    const char *name;
    int width;
    int height;
    int marked;
    int expected;
};

} // namespace

TEST(RadarFrameNumber, CountsMarkedCellsUpToTheFirstUnmarked)
{
    const MarkCase cases[] = {
        {"three then unmarked: slot 2", 384, 288, 3, 3},
        {"one", 384, 288, 1, 1},
        {"all ten: slot 9", 384, 288, 10, 10},
        {"exactly the ten cells wide, two rows", 40, 2, 10, 10},
        {"odd width", 383, 5, 7, 7},
    };
    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(decodeExact(markedPicture(c.width, c.height, c.marked), c.width), c.expected);
        EXPECT_FALSE(log.contains("error frameNo")) << log.joined().toStdString();
    }
}

TEST(RadarFrameNumber, ContrastThresholdAndCellAfterGap)
{
    struct Case
    {
        const char *name;
        unsigned char dark, bright;
        int expected;
    } cases[] = {
        // B/12 - A/12 with 6 bytes a half: 255 -> 127, 0 -> 0.
        {"full contrast", 0, 255, 1},
        {"dark 40: 127 - 20 = 107 > 100", 40, 255, 1},
        {"dark 54: 127 - 27 = 100 is not more than 100", 54, 255, 0},
        {"bright 204: 102 - 0 > 100", 0, 204, 1},
        {"bright 200: 100 - 0 is not more", 0, 200, 0},
        {"bright then dark is no mark", 255, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray p = markedPicture(64, 4, 0);
        char *row = p.data() + 64 * 3;
        for (int x = 0; x < 4; ++x)
            for (int ch = 0; ch < 3; ++ch)
                row[3 * x + ch] = char(x < 2 ? c.dark : c.bright);
        LogCapture log;
        EXPECT_EQ(decodeExact(p, 64), c.expected);
    }
    // Cells after an unmarked one do not count.
    QByteArray gap = markedPicture(64, 4, 5);
    std::memset(gap.data() + 64 * 3 + 2 * 12, 0, 12); // cell 2 unmarked
    EXPECT_EQ(decodeExact(gap, 64), 2);
}

TEST(RadarFrameNumber, UnmarkedFirstCellLogsRowBytes)
{
    LogCapture log;
    QByteArray dump;
    QByteArray p = markedPicture(384, 6, 0);
    p[384 * 3 + 5] = char(0x7f); // something to find in the dump
    EXPECT_EQ(decodeExact(p, 384, &dump), 0);
    ASSERT_EQ(dump.size(), 80);
    EXPECT_EQ(dump, p.mid(384 * 3, 80));
    ASSERT_EQ(log.count("error frameNo "), 1) << log.joined().toStdString();
    EXPECT_TRUE(log.contains("\\x7F")) << log.joined().toStdString();
}

TEST(RadarFrameNumber, PicturesTooSmallForAMarkReadNothing)
{
    struct Case
    {
        const char *name;
        int width;
        int height;
        int bytes; // given count (-1: width x height x 3)
    } cases[] = {
        {"one row high", 384, 1, -1},
        {"39 pixels wide", 39, 10, -1},
        {"one pixel", 1, 1, -1},
        {"count short of row 1", 384, 2, 384 * 3 + 100},
        {"zero width", 0, 10, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray full = markedPicture(qMax(c.width, 1), c.height, 10);
        const QByteArray given = c.bytes < 0 ? full : full.left(c.bytes);
        LogCapture log;
        EXPECT_EQ(decodeExact(given, c.width), 0);
    }
    EXPECT_EQ(decodeRadarFrameNumber(nullptr, 1000, 100), 0);
}
