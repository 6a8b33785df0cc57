// Reply reassembly: whole messages out of transfer frames pushed in any cut, and hostile
// headers that never read or write out of bounds nor stall the stream.
#include "LogCapture.h"
#include "ReplyFrameAssembler.h"
#include "TransferFrames.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <random>

using namespace TransferFrames;

namespace {

struct Popped
{
    uint32_t code;
    std::vector<uint8_t> bytes;
};

// Gives each test a freshly initialised assembler and a buffer big enough for the largest message,
// so pop can write into it without a size check.
class Assembler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(a.init(), 0);
        out.reset(new uint8_t[TRANS_FRAME_HEADER::kMaxMessage]);
    }

    int push(const std::vector<uint8_t> &bytes) { return a.push(bytes.data(), long(bytes.size())); }

    // Drains the complete messages in the order pop hands them out. A negative result means that
    // none is left, while 0 is a success.
    std::vector<Popped> popAll()
    {
        std::vector<Popped> all;
        uint32_t length = 0, code = 0;
        while (a.pop(out.get(), &length, &code) >= 0)
            all.push_back({code, std::vector<uint8_t>(out.get(), out.get() + length)});
        return all;
    }

    ReplyFrameAssembler a;
    std::unique_ptr<uint8_t[]> out;
    LogCapture log;
};

} // namespace

TEST_F(Assembler, RawFrameInRandomChunksPopsByteIdentical)
{
    // Three 640 x 480 raw frames back to back, cut into 2,048-byte transfer frames and
    // pushed in chunks of 1 to 4,096 bytes.
    std::vector<std::vector<uint8_t>> messages;
    std::vector<uint8_t> stream;
    for (uint8_t seed : {1, 2, 3}) {
        messages.push_back(pattern(640 * 480 * 2, seed));
        const auto frames = join(cut(1, messages.back()));
        stream.insert(stream.end(), frames.begin(), frames.end());
    }
    // The fixed seed repeats the same cuts on each run, so a failure can be reproduced.
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<size_t> chunk(1, 4096);
    std::vector<Popped> popped;
    for (size_t at = 0; at < stream.size();) {
        const size_t n = std::min(chunk(rng), stream.size() - at);
        a.push(stream.data() + at, long(n));
        at += n;
        // Messages are taken after each chunk, as a live reader would do, so complete ones do not
        // pile up in the slots.
        for (auto &p : popAll())
            popped.push_back(std::move(p));
    }
    ASSERT_EQ(popped.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(popped[i].code, 1u);
        EXPECT_TRUE(popped[i].bytes == messages[i]) << "message " << i;
    }
    // With all three messages out, no bytes may be left over in the buffer.
    EXPECT_EQ(a.pending(), 0u);
}

TEST_F(Assembler, HeaderSplitAcrossPushesCompletes)
{
    const auto message = pattern(300);
    const auto frame = join(cut(0x100F, message));
    // Cuts the 344-byte frame at each inner position, so the tag, the other header fields and the
    // payload are all split in turn. The same assembler serves all rounds, so a round that left
    // something behind would disturb the next.
    for (size_t split = 1; split < frame.size(); ++split) {
        SCOPED_TRACE(split);
        const std::vector<uint8_t> first(frame.begin(), frame.begin() + long(split));
        const std::vector<uint8_t> second(frame.begin() + long(split), frame.end());
        push(first);
        EXPECT_EQ(a.hasComplete(), 0);
        EXPECT_EQ(push(second), ReplyFrameAssembler::PushConsumed);
        const auto popped = popAll();
        ASSERT_EQ(popped.size(), 1u);
        EXPECT_EQ(popped[0].code, 0x100Fu);
        EXPECT_TRUE(popped[0].bytes == message);
    }
}

TEST_F(Assembler, GarbageResultCodes)
{
    EXPECT_EQ(push({'a', 'b', 'c'}), ReplyFrameAssembler::PushNoTag);
    // Three bytes could still be the beginning of a tag, so they are kept until more data decides.
    EXPECT_EQ(a.pending(), 3u);
    EXPECT_EQ(push(std::vector<uint8_t>(97, 'x')), ReplyFrameAssembler::PushNoTag);
    EXPECT_EQ(a.pending(), 4u) << "the last 4 bytes are kept";
    // garbage before a frame is skipped
    auto stream = std::vector<uint8_t>(37, 0x51);
    const auto frame = join(cut(5, pattern(10)));
    stream.insert(stream.end(), frame.begin(), frame.end());
    // The four kept bytes and 37 more of garbage come before the tag, and one push must get past
    // them all.
    EXPECT_EQ(push(stream), ReplyFrameAssembler::PushConsumed);
    ASSERT_EQ(popAll().size(), 1u);
    // A null pointer or a negative length is answered with the overflow code.
    EXPECT_EQ(a.push(nullptr, 4), ReplyFrameAssembler::PushOverflow);
    EXPECT_EQ(a.push("x", -1), ReplyFrameAssembler::PushOverflow);
}

TEST_F(Assembler, ThirteenFirstPiecesWithoutPops)
{
    // Each 8-byte message is complete in one frame and stays in its slot until popped, so twelve
    // of them use up all the slots.
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(push(join(cut(0x1100 + i, pattern(8)))), ReplyFrameAssembler::PushConsumed);
    const auto thirteenth = join(cut(0x2000, pattern(8)));
    EXPECT_EQ(push(thirteenth), ReplyFrameAssembler::PushSlotsFull);
    // The refused frame remains whole in the buffer, so nothing is lost while the caller makes
    // room.
    EXPECT_EQ(a.pending(), thirteenth.size());
    uint32_t length = 0, code = 0;
    EXPECT_EQ(a.pop(nullptr, &length, &code), 0) << "a null destination only reports";
    EXPECT_EQ(code, 0x1100u);
    // The same message comes out again, now with its bytes, since the reporting call did not
    // consume it.
    EXPECT_EQ(a.pop(out.get(), &length, &code), 0);
    // An empty push adds no data but makes the assembler look at its buffer again.
    EXPECT_EQ(a.push("", 0), ReplyFrameAssembler::PushConsumed) << "the waiting frame finds the freed slot";
    const auto popped = popAll();
    // Eleven of the first twelve messages remain and the thirteenth joins them at the end.
    ASSERT_EQ(popped.size(), 12u);
    for (uint32_t i = 0; i < 11; ++i)
        EXPECT_EQ(popped[i].code, 0x1101 + i) << "messages leave in the order they completed";
    EXPECT_EQ(popped[11].code, 0x2000u);
}

TEST_F(Assembler, MessagesLeaveInTheOrderTheyCompletedWhateverTheirSlots)
{
    // The first message is taken, so the third one lands in the freed lower slot while the
    // second still waits in a higher one: the second must still leave first.
    ASSERT_EQ(push(join(cut(0x1001, pattern(3000, 1)))), ReplyFrameAssembler::PushConsumed);
    ASSERT_EQ(push(join(cut(0x1002, pattern(3000, 2)))), ReplyFrameAssembler::PushConsumed);
    uint32_t length = 0, code = 0;
    EXPECT_EQ(a.pop(out.get(), &length, &code), 0);
    EXPECT_EQ(code, 0x1001u);
    ASSERT_EQ(push(join(cut(0x1003, pattern(3000, 3)))), ReplyFrameAssembler::PushConsumed);
    const auto popped = popAll();
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0].code, 0x1002u);
    // Each message has its own pattern seed, so bytes from a wrong slot would show even if the
    // code were right.
    EXPECT_EQ(popped[0].bytes, pattern(3000, 2));
    EXPECT_EQ(popped[1].code, 0x1003u);
    EXPECT_EQ(popped[1].bytes, pattern(3000, 3));
}

TEST_F(Assembler, PiecesInAnyOrderAfterTheFirst)
{
    const auto message = pattern(5000);
    const auto frames = cut(0x1120, message);
    // A 2,048-byte frame carries 2,004 bytes after its 44-byte header, so 5000 bytes are cut into
    // 2004, 2004 and 992.
    ASSERT_EQ(frames.size(), 3u);
    push(frames[0]);
    // The last piece arrives early, so its arrival alone must not mark the message as complete.
    push(frames[2]);
    EXPECT_EQ(a.hasComplete(), 0) << "the middle piece is still missing";
    push(frames[1]);
    const auto popped = popAll();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_TRUE(popped[0].bytes == message);
}

TEST_F(Assembler, MessageWithALostPieceIsNeverDelivered)
{
    const auto first = cut(0x1120, pattern(5000, 1));
    const auto second = cut(0x1121, pattern(5000, 2));
    push(first[0]);
    push(first[2]); // piece 2 lost
    push(first[2]); // a repeated last piece does not count twice
    EXPECT_EQ(a.hasComplete(), 0);
    // A new first piece makes the assembler give up the unfinished message, which is counted once
    // in abandoned(), and the new one is still delivered whole.
    push(join(second));
    const auto popped = popAll();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0].code, 0x1121u);
    EXPECT_TRUE(popped[0].bytes == pattern(5000, 2));
    EXPECT_EQ(a.abandoned(), 1u);
}

TEST_F(Assembler, StrayPieceOfAnotherMessageIsIgnored)
{
    const auto message = pattern(5000);
    const auto frames = cut(0x1120, message);
    // Same size and piece numbers but another code and other bytes, so only the header's code
    // tells this second piece from the one being awaited.
    auto stray = cut(0x1999, pattern(5000, 9));
    push(frames[0]);
    push(stray[1]);
    push(frames[1]);
    push(frames[2]);
    const auto popped = popAll();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_TRUE(popped[0].bytes == message);
}

TEST_F(Assembler, HostileHeadersNeverStallPastTheNextValidHeader)
{
    // The base describes a frame of 100 bytes, 44 of header and 56 of piece. Each case starts from
    // a copy and changes only the fields it names.
    Header base;
    base.code = 1;
    base.frameSize = 100;
    base.messageSize = 100;
    auto with = [&](auto change) {
        Header h = base;
        change(h);
        return h;
    };
    struct Case
    {
        const char *what;
        Header header;
        // The bytes that really follow the header, independent of the size the header claims.
        size_t pieceBytes;
    };
    // The values sit just past a limit or far beyond it. For example, 43 is one less than a
    // header, 2,005 bytes of piece make a frame of 2,049, and offset 50 plus 56 bytes ends at 106
    // in a message of 100.
    const Case cases[] = {
        {"frame size 0xFFFFFFFF", with([](Header &h) { h.frameSize = 0xFFFFFFFF; }), 0},
        {"frame size 0", with([](Header &h) { h.frameSize = 0; }), 0},
        {"frame size below the header", with([](Header &h) { h.frameSize = 43; }), 0},
        {"frame size 2,049", with([](Header &h) { h.frameSize = 2049; h.messageSize = 4000; }), 2005},
        {"message size 5 MiB", with([](Header &h) { h.messageSize = 5u << 20; }), 56},
        {"offset past 1 MiB", with([](Header &h) { h.messageSize = 1u << 20; h.offset = 2u << 20; }), 56},
        {"piece past the message end", with([](Header &h) { h.offset = 50; }), 56},
        {"piece past 1 MiB", with([](Header &h) { h.messageSize = 1u << 20; h.offset = (1u << 20) - 10; }), 56},
        {"header size 0", with([](Header &h) { h.headerSize = 0; }), 56},
        {"header size 2,048", with([](Header &h) { h.headerSize = 2048; }), 56},
        {"zero sizes", with([](Header &h) { h.frameSize = 0; h.messageSize = 0; h.total = 0; h.current = 0; }), 0},
        {"piece 0", with([](Header &h) { h.current = 0; }), 56},
        {"piece beyond the count", with([](Header &h) { h.current = 3; h.total = 2; }), 56},
        {"count 0xFFFFFFFF", with([](Header &h) { h.total = 0xFFFFFFFF; h.current = 0xFFFFFFFF; }), 56},
        {"bad tag", with([](Header &h) { h.tag = "QJDX"; }), 56},
    };
    const auto message = pattern(3000);
    const auto valid = join(cut(0x100F, message));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting afresh keeps one case's leftovers from reaching the next.
        ASSERT_EQ(a.init(), 0);
        const auto piece = pattern(c.pieceBytes, 3);
        auto stream = frame(c.header, piece.data(), piece.size());
        // A valid message follows at once. An assembler that believed a claimed size of 0xFFFFFFFF
        // would wait for bytes that never come and fail to deliver it.
        stream.insert(stream.end(), valid.begin(), valid.end());
        push(stream);
        const auto popped = popAll();
        // Exactly one message also means that nothing was built from the bad header.
        ASSERT_EQ(popped.size(), 1u);
        EXPECT_EQ(popped[0].code, 0x100Fu);
        EXPECT_TRUE(popped[0].bytes == message);
        EXPECT_EQ(a.pending(), 0u);
    }
}

TEST_F(Assembler, OverflowEmptiesTheBufferButKeepsCompleteMessages)
{
    push(join(cut(7, pattern(100))));
    auto partial = join(cut(8, pattern(10000)));
    // Leaves one whole frame of 2,048 bytes and 952 bytes of the next, so the buffer is not empty
    // when the flood arrives.
    partial.resize(3000);
    push(partial);
    std::vector<uint8_t> flood(ReplyFrameAssembler::kRingBytes, 0);
    // The waiting 952 bytes and a flood as large as the whole ring do not fit together. The buffer
    // is emptied, but message 7 already sits in its slot and survives.
    EXPECT_EQ(push(flood), ReplyFrameAssembler::PushOverflow);
    EXPECT_EQ(a.pending(), 0u);
    const auto popped = popAll();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0].code, 7u);
    EXPECT_EQ(push(flood), ReplyFrameAssembler::PushNoTag) << "a full 2 MiB fits an empty buffer";
}

TEST_F(Assembler, EmptyMessage)
{
    // A message without data still travels as a header, and must come out with length 0 rather
    // than be skipped.
    push(join(cut(0x1102, {})));
    const auto popped = popAll();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_TRUE(popped[0].bytes.empty());
}

TEST(ReplyFrameAssemblerCheck, HeaderCheckRulesAndLogLines)
{
    LogCapture log;
    Header ok;
    // 44 bytes of header and 16 of piece, so the unchanged header passes the check.
    ok.frameSize = 60;
    ok.messageSize = 16;
    const auto piece = pattern(16);
    struct Case
    {
        const char *what;
        std::vector<uint8_t> frame;
        size_t length; // 0: the frame's size
        const char *line;
    };
    auto make = [&](auto change) {
        Header h = ok;
        change(h);
        return frame(h, piece.data(), piece.size());
    };
    // The order of the checks matters, as a frame can break two rules but logs one line. Lengths
    // 2049 and 20 both differ from the frame size of 60 as well, yet the limit has to be reported,
    // so the limits are tested before the comparison.
    const Case cases[] = {
        {"valid", make([](Header &) {}), 0, nullptr},
        {"too long", make([](Header &) {}), 2049, "Reruvere-VID: Check Failure: FrameHeader len > 2*1024"},
        {"length differs", make([](Header &h) { h.frameSize = 61; }), 0,
         "Reruvere-VID: Check Failure: len != pHeadr->uTransFrameSize Len:60 pHeadr->uTransFrameSize61"},
        {"tag", make([](Header &h) { h.tag = "QJDE"; }), 0, "Reruvere-VID: Check Failure: FrameHeader qjdf"},
        {"header size", make([](Header &h) { h.headerSize = 40; }), 0,
         "Reruvere-VID: Check Failure: sizeof(****_FRAME_HEADER)"},
        {"message size", make([](Header &h) { h.messageSize = (1u << 20) + 1; }), 0,
         "Reruvere-VID: Check Failure: uDataFrameSize > 1024*1024"},
        {"piece count", make([](Header &h) { h.total = (1u << 20) + 1; }), 0,
         "Reruvere-VID: Check Failure: uDataFrameTotal > 1024*1024"},
        {"piece number", make([](Header &h) { h.current = (1u << 20) + 1; }), 0,
         "Reruvere-VID: Check Failure: uDataFrameCurr > 1024*1024"},
        {"offset", make([](Header &h) { h.offset = (1u << 20) + 1; }), 0,
         "Reruvere-VID: Check Failure: uDataInFrameOffset > 1024*1024"},
        {"shorter than a header", make([](Header &) {}), 20, "Reruvere-VID: Check Failure: FrameHeader len < 44"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        std::vector<uint8_t> bytes = c.frame;
        const size_t length = c.length ? c.length : bytes.size();
        // Grows the buffer to the length claimed in the 2,049-byte case, so the checker is not
        // told of more bytes than exist.
        bytes.resize(std::max(bytes.size(), length));
        EXPECT_EQ(ReplyFrameAssembler::checkHeader(bytes.data(), length), c.line ? 0 : 1);
        if (c.line)
            EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(c.line)});
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(ReplyFrameAssemblerCrc, MatchesPythonCrcHqx)
{
    // The usual check value of the CRC with polynomial 0x1021 and initial value 0. With no input
    // the result is that initial value.
    EXPECT_EQ(ReplyFrameAssembler::crc16("123456789", 9), 0x31C3);
    EXPECT_EQ(ReplyFrameAssembler::crc16("x", 0), 0);
    // Ten random buffers against Python's binascii.crc_hqx(data, 0).
    std::mt19937 rng(7);
    // Takes hex strings as arguments and prints one decimal CRC per line. It must not contain a
    // single quote, because the shell command wraps it in them.
    std::string script = "import binascii,sys\nfor h in sys.argv[1:]: print(binascii.crc_hqx(bytes.fromhex(h), 0))\n";
    std::string command = std::string(MORAVEL_PYTHON) + " -c '" + script + "'";
    std::vector<std::vector<uint8_t>> buffers;
    for (int i = 0; i < 10; ++i) {
        // Sizes run from 1 to 300. An empty buffer would add no argument to the command, and the
        // results after it would no longer line up.
        std::vector<uint8_t> b(1 + rng() % 300);
        for (auto &x : b)
            x = uint8_t(rng());
        buffers.push_back(b);
        command += " ";
        for (uint8_t x : b) {
            // Two digits and the terminating zero that snprintf writes.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", x);
            command += hex;
        }
    }
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Results come back in the order of the arguments, so they are read in step with the buffers.
    // If Python fails to run, the first read finds no number and the test stops.
    for (const auto &b : buffers) {
        unsigned expected = 0;
        ASSERT_EQ(std::fscanf(pipe, "%u", &expected), 1);
        EXPECT_EQ(ReplyFrameAssembler::crc16(b.data(), long(b.size())), expected);
    }
    EXPECT_EQ(pclose(pipe), 0);
}
